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
        EXPECT_EQ(ReplyLengthLimit(c.ModelClass, c.Command), c.Limit)
            << c.Command << " class " << c.ModelClass;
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
