/*
 * Implements line mode over the SOCKS socket: TriggerDataAvailable reads from the base socket into
 * RcvBuf, optionally edits or echoes the new bytes, then DeliverLines looks for LineEnd and fires
 * the base data event once per line with LineLength set. DoRecv then serves reads from RcvBuf,
 * capped at LineLength in line mode. Head marks where unread bytes start and SearchFrom, relative
 * to Head, skips bytes already scanned; Consume keeps both consistent. A posted
 * WM_TRIGGER_DATA_AVAILABLE makes WndProc run ReDeliver, so a mode change applies to bytes already
 * held.
 */
#include "net/LineAsyncSocket.h"

#include "net/WinsockBinding.h"

#include <algorithm>
#include <cstring>

namespace {

// Read size used when the base socket reports zero bytes waiting.
constexpr int UnknownWaiting = 255;
constexpr char Backspace = 8;
constexpr char Tab = 9;
constexpr int TabWidth = 8;

} // namespace

TCustomLineAsyncSocket::TCustomLineAsyncSocket(TComponent* AOwner) : TCustomSocksAsyncSocket(AOwner) {}

void TCustomLineAsyncSocket::AssignDefaultValue()
{
    TCustomSocksAsyncSocket::AssignDefaultValue();
    LineLength = 0;
    LineFound = false;
}

int TCustomLineAsyncSocket::SendLine(const AnsiString& Str)
{
    if (Str.empty())
        return 0;
    SendStr(Str);
    SendStr(LineEnd);
    return int(Str.size() + LineEnd.size());
}

void TCustomLineAsyncSocket::SetLineMode(bool Value)
{
    if (Value == LineMode)
        return;
    LineMode = Value;
    // Bytes already held are handed out again from WndProc under the new mode, not from inside
    // this call.
    if (GetRcvdCnt() > 0 || LineLength > 0)
        PostMessage(GetWindowHandle(), WM_TRIGGER_DATA_AVAILABLE, 0, 0);
}

void TCustomLineAsyncSocket::TriggerLineLimitExceeded(int Cnt, bool& ClearData)
{
    if (OnLineLimitExceeded)
        OnLineLimitExceeded(this, Cnt, ClearData);
}

void TCustomLineAsyncSocket::Consume(size_t count)
{
    // Head is clamped so it never passes the end. SearchFrom is relative to Head, so it moves back
    // by the same count: 10 minus a consume of 4 gives 6.
    Head += std::min(count, RcvBuf.size() - Head);
    SearchFrom = SearchFrom > count ? SearchFrom - count : 0;
    if (Head == RcvBuf.size()) {
        RcvBuf.clear();
        Head = 0;
    } else if (Head > RcvBuf.size() / 2) {
        RcvBuf.erase(0, Head);
        Head = 0;
    }
}

void TCustomLineAsyncSocket::ClearBuffer()
{
    RcvBuf.clear();
    RcvBuf.shrink_to_fit();
    Head = 0;
    SearchFrom = 0;
}

int TCustomLineAsyncSocket::GetRcvdCount()
{
    if (LineMode)
        return LineLength;
    if (GetRcvdCnt() > 0)
        return GetRcvdCnt();
    return TCustomSocksAsyncSocket::GetRcvdCount();
}

int TCustomLineAsyncSocket::DoRecv(void* Buffer, int BufferSize, int Flags)
{
    size_t available = size_t(GetRcvdCnt());
    if (available == 0)
        return TCustomSocksAsyncSocket::DoRecv(Buffer, BufferSize, Flags);
    // A negative BufferSize copies nothing.
    size_t count = std::min(size_t(std::max(BufferSize, 0)), available);
    bool peek = (Flags & MSG_PEEK) != 0;
    if (LineMode && !LineEnd.empty()) {
        // With no complete line, a read fails as WSAEWOULDBLOCK even though bytes are buffered.
        if (LineLength <= 0) {
            AsyncSocketCall_WSASetLastError(WSAEWOULDBLOCK);
            return -1;
        }
        // With LineLength 12 and BufferSize 5, the read returns 5 and leaves LineLength at 7; a
        // peek leaves both unchanged.
        count = std::min(count, size_t(LineLength));
        if (!peek)
            LineLength -= int(count);
    }
    std::memcpy(Buffer, Buffered(), count);
    if (!peek)
        Consume(count);
    return int(count);
}

bool TCustomLineAsyncSocket::TriggerDataAvailable(WORD ErrCode)
{
    if (GetSocksState() != socksData || !LineMode || LineEnd.empty())
        return TCustomSocksAsyncSocket::TriggerDataAvailable(ErrCode);

    int waiting = TCustomSocksAsyncSocket::GetRcvdCount();
    if (waiting < 0)
        return true;
    if (waiting == 0)
        waiting = UnknownWaiting;
    size_t oldSize = RcvBuf.size();
    RcvBuf.resize(oldSize + size_t(waiting));
    int received = TCustomSocksAsyncSocket::DoRecv(RcvBuf.data() + oldSize, waiting, 0);
    // The buffer is shrunk back to what was actually received, so a failed read leaves it as it
    // was.
    RcvBuf.resize(oldSize + size_t(std::max(received, 0)));
    if (received <= 0 && GetRcvdCnt() == 0)
        return true;
    if (received > 0) {
        if (LineEdit)
            EditLine(received);
        else if (LineEcho)
            Send(RcvBuf.data() + oldSize, received);
    }
    DeliverLines();

    int count = GetRcvdCnt();
    // A LineLimit of 0 or less turns off the handler's check; the hard limit below still applies.
    if (LineLimit > 0 && LineLimit < count) {
        bool clear = true;
        TriggerLineLimitExceeded(count, clear);
        if (clear)
            ClearBuffer();
    }
    if (GetRcvdCnt() > LineBufferHardLimit)
        ClearBuffer();
    return true;
}

