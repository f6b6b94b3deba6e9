// The printer link against scripted byte streams on a serial line: framing of
// what it sends, unframing and checking of what comes back, the messages it
// shows, the flags it restores and the waits it bounds.
#include "tests/link/LinkTestSupport.h"

#include "link/CommsLog.h"
#include "link/PrinterFraming.h"
#include "platform/os/SerialPorts.h"
#include "platform/rtl/DateTime.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace linktest;

const std::string Esc = "\x1B";
// Built with a count, since a std::string made from the literal "\0" would be empty.
const std::string Nul(1, '\0');
// The exact texts the link shows; the cases compare against them verbatim.
const char* const DidNotRespond = "Printer did not respond";
const char* const NotReady = "Printer not ready to receive. Check the cable is connected";

// One scripted exchange: the model class, the command, the bytes the device returns, whether error
// replies are let through, and the result, reply and single shown message that must follow.
struct ExchangeCase {
    const char* name;
    int modelClass;
    std::string command;
    std::string printerSends;
    bool ignoreErrors;
    bool result;
    std::string reply;
    std::string message; // shown, or empty for none
};

class Exchange : public LinkTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(Exchange, RepliesAreUnframedAndChecked)
{
    const ExchangeCase& c = GetParam();
    // The link reads this shared value to pick framing and reply handling, so it is set before
    // each exchange.
    PrinterModelClass = c.modelClass;
    Script->Reply = c.printerSends;
    // The reply starts non-empty, so each case proves the link overwrites it, also on failure.
    AnsiString reply = "left over";
    // SendIgnoreErrorReply hands an error reply back as success, as the ...Ignored cases show.
    bool result = c.ignoreErrors ? Link.SendIgnoreErrorReply(c.command, reply)
                                 : Link.SendAndLookForReply(c.command, reply);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(reply, c.reply);
    if (c.message.empty()) {
        // Shown.front() is streamed only when the check fails, so it is never read from an empty
        // vector.
        EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
    } else {
        EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{c.message});
    }
    // Each exchange opens the port once and closes it once, whatever the outcome.
    EXPECT_EQ(Script->Opened, 1);
    EXPECT_EQ(Script->Closed, 1);
    // The ignore flag is set only for the call and must be back at 0 after it.
    EXPECT_EQ(Link.IgnoreErrorReply, 0);
}

const std::string Version = "READ_PRINTER_VERSION";

