// The files the game reads at start-up come from outside: before one is read, whether it
// can be opened at all, and the words a line gives for what stands in the way, the same
// on every system.
#pragma once
#include <cstddef>
#include <string>

#include <windows.h>

enum class FileAccess { Opens, NotAFile, TooLarge, Refused };

// How opening the file for reading goes, without reading it: it opens, it is a folder or
// a device, it is too large for the file calls, or the system refuses it, and then why
// ("no such file", "access denied") goes into reason.
FileAccess CheckFileAccess(LPCSTR path, char* reason, size_t capacity);

// The full name of a file named from the working folder, as a line gives it: with the
// system's own separators, in UTF-8.
std::string FullFileName(LPCSTR path);
