// Quit requests: a signal becomes one quit event at the next pump, the first request's
// exit status holds, and a second signal ends the process at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/host/host.h"
#include "platform/host/host_quit.h"
#include "tests/support/child_process.h"

namespace {
TEST(QuitRequest, ASignalIsOneQuitEventAtTheNextPump) {
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    const ChildRun run = RunInChild([number] {
      HostCatchQuitSignals();
      int code = -1, events = 0;
      HostAddEventSink([](const HostEvent& e, void* seen) { *static_cast<int*>(seen) += e.type == HOST_EVENT_QUIT; },
                       &events);
      raise(number);
      HostDeliverQuitRequest();
      HostDeliverQuitRequest();
      HostRequestQuit(1);  // a later request, a lost display say, changes nothing
      const bool again = HostTakeQuitRequest(&code);
      return std::to_string(events) + " " + std::to_string(again);
    });
    ASSERT_TRUE(run.EndedNormally()) << "one signal ended the process (status " << run.status << ")";
    EXPECT_EQ(run.bytes, "1 0");
  }
}

TEST(QuitRequest, ALostDisplayAsksToEndWithItsStatus) {
  const ChildRun run = RunInChild([] {
    HostRequestQuit(1);
    HostRequestQuit(0);
    int code = -1;
    const bool taken = HostTakeQuitRequest(&code);
    return std::to_string(taken) + " " + std::to_string(code);
  });
  ASSERT_TRUE(run.EndedNormally());
  EXPECT_EQ(run.bytes, "1 1");
}

TEST(QuitRequest, ASecondSignalEndsTheProcessAtOnce) {
  const ChildRun run = RunInChild([] {
    HostCatchQuitSignals();
    raise(SIGINT);
    raise(SIGINT);  // the program is still busy with the first: the player means it
    return std::string("still running");
  });
  EXPECT_FALSE(run.EndedNormally());
  ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
  EXPECT_EQ(WTERMSIG(run.status), SIGINT);
}
}  // namespace
