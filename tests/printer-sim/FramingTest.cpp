// The simulator's own framing, checked against byte sequences written out by
// hand (check values worked out apart from the code), so that a fault it
// might share with the program's framing cannot hide.
#include "tools/printer-sim/Framing.h"

#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace printersim;
using namespace std::string_literals;

namespace {

// A TRequest in comparable form: its status by name, its body and the raw bytes it consumed.
struct Expected {
    std::string Status;
    std::string Body;
    std::string Raw;
};

// One write to the reader: the bytes, the requests that write must give, and what Flush must
// return afterwards, where empty means nothing.
struct ReaderCase {
    const char* Name;
    int ModelClass;
    std::string Bytes;
    std::vector<Expected> Requests;
    std::string Pending = {}; // raw bytes a flush gives back as incomplete
};

// LOGIN checks to 0x17DA, "LABEL_TITLE A\r\n" to 0x6669, "A^\0B" to 0x29B8,
// "FONT_DOWNLOAD" to 0xD950, the empty body to 0xFFFF.
const ReaderCase ReaderCases[] = {
    {"Class0Plain", 0, "~1000005HELLO", {{"ok", "HELLO", "~1000005HELLO"}}},
    {"Class0EmptyBody", 0, "~1000000", {{"ok", "", "~1000000"}}},
    {"Class0GarbageBeforeStart", 0, "xx\r\n~1000003ABC", {{"ok", "ABC", "xx\r\n~1000003ABC"}}},
    {"Class0BodyHoldsStartCharacters", 0, "~1000004~1~1", {{"ok", "~1~1", "~1000004~1~1"}}},
    {"Class0LetterInLength", 0, "~100a~1000001Z", {{"bad-length", "", "~100a"}, {"ok", "Z", "~1000001Z"}}},
    {"Class0WrongHeaderByte", 0, "~2000001Z", {{"bad-header", "", "~2"}}, "000001Z"},
    {"Class0TwoInOneWrite", 0, "~1000001A~1000001B", {{"ok", "A", "~1000001A"}, {"ok", "B", "~1000001B"}}},
    {"Class1Plain", 1, "^R.CS0000005LOGIN\x17\xDA", {{"ok", "LOGIN", "^R.CS0000005LOGIN\x17\xDA"}}},
    {"Class1EmptyBody", 1, "^R.CS0000000\xFF\xFF"s, {{"ok", "", "^R.CS0000000\xFF\xFF"s}}},
    {"Class1ZeroBytesInBody",
     1,
     "^R.CS0000004A^\0B\x29\xB8"s,
     {{"ok", "A^\0B"s, "^R.CS0000004A^\0B\x29\xB8"s}}},
    {"Class1GarbageBeforeStart",
     1,
     "\0\xFF^R.CS0000005LOGIN\x17\xDA"s,
     {{"ok", "LOGIN", "\0\xFF^R.CS0000005LOGIN\x17\xDA"s}}},
    {"Class1WrongCheckValue",
     1,
     "^R.CS0000005LOGIN\x17\xDB",
     {{"bad-check-value", "LOGIN", "^R.CS0000005LOGIN\x17\xDB"}}},
    {"Class1SwappedCheckBytes",
     1,
     "^R.CS0000005LOGIN\xDA\x17",
     {{"bad-check-value", "LOGIN", "^R.CS0000005LOGIN\xDA\x17"}}},
    {"Class1LabelTypedL",
     1,
     "^RLCS0000015LABEL_TITLE A\r\n\x66\x69",
     {{"ok", "LABEL_TITLE A\r\n", "^RLCS0000015LABEL_TITLE A\r\n\x66\x69"}}},
    {"Class1LabelTypedDot",
     1,
     "^R.CS0000015LABEL_TITLE A\r\n\x66\x69",
     {{"bad-type", "LABEL_TITLE A\r\n", "^R.CS0000015LABEL_TITLE A\r\n\x66\x69"}}},
    {"Class1CommandTypedL",
     1,
     "^RLCS0000005LOGIN\x17\xDA",
     {{"bad-type", "LOGIN", "^RLCS0000005LOGIN\x17\xDA"}}},
    {"Class1FontTypedF",
     1,
     "^RFCS0000013FONT_DOWNLOAD\xD9\x50",
     {{"ok", "FONT_DOWNLOAD", "^RFCS0000013FONT_DOWNLOAD\xD9\x50"}}},
    {"Class1UnknownType", 1, "^RXCS", {{"bad-header", "", "^RX"}}, "CS"},
    {"Class1NotR", 1, "^Q", {{"bad-header", "", "^Q"}}},
    {"Class1SpaceInLength", 1, "^R.CS00 ", {{"bad-length", "", "^R.CS00 "}}},
    {"Class1CutInBody", 1, "^R.CS0000005LOG", {}, "^R.CS0000005LOG"},
    {"Class1CutInTrailer", 1, "^R.CS0000005LOGIN\x17", {}, "^R.CS0000005LOGIN\x17"},
    {"Class2TakesEverything", 2, "READ_DENSITY\r\n^~", {}, "READ_DENSITY\r\n^~"},
};

// Converts requests so gtest can compare and print them as plain strings.
std::vector<Expected> Describe(const std::vector<TRequest>& requests)
{
    std::vector<Expected> described;
    for (const TRequest& request : requests)
        described.push_back({StatusName(request.Status), request.Body, request.Raw});
    return described;
}

bool operator==(const Expected& a, const Expected& b)
{
    return a.Status == b.Status && a.Body == b.Body && a.Raw == b.Raw;
}

// gtest finds this by argument-dependent lookup and uses it for failure messages, with bodies and
// raw bytes escaped.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << "{" << e.Status << ", " << ::testing::PrintToString(e.Body) << ", "
        << ::testing::PrintToString(e.Raw) << "}";
}

