/*
 * Overwrites the oldest lateness in a ring, then selects the middle one afresh.
 */
#include "platform/host/wake_lateness.h"

#include <algorithm>

void WakeLatenesses::Note(uint64_t lateness) {
  kept[count++ % kKept] = lateness;
  const size_t noted = std::min(count, kKept);
  uint64_t sorted[kKept];
  std::copy(kept, kept + noted, sorted);
  // With four noted, rank 2 is the third smallest.
  const size_t rank = noted / 2;
  std::nth_element(sorted, sorted + rank, sorted + noted);
  typical = sorted[rank];
}
