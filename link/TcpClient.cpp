#include "link/TcpClient.h"

#include "platform/os/Clock.h"

#include <arpa/inet.h>

namespace {

// Milliseconds left until a GetTickCount deadline (never negative).
int Remaining(uint32_t deadline)
{
    int32_t left = int32_t(deadline - GetTickCount());
    return left > 0 ? left : 0;
}

} // namespace

bool ParseDottedAddress(const AnsiString& text, in_addr& address)
{
    uint32_t value = 0;
    int parts = 0;
    size_t at = 0;
    while (parts < 4) {
        size_t digits = 0;
        uint32_t part = 0;
        while (at < text.size() && digits < 4 && text[at] >= '0' && text[at] <= '9') {
            part = part * 10 + uint32_t(text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0 || digits > 3 || part > 255)
            return false;
        value = value << 8 | part;
        if (++parts < 4) {
            if (at >= text.size() || text[at] != '.')
                return false;
            ++at;
        }
    }
    if (at != text.size())
        return false;
    address.s_addr = htonl(value);
    return true;
}

int TTcpClient::Failed(int code)
{
    CloseSocket();
    WSACleanup();
    return code;
}

void TTcpClient::CloseSocket()
{
    if (Socket != INVALID_SOCKET)
        winsock::closesocket(Socket);
    Socket = INVALID_SOCKET;
}

bool TTcpClient::WaitFor(short events, uint32_t deadline)
{
    for (;;) {
        if (Cancelled)
            return false;
        pollfd ready{Socket, events, 0};
        int left = Remaining(deadline);
        int result = Poll(&ready, 1, left);
        if (result > 0)
            return true;
        if (result < 0 || Remaining(deadline) == 0)
            return false;
    }
}

int TTcpClient::Open()
{
    CloseSocket();
    WSADATA data;
    if (int code = WSAStartup(MAKEWORD(2, 0), &data)) {
        WSACleanup();
        return code;
    }
    Socket = winsock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (Socket == INVALID_SOCKET)
        return Failed(WSAGetLastError());
    return 0;
}

int TTcpClient::Connect(const AnsiString& address, uint32_t port)
{
    Address = address;
    Port = port;
    return ConnectTo();
}

int TTcpClient::ConnectTo()
{
    SocketAddress = sockaddr_in{};
    SocketAddress.sin_family = AF_INET;
    if (Port > 65535 || !ParseDottedAddress(Address, SocketAddress.sin_addr))
        return Failed(WSAEADDRNOTAVAIL);
    SocketAddress.sin_port = htons(uint16_t(Port));

    // Non-blocking from the start, so that the connect can be bounded.
    unsigned long nonBlocking = 1;
    if (winsock::ioctlsocket(Socket, FIONBIO, &nonBlocking) == SOCKET_ERROR)
        return Failed(WSAGetLastError());
    uint32_t deadline = GetTickCount() + uint32_t(ConnectTimeout);
    if (winsock::connect(Socket, reinterpret_cast<const sockaddr*>(&SocketAddress), sizeof SocketAddress) ==
        SOCKET_ERROR) {
        int code = WSAGetLastError();
        if (code != WSAEWOULDBLOCK)
            return Failed(code);
        if (!WaitFor(POLLOUT, deadline))
            return Failed(WSAETIMEDOUT);
        int error = 0;
        int length = sizeof error;
        if (winsock::getsockopt(Socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) ==
            SOCKET_ERROR)
            return Failed(WSAGetLastError());
        if (error != 0)
            return Failed(error);
    }
    return 0;
}

int TTcpClient::Send(const char* bytes, int length)
{
    if (Socket == INVALID_SOCKET)
        return 0;
    uint32_t deadline = GetTickCount() + uint32_t(SendTimeout);
    int sent = 0;
    while (sent < length) {
        int result = winsock::send(Socket, bytes + sent, length - sent, 0);
        if (result != SOCKET_ERROR) {
            // The time-out bounds a stall, not the whole transfer.
            sent += result;
            deadline = GetTickCount() + uint32_t(SendTimeout);
            continue;
        }
        int code = WSAGetLastError();
        if (code != WSAEWOULDBLOCK)
            return code;
        if (!WaitFor(POLLOUT, deadline))
            return WSAETIMEDOUT;
    }
    return 0;
}

int TTcpClient::Receive(char* buffer, int* count)
{
    *count = 0;
    if (Socket == INVALID_SOCKET)
        return 0;
    int result = winsock::recv(Socket, buffer, ReceiveChunk, 0);
    if (result == SOCKET_ERROR) {
        int code = WSAGetLastError();
        return code == WSAEWOULDBLOCK ? 0 : code;
    }
    if (result == 0)
        return WSAECONNABORTED;
    *count = result;
    return 0;
}

int TTcpClient::Close()
{
    int code = WSACleanup() == SOCKET_ERROR ? WSAGetLastError() : 0;
    CloseSocket();
    return code;
}

AnsiString TcpErrorText(int code)
{
    switch (code) {
    case 10004:
        return "The blocking Windows Socket 1.1 call was canceled";
    case 10014:
        return "2nd parameter is not a valid pointer.";
    case 10022:
        return "The socket parameter is a listening socket";
    case 10024:
        return "No more socket descriptors are available.";
    case 10035:
        return "The socket is marked as nonblocking and the connection cannot be completed immediately.";
    case 10036:
        return "A blocking Windows Sockets 1.1 operation is in progress.";
    case 10037:
        return "A nonblocking connect call is in progress on the specified socket. ";
    case 10038:
        return "The descriptor is not a socket.";
    case 10040:
        return "Message size larger than the maximum supported.";
    case 10041:
        return "The specified protocol is the wrong type for this socket.";
    case 10043:
        return "The specified protocol is not supported.";
    case 10044:
        return "The specified socket type is not supported in this address family.";
    case 10047:
        return "The specified address family is not supported.";
    case 10048:
        return "The socket's local address is already in use.";
    case 10049:
        return "The remote address is not a valid address ";
    case 10050:
        return "The network subsystem or the associated service provider has failed.";
    case 10051:
        return "The network cannot be reached from this host at this time.";
    case 10053:
    case 10054:
        return "The connection has been dropped.";
    case 10055:
        return "No buffer space is available. The socket cannot be created.";
    case 10056:
        return "The socket is already connected ";
    case 10057:
        return "Socket is not connected.";
    case 10058:
        return "Socket has been shutdown.";
    case 10060:
        return "Attempt to connect timed out without establishing a connection.";
    case 10061:
        return "The attempt to connect was rejected";
    case 10065:
        return "Remote host unreachable.";
    case 10067:
        return "Limit on the number of tasks supported has been reached.";
    case 10091:
        return "Underlying network subsystem is not ready for network communication.";
    case 10092:
        return "Current version doesn't support requested implementation.";
    case 10093:
        return "A successful WSAStartup call must occur before using this function.";
    default:
        return "Unknown Socket error.";
    }
}
