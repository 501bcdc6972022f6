// The background is the one picture read from outside, and its colour table is the
// screen palette: start-up looks at the file before using it.
#pragma once
#include <cstddef>

#include <windows.h>

// S_OK when the file is a picture the game can draw: an 800 x 600 BMP of 8 bits per
// pixel, uncompressed, with its 256 colours right after a 40-byte header, where the
// palette is read from, its pixel rows after them and whole in the file, and the file
// no larger than such a BMP can be. Otherwise one line (the start-up report's) names the
// file in full and says what is wrong: what the game needs and what this one is (not a
// file, too large, cut short, ...), or that it cannot be opened and why; the result is
// then E_FAIL.
HRESULT CheckBackgroundFile(LPCSTR path);

// What is wrong with the file, in the words of that line ("this one is 24-bit"), or
// false when nothing is.
bool FindBackgroundProblem(LPCSTR path, char* problem, size_t capacity);
