#include "platform/os/SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The longest answer line the look reads: the bus's replies are a command
// word and a few names or hex digits; more without a line's end is no bus.
constexpr size_t LongestAnswerLine = 4096;

// Bytes of a message's fixed header and the length of its fields: enough to
// know a reply for a message of the bus's protocol.
constexpr size_t MessageStart = 16;

// One place of an address list the bus library connects to: a socket file,
// a name in the abstract namespace, or a host and port (a nonce file's
// bytes first, for "nonce-tcp").
struct TBusPlace {
    enum TKind { Path, Abstract, Tcp } Kind = Path;
    std::string Name; // path, abstract name or host
    std::string Port;
    int Family = AF_UNSPEC;
    std::string NonceFile;
};

// "%2f" and the like as the bytes they stand for.
std::string Unescaped(const std::string& value)
{
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(value)).toStdString();
}

// The user's runtime folder's bus, where the bus library looks when no
// address is named.
std::optional<TBusPlace> RuntimeBus()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return std::nullopt;
    return TBusPlace{TBusPlace::Path, std::string(runtime) + "/bus", {}, AF_UNSPEC, {}};
}

// The keys and values of one entry ("unix:path=...,guid=..."), after its kind.
std::map<std::string, std::string> KeysOf(const std::string& entry, size_t from)
{
    std::map<std::string, std::string> keys;
    size_t at = from;
    while (at <= entry.size()) {
        size_t end = entry.find(',', at);
        if (end == std::string::npos)
            end = entry.size();
        const std::string pair = entry.substr(at, end - at);
        if (const size_t equals = pair.find('='); equals != std::string::npos)
            keys.emplace(pair.substr(0, equals), Unescaped(pair.substr(equals + 1)));
        at = end + 1;
    }
    return keys;
}

// What one entry of the list says to the bus library.
enum class TEntry {
    Place, // a place it connects to
    Skip,  // nothing it can connect to (a listening address, an unknown kind): it fails at once and goes on
    Other  // a kind it speaks and this look does not (a launcher starting a bus): what comes is not ours to
           // know
};

TEntry EntryOf(const std::string& entry, TBusPlace& place)
{
    const size_t colon = entry.find(':');
    if (colon == std::string::npos)
        return TEntry::Skip;
    const std::string kind = entry.substr(0, colon);
    const std::map<std::string, std::string> keys = KeysOf(entry, colon + 1);
    auto value = [&](const char* key) {
        const auto found = keys.find(key);
        return found == keys.end() ? std::string() : found->second;
    };
    if (kind == "unix") {
        if (!value("path").empty())
            place = {TBusPlace::Path, value("path"), {}, AF_UNSPEC, {}};
        else if (!value("abstract").empty())
            place = {TBusPlace::Abstract, value("abstract"), {}, AF_UNSPEC, {}};
        else if (value("runtime") == "yes" && RuntimeBus())
            place = *RuntimeBus();
        else
            // "dir" and "tmpdir" are where a bus listens: no client connects there.
            return TEntry::Skip;
        return TEntry::Place;
    }
    if (kind == "tcp" || kind == "nonce-tcp") {
        if (value("port").empty() || (kind == "nonce-tcp" && value("noncefile").empty()))
            return TEntry::Skip;
        const std::string family = value("family");
        place = {TBusPlace::Tcp, value("host").empty() ? std::string("localhost") : value("host"),
                 value("port"),
                 family == "ipv4"   ? AF_INET
                 : family == "ipv6" ? AF_INET6
                                    : AF_UNSPEC,
                 value("noncefile")};
        return TEntry::Place;
    }
    if (kind == "autolaunch" || kind == "launchd" || kind == "unixexec" || kind == "systemd")
        return TEntry::Other;
    return TEntry::Skip;
}

struct TSocket {
    int Fd = -1;
    ~TSocket()
    {
        if (Fd >= 0)
            close(Fd);
    }
};

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Waits for `events` on the socket until the deadline; false when the time
// passed first.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd wait{fd, events, 0};
        const int ready = poll(&wait, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

// How connecting to a place went.
enum class TConnect { Connected, Refused, Silent };

TConnect ConnectUnix(const TBusPlace& place, TSocket& socket)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name follows a zero byte and is exactly as long as given.
    const size_t start = place.Kind == TBusPlace::Abstract ? 1 : 0;
    if (place.Name.empty() || start + place.Name.size() >= sizeof address.sun_path)
        return TConnect::Refused;
    std::memcpy(address.sun_path + start, place.Name.data(), place.Name.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + start + place.Name.size());
    socket.Fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket.Fd < 0)
        return TConnect::Refused;
    if (connect(socket.Fd, reinterpret_cast<const sockaddr*>(&address), length) == 0)
        return TConnect::Connected;
    // A listener whose queue is full takes no one: it does not answer.
    return errno == EAGAIN ? TConnect::Silent : TConnect::Refused;
}

