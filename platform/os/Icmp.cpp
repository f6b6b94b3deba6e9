/*
 * Gives ping in the shape of the Windows ICMP calls. IcmpCreateFile makes an IcmpFile with a
 * random identifier and a random starting sequence and enters it in a mutex-guarded registry,
 * against which FindFile and IcmpCloseHandle check every handle. Each IcmpSendEcho opens its own
 * socket through Opener (raw first, then datagram), builds and sends one echo request, then polls
 * until the deadline, passing each arrival to ReadRaw or ReadDatagram until an Answer matches this
 * request. Finish or Fail writes the reply record and the last-error code. SetIcmpSocketOpener
 * swaps Opener.
 */
#include "platform/os/Icmp.h"

#include "platform/os/LastError.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <linux/errqueue.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <random>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Type, code, checksum, identifier and sequence: 8 bytes in front of the echoed data.
constexpr size_t IcmpHeaderSize = 8;
// Large enough for any IPv4 datagram (at most 65535 bytes).
constexpr int ReceiveBufferSize = 65536;

// The state behind a handle. Sequence is increased before every echo, so each echo carries a new
// value; Failure is reset at the start of every echo.
struct IcmpFile {
    uint16_t Identifier = 0;
    uint16_t Sequence = 0;
    TIcmpFailure Failure;
};

// Only pointers in Files count as handles, so a closed or foreign handle is refused instead of
// used.
struct IcmpRegistry {
    std::mutex Lock;
    std::set<IcmpFile*> Files;
};

IcmpRegistry& Registry()
{
    static IcmpRegistry registry;
    return registry;
}

int SystemOpener(int type)
{
    return ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
}

TIcmpSocketOpener Opener = SystemOpener;

