// The event-driven socket against real peers on the loopback: the order of
// its events, that they come on the thread that owns the socket, and what it
// does with refusals, floods, datagrams and stalled peers.
#include "net/AsyncSocket.h"
#include "tests/net/LoopbackPeer.h"
#include "tests/net/NetTestSupport.h"

#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <thread>

using namespace nettest;

namespace {

// Writes down every event as text, and whether it came on the expected
// thread.
struct EventLog {
    explicit EventLog(TAsyncSocket& Socket, QThread* Expected = QThread::currentThread()) : Thread(Expected)
    {
        Socket.OnChangeState = [this](TObject*, TSocketState Old, TSocketState New) {
            Add("state " + std::to_string(int(Old)) + ">" + std::to_string(int(New)));
        };
        Socket.OnSessionConnected = [this](TObject*, WORD E) { Add("connected " + std::to_string(E)); };
        Socket.OnSessionClosed = [this](TObject*, WORD E) { Add("closed " + std::to_string(E)); };
        Socket.OnDataSent = [this](TObject*, WORD E) { Add("sent " + std::to_string(E)); };
        Socket.OnDnsLookupDone = [this](TObject*, WORD E) { Add("dns " + std::to_string(E)); };
    }
    void Add(const std::string& entry)
    {
        Entries.push_back(entry);
        if (QThread::currentThread() != Thread)
            WrongThread = true;
    }
    bool Has(const std::string& entry) const
    {
        return std::find(Entries.begin(), Entries.end(), entry) != Entries.end();
    }
    std::string Joined() const
    {
        std::string text;
        for (const std::string& entry : Entries)
            text += entry + "; ";
        return text;
    }
    QThread* Thread;
    std::vector<std::string> Entries;
    bool WrongThread = false;
};

class AsyncSocketTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

// Connects `socket` to the listener and returns the accepted descriptor.
int ConnectTo(TAsyncSocket& socket, TcpListener& listener)
{
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(listener.Port));
    socket.Connect();
    int peer = listener.Accept();
    PumpUntil([&] { return socket.GetState() == wsConnected; });
    return peer;
}

TEST_F(AsyncSocketTest, SessionEventsComeInOrderOnTheOwningThread)
{
    TcpListener listener;
    TAsyncSocket socket(nullptr);
    EventLog log(socket);
    std::string received;
    socket.OnDataAvailable = [&](TObject*, WORD) {
        log.Add("data");
        received += socket.ReceiveStr();
    };
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(listener.Port));
    ASSERT_TRUE(socket.Connect());
    EXPECT_EQ(socket.GetState(), wsConnecting);
    int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(PumpUntil([&] { return log.Has("sent 0"); }));
    // The first write notification after the connection gives one OnDataSent.
    EXPECT_EQ(log.Joined(), "state 8>1; state 1>3; state 3>5; connected 0; sent 0; ");

    // A peer on another thread talks; the events still come here.
    std::thread talker([peer] { SendAll(peer, "world"); });
    talker.join();
    EXPECT_EQ(socket.SendStr("hello"), 5);
    EXPECT_EQ(ReceiveUpTo(peer, 5), "hello");
    ASSERT_TRUE(PumpUntil([&] { return received == "world"; }));
    EXPECT_EQ(socket.GetPeerAddr(), "127.0.0.1");
    EXPECT_EQ(socket.GetPeerPort(), std::to_string(listener.Port));

    CloseFd(peer);
    ASSERT_TRUE(PumpUntil([&] { return socket.GetState() == wsClosed; }));
    EXPECT_TRUE(log.Has("closed 0"));
    EXPECT_FALSE(log.WrongThread);
    // A closed socket forgets where it went.
    EXPECT_EQ(socket.GetProto(), "tcp");
    try {
        socket.Connect();
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Connect: No Port Specified");
    }
}

TEST_F(AsyncSocketTest, RefusedConnectReportsAndCloses)
{
    TAsyncSocket socket(nullptr);
    EventLog log(socket);
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(ClosedPort()));
    ASSERT_TRUE(socket.Connect());
    ASSERT_TRUE(PumpUntil([&] { return log.Has("closed 0"); }));
    EXPECT_EQ(log.Joined(), "state 8>1; state 1>3; state 3>5; connected 10061; state 5>8; closed 0; ");
}

