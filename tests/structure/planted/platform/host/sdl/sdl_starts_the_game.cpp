// A host that reaches into the layer through its SDK-named header to call WinMain: the
// rule must refuse it, in angle brackets too, while the host's own library is its own.
#include <SDL.h>
#include <windows.h>
