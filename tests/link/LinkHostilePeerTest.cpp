// The printer link against a hostile or odd printer, over TCP and a
// pseudo-terminal, in real time: bytes that never start a frame, floods,
// trickles, lengths that lie or are no number, printers that close early or
// stop taking bytes. Every exchange must end by its one deadline, and say
// what went wrong where something did.
#include "tests/link/LinkTestSupport.h"

#include "link/CommsLog.h"
#include "link/LinkTexts.h"
#include "link/PrinterFraming.h"
#include "platform/os/SerialPorts.h"
#include "tests/support/HostilePeer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using namespace linktest;
using testsupport::HostilePeer;
using testsupport::PeerScript;
using namespace std::chrono_literals;

const std::string Nul(1, '\0');
const std::string Version = "READ_PRINTER_VERSION";
const char* const DidNotRespond = "Printer did not respond";
const char* const Dropped = "The connection has been dropped.";
const char* const NotReady = "Printer not ready to receive. Check the cable is connected";

// The time-out the tests give the link (how long it takes to give up is
// measured in bench_link).
constexpr int Timeout = 1200;
// Far past any deadline: a link that has not given up before the peer closes
// its line after this has not given up at all.
constexpr auto PeerLifetime = 60s;

// A link with recorders in real time, pointed at a hostile peer.
class HostileLinkTest : public ::testing::Test {
protected:
    HostileLinkTest()
    {
        Link.Controls = &Settings;
        Link.Display = &Display;
        Link.Messages = &Messages;
        Link.NetworkTimeout = Timeout;
        Link.SerialTimeout = Timeout;
        SavedClass = PrinterModelClass;
        SavedFavourite = CurrentFavourite;
        CurrentFavourite = u"Hostile";
    }
    ~HostileLinkTest() override
    {
        PrinterModelClass = SavedClass;
        CurrentFavourite = SavedFavourite;
        SetCommPortDevicePath("COM1", "");
    }

    void Start(HostilePeer::Line line, PeerScript script)
    {
        Peer = std::make_unique<HostilePeer>(line, std::move(script), PeerLifetime);
        PointAt(Settings, line == HostilePeer::Tcp, Peer->Port(), Peer->PtyPath());
    }

    // One exchange, timed.
    bool Send(const std::string& command, AnsiString& reply)
    {
        auto start = std::chrono::steady_clock::now();
        bool result = Link.SendAndLookForReply(command, reply);
        Took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return result;
    }

    TPrinterLink Link;
    TLinkSettings Settings;
    TRecordingDisplay Display;
    TRecordingMessages Messages;
    std::unique_ptr<HostilePeer> Peer;
    std::chrono::milliseconds Took{0};

private:
    int SavedClass;
    WideString SavedFavourite;
};

// The peer reads the request, then does what the case says.
PeerScript Answer()
{
    return PeerScript().ReceiveUntil(Version);
}

struct HostileCase {
    const char* Name;
    int ModelClass;
    PeerScript Script;
    bool Pty; // runs over a pseudo-terminal too (every case runs over TCP)
    bool Result;
    std::string Reply;
    std::string Message;       // shown (or what it begins with), or empty for none
    bool WholeTimeout = false; // the exchange lasts at least the time-out
    bool Partial = false;      // the reply is some first part of Reply
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.Name;
}