TEST_F(AsyncSocketTest, SendRulesAndMessages)
{
    TAsyncSocket socket(nullptr);
    try {
        socket.SendStr("early");
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Error 10057 in function Send\r\nSocket is not connected");
    }
    bool errorCalled = false;
    socket.OnError = [&](TObject*) { errorCalled = true; };
    EXPECT_EQ(socket.SendStr("early"), -1);
    EXPECT_TRUE(errorCalled);
    EXPECT_EQ(socket.GetLastError(), 10057);
    socket.OnError = nullptr;

    TcpListener listener;
    int peer = ConnectTo(socket, listener);
    ASSERT_EQ(socket.GetState(), wsConnected);
    // Same text: accepted in any state; another: refused while open.
    socket.SetAddr(" 127.0.0.1 ");
    EXPECT_THROW(socket.SetAddr("127.0.0.2"), ESocketException);
    EXPECT_THROW(socket.SetLocalPort("1234"), ESocketException);
    try {
        socket.SetSocksLevel("6");
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Can't change socks level if not closed");
    }

    int sentEvents = 0;
    bool inSend = false;
    bool sentInsideSend = false;
    socket.OnDataSent = [&](TObject*, WORD) {
        ++sentEvents;
        sentInsideSend = sentInsideSend || inSend;
    };
    // What the connection reported so far is handled before the count starts.
    PumpReady();
    sentEvents = 0;
    inSend = true;
    EXPECT_EQ(socket.Send("x", 0), 0);
    EXPECT_EQ(socket.Send(std::string(5000, 'z').data(), 5000), 5000);
    inSend = false;
    EXPECT_EQ(sentEvents, 0);
    EXPECT_EQ(ReceiveUpTo(peer, 5000), std::string(5000, 'z'));
    ASSERT_TRUE(PumpUntil([&] { return sentEvents == 1; }));
    // A second report would be handled with what is ready now.
    PumpReady();
    EXPECT_EQ(sentEvents, 1);
    EXPECT_FALSE(sentInsideSend);
    CloseFd(peer);
}

// A peer that stops reading: the rest waits in the chain, goes out when the
// peer reads again, and OnDataSent comes only after the last byte; the
// chain has a bound.
TEST_F(AsyncSocketTest, StalledPeerGetsEverythingLaterAndTheChainIsBounded)
{
    TcpListener listener;
    TAsyncSocket socket(nullptr);
    int peer = ConnectTo(socket, listener);
    int sndbuf = 4096;
    ::setsockopt(socket.GetHSocket(), SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf);
    PumpReady();
    int sentEvents = 0;
    socket.OnDataSent = [&](TObject*, WORD) { ++sentEvents; };
    std::string block(4 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char('a' + i % 26);
    ASSERT_EQ(socket.Send(block.data(), int(block.size())), int(block.size()));
    EXPECT_GT(socket.BufferedByteCount(), 0);
    // Whatever room the stalled peer leaves is taken now; no report comes.
    PumpReady();
    EXPECT_EQ(sentEvents, 0);

    socket.SetSendBufferLimit(socket.BufferedByteCount() + 10);
    socket.OnError = [](TObject*) {};
    EXPECT_EQ(socket.Send(std::string(100, 'x').data(), 100), -1);
    EXPECT_EQ(socket.GetLastError(), WSAENOBUFS);
    socket.OnError = nullptr;

    std::string got;
    std::thread reader([&] { got = ReceiveUpTo(peer, block.size(), 20000); });
    ASSERT_TRUE(PumpUntil([&] { return sentEvents > 0; }, std::chrono::seconds(30)));
    reader.join();
    EXPECT_EQ(got.size(), block.size());
    EXPECT_TRUE(got == block);
    EXPECT_EQ(socket.BufferedByteCount(), 0);
    CloseFd(peer);
}

TEST_F(AsyncSocketTest, DataBeforeTheCloseIsDeliveredFirst)
{
    TcpListener listener;
    TAsyncSocket socket(nullptr);
    socket.SetComponentOptions(wsoNoReceiveLoop);
    std::string received;
    bool closed = false;
    bool dataAfterClose = false;
    socket.OnDataAvailable = [&](TObject*, WORD) {
        char buffer[100];
        int count = socket.Receive(buffer, sizeof buffer);
        if (count > 0)
            received.append(buffer, size_t(count));
        dataAfterClose = dataAfterClose || closed;
    };
    socket.OnSessionClosed = [&](TObject*, WORD) { closed = true; };
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(listener.Port));
    socket.Connect();
    int peer = listener.Accept();
    std::string payload(100000, 'p');
    SendAll(peer, payload);
    CloseFd(peer);
    ASSERT_TRUE(PumpUntil([&] { return closed; }));
    EXPECT_EQ(received.size(), payload.size());
    EXPECT_FALSE(dataAfterClose);
}