// Cases are named after their name field. Class 0 frames are "~1", a six-digit length, then the
// body: "~1000004V4.2" gives "V4.2". Class 1 frames are "^R.CS", a seven-digit length, the body,
// then two check bytes. Classes 2 and 3 are unframed and cut at 100 bytes, so class 3 passes
// "~1000002OK" through whole. Bytes before the start are skipped. The acknowledge is stripped for
// classes 0, 2 and 3 but kept for class 1. A short body keeps what came: "~1000010abc" gives "abc"
// and "3 of 10 bytes".
INSTANTIATE_TEST_SUITE_P(
    Link, Exchange,
    ::testing::Values(
        ExchangeCase{"Class0Reply", 0, Version, "~1000004V4.2", false, true, "V4.2", ""},
        ExchangeCase{"Class0BytesBeforeStart", 0, Version, "\r\nnoise~1000002OK", false, true, "OK", ""},
        ExchangeCase{"Class0AcknowledgeOnly", 0, Version, "~1000004" + Esc + "ZOK", false, true, "", ""},
        ExchangeCase{"Class0AcknowledgeStripped", 0, Version, "~1000006" + Esc + "ZOKOK", false, true, "OK",
                     ""},
        ExchangeCase{"Class0ZeroBytesInDigits", 0, Version, "~1" + Nul + "00" + Nul + "0003abc", false, true,
                     "abc", ""},
        ExchangeCase{"Class0BodyMayHoldNul", 0, Version, std::string("~1000003a\0b", 11), false, true,
                     std::string("a\0b", 3), ""},
        ExchangeCase{"Class0ErrorReply", 0, Version, "~1000010ERROR: bad", false, false, "", "ERROR: bad"},
        ExchangeCase{"Class0ErrorReplyIgnored", 0, Version, "~1000010ERROR: bad", true, true, "ERROR: bad",
                     ""},
        ExchangeCase{"Class0ParserError", 0, Version, "~1000017PARSER ERROR: x=1", false, false, "",
                     "PARSER ERROR: x=1"},
        ExchangeCase{"Class0NoReply", 0, Version, "", false, false, "", DidNotRespond},
        ExchangeCase{"Class0OnlyNoise", 0, Version, "abc", false, false, "", DidNotRespond},
        ExchangeCase{"Class0CutShort", 0, Version, "~1000010abc", false, false, "abc",
                     "Printer reply incomplete: 3 of 10 bytes came before the time-out."},
        ExchangeCase{"Class0CutInDigits", 0, Version, "~1000", false, false, "",
                     WideToAnsi(ReplyLengthDamagedText())},
        ExchangeCase{"Class1Reply", 1, Version, "^R.CS0000004V4.2" + CheckValue("V4.2"), false, true, "V4.2",
                     ""},
        ExchangeCase{"Class1BytesBeforeStart", 1, Version, "~1xx^R.CS0000002OK" + CheckValue("OK"), false,
                     true, "OK", ""},
        ExchangeCase{"Class1AcknowledgeKept", 1, Version,
                     "^R.CS0000004" + Esc + "ZOK" + CheckValue(Esc + "ZOK"), false, true, Esc + "ZOK", ""},
        ExchangeCase{"Class1ZeroBytesInDigits", 1, Version, "^R.CS000" + Nul + "0002OK" + CheckValue("OK"),
                     false, true, "OK", ""},
        ExchangeCase{"Class1WrongCheckValueIsTaken", 1, Version, "^R.CS0000004V4.2XX", false, true, "V4.2",
                     ""},
        ExchangeCase{"Class1NoTrailer", 1, Version, "^R.CS0000004V4.2", false, false, "V4.2",
                     "Printer reply incomplete: 4 of 4 bytes came before the time-out."},
        ExchangeCase{"Class1ErrorReply", 1, "SET_SPEED 9999",
                     "^R.CS0000013ERROR:SPEED=9" + CheckValue("ERROR:SPEED=9"), false, false, "",
                     "ERROR:SPEED=9"},
        ExchangeCase{"Class1ErrorReplyIgnored", 1, "SET_SPEED 9999",
                     "^R.CS0000013ERROR:SPEED=9" + CheckValue("ERROR:SPEED=9"), true, true, "ERROR:SPEED=9",
                     ""},
        ExchangeCase{"Class1NoReply", 1, Version, "", false, false, "", DidNotRespond},
        ExchangeCase{"Class2Reply", 2, "PRINT", "READY", false, true, "READY", ""},
        ExchangeCase{"Class2AcknowledgeStripped", 2, "PRINT", Esc + "ZOK", false, true, "", ""},
        ExchangeCase{"Class2NoReplyIsAnEmptyReply", 2, "PRINT", "", false, true, "", ""},
        ExchangeCase{"Class2ReplyBoundedTo100", 2, "PRINT", std::string(150, 'r'), false, true,
                     std::string(100, 'r'), ""},
        ExchangeCase{"Class3ErrorReply", 3, "PRINT", "ERROR: jam", false, false, "", "ERROR: jam"},
        ExchangeCase{"Class3Reply", 3, "PRINT", "~1000002OK", false, true, "~1000002OK", ""}),
    [](const ::testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.name); });

