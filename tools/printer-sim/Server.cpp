#include "tools/printer-sim/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>

namespace printersim {

namespace {

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// While no program holds the pseudo-terminal's slave open the master reports
// a hang-up; it is looked at again after this pause.
constexpr int64_t PtyRetryMs = 5;
// A slow line takes this many bytes at a time.
constexpr size_t SlowChunk = 16;
constexpr size_t ReadChunk = 65536;
// Out of descriptors, the simulator stops accepting for this long (or until a
// connection closes) instead of being woken again and again by the queue.
constexpr int64_t AcceptPauseMs = 100;

sockaddr_in Address(const std::string& dotted, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    inet_pton(AF_INET, dotted.c_str(), &address.sin_addr);
    return address;
}

// The log and the state hold passwords and their check values as the program
// sent them: only their owner may read them.
FILE* OpenPrivate(const std::string& path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    fchmod(fd, 0600);
    return fdopen(fd, "wb");
}

int BoundPort(int fd)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

struct TServer::TLine {
    TLine(int id, int fd, bool pty, int modelClass) : Id(id), Fd(fd), Pty(pty), Reader(modelClass) {}

    std::string Channel() const { return Pty ? "pty" : "tcp:" + std::to_string(Id); }

    int Id;
    int Fd;
    bool Pty;
    TRequestReader Reader;
    std::deque<TRequest> Queued; // read but not yet carried out: the replies wait
    std::string Out;
    // A reply that trickles: what is still to go, at what rate, since when.
    std::string Trickled;
    long TrickleBytesPerSecond = 0;
    int64_t TrickleStartMs = 0;
    uint64_t TrickleSent = 0;
    bool HangupWhenSent = false; // a TCP connection closes once Out (and Trickled) is written
    bool Unanswered = false;     // the peer has closed: requests are carried out, not answered
    std::vector<TRule> Rules;    // rules this connection was given when it opened
    int PeerPort = 0;            // the TCP port of the connection's other end
    uint64_t BytesRead = 0;
    int64_t LastByteMs = 0;
    int64_t NextReadMs = 0;       // a slow line waits until then
    int64_t SlaveAbsentUntil = 0; // a pseudo-terminal without a slave
    bool Closed = false;
};

TServer::TServer(TOptions options) : Options(std::move(options)), Printer(Options.Printer)
{
    for (const TRule& rule : Options.Rules)
        Misbehaviour.Add(rule);
    for (const auto& [name, value] : Options.Values)
        Printer.Set(name, value);
    CtsOff = Options.CtsOff;
    SlowMs = Options.SlowMs;
}

TServer::~TServer()
{
    for (auto& line : Lines)
        if (!line->Closed)
            close(line->Fd);
    for (int fd : {ListenFd, UdpFd, SignalFd, InotifyFd})
        if (fd >= 0)
            close(fd);
    if (LogFile)
        fclose(LogFile);
    if (!Options.PtyLink.empty())
        unlink(Options.PtyLink.c_str());
}

bool TServer::Start(std::string& error)
{
    signal(SIGPIPE, SIG_IGN);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    SignalFd = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);