std::string ReadPingGroupRange()
{
    // Only the first line is read, with tabs turned into spaces; when the file cannot be read the
    // text is empty.
    std::ifstream file("/proc/sys/net/ipv4/ping_group_range");
    std::string text;
    std::getline(file, text);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

std::string ProgramPath()
{
    char path[PATH_MAX] = {};
    // readlink does not append a terminator, so the returned length bounds the string.
    ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string("the program");
}

bool PermissionError(int error)
{
    return error == EPERM || error == EACCES;
}

// Opens a raw ICMP socket, else a datagram one; on failure says why.
int OpenIcmpSocket(bool& raw, TIcmpFailure& failure)
{
    int fd = Opener(SOCK_RAW);
    if (fd >= 0) {
        raw = true;
        return fd;
    }
    // Saved because the datagram attempt overwrites errno.
    int rawError = errno;
    fd = Opener(SOCK_DGRAM);
    if (fd >= 0) {
        raw = false;
        return fd;
    }
    int datagramError = errno;
    // NotPermitted only when both sockets were refused for permission; otherwise the error
    // reported is the one that is not about permission (the datagram error when the raw one was
    // EPERM or EACCES).
    if (PermissionError(rawError) && PermissionError(datagramError)) {
        failure.Kind = TIcmpFailure::NotPermitted;
        failure.Program = ProgramPath();
        failure.PingGroupRange = ReadPingGroupRange();
    } else {
        failure.Kind = TIcmpFailure::NoSocket;
        failure.SystemError = std::strerror(PermissionError(rawError) ? datagramError : rawError);
    }
    return -1;
}

// Internet checksum over big-endian 16-bit words, an odd last byte counting as a high byte. Bytes
// 2 and 3 are still zero when it runs. Example: words 0x0800 and 0x1234 sum to 0x1A34, whose
// complement 0xE5CB is the checksum.
uint16_t Checksum(const uint8_t* data, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; i += 2)
        sum += uint32_t(data[i] << 8 | data[i + 1]);
    if (length & 1)
        sum += uint32_t(data[length - 1] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

// The echo status for an ICMP error message.
DWORD StatusOfIcmpError(int type, int code)
{
    switch (type) {
    case ICMP_DEST_UNREACH:
        switch (code) {
        case ICMP_NET_UNREACH:
        case ICMP_NET_UNKNOWN:
        case ICMP_NET_ANO:
        case ICMP_NET_UNR_TOS:
            return IP_DEST_NET_UNREACHABLE;
        case ICMP_PROT_UNREACH:
            return IP_DEST_PROT_UNREACHABLE;
        case ICMP_PORT_UNREACH:
            return IP_DEST_PORT_UNREACHABLE;
        case ICMP_FRAG_NEEDED:
            return IP_PACKET_TOO_BIG;
        case ICMP_SR_FAILED:
            return IP_BAD_ROUTE;
        default:
            return IP_DEST_HOST_UNREACHABLE;
        }
    case ICMP_TIME_EXCEEDED:
        return code == ICMP_EXC_FRAGTIME ? IP_TTL_EXPIRED_REASSEM : IP_TTL_EXPIRED_TRANSIT;
    case ICMP_PARAMETERPROB:
        return IP_PARAM_PROBLEM;
    case ICMP_SOURCE_QUENCH:
        return IP_SOURCE_QUENCH;
    default:
        return IP_GENERAL_FAILURE;
    }
}

// Maps a send or error-queue errno to an echo status; unknown errors give IP_GENERAL_FAILURE.
DWORD StatusOfErrno(int error)
{
    switch (error) {
    case ENETUNREACH:
    case ENETDOWN:
        return IP_DEST_NET_UNREACHABLE;
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return IP_DEST_HOST_UNREACHABLE;
    case EMSGSIZE:
        return IP_PACKET_TOO_BIG;
    case ENOBUFS:
    case ENOMEM:
        return IP_NO_RESOURCES;
    case EACCES:
    case EINVAL:
    case EADDRNOTAVAIL:
        return IP_BAD_DESTINATION;
    default:
        return IP_GENERAL_FAILURE;
    }
}

// One received answer to our request.
struct Answer {
    bool Matched = false;
    DWORD Status = IP_SUCCESS;
    DWORD From = 0;
    BYTE Ttl = 0;
    BYTE Tos = 0;
    std::vector<uint8_t> Data;
};

// Our request inside an ICMP message (echo request header first)?
bool IsOurRequest(const uint8_t* icmp, size_t length, uint16_t identifier, uint16_t sequence,
                  bool checkIdentifier)
{
    // Datagram callers skip the identifier check because the kernel already filters their answers
    // by identifier.
    return length >= IcmpHeaderSize && icmp[0] == ICMP_ECHO && Read16(icmp + 6) == sequence &&
           (!checkIdentifier || Read16(icmp + 4) == identifier);
}

// Reads one packet of a raw socket: an IP header, then ICMP.
Answer ReadRaw(int fd, uint16_t identifier, uint16_t sequence, int& error)
{
    Answer answer;
    std::vector<uint8_t> packet(ReceiveBufferSize);
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ssize_t length = ::recvfrom(fd, packet.data(), packet.size(), MSG_DONTWAIT,
                                reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (length < 0) {
        error = errno;
        return answer;
    }
    // Shorter than a minimal IPv4 header: ignored, and polling continues.
    if (length < 20)
        return answer;
    // The header length is the low nibble counted in 32-bit words: 0x45 gives 20 bytes.
    size_t headerLength = size_t(packet[0] & 0x0F) * 4;
    if (headerLength < 20 || size_t(length) < headerLength + IcmpHeaderSize)
        return answer;
    const uint8_t* icmp = packet.data() + headerLength;
    size_t icmpLength = size_t(length) - headerLength;
    answer.From = from.sin_addr.s_addr;
    // In the IPv4 header, TOS is byte 1 and TTL byte 8.
    answer.Ttl = packet[8];
    answer.Tos = packet[1];
    if (icmp[0] == ICMP_ECHOREPLY) {
        // A raw socket receives every ICMP message for the host, so replies to other pings are
        // dropped here.
        if (Read16(icmp + 4) != identifier || Read16(icmp + 6) != sequence)
            return answer;
        answer.Matched = true;
        answer.Data.assign(icmp + IcmpHeaderSize, icmp + icmpLength);
        return answer;
    }
    if (icmp[0] == ICMP_DEST_UNREACH || icmp[0] == ICMP_TIME_EXCEEDED || icmp[0] == ICMP_PARAMETERPROB ||
        icmp[0] == ICMP_SOURCE_QUENCH) {
        // The error quotes the IP header and the first 8 bytes of our request.
        const uint8_t* inner = icmp + IcmpHeaderSize;
        size_t innerLength = icmpLength - IcmpHeaderSize;
        if (innerLength < 20)
            return answer;
        size_t innerHeader = size_t(inner[0] & 0x0F) * 4;
        // Byte 9 of the quoted header is the protocol, which must be ICMP for the quote to hold
        // our request.
        if (innerHeader < 20 || innerLength < innerHeader + IcmpHeaderSize || inner[9] != IPPROTO_ICMP)
            return answer;
        if (!IsOurRequest(inner + innerHeader, innerLength - innerHeader, identifier, sequence, true))
            return answer;
        answer.Matched = true;
        answer.Status = StatusOfIcmpError(icmp[0], icmp[1]);
    }
    return answer;
}

// Reads one message of an ICMP datagram socket: the ICMP message without the
// IP header, with TTL and TOS as control messages. The kernel keeps only
// answers to this socket's identifier.
Answer ReadDatagram(int fd, uint16_t sequence, bool errorQueue, int& error)
{
    Answer answer;
    std::vector<uint8_t> packet(ReceiveBufferSize);
    sockaddr_in from{};
    // Room for the TTL, TOS and extended-error control messages.
    alignas(cmsghdr) char control[512];
    iovec io{packet.data(), packet.size()};
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // Non-blocking, so an empty queue returns EAGAIN, which the caller ignores.
    ssize_t length = ::recvmsg(fd, &message, MSG_DONTWAIT | (errorQueue ? MSG_ERRQUEUE : 0));
    if (length < 0) {
        error = errno;
        return answer;
    }
    if (size_t(length) < IcmpHeaderSize)
        return answer;
    const sock_extended_err* extended = nullptr;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != IPPROTO_IP)
            continue;
        if (c->cmsg_type == IP_TTL) {
            int ttl;
            std::memcpy(&ttl, CMSG_DATA(c), sizeof ttl);
            answer.Ttl = BYTE(ttl);
        } else if (c->cmsg_type == IP_TOS) {
            answer.Tos = *reinterpret_cast<const BYTE*>(CMSG_DATA(c));
        } else if (c->cmsg_type == IP_RECVERR) {
            extended = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
        }
    }
    answer.From = from.sin_addr.s_addr;
    if (errorQueue) {
        // The queue hands back our own request with the error that met it.
        if (!extended || !IsOurRequest(packet.data(), size_t(length), 0, sequence, false))
            return answer;
        answer.Matched = true;
        if (extended->ee_origin == SO_EE_ORIGIN_ICMP) {
            answer.Status = StatusOfIcmpError(extended->ee_type, extended->ee_code);
            // The offender is the host that sent the ICMP error, such as a router on the way; it
            // replaces the sender address.
            const sockaddr* offender = SO_EE_OFFENDER(extended);
            if (offender->sa_family == AF_INET)
                answer.From = reinterpret_cast<const sockaddr_in*>(offender)->sin_addr.s_addr;
        } else {
            answer.Status = StatusOfErrno(int(extended->ee_errno));
        }
        return answer;
    }
    // From the normal queue only an echo reply with this echo's sequence counts.
    if (packet[0] != ICMP_ECHOREPLY || Read16(packet.data() + 6) != sequence)
        return answer;
    answer.Matched = true;
    answer.Data.assign(packet.begin() + IcmpHeaderSize, packet.begin() + length);
    return answer;
}

// Errors of setsockopt are ignored; the echo goes on with the socket's defaults.
void SetOption(int fd, int name, int value)
{
    ::setsockopt(fd, IPPROTO_IP, name, &value, sizeof value);
}

// Writes the reply record (and as much data as fits) and returns the reply
// count; a failed echo leaves its status as the last error too.
DWORD Finish(void* replyBuffer, DWORD replySize, const Answer& answer, DWORD roundTrip)
{
    // DataSize is the full echo length capped at 0xFFFF even when fewer bytes fit: ReplySize 36
    // with 32 bytes echoed copies 8 and reports 32. The record is built locally and copied in, so
    // the buffer needs no alignment.
    if (replyBuffer && replySize >= sizeof(ICMP_ECHO_REPLY)) {
        ICMP_ECHO_REPLY reply;
        reply.Address = answer.From;
        reply.Status = answer.Status;
        reply.RoundTripTime = answer.Status == IP_SUCCESS ? roundTrip : 0;
        reply.Options.Ttl = answer.Ttl;
        reply.Options.Tos = answer.Tos;
        if (answer.Status == IP_SUCCESS) {
            size_t room = replySize - sizeof(ICMP_ECHO_REPLY);
            size_t copied = std::min(room, answer.Data.size());
            reply.DataSize = WORD(std::min<size_t>(answer.Data.size(), 0xFFFF));
            if (copied) {
                std::memcpy(static_cast<char*>(replyBuffer) + sizeof(ICMP_ECHO_REPLY), answer.Data.data(),
                            copied);
                reply.Data = sizeof(ICMP_ECHO_REPLY);
            }
        }
        std::memcpy(replyBuffer, &reply, sizeof reply);
    }
    // Set on success too, where it becomes 0.
    SetLastError(answer.Status);
    return answer.Status == IP_SUCCESS ? 1 : 0;
}

DWORD Fail(void* replyBuffer, DWORD replySize, DWORD status)
{
    Answer answer;
    answer.Status = status;
    return Finish(replyBuffer, replySize, answer, 0);
}

IcmpFile* FindFile(HANDLE handle)
{
    // The handle is only dereferenced once the registry shows it is live.
    auto* file = reinterpret_cast<IcmpFile*>(handle);
    IcmpRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    return r.Files.count(file) ? file : nullptr;
}

} // namespace

