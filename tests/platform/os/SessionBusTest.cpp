// The start's look at the desktop's session bus, against peers on local
// sockets: one that answers as a bus does, one that takes the connection and
// says nothing, one that hangs up, and a listener that never even accepts (a
// stopped bus).
#include "platform/os/SessionBus.h"

#include "tests/platform/os/OsTestSupport.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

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

// What a bus says to a client that asks how it may come in.
PeerScript AnsweringBus()
{
    return PeerScript().Receive(7).Send("REJECTED EXTERNAL\r\n");
}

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
        {"takes the connection and says nothing", PeerScript(), TSessionBusState::Silent},
        {"hangs up at once", PeerScript().Close(), TSessionBusState::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostilePeer peer(HostilePeer::Unix, c.script, testsupport::HangBound);
        const auto bound = c.expected == TSessionBusState::Silent ? SilentBound : testsupport::HangBound;
        EXPECT_EQ(ProbeSessionBusAddress(PathAddress(peer), bound), c.expected);
        // Spoken to as a client begins: its credentials' zero byte, then the question.
        if (c.expected != TSessionBusState::None)
            EXPECT_TRUE(
                testsupport::WaitUntil([&] { return peer.Received() == std::string("\0AUTH\r\n", 7); },
                                       "the opening of a connection at the peer"));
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

// Addresses as the bus library reads them: escaped bytes, lists tried in
// turn, kinds this look does not speak left to the library.
TEST(SessionBus, AddressesAreReadAsTheBusLibraryReadsThem)
{
    HostilePeer peer(HostilePeer::Unix, AnsweringBus(), testsupport::HangBound);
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
        {"tcp:host=localhost,port=1;" + PathAddress(peer), TSessionBusState::Unknown},
        {SessionBusLeftAside, TSessionBusState::Unknown},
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

} // namespace