class HostileReplies : public HostileLinkTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileReplies, EndByTheirDeadlineAndSayWhatWentWrong)
{
    const HostileCase& c = GetParam();
    for (HostilePeer::Line line : {HostilePeer::Tcp, HostilePeer::Pty}) {
        if (line == HostilePeer::Pty && !c.Pty)
            continue;
        SCOPED_TRACE(line == HostilePeer::Tcp ? "over TCP" : "over a pseudo-terminal");
        PrinterModelClass = c.ModelClass;
        Messages.Shown.clear();
        Start(line, c.Script);
        AnsiString reply;
        EXPECT_EQ(Send(Version, reply), c.Result);
        if (c.Partial) {
            EXPECT_LE(reply.size(), c.Reply.size());
            EXPECT_EQ(reply, c.Reply.substr(0, reply.size()));
        } else {
            EXPECT_EQ(reply, c.Reply);
        }
        if (c.Message.empty()) {
            EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
        } else {
            ASSERT_EQ(Messages.Shown.size(), 1u);
            EXPECT_EQ(Messages.Shown[0].rfind(c.Message, 0), 0u) << Messages.Shown[0];
        }
        // The link gave up by itself while the printer still held its line.
        EXPECT_FALSE(Peer->LifetimeOver()) << "the link did not give up before the printer closed its line";
        const int timeout = line == HostilePeer::Tcp ? Link.NetworkTimeout : Link.ReplyTimeout;
        if (c.WholeTimeout) {
            EXPECT_GE(Took, std::chrono::milliseconds(timeout));
        }
        EXPECT_NE(Peer->Received().find(Version), std::string::npos);
        Peer.reset();
    }
}

// Trickled, each outlasts the peer's lifetime.
const std::string Bodies(1300, 'b');
const char* const Incomplete = "Printer reply incomplete: ";

INSTANTIATE_TEST_SUITE_P(
    Link, HostileReplies,
    ::testing::Values(
        // Bytes that never hold the start character, slow or fast.
        HostileCase{"JunkTrickled", 0, Answer().Trickle(std::string(1300, 'x'), 50ms), true, false, "",
                    DidNotRespond, true},
        HostileCase{"JunkFlood", 1, Answer().Flood("\x01noise", PeerLifetime), false, false, "",
                    DidNotRespond, true},
        // Bytes of value 0 in the length field are passed over, but not for
        // ever: a length that never comes is a damaged reply.
        HostileCase{"NulBytesTrickledInTheLength", 0,
                    Answer().Send("~1").Trickle(std::string(1300, '\0'), 50ms), true, false, "",
                    WideToAnsi(ReplyLengthDamagedText()), true},
        HostileCase{"NulFloodInTheLength", 1, Answer().Send("^R.CS").Flood(Nul, PeerLifetime), false, false,
                    "", WideToAnsi(ReplyLengthDamagedText()), true},
        HostileCase{"LengthCutShort", 0, Answer().Send("~1000").Stall(PeerLifetime), true, false, "",
                    WideToAnsi(ReplyLengthDamagedText()), true},
        // A length the bytes come too slowly to reach: the deadline follows
        // what arrives, not what is announced.
        HostileCase{"LongReplyTrickled", 0, Answer().Send("~1001000").Trickle(Bodies, 50ms), true, false,
                    Bodies, Incomplete, true, true},
        // A length no answer to a read of a value comes near: refused at
        // once, not a byte of the body waited for.
        HostileCase{"HugeLengthTrickled", 0, Answer().Send("~1999999").Trickle(Bodies, 200ms), true, false,
                    "", WideToAnsi(ReplyTooLongText(999999, int(ReadValueReplyRoom)))},
        HostileCase{"HugeClass1LengthTrickled", 1, Answer().Send("^R.CS9999999").Trickle(Bodies, 200ms),
                    false, false, "", WideToAnsi(ReplyTooLongText(9999999, int(ReadValueReplyRoom)))},
        HostileCase{"JustTooLong", 1, Answer().Send("^R.CS0004097").Stall(PeerLifetime), false, false, "",
                    WideToAnsi(ReplyTooLongText(4097, int(ReadValueReplyRoom)))},
        HostileCase{"UnframedReplyTrickled", 2, Answer().Trickle(std::string(250, 'r'), 300ms), true, true,
                    std::string(250, 'r'), "", false, true},
        // A length that says more than comes.
        HostileCase{"LengthLongerThanTheReply", 0, Answer().Send("~1000100abc").Stall(PeerLifetime), true,
                    false, "abc", "Printer reply incomplete: 3 of 100 bytes came before the time-out.", true},
        // A length that says less: the rest is not read.
        HostileCase{"LengthShorterThanTheReply", 0, Answer().Send("~1000005" + std::string(50, 'z')), true,
                    true, "zzzzz", ""},
        // A class 1 reply without its check value.
        HostileCase{"TrailerMissing", 1, Answer().Send("^R.CS0000002OK").Stall(PeerLifetime), false, false,
                    "OK", "Printer reply incomplete: 2 of 2 bytes", true},
        // Lengths that are no number.
        HostileCase{"LengthOfLetters", 0, Answer().Send("~1ABCDEFxyz"), true, false, "",
                    WideToAnsi(ReplyLengthDamagedText())},
        HostileCase{"NegativeLength", 0, Answer().Send("~1-00001x"), true, false, "",
                    WideToAnsi(ReplyLengthDamagedText())},
        HostileCase{"BlankInTheLength", 1, Answer().Send("^R.CS000 002OKxx"), false, false, "",
                    WideToAnsi(ReplyLengthDamagedText())},
        // Garbage before the frame is passed over.
        HostileCase{"GarbageBeforeTheFrame", 0, Answer().Send("\xFF\x1B[2J garbage ~1000002OK"), true, true,
                    "OK", ""},
        // A class 1 check value that does not fit is taken all the same.
        HostileCase{"WrongCheckValue", 1, Answer().Send("^R.CS0000004V4.2XX"), false, true, "V4.2", ""},
        // Closing early: a framed reply is cut off, an unframed one ends.
        // (A pseudo-terminal drops what its line still holds when it hangs up.)
        HostileCase{"ClosedInsideAFrame", 0, Answer().Send("~1000010abc").Stall(200ms).Close(), true, false,
                    "abc", Dropped},
        HostileCase{"AnsweredThenClosed", 2, Answer().Send("READY").Stall(200ms).Close(), true, true, "READY",
                    ""},
        HostileCase{"ClosedWithoutAnswer", 3, Answer().Close(), true, true, "", ""}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.Name); });

