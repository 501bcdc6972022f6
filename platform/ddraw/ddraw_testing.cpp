// DirectDraw's face for tests: surface loss on demand, and counts of its records.
#include "platform/ddraw/ddraw_testing.h"

#include "platform/ddraw/ddraw_object.h"

// Goes from the public interfaces to the display objects behind them, to make surfaces lost or to
// read their lists and timing values. The surface pointers handed out carry no added reference.
void DirectDrawLoseAllSurfaces() {
  for (DirectDrawObject* display : DirectDrawLiveObjects()) display->LoseSurfaces();
}

std::vector<IDirectDrawSurface7*> DirectDrawLiveSurfaces(IDirectDraw7* display) {
  if (!display) return {};
  const auto& surfaces = ObjectOf(display)->surfaces;
  return std::vector<IDirectDrawSurface7*>(surfaces.begin(), surfaces.end());
}

uint64_t DirectDrawLastPresentCount(IDirectDraw7* display) { return display ? ObjectOf(display)->lastPresentCount : 0; }

uint64_t DirectDrawPictureExpected(IDirectDraw7* display) {
  const DirectDrawObject* object = ObjectOf(display);
  // Both values must be known: a last change at 1000 and a pause of 160 give 1160, while a 0 in
  // either gives 0.
  return object && object->lastChangeCount && object->pauseEstimate ? object->lastChangeCount + object->pauseEstimate
                                                                    : 0;
}

uint64_t DirectDrawWakeEarly(IDirectDraw7* display) { return display ? ObjectOf(display)->wakeEarly : 0; }
