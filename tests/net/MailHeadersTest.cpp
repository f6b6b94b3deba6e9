// Addresses, header encodings, dates and SMTP reply lines.
#include "net/MailHeaders.h"
#include "net/SmtpReply.h"
#include "platform/rtl/DateTime.h"
#include "tests/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <vector>

namespace {

TEST(MailAddresses, ParseEmailTakesEveryFormUsersType)
{
    // Each case gives the name and address ParseEmail must split out. Double or single quotes
    // around a name are dropped, a bare word before a bare address becomes the name, and brackets
    // alone leave the name empty. An unclosed double quote gives no name and keeps everything
    // after it, brackets included, as the address.
    struct Case {
        const char* text;
        const char* name;
        const char* address;
    } cases[] = {
        {"John Doe <john@example.com>", "John Doe", "john@example.com"},
        {"  \"Doe, John\" <john@example.com>", "Doe, John", "john@example.com"},
        {"'Monitor' monitor@plant.local", "Monitor", "monitor@plant.local"},
        {"john@example.com", "", "john@example.com"},
        {"<john@example.com>", "", "john@example.com"},
        {"john john@example.com", "john", "john@example.com"},
        {"\"unterminated <a@b>", "", "unterminated <a@b>"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        AnsiString name, address;
        ParseEmail(c.text, name, address);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(address, c.address) << c.text;
    }
}

TEST(MailAddresses, ListsSplitOutsideQuotesAndFold)
{
    TStringList items;
    // Semicolons and commas both separate items, blanks around items are trimmed and empty items
    // vanish, but the comma inside the quoted name stays in its item.
    SplitAddressList(" a@x ; \"Doe, J\" <j@x>,, b@x;", items);
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Strings(0), "a@x");
    EXPECT_EQ(items.Strings(1), "\"Doe, J\" <j@x>");
    EXPECT_EQ(items.Strings(2), "b@x");

    TStringList header;
    // Each address goes on its own list entry: the first after the header name and a blank, later
    // ones after a tab, and every one but the last ends in a comma.
    AddAddressHeader(header, "To:", "a@x; b@x ;c@x", "iso-8859-1");
    ASSERT_EQ(header.Count(), 3);
    EXPECT_EQ(header.Strings(0), "To: a@x,");
    EXPECT_EQ(header.Strings(1), "\tb@x,");
    EXPECT_EQ(header.Strings(2), "\tc@x");
}

TEST(MailHeaders, LineBreaksAreFound)
{
    // Each of CR LF, a bare LF and a bare CR counts as a break.
    EXPECT_FALSE(HasLineBreak("plain subject"));
    EXPECT_TRUE(HasLineBreak("subject\r\nBcc: victim@x"));
    EXPECT_TRUE(HasLineBreak("bare\nLF"));
    EXPECT_TRUE(HasLineBreak("bare\rCR"));
}

// What Python's email package makes of our encoded words and parameters.
TEST(MailHeaders, EncodedWordsAndParametersReadBackInPython)
{
    // Each case pairs raw bytes in their charset with the UTF-8 the reader must get. Only the
    // Latin-1 case differs between the two, the UTF-8 case is long enough that it must fold, and
    // the last looks like an encoded word but must come through as written.
    struct Case {
        std::string value;
        std::string charset;
        std::string unicode; // UTF-8 of what the reader must see
    } cases[] = {
        {"Plain ASCII subject", "iso-8859-1", "Plain ASCII subject"},
        {"Temp\xe9rature \xe9lev\xe9"
         "e",
         "iso-8859-1",
         "Temp\xc3\xa9rature \xc3\xa9lev\xc3\xa9"
         "e"},
        {"Dr\xc3\xbc"
         "cker " +
             std::string(120, 'x') + " \xe6\x9c\xaa\xe6\x8e\xa5\xe7\xb6\x9a",
         "utf-8",
         "Dr\xc3\xbc"
         "cker " +
             std::string(120, 'x') + " \xe6\x9c\xaa\xe6\x8e\xa5\xe7\xb6\x9a"},
        {"looks =?like?= a word", "us-ascii", "looks =?like?= a word"},
    };
    // The script drops each CR LF to unfold, decodes the encoded words and prints each result as
    // hex of its UTF-8, so every case is one token without blanks that `lines >> hex` can read.
    std::string script = R"(
import sys
from email.header import decode_header, make_header
for encoded in sys.argv[1:]:
    print(str(make_header(decode_header(encoded.replace('\r\n', '')))).encode('utf-8').hex())
)";
    std::vector<std::string> arguments;
    for (const Case& c : cases) {
        AnsiString encoded = EncodeHeaderText(c.value, c.charset);
        // No line of the folded value goes past 78 characters plus "Subject: ".
        size_t at = 0;
        // Walks the CR LF separated pieces of the encoded value and checks each is at most 76
        // characters; the last piece has no CR LF and ends the walk.
        while (at < encoded.size()) {
            size_t end = encoded.find("\r\n", at);
            EXPECT_LE((end == AnsiString::npos ? encoded.size() : end) - at, 76u) << encoded;
            if (end == AnsiString::npos)
                break;
            at = end + 2;
        }
        // Decoding our own output must give back the original bytes in their own charset, not
        // their UTF-8 form.
        EXPECT_EQ(DecodeHeaderText(encoded), c.value);
        arguments.push_back(encoded);
    }
    int exitCode = -1;
    std::string output = nettest::RunPython(script, arguments, &exitCode);
    ASSERT_EQ(exitCode, 0);
    std::istringstream lines(output);
    for (const Case& c : cases) {
        std::string hex;
        lines >> hex;
        std::string decoded;
        // Every two hex digits make one byte, so the UTF-8 bytes Python printed are rebuilt here.
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            decoded.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
        EXPECT_EQ(decoded, c.unicode);
    }

