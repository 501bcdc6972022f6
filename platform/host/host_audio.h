// What the layer asks of a host for sound: its output devices, one opened output that
// pulls interleaved float samples from the layer's mixer, and a note of every sound
// that starts. The SDL host pulls from its own audio thread; the headless host pulls
// on the virtual clock whenever the layer brings the output up to date.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct HostAudioFormat {
  int rate = 0;      // frames per second
  int channels = 0;  // 1 or 2
  int frames = 0;    // the device's buffer, in frames
};

// Fills frames * format.channels interleaved samples in -1..1 (out starts zeroed); true
// while a sound still plays after them. A host may stop pulling while none plays, until
// the next HostAudioStarted.
typedef bool (*HostAudioRender)(float* out, int frames, const HostAudioFormat& format, void* context);

// The output devices by name, and the name of the sound system they belong to.
std::vector<std::string> HostAudioDevices();
std::string HostAudioDriver();

// Opens one output (device null: the default one) and starts pulling from render;
// false when no output can be opened. format receives what was opened.
bool HostOpenAudio(const char* device, HostAudioRender render, void* context, HostAudioFormat* format);
// Stops pulling and closes the output; render is not called after it returns.
void HostCloseAudio();
// rest true: the open output stops pulling (render is not called after it returns)
// and lets the host's device go, so nothing wakes for sound meanwhile; false: it pulls
// again from the host's present, false when the device cannot be had again (the
// output then stays at rest). Call it without holding a lock that render takes.
bool HostRestAudio(bool rest);
// Brings the output up to the host's clock before the layer changes what plays.
// Call it without holding a lock that render takes.
void HostUpdateAudio();
// A sound started; tag names it (the layer passes its buffer).
void HostAudioStarted(const void* tag);