// A network printer announces 10 MB and sends 500 bytes a second: the link
// gives up near its time-out, not after hours (a floor of a serial line's
// speed would take every byte the peer trickles here). A serial line keeps
// the allowance of its configured speed.
TEST_F(HostileLinkTest, ATrickleOverTcpEndsNearTheTimeOutWhateverLengthItAnnounces)
{
    PrinterModelClass = 1;
    const std::string trickled(20000, 't');
    const std::string picture = "READ_POSTVIEW_1TO1";
    Start(HostilePeer::Tcp, PeerScript().ReceiveUntil(picture).Send("^R.CS9999999").Trickle(trickled, 2ms));
    AnsiString reply;
    EXPECT_FALSE(Send(picture, reply));
    EXPECT_EQ(Link.ByteAllowanceUs, TPrinterLink::NetworkByteAllowanceUs);
    EXPECT_LT(reply.size(), trickled.size() / 4) << reply.size() << " bytes were waited for";
    ASSERT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(Messages.Shown[0].rfind(Incomplete, 0), 0u) << Messages.Shown[0];
    Peer.reset();

    Settings.Baud = "9600";
    Start(HostilePeer::Pty, Answer().Send("~1000002OK"));
    PrinterModelClass = 0;
    EXPECT_TRUE(Send(Version, reply));
    EXPECT_EQ(Link.ByteAllowanceUs, TPrinterLink::SerialByteAllowanceUs(9600));
    static_assert(TPrinterLink::NetworkByteAllowanceUs * 20000 <= 1000000);
}