    // Quotes inside a value get a backslash, CR and LF are dropped, and a byte above 127 switches
    // to the name*= form with the charset, an empty language and percent escapes.
    EXPECT_EQ(MimeParameter("filename", "report \"final\".txt", "iso-8859-1"),
              "filename=\"report \\\"final\\\".txt\"");
    EXPECT_EQ(MimeParameter("filename", "evil\r\nBcc: x.txt", "iso-8859-1"), "filename=\"evilBcc: x.txt\"");
    EXPECT_EQ(MimeParameter("filename", "r\xe9sum\xe9.txt", "iso-8859-1"),
              "filename*=iso-8859-1''r%E9sum%E9.txt");
    // An ASCII name stays as written, while a name with a byte above 127 becomes a Base64 encoded
    // word and the bracketed address stays plain.
    EXPECT_EQ(EncodeAddress("John <j@x>", "iso-8859-1"), "John <j@x>");
    EXPECT_EQ(EncodeAddress("Jos\xe9 <j@x>", "iso-8859-1"), "=?iso-8859-1?B?Sm9z6Q==?= <j@x>");
    // A name with a word longer than a line becomes encoded words; one whose
    // words fit stays as written, and so does a long address, which no fold
    // or encoding may change.
    EXPECT_EQ(EncodeAddress("\"Doe, John\" <j@x>", "utf-8", 6), "\"Doe, John\" <j@x>");
    // rfind starting at position 0 can only match at the start, so this checks that the result
    // begins with an encoded word.
    EXPECT_EQ(EncodeAddress(std::string(80, 'x') + " <j@x>", "utf-8", 6).rfind("=?utf-8?B?", 0), 0u);
    const std::string longAddress = std::string(100, 'a') + "@x";
    EXPECT_EQ(EncodeAddress("Doe <" + longAddress + ">", "utf-8", 6), "Doe <" + longAddress + ">");
}

// The lines of a header as it goes out: split at each CR LF.
std::vector<std::string> PhysicalLines(const std::string& text)
{
    // The piece after the last break is always pushed, so an empty text or one ending in CR LF
    // yields a final empty line.
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        const size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            return lines;
        at = end + 2;
    }
}

