/*
 * Wraps one Winsock stream socket for a printer exchange. Open starts Winsock and makes the
 * socket; Connect stores the address and port, then ConnectTo parses them, switches the socket to
 * non-blocking and waits for the connect with a deadline. Send and Receive then work on that
 * socket, and Close ends Winsock and closes it. Every wait goes through WaitFor, which polls with
 * the injected Poll, reads time through Ticks and gives up at once when the linked exchange is
 * being stopped.
 */
#include "link/TcpClient.h"

#include "localisation/MessageTexts.h"
#include "platform/os/Clock.h"
#include "platform/rtl/SystemTexts.h"

#include <arpa/inet.h>
#include <utility>

bool ParseDottedAddress(const AnsiString& text, in_addr& address)
{
    uint32_t value = 0;
    int parts = 0;
    size_t at = 0;
    while (parts < 4) {
        size_t digits = 0;
        uint32_t part = 0;
        // Up to four digits are read, so a fourth one is caught by the digits > 3 test below
        // ("1234.1.1.1" fails) rather than being left over as an extra character.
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
    // Anything left after the fourth part, such as a port or a fifth part, makes the text invalid.
    if (at != text.size())
        return false;
    address.s_addr = htonl(value);
    return true;
}

int TTcpClient::Failed(int code)
{
    // Every failure path closes the socket and ends Winsock, so the caller only has to pass on the
    // returned code.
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

uint32_t TTcpClient::TickCount() const
{
    return Ticks ? Ticks() : GetTickCount();
}

int TTcpClient::Remaining(uint32_t deadline) const
{
    // The difference is taken as signed, so a deadline past a wrap of the 32-bit clock still
    // counts right: a deadline of 5 read at 0xFFFFFFF0 leaves 21 ms.
    int32_t left = int32_t(deadline - TickCount());
    return left > 0 ? left : 0;
}

bool TTcpClient::WaitFor(short events, uint32_t deadline)
{
    for (;;) {
        // A stop is checked before each poll, so a stop requested while a poll waits takes effect
        // when that poll returns.
        if (Exchange && Exchange->Stopping())
            return false;
        pollfd ready{Socket, events, 0};
        int left = Remaining(deadline);
        int result = Poll(&ready, 1, left);
        if (result > 0)
            return true;
        // A poll that returns 0 while time remains is repeated with the shorter remaining time.
        if (result < 0 || Remaining(deadline) == 0)
            return false;
    }
}

int TTcpClient::Open()
{
    CloseSocket();
    WSADATA data;
    // A failed WSAStartup is still paired with WSACleanup before its code is returned.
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
    // The stored address and port let ConnectTo be called on its own again with the same target.
    return ConnectTo();
}

int TTcpClient::ConnectTo()
{
    SocketAddress = sockaddr_in{};
    SocketAddress.sin_family = AF_INET;
    if (Port > 65535 || !ParseDottedAddress(Address, SocketAddress.sin_addr))
        return Failed(WSAEADDRNOTAVAIL);
    // Port was checked against 65535 above, so the narrowing to 16 bits cannot wrap.
    SocketAddress.sin_port = htons(uint16_t(Port));

    // Non-blocking from the start, so that the connect can be bounded.
    unsigned long nonBlocking = 1;
    if (winsock::ioctlsocket(Socket, FIONBIO, &nonBlocking) == SOCKET_ERROR)
        return Failed(WSAGetLastError());
    uint32_t deadline = TickCount() + uint32_t(ConnectTimeout);
    if (winsock::connect(Socket, reinterpret_cast<const sockaddr*>(&SocketAddress), sizeof SocketAddress) ==
        SOCKET_ERROR) {
        int code = WSAGetLastError();
        // WSAEWOULDBLOCK only means the connect is in progress on the non-blocking socket; any
        // other error ends it.
        if (code != WSAEWOULDBLOCK)
            return Failed(code);
        if (!WaitFor(POLLOUT, deadline))
            return Failed(WSAETIMEDOUT);
        int error = 0;
        int length = sizeof error;
        // Being writable only says that the connect finished; SO_ERROR tells whether it succeeded.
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
    uint32_t deadline = TickCount() + uint32_t(SendTimeout);
    int sent = 0;
    while (sent < length) {
        int result = winsock::send(Socket, bytes + sent, length - sent, 0);
        if (result != SOCKET_ERROR) {
            // The time-out bounds a stall, not the whole transfer.
            sent += result;
            // Example: with SendTimeout 10000, a peer that takes some bytes every 9 s never times
            // out, while one that takes nothing for 10 s gives WSAETIMEDOUT.
            deadline = TickCount() + uint32_t(SendTimeout);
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
    // The buffer must hold at least ReceiveChunk bytes.
    int result = winsock::recv(Socket, buffer, ReceiveChunk, 0);
    if (result == SOCKET_ERROR) {
        int code = WSAGetLastError();
        return code == WSAEWOULDBLOCK ? 0 : code;
    }
    // recv returning 0 means an orderly close by the peer; it is reported as an error so that the
    // reader stops waiting for bytes.
    if (result == 0)
        return WSAECONNABORTED;
    *count = result;
    return 0;
}

int TTcpClient::Close()
{
    // The socket is closed even when WSACleanup fails; the cleanup's error is what gets returned.
    int code = WSACleanup() == SOCKET_ERROR ? WSAGetLastError() : 0;
    CloseSocket();
    return code;
}

WideString TcpErrorText(int code)
{
    // The Winsock code is mapped to a message-table number, so the text follows the current
    // language.
    return MessageText(SocketErrorTextNumber(code));
}
