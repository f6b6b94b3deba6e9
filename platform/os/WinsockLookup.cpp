// Host, service and protocol look-ups of the Winsock stand-in: the blocking
// calls and the asynchronous ones that answer a window.
#include "platform/os/HostNameResolver.h"
#include "platform/os/Winsock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// What a look-up found: the official name and the IPv4 addresses, or the
// Winsock error.
struct HostRecord {
    // 0 when the look-up found something, else a Winsock error code; a record with an error
    // carries no name and no addresses, because ResolveName clears them and both resolve functions
    // return before filling them on a failed system call.
    int Error = 0;
    std::string Name;
    std::vector<in_addr> Addresses;
};

// Set through SetHostNameResolver; while it is non-null, ResolveName asks it instead of
// getaddrinfo. It is atomic because look-up worker threads read it while another thread may swap
// it.
std::atomic<THostNameResolver> NameResolver = nullptr;

// An installed resolver's answer is normalised: success with no addresses becomes WSANO_DATA, any
// error empties the record, and an empty official name falls back to the name asked for. Without a
// resolver, getaddrinfo is asked for IPv4 addresses only.
HostRecord ResolveName(const std::string& name)
{
    HostRecord record;
    if (THostNameResolver resolver = NameResolver.load()) {
        record.Error = resolver(name, record.Name, record.Addresses);
        if (record.Error == 0 && record.Addresses.empty())
            record.Error = WSANO_DATA;
        if (record.Error != 0) {
            record.Name.clear();
            record.Addresses.clear();
        } else if (record.Name.empty()) {
            record.Name = name;
        }
        return record;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // One entry per address (not one per socket type).
    hints.ai_socktype = SOCK_STREAM;
    // AI_CANONNAME makes getaddrinfo put the official name in the first entry only.
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    int result = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
    if (result != 0) {
        // The getaddrinfo code and errno are handed over together for translation into a Winsock
        // error.
        record.Error = WinsockErrorFromAddrInfo(result, errno);
        return record;
    }
    record.Name = found->ai_canonname ? found->ai_canonname : name;
    for (addrinfo* entry = found; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET || !entry->ai_addr)
            continue;
        in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
        // A linear scan drops repeated addresses and keeps first-seen order, so two entries with
        // the same address add it once.
        bool seen = false;
        for (const in_addr& known : record.Addresses)
            seen = seen || known.s_addr == address.s_addr;
        if (!seen)
            record.Addresses.push_back(address);
    }
    ::freeaddrinfo(found);
    // Every entry being non-IPv4 or addressless counts as no data.
    if (record.Addresses.empty())
        record.Error = WSANO_DATA;
    return record;
}

// NI_NAMEREQD makes getnameinfo fail instead of returning the numeric form, so a successful record
// always has a real host name. The address asked about is its only address.
HostRecord ResolveAddress(in_addr address)
{
    HostRecord record;
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr = address;
    char host[NI_MAXHOST] = {};
    int result = ::getnameinfo(reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress, host,
                               sizeof host, nullptr, 0, NI_NAMEREQD);
    if (result != 0) {
        record.Error = WinsockErrorFromAddrInfo(result, errno);
        return record;
    }
    record.Name = host;
    record.Addresses.push_back(address);
    return record;
}

size_t AlignUp(size_t offset, size_t alignment)
{
    // For example, offset 20 with alignment 8 gives (20 + 7) / 8 * 8 = 24.
    return (offset + alignment - 1) / alignment * alignment;
}

// Lays the record out in buf as a hostent followed by its lists and strings,
// all pointing into buf. Returns the length it needs; writes only when that
// fits.
size_t LayOutHostEnt(const HostRecord& record, char* buf, size_t buflen)
{
    // With a 32-byte hostent, two addresses and the name "host": aliases at 32, the address list
    // at 40, addresses at AlignUp(40 + 3 * 8, 4) = 64, the name at 72, and needed is 72 + 5 = 77.
    size_t aliasesAt = AlignUp(sizeof(hostent), alignof(char*));
    size_t listAt = aliasesAt + sizeof(char*);
    size_t addressesAt = AlignUp(listAt + (record.Addresses.size() + 1) * sizeof(char*), alignof(in_addr));
    size_t nameAt = addressesAt + record.Addresses.size() * sizeof(in_addr);
    size_t needed = nameAt + record.Name.size() + 1;
    // ThreadHostEnt calls this with a null buffer just to learn the size. A buffer that is too
    // small is left untouched; the caller tells this case apart by comparing the returned length
    // with its own.
    if (needed > buflen || !buf)
        return needed;
    std::memset(buf, 0, needed);
    auto* entry = reinterpret_cast<hostent*>(buf);
    auto** aliases = reinterpret_cast<char**>(buf + aliasesAt);
    auto** list = reinterpret_cast<char**>(buf + listAt);
    // The alias list holds only its terminating null, so no aliases are ever reported.
    aliases[0] = nullptr;
    for (size_t i = 0; i < record.Addresses.size(); ++i) {
        char* at = buf + addressesAt + i * sizeof(in_addr);
        std::memcpy(at, &record.Addresses[i], sizeof(in_addr));
        list[i] = at;
    }
    list[record.Addresses.size()] = nullptr;
    std::memcpy(buf + nameAt, record.Name.c_str(), record.Name.size() + 1);
    entry->h_name = buf + nameAt;
    entry->h_aliases = aliases;
    entry->h_addrtype = AF_INET;
    entry->h_length = sizeof(in_addr);
    entry->h_addr_list = list;
    return needed;
}