// A handler that reads nothing is not asked again and again (the next
// notification waits for a read, as on Windows); without a handler the data
// is drained.
TEST_F(AsyncSocketTest, HandlersThatReadNothingDoNotSpin)
{
    TcpListener listener;
    TAsyncSocket socket(nullptr);
    int calls = 0;
    socket.OnDataAvailable = [&](TObject*, WORD) { ++calls; };
    int peer = ConnectTo(socket, listener);
    SendAll(peer, "unread");
    // Asked once the data is there; then, over twenty turns of the loop,
    // hardly again (a socket that asked at every turn would spin).
    ASSERT_TRUE(PumpUntil([&] { return calls >= 1; }));
    PumpReady(20);
    EXPECT_LT(calls, 5);
    CloseFd(peer);

    TAsyncSocket drained(nullptr);
    peer = ConnectTo(drained, listener);
    SendAll(peer, std::string(10000, 'd'));
    EXPECT_TRUE(PumpUntil([&] { return drained.GetRcvdCountValue() == 0; })) << "the data was not drained";
    CloseFd(peer);
}

TEST_F(AsyncSocketTest, DatagramsGoToAddrAndComeBackWhole)
{
    UdpPeer peer;
    TAsyncSocket socket(nullptr);
    EventLog log(socket);
    socket.SetProtoText("udp");
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(peer.Port));
    ASSERT_TRUE(socket.Connect());
    // Ready, and told so, before Connect returned.
    EXPECT_EQ(socket.GetState(), wsConnected);
    EXPECT_EQ(log.Joined(), "state 8>1; state 1>5; connected 0; ");
    int localPort = std::stoi(socket.GetLocalPort());
    EXPECT_GT(localPort, 0);

    EXPECT_EQ(socket.SendStr("discover"), 8);
    int from = 0;
    EXPECT_EQ(peer.Receive(from), "discover");
    EXPECT_EQ(from, localPort);

    std::vector<std::string> replies;
    int tooLong = 0;
    socket.OnDataAvailable = [&](TObject*, WORD) {
        char small[4];
        char whole[65536];
        int count =
            replies.empty() ? socket.Receive(small, sizeof small) : socket.Receive(whole, sizeof whole);
        if (count < 0 && socket.GetLastError() == WSAEMSGSIZE) {
            ++tooLong;
            replies.push_back("");
        } else if (count >= 0) {
            replies.emplace_back(whole, size_t(count));
        }
    };
    peer.SendTo(localPort, "a reply longer than four bytes");
    peer.SendTo(localPort, "second reply");
    ASSERT_TRUE(PumpUntil([&] { return replies.size() >= 2; }));
    EXPECT_EQ(tooLong, 1);
    EXPECT_EQ(replies[1], "second reply");
    socket.Close();

    // A broadcast address switches broadcasting on.
    TAsyncSocket broadcaster(nullptr);
    broadcaster.SetProtoText("udp");
    broadcaster.SetAddr("255.255.255.255");
    broadcaster.SetPort("9");
    ASSERT_TRUE(broadcaster.Connect());
    int on = 0;
    socklen_t length = sizeof on;
    ::getsockopt(broadcaster.GetHSocket(), SOL_SOCKET, SO_BROADCAST, &on, &length);
    EXPECT_EQ(on, 1);
}

TEST_F(AsyncSocketTest, NameLookups)
{
    TAsyncSocket socket(nullptr);
    EventLog log(socket);
    socket.DnsLookup(" 192.168.001.010");
    // A dotted address is done inside the call, in canonical form.
    EXPECT_EQ(log.Joined(), "dns 0; ");
    EXPECT_EQ(socket.GetDnsResult(), "192.168.1.10");

    log.Entries.clear();
    socket.DnsLookup("localhost");
    EXPECT_TRUE(log.Entries.empty());
    ASSERT_TRUE(PumpUntil([&] { return !log.Entries.empty(); }));
    EXPECT_EQ(log.Joined(), "dns 0; ");
    EXPECT_GE(socket.GetDnsResultList()->IndexOf("127.0.0.1"), 0);
    EXPECT_FALSE(log.WrongThread);

    log.Entries.clear();
    socket.ReverseDnsLookup("127.0.0.1");
    ASSERT_TRUE(PumpUntil([&] { return !log.Entries.empty(); }));
    EXPECT_EQ(log.Joined(), "dns 0; ");
    EXPECT_FALSE(socket.GetDnsResult().empty());

    // A cancelled look-up says so once and never answers later.
    log.Entries.clear();
    socket.DnsLookup("localhost");
    socket.CancelDnsLookup();
    EXPECT_EQ(log.Joined(), "dns 10004; ");
    // The look-up's thread is not told of the cancel and may still answer:
    // nothing says when it has ended, so the test watches for longer than a
    // look-up of localhost takes (the earlier one above).
    EXPECT_TRUE(testsupport::NotWithin([&] { return log.Joined() != "dns 10004; "; },
                                       "an answer to the cancelled look-up", std::chrono::milliseconds(300),
                                       [](std::chrono::milliseconds wait) { testsupport::PumpOnce(wait); }));

    try {
        socket.DnsLookup("");
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "DNS lookup: invalid host name.");
    }

    log.Entries.clear();
    socket.DnsLookup("no-such-host.invalid.");
    ASSERT_TRUE(PumpUntil([&] { return !log.Entries.empty(); }));
    EXPECT_TRUE(log.Entries[0] == "dns 11001" || log.Entries[0] == "dns 11002") << log.Joined();
}

