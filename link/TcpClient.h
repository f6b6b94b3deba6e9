#pragma once
// The printer link's TCP client: a stream socket connected to one printer for
// one exchange, non-blocking once connected. Every operation returns 0 or a
// Winsock error code.
#include "link/ExchangeState.h"
#include "link/LinkWait.h"
#include "platform/os/Winsock.h"
#include "platform/rtl/Types.h"

class TTcpClient {
public:
    static constexpr int ReceiveChunk = 4096;

    // WSAStartup asking for 2.0, then a TCP socket.
    int Open();
    // Connects to a dotted-quad IPv4 address (ParseDottedAddress). Anything
    // else (a host name, a longer text) gives WSAEADDRNOTAVAIL, as does a port
    // above 65535. The
    // connect waits at most ConnectTimeout ms (WSAETIMEDOUT). On failure the
    // socket is closed.
    int Connect(const AnsiString& address, uint32_t port);
    int ConnectTo();
    // Sends every byte, waiting for room as long as the peer takes some
    // within SendTimeout ms; a send that cannot finish gives its error
    // (WSAETIMEDOUT when the peer took nothing for that long).
    // Without a socket nothing happens and the result is 0.
    int Send(const char* bytes, int length);
    // Takes up to ReceiveChunk bytes that have arrived; count is 0 and the
    // result 0 when none have. A peer that has closed the connection gives
    // WSAECONNABORTED. Without a socket the result is 0 with count 0.
    int Receive(char* buffer, int* count);
    // WSACleanup and the socket closed, exactly once.
    int Close();

    bool IsOpen() const { return Socket != INVALID_SOCKET; }
    SOCKET Socket = INVALID_SOCKET;
    AnsiString Address;
    uint32_t Port = 0;
    sockaddr_in SocketAddress{};
    int ConnectTimeout = 10000;
    int SendTimeout = 10000;
    TPollFunction Poll = SystemPoll;
    // The exchange it serves, if any: once the user stops it, every wait
    // ends at once.
    const TExchangeState* Exchange = nullptr;
    // The clock of the deadlines (empty: GetTickCount), which a test moves with Poll.
    TTickFunction Ticks;

private:
    // Waits up to the deadline (a time of TickCount) for the socket to be ready
    // for `events`; false when the time ran out.
    bool WaitFor(short events, uint32_t deadline);
    uint32_t TickCount() const;
    // Milliseconds left until a deadline (never negative).
    int Remaining(uint32_t deadline) const;
    void CloseSocket();
    int Failed(int code);
};

// A dotted-quad IPv4 address as printers report them: four decimal parts of
// one to three digits, each 0 to 255, leading zeros allowed
// ("192.168.001.100"). False for anything else.
bool ParseDottedAddress(const AnsiString& text, in_addr& address);

// The text of a Winsock error code, in the current language.
WideString TcpErrorText(int code);
