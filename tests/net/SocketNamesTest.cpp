// The Winsock binding's counting, the resolvers and the error texts.
#include "net/IcmpEcho.h"
#include "net/SocketResolve.h"
#include "net/WinsockBinding.h"
#include "platform/os/Icmp.h"
#include "platform/os/Winsock.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

// Each row pairs a text with whether AsyncSocketIsDottedIP should accept it. Spaces around the
// text and leading zeros are tolerated, but all four parts must be present, must be digits only
// and must be at most 255. So "1.2.3.00000000255" passes while "1.2.3.1000" fails. "4294967297" is
// 2^32 + 1, which would wrap to 1 in a 32-bit value, so that row checks that such an overflow is
// refused rather than folded.
TEST(WinsockBinding, DottedAddressTest)
{
    struct Case {
        const char* text;
        bool dotted;
    } cases[] = {
        {"192.168.1.10", true},
        {"  10.0.0.1  ", true},
        {"010.000.000.001", true},
        {"0.0.0.0", true},
        {"255.255.255.255", true},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"1.2.3.256", false},
        {".1.2.3", false},
        {"1.2.3.4.", false},
        {"1..2.3", false},
        {"1.2.3.4x", false},
        {"", false},
        {"   ", false},
        {"1.2.3.4294967297", false},
        {"1.2.3.00000000255", true},
        {"1.2.3.1000", false},
        {"printer1", false},
    };
    // The quoted text in the failure report names the row, so an empty or all-space case stays
    // visible.
    for (const Case& c : cases)
        EXPECT_EQ(AsyncSocketIsDottedIP(c.text), c.dotted) << '"' << c.text << '"';
}

// The hold count and the loaded flag are process-wide. This test expects to start from zero and
// unloads on each path it takes, so later tests see the same starting state.
TEST(WinsockBinding, CountsLoadAndUnload)
{
    // ASSERT, not EXPECT: every later count check assumes zero, so a hold leaked by another test
    // would make them all meaningless.
    ASSERT_EQ(AsyncSocketCount(), 0);
    EXPECT_FALSE(AsyncSocketWinsockLoaded());
    // A call binds and starts Winsock; nobody holds it, so unload can go.
    EXPECT_EQ(AsyncSocketCall_htons(0x1234), htons(0x1234));
    EXPECT_TRUE(AsyncSocketWinsockLoaded());
    // The counted call gave its hold back before returning, so the unload really drops the
    // library.
    AsyncSocketUnloadWinsock();
    EXPECT_FALSE(AsyncSocketWinsockLoaded());

    // The version cannot change while loaded, and may while not.
    AsyncSocketForceLoadWinsock();
    // Force-loading takes a hold of its own, which keeps the library loaded until the cancel gives
    // it back.
    EXPECT_EQ(AsyncSocketCount(), 1);
    EXPECT_TRUE(AsyncSocketWinsockLoaded());
    // While the library is loaded, a new requested high version is refused and false comes back.
    EXPECT_FALSE(AsyncSocketSetReqVerHigh(2));
    AsyncSocketCancelForceLoadWinsock();
    EXPECT_EQ(AsyncSocketCount(), 0);
    EXPECT_FALSE(AsyncSocketWinsockLoaded());
    // Once unloaded, the request is taken. WinsockInfo then reports wVersion as MAKEWORD(1, 2),
    // low byte 1 and high byte 2, and does not leave the library loaded.
    EXPECT_TRUE(AsyncSocketSetReqVerHigh(2));
    WSADATA info{};
    WinsockInfo(info);
    EXPECT_EQ(info.wVersion, MAKEWORD(1, 2));
    EXPECT_FALSE(AsyncSocketWinsockLoaded());
    // Puts the high version back to 1, so later tests in the same process do not run with 2.
    EXPECT_TRUE(AsyncSocketSetReqVerHigh(1));

    // Counted calls hold the count only while they run.
    EXPECT_EQ(AsyncSocket_ntohl(htonl(7)), 7u);
    // A counted call raises the count only for its own duration, so it reads zero again right
    // afterwards.
    EXPECT_EQ(AsyncSocketCount(), 0);
    AsyncSocketUnloadWinsock();

    // An unknown procedure name throws ESocketException whose message names the procedure, the DLL
    // and the system error number.
    try {
        AsyncSocketGetProc("nosuchcall");
        FAIL();
    } catch (ESocketException& E) {
        EXPECT_EQ(E.Message, "Procedure nosuchcall not found in wsock32.dll Error #127");
    }
    // The 2 variant resolves WSAIoctl to a non-null address; the lookups can leave Winsock loaded,
    // so it is unloaded once more.
    EXPECT_NE(AsyncSocket2GetProc("WSAIoctl"), nullptr);
    AsyncSocketUnloadWinsock();
}

