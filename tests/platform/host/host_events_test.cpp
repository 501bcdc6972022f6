// The event sinks: every sink registered when an event is delivered sees it, however
// many there are and whatever a sink does to the others meanwhile, and a delivery to
// the few sinks a program has asks for no memory.
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/host.h"
#include "tests/support/allocation_count.h"

namespace {
struct Counter {
  int seen = 0;
  std::vector<Counter>* all = nullptr;  // the sinks the first one removes when it sees an event
};

void Count(const HostEvent&, void* context) {
  auto* counter = static_cast<Counter*>(context);
  ++counter->seen;
  if (counter->all)
    for (Counter& other : *counter->all) HostRemoveEventSink(Count, &other);
}

TEST(HostEvents, EverySinkRegisteredAtTheEventSeesIt) {
  for (const size_t sinks : {3u, 16u, 40u}) {
    SCOPED_TRACE(sinks);
    const size_t before = HostEventSinkCount();
    std::vector<Counter> counters(sinks);
    for (Counter& c : counters) HostAddEventSink(Count, &c);
    HostEvent event;
    event.type = HOST_EVENT_FOCUS_GAINED;
    HostDeliverEvent(event);
    // The first sink now takes every sink away as it sees the next event: all still see it.
    counters[0].all = &counters;
    HostDeliverEvent(event);
    for (const Counter& c : counters) EXPECT_EQ(c.seen, 2);
    EXPECT_EQ(HostEventSinkCount(), before);
  }
}

TEST(HostEvents, DeliveringToAFewSinksAllocatesNothing) {
  std::vector<Counter> counters(4);
  for (Counter& c : counters) HostAddEventSink(Count, &c);
  HostEvent event;
  event.type = HOST_EVENT_KEY_DOWN;
  const size_t before = AllocationCount();
  for (int k = 0; k < 10; ++k) HostDeliverEvent(event);
  EXPECT_EQ(AllocationCount(), before);
  for (Counter& c : counters) HostRemoveEventSink(Count, &c);
  EXPECT_EQ(counters[3].seen, 10);
}
}  // namespace