// Every length digit must be a decimal digit; letters, a sign or a space make the reply damaged,
// leave it empty and show exactly one message.
TEST_F(LinkTest, LengthsThatAreNoNumberAreDamagedReplies)
{
    struct Case {
        int modelClass;
        std::string printerSends;
    } cases[] = {
        {0, "~1ABCDEFxyz"}, {0, "~1-00001x"},      {0, "~1+00001x"},
        {0, "~1 00001x"},   {1, "^R.CS00000x1ab"}, {1, "^R.CS-000001abXX"},
    };
    for (const Case& c : cases) {
        PrinterModelClass = c.modelClass;
        Script->Reply = c.printerSends;
        // Messages are cleared for each case, so each case's single message is checked on its own.
        Messages.Shown.clear();
        AnsiString reply;
        EXPECT_FALSE(Link.SendAndLookForReply(Version, reply)) << c.printerSends;
        EXPECT_EQ(reply, "") << c.printerSends;
        EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{WideToAnsi(ReplyLengthDamagedText())})
            << c.printerSends;
    }
    // In quiet mode the monitor's log says it, and everything is put back.
    PrinterModelClass = 0;
    Script->Reply = "~1ABCDEFxyz";
    AnsiString reply;
    // SendQuiet sends the message to the monitor log under the given label instead of showing it.
    EXPECT_FALSE(Link.SendQuiet(Version, reply, u"Line 1"));
    ASSERT_EQ(Messages.MonitorLines.size(), 1u);
    EXPECT_NE(Messages.MonitorLines[0].find(WideToAnsi(ReplyLengthDamagedText())), std::string::npos);
    // After the quiet call QuietLink is back at 0, the port closed as often as opened and the
    // display no longer busy.
    EXPECT_EQ(Link.QuietLink, 0);
    EXPECT_EQ(Script->Closed, Script->Opened);
    EXPECT_FALSE(Display.Busy);
}

// Random byte streams built from the pieces a reply is made of: whatever comes
// back, the link ends the exchange, closes the port once and keeps its promises.
TEST_F(LinkTest, RandomRepliesAreHandledSafely)
{
    // A fixed seed gives the same rounds on every run, so a failing round number can be run again.
    std::mt19937 random(20261212);
    // Pieces include frame starts, length digits, a zero byte, the acknowledge, error prefixes and
    // a 0xFF byte, so joins make cut frames, damaged lengths and noise.
    const std::string pieces[] = {
        "~",      "^",       "1",         "R.CS", "0",    "9", Nul, Esc + "ZOK", "ERROR:", "PARSER ERROR:",
        "000002", "0000003", "KEY=1\r\n", "\xFF", "\r\n", "ab"};
    for (int round = 0; round < 3000; ++round) {
        PrinterModelClass = int(random() % 4);
        bool ignoreErrors = random() % 2;
        std::string stream;
        // Zero to eleven pieces, so an empty stream is tried as well.
        for (int n = int(random() % 12); n > 0; --n)
            stream += pieces[random() % std::size(pieces)];
        // A new script each round, so its open and close counts and written bytes start fresh.
        Script = std::make_shared<TDeviceScript>();
        Script->Reply = stream;
        AnsiString reply;
        bool result = false;
        ASSERT_NO_THROW(result = ignoreErrors ? Link.SendIgnoreErrorReply(Version, reply)
                                              : Link.SendAndLookForReply(Version, reply))
            << round;
        ASSERT_EQ(Script->Closed, Script->Opened) << round;
        // Unframing only removes bytes, so the reply never outgrows the stream.
        EXPECT_LE(reply.size(), stream.size()) << round;
        if (PrinterModelClass >= 2) {
            // Classes 2 and 3 cut replies at 100 bytes.
            EXPECT_LE(reply.size(), 100u) << round;
        }
        // A success from the checking call never carries an error reply.
        if (result && !ignoreErrors) {
            EXPECT_FALSE(IsErrorReply(reply)) << round;
        }
        EXPECT_EQ(Link.IgnoreErrorReply, 0);
        EXPECT_FALSE(Display.Busy);
    }
}