HANDLE IcmpCreateFile()
{
    auto* file = new IcmpFile;
    std::random_device random;
    // Random values keep separate handles, and separate processes, from taking each other's
    // replies on a raw socket.
    file->Identifier = uint16_t(random());
    file->Sequence = uint16_t(random());
    IcmpRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    r.Files.insert(file);
    return reinterpret_cast<HANDLE>(file);
}

BOOL IcmpCloseHandle(HANDLE IcmpHandle)
{
    auto* file = reinterpret_cast<IcmpFile*>(IcmpHandle);
    IcmpRegistry& r = Registry();
    std::lock_guard<std::mutex> guard(r.Lock);
    // erase returns 0 for a handle never created or already closed.
    if (!r.Files.erase(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete file;
    return TRUE;
}

TIcmpFailure IcmpFailure(HANDLE IcmpHandle)
{
    IcmpFile* file = FindFile(IcmpHandle);
    return file ? file->Failure : TIcmpFailure();
}

TIcmpSocketOpener SetIcmpSocketOpener(TIcmpSocketOpener opener)
{
    TIcmpSocketOpener old = Opener;
    Opener = opener ? opener : SystemOpener;
    return old;
}

DWORD IcmpSendEcho(HANDLE IcmpHandle, DWORD DestinationAddress, const void* RequestData, WORD RequestSize,
                   const IP_OPTION_INFORMATION* RequestOptions, void* ReplyBuffer, DWORD ReplySize,
                   DWORD Timeout)
{
    IcmpFile* file = FindFile(IcmpHandle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Cleared so that IcmpFailure describes only this echo.
    file->Failure = {};
    // A missing or short buffer gets no record, only the last error.
    if (!ReplyBuffer || ReplySize < sizeof(ICMP_ECHO_REPLY)) {
        SetLastError(IP_BUF_TOO_SMALL);
        return 0;
    }
    if (DestinationAddress == 0 || DestinationAddress == INADDR_NONE)
        return Fail(ReplyBuffer, ReplySize, IP_BAD_DESTINATION);

    bool raw = false;
    int fd = OpenIcmpSocket(raw, file->Failure);
    if (fd < 0)
        return Fail(ReplyBuffer, ReplySize, IP_GENERAL_FAILURE);
    // Closes the socket on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    BYTE flags = RequestOptions ? RequestOptions->Flags : 0;
    if (RequestOptions && RequestOptions->Ttl)
        SetOption(fd, IP_TTL, RequestOptions->Ttl);
    if (RequestOptions && RequestOptions->Tos)
        SetOption(fd, IP_TOS, RequestOptions->Tos);
    // With DF the kernel sets don't-fragment and a too-large packet fails with EMSGSIZE, which
    // becomes IP_PACKET_TOO_BIG.
    SetOption(fd, IP_MTU_DISCOVER, (flags & IP_FLAG_DF) ? IP_PMTUDISC_DO : IP_PMTUDISC_DONT);
    if (!raw) {
        // On a datagram socket ICMP errors arrive only through the error queue, and TTL and TOS
        // only as control messages, so all three must be asked for.
        SetOption(fd, IP_RECVERR, 1);
        SetOption(fd, IP_RECVTTL, 1);
        SetOption(fd, IP_RECVTOS, 1);
    }

    // Increased before use and wraps from 65535 to 0.
    uint16_t sequence = ++file->Sequence;
    std::vector<uint8_t> packet(IcmpHeaderSize + RequestSize);
    packet[0] = ICMP_ECHO;
    packet[4] = uint8_t(file->Identifier >> 8);
    packet[5] = uint8_t(file->Identifier);
    packet[6] = uint8_t(sequence >> 8);
    packet[7] = uint8_t(sequence);
    if (RequestSize && RequestData)
        std::memcpy(packet.data() + IcmpHeaderSize, RequestData, RequestSize);
    uint16_t sum = Checksum(packet.data(), packet.size());
    packet[2] = uint8_t(sum >> 8);
    packet[3] = uint8_t(sum);

    sockaddr_in destination{};
    destination.sin_family = AF_INET;
    destination.sin_addr.s_addr = DestinationAddress;
    // Taken before sending, so the round trip includes the send.
    auto start = std::chrono::steady_clock::now();
    ssize_t sent;
    // A send cut short by a signal is retried.
    do
        sent = ::sendto(fd, packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr*>(&destination),
                        sizeof destination);
    while (sent < 0 && errno == EINTR);
    if (sent < 0)
        return Fail(ReplyBuffer, ReplySize, StatusOfErrno(errno));

    // A Timeout of 0 puts the deadline at start, so the first check reports IP_REQ_TIMED_OUT.
    auto deadline = start + std::chrono::milliseconds(Timeout);
    for (;;) {
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return Fail(ReplyBuffer, ReplySize, IP_REQ_TIMED_OUT);
        // Rounded up so that a remainder of 0.3 ms waits 1 ms; rounding down would give 0 and make
        // poll return at once.
        int wait = int(std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        pollfd watched{fd, POLLIN, 0};
        int ready = ::poll(&watched, 1, wait);
        if (ready < 0 && errno != EINTR)
            return Fail(ReplyBuffer, ReplySize, IP_GENERAL_FAILURE);
        // A timed-out or interrupted poll goes back to the deadline check.
        if (ready <= 0)
            continue;
        int error = 0;
        Answer answer;
        if (raw) {
            answer = ReadRaw(fd, file->Identifier, sequence, error);
        } else if (watched.revents & POLLERR) {
            answer = ReadDatagram(fd, sequence, true, error);
        } else {
            answer = ReadDatagram(fd, sequence, false, error);
        }
        // EAGAIN, EWOULDBLOCK and EINTR only mean nothing was read, so the wait goes on.
        if (error && error != EAGAIN && error != EWOULDBLOCK && error != EINTR)
            return Fail(ReplyBuffer, ReplySize, StatusOfErrno(error));
        if (!answer.Matched)
            continue;
        // The round trip is truncated to whole milliseconds.
        auto elapsed = std::chrono::steady_clock::now() - start;
        return Finish(ReplyBuffer, ReplySize, answer,
                      DWORD(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    }
}
