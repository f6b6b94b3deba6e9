/*
 * Runs the printer simulator as a child process and lets tests steer and watch it through files in
 * a private temporary folder: commands are appended to its control file, and tests read back its
 * key=value state file and its request log. The constructor forks and execs the simulator with
 * paths into that folder. It reads the child's standard output up to "ready" to learn the TCP
 * port, pty and discovery port, then registers the object so Serving can find it by port. Control
 * returns only once the state's control_lines count has reached the lines sent.
 */
#include "tests/support/PrinterSim.h"

#include "tests/support/BuildPaths.h"
#include "tests/support/WaitUntil.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Guards against a hung simulator, not measures of its speed: a busy machine
// may keep it from its turn for long.
constexpr std::chrono::milliseconds ControlTimeout{120000};
// How long a simulator told to stop may take before it is killed.
constexpr std::chrono::milliseconds StopTimeout{5000};

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Backslash r and n become CR and LF; a backslash before any other character keeps just that
// character, so "a\=b" yields "a=b". A lone trailing backslash is kept.
std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char c = text[++i];
            out.push_back(c == 'r' ? '\r' : c == 'n' ? '\n' : c);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// One record of the request log: a header line "KIND SEQUENCE CHANNEL STATUS
// N M", then N bytes and a newline, then M bytes and a newline.
struct LogRecord {
    std::string Kind, Channel, Status, First, Second;
    int Sequence = 0;
};

// Returns the whole records before the first incomplete or malformed one, so a log read while the
// simulator appends yields only finished records. For "REQUEST 3 tcp ok 2 0\nab\n\n" the record
// has First "ab" and an empty Second.
std::vector<LogRecord> ReadLog(const fs::path& path)
{
    std::vector<LogRecord> records;
    const std::string log = ReadFile(path);
    size_t pos = 0;
    while (pos < log.size()) {
        size_t end = log.find('\n', pos);
        if (end == std::string::npos)
            break;
        std::istringstream header(log.substr(pos, end - pos));
        LogRecord record;
        size_t first = 0, second = 0;
        if (!(header >> record.Kind >> record.Sequence >> record.Channel >> record.Status >> first >> second))
            break;
        pos = end + 1;
        if (pos + first + 1 + second + 1 > log.size())
            break; // a record still being written
        record.First = log.substr(pos, first);
        pos += first + 1;
        record.Second = log.substr(pos, second);
        pos += second + 1;
        records.push_back(std::move(record));
    }
    return records;
}

// Reads the simulator's standard output until "ready", or fails after the
// time-out.
std::vector<std::string> ReadStartLines(int fd, std::chrono::milliseconds timeout)
{
    std::vector<std::string> lines;
    std::string pending;
    bool ended = false;
    // Each call does at most one read of what is waiting, then splits off whole lines, keeping a
    // partial last line in pending for the next call. It answers true on "ready", or at end of
    // output when read returns 0 or an error.
    auto ready = [&] {
        pollfd fds{fd, POLLIN, 0};
        if (poll(&fds, 1, 0) > 0) {
            char buffer[512];
            const ssize_t count = read(fd, buffer, sizeof buffer);
            ended = count <= 0;
            pending.append(buffer, size_t(std::max<ssize_t>(count, 0)));
        }
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            lines.push_back(pending.substr(0, end));
            if (lines.back() == "ready")
                return true;
        }
        return ended;
    };
    if (!WaitUntil(ready, "the printer simulator to say it is ready", timeout,
                   [fd](std::chrono::milliseconds wait) {
                       pollfd fds{fd, POLLIN, 0};
                       poll(&fds, 1, int(wait.count()));
                   }))
        throw std::runtime_error("the printer simulator did not start in time");
    // Here the output ended before a "ready" line.
    if (lines.empty() || lines.back() != "ready")
        throw std::runtime_error("the printer simulator ended before it was ready");
    return lines;
}

} // namespace