    if (!Options.LogFile.empty() && !(LogFile = OpenPrivate(Options.LogFile))) {
        error = "cannot write the log " + Options.LogFile + ": " + strerror(errno);
        return false;
    }
    if (!Options.ControlFile.empty()) {
        // The file is created when missing, so that it can be watched at once.
        std::ofstream(Options.ControlFile, std::ios::app);
        InotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (InotifyFd >= 0)
            inotify_add_watch(InotifyFd, Options.ControlFile.c_str(), IN_MODIFY);
        ReadControl();
    }
    if (Options.TcpPort && !OpenTcp(error))
        return false;
    if (Options.Pty && !OpenPty(error))
        return false;
    if (Options.DiscoveryPort && !OpenDiscovery(error))
        return false;
    WriteState();
    std::printf("ready\n");
    std::fflush(stdout);
    return true;
}

bool TServer::OpenTcp(std::string& error)
{
    ListenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(ListenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = Address(Options.BindAddress, *Options.TcpPort);
    if (bind(ListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        listen(ListenFd, 16) < 0) {
        error = "cannot listen on " + Options.BindAddress + ":" + std::to_string(*Options.TcpPort) + ": " +
                strerror(errno);
        return false;
    }
    std::printf("tcp %s %d\n", Options.BindAddress.c_str(), BoundPort(ListenFd));
    return true;
}

bool TServer::OpenPty(std::string& error)
{
    int fd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 || grantpt(fd) < 0 || unlockpt(fd) < 0 || !ptsname(fd)) {
        error = std::string("cannot open a pseudo-terminal: ") + strerror(errno);
        return false;
    }
    PtyPath = ptsname(fd);
    // A raw line: no echo, no line editing, no CR and LF translation.
    termios settings{};
    tcgetattr(fd, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, B9600);
    tcsetattr(fd, TCSANOW, &settings);
    SetNonBlocking(fd);
    Lines.push_back(std::make_unique<TLine>(NextLineId++, fd, true, Options.Printer.ModelClass));
    if (!Options.PtyLink.empty()) {
        struct stat existing {};
        if (lstat(Options.PtyLink.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
            error = Options.PtyLink + " exists and is not a symbolic link";
            Options.PtyLink.clear();
            return false;
        }
        unlink(Options.PtyLink.c_str());
        if (symlink(PtyPath.c_str(), Options.PtyLink.c_str()) < 0) {
            error = "cannot link " + Options.PtyLink + ": " + strerror(errno);
            Options.PtyLink.clear();
            return false;
        }
    }
    std::printf("pty %s\n", PtyPath.c_str());
    return true;
}

bool TServer::OpenDiscovery(std::string& error)
{
    UdpFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // Several simulated printers may share the port; bound to a broadcast
    // address they all receive the same request.
    int on = 1;
    setsockopt(UdpFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = Address(Options.DiscoveryAddress, *Options.DiscoveryPort);
    if (bind(UdpFd, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
        error = "cannot bind the discovery socket to " + Options.DiscoveryAddress + ":" +
                std::to_string(*Options.DiscoveryPort) + ": " + strerror(errno);
        return false;
    }
    std::printf("discovery %s %d\n", Options.DiscoveryAddress.c_str(), BoundPort(UdpFd));
    return true;
}

int TServer::Run()
{
    while (true) {
        std::vector<pollfd> fds;
        std::vector<TLine*> polled;
        auto add = [&](int fd, short events) { fds.push_back({fd, events, 0}); };
        add(SignalFd, POLLIN);
        if (InotifyFd >= 0)
            add(InotifyFd, POLLIN);
        const int64_t now = NowMs();
        const bool accepting = ListenFd >= 0 && now >= AcceptPausedUntil;
        if (accepting)
            add(ListenFd, POLLIN);
        if (UdpFd >= 0)
            add(UdpFd, POLLIN);
        const size_t firstLine = fds.size();
        for (auto& line : Lines) {
            short events = 0;
            if (!CtsOff && now >= line->NextReadMs && now >= line->SlaveAbsentUntil && TakesInput(*line))
                events |= POLLIN;
            if (!line->Out.empty() && now >= line->SlaveAbsentUntil)
                events |= POLLOUT;
            if (!events)
                continue;
            add(line->Fd, events);
            polled.push_back(line.get());
        }
        int64_t deadline = Deadline();
        int timeout = deadline < 0 ? -1 : int(std::clamp<int64_t>(deadline - NowMs(), 0, 1000));
        if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
            return 1;

        // Control lines come first, so that what a test asked for before it
        // sent its bytes holds for those bytes.
        if (InotifyFd >= 0) {
            char events[4096];
            while (read(InotifyFd, events, sizeof events) > 0) {
            }
            ReadControl();
        }
        signalfd_siginfo signal{};
        if (read(SignalFd, &signal, sizeof signal) == sizeof signal)
            return 0;
        if (accepting)
            Accept();
        if (UdpFd >= 0)
            Datagram();
        for (size_t i = 0; i < polled.size(); ++i) {
            TLine& line = *polled[i];
            short revents = fds[firstLine + i].revents;
            if (line.Closed)
                continue;
            if ((revents & (POLLIN | POLLHUP | POLLERR)) && !CtsOff)
                ReadLine(line);
            if (!line.Closed && (revents & POLLOUT))
                WriteLine(line);
        }
        Timers();
        Lines.erase(std::remove_if(Lines.begin(), Lines.end(), [](const auto& line) { return line->Closed; }),
                    Lines.end());
        NoteQuietLines();
    }
}

void TServer::NoteQuietLines()
{
    // Looked at once a turn has carried out all it read, never in the middle
    // of a request (the state is also written before a reply goes out). A
    // class 0 or 1 frame still unfinished is dropped unanswered unless more
    // comes; a class 2 or 3 request ends with the quiet and is answered.
    const bool framed = Options.Printer.ModelClass <= 1;
    std::string quiet;
    for (const auto& line : Lines)
        if (!line->Pty && !line->Closed && (framed || !line->Reader.Pending()) && line->Queued.empty() &&
            Unsent(*line) == 0)
            quiet += "quiet." + std::to_string(line->PeerPort) + "=" + std::to_string(line->BytesRead) + "\n";
    if (quiet == QuietLines)
        return;
    QuietLines = std::move(quiet);
    WriteState();
}

int64_t TServer::Deadline() const
{
    int64_t deadline = -1;
    const int64_t now = NowMs();
    auto consider = [&](int64_t at) { deadline = deadline < 0 ? at : std::min(deadline, at); };
    for (const TPending& pending : Pending)
        if (!pending.Held)
            consider(pending.DueMs);
    for (const TLateDatagram& datagram : LateDatagrams)
        consider(datagram.DueMs);
    if (AcceptPausedUntil > now)
        consider(AcceptPausedUntil);
    for (const auto& line : Lines) {
        if (int64_t quiet = QuietDeadline(*line); quiet >= 0)
            consider(quiet);
        // Lines that wait (slow reading, no slave) are polled again when the wait ends.
        if (line->NextReadMs > now)
            consider(line->NextReadMs);
        if (line->SlaveAbsentUntil > now)
            consider(line->SlaveAbsentUntil);
        if (!line->Trickled.empty())
            consider(now + TrickleStepMs);
    }
    if (InotifyFd < 0 && !Options.ControlFile.empty())
        consider(now + 50); // no inotify: look at the control file now and then
    return deadline;
}

int64_t TServer::QuietDeadline(const TLine& line) const
{
    // A line the simulator itself does not read (CTS off) is not quiet, and
    // a slow one gets its pause on top.
    if (!line.Reader.Pending() || CtsOff)
        return -1;
    int64_t quiet = Options.Printer.ModelClass >= 2 ? Options.IdleMs : Options.FrameTimeoutMs;
    return line.LastByteMs + quiet + SlowMs;
}

void TServer::Timers()
{
    const int64_t now = NowMs();
    if (InotifyFd < 0 && !Options.ControlFile.empty())
        ReadControl();
    for (auto& line : Lines) {
        int64_t quiet = QuietDeadline(*line);
        // A slow line with bytes still waiting to be read is not quiet: only
        // the simulator has not read them yet (it may have been held up).
        int waiting = 0;
        if (SlowMs > 0 && !line->Closed && quiet >= 0 && now >= quiet &&
            ioctl(line->Fd, FIONREAD, &waiting) == 0 && waiting > 0)
            continue;
        if (!line->Closed && quiet >= 0 && now >= quiet)
            if (auto request = line->Reader.Flush()) {
                line->Queued.push_back(std::move(*request));
                CarryOut(*line);
            }
    }
    for (size_t i = 0; i < Pending.size();) {
        if (Pending[i].Held || Pending[i].DueMs > now) {
            ++i;
            continue;
        }
        TPending pending = std::move(Pending[i]);
        Pending.erase(Pending.begin() + long(i));
        if (TLine* line = FindLine(pending.LineId))
            SendReply(*line, std::move(pending.Bytes), pending.Hangup, pending.TrickleBytesPerSecond);
    }
    for (auto& line : Lines)
        if (!line->Closed && !line->Trickled.empty())
            Trickle(*line, now);
    for (size_t i = 0; i < LateDatagrams.size();) {
        if (LateDatagrams[i].DueMs > now) {
            ++i;
            continue;
        }
        const TLateDatagram& datagram = LateDatagrams[i];
        sendto(UdpFd, datagram.Bytes.data(), datagram.Bytes.size(), 0,
               reinterpret_cast<const sockaddr*>(&datagram.To), sizeof datagram.To);
        LateDatagrams.erase(LateDatagrams.begin() + long(i));
        ++DiscoveryAnswers;
        WriteState();
    }
}

TServer::TLine* TServer::FindLine(int id)
{
    for (auto& line : Lines)
        if (line->Id == id && !line->Closed)
            return line.get();
    return nullptr;
}

void TServer::Accept()
{
    while (true) {
        int fd = accept4(ListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // The connection stays in the queue until there is room for it.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Logged (the log is open; the state file may find no
                // descriptor to be written with), with the time it began.
                const int64_t now = NowMs();
                AcceptPausedUntil = now + AcceptPauseMs;
                Log("ACCEPT_PAUSE", ++AcceptPauses, "tcp", "-", std::to_string(now), {});
            }
            return;
        }
        if (SlowMs > 0) {
            // A small receive buffer makes the sender feel the slow reading.
            int size = 2048;
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
        }
        auto line = std::make_unique<TLine>(NextLineId++, fd, false, Options.Printer.ModelClass);
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0)
            line->PeerPort = ntohs(peer.sin_port);
        line->Rules = Misbehaviour.TakeForConnection();
        const bool closeAtOnce = std::any_of(line->Rules.begin(), line->Rules.end(),
                                             [](const TRule& rule) { return rule.Action == TAction::Close; });
        if (closeAtOnce) {
            close(fd);
            continue;
        }
        Lines.push_back(std::move(line));
        WriteState();
    }
}

size_t TServer::Unsent(const TLine& line) const
{
    size_t unsent = line.Out.size() + line.Trickled.size();
    for (const TPending& pending : Pending)
        if (pending.LineId == line.Id)
            unsent += pending.Bytes.size();
    return unsent;
}

bool TServer::TakesInput(const TLine& line) const
{
    // A peer that sends requests and reads no replies is not read from
    // until its replies have gone out.
    return line.Queued.empty() && Unsent(line) < UnsentLimit;
}

void TServer::CarryOut(TLine& line)
{
    while (!line.Closed && !line.Queued.empty() && Unsent(line) < UnsentLimit) {
        TRequest request = std::move(line.Queued.front());
        line.Queued.pop_front();
        Handle(line, std::move(request));
    }
}

void TServer::ReadLine(TLine& line)
{
    std::string buffer(SlowMs > 0 ? SlowChunk : ReadChunk, '\0');
    while (!line.Closed && TakesInput(line)) {
        ssize_t count = read(line.Fd, buffer.data(), buffer.size());
        if (count > 0) {
            line.BytesRead += uint64_t(count);
            line.LastByteMs = NowMs();
            for (TRequest& request : line.Reader.Feed(std::string_view(buffer.data(), size_t(count))))
                line.Queued.push_back(std::move(request));
            CarryOut(line);
            if (SlowMs > 0) {
                line.NextReadMs = NowMs() + SlowMs;
                return;
            }
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (line.Pty) {
            // No program holds the slave open (EIO): wait for the next one.
            line.SlaveAbsentUntil = NowMs() + PtyRetryMs;
            return;
        }
        // The peer closed: what it sent still counts, but nobody is left to
        // read the replies.
        if (auto request = line.Reader.Flush())
            line.Queued.push_back(std::move(*request));
        line.Unanswered = true;
        while (!line.Queued.empty()) {
            TRequest request = std::move(line.Queued.front());
            line.Queued.pop_front();
            Handle(line, std::move(request));
        }
        CloseLine(line);
    }
}

void TServer::SendReply(TLine& line, std::string bytes, bool hangup, long trickleBytesPerSecond)
{
    line.HangupWhenSent |= hangup;
    if (trickleBytesPerSecond <= 0) {
        line.Out += bytes;
        WriteLine(line);
        return;
    }
    if (line.Trickled.empty()) {
        line.TrickleStartMs = NowMs();
        line.TrickleSent = 0;
    }
    line.Trickled += bytes;
    line.TrickleBytesPerSecond = trickleBytesPerSecond;
    Trickle(line, NowMs());
}

void TServer::Trickle(TLine& line, int64_t now)
{
    const uint64_t due = uint64_t(std::max<int64_t>(now - line.TrickleStartMs, 0)) *
                         uint64_t(line.TrickleBytesPerSecond) / 1000;
    // What the line has not taken yet waits: the rate is what leaves, not what is queued.
    if (due <= line.TrickleSent || !line.Out.empty())
        return;
    const size_t piece = size_t(std::min<uint64_t>(due - line.TrickleSent, line.Trickled.size()));
    line.Out.append(line.Trickled, 0, piece);
    line.Trickled.erase(0, piece);
    line.TrickleSent += piece;
    WriteLine(line);
}

void TServer::WriteLine(TLine& line)
{
    const auto allSent = [&] { return line.Out.empty() && line.Trickled.empty(); };
    if (allSent() && line.HangupWhenSent && !line.Pty)
        return CloseLine(line);
    while (!line.Out.empty()) {
        ssize_t count = line.Pty ? write(line.Fd, line.Out.data(), line.Out.size())
                                 : send(line.Fd, line.Out.data(), line.Out.size(), MSG_NOSIGNAL);
        if (count > 0) {
            line.Out.erase(0, size_t(count));
            if (allSent() && line.HangupWhenSent && !line.Pty)
                return CloseLine(line);
            // Room again for the replies of requests that wait.
            if (line.Out.size() < UnsentLimit && !line.Queued.empty()) {
                CarryOut(line);
                if (line.Out.empty())
                    return;
            }
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (line.Pty) {
            line.Out.clear(); // nobody listens: the bytes are lost, as on a cable
            line.SlaveAbsentUntil = NowMs() + PtyRetryMs;
        } else {
            CloseLine(line);
        }
        return;
    }
}

void TServer::CloseLine(TLine& line)
{
    if (line.Closed)
        return;
    close(line.Fd);
    line.Closed = true;
    line.Queued.clear();
    AcceptPausedUntil = 0; // a descriptor is free again
    // Whoever waits for the program to finish its exchange sees it here.
    if (!line.Pty)
        WriteState();
}

void TServer::Handle(TLine& line, TRequest request)
{
    const int sequence = ++Requests;
    const std::string channel = line.Channel();
    Log("REQUEST", sequence, channel, StatusName(request.Status), request.Raw, request.Body);

    std::vector<TRule> rules = Misbehaviour.TakeForRequest(RequestWord(request.Body));
    rules.insert(rules.end(), line.Rules.begin(), line.Rules.end());
    TReplyPlan plan = PlanReply(rules);

    std::string body;
    bool reply = true;
    if (request.Status == TRequestStatus::Ok) {
        TPrinter::TAnswer answer = Printer.Execute(request.Body);
        body = answer.Body.empty() ? Printer.Acknowledgement() : answer.Body;
        reply = answer.Reply;
    } else if (const char* error = FramingError(request.Status)) {
        body = std::string(error) + "\r\n";
    } else {
        reply = false; // a frame cut short gets no answer
    }
    if (plan.Body) {
        body = *plan.Body;
        reply = true;
    }
    // The state and the log are written before the reply goes out: whoever
    // has the reply may look at them at once.
    WriteState();
    if (line.Unanswered)
        return;
    if (plan.Close) {
        Log("CLOSE", sequence, channel, "-", {}, {});
        if (!line.Pty)
            CloseLine(line);
    } else if (reply && plan.Send) {
        std::string frame = FrameReply(Printer.ModelClass(), body, request.Header, plan.Shape);
        Log("REPLY", sequence, channel, "-", frame, body);
        if (plan.Held) {
            Pending.push_back(
                {line.Id, plan.DelayMs, std::move(frame), plan.Hangup, plan.TrickleBytesPerSecond, true});
            WriteState();
        } else if (plan.DelayMs > 0) {
            Pending.push_back(
                {line.Id, NowMs() + plan.DelayMs, std::move(frame), plan.Hangup, plan.TrickleBytesPerSecond});
        } else {
            SendReply(line, std::move(frame), plan.Hangup, plan.TrickleBytesPerSecond);
        }
    }
}

void TServer::Datagram()
{
    char buffer[512];
    while (true) {
        sockaddr_in source{};
        socklen_t length = sizeof source;
        ssize_t count =
            recvfrom(UdpFd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&source), &length);
        if (count < 0)
            return;
        std::string_view datagram(buffer, size_t(count));
        if (!IsDiscoveryRequest(datagram))
            continue;
        std::string reply = DiscoveryReply(datagram, Options.Identity);
        TReplyPlan plan = PlanReply(Misbehaviour.TakeForDiscovery());
        if (!plan.Send)
            continue;
        if (plan.Shape.BadCheckValue)
            reply[40] = char(reply[40] + 1);
        if (plan.Shape.CutAt && *plan.Shape.CutAt < reply.size())
            reply.resize(*plan.Shape.CutAt);
        if (plan.DelayMs > 0) {
            LateDatagrams.push_back({NowMs() + plan.DelayMs, std::move(reply), source});
        } else {
            sendto(UdpFd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&source), length);
            // Counted once sent: a test that sees the count knows the answer
            // waits at the asker.
            ++DiscoveryAnswers;
            WriteState();
        }
    }
}

void TServer::ReadControl()
{
    std::ifstream file(Options.ControlFile, std::ios::binary);
    if (!file)
        return;
    file.seekg(std::streamoff(ControlOffset));
    std::string fresh((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (fresh.empty())
        return;
    ControlOffset += fresh.size();
    ControlPartial += fresh;
    size_t end;
    bool any = false;
    while ((end = ControlPartial.find('\n')) != std::string::npos) {
        std::string command = ControlPartial.substr(0, end);
        ControlPartial.erase(0, end + 1);
        if (!command.empty() && command.back() == '\r')
            command.pop_back();
        Control(command);
        ++ControlLines;
        any = true;
    }
    if (any)
        WriteState();
}

void TServer::Control(const std::string& command)
{
    size_t blank = command.find(' ');
    std::string word = command.substr(0, blank);
    std::string rest = blank == std::string::npos ? std::string() : command.substr(blank + 1);
    if (word.empty() || word[0] == '#')
        return;
    if (word == "misbehave") {
        std::string error;
        if (auto rule = ParseRule(rest, error))
            Misbehaviour.Add(*rule);
        else
            std::fprintf(stderr, "varnimo-printer-sim: control: %s\n", error.c_str());
    } else if (word == "clear") {
        Misbehaviour.Clear();
    } else if (word == "cts" && (rest == "on" || rest == "off")) {
        if (CtsOff && rest == "on")
            for (auto& line : Lines)
                line->LastByteMs = NowMs(); // the quiet time starts again
        CtsOff = rest == "off";
    } else if (word == "slow") {
        SlowMs = rest == "off" ? 0 : std::atol(rest.c_str());
        if (SlowMs <= 0)
            for (auto& line : Lines)
                line->NextReadMs = 0;
    } else if (word == "set" && rest.find(' ') != std::string::npos) {
        size_t split = rest.find(' ');
        if (!Printer.Set(rest.substr(0, split), DecodeEscapes(rest.substr(split + 1))))
            std::fprintf(stderr, "varnimo-printer-sim: control: no value %s\n",
                         rest.substr(0, split).c_str());
    } else if (word == "unset") {
        Printer.Unset(rest);
    } else if (word == "release") {
        for (TPending& pending : Pending)
            if (pending.Held) {
                pending.Held = false;
                pending.DueMs += NowMs();
            }
    } else {
        std::fprintf(stderr, "varnimo-printer-sim: control: cannot do \"%s\"\n", command.c_str());
    }
}

void TServer::Log(const char* kind, int sequence, const std::string& channel, const std::string& status,
                  const std::string& first, const std::string& second)
{
    if (!LogFile)
        return;
    // A header line, then each byte string by its length, so that binary
    // bodies (pictures, fonts) come back exactly.
    std::fprintf(LogFile, "%s %d %s %s %zu %zu\n", kind, sequence, channel.c_str(), status.c_str(),
                 first.size(), second.size());
    std::fwrite(first.data(), 1, first.size(), LogFile);
    std::fputc('\n', LogFile);
    std::fwrite(second.data(), 1, second.size(), LogFile);
    std::fputc('\n', LogFile);
    std::fflush(LogFile);
}

int TServer::OpenConnections() const
{
    return int(std::count_if(Lines.begin(), Lines.end(),
                             [](const auto& line) { return !line->Pty && !line->Closed; }));
}

void TServer::WriteState()
{
    if (Options.StateFile.empty())
        return;
    std::string text;
    auto add = [&](const std::string& key, const std::string& value) {
        // One line each: line breaks inside a value are written as \r and \n.
        std::string escaped;
        for (char c : value)
            escaped += c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\\' ? "\\\\" : std::string(1, c);
        text += key + "=" + escaped + "\n";
    };
    add("control_lines", std::to_string(ControlLines));
    add("requests", std::to_string(Requests));
    add("discovery_answers", std::to_string(DiscoveryAnswers));
    add("cts", CtsOff ? "off" : "on");
    add("slow", std::to_string(SlowMs));
    add("pty", PtyPath);
    add("connections", std::to_string(OpenConnections()));
    add("held", std::to_string(std::count_if(Pending.begin(), Pending.end(),
                                             [](const TPending& pending) { return pending.Held; })));
    for (const auto& [key, value] : Printer.State())
        add(key, value);
    text += QuietLines;
    // Written beside and renamed, so that a reader never sees half a file.
    std::string temporary = Options.StateFile + ".new";
    if (FILE* file = OpenPrivate(temporary)) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        std::rename(temporary.c_str(), Options.StateFile.c_str());
    }
}

} // namespace printersim
