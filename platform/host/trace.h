// A trace of the layer's calls for measuring the program from outside: when the
// environment names a file in GORVIX_TRACE, each traced call appends one line "<what>
// <seconds on the performance counter>" to it. Without it, tracing costs one test.
// Traced: keyboard-read (once a game tick), window-present (a dialog's picture shown),
// frame-present (the game's picture shown).
#pragma once

void TraceCall(const char* what);
