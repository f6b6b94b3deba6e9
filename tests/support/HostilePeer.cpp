/*
 * Runs a scripted peer on its own thread: the constructor opens a TCP listener on a kernel-chosen
 * loopback port, a Unix socket in a private folder under /tmp, or a raw pseudo-terminal master,
 * then starts Run. Run accepts connections one at a time (or serves the master once), and Serve
 * runs each step through RunStep, then Hold keeps the line open. Waits on a line go through Wait,
 * which also watches an eventfd that Stop signals and the fixed deadline End. Bytes read are
 * appended to Taken under Lock, and MarkRun counts ended scripts for WaitFinished.
 */
#include "tests/support/HostilePeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// A pseudo-terminal whose slave nobody holds reports a hang-up at once; it is
// looked at again after this pause.
constexpr auto NoSlavePause = 5ms;
// The most a flood writes at once.
constexpr size_t FloodChunk = 65536;

} // namespace

PeerScript& PeerScript::Add(Step step)
{
    Script.push_back(std::move(step));
    return *this;
}

PeerScript& PeerScript::Receive(size_t count, std::chrono::milliseconds limit)
{
    return Add({Step::Kind::Receive, {}, count, {}, limit});
}

PeerScript& PeerScript::ReceiveUntil(std::string text, std::chrono::milliseconds limit)
{
    return Add({Step::Kind::ReceiveUntil, std::move(text), 0, {}, limit});
}

PeerScript& PeerScript::Send(std::string bytes)
{
    return Add({Step::Kind::Send, std::move(bytes), 0, {}, {}});
}

PeerScript& PeerScript::Trickle(std::string bytes, std::chrono::milliseconds gap)
{
    return Add({Step::Kind::Trickle, std::move(bytes), 0, gap, {}});
}

// An empty pattern would make the chunk-building loop never end and the offset modulo divide by
// zero.
PeerScript& PeerScript::Flood(std::string pattern, std::chrono::milliseconds duration)
{
    if (pattern.empty())
        throw std::invalid_argument("a flood needs something to send");
    return Add({Step::Kind::Flood, std::move(pattern), 0, duration, {}});
}

PeerScript& PeerScript::Stall(std::chrono::milliseconds duration)
{
    return Add({Step::Kind::Stall, {}, 0, duration, {}});
}

PeerScript& PeerScript::StopReading()
{
    return Add({Step::Kind::StopReading, {}, 0, {}, {}});
}

PeerScript& PeerScript::Close()
{
    return Add({Step::Kind::Close, {}, 0, {}, {}});
}

