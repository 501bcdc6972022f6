// How late a sleeper has been woken lately, which both a desktop's flip and the page's
// timers learn so as to wake early by that much: of the last sixteen latenesses, the one
// that half of them exceeded, so that one stray preemption is passed over and a machine
// grown busier is followed within eight sleeps.
#pragma once
#include <cstddef>
#include <cstdint>

class WakeLatenesses {
 public:
  void Note(uint64_t lateness);
  // 0 until a lateness is noted, in the unit of those noted.
  uint64_t Typical() const { return typical; }

 private:
  static constexpr size_t kKept = 16;
  uint64_t kept[kKept] = {};
  size_t count = 0;  // noted in all
  uint64_t typical = 0;
};