namespace {

// The simulators running now, for Serving.
std::mutex RunningLock;
// Each simulator adds itself at the end of a successful constructor and removes itself first in
// its destructor, always under RunningLock.
std::vector<const PrinterSim*> Running;

} // namespace

// First running simulator whose Port() equals port, or nullptr; the pointer is good only while
// that simulator lives.
const PrinterSim* PrinterSim::Serving(int port)
{
    const std::lock_guard lock(RunningLock);
    for (const PrinterSim* sim : Running)
        if (sim->Port() == port)
            return sim;
    return nullptr;
}

std::string PrinterSim::ExecutablePath()
{
    // The variable, when set, replaces the built program's path.
    if (const char* path = getenv("VARNIMO_PRINTER_SIM"))
        return path;
    return PrinterSimProgram();
}

PrinterSim::PrinterSim(PrinterSimOptions options) : Class(options.ModelClass)
{
    // mkdtemp replaces the X's in place and makes the folder with mode 0700, which the secret
    // files below depend on.
    std::string pattern = (fs::temp_directory_path() / "varnimo-printer-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder for the printer simulator");
    Folder = pattern;

    std::vector<std::string> arguments = {
        ExecutablePath(),    "--class", std::to_string(options.ModelClass), "--control",
        Folder + "/control", "--log",   Folder + "/requests.log",           "--state",
        Folder + "/state"};
    if (options.Tcp)
        arguments.insert(arguments.end(), {"--tcp", "0"});
    if (options.Pty)
        arguments.push_back("--pty");
    if (options.Discovery) {
        arguments.insert(arguments.end(), {"--discovery-port", std::to_string(options.DiscoveryPort),
                                           "--discovery-address", options.DiscoveryAddress});
    }
    for (const std::string& rule : options.Misbehave)
        arguments.insert(arguments.end(), {"--misbehave", rule});
    // Secrets go in files only the user can read (the folder is 0700).
    auto secretFile = [&](const char* option, const std::string& name, const std::string& text) {
        std::ofstream(Folder + "/" + name, std::ios::binary) << text;
        arguments.insert(arguments.end(), {option, Folder + "/" + name});
    };
    if (!options.Password.empty())
        secretFile("--password-file", "password", options.Password + "\n");
    if (!options.Users.empty()) {
        std::string users;
        for (const std::string& user : options.Users)
            users += user + "\n";
        secretFile("--users-file", "users", users);
    }
    // The simulator drops a class 0 or 1 frame left unfinished for 5 s. A
    // program held up mid-frame by a busy machine (the sanitizer's build
    // above all) is not a program that stopped sending: the time is a guard,
    // stretched as the tests' other bounds are, unless the test sets it.
    if (!options.Gives("--frame-timeout-ms"))
        arguments.insert(
            arguments.end(),
            {"--frame-timeout-ms", std::to_string(Stretched(std::chrono::milliseconds(5000)).count())});
    // The test's own arguments go last; the Gives check keeps the default frame time-out from
    // doubling one the test passes.
    arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());

    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the exec'd program; dup2 makes an unflagged copy as
    // its standard output.
    if (pipe2(out, O_CLOEXEC) < 0)
        throw std::runtime_error("cannot make a pipe for the printer simulator");
    const pid_t parent = getpid();
    ChildPid = fork();
    if (ChildPid < 0)
        throw std::runtime_error("cannot start the printer simulator");
    if (ChildPid == 0) {
        // The simulator goes when the test program goes, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the test program died between fork and prctl, no death signal would ever come, so the
        // child gives up.
        if (getppid() != parent)
            _exit(1);
        dup2(out[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // A failed exec ends the child, and the parent then sees output end without "ready".
        _exit(127);
    }
    // With its own write end closed, the parent's read gets end of file once the child's copy
    // closes.
    close(out[1]);
    try {
        // A "tcp" line sets TcpPort from its third word, "pty" sets Pty, "discovery" sets UdpPort;
        // other lines are skipped, and a kind absent from the output leaves its member as it was.
        for (const std::string& line : ReadStartLines(out[0], options.StartTimeout)) {
            std::istringstream words(line);
            std::string kind, address;
            if (!(words >> kind))
                continue;
            if (kind == "tcp")
                words >> address >> TcpPort;
            else if (kind == "pty")
                words >> Pty;
            else if (kind == "discovery")
                words >> address >> UdpPort;
        }
    } catch (...) {
        // The child is stopped before the exception leaves the constructor.
        close(out[0]);
        Stop();
        throw;
    }
    close(out[0]);
    // Registered only after a successful start, so Serving never returns a simulator still
    // starting.
    const std::lock_guard lock(RunningLock);
    Running.push_back(this);
}

PrinterSim::~PrinterSim()
{
    {
        const std::lock_guard lock(RunningLock);
        // Removed from Running before stopping, so Serving no longer returns it.
        Running.erase(std::remove(Running.begin(), Running.end(), this), Running.end());
    }
    Stop();
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
}

// 0 when no child is running, its exit status when it ends within StopTimeout, and -1 when killed
// or ended by a signal. ChildPid becomes -1 either way, so the destructor's call after an explicit
// Stop does nothing.
int PrinterSim::Stop()
{
    if (ChildPid <= 0)
        return 0;
    kill(ChildPid, SIGTERM);
    int status = 0;
    // waitpid with WNOHANG answers 0 while the child runs.
    if (!WaitUntil([&] { return waitpid(ChildPid, &status, WNOHANG) != 0; }, "the printer simulator to stop",
                   StopTimeout)) {
        kill(ChildPid, SIGKILL);
        waitpid(ChildPid, &status, 0);
        ChildPid = -1;
        return -1;
    }
    ChildPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PrinterSim::Control(const std::string& line)
{
    {
        // The file is closed before the wait so the whole line is on disk.
        std::ofstream file(Folder + "/control", std::ios::binary | std::ios::app);
        file << line << '\n';
    }
    // After three Control calls, the fourth waits for control_lines to reach 4.
    ++ControlLinesSent;
    if (!WaitUntil([&] { return ControlLinesTaken() >= ControlLinesSent; },
                   "the printer simulator to take a control line", ControlTimeout))
        throw std::runtime_error("the printer simulator did not take the control line \"" + line + "\"");
}

long PrinterSim::ControlLinesTaken() const
{
    std::string taken = StateValue("control_lines");
    // 0 before the simulator writes the key; atol also gives 0 for a value that is not a number.
    return taken.empty() ? 0 : std::atol(taken.c_str());
}

void PrinterSim::Misbehave(const std::string& rule)
{
    Control("misbehave " + rule);
}

void PrinterSim::ClearMisbehaviour()
{
    Control("clear");
}

void PrinterSim::SetCts(bool on)
{
    Control(on ? "cts on" : "cts off");
}

void PrinterSim::SetSlow(int ms)
{
    // Zero or a negative time turns slowness off.
    Control(ms > 0 ? "slow " + std::to_string(ms) : "slow off");
}

void PrinterSim::Set(const std::string& name, const std::string& value)
{
    Control("set " + name + " " + value);
}

void PrinterSim::Unset(const std::string& name)
{
    Control("unset " + name);
}

void PrinterSim::Release()
{
    Control("release");
}

bool PrinterSim::CtsOn() const
{
    // On unless the state says exactly "off", so also before the key exists.
    return StateValue("cts") != "off";
}

bool PrinterSim::AnswersNothingOn(int socket) const
{
    // Only an IPv4 socket connected to this simulator's TCP port can answer true.
    sockaddr_in local{}, peer{};
    socklen_t length = sizeof local;
    if (TcpPort == 0 || getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        local.sin_family != AF_INET)
        return false;
    length = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        ntohs(peer.sin_port) != TcpPort)
        return false;
    // Every byte written has reached the simulator's side (acknowledged):
    // the count of them (sent once each) is what it must have read.
    int unacknowledged = 0;
    tcp_info info{};
    socklen_t size = sizeof info;
    // SIOCOUTQ gives the bytes not yet acknowledged. The size check requires the kernel's tcp_info
    // to reach tcpi_bytes_retrans, else false.
    if (ioctl(socket, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged != 0 ||
        getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_retrans) + sizeof info.tcpi_bytes_retrans)
        return false;
    // The state key quiet.<local port> must equal bytes sent less bytes resent: 1200 sent with 200
    // resent must read "1000".
    return StateValue("quiet." + std::to_string(ntohs(local.sin_port))) ==
           std::to_string(info.tcpi_bytes_sent - info.tcpi_bytes_retrans);
}

// Each call rereads and parses the whole log; Replies and LogRecords do the same, keeping only
// their kind.
std::vector<SimRequest> PrinterSim::Requests() const
{
    std::vector<SimRequest> requests;
    for (LogRecord& record : ReadLog(Folder + "/requests.log"))
        if (record.Kind == "REQUEST")
            requests.push_back({record.Sequence, record.Channel, record.Status, std::move(record.First),
                                std::move(record.Second)});
    return requests;
}

std::vector<SimReply> PrinterSim::Replies() const
{
    std::vector<SimReply> replies;
    for (LogRecord& record : ReadLog(Folder + "/requests.log"))
        if (record.Kind == "REPLY")
            replies.push_back(
                {record.Sequence, record.Channel, std::move(record.First), std::move(record.Second)});
    return replies;
}

std::vector<std::string> PrinterSim::LogRecords(const std::string& kind) const
{
    std::vector<std::string> texts;
    for (LogRecord& record : ReadLog(Folder + "/requests.log"))
        if (record.Kind == kind)
            texts.push_back(std::move(record.First));
    // Only the first byte block of each matching record.
    return texts;
}

::testing::AssertionResult PrinterSim::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const
{
    // The log is reread and parsed on every check.
    return WaitUntil([&] { return Requests().size() >= count; },
                     std::to_string(count) + " requests at the printer simulator", timeout);
}

::testing::AssertionResult PrinterSim::WaitForState(const std::string& key, const std::string& value,
                                                    std::chrono::milliseconds timeout) const
{
    return WaitUntil([&] { return StateValue(key) == value; },
                     "the printer simulator's " + key + " to be \"" + value + "\"", timeout);
}

::testing::AssertionResult PrinterSim::WaitForExchangesEnded(size_t requests,
                                                             std::chrono::milliseconds timeout) const
{
    // One reading of the state file for both: it is replaced whole.
    return WaitUntil(
        [&] {
            const auto state = State();
            auto value = [&](const char* key) {
                auto found = state.find(key);
                // A missing key counts as -1, so a state without connections never matches 0.
                return found == state.end() ? -1L : std::atol(found->second.c_str());
            };
            return value("requests") >= long(requests) && value("connections") == 0;
        },
        std::to_string(requests) + " requests at the printer simulator and every connection closed", timeout);
}

::testing::AssertionResult PrinterSim::WaitForHeld(size_t count, std::chrono::milliseconds timeout) const
{
    return WaitForState("held", std::to_string(count), timeout);
}

// Lines without "=" are skipped. The first "=" splits, so values may contain "=", and a later
// duplicate key overwrites an earlier one. A missing file gives an empty map.
std::map<std::string, std::string> PrinterSim::State() const
{
    std::map<std::string, std::string> state;
    std::istringstream lines(ReadFile(Folder + "/state"));
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find('=');
        if (equals != std::string::npos)
            state[line.substr(0, equals)] = Unescape(line.substr(equals + 1));
    }
    return state;
}

std::string PrinterSim::StateValue(const std::string& key) const
{
    auto state = State();
    auto value = state.find(key);
    // Empty both for a missing key and for an empty value.
    return value == state.end() ? std::string() : value->second;
}

} // namespace testsupport
