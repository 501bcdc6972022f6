// A trace of the layer's calls for measuring the program from outside: when the
// environment names a file in GORVIX_TRACE, each traced call appends one line "<what>
// <seconds on the performance counter> <seconds on the system's monotonic clock>" to it
// (the second, the clock other programs read, puts the line beside what they saw).
// Without it, tracing costs one test. Traced: keyboard-read (once a game tick),
// window-present (a dialog's picture shown), frame-present (the game's picture shown),
// window-mode (a window switched to or from full screen), window-placed (the program
// learnt that one of its windows moved or changed size).
#pragma once

void TraceCall(const char* what);
