// The event sinks every host shares: the keyboard, the window system and the
// dialogs each register one and see every event in the order it happened.
#include "platform/host/host.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<HostEventSink, void*>>& Sinks() {
  static std::vector<std::pair<HostEventSink, void*>> sinks;
  return sinks;
}
}  // namespace

void HostAddEventSink(HostEventSink sink, void* context) {
  auto& sinks = Sinks();
  if (std::find(sinks.begin(), sinks.end(), std::make_pair(sink, context)) == sinks.end())
    sinks.emplace_back(sink, context);
}

void HostRemoveEventSink(HostEventSink sink, void* context) {
  auto& sinks = Sinks();
  sinks.erase(std::remove(sinks.begin(), sinks.end(), std::make_pair(sink, context)), sinks.end());
}

size_t HostEventSinkCount() { return Sinks().size(); }

void HostDeliverEvent(const HostEvent& event) {
  // A sink may add or remove sinks while it runs: deliver to a snapshot, kept on the
  // stack while the sinks are few (as they are), so that an event asks for no memory.
  using Sink = std::pair<HostEventSink, void*>;
  constexpr size_t kFewSinks = 16;
  const auto deliver = [&](const Sink* first, const Sink* last) {
    for (const Sink* s = first; s != last; ++s) s->first(event, s->second);
  };
  const auto& sinks = Sinks();
  if (sinks.size() > kFewSinks) {
    const std::vector<Sink> snapshot = sinks;
    deliver(snapshot.data(), snapshot.data() + snapshot.size());
    return;
  }
  Sink snapshot[kFewSinks];
  const size_t count = sinks.size();
  std::copy(sinks.begin(), sinks.end(), snapshot);
  deliver(snapshot, snapshot + count);
}
