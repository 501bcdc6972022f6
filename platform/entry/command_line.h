// The Linux program's own options, read before the game starts: the game itself
// takes no arguments.
#pragma once
#include <cstdio>

// The exit status when the arguments ask for the usage, the version (1 when it cannot be
// written, said on err) or are wrong (with the usage on err, the argument escaped and
// shortened), or -1 when there are none and the game is to start.
int AnswerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