// End is fixed here, so the lifetime counts from construction, not from the first connection.
HostilePeer::HostilePeer(Line line, PeerScript script, std::chrono::milliseconds lifetime)
    : Type(line), Script(std::move(script)), End(Clock::now() + lifetime)
{
    // Stop writes to this eventfd so that a poll in Wait returns at once.
    WakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (WakeFd < 0)
        throw std::runtime_error("hostile peer: no eventfd");
    if (Type == Tcp) {
        ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is left zero, so bind takes a free port and getsockname reads it back.
        socklen_t length = sizeof address;
        if (ListenFd < 0 || bind(ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
            listen(ListenFd, 8) < 0 ||
            getsockname(ListenFd, reinterpret_cast<sockaddr*>(&address), &length) < 0) {
            // Stop closes whatever was opened; the worker has not started, so it joins nothing,
            // and no destructor runs after a throw.
            Stop();
            throw std::runtime_error("hostile peer: cannot listen on 127.0.0.1");
        }
        TcpPort = ntohs(address.sin_port);
    } else if (Type == Unix) {
        // A folder of its own under /tmp: a socket's path has little room.
        char folder[] = "/tmp/varnimo-peer-XXXXXX";
        // On failure SocketFolder stays empty, which the check below catches.
        if (mkdtemp(folder))
            SocketFolder = folder;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = SocketFolder + "/socket";
        ListenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // The zeroed address keeps the last byte of sun_path as the terminator.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (SocketFolder.empty() || ListenFd < 0 ||
            bind(ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
            listen(ListenFd, 8) < 0) {
            Stop();
            throw std::runtime_error("hostile peer: cannot listen on a socket in /tmp");
        }
        UnixPath = path;
    } else {
        MasterFd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (MasterFd < 0 || grantpt(MasterFd) < 0 || unlockpt(MasterFd) < 0 || !ptsname(MasterFd)) {
            Stop();
            throw std::runtime_error("hostile peer: cannot open a pseudo-terminal");
        }
        SlavePath = ptsname(MasterFd);
        // A raw line: the bytes go through as they are.
        termios settings{};
        tcgetattr(MasterFd, &settings);
        cfmakeraw(&settings);
        tcsetattr(MasterFd, TCSANOW, &settings);
    }
    // The thread starts last, once every field Run reads is set.
    Worker = std::thread([this] { Run(); });
}

HostilePeer::~HostilePeer()
{
    Stop();
}

void HostilePeer::Stop()
{
    // Only the first Stop writes the wake; a later call, such as the destructor's after an
    // explicit Stop, finds the thread joined and every descriptor already -1.
    if (!Stopping.exchange(true) && WakeFd >= 0) {
        uint64_t one = 1;
        (void)!write(WakeFd, &one, sizeof one);
    }
    if (Worker.joinable())
        Worker.join();
    // Closing after the join means the worker never touches a closed descriptor.
    for (int* fd : {&ListenFd, &MasterFd, &WakeFd})
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    if (!SocketFolder.empty()) {
        std::remove((SocketFolder + "/socket").c_str());
        std::remove(SocketFolder.c_str());
        SocketFolder.clear();
    }
    Changed.notify_all();
}

std::string HostilePeer::Received() const
{
    std::lock_guard guard(Lock);
    return Taken;
}

bool HostilePeer::WaitFinished(int runs, std::chrono::milliseconds timeout) const
{
    std::unique_lock guard(Lock);
    return Changed.wait_for(guard, timeout, [&] { return Runs >= runs; });
}

void HostilePeer::MarkRun()
{
    {
        std::lock_guard guard(Lock);
        ++Runs;
    }
    Changed.notify_all();
}

short HostilePeer::Wait(int fd, short events, Clock::time_point until)
{
    while (!Over()) {
        // The earlier of until and End, rounded up: 0.4 ms left becomes 1 ms rather than a zero
        // time-out that spins.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(until, End) - Clock::now());
        if (left.count() <= 0)
            return 0;
        pollfd fds[2] = {{WakeFd, POLLIN, 0}, {fd, events, 0}};
        // With fd -1 only the eventfd is polled, so this is a timed sleep that Stop cuts short.
        int ready = poll(fds, fd >= 0 ? 2 : 1, int(left.count()));
        if (ready < 0 && errno != EINTR)
            return POLLERR;
        // The eventfd is never read, so once woken every later Wait also returns 0 at once.
        if (fds[0].revents)
            return 0;
        if (fd >= 0 && fds[1].revents) {
            // No program holds the pseudo-terminal's slave yet (or any more).
            if (Type == Pty && (fds[1].revents & POLLHUP) && !(fds[1].revents & POLLIN)) {
                if (!(events & POLLOUT) || (fds[1].revents & POLLOUT) == 0) {
                    std::this_thread::sleep_for(NoSlavePause);
                    continue;
                }
            }
            return fds[1].revents;
        }
    }
    return 0;
}

long HostilePeer::ReadSome(int fd)
{
    char buffer[65536];
    // Reading into a local buffer and appending under the lock lets Received see whole chunks
    // only.
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
        std::lock_guard guard(Lock);
        Taken.append(buffer, size_t(count));
        return long(count);
    }
    if (count < 0 && (errno == EAGAIN || errno == EINTR || (Type == Pty && errno == EIO)))
        return 0; // EIO: the slave is not open at the moment
    // End of file or any other error means the line is gone.
    return -1;
}