// What is written per class: Version has 20 bytes, so class 0 writes "~1000020" and class 1
// "^R.CS0000020" plus two check bytes; label and font commands get 'L' and 'F' as the type
// character; classes 2 and 3 write the body bare.
TEST_F(LinkTest, FramesSentForEachClass)
{
    struct Case {
        int modelClass;
        std::string command, written;
    } cases[] = {
        {0, Version, "~1000020" + Version},
        {1, Version, "^R.CS0000020" + Version + CheckValue(Version)},
        {1, "LABEL_TITLE=Box\r\n", "^RLCS0000017LABEL_TITLE=Box\r\n" + CheckValue("LABEL_TITLE=Box\r\n")},
        {1, "FONT_DOWNLOAD NAME=A\r\n",
         "^RFCS0000022FONT_DOWNLOAD NAME=A\r\n" + CheckValue("FONT_DOWNLOAD NAME=A\r\n")},
        {2, "PRINT\r\n", "PRINT\r\n"},
        {3, "PRINT\r\n", "PRINT\r\n"},
    };
    for (const Case& c : cases) {
        PrinterModelClass = c.modelClass;
        // The same script serves every case, so its written bytes are cleared each time.
        Script->Written.clear();
        AnsiString reply;
        Link.SendNoReply(c.command, reply);
        EXPECT_EQ(Script->Written, c.written) << c.modelClass << " " << c.command;
        // ExpectReply is 1 again after SendNoReply.
        EXPECT_EQ(Link.ExpectReply, 1);
    }
    // The default settings: COM1 at 9600,N,8,1.
    EXPECT_EQ(OpenedPaths.front(), CommPortDevicePath("COM1"));
    EXPECT_EQ(Script->Settings.BaudRate, 9600u);
    EXPECT_EQ(Script->Settings.Parity, NOPARITY);
    EXPECT_EQ(Script->Settings.ByteSize, 8);
    EXPECT_EQ(Script->Settings.StopBits, ONESTOPBIT);
}

// Nothing comes back here, so each call waits out its whole reply time-out: 3000 ms for an
// ordinary class 1 command, the 10000 ms serial time-out for label and font frames.
TEST_F(LinkTest, OrdinaryClass1CommandsWaitThreeSecondsLabelsTheSerialTimeout)
{
    struct Case {
        std::string command;
        int replyTimeout;
    } cases[] = {
        {Version, 3000},
        {"LABEL_TITLE=Box\r\n", 10000},
        {"MULTIPLE_LABELS\r\n", 10000},
        {"FONT_DOWNLOAD NAME=A\r\n", 10000},
    };
    for (const Case& c : cases) {
        uint64_t start = GetTickCount64();
        AnsiString reply;
        EXPECT_FALSE(Link.SendAndLookForReply(c.command, reply));
        // ReplyTimeout keeps the time-out used for the last wait.
        EXPECT_EQ(Link.ReplyTimeout, c.replyTimeout) << c.command;
        // The wait for the start of the reply lasted the time-out (and the 50 ms pause).
        EXPECT_EQ(GetTickCount64() - start, uint64_t(c.replyTimeout) + 50) << c.command;
    }
}