// Each address of the host in turn, as the bus library tries them; a
// connection that neither comes nor fails before the deadline is silent.
// No AI_ADDRCONFIG: on a machine whose only network is loopback it hides
// 127.0.0.1 itself, where a bus on TCP mostly listens.
TConnect ConnectTcp(const TBusPlace& place, TSocket& socket, Clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = place.Family;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(place.Name.c_str(), place.Port.c_str(), &hints, &found) != 0)
        return TConnect::Refused;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    for (const addrinfo* at = found; at; at = at->ai_next) {
        TSocket attempt;
        attempt.Fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
        if (attempt.Fd < 0)
            continue;
        if (connect(attempt.Fd, at->ai_addr, at->ai_addrlen) != 0) {
            if (errno != EINPROGRESS)
                continue;
            if (!WaitFor(attempt.Fd, POLLOUT, deadline))
                return TConnect::Silent;
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(attempt.Fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                continue;
        }
        std::swap(socket.Fd, attempt.Fd);
        return TConnect::Connected;
    }
    return TConnect::Refused;
}

// Sends all bytes before the deadline.
bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put > 0) {
            sent += size_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno == EAGAIN && WaitFor(fd, POLLOUT, deadline))
            continue;
        return false;
    }
    return true;
}

// What came from the bus while the look waited for more.
enum class TRead { Enough, Closed, Silent };

// Reads into `got` until `enough` holds of it, before the deadline.
TRead ReadUntil(int fd, std::string& got, const std::function<bool(const std::string&)>& enough,
                Clock::time_point deadline)
{
    while (!enough(got)) {
        if (!WaitFor(fd, POLLIN, deadline))
            return TRead::Silent;
        char bytes[512];
        const ssize_t count = recv(fd, bytes, sizeof bytes, 0);
        if (count > 0)
            got.append(bytes, size_t(count));
        else if (count == 0 || (errno != EINTR && errno != EAGAIN))
            return TRead::Closed;
    }
    return TRead::Enough;
}

// The client's first words: its credentials' zero byte, then the way in
// every bus on a local socket offers, the user's number as its hex digits.
std::string Authentication()
{
    std::string user = std::to_string(getuid()), hex;
    static constexpr char Digits[] = "0123456789abcdef";
    for (const unsigned char c : user) {
        hex += Digits[c >> 4];
        hex += Digits[c & 15];
    }
    return std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
}

// The call every client makes first once let in, asking the bus for its
// name: a method call in little-endian order without a body, its header's
// fields the bus's path, its name as destination and interface, and "Hello".
std::string HelloCall()
{
    std::string message{'l', 1, 0, 1};
    auto pad = [&message](size_t to) { message.resize((message.size() + to - 1) / to * to, '\0'); };
    auto number = [&message](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            message += char((value >> shift) & 0xFF);
    };
    number(0); // body length
    number(1); // serial
    const size_t lengthAt = message.size();
    number(0); // the fields' length, filled in below
    const size_t fieldsFrom = message.size();
    const struct {
        char Code;
        char Type;
        const char* Value;
    } fields[] = {{1, 'o', "/org/freedesktop/DBus"},
                  {6, 's', "org.freedesktop.DBus"},
                  {2, 's', "org.freedesktop.DBus"},
                  {3, 's', "Hello"}};
    for (const auto& field : fields) {
        pad(8);
        message += field.Code;
        message += '\1';
        message += field.Type;
        message += '\0';
        pad(4);
        number(uint32_t(std::strlen(field.Value)));
        message += field.Value;
        message += '\0';
    }
    const uint32_t length = uint32_t(message.size() - fieldsFrom);
    for (int i = 0; i < 4; ++i)
        message[lengthAt + size_t(i)] = char((length >> (8 * i)) & 0xFF);
    pad(8);
    return message;
}

// Whether `line` (without its end) is one of the bus's answers to a
// client's authentication: a command word of the protocol, alone or with
// its arguments.
bool IsAuthenticationReply(const std::string& line, const char* command)
{
    const size_t length = std::strlen(command);
    return line.compare(0, length, command) == 0 && (line.size() == length || line[length] == ' ');
}

