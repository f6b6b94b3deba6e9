// The start's look at the desktop's session bus, against peers on local
// sockets and on TCP: one that answers as a bus does, ones that take the
// connection and say nothing, say garbage, or let the client in and then say
// nothing, one that hangs up, a listener that never even accepts (a stopped
// bus), and a real bus daemon.
#include "platform/os/SessionBus.h"

#include "tests/platform/os/OsTestSupport.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/WaitUntil.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using testsupport::HostilePeer;
using testsupport::PeerScript;

// How long a test lets a silent peer stay silent: it never answers, so the
// look ends there whatever the bound.
constexpr auto SilentBound = 200ms;

// What a client says first: its credentials' zero byte, then the way in by
// the user's number, as hex digits of its decimal digits.
std::string Authentication()
{
    std::string hex;
    for (const unsigned char c : std::to_string(getuid())) {
        hex += "0123456789abcdef"[c >> 4];
        hex += "0123456789abcdef"[c & 15];
    }
    return std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
}

// A bus that answers the client's authentication with `line`.
PeerScript AnswersWith(const std::string& line)
{
    return PeerScript().ReceiveUntil("\r\n").Send(line);
}

// What a bus says to a client whose way in it does not take.
PeerScript AnsweringBus()
{
    return AnswersWith("REJECTED EXTERNAL\r\n");
}

// The start of a bus's reply to the client's first call: a method return
// in little-endian order, version 1, its header's length and fields after.
const std::string MethodReturn("l\2\1\1\x0b\0\0\0\1\0\0\0\x3d\0\0\0", 16);

std::string PathAddress(const HostilePeer& peer)
{
    return "unix:path=" + peer.SocketPath() + ",guid=0123456789abcdef0123456789abcdef";
}

TEST(SessionBus, WhatTheBusDoesWithTheConnectionTellsItsState)
{
    struct Case {
        const char* what;
        PeerScript script;
        TSessionBusState expected;
    } cases[] = {
        {"answers", AnsweringBus(), TSessionBusState::Answers},
        {"asks for more", AnswersWith("DATA\r\n"), TSessionBusState::Answers},
        {"says the request is wrong", AnswersWith("ERROR \"Unknown command\"\r\n"),
         TSessionBusState::Answers},
        {"answers a byte at a time",
         PeerScript().ReceiveUntil("\r\n").Trickle("REJECTED EXTERNAL ANONYMOUS\r\n", 5ms),
         TSessionBusState::Answers},
        {"lets the client in and replies to its first call",
         AnswersWith("OK 0123456789abcdef0123456789abcdef\r\n").ReceiveUntil("Hello").Send(MethodReturn),
         TSessionBusState::Answers},
        {"takes the connection and says nothing", PeerScript(), TSessionBusState::Silent},
        {"answers with a byte and then nothing", AnswersWith("R"), TSessionBusState::Silent},
        {"answers with a line that is no reply", AnswersWith("OKAY\r\n"), TSessionBusState::Silent},
        {"answers a line without its carriage return", AnswersWith("REJECTED EXTERNAL\n"),
         TSessionBusState::Silent},
        {"lets the client in and then says nothing", AnswersWith("OK 0123456789abcdef0123456789abcdef\r\n"),
         TSessionBusState::Silent},
        {"lets the client in and then sends garbage",
         AnswersWith("OK 0123456789abcdef0123456789abcdef\r\n")
             .ReceiveUntil("Hello")
             .Send("HTTP/1.1 400 Bad Request\r\n"),
         TSessionBusState::Silent},
        {"hangs up at once", PeerScript().Close(), TSessionBusState::None},
        {"hangs up after letting the client in",
         AnswersWith("OK 0123456789abcdef0123456789abcdef\r\n").ReceiveUntil("Hello").Close(),
         TSessionBusState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostilePeer peer(HostilePeer::Unix, c.script, testsupport::HangBound);
        const auto bound = c.expected == TSessionBusState::Silent ? SilentBound : testsupport::HangBound;
        EXPECT_EQ(ProbeSessionBusAddress(PathAddress(peer), bound), c.expected);
        // Spoken to as a client begins: its credentials' zero byte, then its way in.
        if (c.expected != TSessionBusState::None)
            EXPECT_TRUE(testsupport::WaitUntil(
                [&] { return peer.Received().substr(0, Authentication().size()) == Authentication(); },
                "the opening of a connection at the peer"))
                << peer.Received();
    }
}

// A bus whose process is stopped: the system queues the connection, and
// nothing ever accepts it.
TEST(SessionBus, AListenerThatNeverAcceptsIsSilent)
{
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "varnimo-stopped-bus-" + std::to_string(getpid());
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    EXPECT_EQ(ProbeSessionBusAddress("unix:abstract=" + name + ",guid=0", SilentBound),
              TSessionBusState::Silent);
    close(listener);
    EXPECT_EQ(ProbeSessionBusAddress("unix:abstract=" + name, SilentBound), TSessionBusState::None);
}

// A port on 127.0.0.1 where nothing listens (it was free a moment ago).
int ClosedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Addresses as the bus library reads them: escaped bytes, lists tried in
// turn, kinds this look does not speak left to the library.
TEST(SessionBus, AddressesAreReadAsTheBusLibraryReadsThem)
{
    HostilePeer peer(HostilePeer::Unix, AnsweringBus(), testsupport::HangBound);
    HostilePeer tcpPeer(HostilePeer::Tcp, AnsweringBus(), testsupport::HangBound);
    const int closedPort = ClosedPort();
    std::string escaped;
    for (char c : peer.SocketPath())
        escaped += c == '/' ? std::string("%2f") : std::string(1, c);
    struct Case {
        std::string address;
        TSessionBusState expected;
    } cases[] = {
        {"unix:path=" + escaped, TSessionBusState::Answers},
        {"unix:path=/nonexistent/bus;" + PathAddress(peer), TSessionBusState::Answers},
        {"unix:path=/nonexistent/bus", TSessionBusState::None},
        // Places nothing takes the connection at, and those no client connects
        // to, are passed over.
        {"tcp:host=127.0.0.1,port=" + std::to_string(closedPort) + ";" + PathAddress(peer),
         TSessionBusState::Answers},
        {"unix:dir=/tmp;unix:tmpdir=/tmp;tcp:host=127.0.0.1;" + PathAddress(peer), TSessionBusState::Answers},
        {"nonce-tcp:host=127.0.0.1,port=1;" + PathAddress(peer), TSessionBusState::Answers},
        {"tcp:host=127.0.0.1,port=" + std::to_string(tcpPeer.Port()), TSessionBusState::Answers},
        {"tcp:host=127.0.0.1,port=" + std::to_string(tcpPeer.Port()) + ",family=ipv4",
         TSessionBusState::Answers},
        // Kinds the library speaks and this look does not: left to the library.
        {"autolaunch:;" + PathAddress(peer), TSessionBusState::Unknown},
        {"unixexec:path=/bin/true;" + PathAddress(peer), TSessionBusState::Unknown},
        // One the library does not know fails at once, as none does.
        {SessionBusLeftAside, TSessionBusState::None},
        {"", TSessionBusState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(ProbeSessionBusAddress(c.address, testsupport::HangBound), c.expected);
    }
}

// A silent bus is left aside for the run: the process then names an address
// the bus library refuses at once. Any other bus stays.
TEST(SessionBus, ASilentBusIsLeftAsideAndAnAnsweringOneStays)
{
    {
        HostilePeer silent(HostilePeer::Unix, PeerScript(), testsupport::HangBound);
        ostest::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", PathAddress(silent).c_str());
        EXPECT_EQ(LeaveSilentSessionBusAside(SilentBound), TSessionBusState::Silent);
        EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), SessionBusLeftAside);
    }
    {
        HostilePeer answering(HostilePeer::Unix, AnsweringBus(), testsupport::HangBound);
        ostest::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", PathAddress(answering).c_str());
        EXPECT_EQ(LeaveSilentSessionBusAside(testsupport::HangBound), TSessionBusState::Answers);
        EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), PathAddress(answering));
    }
}