TEST_F(LinkTest, CountdownShowsTheSecondsLeft)
{
    PrinterModelClass = 0;
    // A 5000 ms wait with no reply counts down once a second, 4 to 0.
    Link.SerialTimeout = 5000;
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    // Each second once; the count-down already at 0 is not told again at the end.
    EXPECT_EQ(Display.Countdown, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_FALSE(Display.Busy);
    // Displays are told of changes only: a second exchange that waits no
    // second repaints nothing that shows the same.
    Display.Countdown.clear();
    Display.Progress.clear();
    // 400 ms ends before a second passes, so neither count-down nor progress changes and nothing
    // is told.
    Link.SerialTimeout = 400;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_TRUE(Display.Countdown.empty());
    EXPECT_TRUE(Display.Progress.empty());
}

TEST_F(LinkTest, AReplyThatArrivesLateIsStillRead)
{
    PrinterModelClass = 0;
    // The printer answers after 2.5 s of the 10 s time-out.
    bool answered = false;
    Link.SetPoll([&](pollfd*, nfds_t, int timeoutMs) {
        Clock.Advance(uint64_t(timeoutMs));
        if (GetTickCount64() >= 1000000 + 2500 && !Script->Written.empty() && !answered) {
            Script->Reply = "~1000002OK";
            answered = true;
        }
        // 0 tells the link the poll timed out, so it keeps waiting until its time-out.
        return 0;
    });
    AnsiString reply;
    EXPECT_TRUE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(reply, "OK");
    // The wait ends soon after the reply appears, not at the 10 s time-out.
    EXPECT_LT(GetTickCount64() - 1000000, 3000u);
}

TEST_F(LinkTest, ChunksAndProgressOnTheSerialLine)
{
    PrinterModelClass = 0;
    std::string body(4500, 'b');
    Script->Reply = "~1000002OK";
    AnsiString reply;
    EXPECT_TRUE(Link.SendAndLookForReply(body, reply));
    // Percent written is shown after each chunk, truncated: 2000 of 4500 gives 44 and 4000 gives
    // 88; 100 at the end, then 0 clears the bar.
    EXPECT_EQ(Display.Progress, (std::vector<int>{0, 44, 88, 100, 0}));
    EXPECT_EQ(Script->Written, "~1004500" + body);
}

TEST_F(LinkTest, LongRepliesMoveTheProgressBar)
{
    PrinterModelClass = 0;
    std::string body(5000, 'r');
    Script->Reply = "~1005000" + body;
    AnsiString reply;
    EXPECT_TRUE(Link.SendAndLookForReply("READ_POSTVIEW_4TO1", reply));
    EXPECT_EQ(reply, body);
    // Reading moves the bar the same way: 2000 of 5000 gives 40, 4000 gives 80.
    EXPECT_EQ(Display.Progress, (std::vector<int>{0, 40, 80, 100, 0}));
    EXPECT_EQ(Display.Refreshes, 1);
}

TEST_F(LinkTest, RepliesLargerThanTheReceiveRingArriveWhole)
{
    // 3 * 1024 * 1024 is the 3145728 in the length field; bytes cycle through 251 values, so a
    // dropped or repeated block shifts the pattern.
    std::string body(3 * 1024 * 1024, '\0');
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = char(i % 251);
    Script->Reply = "^R.CS3145728" + body + CheckValue(body);
    AnsiString reply;
    EXPECT_TRUE(Link.SendAndLookForReply("READ_POSTVIEW_1TO1", reply));
    // Compared with == inside EXPECT_TRUE, so a failure prints only the size and not 3 MiB.
    EXPECT_TRUE(reply == body) << reply.size();
}

// Classes 2 and 3 check CTS before writing: with it off they show NotReady and write nothing.
TEST_F(LinkTest, CtsOffStopsClasses2And3BeforeAnythingIsSent)
{
    for (int modelClass : {2, 3}) {
        PrinterModelClass = modelClass;
        Script->Cts = false;
        Messages.Shown.clear();
        AnsiString reply;
        EXPECT_FALSE(Link.SendAndLookForReply("PRINT", reply));
        EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{NotReady});
        EXPECT_EQ(Script->Written, "");
    }
    // Classes 0 and 1 do not look at CTS.
    PrinterModelClass = 0;
    Script->Reply = "~1000002OK";
    AnsiString reply;
    EXPECT_TRUE(Link.SendAndLookForReply(Version, reply));
}

TEST_F(LinkTest, CtsDroppingInTheMiddleOfAMessageEndsAfterTheTimeout)
{
    PrinterModelClass = 2;
    // CTS drops after 10 bytes; writing stops there and the link waits the 10 s serial time-out
    // before NotReady.
    Script->CtsOffAfter = 10;
    uint64_t start = GetTickCount64();
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(std::string(100, 'x'), reply));
    EXPECT_EQ(Script->Written.size(), 10u);
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{NotReady});
    uint64_t waited = GetTickCount64() - start;
    EXPECT_GE(waited, 10000u);
    // The upper bound shows the wait ends soon after the time-out and does not go on.
    EXPECT_LT(waited, 10100u);
}

