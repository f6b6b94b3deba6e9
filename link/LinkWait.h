#pragma once
// How the printer link waits: for a descriptor to become ready, or for a time
// to pass (no descriptors). Tests replace it to move a fake clock instead of
// waiting, so that time-outs take no real time.
#include <functional>
#include <poll.h>

using TPollFunction = std::function<int(pollfd* fds, nfds_t count, int timeoutMs)>;

// ::poll, repeated when a signal interrupts it.
int SystemPoll(pollfd* fds, nfds_t count, int timeoutMs);

// Waits as SystemPoll does while the program's windows go on: they paint,
// take clicks and run their timers, as they do while a modal box waits (a
// nested event loop). On any thread but the application's, and without an
// application, it is SystemPoll.
int EventLoopPoll(pollfd* fds, nfds_t count, int timeoutMs);
// The same; Escape pressed meanwhile in a window that lets input pass by
// calls `stop` (which ends the wait the user no longer wants).
int EventLoopPoll(pollfd* fds, nfds_t count, int timeoutMs, const std::function<void()>& stop);
// A window whose top-level widget carries this property set to true takes
// the user's keys and clicks while the link waits (its handlers must expect
// that); every other window paints but lets them pass by until the wait ends.
// A control that carries it (a Stop button) takes the clicks on it, whatever
// its window.
inline constexpr const char* InputDuringLinkWaitProperty = "inputDuringLinkWait";
// Ends the event-loop wait under way at once; it returns 0, as a wait whose
// time ran out. Nothing happens when none is under way.
void InterruptLinkWait();
