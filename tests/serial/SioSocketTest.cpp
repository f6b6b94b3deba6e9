// The library's socket wrapper over loopback: readiness events on the
// wrapper's thread, errors to the error event or as exceptions.
#include "SerialTestSupport.h"

#include "serial/SioSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

using namespace serialtest;

namespace {

// One TSioSocket handles the listener, the client and the accepted socket; its handlers run
// through the event pump, so every wait uses PumpUntil instead of blocking.
TEST(SioSocket, ConnectAcceptReadAndClose)
{
    EnsureApplication();
    TSioSocket ws(nullptr);
    std::vector<std::string> events;
    SOCKET accepted = INVALID_SOCKET;
    std::string got;
    ws.OnWsAccept = [&](TSioSocket* s, int32_t listener) {
        sockaddr_in peer{};
        // The accepted socket is given read and close events, so incoming data and the peer's
        // close reach this object's handlers.
        accepted = s->AcceptSocket(listener, peer);
        s->SetAsyncStyles(accepted, FD_READ | FD_CLOSE);
        events.push_back("accept");
    };
    ws.OnWsConnect = [&](TSioSocket*, int32_t) { events.push_back("connect"); };
    ws.OnWsRead = [&](TSioSocket* s, int32_t sock) {
        char buffer[64];
        int n = s->ReadSocket(sock, buffer, sizeof buffer, 0);
        if (n > 0)
            got.append(buffer, size_t(n));
    };
    ws.OnWsDisconnect = [&](TSioSocket*, int32_t) { events.push_back("close"); };
    ws.OnWsError = [&](TSioSocket*, int32_t, int32_t code) {
        events.push_back("error " + std::to_string(code));
    };

    SOCKET listener = ws.CreateSocket();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr = ws.String2NetAddr("127.0.0.1");
    ASSERT_EQ(ws.BindSocket(listener, addr), 0);
    socklen_t length = sizeof addr;
    // Port 0 lets the system choose a port; getsockname writes the chosen one back into addr,
    // which the client then connects to.
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length);
    ASSERT_EQ(ws.ListenSocket(listener, 5), 0);
    ws.SetAsyncStyles(listener, FD_ACCEPT);

    SOCKET client = ws.CreateSocket();
    ws.SetAsyncStyles(client, FD_CONNECT | FD_WRITE);
    ws.ConnectSocket(client, addr);
    // Both the accept and the connect events must have arrived before anything is written.
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; }));
    ASSERT_TRUE(ws.CanWriteSocket(client, 1000));
    EXPECT_EQ(ws.WriteSocket(client, "ping", 4, 0), 4);
    ASSERT_TRUE(PumpUntil([&] { return got == "ping"; }));
    char buffer[8];
    // The read handler has already drained the data, so a direct read returns -1 with
    // WSAEWOULDBLOCK, and the loop below shows the error handler was never called for it.
    EXPECT_EQ(ws.ReadSocket(accepted, buffer, sizeof buffer, 0), -1) << "would block, reported nowhere";
    EXPECT_EQ(ws.GetLastError(), WSAEWOULDBLOCK);
    ws.CloseSocket(client);
    // Closing the client arrives as a close event on the accepted side.
    ASSERT_TRUE(PumpUntil([&] { return events.back() == "close"; }));
    for (const std::string& e : events)
        EXPECT_EQ(e.find("error"), std::string::npos) << e;
    ws.CloseSocket(accepted);
    ws.CloseSocket(listener);
}

TEST(SioSocket, ErrorsGoToTheEventOrRaise)
{
    EnsureApplication();
    TSioSocket ws(nullptr);
    EXPECT_EQ(ws.LookupName("no-such-host.invalid").s_addr, 0u);
    SOCKET s = ws.CreateSocket();
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr = ws.String2NetAddr("127.0.0.1");
    addr.sin_port = 0;
    // Before any error handler is set, ListenSocket on the bad descriptor -5 throws; once
    // OnWsError is set, CloseSocket on it reports WSAEBADF through the handler instead.
    EXPECT_THROW(ws.ListenSocket(-5, 1), ESioSocketException);
    int code = 0;
    ws.OnWsError = [&](TSioSocket*, int32_t, int32_t c) { code = c; };
    ws.CloseSocket(-5);
    EXPECT_EQ(code, WSAEBADF);
    // A hand-built socket message carries a read event with WSAECONNRESET; dispatching it calls
    // the error handler with that code and skips the read handler.
    TMessage m{CM_SIOSOCKET, WPARAM(s), wsaMakeSelectReply(FD_READ, WSAECONNRESET), 0};
    bool read = false;
    ws.OnWsRead = [&](TSioSocket*, int32_t) { read = true; };
    ws.CMSIOSocketMessage(m);
    EXPECT_EQ(code, WSAECONNRESET);
    EXPECT_FALSE(read);
    ws.CloseSocket(s);
    // The exception's text for 10060 matches the time-out wording ErrorMsg gives.
    EXPECT_EQ(ESioSocketException(10060).Message, "The operation timed out");
}

} // namespace
