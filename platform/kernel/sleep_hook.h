// What Sleep asks of the APIs above the kernel before the program sleeps. The display
// registers here, so the kernel needs to know nothing of it.
#pragma once

// Called at the start of every Sleep: the display shows a picture flipped since its
// last present, so the screen never waits on a frame finished before the program slept.
typedef void (*SleepHook)();
void SetSleepHook(SleepHook hook);
