// The quit requests of the host: signals set a flag that the next pump turns into a
// HOST_EVENT_QUIT. Only async-signal-safe calls happen in the handler.
#include "platform/host/host_quit.h"

#include "platform/host/host.h"

#include <signal.h>
#include <unistd.h>

namespace {
volatile sig_atomic_t gRequested = 0;  // a request was made
volatile sig_atomic_t gDelivered = 0;  // and taken by a pump
volatile sig_atomic_t gExitCode = 0;
volatile sig_atomic_t gBlockingGroup = 0;

void OnQuitSignal(int signalNumber) {
  if (gRequested) {
    // The program was already asked and is still running: the player means it.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    return;
  }
  gExitCode = 0;
  gRequested = 1;
  if (gBlockingGroup > 0) kill(-static_cast<pid_t>(gBlockingGroup), SIGTERM);
}
}  // namespace

void HostCatchQuitSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

void HostRequestQuit(int exitCode) {
  if (gRequested) return;
  gExitCode = exitCode;
  gRequested = 1;
}

bool HostTakeQuitRequest(int* exitCode) {
  if (!gRequested || gDelivered) return false;
  gDelivered = 1;
  if (exitCode) *exitCode = gExitCode;
  return true;
}

void HostSetBlockingWait(int processGroup) {
  gBlockingGroup = processGroup;
  if (processGroup > 0 && gRequested && !gDelivered) kill(-static_cast<pid_t>(processGroup), SIGTERM);
}

void HostDeliverQuitRequest() {
  HostEvent quit;
  quit.type = HOST_EVENT_QUIT;
  if (HostTakeQuitRequest(&quit.exitCode)) HostDeliverEvent(quit);
}
