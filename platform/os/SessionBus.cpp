#include "platform/os/SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// What a client says first: the zero byte its credentials travel with, then
// a request for the ways the bus lets it in, which every bus answers at once
// (with the list, "REJECTED ..."). The connection is closed after the answer.
constexpr char Opening[] = {'\0', 'A', 'U', 'T', 'H', '\r', '\n'};

// One socket of an address list: a file path, or a name in the abstract
// namespace.
struct TBusSocket {
    std::string Name;
    bool Abstract = false;
};

// "%2f" and the like as the bytes they stand for.
std::string Unescaped(const std::string& value)
{
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(value)).toStdString();
}

// The user's runtime folder's bus, where the bus library looks when no
// address is named.
std::optional<TBusSocket> RuntimeBus()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        return std::nullopt;
    return TBusSocket{std::string(runtime) + "/bus", false};
}

// The socket one entry of the list names ("unix:path=...,guid=..."); none for
// an entry of another kind, which `other` then says.
std::optional<TBusSocket> SocketOf(const std::string& entry, bool& other)
{
    other = false;
    const size_t colon = entry.find(':');
    if (colon == std::string::npos || entry.compare(0, colon, "unix") != 0) {
        other = !entry.empty();
        return std::nullopt;
    }
    size_t at = colon + 1;
    while (at <= entry.size()) {
        size_t end = entry.find(',', at);
        if (end == std::string::npos)
            end = entry.size();
        const std::string pair = entry.substr(at, end - at);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos) {
            const std::string key = pair.substr(0, equals), value = Unescaped(pair.substr(equals + 1));
            if (key == "path")
                return TBusSocket{value, false};
            if (key == "abstract")
                return TBusSocket{value, true};
            if (key == "runtime" && value == "yes")
                return RuntimeBus();
        }
        at = end + 1;
    }
    return std::nullopt;
}

// Speaks to one socket; none when nothing takes the connection there.
std::optional<TSessionBusState> Probe(const TBusSocket& bus, Clock::time_point deadline)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name follows a zero byte and is exactly as long as given.
    const size_t start = bus.Abstract ? 1 : 0;
    if (bus.Name.empty() || start + bus.Name.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path + start, bus.Name.data(), bus.Name.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + start + bus.Name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return std::nullopt;
    struct TClose {
        int Fd;
        ~TClose() { close(Fd); }
    } closing{fd};
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        // A listener whose queue is full takes no one: it does not answer.
        return errno == EAGAIN ? std::optional(TSessionBusState::Silent) : std::nullopt;
    if (send(fd, Opening, sizeof Opening, MSG_NOSIGNAL) != ssize_t(sizeof Opening))
        return errno == EAGAIN ? std::optional(TSessionBusState::Silent) : std::nullopt;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return TSessionBusState::Silent;
        char answer[64];
        const ssize_t got = recv(fd, answer, sizeof answer, 0);
        if (got > 0)
            return TSessionBusState::Answers;
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // Closed at once: the bus library fails at once there too.
        return std::nullopt;
    }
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
        bool other = false;
        const std::optional<TBusSocket> bus = SocketOf(address.substr(at, end - at), other);
        // The bus library would try this one now: what it finds there is not ours to know.
        if (other)
            return TSessionBusState::Unknown;
        if (bus)
            if (const std::optional<TSessionBusState> state = Probe(*bus, deadline))
                return *state;
        at = end + 1;
    }
    return TSessionBusState::None;
}

TSessionBusState ProbeSessionBus(std::chrono::milliseconds bound)
{
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named && *named)
        return ProbeSessionBusAddress(named, bound);
    const std::optional<TBusSocket> runtime = RuntimeBus();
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
        qWarning(
            "The desktop's session bus (%s) takes connections but did not answer within %lld ms; it is "
            "left aside for this run, as if none ran (the secret store keeps passwords for this run only)",
            address.c_str(), static_cast<long long>(bound.count()));
        setenv("DBUS_SESSION_BUS_ADDRESS", SessionBusLeftAside, 1);
    }
    return state;
}