bool HostilePeer::WriteAll(int fd, const char* bytes, size_t length, Clock::time_point until)
{
    size_t written = 0;
    while (written < length) {
        // MSG_NOSIGNAL turns a closed socket into an error instead of SIGPIPE; send does not work
        // on a pseudo-terminal, so write is used there.
        ssize_t count = Type != Pty ? send(fd, bytes + written, length - written, MSG_NOSIGNAL)
                                    : write(fd, bytes + written, length - written);
        if (count > 0) {
            written += size_t(count);
            continue;
        }
        if (count < 0 && Type == Pty && errno == EIO) {
            // Nobody holds the line: the bytes are lost, as on a cable.
            std::this_thread::sleep_for(NoSlavePause);
            // The rest of the bytes are dropped and the step counts as done unless the peer is
            // over.
            return !Over();
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (Wait(fd, POLLOUT, until) == 0)
            return false;
    }
    return true;
}

bool HostilePeer::RunStep(int fd, const PeerScript::Step& step)
{
    using Kind = PeerScript::Step::Kind;
    // Step limits and durations are measured from here.
    const auto start = Clock::now();
    switch (step.What) {
    case Kind::Receive: {
        size_t got = 0;
        while (got < step.Count) {
            short ready = Wait(fd, POLLIN, start + step.Limit);
            if (ready == 0)
                return !Over();
            long count = ReadSome(fd);
            if (count < 0)
                return false;
            got += size_t(count);
        }
        return true;
    }
    case Kind::ReceiveUntil: {
        // Only text that arrived during this step can match.
        const size_t from = Received().size();
        while (Received().find(step.Bytes, from) == std::string::npos) {
            short ready = Wait(fd, POLLIN, start + step.Limit);
            if (ready == 0)
                return !Over();
            if (ReadSome(fd) < 0)
                return false;
        }
        return true;
    }
    case Kind::Send:
        return WriteAll(fd, step.Bytes.data(), step.Bytes.size(), End);
    case Kind::Trickle:
        for (size_t i = 0; i < step.Bytes.size(); ++i) {
            if (i > 0)
                Wait(-1, 0, Clock::now() + step.Time);
            if (Over() || !WriteAll(fd, step.Bytes.data() + i, 1, End))
                return false;
        }
        return true;
    case Kind::Flood: {
        std::string chunk;
        // Whole copies to at least 64 KiB: a 3-byte pattern gives 21846 copies, 65538 bytes.
        while (chunk.size() < FloodChunk)
            chunk += step.Bytes;
        size_t offset = 0;
        const auto until = start + step.Time;
        while (Clock::now() < until && !Over()) {
            ssize_t count = Type != Pty ? send(fd, chunk.data() + offset, chunk.size() - offset, MSG_NOSIGNAL)
                                        : write(fd, chunk.data() + offset, chunk.size() - offset);
            if (count > 0) {
                // Keeps the pattern in step across partial writes.
                offset = (offset + size_t(count)) % step.Bytes.size();
                continue;
            }
            if (count < 0 && Type == Pty && errno == EIO) {
                std::this_thread::sleep_for(NoSlavePause);
                continue;
            }
            if (count < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            // Waits for room, but never past the flood's end.
            Wait(fd, POLLOUT, until);
        }
        return !Over();
    }
    case Kind::Stall:
        Wait(-1, 0, start + step.Time);
        return !Over();
    case Kind::StopReading:
        // Read by Hold, which then stops asking for input.
        Reading = false;
        return true;
    case Kind::Close:
        // Ends the script, so Serve skips Hold and Run closes the line.
        return false;
    }
    return true;
}

bool HostilePeer::RunScript(int fd)
{
    // Reset per connection, so a StopReading from an earlier connection does not carry over.
    Reading = true;
    for (const PeerScript::Step& step : Script.Steps())
        if (!RunStep(fd, step))
            return false;
    return true;
}

void HostilePeer::Hold(int fd)
{
    while (!Over()) {
        // POLLRDHUP tells of the program closing even while nothing is read.
        short ready = Wait(fd, short(Reading ? POLLIN | POLLRDHUP : POLLRDHUP), End);
        if (ready == 0)
            return;
        if (Reading) {
            long count = ReadSome(fd);
            // On a socket a hang-up with nothing read means the program closed; on a
            // pseudo-terminal it only means no slave is open, so holding goes on.
            if (count < 0 || (count == 0 && Type != Pty && (ready & (POLLRDHUP | POLLHUP))))
                return;
        } else if (ready & (POLLRDHUP | POLLHUP | POLLERR)) {
            if (Type != Pty)
                return;
            // A pseudo-terminal outlives its slave being closed, so the peer keeps the line until
            // the lifetime ends.
            std::this_thread::sleep_for(NoSlavePause);
        }
    }
}

int HostilePeer::AcceptOne()
{
    while (!Over()) {
        // Stop or the lifetime's end makes Wait return 0.
        if (Wait(ListenFd, POLLIN, End) == 0)
            return -1;
        // A failed accept, such as a connection withdrawn before it was taken, goes back to
        // waiting.
        int fd = accept4(ListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0)
            return fd;
    }
    return -1;
}

void HostilePeer::Serve(int fd)
{
    // Counted before the script runs, so a connection that never finishes its script still shows.
    ++Accepted;
    bool open = RunScript(fd);
    // Counted whether the script ran out of steps or ended early on a closed line or a Close step.
    MarkRun();
    if (open)
        Hold(fd);
}

void HostilePeer::Run()
{
    if (Type == Pty) {
        // The line is served once; only hanging up the master ends it.
        Serve(MasterFd);
        // Hanging up the line is the only way a serial printer can "close".
        close(MasterFd);
        MasterFd = -1;
        return;
    }
    // Connections are served one after another; later ones wait in the listen backlog of 8.
    while (!Over()) {
        int fd = AcceptOne();
        if (fd < 0)
            return;
        Serve(fd);
        close(fd);
    }
}

} // namespace testsupport