bool TCustomLineAsyncSocket::DeliverLines()
{
    bool found = false;
    while (GetRcvdCnt() > 0) {
        if (!LineMode || LineEnd.empty()) {
            DeliverRaw();
            break;
        }
        std::string_view data(Buffered(), size_t(GetRcvdCnt()));
        size_t at = data.find(LineEnd, std::min(SearchFrom, data.size()));
        if (at == std::string_view::npos) {
            // The last LineEnd.size()-1 bytes are searched again, so a terminator split across two
            // reads is still found: with 10 bytes and "\r\n", the search resumes at 9.
            SearchFrom = data.size() >= LineEnd.size() ? data.size() - LineEnd.size() + 1 : 0;
            break;
        }
        found = LineFound = LineReceived = true;
        // The length includes the terminator: "ab\r\n" found at 2 gives 4.
        LineLength = int(at + LineEnd.size());
        SearchFrom = 0;
        if (!DeliverCurrentLine()) {
            // Kept for the next delivery (or the next ReadLine).
            LineLength = 0;
            break;
        }
    }
    return found;
}

bool TCustomLineAsyncSocket::DeliverCurrentLine()
{
    // The handler may read a line in several pieces; the event fires again while bytes of the line
    // remain.
    while (LineMode && LineLength > 0) {
        int before = LineLength;
        if (!TCustomSocksAsyncSocket::TriggerDataAvailable(0)) {
            // Nobody wants lines: this one is dropped.
            Consume(size_t(LineLength));
            LineLength = 0;
            return true;
        }
        // Stops when the handler read nothing, so it cannot loop forever.
        if (LineLength == before)
            return false;
    }
    LineLength = 0;
    return true;
}

void TCustomLineAsyncSocket::DeliverRaw()
{
    while (GetRcvdCnt() > 0) {
        int before = GetRcvdCnt();
        if (!TCustomSocksAsyncSocket::TriggerDataAvailable(0)) {
            ClearBuffer();
            return;
        }
        // Stops when the handler read nothing or switched line mode back on.
        if (GetRcvdCnt() == before || LineMode)
            return;
    }
}

void TCustomLineAsyncSocket::ReDeliver()
{
    SearchFrom = 0;
    while (GetRcvdCnt() > 0) {
        int before = GetRcvdCnt();
        DeliverLines();
        // Delivery repeats until a pass consumes nothing.
        if (GetRcvdCnt() == before)
            break;
    }
}

void TCustomLineAsyncSocket::WndProc(TMessage& MsgRec)
{
    if (MsgRec.Msg == WM_TRIGGER_DATA_AVAILABLE) {
        ReDeliver();
        return;
    }
    TCustomSocksAsyncSocket::WndProc(MsgRec);
}

void TCustomLineAsyncSocket::TriggerSessionClosed(WORD ErrCode)
{
    LineReceived = true;
    // A last line without its terminator still counts as a line.
    if (LineMode && GetRcvdCnt() > 0) {
        LineLength = GetRcvdCnt();
        DeliverCurrentLine();
    }
    ClearBuffer();
    LineLength = 0;
    TCustomSocksAsyncSocket::TriggerSessionClosed(ErrCode);
}

void TCustomLineAsyncSocket::EditLine(int& Len)
{
    // The fresh bytes are cut off and replayed through the editor; position counts from Head.
    size_t freshAt = RcvBuf.size() - size_t(Len);
    AnsiString fresh = RcvBuf.substr(freshAt);
    RcvBuf.resize(freshAt);
    size_t position = freshAt - Head;
    size_t lowest = position;
    AnsiString echo;
    for (char c : fresh) {
        if (c == Backspace) {
            // The echoed "\b \b" erases the character on the peer's terminal; nothing before Head
            // can be erased.
            if (LineEcho && position > 0)
                echo.append("\b \b");
            if (position > 0)
                --position;
            lowest = std::min(lowest, position);
            RcvBuf.resize(Head + position);
        } else if (c == Tab) {
            // Spaces run to the next multiple of TabWidth: from position 3 a tab adds 5, from 8 it
            // adds 8.
            do {
                RcvBuf.push_back(' ');
                if (LineEcho)
                    echo.push_back(' ');
                ++position;
            } while (position % TabWidth != 0);
        } else {
            RcvBuf.push_back(c);
            if (LineEcho)
                echo.push_back(c);
            ++position;
        }
    }
    if (!echo.empty())
        SendStr(echo);
    SearchFrom = std::min(SearchFrom, lowest);
    // Len becomes the bytes from the lowest offset touched, and SearchFrom moves back there, so
    // the edited region is searched again.
    Len = int(position - lowest);
}
