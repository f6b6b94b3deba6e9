#pragma once
// A hostile or odd printer for link tests: a TCP server on 127.0.0.1, or the
// far end of a pseudo-terminal, that does what the test scripts, step by step:
// it reads the request, answers, stalls, floods, trickles bytes, sends
// garbage, lies about lengths (the test writes the bytes it sends) and closes
// early. It runs on its own thread in real time. Every step is bounded, and
// when its lifetime ends the peer closes its line, so that a link that never
// gives up still ends its test.
//
//     HostilePeer peer(HostilePeer::Tcp, PeerScript().Receive(28).Trickle("~1000009", 100ms));
//     // the program connects to 127.0.0.1:peer.Port() (or opens peer.PtyPath())
//     EXPECT_EQ(peer.Received(), "~1000020READ_PRINTER_VERSION");
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

using namespace std::chrono_literals;

// What the peer does with one connection (TCP) or with its line (a
// pseudo-terminal), in order. When the steps are done the peer holds the line
// open, reading and dropping whatever comes (unless told to stop reading),
// until the program closes it.
class PeerScript {
public:
    // Reads `count` more bytes; gives up after `limit`.
    PeerScript& Receive(size_t count, std::chrono::milliseconds limit = 10s);
    // Reads until what this step has read holds `text` (the request the
    // test expects, however slowly it comes); gives up after `limit`.
    PeerScript& ReceiveUntil(std::string text, std::chrono::milliseconds limit = 10s);
    // Sends the bytes, as fast as the line takes them.
    PeerScript& Send(std::string bytes);
    // Sends the bytes one at a time, `gap` apart.
    PeerScript& Trickle(std::string bytes, std::chrono::milliseconds gap);
    // Sends `pattern` again and again, as fast as the line takes it, for `duration`.
    PeerScript& Flood(std::string pattern, std::chrono::milliseconds duration);
    // Does nothing at all (reads nothing, sends nothing) for `duration`.
    PeerScript& Stall(std::chrono::milliseconds duration);
    // From here on nothing is read: what the program sends fills the line's
    // buffers until its writes stall.
    PeerScript& StopReading();
    // Closes the connection (a pseudo-terminal: hangs the line up).
    PeerScript& Close();

    struct Step {
        enum class Kind { Receive, ReceiveUntil, Send, Trickle, Flood, Stall, StopReading, Close };
        Kind What;
        std::string Bytes;
        size_t Count = 0;
        std::chrono::milliseconds Time{0};  // gap, duration or quiet time
        std::chrono::milliseconds Limit{0}; // the longest a read may take
    };
    const std::vector<Step>& Steps() const { return Script; }

private:
    PeerScript& Add(Step step);
    std::vector<Step> Script;
};

class HostilePeer {
public:
    // Unix: a server on a local socket of its own (a desktop service, say).
    enum Line { Tcp, Pty, Unix };

    // Starts at once: listening on 127.0.0.1 (a free port) or on a local
    // socket, every connection running the script in turn; or with a
    // pseudo-terminal whose line runs the script once. After `lifetime`
    // everything is closed.
    HostilePeer(Line line, PeerScript script, std::chrono::milliseconds lifetime = 20s);
    ~HostilePeer();
    HostilePeer(const HostilePeer&) = delete;
    HostilePeer& operator=(const HostilePeer&) = delete;

    int Port() const { return TcpPort; }                     // 0 for a pseudo-terminal
    const std::string& PtyPath() const { return SlavePath; } // empty for TCP
    const std::string& SocketPath() const { return UnixPath; } // a local socket's path

    // Every byte the peer has read from the program so far.
    std::string Received() const;
    // Connections accepted (a pseudo-terminal counts as one).
    int Connections() const { return Accepted; }
    // Waits until the script has run to its end `runs` times (on as many
    // connections); false after the time-out.
    bool WaitFinished(int runs = 1, std::chrono::milliseconds timeout = 10s) const;

    // Whether the peer's lifetime is over, its lines closed by it: a program
    // that ended its exchange before this gave up by itself.
    bool LifetimeOver() const { return Clock::now() >= End; }

    // Closes everything and ends the peer's thread; the destructor calls it.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    // Runs the script on one line, then holds it.
    void Serve(int fd);
    // Runs the script on one line; false when the line was closed.
    bool RunScript(int fd);
    bool RunStep(int fd, const PeerScript::Step& step);
    // Holds the line open after the script until the program closes it.
    void Hold(int fd);
    int AcceptOne();
    // Waits for `events` on fd (or only for the time to pass, fd -1) until
    // `until`; the revents, or 0 when the time passed or the peer is stopping.
    short Wait(int fd, short events, Clock::time_point until);
    // Reads what is there into Received: the count, 0 when nothing was
    // waiting, -1 when the line is gone.
    long ReadSome(int fd);
    // Writes all bytes; false when the line is gone or the peer stops.
    bool WriteAll(int fd, const char* bytes, size_t length, Clock::time_point until);
    bool Over() const { return Stopping || Clock::now() >= End; }
    void MarkRun();

    const Line Type;
    const PeerScript Script;
    const Clock::time_point End;
    int ListenFd = -1, MasterFd = -1, WakeFd = -1;
    int TcpPort = 0;
    std::string SlavePath;
    std::string SocketFolder, UnixPath;
    bool Reading = true;
    std::atomic<bool> Stopping{false};
    std::atomic<int> Accepted{0};
    mutable std::mutex Lock;
    mutable std::condition_variable Changed;
    std::string Taken;
    int Runs = 0;
    std::thread Worker;
};

} // namespace testsupport
