#pragma once
// The serial library's own thin socket wrapper: one method per socket call
// with uniform error reporting (an error event, or an exception when none is
// assigned), and socket readiness (accept, connect, read, write, close)
// delivered as events on the thread that made the wrapper, through a hidden
// window.
#include "platform/os/MessageWindow.h"
#include "platform/os/Winsock.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"

#include <QSocketNotifier>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

// Readiness events of SetAsyncStyles are Winsock's FD_READ .. FD_CLOSE.
// The message that carries them (wParam socket, lParam event and error).
constexpr UINT CM_SIOSOCKET = 0xB11;

// The socket calls are part of the system here: there is nothing to load.
bool LoadWinsock();

inline LPARAM wsaMakeSyncReply(WORD Buflen, WORD Error)
{
    return MakeLParam(Buflen, Error);
}
inline LPARAM wsaMakeSelectReply(WORD Event, WORD Error)
{
    return MakeLParam(Event, Error);
}
inline WORD wsaGetAsyncBuflen(LPARAM Param)
{
    return WORD(Param & 0xFFFF);
}
inline WORD wsaGetSelectEvent(LPARAM Param)
{
    return WORD(Param & 0xFFFF);
}
inline WORD wsaGetAsyncError(LPARAM Param)
{
    return WORD((uintptr_t(Param) >> 16) & 0xFFFF);
}
inline WORD wsaGetSelectError(LPARAM Param)
{
    return WORD((uintptr_t(Param) >> 16) & 0xFFFF);
}

class ESioSocketException : public Exception {
public:
    // Message from the library's table for the code.
    explicit ESioSocketException(int32_t Code);
    // A start-up failure: message 9004 with the failing code's text.
    ESioSocketException(int32_t Code, bool StartupFailure);
    const char* ClassName() const override { return "ESioSocketException"; }
    int32_t ErrorCode = 0;
};

enum TWsMode { wsClient, wsServer };
class TSioSocket;
using TWsNotifyEvent = std::function<void(TSioSocket* Sender, int32_t Socket)>;
using TWsSocketErrorEvent = std::function<void(TSioSocket* Sender, int32_t Socket, int32_t ErrCode)>;

class TSioSocket : public TComponent {
    Q_OBJECT
public:
    explicit TSioSocket(TComponent* AOwner);
    ~TSioSocket() override;

    TWsNotifyEvent OnWsAccept, OnWsConnect, OnWsDisconnect, OnWsRead, OnWsWrite;
    TWsSocketErrorEvent OnWsError;

    SOCKET CreateSocket();
    SOCKET AcceptSocket(SOCKET Socket, sockaddr_in& Addr);
    int32_t BindSocket(SOCKET Socket, const sockaddr_in& Addr);
    int32_t ConnectSocket(SOCKET Socket, const sockaddr_in& Addr);
    int32_t ListenSocket(SOCKET Socket, int32_t Backlog);
    int32_t ReadSocket(SOCKET Socket, void* Buf, int32_t Size, int32_t Flags);
    int32_t WriteSocket(SOCKET Socket, const void* Buf, int32_t Size, int32_t Flags);
    int32_t ShutdownSocket(SOCKET Socket, int32_t How);
    int32_t CloseSocket(SOCKET Socket);
    int32_t SetSocketOptions(SOCKET Socket, int32_t Level, int32_t OptName, const void* OptVal,
                             int32_t OptLen);
    int32_t SetAsyncStyles(SOCKET Socket, long Events);
    bool CanReadSocket(SOCKET Socket, int32_t TimeOut);
    bool CanWriteSocket(SOCKET Socket, int32_t TimeOut);
    // Byte order: the system's htonl, htons, ntohl and ntohs (macros here).
    std::string NetAddr2String(in_addr InAddr);
    in_addr String2NetAddr(const std::string& S);
    std::string LookupAddress(in_addr InAddr);
    // The first address of the name; 0 when it cannot be found.
    in_addr LookupName(const std::string& Name);
    std::string LookupPort(uint16_t Port);
    uint16_t LookupService(const std::string& Service);
    std::string GetLocalHost();
    std::string GetLocalAddress();
    std::string GetDescription();
    std::string GetSystemStatus();
    HWND GetHandle() const;
    int32_t GetLastError();

    // The window procedure's handler of CM_SIOSOCKET.
    void CMSIOSocketMessage(TMessage& Message);

protected:
    virtual void DoAccept(SOCKET Socket);
    virtual void DoConnect(SOCKET Socket);
    virtual void DoDisconnect(SOCKET Socket);
    virtual void DoError(SOCKET Socket, int32_t ErrCode);
    virtual void DoRead(SOCKET Socket);
    virtual void DoWrite(SOCKET Socket);
    virtual void ShowErrorMessage(int32_t) {}

private:
    void CheckLoaded();
    // The result, after reporting a failure (unless it is would-block and
    // that is to be ignored).
    int32_t Checked(SOCKET Socket, int32_t Result, bool IgnoreWouldBlock);
    void Post(SOCKET Socket, long Event, int Error);

    struct Watch {
        long Events = 0;
        bool Connecting = false;
        std::unique_ptr<QSocketNotifier> Read;
        std::unique_ptr<QSocketNotifier> Write;
    };
    std::unique_ptr<MessageWindow> FWindow;
    int32_t FStartupError = 0;
    WSADATA FData;
    std::map<SOCKET, Watch> FWatches;
};