// Address lists whose names are of every length and kind (a run without a
// blank, words, letters beyond ASCII, all mixed) go out in lines of at most
// 78 characters, and each name decodes to what was given. Seeded; the seed
// is printed on failure.
TEST(MailHeaders, AddressHeadersFoldWithinTheirLinesAndDecodeBack)
{
    const unsigned seed = std::random_device{}();
    // SCOPED_TRACE attaches the seed to every failed assertion in this scope, so the failing lists
    // can be rebuilt with that seed.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<std::string> pieces = {"x",
                                             "Printer",
                                             "monitor",
                                             "\xC3\x9C"
                                             "berwachung",
                                             "\xE6\x9C\xAA\xE6\x8E\xA5",
                                             "3",
                                             "Halle-7"};
    // pick(n) draws uniformly from 0 to n - 1, so n must be at least 1.
    auto pick = [&](size_t below) { return std::uniform_int_distribution<size_t>(0, below - 1)(random); };
    for (int round = 0; round < 200; ++round) {
        std::vector<std::string> names;
        std::string value;
        const size_t items = 1 + pick(6);
        for (size_t i = 0; i < items; ++i) {
            std::string name;
            // One name in four draws a length below 6000 and the rest below 120. Pieces are added
            // until the length is reached, so a name can overshoot by one piece, and a length of 0
            // leaves it empty.
            const size_t length = pick(4) == 0 ? pick(6000) : pick(120);
            // Two names in three put a blank between pieces; the rest are one unbroken run.
            const bool blanks = pick(3) != 0;
            while (name.size() < length) {
                if (!name.empty() && blanks)
                    name += ' ';
                name += pieces[pick(pieces.size())];
            }
            names.push_back(name);
            const std::string address = "a" + std::to_string(i) + "@plant.example";
            // An empty name leaves a bare address, so lists mix both forms, joined with ", ".
            value += (i ? ", " : "") + (name.empty() ? address : name + " <" + address + ">");
        }
        for (const char* header : {"To:", "Cc:", "Reply-To:"}) {
            TStringList list;
            AddAddressHeader(list, header, value, "utf-8");
            // The list must hold exactly one entry per item, however long its name; FoldHeaderLine
            // then breaks each entry into physical lines.
            ASSERT_EQ(list.Count(), int(items));
            for (int i = 0; i < list.Count(); ++i) {
                const std::string folded = FoldHeaderLine(list.Strings(i));
                for (const std::string& line : PhysicalLines(folded))
                    ASSERT_LE(line.size(), MaxHeaderLine) << line;
                // Unfolded, without the header's name and the list's comma.
                std::string item;
                // Joining the physical lines with their CR LF removed undoes the fold.
                for (const std::string& line : PhysicalLines(folded))
                    item += line;
                // Strips the header name and its blank from the first entry or the leading tab
                // from the others, then the trailing comma from all but the last.
                item = item.substr(i == 0 ? std::strlen(header) + 1 : 1);
                if (i + 1 < list.Count())
                    item.pop_back();
                // rfind finds the last " <", the one before the address. An item without it had an
                // empty name, which must decode to an empty string.
                const size_t open = item.rfind(" <");
                const std::string name = open == std::string::npos ? std::string() : item.substr(0, open);
                EXPECT_EQ(DecodeHeaderText(name), names[size_t(i)]) << item;
            }
        }
    }
}

