#pragma once
// Plain POSIX peers on 127.0.0.1 for the socket tests: a listener whose
// accepted connections the test drives by hand, and a UDP endpoint. Every
// wait is bounded.
#include <atomic>
#include <functional>
#include <string>

namespace nettest {

// A listening TCP socket on 127.0.0.1 at a port the system chose.
int ListenOnLoopback(int& port);
// Serves the listener's clients one after the other until `stopping`.
void ServeOneAtATime(int listener, const std::atomic<bool>& stopping,
                     const std::function<void(int client)>& serve);

class TcpListener {
public:
    TcpListener();
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    int Port = 0;
    // The next connection, -1 when none came within the time.
    int Accept(int timeoutMs = 10000);
    void Close();

private:
    int Fd = -1;
};

// Helpers on a connected descriptor.
bool SendAll(int fd, const std::string& data);
// What arrives within timeoutMs, until `want` bytes or the peer closes.
std::string ReceiveUpTo(int fd, size_t want, int timeoutMs = 10000);
void CloseFd(int& fd);
// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

class UdpPeer {
public:
    UdpPeer();
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    int Port = 0;
    // One datagram and the port it came from; empty on time-out.
    std::string Receive(int& fromPort, int timeoutMs = 10000);
    void SendTo(int port, const std::string& data);

private:
    int Fd = -1;
};

} // namespace nettest