TEST(SocketResolve, HostsPortsAndProtocols)
{
    EXPECT_EQ(AsyncSocketResolveHost("255.255.255.255"), 0xFFFFFFFFu);
    EXPECT_EQ(AsyncSocketResolveHost(" 127.0.0.1 "), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(AsyncSocketResolveHost("localhost"), htonl(INADDR_LOOPBACK));
    EXPECT_EQ(AsyncSocketResolveHost("192.168.001.010"), inet_addr("192.168.1.10"));

    // Numbers from 0 to 65535 pass, and "smtp" is found as a service for tcp. Out-of-range
    // numbers, trailing letters, empty text and unknown services must throw.
    struct Port {
        const char* text;
        int port; // -1: refused
    } ports[] = {{"80", 80},    {"smtp", 25}, {" 25 ", 25},         {"0", 0}, {"65535", 65535}, {"70000", -1},
                 {"80abc", -1}, {"", -1},     {"nosuchservice", -1}};
    for (const Port& p : ports) {
        if (p.port < 0)
            EXPECT_THROW(AsyncSocketResolvePort(p.text, "tcp"), ESocketException) << p.text;
        else
            EXPECT_EQ(AsyncSocketResolvePort(p.text, "tcp"), p.port) << p.text;
    }
    // Protocol names are trimmed and matched regardless of case, so " UDP " gives 17. Numbers
    // above 255 and part-numeric text are refused.
    struct Proto {
        const char* text;
        int number;
    } protos[] = {{" UDP ", 17}, {"17", 17}, {"tcp", 6}, {"raw", 255},       {"icmp", 1},
                  {"300", -1},   {"6x", -1}, {"", -1},   {"nosuchproto", -1}};
    for (const Proto& p : protos) {
        if (p.number < 0)
            EXPECT_THROW(AsyncSocketResolveProto(p.text), ESocketException) << p.text;
        else
            EXPECT_EQ(AsyncSocketResolveProto(p.text), p.number) << p.text;
    }

    // Each row runs one failing call and pins its exact message, so both the function-name prefix
    // and the wording stay stable. The 40-character protocol is refused as invalid even though the
    // port is valid.
    struct Message {
        std::function<void()> call;
        const char* text;
    } messages[] = {
        {[] { AsyncSocketResolveHost(""); }, "AsyncSocketResolveHost: '' Invalid Hostname."},
        {[] { AsyncSocketResolvePort("", "tcp"); }, "AsyncSocketResolvePort: Invalid Port."},
        {[] { AsyncSocketResolvePort("80", std::string(40, 'p')); },
         "AsyncSocketResolvePort: Invalid Proto."},
        {[] { AsyncSocketResolvePort("nosuchservice", "tcp"); },
         "AsyncSocketResolvePort: Cannot convert port 'nosuchservice', Error #11004"},
        {[] { AsyncSocketResolveProto(""); }, "AsyncSocketResolveProto: Invalid Protocol."},
        {[] { AsyncSocketGetHostByName(""); }, "AsyncSocketGetHostByName: Invalid Hostname."},
        {[] { AsyncSocketGetHostByAddr(""); }, "AsyncSocketGetHostByAddr: Invalid address."},
    };
    for (const Message& m : messages) {
        try {
            m.call();
            // ADD_FAILURE rather than FAIL, so the loop still checks the remaining rows.
            ADD_FAILURE() << m.text;
        } catch (ESocketException& E) {
            EXPECT_EQ(E.Message, m.text);
        }
    }
    // The name server decides between "not found" and "try again".
    try {
        AsyncSocketResolveHost("1.2.3.4x.invalid.");
        ADD_FAILURE();
    } catch (ESocketException& E) {
        // rfind(..., 0) == 0 is a starts-with test, leaving the digits after "#110" free.
        EXPECT_EQ(
            E.Message.rfind(
                "AsyncSocketResolveHost: Cannot convert host address '1.2.3.4x.invalid.', Error #110", 0),
            0u)
            << E.Message;
    }
    // None of the resolver calls above may keep a hold on Winsock, so the count is back at zero.
    EXPECT_FALSE(LocalHostName().empty());
    EXPECT_EQ(AsyncSocketCount(), 0);
}

// The port a window or a file gives: digits only, 1 to 65535.
TEST(SocketResolve, APortIsDigitsOnly)
{
    // PortNumber is stricter than the resolver. It accepts plain decimal digits only, from 1 to
    // 65535, with no spaces, signs, prefixes or line ends. Twenty digits exceed even 2^64, so that
    // row checks that overflow is refused.
    const struct {
        const char* Text;
        int Port; // 0: refused
    } rows[] = {{"80", 80}, {"0080", 80}, {"1", 1},    {"65535", 65535},
                {"0", 0},   {"65536", 0}, {"", 0},     {" 80", 0},
                {"80 ", 0}, {"+80", 0},   {"-80", 0},  {"0x50", 0},
                {"$50", 0}, {"8O", 0},    {"\t80", 0}, {"99999999999999999999", 0},
                {"80\n", 0}};
    for (const auto& row : rows) {
        // Starting at 7 shows that a refused text leaves the output untouched, and that an
        // accepted one overwrites it.
        uint16_t port = 7;
        EXPECT_EQ(PortNumber(row.Text, port), row.Port != 0) << row.Text;
        EXPECT_EQ(port, row.Port != 0 ? row.Port : 7) << row.Text;
    }
}

TEST(SocketResolve, ErrorTextsAreTheSystemsOwn)
{
    // A socket error reads as the system words it, and a number that is no
    // socket error says so.
    for (int code = 10000; code <= 11010; ++code) {
        // Wherever the system has no text for a code in 10000 to 11010, the description must fall
        // back to "Not a WinSock error".
        const AnsiString system = SysErrorMessage(DWORD(code));
        EXPECT_EQ(AsyncSocketErrorDesc(code), system.empty() ? AnsiString("Not a WinSock error") : system)
            << code;
    }
    EXPECT_EQ(AsyncSocketErrorDesc(0), "No Error");
    EXPECT_EQ(AsyncSocketErrorDesc(-1), "Not a WinSock error");

    // A connection to a loopback port nobody listens on, as the system refuses it.
    const SOCKET listener = winsock::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(listener, INVALID_SOCKET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(winsock::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    winsock::closesocket(listener);
    const SOCKET client = winsock::socket(AF_INET, SOCK_STREAM, 0);
    // The connect blocks, so the refusal comes back at once as SOCKET_ERROR. The error is read
    // before closesocket, which is another socket call.
    ASSERT_EQ(winsock::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), SOCKET_ERROR);
    const int refused = WSAGetLastError();
    winsock::closesocket(client);
    EXPECT_EQ(refused, WSAECONNREFUSED);
    EXPECT_EQ(AsyncSocketErrorDesc(refused), "Connection refused");
}

TEST(IcmpTexts, EveryStatusAnEchoCanEndWithHasItsText)
{
    // Each status the platform's echo gives (Icmp.h) reads as a text of its
    // own; any other number says which it was.
    for (DWORD status : {IP_SUCCESS,
                         IP_BUF_TOO_SMALL,
                         IP_DEST_NET_UNREACHABLE,
                         IP_DEST_HOST_UNREACHABLE,
                         IP_DEST_PROT_UNREACHABLE,
                         IP_DEST_PORT_UNREACHABLE,
                         IP_NO_RESOURCES,
                         IP_BAD_OPTION,
                         IP_HW_ERROR,
                         IP_PACKET_TOO_BIG,
                         IP_REQ_TIMED_OUT,
                         IP_BAD_REQ,
                         IP_BAD_ROUTE,
                         IP_TTL_EXPIRED_TRANSIT,
                         IP_TTL_EXPIRED_REASSEM,
                         IP_PARAM_PROBLEM,
                         IP_SOURCE_QUENCH,
                         IP_OPTION_TOO_BIG,
                         IP_BAD_DESTINATION,
                         IP_GENERAL_FAILURE,
                         IP_PENDING}) {
        // No listed status may fall back to the generic "ICMP error #" form.
        const AnsiString text = IcmpErrorText(int(status));
        EXPECT_FALSE(text.empty()) << status;
        EXPECT_NE(text.rfind("ICMP error #", 0), 0u) << status;
    }
    EXPECT_EQ(IcmpErrorText(int(IP_REQ_TIMED_OUT)), "Request timed out");
    // Numbers outside the listed statuses get the generic text with their own number appended.
    EXPECT_EQ(IcmpErrorText(11099), "ICMP error #11099");
    EXPECT_EQ(IcmpErrorText(5), "ICMP error #5");
}

} // namespace

namespace {

// The library's calls are named as the rest of our socket code: the counted
// call and the plain one answer alike, and every function the binding
// declares carries the binding's own prefix.
TEST(WinsockBinding, CallsCarryTheLibrarysOwnNames)
{
    // The counted and the plain call must agree. Both load Winsock, so it is unloaded afterwards.
    EXPECT_EQ(AsyncSocket_htons(0x1234), AsyncSocketCall_htons(0x1234));
    EXPECT_EQ(AsyncSocket_ntohl(0x01020304), AsyncSocketCall_ntohl(0x01020304));
    AsyncSocketUnloadWinsock();

    // The binding's header is read from the source tree, not the build tree, so the check follows
    // the declarations as written.
    std::ifstream in(testsupport::SourceDir() / "net" / "WinsockBinding.h");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A declaration of a function at the start of a line: its name.
    const std::regex declaration(R"((?:^|\n)[A-Za-z_][A-Za-z0-9_:<>*& ]*\b([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    const std::regex ours(R"((AsyncSocket|Winsock)[A-Za-z0-9_]+)");
    int names = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it, ++names)
        EXPECT_TRUE(std::regex_match((*it)[1].str(), ours)) << (*it)[1].str();
    // More than 10 matches guards against an unreadable file or a pattern that matches nothing,
    // either of which would let the loop pass without checking anything.
    EXPECT_GT(names, 10) << "the binding's declarations were not found";
}

} // namespace
