// A host's sound output that the system can take away (its sound server killed or
// restarted, a device unplugged) and give back. The loss is said in one line; while it
// lasts the host tries to open the output again by itself, twice a second, and says so
// once the output plays again. An output that comes back only to be lost again at once
// (a server still starting, a device that takes nothing) is the same loss: nothing more
// is said until it has played a moment.
#pragma once
#include <cstdint>
#include <string>

class HostAudioLoss {
 public:
  // The output went away; device names it (empty: the default device).
  void Lose(const std::string& device);
  bool Lost() const { return state_ == State::kLost; }
  // Whether the host should try to open the output again now: true at most twice a second
  // while it is lost.
  bool TryAgain();
  // The output was opened again.
  void Reopened();
  // The reopened output has pulled frames of its rate since it was opened: after half a
  // second of them it is back.
  void Played(uint64_t frames, int rate);

 private:
  enum class State { kPlaying, kLost, kReopened };
  State state_ = State::kPlaying;
  bool said_ = false;  // the loss was said, and the output has not played since
  std::string device_;
  uint64_t triedAt_ = 0;
};