// The blocking calls keep their record per thread, as Winsock keeps one per
// thread.
hostent* ThreadHostEnt(const HostRecord& record)
{
    // max_align_t elements keep the buffer aligned for hostent and its pointers. The storage is
    // reused per thread, and resize may move it, so a returned hostent is valid only until the
    // next blocking look-up on the same thread.
    thread_local std::vector<std::max_align_t> storage;
    if (record.Error != 0) {
        WSASetLastError(record.Error);
        return nullptr;
    }
    size_t needed = LayOutHostEnt(record, nullptr, 0);
    // The size is rounded up to whole elements; for example, 77 bytes with a 16-byte max_align_t
    // take 5 elements, which is 80 bytes.
    storage.resize((needed + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    char* buffer = reinterpret_cast<char*>(storage.data());
    LayOutHostEnt(record, buffer, needed);
    return reinterpret_cast<hostent*>(buffer);
}

// One pending asynchronous look-up. It lives in the window's thread; the
// worker hands it the record through a posted event.
class LookupRequest;

// Each handle maps to its pending request from StartLookup until the result is delivered or the
// request is cancelled. Workers, the window's thread and the cancelling thread all use the map, so
// it and NextHandle are touched only under Lock. Handles start at 1 because 0 is the failure
// return.
struct LookupRegistry {
    std::mutex Lock;
    std::unordered_map<uintptr_t, LookupRequest*> Requests;
    uintptr_t NextHandle = 1;
};

// Never destroyed: a worker may still finish while the program exits.
LookupRegistry& Lookups()
{
    static auto* registry = new LookupRegistry;
    return *registry;
}

QEvent::Type LookupDoneType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class LookupDoneEvent : public QEvent {
public:
    explicit LookupDoneEvent(HostRecord record) : QEvent(LookupDoneType()), Record(std::move(record)) {}
    HostRecord Record;
};

// The request is created in the thread that called the async function, which StartLookup checks is
// the window's thread, so its customEvent and SendMessage run there.
class LookupRequest : public QObject {
public:
    LookupRequest(uintptr_t handle, HWND window, UINT msg, char* buffer, int bufferLength)
        : Handle(handle), Window(window), Msg(msg), Buffer(buffer), BufferLength(bufferLength)
    {
    }

protected:
    // The entry is removed under the lock before the buffer is touched, so a cancel from that
    // point on finds nothing. Conversely, a record that arrives after a cancel finds no entry and
    // is dropped.
    void customEvent(QEvent* e) override
    {
        if (e->type() != LookupDoneType())
            return;
        {
            LookupRegistry& r = Lookups();
            std::lock_guard<std::mutex> guard(r.Lock);
            auto found = r.Requests.find(Handle);
            // Cancelled meanwhile: the buffer is no longer ours.
            if (found == r.Requests.end() || found->second != this)
                return;
            r.Requests.erase(found);
        }
        // deleteLater rather than delete, because this runs inside the object's own event handler
        // and its members are still read below.
        deleteLater();
        const HostRecord& record = static_cast<LookupDoneEvent*>(e)->Record;
        int error = record.Error;
        size_t needed = 0;
        if (error == 0) {
            needed = LayOutHostEnt(record, Buffer, size_t(BufferLength));
            // The reply still carries the length that was needed, so the caller can retry with a
            // larger buffer. The length is clamped to fit the WORD, so 70000 becomes 65535.
            if (needed > size_t(BufferLength))
                error = WSAENOBUFS;
        }
        SendMessage(Window, Msg, WPARAM(Handle),
                    WSAMAKEASYNCREPLY(WORD(std::min<size_t>(needed, 0xFFFF)), WORD(error)));
    }

private:
    uintptr_t Handle;
    HWND Window;
    UINT Msg;
    char* Buffer;
    int BufferLength;
};

// The window must belong to the calling thread, because the request object made here receives the
// result in that thread. The buffer must be aligned for hostent, because LayOutHostEnt writes one
// at its start.
template <class Resolve> HANDLE StartLookup(HWND hWnd, UINT wMsg, char* buf, int buflen, Resolve resolve)
{
    MessageWindow* window = FindMessageWindow(hWnd);
    if (!window || window->thread() != QThread::currentThread() || !buf || buflen <= 0) {
        WSASetLastError(WSAEINVAL);
        return 0;
    }
    if (reinterpret_cast<uintptr_t>(buf) % alignof(hostent) != 0) {
        WSASetLastError(WSAEFAULT);
        return 0;
    }
    LookupRegistry& r = Lookups();
    uintptr_t handle;
    {
        std::lock_guard<std::mutex> guard(r.Lock);
        handle = r.NextHandle++;
        // The request is registered before the worker starts, so the worker finds it unless it has
        // been cancelled.
        r.Requests[handle] = new LookupRequest(handle, hWnd, wMsg, buf, buflen);
    }
    // The worker resolves without holding the lock, then looks the handle up and posts while
    // holding it, so it only ever posts to a request that is still registered at that moment.
    std::thread([handle, resolve]() {
        HostRecord record = resolve();
        LookupRegistry& registry = Lookups();
        std::lock_guard<std::mutex> guard(registry.Lock);
        auto found = registry.Requests.find(handle);
        if (found != registry.Requests.end())
            QCoreApplication::postEvent(found->second, new LookupDoneEvent(std::move(record)));
    }).detach();
    return HANDLE(handle);
}

} // namespace

HANDLE WSAAsyncGetHostByName(HWND hWnd, UINT wMsg, const char* name, char* buf, int buflen)
{
    if (!name) {
        WSASetLastError(WSAEFAULT);
        return 0;
    }
    // The name is copied because the look-up runs later on another thread, after the caller's
    // pointer may be gone.
    std::string text(name);
    return StartLookup(hWnd, wMsg, buf, buflen, [text]() { return ResolveName(text); });
}

HANDLE WSAAsyncGetHostByAddr(HWND hWnd, UINT wMsg, const char* addr, int len, int type, char* buf, int buflen)
{
    // A null address gives WSAEFAULT; any length other than an in_addr, or any family other than
    // AF_INET, gives WSAEAFNOSUPPORT.
    if (!addr || len != int(sizeof(in_addr)) || type != AF_INET) {
        WSASetLastError(addr ? WSAEAFNOSUPPORT : WSAEFAULT);
        return 0;
    }
    in_addr address;
    // The address is copied because the caller's bytes need not be aligned for in_addr.
    std::memcpy(&address, addr, sizeof address);
    return StartLookup(hWnd, wMsg, buf, buflen, [address]() { return ResolveAddress(address); });
}

// Removing the entry is what stops delivery; the worker still runs to the end, but its record is
// dropped. A handle that was already answered or never issued gives WSAEINVAL.
int WSACancelAsyncRequest(HANDLE hAsyncTaskHandle)
{
    LookupRegistry& r = Lookups();
    std::lock_guard<std::mutex> guard(r.Lock);
    auto found = r.Requests.find(uintptr_t(hAsyncTaskHandle));
    if (found == r.Requests.end()) {
        WSASetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    found->second->deleteLater();
    r.Requests.erase(found);
    return 0;
}

// Returns the previous resolver so that it can be put back; passing null returns look-ups to
// getaddrinfo.
THostNameResolver SetHostNameResolver(THostNameResolver resolver)
{
    return NameResolver.exchange(resolver);
}

namespace winsock {

hostent* gethostbyname(const char* name)
{
    if (!name) {
        WSASetLastError(WSAEFAULT);
        return nullptr;
    }
    return ThreadHostEnt(ResolveName(name));
}

hostent* gethostbyaddr(const char* addr, int len, int type)
{
    if (!addr) {
        WSASetLastError(WSAEFAULT);
        return nullptr;
    }
    if (len != int(sizeof(in_addr)) || type != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return nullptr;
    }
    in_addr address;
    std::memcpy(&address, addr, sizeof address);
    return ThreadHostEnt(ResolveAddress(address));
}

// The entry and its 4096-byte buffer are per thread, so a result lasts until the next call on the
// same thread. Every failure, including a buffer that is too small, reports WSANO_DATA.
servent* getservbyname(const char* name, const char* proto)
{
    thread_local servent entry;
    thread_local char buffer[4096];
    servent* result = nullptr;
    if (!name || ::getservbyname_r(name, proto, &entry, buffer, sizeof buffer, &result) != 0 || !result) {
        WSASetLastError(WSANO_DATA);
        return nullptr;
    }
    return result;
}

// Uses the same per-thread storage and the same WSANO_DATA rule as getservbyname.
protoent* getprotobyname(const char* name)
{
    thread_local protoent entry;
    thread_local char buffer[4096];
    protoent* result = nullptr;
    if (!name || ::getprotobyname_r(name, &entry, buffer, sizeof buffer, &result) != 0 || !result) {
        WSASetLastError(WSANO_DATA);
        return nullptr;
    }
    return result;
}

} // namespace winsock
