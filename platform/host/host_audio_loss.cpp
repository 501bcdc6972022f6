/*
 * Moves one output between playing, lost and reopened. Only Played, after enough sound, lets a
 * later loss be reported again.
 */
#include "platform/host/host_audio_loss.h"

#include <cstdio>

#include "platform/host/host.h"

namespace {
constexpr uint64_t kTriesPerSecond = 2;

const char* NameOf(const std::string& device) { return device.empty() ? "the default device" : device.c_str(); }
}  // namespace

void HostAudioLoss::Lose(const std::string& device) {
  if (!said_)
    std::fprintf(stderr, "gorvix: the sound output was lost (%s); the game goes on without sound\n", NameOf(device));
  said_ = true;
  device_ = device;
  state_ = State::kLost;
  triedAt_ = HostClockCount();
}

bool HostAudioLoss::TryAgain() {
  if (state_ != State::kLost) return false;
  const uint64_t now = HostClockCount();
  // Lose sets triedAt_ too, so even the first retry waits half a second.
  if (now - triedAt_ < HostClockFrequency() / kTriesPerSecond) return false;
  triedAt_ = now;
  return true;
}

void HostAudioLoss::Reopened() {
  if (state_ == State::kLost) state_ = State::kReopened;
}

void HostAudioLoss::Played(uint64_t frames, int rate) {
  // At a rate of 44100 this takes 22050 frames; an output lost sooner keeps said_ set, so that
  // loss prints nothing.
  if (state_ != State::kReopened || frames < static_cast<uint64_t>(rate) / 2) return;
  state_ = State::kPlaying;
  if (said_) std::fprintf(stderr, "gorvix: the sound output is back (%s)\n", NameOf(device_));
  said_ = false;
}
