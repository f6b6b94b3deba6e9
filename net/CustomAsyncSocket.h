#pragma once
// TCustomAsyncSocket: the event-driven IPv4 socket. One object owns one
// socket, a hidden message window that receives the socket's notifications,
// and a chain of send chunks. Every operation returns at once; progress comes
// as events, in the thread that owns the window (the thread that made the
// object). TCP, UDP and raw sockets share the class; Proto chooses.
//
// Where this differs from the Winsock-era component it follows: a close is
// graceful by default (linger off) and only Abort resets the connection;
// ReuseAddr is honoured instead of forced on; the send chain holds at most
// SendBufferLimit bytes; Flush gives up after FlushTimeout seconds; port and
// protocol texts with trailing characters or out of range are refused;
// Connect and Listen say whether they started (false when they failed with
// OnError assigned); a stale notification never reaches a newer socket that
// got the same descriptor.
#include "net/SocketBuffer.h"
#include "net/SocketTypes.h"
#include "platform/os/MessageWindow.h"
#include "platform/os/Winsock.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"

#include <deque>
#include <memory>
#include <optional>

// Messages of the hidden window.
constexpr UINT WM_ASYNCSELECT = WM_USER + 1;
constexpr UINT WM_ASYNCGETHOSTBYNAME = WM_USER + 2;
constexpr UINT WM_ASYNCGETHOSTBYADDR = WM_USER + 3;
constexpr UINT WM_CLOSE_DELAYED = WM_USER + 4;
constexpr UINT WM_ASYNCSOCKET_RELEASE = WM_USER + 5;
constexpr UINT WM_TRIGGER_EXCEPTION = WM_USER + 6;
constexpr UINT WM_TRIGGER_DATA_AVAILABLE = WM_USER + 20;

// Bytes one look-up reply may take.
constexpr int DnsReplyBufferSize = 1025;
// Default size of a send chunk.
constexpr int DefaultSendChunk = 1460;
// Default bound of the send chain.
constexpr int64_t DefaultSendBufferLimit = 64 * 1024 * 1024;

class TCustomAsyncSocket;

// The hidden window: hands every message to its socket's WndProc, inside an
// exception guard.
class TSocketWindow : public MessageWindow {
public:
    explicit TSocketWindow(TCustomAsyncSocket* Owner) : Socket(Owner) {}
    void WndProc(TMessage& Message) override;
    // Deleted now, or after the message it is handling when it is busy.
    void Dispose();

private:
    TCustomAsyncSocket* Socket;
    int Depth = 0;
    bool Disposed = false;
};

class TCustomAsyncSocket : public TComponent {
    Q_OBJECT
    friend class TSocketWindow;

public:
    explicit TCustomAsyncSocket(TComponent* AOwner);
    ~TCustomAsyncSocket() override;

    // Starts a session to Addr:Port over Proto. Returns false when it could
    // not start (with OnError assigned; without it an ESocketException says
    // why). Completion comes as OnSessionConnected.
    virtual bool Connect();
    // Binds Addr:Port and listens (TCP) or becomes ready to receive (UDP,
    // raw). False when it failed with OnError assigned.
    virtual bool Listen();
    virtual SOCKET Accept();
    virtual void Dup(SOCKET NewHSocket);
    virtual void Close();
    virtual void CloseDelayed();
    // Destroys the object from its message loop, after the current event.
    virtual void Release();
    virtual void Abort();
    virtual void Flush();
    virtual void WaitForClose();
    virtual void Shutdown(int How);
    virtual void Pause();
    virtual void Resume();

    // Reads up to BufferSize bytes; a negative result leaves the Winsock
    // error in LastError. On a datagram socket a datagram longer than the
    // buffer gives -1 with 10040 and is lost: read datagrams whole.
    virtual int Receive(void* Buffer, int BufferSize);
    virtual AnsiString ReceiveStr();
    virtual int ReceiveFrom(void* Buffer, int BufferSize, sockaddr_in& From, int& FromLen);
    virtual int PeekData(void* Buffer, int BufferSize);
    // Queues and sends; returns Len (0 for Len <= 0), -1 when not connected
    // or when the send chain is full. OnDataSent follows from the message
    // loop once everything has gone, never from inside Send.
    virtual int Send(const void* Data, int Len);
    virtual int SendStr(const AnsiString& Str);
    void SendText(const AnsiString& Str) { SendStr(Str); }
    virtual int SendTo(const sockaddr_in& Dest, int DestLen, const void* Data, int Len);

    virtual void DnsLookup(const AnsiString& HostName);
    virtual void ReverseDnsLookup(const AnsiString& HostAddr);
    virtual void CancelDnsLookup();

    virtual AnsiString GetPeerAddr();
    virtual AnsiString GetPeerPort();
    virtual int GetPeerName(sockaddr_in& Name, int NameLen);
    virtual AnsiString GetXPort();
    virtual AnsiString GetXAddr();
    virtual int GetSockName(sockaddr_in& Name, int& NameLen);

