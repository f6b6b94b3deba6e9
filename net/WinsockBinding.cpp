/*
 * Binds each Winsock call lazily. The generated AsyncSocketCall_ functions ask Entry for a cached
 * pointer, which on first use is looked up by name in one of two fixed tables through
 * AsyncSocketGetProc or AsyncSocket2GetProc. Both look-ups start Winsock under the shared
 * binding's lock before searching. Unload cleans Winsock up and clears every cached pointer, but
 * only when the user count is 0. Socket objects, a forced load and each AsyncSocket_ call for its
 * duration hold that count up. The requested version can change only while Winsock is not started.
 */
#include "net/WinsockBinding.h"

#include "platform/rtl/Format.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The platform's functions under the names they are bound by. The byte-order
// conversions are macros in the C library, so they get functions here.
uint16_t HostToNetShort(uint16_t value)
{
    return htons(value);
}
uint32_t HostToNetLong(uint32_t value)
{
    return htonl(value);
}
uint16_t NetToHostShort(uint16_t value)
{
    return ntohs(value);
}
uint32_t NetToHostLong(uint32_t value)
{
    return ntohl(value);
}

// Proc holds the function cast to FARPROC, so it must be cast back to its exact type before a
// call. Entry does this with the signature from the call list.
struct TEntry {
    const char* Name;
    FARPROC Proc;
};

template <class F> FARPROC AsProc(F* function)
{
    return reinterpret_cast<FARPROC>(function);
}

// The names must match the names in VARNIMO_WINSOCK_CALLS exactly, because Entry passes the
// stringised call name and Lookup compares strings. A name missing here throws on the first call
// of that function. Order does not matter, since the search is linear.
const TEntry WinsockTable[] = {
    {"WSAStartup", AsProc(&::WSAStartup)},
    {"WSACleanup", AsProc(&::WSACleanup)},
    {"WSASetLastError", AsProc(&::WSASetLastError)},
    {"WSAGetLastError", AsProc(&::WSAGetLastError)},
    {"WSACancelAsyncRequest", AsProc(&::WSACancelAsyncRequest)},
    {"WSAAsyncGetHostByName", AsProc(&::WSAAsyncGetHostByName)},
    {"WSAAsyncGetHostByAddr", AsProc(&::WSAAsyncGetHostByAddr)},
    {"WSAAsyncSelect", AsProc(&::WSAAsyncSelect)},
    {"getservbyname", AsProc(&winsock::getservbyname)},
    {"getprotobyname", AsProc(&winsock::getprotobyname)},
    {"gethostbyname", AsProc(&winsock::gethostbyname)},
    {"gethostbyaddr", AsProc(&winsock::gethostbyaddr)},
    {"gethostname", AsProc(&winsock::gethostname)},
    {"socket", AsProc(&winsock::socket)},
    {"shutdown", AsProc(&winsock::shutdown)},
    {"setsockopt", AsProc(&winsock::setsockopt)},
    {"getsockopt", AsProc(&winsock::getsockopt)},
    {"sendto", AsProc(&winsock::sendto)},
    {"send", AsProc(&winsock::send)},
    {"ntohs", AsProc(&NetToHostShort)},
    {"ntohl", AsProc(&NetToHostLong)},
    {"listen", AsProc(&winsock::listen)},
    {"ioctlsocket", AsProc(&winsock::ioctlsocket)},
    {"inet_ntoa", AsProc(&winsock::inet_ntoa)},
    {"inet_addr", AsProc(&winsock::inet_addr)},
    {"htons", AsProc(&HostToNetShort)},
    {"htonl", AsProc(&HostToNetLong)},
    {"getsockname", AsProc(&winsock::getsockname)},
    {"getpeername", AsProc(&winsock::getpeername)},
    {"connect", AsProc(&winsock::connect)},
    {"closesocket", AsProc(&winsock::closesocket)},
    {"bind", AsProc(&winsock::bind)},
    {"accept", AsProc(&winsock::accept)},
    {"recv", AsProc(&winsock::recv)},
    {"recvfrom", AsProc(&winsock::recvfrom)},
};

// Reached only through AsyncSocket2GetProc, which also sets Loaded2.
const TEntry Winsock2Table[] = {
    {"WSAIoctl", AsProc(&::WSAIoctl)},
};

// Error code of a name that no table holds, as GetProcAddress gives it.
constexpr int ProcNotFound = 127;

// There is one index per call, in the order of the two call lists, so the Winsock2 calls come
// after the others. WSAStartup gets index 0, and CallCount sizes the Entries cache.
enum TCallIndex {
#define VARNIMO_INDEX(name, result, params, args) Index_##name,
    VARNIMO_WINSOCK_CALLS(VARNIMO_INDEX) VARNIMO_WINSOCK2_CALLS(VARNIMO_INDEX)
#undef VARNIMO_INDEX
        CallCount
};

