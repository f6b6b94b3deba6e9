/*
 * Pairs a mutex-guarded flag and a condition variable, which carry the waits, with a nonblocking
 * eventfd whose counter is nonzero exactly while the flag is set, so the event can also be polled;
 * Set writes the counter and Reset and auto-reset waits drain it.
 */
#include "serial/SioEvent.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

TSioEvent::TSioEvent(bool aManualReset) : FManualReset(aManualReset)
{
    // The descriptor is nonblocking, so Drain's read loop ends once the counter is zero. If
    // eventfd fails, FFd stays negative and the event works through the flag and the condition
    // variable alone.
    FFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TSioEvent::~TSioEvent()
{
    if (FFd >= 0)
        ::close(FFd);
}

void TSioEvent::Drain()
{
    uint64_t value;
    if (FFd >= 0)
        while (::read(FFd, &value, sizeof value) > 0) {
        }
}

void TSioEvent::Set()
{
    std::lock_guard lock(FLock);
    // The descriptor is written only when the event goes from unset to set, so repeated Set calls
    // leave its counter at 1.
    if (!FSignaled && FFd >= 0) {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(FFd, &one, sizeof one);
    }
    FSignaled = true;
    FChanged.notify_all();
}

void TSioEvent::Reset()
{
    std::lock_guard lock(FLock);
    FSignaled = false;
    Drain();
}

bool TSioEvent::IsSet() const
{
    std::lock_guard lock(FLock);
    return FSignaled;
}

bool TSioEvent::Wait(int aTimeoutMs)
{
    std::unique_lock lock(FLock);
    if (aTimeoutMs < 0)
        FChanged.wait(lock, [this] { return FSignaled; });
    else if (!FChanged.wait_for(lock, std::chrono::milliseconds(aTimeoutMs), [this] { return FSignaled; }))
        return false;
    // notify_all wakes every waiter, but the first to get the lock clears the flag, so for an
    // auto-reset event only one waiter returns true per Set.
    if (!FManualReset) {
        FSignaled = false;
        Drain();
    }
    return true;
}
