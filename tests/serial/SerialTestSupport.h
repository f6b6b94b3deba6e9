#pragma once
// Peers for the serial tests: pseudo-terminal pairs made by socat (each end
// a real terminal device) and by openpty (the test keeps the master, which
// also shows the line settings), and a fake device with modem lines, line
// errors and flow control that a pseudo-terminal cannot carry. Every wait
// is bounded.
#include "platform/os/CommPort.h"
#include "platform/os/SerialDevice.h"
#include "platform/os/SerialPorts.h"
#include "tests/support/EventPump.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace serialtest {

inline void EnsureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_serial";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

// Handles the calling thread's events until `done` holds or the bound
// against a hang passes.
inline ::testing::AssertionResult PumpUntil(const std::function<bool()>& done,
                                            std::chrono::milliseconds limit = testsupport::HangBound)
{
    return testsupport::PumpUntil(done, limit);
}

inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the events for a time that a test ties to what it watches (a flood
// of data, a line's flow held over several of its reads): never as a wait.
inline void Pump(std::chrono::milliseconds time)
{
    testsupport::PumpFor(time);
}

// A raw, non-blocking end of a line for the test to play the peer.
class PeerEnd {
public:
    PeerEnd() = default;
    explicit PeerEnd(int fd) : Fd(fd) {}
    ~PeerEnd()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    PeerEnd(PeerEnd&& o) noexcept : Fd(o.Fd) { o.Fd = -1; }
    PeerEnd& operator=(PeerEnd&& o) noexcept
    {
        std::swap(Fd, o.Fd);
        return *this;
    }

    // Writes everything, waiting for room; a failure once the bound against
    // a hang has passed.
    ::testing::AssertionResult Write(const std::string& bytes,
                                     std::chrono::milliseconds limit = testsupport::HangBound)
    {
        size_t done = 0;
        return testsupport::WaitUntil(
            [&] {
                for (ssize_t n = 0; done < bytes.size(); done += size_t(n))
                    if ((n = ::write(Fd, bytes.data() + done, bytes.size() - done)) <= 0)
                        return false;
                return true;
            },
            "room on the line for " + std::to_string(bytes.size()) + " bytes", limit,
            [this](std::chrono::milliseconds wait) { Ready(POLLOUT, wait); });
    }
    // Reads until `count` bytes came or the bound against a hang passed.
    std::string Read(size_t count, std::chrono::milliseconds limit = testsupport::HangBound)
    {
        std::string out;
        testsupport::WaitUntil([&] { return Take(out, count) >= count; },
                               std::to_string(count) + " bytes from the line", limit,
                               [this](std::chrono::milliseconds wait) { Ready(POLLIN, wait); });
        return out;
    }
    // Whatever arrives within the time.
    std::string ReadFor(std::chrono::milliseconds time)
    {
        std::string out;
        const auto until = std::chrono::steady_clock::now() + time;
        for (auto now = std::chrono::steady_clock::now(); now < until;
             now = std::chrono::steady_clock::now()) {
            Ready(POLLIN, std::chrono::duration_cast<std::chrono::milliseconds>(until - now));
            Take(out, SIZE_MAX / 2);
        }
        return out;
    }

    int Fd = -1;

private:
    // Waits up to `wait` for the line to be ready for `events`.
    void Ready(short events, std::chrono::milliseconds wait)
    {
        pollfd p{Fd, events, 0};
        ::poll(&p, 1, int(wait.count()));
    }
    // Adds what has arrived, up to `count` bytes in all, to `out`; its size.
    size_t Take(std::string& out, size_t count)
    {
        char buffer[65536];
        for (ssize_t n = 1; out.size() < count && n > 0;)
            if ((n = ::read(Fd, buffer, std::min(sizeof buffer, count - out.size()))) > 0)
                out.append(buffer, size_t(n));
        return out.size();
    }
};

inline void MakeRaw(int fd, speed_t speed = B9600)
{
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::cfsetspeed(&t, speed);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &t);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Two linked terminal devices made by socat; the port opens A, the test
// plays the peer on B.
class SocatPair {
public:
    SocatPair()
    {
        std::string a = Dir.filePath("a").toStdString();
        std::string b = Dir.filePath("b").toStdString();
        std::string left = "pty,raw,echo=0,link=" + a;
        std::string right = "pty,raw,echo=0,link=" + b;
        const char* argv[] = {"socat", "-b65536", left.c_str(), right.c_str(), nullptr};
        ::posix_spawnp(&Pid, "socat", nullptr, nullptr, const_cast<char* const*>(argv), environ);
        testsupport::WaitUntil(
            [&] { return ::access(a.c_str(), F_OK) == 0 && ::access(b.c_str(), F_OK) == 0; },
            "socat's two terminals", testsupport::PeerStartBound);
        PathA = a;
        PathB = b;
        int fd = ::open(b.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0)
            MakeRaw(fd);
        Peer = PeerEnd(fd);
    }
    ~SocatPair()
    {
        Peer = PeerEnd();
        if (Pid > 0) {
            ::kill(Pid, SIGTERM);
            int status = 0;
            ::waitpid(Pid, &status, 0);
        }
    }
    bool Ready() const { return Peer.Fd >= 0; }

    QTemporaryDir Dir;
    pid_t Pid = -1;
    std::string PathA;
    std::string PathB;
    PeerEnd Peer;
};

// A pseudo-terminal whose slave the port opens; the test keeps the master,
// through which it also reads the line settings.
class PtyPair {
public:
    PtyPair()
    {
        int master = -1, slave = -1;
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            SlavePath = name;
            ::close(slave);
            MakeRaw(master);
            Master = PeerEnd(master);
        }
    }
    termios Settings() const
    {
        termios t{};
        ::tcgetattr(Master.Fd, &t);
        return t;
    }
    std::string SlavePath;
    PeerEnd Master;
};