// Lock is recursive because AsyncSocketForceLoadWinsock calls AsyncSocketGetProc while already
// holding it.
struct TBinding {
    std::recursive_mutex Lock;
    int Count = 0;
    bool ForcedLoad = false;
    BYTE ReqVerLow = 1;
    BYTE ReqVerHigh = 1;
    bool Loaded = false;
    bool Loaded2 = false;
    WSADATA StartupRecord{};
    // These are atomic so Entry can read and store them without the lock. Two threads binding the
    // same call at once both look it up and store the same table pointer.
    std::atomic<FARPROC> Entries[CallCount] = {};
    TStringList LocalIPs;

    ~TBinding()
    {
        // At the end of the program: clean up unless a socket still lives.
        if (Loaded && Count < 1)
            ::WSACleanup();
    }
};

// A function-local static is built on first use, so code running during other static
// initialisation finds it ready. Its destructor runs at program end.
TBinding& Binding()
{
    static TBinding binding;
    return binding;
}

// Compares name with each entry in turn. No match throws ESocketException, naming the library and
// the code GetProcAddress would give.
FARPROC Lookup(const TEntry* table, size_t count, const AnsiString& name, const char* library)
{
    for (size_t i = 0; i < count; ++i)
        if (name == table[i].Name)
            return table[i].Proc;
    throw ESocketException("Procedure " + name + " not found in " + library + " Error #" +
                           std::to_string(ProcNotFound));
}

// Starts Winsock when it is not started; the lock is held.
void Load(TBinding& b)
{
    if (b.Loaded)
        return;
    // MAKEWORD puts ReqVerLow in the low byte and ReqVerHigh in the high byte, so the defaults 1
    // and 1 request version 1.1. On failure Loaded stays false, so the next look-up tries again.
    int result = ::WSAStartup(MAKEWORD(b.ReqVerLow, b.ReqVerHigh), &b.StartupRecord);
    if (result != 0)
        throw ESocketException(Format("%s: WSAStartup error #%d", {WinsockLibraryName, result}));
    b.Loaded = true;
}

void Unload(TBinding& b)
{
    // While any user is counted, Winsock stays started. Clearing Entries makes every call look
    // itself up again, and that look-up restarts Winsock through Load.
    if (b.Loaded && b.Count == 0) {
        ::WSACleanup();
        b.Loaded = false;
        b.Loaded2 = false;
        for (auto& entry : b.Entries)
            entry = nullptr;
    }
    b.ForcedLoad = false;
}

// The cached entry of call `index`, bound on first use.
template <class F> F* Entry(int index, const char* name, bool second)
{
    TBinding& b = Binding();
    FARPROC proc = b.Entries[index].load();
    if (!proc) {
        // The look-up starts Winsock, so the first use of any call also starts it. An unknown name
        // throws here and leaves the slot null.
        proc = second ? AsyncSocket2GetProc(name) : AsyncSocketGetProc(name);
        b.Entries[index] = proc;
    }
    return reinterpret_cast<F*>(proc);
}

// Holds the count up for the duration of one counted call.
struct TCountedCall {
    // RAII keeps the count balanced even when the wrapped call throws. Lowering the count here
    // never unloads; only AsyncSocketReleaseRef and AsyncSocketCancelForceLoadWinsock do that.
    TCountedCall()
    {
        TBinding& b = Binding();
        std::lock_guard<std::recursive_mutex> guard(b.Lock);
        ++b.Count;
    }
    ~TCountedCall()
    {
        TBinding& b = Binding();
        std::lock_guard<std::recursive_mutex> guard(b.Lock);
        --b.Count;
    }
};

} // namespace

FARPROC AsyncSocketGetProc(const AnsiString& ProcName)
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    Load(b);
    // Load runs before the empty-name check, and AsyncSocketForceLoadWinsock relies on that order
    // to start Winsock.
    if (ProcName.empty())
        return nullptr;
    return Lookup(WinsockTable, std::size(WinsockTable), ProcName, WinsockLibraryName);
}

FARPROC AsyncSocket2GetProc(const AnsiString& ProcName)
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    Load(b);
    b.Loaded2 = true;
    if (ProcName.empty())
        return nullptr;
    return Lookup(Winsock2Table, std::size(Winsock2Table), ProcName, Winsock2LibraryName);
}

void AsyncSocketForceLoadWinsock()
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    // However many forced loads are made, they add one to the count, so a single cancel undoes
    // them all.
    if (b.ForcedLoad)
        return;
    b.ForcedLoad = true;
    ++b.Count;
    AsyncSocketGetProc("");
}