// Speaks to the bus on a connected socket as the bus library does, up to
// its first reply to a message; what the bus's behaviour means for a client.
TSessionBusState Converse(int fd, const TBusPlace& place, Clock::time_point deadline)
{
    std::string opening;
    if (!place.NonceFile.empty()) {
        // The nonce's sixteen bytes come first, as the bus checks them.
        std::ifstream nonce(place.NonceFile, std::ios::binary);
        char bytes[16];
        if (!nonce.read(bytes, sizeof bytes))
            return TSessionBusState::None;
        opening.assign(bytes, sizeof bytes);
    }
    opening += Authentication();
    if (!SendAll(fd, opening, deadline))
        return errno == EAGAIN ? TSessionBusState::Silent : TSessionBusState::None;
    std::string got;
    const TRead line = ReadUntil(
        fd, got,
        [](const std::string& g) {
            return g.find("\r\n") != std::string::npos || g.size() > LongestAnswerLine;
        },
        deadline);
    if (line == TRead::Closed)
        return TSessionBusState::None;
    const size_t end = got.find("\r\n");
    // Bytes that are no answer line leave the bus library waiting for one.
    if (line == TRead::Silent || end == std::string::npos)
        return TSessionBusState::Silent;
    const std::string answer = got.substr(0, end);
    if (IsAuthenticationReply(answer, "REJECTED") || IsAuthenticationReply(answer, "DATA") ||
        IsAuthenticationReply(answer, "ERROR"))
        return TSessionBusState::Answers;
    if (!IsAuthenticationReply(answer, "OK"))
        return TSessionBusState::Silent;
    // Let in: a bus that hangs after this would hold the library's first
    // call, so the look goes on to that call's reply.
    if (!SendAll(fd, "BEGIN\r\n" + HelloCall(), deadline))
        return errno == EAGAIN ? TSessionBusState::Silent : TSessionBusState::None;
    got.erase(0, end + 2);
    const TRead reply = ReadUntil(
        fd, got, [](const std::string& g) { return g.size() >= MessageStart; }, deadline);
    if (reply == TRead::Closed)
        return TSessionBusState::None;
    if (reply == TRead::Silent)
        return TSessionBusState::Silent;
    // A message of the protocol: its byte order, a kind from method call to
    // signal, and version 1.
    const bool message = (got[0] == 'l' || got[0] == 'B') && got[1] >= 1 && got[1] <= 4 && got[3] == 1;
    return message ? TSessionBusState::Answers : TSessionBusState::Silent;
}

// Speaks to one place; none when nothing takes the connection there, and
// the bus library goes on to the next.
std::optional<TSessionBusState> Probe(const TBusPlace& place, Clock::time_point deadline)
{
    TSocket socket;
    const TConnect connected =
        place.Kind == TBusPlace::Tcp ? ConnectTcp(place, socket, deadline) : ConnectUnix(place, socket);
    if (connected == TConnect::Refused)
        return std::nullopt;
    if (connected == TConnect::Silent)
        return TSessionBusState::Silent;
    return Converse(socket.Fd, place, deadline);
}

} // namespace

TSessionBusState ProbeSessionBusAddress(const std::string& address, std::chrono::milliseconds bound)
{
    const Clock::time_point deadline = Clock::now() + bound;
    size_t at = 0;
    while (at <= address.size()) {
        size_t end = address.find(';', at);
        if (end == std::string::npos)
            end = address.size();
        TBusPlace place;
        switch (EntryOf(address.substr(at, end - at), place)) {
        case TEntry::Other:
            return TSessionBusState::Unknown;
        case TEntry::Place:
            // The first place that takes the connection is the library's bus.
            if (const std::optional<TSessionBusState> state = Probe(place, deadline))
                return *state;
            break;
        case TEntry::Skip:
            break;
        }
        at = end + 1;
    }
    return TSessionBusState::None;
}

TSessionBusState ProbeSessionBus(std::chrono::milliseconds bound)
{
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named && *named)
        return ProbeSessionBusAddress(named, bound);
    const std::optional<TBusPlace> runtime = RuntimeBus();
    struct stat status {};
    if (!runtime || stat(runtime->Name.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return TSessionBusState::None;
    return Probe(*runtime, Clock::now() + bound).value_or(TSessionBusState::None);
}

TSessionBusState LeaveSilentSessionBusAside(std::chrono::milliseconds bound)
{
    const TSessionBusState state = ProbeSessionBus(bound);
    if (state == TSessionBusState::Silent) {
        const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        const std::string address = named && *named ? named : RuntimeBus()->Name;
        qWarning("The desktop's session bus (%s) takes connections but did not answer as a bus within %lld "
                 "ms; it is left aside for this run, as if none ran (the secret store keeps passwords for "
                 "this run only)",
                 address.c_str(), static_cast<long long>(bound.count()));
        setenv("DBUS_SESSION_BUS_ADDRESS", SessionBusLeftAside, 1);
    }
    return state;
}