// Class 0's six-digit length holds at most 999999, so a million-byte body is refused before any
// write.
TEST_F(LinkTest, CommandsLongerThanTheLengthFieldAreRefused)
{
    PrinterModelClass = 0;
    Script->Reply = "~1000002OK";
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(std::string(1000000, 'x'), reply));
    EXPECT_EQ(Messages.Shown,
              std::vector<AnsiString>{
                  "Message too long for this printer: at most 999999 bytes can be sent at once."});
    EXPECT_EQ(Script->Written, "");
    // The longest body that fits goes out whole.
    EXPECT_TRUE(Link.SendAndLookForReply(std::string(999999, 'x'), reply));
    EXPECT_EQ(Script->Written.substr(0, 8), "~1999999");
    EXPECT_EQ(Script->Written.size(), 8u + 999999);
}

TEST_F(LinkTest, ALineThatTakesNothingEndsAfterTheTimeout)
{
    PrinterModelClass = 0;
    // The device takes only 5 bytes, so the write stalls after "~1000" and ends at the time-out.
    Script->AcceptBytes = 5;
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Script->Written, "~1000");
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{NotReady});
    EXPECT_EQ(Script->Closed, 1);
}

TEST_F(LinkTest, AVanishedDeviceEndsTheWaitAtOnce)
{
    PrinterModelClass = 1;
    // A failed read means the device is gone: the link stops at once instead of waiting out the
    // time-out.
    Script->ReadFails = true;
    uint64_t start = GetTickCount64();
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{"The connection has been dropped."});
    EXPECT_LT(GetTickCount64() - start, 1000u);
}

TEST_F(LinkTest, SilentProbeShowsNoLinkMessages)
{
    // With the silent probe time-out set, no reply, CTS off and a wrong trailer show nothing, the
    // favourites never open and the reply time-out is 1000 ms.
    Link.SerialTimeout = TPrinterLink::SilentProbeTimeout;
    CurrentFavourite.clear(); // a probe goes on without a selected printer
    struct Case {
        int modelClass;
        std::string printerSends;
        bool cts;
    } cases[] = {{1, "", true}, {0, "~1000002OK", true}, {2, "", false}, {1, "^R.CS0000002OKxx", true}};
    for (const Case& c : cases) {
        PrinterModelClass = c.modelClass;
        Script->Reply = c.printerSends;
        Script->Cts = c.cts;
        AnsiString reply;
        Link.SendAndLookForReply(Version, reply);
        EXPECT_EQ(Link.ReplyTimeout, 1000);
    }
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(Messages.FavouritesOpened, 0);

    // Even a failed open stays silent while probing.
    OpenError = ERROR_ACCESS_DENIED;
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_TRUE(Messages.Shown.empty());
}

TEST_F(LinkTest, NoFavouriteSelected)
{
    // With no favourite chosen, the link asks for one, opens the favourites once and opens no
    // port.
    CurrentFavourite.clear();
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{"Printer must be added/selected from favourites"});
    EXPECT_EQ(Messages.FavouritesOpened, 1);
    EXPECT_TRUE(OpenedPaths.empty());
}

TEST_F(LinkTest, PortOpenErrors)
{
    struct Case {
        DWORD error;
        std::string message;
    } cases[] = {
        {ERROR_ACCESS_DENIED, "Serial port already open"},
        {ERROR_FILE_NOT_FOUND, "Specified port does not exist"},
        {ERROR_PRIVILEGE_NOT_HELD,
         "No permission to open /dev/ttyS2 (COM3). Add your user to the 'dialout' group and log in again."},
        {ERROR_GEN_FAILURE, "Unknown serial comms message"},
    };
    // ComPort 2 is COM3, opened here as /dev/ttyS2.
    Settings.ComPort = 2;
    for (const Case& c : cases) {
        // Each open error has its own text; the box adds the printer's name, COM name and device
        // path.
        OpenError = c.error;
        Messages.Boxes.clear();
        Messages.MonitorLines.clear();
        AnsiString reply;
        EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
        // The box names the printer and the port it was looked for on.
        EXPECT_EQ(Messages.Boxes, std::vector<AnsiString>{"Connect Error: The printer \"Line 1\" at COM3 "
                                                          "(/dev/ttyS2) could not be reached: " +
                                                          c.message});
        // A failed open leaves no port behind.
        EXPECT_EQ(Link.SerialPort, nullptr);
        // The monitor's log line names the printer already.
        EXPECT_FALSE(Link.SendQuiet(Version, reply, u"Line 2"));
        ASSERT_EQ(Messages.MonitorLines.size(), 1u);
        EXPECT_NE(Messages.MonitorLines[0].find("[Line 2] - " + c.message), std::string::npos);
    }
    // Open errors go to boxes and the monitor log, never to Shown.
    EXPECT_TRUE(Messages.Shown.empty());
    EXPECT_EQ(OpenedPaths.back(), "/dev/ttyS2");
}

