// DirectDraw's face for tests, the soak and the benchmarks: what they may ask of the
// display beyond its interfaces, so none of them reads the layer's own records.
#pragma once
#include <cstdint>
#include <vector>

#include <ddraw.h>

// Every surface of every display object becomes lost, as when the desktop takes the
// display away; Restore succeeds while the window stays active.
void DirectDrawLoseAllSurfaces();
// The surfaces the display object made that are alive, oldest first.
std::vector<IDirectDrawSurface7*> DirectDrawLiveSurfaces(IDirectDraw7* display);
// The host clock's count at the display's last present (0 before the first).
uint64_t DirectDrawLastPresentCount(IDirectDraw7* display);
// When the display expects the program's next picture to start, in counts of the host
// clock (0 while it knows no pace), and how much earlier than that a flip wakes for it.
uint64_t DirectDrawPictureExpected(IDirectDraw7* display);
uint64_t DirectDrawWakeEarly(IDirectDraw7* display);
