#pragma once
// How the printer link waits: for a descriptor to become ready, or for a time
// to pass (no descriptors). Tests replace it to move a fake clock instead of
// waiting, so that time-outs take no real time.
#include <functional>
#include <poll.h>

using TPollFunction = std::function<int(pollfd* fds, nfds_t count, int timeoutMs)>;

// ::poll, repeated when a signal interrupts it.
int SystemPoll(pollfd* fds, nfds_t count, int timeoutMs);