// A parameter too long for its line goes out as numbered pieces, each line
// within 78 characters with its ";", and Python's email package joins and
// decodes them to the name given: ASCII with quotes and backslashes, Latin-1,
// UTF-8 with letters of two and three bytes.
TEST(MailHeaders, LongParametersContinueAndReadBackInPython)
{
    struct Case {
        std::string value;
        std::string charset;
        std::string unicode;
    };
    std::string utf8;
    // Repeats the piece until the name holds at least 230 bytes, so it cannot fit on one line.
    while (utf8.size() < 230)
        utf8 += "Pr\xC3\xBC"
                "fung \xE6\x9C\xAA\xE6\x8E\xA5 ";
    utf8 += ".txt";
    std::string latin1 = "Pr\xfc"
                         "fbericht " +
                         std::string(100, '\xe9') + ".txt";
    // latin1AsUtf8 is what the reader must produce for latin1: the same text with each byte above
    // 127 written as its two-byte UTF-8 form.
    std::string latin1AsUtf8 = "Pr\xc3\xbc"
                               "fbericht ";
    for (int i = 0; i < 100; ++i)
        latin1AsUtf8 += "\xc3\xa9";
    latin1AsUtf8 += ".txt";
    const std::string ascii = std::string(150, 'r') + " \"final\" \\ report.txt";
    const Case cases[] = {
        {ascii, "utf-8", ascii}, {latin1, "iso-8859-1", latin1AsUtf8}, {utf8, "utf-8", utf8}};
    // Python places the parameter on a tab-indented second line of Content-Disposition, and
    // get_filename joins the numbered pieces and decodes the charset. The name is printed as hex
    // so that each one is a single token.
    std::string script = R"(
import sys
import email
for parameter in sys.argv[1:]:
    message = email.message_from_string('Content-Type: application/octet-stream\r\n'
                                        'Content-Disposition: attachment;\r\n\t' + parameter + '\r\n\r\nx\r\n')
    print(message.get_filename().encode('utf-8').hex())
)";
    std::vector<std::string> arguments;
    for (const Case& c : cases) {
        const std::string parameter = MimeParameter("filename", c.value, c.charset);
        const std::vector<std::string> lines = PhysicalLines(parameter);
        for (size_t i = 0; i < lines.size(); ++i) {
            // The first line is measured with the tab the header gives it and the last with the
            // ";" that follows it, so each is checked as it sits in the header.
            const std::string line = (i == 0 ? "\t" : "") + lines[i] + (i + 1 < lines.size() ? "" : ";");
            EXPECT_LE(line.size(), MaxHeaderLine) << line;
        }
        // Every case must split into more than one piece.
        EXPECT_GT(lines.size(), 1u) << parameter;
        arguments.push_back(parameter);
    }
    int exitCode = -1;
    const std::string output = nettest::RunPython(script, arguments, &exitCode);
    ASSERT_EQ(exitCode, 0) << output;
    std::istringstream hexes(output);
    for (const Case& c : cases) {
        std::string hex, decoded;
        hexes >> hex;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            decoded.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
        EXPECT_EQ(decoded, c.unicode);
    }
    // A short ASCII value stays a single quoted parameter.
    EXPECT_EQ(MimeParameter("filename", "short.txt", "utf-8"), "filename=\"short.txt\"");
}

TEST(MailHeaders, DecodesQAndBWordsAndKeepsTheRest)
{
    AnsiString charset;
    // The Q word turns "_" into a blank and =XX into bytes. The two encoded words, separated only
    // by a blank, join without it ("lait!"), while plain text after a word keeps its blank.
    EXPECT_EQ(DecodeHeaderText("=?utf-8?Q?caf=C3=A9_au_lait?= =?utf-8?B?IQ==?= done", &charset),
              "caf\xc3\xa9 au lait! done");
    // The charset argument reports the charset of the decoded words.
    EXPECT_EQ(charset, "utf-8");
    EXPECT_EQ(DecodeHeaderText("no words here"), "no words here");
    // Malformed input, whether an unfinished word or an unknown encoding letter, passes through
    // unchanged.
    EXPECT_EQ(DecodeHeaderText("=?broken"), "=?broken");
    EXPECT_EQ(DecodeHeaderText("=?x?Z?abc?="), "=?x?Z?abc?=");
}