class RequestReader : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(RequestReader, SplitsTheBytesIntoRequests)
{
    const ReaderCase& c = GetParam();
    TRequestReader reader(c.ModelClass);
    EXPECT_EQ(Describe(reader.Feed(c.Bytes)), c.Requests);
    auto rest = reader.Flush();
    // For classes 0 and 1 a leftover is an incomplete frame, as "000001Z" after the rejected "~2"
    // in Class0WrongHeaderByte. For higher classes the leftover is the request itself, so it is
    // ok.
    if (c.Pending.empty()) {
        EXPECT_FALSE(rest);
    } else {
        ASSERT_TRUE(rest);
        EXPECT_EQ(rest->Raw, c.Pending);
        EXPECT_EQ(StatusName(rest->Status), std::string(c.ModelClass >= 2 ? "ok" : "incomplete"));
    }
}

// The same cases, one byte per Feed, show that the reader keeps partial headers, bodies and
// trailers between calls; the flush is not checked here.
TEST_P(RequestReader, GivesTheSameRequestsFedOneByteAtATime)
{
    const ReaderCase& c = GetParam();
    TRequestReader reader(c.ModelClass);
    std::vector<TRequest> requests;
    for (char byte : c.Bytes)
        for (TRequest& request : reader.Feed(std::string(1, byte)))
            requests.push_back(std::move(request));
    EXPECT_EQ(Describe(requests), c.Requests);
}

INSTANTIATE_TEST_SUITE_P(Framing, RequestReader, ::testing::ValuesIn(ReaderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RequestReader, KeepsTheHeaderForTheReply)
{
    TRequestReader reader(1);
    auto requests = reader.Feed("^RLCS0000015LABEL_TITLE A\r\n\x66\x69");
    ASSERT_EQ(requests.size(), 1u);
    // Header holds the four characters between '^' and the length, so the reply can repeat them.
    EXPECT_EQ(requests[0].Header, "RLCS");
}

// A class 3 reader has no framing: bytes pile up across Feeds and become one request only at
// Flush, and a second Flush has nothing.
TEST(RequestReader, EndsAClass3RequestOnlyWhenFlushed)
{
    TRequestReader reader(3);
    EXPECT_TRUE(reader.Feed("READ_").empty());
    EXPECT_TRUE(reader.Feed("DENSITY").empty());
    EXPECT_TRUE(reader.Pending());
    auto request = reader.Flush();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Body, "READ_DENSITY");
    EXPECT_FALSE(reader.Pending());
    EXPECT_FALSE(reader.Flush());
}

TEST(RequestReader, TakesAOneMegabyteLabel)
{
    // The length field counts the 17-byte title line plus 1 << 20 = 1048576 bytes, 1048593 in all,
    // which still fits in seven digits.
    std::string body = "LABEL_TITLE big\r\n" + std::string(1 << 20, 'x');
    uint32_t crc = KeywordCrc(body);
    std::string frame = "^RLCS1048593" + body + char(crc >> 8) + char(crc & 0xFF);
    TRequestReader reader(1);
    std::vector<TRequest> done;
    // Fed in 4096-byte pieces, so the body spans many Feed calls.
    for (size_t at = 0; at < frame.size(); at += 4096)
        for (TRequest& request : reader.Feed(std::string_view(frame).substr(at, 4096)))
            done.push_back(std::move(request));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(StatusName(done[0].Status), std::string("ok"));
    EXPECT_EQ(done[0].Body, body);
}

// One reply case: the model class, the body, the request header to repeat, how to damage the
// frame, and the exact frame expected.
struct ReplyCase {
    const char* Name;
    int ModelClass;
    std::string Body;
    std::string Header;
    TReplyShape Shape;
    std::string Frame;
};

