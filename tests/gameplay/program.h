// The program on the headless host as start-up leaves it: a shown, focused 800 x 600
// window, the display with every sprite, the keyboard and the sound, the player named
// and flagged dead so that the intro screen shows.
#pragma once
#include <string>
#include <vector>

#include <windows.h>

// False, with what failed in error, when a step of start-up failed.
bool SetUpProgram(const std::string& playerName, std::string& error);
HWND ProgramWindow();
// Every message the window procedure was given, oldest first.
std::vector<UINT>& ProgramWindowMessages();