// An error reply as large as a frame can announce, full of control bytes and
// lines, or one that holds a password: the box, the monitor's log line and
// the last error show a dozen lines at most, escaped and masked as the log
// masks them, and the link is done with it as soon as the bytes are in.
TEST_F(HostileLinkTest, AnErrorReplyIsShownCutEscapedAndMasked)
{
    const std::string command = "READ_POSTVIEW_1TO1";
    std::string huge = "ERROR:\x1B\x07" + Nul + "BELL\r\n";
    while (huge.size() < 9999000)
        huge += "ERROR:LINE\r\n" + std::string(88, 'e') + "\r\n";
    const struct {
        const char* Name;
        std::string Body;
    } cases[] = {{"TenMegabytes", huge}, {"Password", "ERROR:PASSWORD=hunter2\r\n"}};
    PrinterModelClass = 1;
    for (const auto& c : cases) {
        for (const uint8_t quiet : {uint8_t(0), uint8_t(1)}) {
            SCOPED_TRACE(std::string(c.Name) + (quiet ? " in the monitor" : " in a box"));
            Messages.Shown.clear();
            Messages.MonitorLines.clear();
            Link.QuietLink = quiet;
            Link.MonitorPrinterName = u"Line \x1B[2J 1";
            char length[8];
            std::snprintf(length, sizeof length, "%07zu", c.Body.size());
            Start(HostilePeer::Tcp,
                  PeerScript().ReceiveUntil(command).Send("^R.CS" + std::string(length) + c.Body + "xx"));
            AnsiString reply;
            EXPECT_FALSE(Send(command, reply));
            EXPECT_TRUE(reply.empty());
            const std::vector<AnsiString>& said = quiet ? Messages.MonitorLines : Messages.Shown;
            ASSERT_EQ(said.size(), 1u);
            const AnsiString& text = said[0];
            EXPECT_LE(text.size(), ShownBoxTextLimit + 100);
            EXPECT_EQ(text.find("hunter2"), AnsiString::npos) << text;
            EXPECT_EQ(text.find_first_of(std::string("\x1B\x07\r", 3) + Nul), AnsiString::npos) << text;
            EXPECT_LE(std::count(text.begin(), text.end(), '\n'), long(ShownLineLimit - 1));
            if (c.Body == huge)
                EXPECT_NE(text.find("ERROR:\\x1B\\x07\\x00BELL"), AnsiString::npos) << text;
            else
                EXPECT_NE(text.find("ERROR:PASSWORD=*******"), AnsiString::npos) << text;
            if (quiet)
                EXPECT_NE(text.find("Line \\x1B[2J 1"), AnsiString::npos) << text;
            // The last error, for a status line: one line.
            const WideString last = Link.LastError();
            EXPECT_LE(last.size(), ShownTextLimit + 1);
            EXPECT_EQ(last.find(u'\n'), WideString::npos);
            EXPECT_EQ(last.find(u"hunter2"), WideString::npos);
            Peer.reset();
        }
    }
}

// A printer that stops taking bytes in the middle of a command.
TEST_F(HostileLinkTest, ASendThatStallsSaysSo)
{
    for (HostilePeer::Line line : {HostilePeer::Tcp, HostilePeer::Pty}) {
        SCOPED_TRACE(line == HostilePeer::Tcp ? "over TCP" : "over a pseudo-terminal");
        Messages.Shown.clear();
        // More than the line's buffers hold.
        PrinterModelClass = line == HostilePeer::Tcp ? 2 : 0;
        const size_t size = line == HostilePeer::Tcp ? 16u << 20 : 256u << 10;
        Start(line, PeerScript().StopReading());
        AnsiString reply;
        EXPECT_FALSE(Send(std::string(size, 'd'), reply));
        // The link gave up by itself and said so, while the printer still
        // held its line open: a printer that hangs up is not what ended it.
        EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{NotReady});
        EXPECT_FALSE(Peer->LifetimeOver()) << "the link did not give up before the printer closed its line";
        Peer.reset();
    }
}

} // namespace