// The state shared between a test and the fake devices it hands out.
struct FakeLine {
    std::mutex Lock;
    std::string Written;    // what the port sent
    std::deque<char> Input; // what the peer sends
    DWORD Modem = MS_CTS_ON | MS_DSR_ON;
    bool Dtr = false;
    bool Rts = false;
    bool Break = false;
    TSerialLineCounts Counts;
    DCB Settings;
    size_t AcceptLimit = SIZE_MAX; // bytes the device takes before it is full
    int Opened = 0;
    int Closed = 0;

    void Send(const std::string& bytes)
    {
        std::lock_guard g(Lock);
        Input.insert(Input.end(), bytes.begin(), bytes.end());
    }
    std::string TakeWritten()
    {
        std::lock_guard g(Lock);
        std::string w;
        w.swap(Written);
        return w;
    }
    void SetModem(DWORD bits, bool on)
    {
        std::lock_guard g(Lock);
        Modem = on ? (Modem | bits) : (Modem & ~bits);
    }
};

class FakeDevice : public TSerialDevice {
public:
    explicit FakeDevice(std::shared_ptr<FakeLine> line) : Line(std::move(line))
    {
        std::lock_guard g(Line->Lock);
        ++Line->Opened;
    }
    ~FakeDevice() override
    {
        std::lock_guard g(Line->Lock);
        ++Line->Closed;
    }
    bool Configure(const DCB& dcb, DWORD&) override
    {
        std::lock_guard g(Line->Lock);
        Line->Settings = dcb;
        Line->Dtr = dcb.fDtrControl != DTR_CONTROL_DISABLE;
        Line->Rts = dcb.fRtsControl != RTS_CONTROL_DISABLE;
        return true;
    }
    long Write(const void* data, size_t length, DWORD&) override
    {
        std::lock_guard g(Line->Lock);
        size_t room = Line->AcceptLimit > Line->Written.size() ? Line->AcceptLimit - Line->Written.size() : 0;
        size_t n = std::min(room, length);
        Line->Written.append(static_cast<const char*>(data), n);
        return long(n);
    }
    long Read(void* data, size_t length, DWORD&) override
    {
        std::lock_guard g(Line->Lock);
        size_t n = std::min(length, Line->Input.size());
        for (size_t i = 0; i < n; ++i) {
            static_cast<char*>(data)[i] = Line->Input.front();
            Line->Input.pop_front();
        }
        return long(n);
    }
    bool GetModemStatus(DWORD& status) override
    {
        std::lock_guard g(Line->Lock);
        status = Line->Modem;
        return true;
    }
    int Descriptor() const override { return -1; }
    bool EscapeFunction(DWORD function) override
    {
        std::lock_guard g(Line->Lock);
        switch (function) {
        case SETDTR:
        case CLRDTR:
            Line->Dtr = function == SETDTR;
            return true;
        case SETRTS:
        case CLRRTS:
            Line->Rts = function == SETRTS;
            return true;
        case SETBREAK:
        case CLRBREAK:
            Line->Break = function == SETBREAK;
            return true;
        default:
            return false;
        }
    }
    bool GetLineCounts(TSerialLineCounts& counts) override
    {
        std::lock_guard g(Line->Lock);
        counts = Line->Counts;
        return true;
    }
    long InputWaiting() override
    {
        std::lock_guard g(Line->Lock);
        return long(Line->Input.size());
    }

    std::shared_ptr<FakeLine> Line;
};

// Puts a fake device behind a port number for the life of the object.
class FakePort {
public:
    explicit FakePort(int number) : Name("COM" + std::to_string(number)), Path("/fake/" + Name)
    {
        SetCommPortDevicePath(Name, Path);
        auto line = Line;
        std::string path = Path;
        SetSerialDeviceOpener(
            [line, path](const std::string& p, DWORD& error) -> std::unique_ptr<TSerialDevice> {
                if (p == path)
                    return std::make_unique<FakeDevice>(line);
                return OpenTermiosDevice(p, error);
            });
    }
    ~FakePort()
    {
        SetSerialDeviceOpener({});
        SetCommPortDevicePath(Name, "");
    }
    std::string Name;
    std::string Path;
    std::shared_ptr<FakeLine> Line = std::make_shared<FakeLine>();
};

} // namespace serialtest