TEST_F(LinkTest, OpenTransactCloseInTurn)
{
    PrinterModelClass = 0;
    Script->Reply = "~1000002OK";
    AnsiString reply;
    // Open, transact and close can be called one by one; a second CloseLink closes nothing more.
    ASSERT_TRUE(Link.OpenLink());
    EXPECT_TRUE(Link.Transact(Version, reply));
    EXPECT_EQ(reply, "OK");
    Link.CloseLink();
    Link.CloseLink();
    EXPECT_EQ(Script->Closed, 1);

    // A Transact after a failed open sends nothing and fails.
    OpenError = ERROR_FILE_NOT_FOUND;
    EXPECT_FALSE(Link.OpenLink());
    reply = "old";
    EXPECT_FALSE(Link.Transact(Version, reply));
    // A failed Transact empties the reply.
    EXPECT_EQ(reply, "");
    // The failed open is not counted by the script.
    EXPECT_EQ(Script->Opened, 1);
}

TEST_F(LinkTest, SerialSetupErrorsCloseThePort)
{
    // A baud that is not a number fails the port setup, and the opened port is closed again.
    Settings.Baud = "fast";
    AnsiString reply;
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{"BuildCommState Error"});
    EXPECT_EQ(Script->Opened, 1);
    EXPECT_EQ(Script->Closed, 1);
}

TEST_F(LinkTest, QuietErrorsGoToTheMonitorLog)
{
    // A fixed clock makes the log line's time stamp known in advance.
    TFakeNow now(EncodeDate(2026, 3, 4) + EncodeTime(5, 6, 7, 0));
    PrinterModelClass = 1;
    AnsiString reply;
    EXPECT_FALSE(Link.SendQuiet(Version, reply, u"Packing 2"));
    EXPECT_TRUE(Messages.Shown.empty());
    ASSERT_EQ(Messages.MonitorLines.size(), 1u);
    // A log line is the time stamp, the label in brackets, " - ", then the message.
    EXPECT_EQ(Messages.MonitorLines[0], DateTimeToStr(Now()) + " [Packing 2] - Printer did not respond");
    EXPECT_EQ(Link.QuietLink, 0);

    // Out of quiet mode, errors show again and the label is repainted.
    EXPECT_FALSE(Link.SendAndLookForReply(Version, reply));
    EXPECT_EQ(Messages.Shown, std::vector<AnsiString>{DidNotRespond});
    // Out of quiet mode, the label is repainted once.
    EXPECT_EQ(Messages.Repaints, 1);
}

TEST_F(LinkTest, TracesOnEntryAndLeave)
{
    Script->Reply = "^R.CS0000002OK" + CheckValue("OK");
    AnsiString reply;
    EXPECT_TRUE(Link.SendAndLookForReply(Version, reply));
    // The same trace text is recorded on entry and again on leave.
    EXPECT_EQ(Messages.Traces,
              (std::vector<AnsiString>{"Send and look for reply", "Send and look for reply"}));
}