// A silent bus behind a place nothing listens at is found all the same,
// within the one bound, and left aside: the address list the start sees
// when a bus over TCP is gone and the local one hangs.
TEST(SessionBus, ASilentBusAfterAPlaceNothingListensAtIsLeftAside)
{
    HostilePeer silent(HostilePeer::Unix, AnswersWith("OK 0123456789abcdef0123456789abcdef\r\n"),
                       testsupport::HangBound);
    const std::string address =
        "tcp:host=127.0.0.1,port=" + std::to_string(ClosedPort()) + ";" + PathAddress(silent);
    ostest::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", address.c_str());
    EXPECT_EQ(LeaveSilentSessionBusAside(SilentBound), TSessionBusState::Silent);
    EXPECT_STREQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), SessionBusLeftAside);
}

// Bytes that are no answer line of a bus, whatever they are: the bus library
// would wait for one for ever, so they count as no answer.
TEST(SessionBus, GarbageIsNoAnswer)
{
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 8; ++round) {
        std::string garbage(size_t(1 + random() % 200), '\0');
        for (char& c : garbage)
            c = char(random() % 256);
        // Half of them end as a line does, but begin as no reply does.
        if (round % 2) {
            garbage[0] = char('a' + random() % 26);
            garbage += "\r\n";
        }
        SCOPED_TRACE(::testing::PrintToString(garbage));
        HostilePeer peer(HostilePeer::Unix, AnswersWith(garbage), testsupport::HangBound);
        EXPECT_EQ(ProbeSessionBusAddress(PathAddress(peer), SilentBound), TSessionBusState::Silent);
    }
}

// A real bus daemon of the system answers, on a local socket (it lets the
// client in and replies to its first call) and on TCP (it refuses the
// local way in and says so), and behind a place nothing listens at.
TEST(SessionBus, ARealBusAnswers)
{
    for (const char* listen : {"unix:path=%1/bus", "tcp:host=127.0.0.1,port=0"}) {
        SCOPED_TRACE(listen);
        QTemporaryDir folder;
        QProcess daemon;
        daemon.start("dbus-daemon",
                     {"--session", "--nofork", "--print-address=1",
                      "--address=" + QString::fromLatin1(listen).replace("%1", folder.path())});
        if (!daemon.waitForStarted(10000))
            GTEST_SKIP() << "no dbus-daemon (package dbus-daemon, installed by scripts/install-deps)";
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] {
                daemon.waitForReadyRead(100);
                return daemon.canReadLine();
            },
            "the bus's address"))
            << daemon.readAllStandardError().toStdString();
        const std::string address = daemon.readLine().trimmed().toStdString();
        ASSERT_FALSE(address.empty()) << daemon.readAllStandardError().toStdString();
        EXPECT_EQ(ProbeSessionBusAddress(address, testsupport::HangBound), TSessionBusState::Answers);
        EXPECT_EQ(
            ProbeSessionBusAddress("tcp:host=127.0.0.1,port=" + std::to_string(ClosedPort()) + ";" + address,
                                   testsupport::HangBound),
            TSessionBusState::Answers);
        daemon.terminate();
        daemon.waitForFinished(10000);
    }
}

} // namespace
