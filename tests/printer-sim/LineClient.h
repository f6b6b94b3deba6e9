#pragma once
// The program's end of a line to the simulator, made of bare sockets and a
// raw pseudo-terminal slave: tests write hand-made frames and read raw bytes,
// with no framing code of their own in between.
#include <chrono>
#include <string>

namespace simtest {

using namespace std::chrono_literals;

class LineClient {
public:
    // A TCP connection to port on 127.0.0.1 or the address given.
    static LineClient Tcp(int port, const std::string& address = "127.0.0.1");
    // The slave side of the simulator's pseudo-terminal, in raw mode.
    static LineClient Serial(const std::string& path);

    LineClient(LineClient&& other) noexcept;
    ~LineClient();

    void Write(const std::string& bytes);
    // Reads until `count` bytes came, the peer closed or the time-out passed.
    // Time-outs here are guards against a simulator that hangs: they are
    // stretched as the tests' other bounds are (tests/support/WaitUntil.h).
    std::string Read(size_t count, std::chrono::milliseconds timeout = 10s);
    // Reads one framed reply of the model class (the length taken from its
    // header); classes 2 and 3 read until `quiet` passes without a byte.
    std::string ReadReply(int modelClass, std::chrono::milliseconds quiet = 100ms);
    // True when the peer has closed the connection (waits up to the time-out).
    bool PeerClosed(std::chrono::milliseconds timeout = 10s);
    void Close();
    int Fd() const { return Fd_; }

private:
    explicit LineClient(int fd) : Fd_(fd) {}
    int Fd_ = -1;
};

// Hand-made request frames.
std::string Class0Frame(const std::string& body);
std::string Class1Frame(const std::string& body, char type = '.');

} // namespace simtest
