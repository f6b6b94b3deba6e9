#include "link/PrinterFraming.h"

#include "link/CommsLog.h"
#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

AnsiString Crc(const AnsiString& body)
{
    uint32_t crc = KeywordCrc(body);
    return AnsiString{char(crc >> 8), char(crc & 0xFF)};
}

TEST(PrinterFraming, HeadersAndTrailers)
{
    struct Case {
        int modelClass;
        AnsiString body, header;
        bool trailer;
    } cases[] = {
        {0, "READ_PRINTER_VERSION", "~1000020", false},
        {1, "READ_PRINTER_VERSION", "^R.CS0000020", true},
        {1, "LABEL_TITLE=Box\r\n", "^RLCS0000017", true},
        {1, "MULTIPLE_LABELS\r\n", "^RLCS0000017", true},
        {1, "FONT_DOWNLOAD NAME=A\r\n", "^RFCS0000022", true},
        {1, "LABEL_TITL", "^R.CS0000010", true}, // too short to be a label
        {1, "", "^R.CS0000000", true},
        {0, "", "~1000000", false},
        {0, AnsiString(123456, 'x'), "~1123456", false},
        {2, "PRINT", "", false},
        {3, "PRINT", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameHeader(c.modelClass, c.body), c.header) << c.modelClass << " " << c.body.substr(0, 20);
        EXPECT_EQ(FrameTrailer(c.modelClass, c.body), c.trailer ? Crc(c.body) : AnsiString())
            << c.modelClass << " " << c.body.substr(0, 20);
    }
    // High byte first.
    EXPECT_EQ(FrameTrailer(1, "abc"), AnsiString("\x22\x3F"));
    EXPECT_EQ(FrameTypeCharacter("FONT_DOWNLOADX"), 'F');
    EXPECT_EQ(FrameTypeCharacter("font_download"), '.');
}

