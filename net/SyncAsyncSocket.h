#pragma once
// TCustomSyncAsyncSocket: blocking waits on top of the event-driven socket.
// They run the thread's events while they wait (so the socket's own events
// keep coming), sleep between events instead of spinning, and end at their
// deadline.
#include "net/LineAsyncSocket.h"

// The result of a wait that ran out of time (or was ended by the quit
// message).
constexpr int WaitTimedOut = 12001;

class TCustomSyncAsyncSocket : public TCustomLineAsyncSocket {
    Q_OBJECT
public:
    explicit TCustomSyncAsyncSocket(TComponent* AOwner);

    using TSyncProc = std::function<void()>;
    // Clears DoneFlag, runs Proc, waits for DoneFlag.
    virtual int Synchronize(const TSyncProc& Proc, bool& DoneFlag);
    // 0 once DoneFlag is true; WaitTimedOut when the time-out passes first
    // or the thread is asked to quit.
    virtual int WaitUntilReady(bool& DoneFlag);
    // Reads one line (terminator included). Timeout 0 waits 60 s, a
    // negative value that many milliseconds, a positive one that many
    // seconds. When no line comes in time, what has arrived is returned.
    void ReadLine(int Timeout, AnsiString& Buffer);

    // Milliseconds WaitUntilReady waits; 0 or less waits as long as it takes.
    int64_t GetTimeout() const { return Timeout; }
    void SetTimeout(int64_t Value) { Timeout = Value; }

private:
    int64_t Timeout = 0;
};