    // Handles waiting messages of this thread (and, with the quit message
    // pending, sets Terminated).
    virtual void MessagePump();
    void ProcessMessages();
    // Runs the thread's messages until the quit message.
    void MessageLoop();
    void ThreadAttach();
    void ThreadDetach();

    // Properties.
    AnsiString GetAddr() const { return AddrStr; }
    void SetAddr(const AnsiString& Value);
    AnsiString GetPort() const { return PortStr; }
    void SetPort(const AnsiString& Value) { SetRemotePort(Value); }
    AnsiString GetProto() const { return ProtoStr; }
    void SetProtoText(const AnsiString& Value) { SetProto(Value); }
    AnsiString GetLocalAddr() const { return LocalAddr; }
    void SetLocalAddr(const AnsiString& Value);
    AnsiString GetLocalPort() const { return LocalPortStr; }
    void SetLocalPort(const AnsiString& Value);
    TSocketState GetState() const { return State; }
    int GetReadCount() const { return ReadCount; }
    int GetRcvdCountValue() { return GetRcvdCount(); }
    int GetLastError() const { return LastError; }
    SOCKET GetHSocket() const { return HSocket; }
    HWND GetWindowHandle() const;
    AnsiString GetDnsResult() const { return DnsResult; }
    TStringList* GetDnsResultList() const { return DnsResultList.get(); }
    bool GetAllSent() const { return AllSent; }
    bool GetMultiThreaded() const { return MultiThreaded; }
    void SetMultiThreaded(bool Value) { MultiThreaded = Value; }
    bool GetMultiCast() const { return MultiCast; }
    void SetMultiCast(bool Value) { MultiCast = Value; }
    AnsiString GetMultiCastAddrStr() const { return MultiCastAddrStr; }
    void SetMultiCastAddrStr(const AnsiString& Value) { MultiCastAddrStr = Value; }
    int GetMultiCastIpTTL() const { return MultiCastIpTTL; }
    void SetMultiCastIpTTL(int Value) { MultiCastIpTTL = Value; }
    bool GetReuseAddr() const { return ReuseAddr; }
    void SetReuseAddr(bool Value) { ReuseAddr = Value; }
    TAsyncSocketOptions GetComponentOptions() const { return ComponentOptions; }
    void SetComponentOptions(TAsyncSocketOptions Value) { ComponentOptions = Value; }
    int GetListenBacklog() const { return ListenBacklog; }
    void SetListenBacklog(int Value) { ListenBacklog = Value; }
    int GetReqVerLow() const;
    void SetReqVerLow(int Value);
    int GetReqVerHigh() const;
    void SetReqVerHigh(int Value);
    int GetFlushTimeout() const { return FlushTimeout; }
    void SetFlushTimeout(int Value) { FlushTimeout = Value; }
    TSocketSendFlags GetSendFlags() const;
    void SetSendFlags(TSocketSendFlags Value);
    TSocketLingerOnOff GetLingerOnOff() const { return LingerOnOff; }
    void SetLingerOnOff(TSocketLingerOnOff Value) { LingerOnOff = Value; }
    int GetLingerTimeout() const { return LingerTimeout; }
    void SetLingerTimeout(int Value) { LingerTimeout = Value; }
    int GetBufSize() const { return BufSize; }
    void SetBufSize(int Value) { BufSize = Value > 0 ? Value : DefaultSendChunk; }
    int64_t GetSendBufferLimit() const { return SendBufferLimit; }
    void SetSendBufferLimit(int64_t Value) { SendBufferLimit = Value; }
    // Bytes waiting in the send chain.
    int64_t BufferedByteCount() const;
    bool GetTerminated() const { return Terminated; }