// What a reply may announce: a read of values a few kilobytes a value,
// pictures, scope data and everything else what the frame can say.
TEST(PrinterFraming, ReplyLengthLimitsFollowWhatTheCommandReads)
{
    const struct {
        const char* Command;
        int ModelClass;
        size_t Limit;
    } cases[] = {
        {"READ_PRINTER_VERSION", 1, ReadValueReplyRoom},
        {"READ_LED_STATUS\r\nREAD_PRINTER_TYPE\r\n  READ_DENSITY\r\n", 1, 3 * ReadValueReplyRoom},
        {"\x1BR9800", 1, ReadValueReplyRoom},
        {"READ_PRINTER_VERSION", 0, ReadValueReplyRoom},
        {"READ_POSTVIEW_1TO1", 1, 9999999},
        {"READ_POSTVIEW_8TO1", 0, 999999},
        {"READ_SCOPE_DATA", 1, 9999999},
        {"READ_DENSITY\r\nSET_DENSITY 50", 1, 9999999},
        {"LABEL_TITLE A\r\nLABEL_WIDTH 100", 1, 9999999},
        {"", 1, 9999999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyLengthLimit(c.ModelClass, c.Command), c.Limit) << c.Command << " class " << c.ModelClass;
}

TEST(PrinterFraming, ReplyMarkers)
{
    struct Case {
        AnsiString reply, stripped;
        bool error;
    } cases[] = {
        {"\x1BZOK", "", false},
        {"\x1BZOKREADY", "READY", false},
        {"ZOK", "ZOK", false},
        {"\x1BZO", "\x1BZO", false},
        {"ERROR: unknown command", "ERROR: unknown command", true},
        {"PARSER ERROR: line 3", "PARSER ERROR: line 3", true},
        {" ERROR:", " ERROR:", false},
        {"ERROR", "ERROR", false},
    };
    for (const Case& c : cases) {
        AnsiString reply = c.reply;
        StripReplyAcknowledge(reply);
        EXPECT_EQ(reply, c.stripped);
        EXPECT_EQ(IsErrorReply(c.reply), c.error) << c.reply;
    }
    EXPECT_TRUE(StripsReplyAcknowledge(0));
    EXPECT_FALSE(StripsReplyAcknowledge(1));
    EXPECT_TRUE(StripsReplyAcknowledge(2));
    EXPECT_TRUE(StripsReplyAcknowledge(3));
}

TEST(CommsLog, SecretsAreMaskedAndTheLengthKept)
{
    struct Case {
        AnsiString text, masked;
    } cases[] = {
        {"SET_PASSWORD secret", "SET_PASSWORD ******"},
        {"SET_PASSWORD=pw\r\nSET_SPEED 300", "SET_PASSWORD=**\r\nSET_SPEED 300"},
        {"LOGIN\r\nNAME_CRC=57393\r\nPASSWORD_CRC=8767", "LOGIN\r\nNAME_CRC=*****\r\nPASSWORD_CRC=****"},
        {"READ_PASSWORD=abc\r\n", "READ_PASSWORD=***\r\n"},
        {"READ_PASSWORD", "READ_PASSWORD"},
        {"SET_USER\r\nNAME_CRC=1\r\nPASSWORD_CRC=2\r\nACCESS_LEVEL=3\r\nSET_USER\r\nNAME_CRC=44\r\n",
         "SET_USER\r\nNAME_CRC=*\r\nPASSWORD_CRC=*\r\nACCESS_LEVEL=3\r\nSET_USER\r\nNAME_CRC=**\r\n"},
        {"SET_PASSWORD ", "SET_PASSWORD "},
        {"READ_PRINTER_VERSION", "READ_PRINTER_VERSION"},
        // Keys within a masked value, and again on the next line.
        {"PASSWORD=a PASSWORD=b\r\nPASSWORD=cd", "PASSWORD=************\r\nPASSWORD=**"},
        {"PASSWORD=PASSWORD=", "PASSWORD=*********"},
        {"SET_PASSWORD PASSWORD=x\nNAME_CRC=7", "SET_PASSWORD **********\nNAME_CRC=*"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MaskSecrets(c.text), c.masked) << c.text;
        EXPECT_EQ(MaskSecrets(c.text).size(), c.text.size());
    }
}

// A reply of "PASSWORD=" repeated to the largest a printer may send: every
// byte after the first key is masked, in time that grows with the reply (a
// search from each key to the end of its line would take most of an hour).
TEST(CommsLog, TenMegabytesOfKeysAreMaskedInOnePass)
{
    AnsiString reply;
    while (reply.size() < 10u * 1000 * 1000)
        reply += "PASSWORD=";
    const AnsiString masked = MaskReply("READ_PRINTER_TYPE", reply);
    ASSERT_EQ(masked.size(), reply.size());
    EXPECT_EQ(masked.substr(0, 9), "PASSWORD=");
    EXPECT_EQ(masked.find_first_not_of('*', 9), AnsiString::npos);
    // Line by line: each line's first key opens its mask.
    AnsiString lines;
    for (int i = 0; i < 200000; ++i)
        lines += "PASSWORD=PASSWORD=\r\n";
    const AnsiString maskedLines = MaskSecrets(lines);
    EXPECT_EQ(maskedLines.substr(0, 40), "PASSWORD=*********\r\nPASSWORD=*********\r\n");
    EXPECT_EQ(maskedLines.size(), lines.size());
}

// What a printer or a file sends, as a box, a caption or a line shows it:
// masked as the log masks it, control bytes as escapes, cut to its room.
TEST(CommsLog, ShownTextIsMaskedEscapedAndCut)
{
    const std::u16string ellipsis = u"\u2026";
    const struct {
        const char* Name;
        AnsiString Text;
        TShownLines Lines;
        std::u16string Shown;
    } cases[] = {
        {"Plain", "ERROR:LABEL MEMORY FULL\r\n", TShownLines::One, u"ERROR:LABEL MEMORY FULL"},
        {"Password", "ERROR:PASSWORD=hunter2\r\n", TShownLines::One, u"ERROR:PASSWORD=*******"},
        {"PasswordInABox", "ERROR:X\r\nPASSWORD_CRC=1234\r\n", TShownLines::Kept,
         u"ERROR:X\nPASSWORD_CRC=****"},
        {"ControlBytes", AnsiString("A\x1B" "B\x07" "C\0D\x7F", 8), TShownLines::One,
         u"A\\x1BB\\x07C\\x00D\\x7F"},
        {"LinesOnOneLine", "A\r\nB\tC", TShownLines::One, u"A\\r\\nB\\tC"},
        {"LoneCarriageReturnInABox", "A\rB", TShownLines::Kept, u"A\\rB"},
        {"LongLine", AnsiString(5000, 'x'), TShownLines::One, std::u16string(ShownTextLimit, u'x') + ellipsis},
        {"LongBox", AnsiString(5000, 'x'), TShownLines::Kept,
         std::u16string(ShownBoxTextLimit, u'x') + ellipsis},
        {"Empty", "", TShownLines::Kept, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShownText(c.Text, c.Lines), WideString(c.Shown));
    }

    // A hundred thousand lines: a box of a dozen.
    AnsiString lines;
    for (int i = 0; i < 100000; ++i)
        lines += "ERROR:1 NOT KNOWN COMMAND\r\n";
    const WideString box = ShownText(lines, TShownLines::Kept);
    EXPECT_EQ(std::count(box.begin(), box.end(), u'\n'), long(ShownLineLimit - 1));
    EXPECT_EQ(box.back(), u'\u2026');
    // Ten megabytes of control bytes: each escape is counted in the room.
    const WideString escaped = ShownText(AnsiString(10u << 20, '\x1B'));
    EXPECT_LE(escaped.size(), ShownTextLimit + 1);
    EXPECT_EQ(escaped.substr(0, 8), u"\\x1B\\x1B");
}

TEST(CommsLog, AppendsRecordsToAPrivateFile)
{
    std::filesystem::remove(CommsLogPath());
    ASSERT_TRUE(AppendCommsLog(WriteRecordMark, "abc"));
    ASSERT_TRUE(AppendCommsLog(ReadRecordMark, AnsiString("x\0y", 3)));
    std::ifstream in(CommsLogPath(), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), AnsiString("\r\n[WRITE] = abc\r\n[READ] = x\0y", 29));
    struct stat info {};
    ASSERT_EQ(::stat(CommsLogPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // An older log that others could read is made private.
    ::chmod(CommsLogPath().c_str(), 0644);
    ASSERT_TRUE(AppendCommsLog(WriteRecordMark, ""));
    ::stat(CommsLogPath().c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

} // namespace