TEST_F(AsyncSocketTest, ListenAcceptAndDup)
{
    TAsyncSocket server(nullptr);
    server.SetAddr("127.0.0.1");
    server.SetPort("0");
    SOCKET accepted = INVALID_SOCKET;
    server.OnSessionAvailable = [&](TObject*, WORD) { accepted = server.Accept(); };
    ASSERT_TRUE(server.Listen());
    EXPECT_EQ(server.GetState(), wsListening);
    std::string port = server.GetXPort();
    ASSERT_NE(port, "error");

    TAsyncSocket client(nullptr);
    client.SetAddr("127.0.0.1");
    client.SetPort(port);
    client.Connect();
    ASSERT_TRUE(PumpUntil([&] { return accepted != INVALID_SOCKET; }));

    TAsyncSocket session(nullptr);
    std::string got;
    session.OnDataAvailable = [&](TObject*, WORD) { got += session.ReceiveStr(); };
    session.Dup(accepted);
    EXPECT_EQ(session.GetState(), wsConnected);
    ASSERT_TRUE(PumpUntil([&] { return client.GetState() == wsConnected; }));
    client.SendStr("through the listener");
    ASSERT_TRUE(PumpUntil([&] { return got == "through the listener"; }));

    try {
        client.Accept();
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Error 10022 in function not a listening socket\r\nInvalid argument");
    }
}

// A handler's exception never reaches the event loop: one thrown while
// data is delivered ends that delivery, any other goes to OnBgException and
// aborts the session.
TEST_F(AsyncSocketTest, ExceptionsInHandlersStayInTheSocket)
{
    TcpListener listener;
    TAsyncSocket socket(nullptr);
    std::string caught;
    socket.OnBgException = [&](TObject*, std::exception& E, bool& CanClose) {
        caught = E.what();
        EXPECT_TRUE(CanClose);
    };
    int peer = ConnectTo(socket, listener);
    int calls = 0;
    socket.OnDataAvailable = [&](TObject*, WORD) {
        ++calls;
        socket.ReceiveStr();
        throw ESocketException("handler failed");
    };
    SendAll(peer, "boom");
    ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
    PumpReady();
    EXPECT_EQ(socket.GetState(), wsConnected);
    EXPECT_EQ(caught, "");

    PostMessage(socket.GetWindowHandle(), WM_TRIGGER_EXCEPTION, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return socket.GetState() == wsClosed; }));
    EXPECT_EQ(caught, "Test exception in AsyncSocket");
    // The abort resets the connection.
    EXPECT_EQ(ReceiveUpTo(peer, 1, 2000), "");
    CloseFd(peer);
}

// A socket made on a worker thread hears its events on that thread.
TEST_F(AsyncSocketTest, EventsFollowTheThreadThatMadeTheSocket)
{
    TcpListener listener;
    QThread worker;
    QObject context;
    context.moveToThread(&worker);
    worker.start();
    std::atomic<bool> done{false};
    std::atomic<bool> rightThread{true};
    std::atomic<int> peer{-1};
    TAsyncSocket* socket = nullptr;
    QMetaObject::invokeMethod(&context, [&] {
        socket = new TAsyncSocket(nullptr);
        socket->OnDataAvailable = [&](TObject*, WORD) {
            rightThread = rightThread && QThread::currentThread() == &worker;
            if (socket->ReceiveStr() == "ping")
                done = true;
        };
        socket->OnSessionConnected = [&](TObject*, WORD) {
            rightThread = rightThread && QThread::currentThread() == &worker;
        };
        socket->SetAddr("127.0.0.1");
        socket->SetPort(std::to_string(listener.Port));
        socket->Connect();
    });
    peer = listener.Accept();
    ASSERT_GE(peer.load(), 0);
    SendAll(peer, "ping");
    EXPECT_TRUE(
        testsupport::WaitUntil([&] { return bool(done); }, "the worker thread's socket to take the data"));
    EXPECT_TRUE(rightThread);
    QMetaObject::invokeMethod(
        &context, [&] { delete socket; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
    int fd = peer;
    CloseFd(fd);
}

} // namespace
