// What the kernel tells the display before the program sleeps.
#pragma once

// Shows a picture flipped since the last present, so the screen never waits on a frame
// the program finished before it went to sleep.
void DirectDrawPresentPending();
