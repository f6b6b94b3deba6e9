#pragma once
// How the printer link waits: for a descriptor to become ready, or for a time
// to pass (no descriptors). Tests replace it to move a fake clock instead of
// waiting, so that time-outs take no real time.
#include <cstdint>
#include <functional>
#include <poll.h>

using TPollFunction = std::function<int(pollfd* fds, nfds_t count, int timeoutMs)>;
// How the printer link reads the time: milliseconds that wrap as GetTickCount's
// do. Empty: GetTickCount itself; tests hand over a clock of their own with the
// wait that moves it.
using TTickFunction = std::function<uint32_t()>;

// ::poll, repeated when a signal interrupts it.
int SystemPoll(pollfd* fds, nfds_t count, int timeoutMs);

// Waits as SystemPoll does while the program's windows go on: they paint,
// run their timers and take what the user did, as they do while a modal box
// waits (a nested event loop), the user's input held back but where a window
// or control lets it through (platform/gui/forms/InputHold.h). A wait of 0
// (a look at the descriptors) gives them one turn. On any thread but the
// application's, and without an application, it is SystemPoll.
int EventLoopPoll(pollfd* fds, nfds_t count, int timeoutMs);
// The same; Escape pressed meanwhile in a window whose input is held back
// calls `stop` (which ends the wait the user no longer wants).
int EventLoopPoll(pollfd* fds, nfds_t count, int timeoutMs, const std::function<void()>& stop);
// Ends the event-loop wait under way at once; it returns 0 with no descriptor
// marked ready, as a wait whose time ran out, even when one became ready
// meanwhile. Nothing happens when none is under way.
void InterruptLinkWait();