    TDataAvailable OnDataAvailable;
    TDataSent OnDataSent;
    TSendData OnSendData;
    TSessionClosed OnSessionClosed;
    TSessionAvailable OnSessionAvailable;
    TSessionConnected OnSessionConnected;
    TChangeState OnChangeState;
    TDnsLookupDone OnDnsLookupDone;
    TNotifyEvent OnError;
    TBgExceptionEvent OnBgException;

protected:
    virtual void WndProc(TMessage& MsgRec);
    virtual void AllocateSocketHWnd();
    virtual void DeallocateSocketHWnd();
    virtual void TryToSend();
    virtual void AssignDefaultValue();
    virtual void InternalClose(bool Shut, WORD ErrCode);
    virtual void InternalAbort(WORD ErrCode);
    virtual void SetRemotePort(const AnsiString& Value);
    virtual void SetProto(const AnsiString& Value);
    virtual int GetRcvdCount();
    virtual bool BindSocket();
    virtual int RealSend(const void* Data, int Len);
    virtual void RaiseExceptionFmt(const AnsiString& Fmt, std::initializer_list<TVarRec> Args);
    virtual void RaiseException(const AnsiString& Msg);
    virtual void HandleBackGroundException(std::exception& E);
    virtual bool TriggerDataAvailable(WORD ErrCode);
    virtual void TriggerSessionAvailable(WORD ErrCode);
    virtual void TriggerSessionConnectedSpecial(WORD ErrCode);
    virtual void TriggerSessionConnected(WORD ErrCode);
    virtual void TriggerSessionClosed(WORD ErrCode);
    virtual void TriggerDataSent(WORD ErrCode);
    virtual void TriggerChangeState(TSocketState OldState, TSocketState NewState);
    virtual void TriggerDNSLookupDone(WORD ErrCode);
    virtual void TriggerError();
    virtual void TriggerSendData(int BytesSent);
    virtual int DoRecv(void* Buffer, int BufferSize, int Flags);
    virtual int DoRecvFrom(SOCKET FHSocket, void* Buffer, int BufferSize, int Flags, sockaddr_in& From,
                           int& FromLen);
    virtual void Do_FD_CONNECT(WORD ErrCode);
    virtual void Do_FD_READ(WORD ErrCode);
    virtual void Do_FD_WRITE(WORD ErrCode);
    virtual void Do_FD_ACCEPT(WORD ErrCode);
    virtual void Do_FD_CLOSE(WORD ErrCode);
    virtual void DupConnected();

    // Builds "Error <code> in function <name>" with the error text and
    // raises it (or calls OnError); the connection-lost errors close the
    // socket first.
    void SocketError(const AnsiString& FuncName);
    // Addr, Port and Proto: trimmed; the same text is accepted in any
    // state, another only while closed.
    void SetRemoteText(AnsiString& Stored, bool& Assigned, bool& Resolved, const AnsiString& Value,
                       const char* What);
    void ChangeState(TSocketState NewState);
    void SetLingerOption();
    void DeleteBufferedData();
    // Appends to the send chain; false when the chain would grow past
    // SendBufferLimit.
    bool PutDataInSendBuffer(const void* Data, int Len);
    void ASyncReceive(WORD ErrCode, TAsyncSocketOptions MySocketOptions);
    void PostWriteNotification();
    // Handles what is waiting, then sleeps until an event comes or at most
    // `maxMs` milliseconds have passed.
    void PumpAndWait(int maxMs);
    bool IsDestroying() const { return (ComponentState & csDestroying) != 0; }

    void WMASyncSelect(TMessage& Msg);
    void WMAsyncGetHostByName(TMessage& Msg);
    void WMAsyncGetHostByAddr(TMessage& Msg);

    SOCKET HSocket = INVALID_SOCKET;
    SOCKET ASocket = INVALID_SOCKET;
    TSocketWindow* Window = nullptr;
    AnsiString AddrStr;
    bool AddrAssigned = false;
    bool AddrResolved = false;
    AnsiString PortStr;
    bool PortAssigned = false;
    bool PortResolved = false;
    uint16_t PortNum = 0;
    AnsiString ProtoStr = "tcp";
    bool ProtoAssigned = true;
    bool ProtoResolved = false;
    int Proto = IPPROTO_TCP;
    int SocketType = SOCK_STREAM;
    int AddrFormat = AF_INET;
    AnsiString LocalPortStr = "0";
    uint16_t LocalPortNum = 0;
    bool LocalPortResolved = false;
    AnsiString LocalAddr = "0.0.0.0";
    sockaddr_in Sin{};
    std::deque<std::unique_ptr<TBuffer>> BufList;
    int BufSize = DefaultSendChunk;
    int64_t SendBufferLimit = DefaultSendBufferLimit;
    bool AllSent = true;
    int ReadCount = 0;
    bool Paused = false;
    bool CloseInvoked = false;
    long SelectEvent = 0;
    long CurrentEvent = 0;
    int LastError = 0;
    int SendFlagsValue = 0;
    bool Terminated = false;
    HANDLE DnsLookupHandle = 0;
    AnsiString DnsResult;
    std::unique_ptr<TStringList> DnsResultList;
    bool MultiThreaded = false;
    bool MultiCast = false;
    AnsiString MultiCastAddrStr;
    int MultiCastIpTTL = 1;
    bool ReuseAddr = false;
    TAsyncSocketOptions ComponentOptions;
    int ListenBacklog = 5;
    int FlushTimeout = 60;
    TSocketLingerOnOff LingerOnOff = wsLingerOff;
    int LingerTimeout = 0;
    TSocketState State = wsClosed;
    // Numbers each socket this object opens; the write notification that
    // Send posts carries it, so one meant for an older socket is dropped.
    uint32_t Session = 0;

private:
    void StartDnsLookup(bool Reverse, const AnsiString& Text);
    void HandleDnsReply(TMessage& Msg, bool Reverse);
    void FillDnsResult(bool Reverse);

    alignas(8) char DnsReplyBuffer[DnsReplyBufferSize] = {};
    std::optional<TMessage> EarlyReply;
};
