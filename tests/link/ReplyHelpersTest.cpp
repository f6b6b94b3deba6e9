#include "link/ReplyHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyValue, OnePairReplies)
{
    struct Case {
        AnsiString reply, value;
    } cases[] = {
        {"PRINTER_VERSION=1.23\r\n", "1.23"},
        {"\r\nDENSITY=80", "80"},
        {"ABC", "ABC"},
        {"A=1\r\nB=2", "1B=2"}, // only the first line break goes
        {"KEY=a=b", "a=b"},
        {"", ""},
        {"=", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplyValue(c.reply), c.value) << c.reply;
}

TEST(ReplyField, WholeKeysAtLineStarts)
{
    const AnsiString batch =
        "PRINTHEAD_TYPE=NEAR EDGE\r\nTYPE=53\r\nA=1\r\nFOIL_LEFT=250\r\nTITLE=READ_ID=X\r\n"
        "READ_ID=7\r\nEMPTY=\r\nLAST=end";
    struct Case {
        AnsiString key;
        bool present;
        AnsiString value;
    } cases[] = {
        {"FOIL_LEFT", true, "250"},
        {"TYPE", true, "53"}, // not the end of PRINTHEAD_TYPE
        {"PRINTHEAD_TYPE", true, "NEAR EDGE"},
        {"READ_ID", true, "7"}, // not the text inside the TITLE value
        {"A", true, "1"},
        {"EMPTY", true, ""},
        {"LAST", true, "end"}, // no CR after it: ends at the end of the reply
        {"MISSING", false, ""},
        {"FOIL", false, ""}, // a key must be followed by "="
        {"LEFT", false, ""},
    };
    for (const Case& c : cases) {
        AnsiString value = "unchanged";
        EXPECT_EQ(FindReplyField(batch, c.key, value), c.present) << c.key;
        EXPECT_EQ(ReplyField(batch, c.key), c.value) << c.key;
    }
}

TEST(ReplyField, LongRepliesAndOddLineEnds)
{
    // Beyond 64 KiB the position of a key is still found.
    AnsiString reply(70000, 'x');
    reply += "\r\nFAR=yes\r\n";
    EXPECT_EQ(ReplyField(reply, "FAR"), "yes");
    EXPECT_EQ(ReplyField("K=v\nL=w", "L"), "w");
    EXPECT_EQ(ReplyField("K=v\nL=w", "K"), "v");
    EXPECT_EQ(ReplyField("", "K"), "");
    EXPECT_EQ(ReplyField("K=", "K"), "");
}

} // namespace