// Each helper sets one field of a default shape. Garbage is sent before the frame, as in
// "##~1000002OK".
TReplyShape Garbage(std::string bytes)
{
    TReplyShape shape;
    shape.Garbage = std::move(bytes);
    return shape;
}

// An 'x' takes the place of the first length digit, as in "~1x00002OK".
TReplyShape BadLength()
{
    TReplyShape shape;
    shape.BadLength = true;
    return shape;
}

// The check bytes are sent complemented: 0x223F for "abc" goes out as 0xDDC0.
TReplyShape BadCheck()
{
    TReplyShape shape;
    shape.BadCheckValue = true;
    return shape;
}

// Only the first `at` bytes are kept. Cut(5) leaves "~1000", and Cut(15) drops the two check bytes
// of a 15-byte class 1 frame; a cut past the end changes nothing.
TReplyShape Cut(size_t at)
{
    TReplyShape shape;
    shape.CutAt = at;
    return shape;
}

// "abc" checks to 0x223F, "OK" to 0x0020.
const ReplyCase ReplyCases[] = {
    {"Class0", 0, "OK", "", {}, "~1000002OK"},
    {"Class0Empty", 0, "", "", {}, "~1000000"},
    {"Class0Acknowledgement", 0, "\x1bZOK", "", {}, "~1000004\x1bZOK"},
    {"Class1", 1, "abc", "R.CS", {}, "^R.CS0000003abc\x22\x3F"},
    {"Class1OK", 1, "OK", "R.CS", {}, "^R.CS0000002OK\x00\x20"s},
    {"Class1Empty", 1, "", "R.CS", {}, "^R.CS0000000\xFF\xFF"},
    {"Class1RepeatsTheRequestHeader", 1, "abc", "RLCS", {}, "^RLCS0000003abc\x22\x3F"},
    {"Class1WithoutARequestHeader", 1, "abc", "", {}, "^R.CS0000003abc\x22\x3F"},
    {"Class2Bare", 2, "abc", "", {}, "abc"},
    {"Class3Bare", 3, "\x1bZOK", "", {}, "\x1bZOK"},
    {"Class0Garbage", 0, "OK", "", Garbage("##"), "##~1000002OK"},
    {"Class2Garbage", 2, "OK", "", Garbage("##"), "##OK"},
    {"Class0BadLength", 0, "OK", "", BadLength(), "~1x00002OK"},
    {"Class1BadLength", 1, "abc", "R.CS", BadLength(), "^R.CSx000003abc\x22\x3F"},
    {"Class1BadCheckValue", 1, "abc", "R.CS", BadCheck(), "^R.CS0000003abc\xDD\xC0"},
    {"Class0Cut", 0, "OK", "", Cut(5), "~1000"},
    {"Class1CutBeforeTrailer", 1, "abc", "R.CS", Cut(15), "^R.CS0000003abc"},
    {"CutBeyondTheEnd", 0, "OK", "", Cut(99), "~1000002OK"},
};

class ReplyFramer : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyFramer, FramesTheBodyByteForByte)
{
    const ReplyCase& c = GetParam();
    EXPECT_EQ(FrameReply(c.ModelClass, c.Body, c.Header, c.Shape), c.Frame);
}

INSTANTIATE_TEST_SUITE_P(Framing, ReplyFramer, ::testing::ValuesIn(ReplyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Six length digits can say at most 999999, so a body of 1000000 bytes is cut to 999999, and the
// frame is the 8-byte header plus those bytes.
TEST(ReplyFramer, CutsABodyLongerThanTheLengthFieldCanSay)
{
    std::string frame = FrameReply(0, std::string(1000000, 'x'));
    EXPECT_EQ(frame.substr(0, 8), "~1999999");
    EXPECT_EQ(frame.size(), 8u + 999999u);
}

// 'F' for a body starting with FONT_DOWNLOAD, and 'L' for LABEL_TITLE or MULTIPLE_LABELS. Anything
// else gives '.', including a cut-short keyword and the empty body.
TEST(MessageType, FollowsTheStartOfTheBody)
{
    EXPECT_EQ(MessageType("FONT_DOWNLOAD\r\n  NAME=A"), 'F');
    EXPECT_EQ(MessageType("LABEL_TITLE x"), 'L');
    EXPECT_EQ(MessageType("MULTIPLE_LABELS\r\n"), 'L');
    EXPECT_EQ(MessageType("READ_DENSITY"), '.');
    EXPECT_EQ(MessageType("FONT_DOWNLOA"), '.');
    EXPECT_EQ(MessageType(""), '.');
}

} // namespace
