#pragma once
// TCustomLineAsyncSocket: in line mode, received bytes are collected until
// LineEnd and handed to OnDataAvailable one line at a time (Receive then
// gives the bytes of that line, terminator included); optional echo and
// line editing serve terminal-style peers. With LineMode off it passes
// everything through.
//
// The collection buffer never holds more than LineLimit bytes without a
// line end (OnLineLimitExceeded decides whether to keep them) and in no case
// more than LineBufferHardLimit.
#include "net/SocksAsyncSocket.h"

// Beyond this many bytes without a line end the buffer is emptied whatever
// the handler of OnLineLimitExceeded says.
constexpr int LineBufferHardLimit = 16 * 1024 * 1024;

class TCustomLineAsyncSocket : public TCustomSocksAsyncSocket {
    Q_OBJECT
public:
    explicit TCustomLineAsyncSocket(TComponent* AOwner);

    // Sends Str and LineEnd; returns the bytes queued (0 for an empty Str,
    // which sends nothing).
    virtual int SendLine(const AnsiString& Str);

    bool GetLineMode() const { return LineMode; }
    virtual void SetLineMode(bool Value);
    AnsiString GetLineEnd() const { return LineEnd; }
    void SetLineEnd(const AnsiString& Value) { LineEnd = Value; }
    int GetLineLimit() const { return LineLimit; }
    void SetLineLimit(int Value) { LineLimit = Value; }
    bool GetLineEcho() const { return LineEcho; }
    void SetLineEcho(bool Value) { LineEcho = Value; }
    bool GetLineEdit() const { return LineEdit; }
    void SetLineEdit(bool Value) { LineEdit = Value; }
    int GetLineLength() const { return LineLength; }
    // Bytes collected and not yet handed out.
    int GetRcvdCnt() const { return int(RcvBuf.size() - Head); }

    TLineLimitEvent OnLineLimitExceeded;

protected:
    void WndProc(TMessage& MsgRec) override;
    void AssignDefaultValue() override;
    int GetRcvdCount() override;
    bool TriggerDataAvailable(WORD ErrCode) override;
    void TriggerSessionClosed(WORD ErrCode) override;
    int DoRecv(void* Buffer, int BufferSize, int Flags) override;
    virtual void TriggerLineLimitExceeded(int Cnt, bool& ClearData);
    virtual void EditLine(int& Len);

    // Set whenever a line has been found (or the session ended); the
    // synchronous layer waits on it.
    bool LineReceived = false;

private:
    const char* Buffered() const { return RcvBuf.data() + Head; }
    void Consume(size_t count);
    void ClearBuffer();
    // Hands out every complete line; true when one was found.
    bool DeliverLines();
    // Fires the event for the current line until it has been read; false
    // when the handler took nothing of it.
    bool DeliverCurrentLine();
    // With LineMode switched off inside a handler, the rest goes out raw.
    void DeliverRaw();
    void ReDeliver();

    AnsiString RcvBuf;
    size_t Head = 0;
    // No line end starts before this offset (relative to Head).
    size_t SearchFrom = 0;
    AnsiString LineEnd = "\r\n";
    bool LineMode = false;
    int LineLength = 0;
    int LineLimit = 65536;
    bool LineEcho = false;
    bool LineEdit = false;
    bool LineFound = false;
};