TEST(MailHeaders, DateIsUtcWithTheZoneBias)
{
    // 10:00 local time in a zone 60 minutes ahead of UTC (bias -60).
    TDateTime local = EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0);
    // UTC is local time plus the bias in minutes: 10:00 + (-60) = 09:00.
    EXPECT_EQ(Rfc822DateTime(local, -60), "Tue, 5 Mar 2024 09:00:00 GMT");
    EXPECT_EQ(Rfc822DateTime(local, 0), "Tue, 5 Mar 2024 10:00:00 GMT");
    // Across midnight and a year.
    EXPECT_EQ(Rfc822DateTime(EncodeDate(2023, 12, 31) + EncodeTime(23, 30, 0, 0), -60 * -1),
              "Mon, 1 Jan 2024 00:30:00 GMT");
    // 00:15:59.999 plus 60 minutes is 01:15:59.999, which must come out as 01:16:00, so the
    // milliseconds round up here rather than being cut off.
    EXPECT_EQ(Rfc822DateTime(EncodeDate(2024, 1, 1) + EncodeTime(0, 15, 59, 999), 60),
              "Mon, 1 Jan 2024 01:16:00 GMT");
}

TEST(SmtpReplies, StatusCodesAndContinuations)
{
    struct Case {
        const char* line;
        int code;
        bool continuation;
    } cases[] = {
        {"250 OK", 250, false},      {"250-First line", 250, true},
        {"  354 go on", 354, false}, {"220", 220, false},
        {"garbage", 0, false},       {"", 0, false},
        {"-5", -5, false},           {"99999999999 x", 999999999, false},
    };
    for (const Case& c : cases) {
        // continuation starts true, so each case also shows that the function sets it to false.
        bool continuation = true;
        EXPECT_EQ(SmtpReplyCode(c.line, continuation), c.code) << c.line;
        EXPECT_EQ(continuation, c.continuation) << c.line;
    }
}

TEST(SmtpReplies, AuthMechanismsFromEhloLines)
{
    TStringList list;
    // Mechanisms from several EHLO lines gather in one list, upper-cased and each kept once. The
    // "AUTH " and "AUTH=" forms both count, and lines for other keywords or with no keyword add
    // nothing.
    SmtpAuthMechanisms("250-AUTH LOGIN PLAIN", list);
    SmtpAuthMechanisms("250-AUTH=LOGIN", list);
    SmtpAuthMechanisms("250 auth cram-md5  plain", list);
    SmtpAuthMechanisms("250-SIZE 1000", list);
    SmtpAuthMechanisms("250", list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), "LOGIN");
    EXPECT_EQ(list.Strings(1), "PLAIN");
    EXPECT_EQ(list.Strings(2), "CRAM-MD5");
    // STARTTLS matches in either case only as a whole word; a longer word that starts with it does
    // not count.
    EXPECT_TRUE(SmtpAnnouncesStartTls("250-STARTTLS"));
    EXPECT_TRUE(SmtpAnnouncesStartTls("250 starttls"));
    EXPECT_FALSE(SmtpAnnouncesStartTls("250-STARTTLSX"));
    EXPECT_FALSE(SmtpAnnouncesStartTls("250-SIZE"));
}

TEST(SmtpReplies, LineBufferSplitsAndRefusesEndlessLines)
{
    TSmtpLineBuffer buffer;
    // Append reports how many bytes it took: all 15 here, leaving "250 tw" waiting for its CR LF.
    EXPECT_EQ(buffer.Append("250-one\r\n250 tw", 15), 15);
    AnsiString line;
    ASSERT_TRUE(buffer.NextLine(line));
    EXPECT_EQ(line, "250-one");
    // A partial line is not handed out until its CR LF arrives.
    EXPECT_FALSE(buffer.NextLine(line));
    buffer.Append("o\r\n", 3);
    ASSERT_TRUE(buffer.NextLine(line));
    EXPECT_EQ(line, "250 two");
    EXPECT_FALSE(buffer.Overflowed());

    std::string flood(TSmtpLineBuffer::Capacity + 100, 'x');
    // A run with no line break is taken only up to Capacity bytes. The buffer then reports
    // overflow, gives no line and holds nothing.
    EXPECT_EQ(buffer.Append(flood.data(), int(flood.size())), TSmtpLineBuffer::Capacity);
    EXPECT_FALSE(buffer.NextLine(line));
    EXPECT_TRUE(buffer.Overflowed());
    EXPECT_EQ(buffer.Count(), 0);
}

} // namespace
