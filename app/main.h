// The start-up sequence and the shutdown, for the entry and for whole-program tests.
#pragma once
#include <windows.h>

HRESULT InitGame(HINSTANCE hInstance, int nCmdShow);
void ShutdownGame();