// Reads the whole log in binary, so CRLF and zero bytes come back unchanged.
std::string ReadLog()
{
    std::ifstream in(CommsLogPath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

TEST_F(LinkTest, CommunicationsLogRecordsWritesAndRepliesWithoutSecrets)
{
    std::filesystem::remove(CommsLogPath());
    Settings.Log = true;
    PrinterModelClass = 1;
    // The whole command is 40 bytes, the length that appears in the frame below.
    const std::string login = "LOGIN\r\nNAME_CRC=57393\r\nPASSWORD_CRC=8767";
    Script->Reply = "^R.CS0000003L=2" + CheckValue("L=2");
    AnsiString reply;
    EXPECT_TRUE(Link.SendAndLookForReply(login, reply));
    EXPECT_EQ(Script->Written, "^R.CS0000040" + login + CheckValue(login));
    // The frame's check bytes would give the secret away: they are masked too.
    EXPECT_EQ(ReadLog(), "\r\n[WRITE] = ^R.CS0000040"
                         "\r\n[WRITE] = LOGIN\r\nNAME_CRC=*****\r\nPASSWORD_CRC=****"
                         "\r\n[WRITE] = **"
                         "\r\n[READ] = L=*");

    // Replies to commands that read or set a secret are masked whatever they
    // hold: the printer answers READ_PASSWORD with the bare password.
    struct SecretCase {
        std::string command, printerReply, logged;
    } secrets[] = {
        {"READ_PASSWORD", "zelt\r\n", "****\r\n"},
        {"READ_PASSWORD", "READ_PASSWORD=zelt\r\n", "READ_PASSWORD=****\r\n"},
        {"READ_DENSITY\r\nREAD_PASSWORD", "READ_DENSITY=50\r\nzelt\r\n", "READ_DENSITY=**\r\n****\r\n"},
        {"SET_PASSWORD zelt2", "zelt2", "*****"},
        {"LOGIN\r\nNAME_CRC=1\r\nPASSWORD_CRC=2", "ACCESS_LEVEL=2\r\n", "ACCESS_LEVEL=*\r\n"},
        {"SET_USER\r\nNAME_CRC=1\r\nPASSWORD_CRC=2\r\nACCESS_LEVEL=2\r\n", "OK 4711", "*******"},
    };
    for (const SecretCase& c : secrets) {
        std::filesystem::remove(CommsLogPath());
        // Wraps the reply in a class 1 frame with a seven-digit zero-padded length: a 6-byte reply
        // gets "0000006".
        Script->Reply = "^R.CS" + std::string(7 - std::to_string(c.printerReply.size()).size(), '0') +
                        std::to_string(c.printerReply.size()) + c.printerReply + CheckValue(c.printerReply);
        EXPECT_TRUE(Link.SendAndLookForReply(c.command, reply)) << c.command;
        EXPECT_EQ(reply, c.printerReply);
        std::string log = ReadLog();
        EXPECT_NE(log.find("\r\n[READ] = " + c.logged), std::string::npos) << log;
        // Neither the password nor the user number may appear anywhere in the log.
        EXPECT_EQ(log.find("zelt"), std::string::npos) << log;
        EXPECT_EQ(log.find("4711"), std::string::npos) << log;
    }

    // Nothing is logged while the box is not ticked.
    std::filesystem::remove(CommsLogPath());
    Settings.Log = false;
    Script->Reply = "^R.CS0000002OK" + CheckValue("OK");
    EXPECT_TRUE(Link.SendAndLookForReply(Version, reply));
    // With logging off, no log file is even created.
    EXPECT_FALSE(std::filesystem::exists(CommsLogPath()));
}

TEST_F(LinkTest, ChunkedWritesAreLoggedOneRecordEach)
{
    std::filesystem::remove(CommsLogPath());
    Settings.Log = true;
    PrinterModelClass = 2;
    // The password starts at byte 1990, so the 2000-byte chunk boundary cuts "SET_PASSWORD" in
    // two. It is still masked, and each chunk becomes its own WRITE record; the READ record stays
    // empty since nothing is read.
    std::string body = std::string(1990, 'a') + "SET_PASSWORD secret\r\n" + std::string(100, 'b');
    AnsiString reply;
    Link.SendNoReply(body, reply);
    std::string masked = std::string(1990, 'a') + "SET_PASSWORD ******\r\n" + std::string(100, 'b');
    EXPECT_EQ(ReadLog(), "\r\n[WRITE] = " + masked.substr(0, 2000) + "\r\n[WRITE] = " + masked.substr(2000) +
                             "\r\n[READ] = ");
}

} // namespace
