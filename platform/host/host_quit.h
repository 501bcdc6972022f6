// Ending the program from outside it: a quit request (SIGTERM, SIGINT, SIGHUP, the end
// of the desktop session, a display that went away) reaches the program as one
// HOST_EVENT_QUIT at the next pump, carrying the exit status the program should end
// with, and the program ends through its own shutdown. A second signal, once a quit
// is on its way, ends the process at once.
#pragma once

// Catches SIGTERM, SIGINT and SIGHUP as quit requests with exit status 0 (once; later
// calls do nothing).
void HostCatchQuitSignals();
// Asks the program to end with the exit status (the first request's status holds).
void HostRequestQuit(int exitCode);
// Whether a quit request waits to be delivered, taking it if so: true once per request.
bool HostTakeQuitRequest(int* exitCode);
// While a wait that no pump interrupts is under way (a message box of the desktop's own),
// a quit request ends it by stopping this process group; 0: no such wait.
void HostSetBlockingWait(int processGroup);
// Delivers a waiting quit request to the event sinks as HOST_EVENT_QUIT (the hosts'
// pumps call it).
void HostDeliverQuitRequest();
