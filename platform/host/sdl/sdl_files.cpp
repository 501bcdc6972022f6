// The desktop's files are all on disk from the start: nothing to wait for.
#include "platform/host/host.h"

void HostAwaitFile(const char*) {}
