// What Sleep asks of the APIs above the kernel. The display and the window system
// register here, so the kernel needs to know nothing of them.
#pragma once

// Called at the start of every Sleep: the display shows a picture flipped since its
// last present, so the screen never waits on a frame finished before the program slept.
typedef void (*SleepHook)();
void SetSleepHook(SleepHook hook);

// Asked before every slice of a Sleep: true once the program has been asked to close
// or to end, which ends the sleep at once (a program on its way out does not pause).
typedef bool (*SleepCutShort)();
void SetSleepCutShort(SleepCutShort cutShort);
