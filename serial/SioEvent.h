#pragma once
// An event object for the port's threads: set, reset and waited for with a
// time-out, auto-reset (a wait takes the signal) or manual-reset. Its
// descriptor becomes readable while it is set, so a thread can wait for it
// together with the device in one poll.
#include <chrono>
#include <condition_variable>
#include <mutex>

class TSioEvent {
public:
    explicit TSioEvent(bool aManualReset);
    ~TSioEvent();
    TSioEvent(const TSioEvent&) = delete;
    TSioEvent& operator=(const TSioEvent&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // True when the event was (or became) set within the time; an
    // auto-reset event is then reset. Negative waits without limit.
    bool Wait(int aTimeoutMs);
    // A descriptor readable while the event is set (-1 when none could be made).
    int Descriptor() const { return FFd; }

private:
    void Drain();

    const bool FManualReset;
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    bool FSignaled = false;
    int FFd = -1;
};
