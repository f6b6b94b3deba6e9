/*
 * Gives the line socket a blocking ReadLine. It swaps in its own data handler and line mode, then
 * pumps events in slices until the line flag is set or time runs out. Afterwards it restores the
 * caller's handler and mode.
 */
#include "net/SyncAsyncSocket.h"

#include "platform/os/Clock.h"

#include <algorithm>

namespace {

constexpr int64_t DefaultReadLineMs = 60000;
constexpr int WaitSliceMs = 100;

} // namespace

TCustomSyncAsyncSocket::TCustomSyncAsyncSocket(TComponent* AOwner) : TCustomLineAsyncSocket(AOwner) {}

int TCustomSyncAsyncSocket::Synchronize(const TSyncProc& Proc, bool& DoneFlag)
{
    DoneFlag = false;
    if (Proc)
        Proc();
    return WaitUntilReady(DoneFlag);
}

int TCustomSyncAsyncSocket::WaitUntilReady(bool& DoneFlag)
{
    // A Timeout of 0 or less waits without limit. Otherwise each slice is at most 100 ms and the
    // last is cut to the time left, e.g. 250 ms gives slices of 100, 100 and 50.
    uint64_t stop = GetTickCount64() + uint64_t(std::max<int64_t>(Timeout, 0));
    while (!DoneFlag) {
        uint64_t now = GetTickCount64();
        if (Timeout > 0 && now >= stop)
            return WaitTimedOut;
        if (Terminated || QuitPending())
            return WaitTimedOut;
        int slice = Timeout > 0 ? int(std::min<uint64_t>(stop - now, WaitSliceMs)) : WaitSliceMs;
        PumpAndWait(slice);
    }
    return 0;
}

void TCustomSyncAsyncSocket::ReadLine(int TimeoutValue, AnsiString& Buffer)
{
    Buffer.clear();
    if (State != wsConnected) {
        RaiseException("ReadLine failed: not connected");
        return;
    }
    // 0 means 60 s, a positive value is seconds and a negative one milliseconds: 5 gives 5000,
    // -250 gives 250.
    if (TimeoutValue == 0)
        Timeout = DefaultReadLineMs;
    else if (TimeoutValue < 0)
        Timeout = -int64_t(TimeoutValue);
    else
        Timeout = int64_t(TimeoutValue) * 1000;

    TDataAvailable previousHandler = OnDataAvailable;
    bool previousMode = GetLineMode();
    bool got = false;
    LineReceived = false;
    OnDataAvailable = [this, &Buffer, &got](TObject*, WORD) {
        // One line only; later lines stay for whoever reads next.
        if (got || GetLineLength() <= 0)
            return;
        AnsiString line(size_t(GetLineLength()), '\0');
        int count = Receive(line.data(), int(line.size()));
        line.resize(size_t(std::max(count, 0)));
        Buffer = line;
        got = true;
    };
    SetLineMode(true);
    int result = Synchronize(nullptr, LineReceived);
    // On timeout without a whole line, whatever has arrived is read in raw mode and returned
    // rather than left behind.
    if (result != 0 && !got && GetRcvdCnt() > 0) {
        AnsiString partial(size_t(GetRcvdCnt()), '\0');
        SetLineMode(false);
        int count = Receive(partial.data(), int(partial.size()));
        partial.resize(size_t(std::max(count, 0)));
        Buffer = partial;
    }
    OnDataAvailable = previousHandler;
    SetLineMode(previousMode);
}