void AsyncSocketCancelForceLoadWinsock()
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    if (!b.ForcedLoad)
        return;
    b.ForcedLoad = false;
    --b.Count;
    if (b.Count < 1)
        Unload(b);
}

void AsyncSocketUnloadWinsock()
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    Unload(b);
}

void WinsockInfo(WSADATA& Info)
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    // Winsock is started only to copy the record. With no user counted it is cleaned up again at
    // once, and the copy in Info remains.
    Load(b);
    Info = b.StartupRecord;
    if (b.Count < 1)
        Unload(b);
}

void AsyncSocketAddRef()
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    ++b.Count;
}

void AsyncSocketReleaseRef()
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    --b.Count;
    if (b.Count < 1)
        Unload(b);
}

int AsyncSocketCount()
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    return b.Count;
}

bool AsyncSocketWinsockLoaded()
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    return b.Loaded;
}

BYTE AsyncSocketReqVerLow()
{
    return Binding().ReqVerLow;
}

BYTE AsyncSocketReqVerHigh()
{
    return Binding().ReqVerHigh;
}

bool AsyncSocketSetReqVerLow(BYTE Value)
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    // Setting the same value succeeds even while Winsock is started, since nothing changes.
    if (Value == b.ReqVerLow)
        return true;
    if (b.Loaded)
        return false;
    b.ReqVerLow = Value;
    return true;
}

bool AsyncSocketSetReqVerHigh(BYTE Value)
{
    TBinding& b = Binding();
    std::lock_guard<std::recursive_mutex> guard(b.Lock);
    if (Value == b.ReqVerHigh)
        return true;
    if (b.Loaded)
        return false;
    b.ReqVerHigh = Value;
    return true;
}

bool AsyncSocketIsDottedIP(const AnsiString& S)
{
    size_t i = 0;
    while (i < S.size() && S[i] == ' ')
        ++i;
    if (i >= S.size() || S[i] == '.')
        return false;
    int dots = 0;
    int part = 0;
    bool digits = false;
    int significant = 0;
    for (; i < S.size(); ++i) {
        char c = S[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            // Leading zeros are accepted; past them a part never needs more
            // than three digits, which also keeps the value from wrapping.
            if (part == 0 && c == '0')
                continue;
            part = part * 10 + (c - '0');
            if (++significant > 3 || part > 255)
                return false;
        } else if (c == '.') {
            ++dots;
            if (dots > 3 || !digits || i + 1 >= S.size() || S[i + 1] < '0' || S[i + 1] > '9')
                return false;
            part = 0;
            digits = false;
            significant = 0;
        } else {
            while (i < S.size() && S[i] == ' ')
                ++i;
            if (i < S.size())
                return false;
            break;
        }
    }
    return dots == 3 && digits && part <= 255;
}

// The list lives in the function-local binding, so it lasts until program end.
TStringList& AsyncSocketLocalIPListStore()
{
    return Binding().LocalIPs;
}

// `result params` names the call's exact function type, which Entry casts the stored pointer back
// to, and `args` forwards the parameters unchanged. For example, send expands to
// AsyncSocketCall_send(SOCKET s, const char* buf, int len, int flags), which calls Entry for
// Index_send and "send" with (s, buf, len, flags). The Winsock2 form below differs only in passing
// true, so its look-ups go to AsyncSocket2GetProc.
#define VARNIMO_DEFINE_WINSOCK_CALL(name, result, params, args)                                              \
    result AsyncSocketCall_##name params                                                                     \
    {                                                                                                        \
        using F = result params;                                                                             \
        return Entry<F>(Index_##name, #name, false) args;                                                    \
    }                                                                                                        \
    result AsyncSocket_##name params                                                                         \
    {                                                                                                        \
        TCountedCall counted;                                                                                \
        return AsyncSocketCall_##name args;                                                                  \
    }
VARNIMO_WINSOCK_CALLS(VARNIMO_DEFINE_WINSOCK_CALL)
#undef VARNIMO_DEFINE_WINSOCK_CALL

#define VARNIMO_DEFINE_WINSOCK2_CALL(name, result, params, args)                                             \
    result AsyncSocketCall_##name params                                                                     \
    {                                                                                                        \
        using F = result params;                                                                             \
        return Entry<F>(Index_##name, #name, true) args;                                                     \
    }                                                                                                        \
    result AsyncSocket_##name params                                                                         \
    {                                                                                                        \
        TCountedCall counted;                                                                                \
        return AsyncSocketCall_##name args;                                                                  \
    }
VARNIMO_WINSOCK2_CALLS(VARNIMO_DEFINE_WINSOCK2_CALL)
#undef VARNIMO_DEFINE_WINSOCK2_CALL
