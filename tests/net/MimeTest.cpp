// MD5, Base64, quoted-printable and the small MIME helpers: the RFC
// examples, then random data checked against Python's own hashlib, base64
// and quopri.
#include "net/Md5.h"
#include "net/MimeUtils.h"
#include "platform/rtl/StrUtils.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

// Two lower-case digits per byte, high nibble first; each char is read as unsigned, so a byte
// above 127 still indexes within the table.
std::string Hex(const std::string& bytes)
{
    static const char Digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(Digits[c >> 4]);
        out.push_back(Digits[c & 15]);
    }
    return out;
}

// Keeps the low eight bits of each engine output, so a fixed seed gives the same bytes on every
// run.
std::string RandomBytes(std::mt19937& random, size_t length)
{
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = char(random() & 0xFF);
    return bytes;
}

TEST(Md5, Rfc1321TestSuite)
{
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    // StrMD5 must return upper-case hex, as the expected digests are written.
    for (const Case& c : cases)
        EXPECT_EQ(StrMD5(c.text), c.digest) << c.text;
}

TEST(Md5, PiecewiseUpdatesGiveTheOneShotDigest)
{
    std::mt19937 random(7);
    std::string data = RandomBytes(random, 1000);
    std::string whole = GetMD5(data.data(), data.size());
    // The cuts fall just before, at and after the 64-byte block and its 56-byte mark where the
    // length no longer fits in the last block. The ends are covered too: 0 leaves the first piece
    // empty and 999 leaves a second piece of one byte.
    for (size_t cut : {size_t(0), size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65),
                       size_t(127), size_t(500), size_t(999)}) {
        TMD5Context context;
        MD5Init(context);
        MD5Update(context, data.data(), cut);
        MD5UpdateBuffer(context, data.data() + cut, data.size() - cut);
        TMD5Digest digest;
        MD5Final(digest, context);
        // GetMD5's hex is lower-cased to compare with Hex's lower-case digits.
        EXPECT_EQ(Hex(std::string(digest.begin(), digest.end())), LowerCase(whole)) << cut;
        // The context holds nothing of the data any more.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&context);
        EXPECT_TRUE(std::all_of(bytes, bytes + sizeof context, [](unsigned char b) { return b == 0; }));
    }
}

TEST(Md5, HmacAndCramMd5Examples)
{
    // RFC 2104 and RFC 2195.
    EXPECT_EQ(DigestToLowerHex(HmacMD5(std::string(16, '\x0b'), "Hi There")),
              "9294727a3638bb1c13f48ef8158bfc9d");
    EXPECT_EQ(DigestToLowerHex(HmacMD5("Jefe", "what do ya want for nothing?")),
              "750c783e6ab0b503eaa86e310a5db738");
    // The 80-byte key is longer than MD5's 64-byte block.
    EXPECT_EQ(DigestToLowerHex(
                  HmacMD5(std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First")),
              "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
    EXPECT_EQ(DigestToLowerHex(HmacMD5("tanstaaftanstaaf", "<1896.697170952@postoffice.reston.mci.net>")),
              "b913a602c7eda7a495b4e6e7334d3890");
}

TEST(Base64, Rfc4648Examples)
{
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    // Each pair is checked both ways, and the strict TryBase64Decode must accept every valid
    // encoding, the empty one included.
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), c.plain);
        AnsiString strict;
        EXPECT_TRUE(TryBase64Decode(c.encoded, strict));
        EXPECT_EQ(strict, c.plain);
    }
}

TEST(Base64, DecodingBadInputNeverReadsPastIt)
{
    struct Case {
        const char* input;
        const char* decoded;
        bool valid;
    } cases[] = {
        {"Zm9v\r\nYmFy", "foobar", true}, // line breaks of mail bodies
        {" Zm9v YmE= ", "fooba", true},
        {"Zg", "f", false}, // short last group
        {"Zm8", "fo", false},
        {"Z", "", false},
        {"Zm9v!Zm9v", "foo", false}, // a stranger ends it
        {"Zg==Zm9v", "f", false},    // nothing after the padding
        {"=Zg=", "", false},
        {"Zg=A", "f", false},
        {"Zm\xe9v", "f", false}, // a byte above 127
    };
    // Base64Decode returns the bytes before the first fault, and a part group of two or three
    // characters still yields its one or two bytes. valid marks what TryBase64Decode must accept:
    // whole groups with blanks or line breaks around them.
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Decode(c.input), c.decoded) << c.input;
        AnsiString strict;
        EXPECT_EQ(TryBase64Decode(c.input, strict), c.valid) << c.input;
    }
}

TEST(Base64, LongTextsComeBackWhateverTheirLengthBreaksAndStrangers)
{
    // Long texts go sixteen characters at a time: every length around those
    // steps, with and without line breaks, into a string that held more.
    std::mt19937 random(11);
    // reused starts with 4096 bytes, so the check fails if the decoder appends to them or leaves
    // old bytes behind.
    AnsiString reused(4096, 'x');
    for (size_t length = 0; length <= 200; ++length) {
        AnsiString data(length, '\0');
        for (char& c : data)
            c = char(random());
        const AnsiString encoded = Base64Encode(data);
        EXPECT_EQ(Base64Decode(encoded), data) << length;
        ASSERT_TRUE(TryBase64Decode(encoded, reused)) << length;
        EXPECT_EQ(reused, data) << length;
        AnsiString broken;
        // Breaks after every 76 encoded characters, as in mail bodies, and after the last piece as
        // well.
        for (size_t i = 0; i < encoded.size(); i += 76)
            broken += encoded.substr(i, 76) + "\r\n";
        EXPECT_EQ(Base64Decode(broken), data) << length;
    }
    // A stranger at any place ends the decoding there: whole groups before it
    // and the bytes a part group of two or three characters holds.
    const AnsiString data = "forty-eight bytes, that are sixty-four in Base64";
    const AnsiString encoded = Base64Encode(data);
    for (size_t at = 0; at < encoded.size(); ++at) {
        AnsiString text = encoded;
        text.insert(at, "!");
        // The 48 bytes encode to 64 characters with no padding. Before the stranger lie at/4 whole
        // groups of 3 bytes and a part group of at%4 characters, which holds at%4 - 1 bytes when
        // it has 2 or 3. For example, at 10 gives 2 groups (6 bytes) plus 2 characters (1 byte):
        // 7.
        const size_t expected = at / 4 * 3 + (at % 4 >= 2 ? at % 4 - 1 : 0);
        EXPECT_EQ(Base64Decode(text), data.substr(0, expected)) << at;
        AnsiString strict;
        EXPECT_FALSE(TryBase64Decode(text, strict)) << at;
    }
}

TEST(QuotedPrintable, EncodesAndSplitsAsMailNeeds)
{
    struct Case {
        const char* plain;
        const char* encoded;
    } cases[] = {
        {"a=b", "a=3Db"},
        {"tab\there", "tab=09here"},
        {"caf\xe9", "caf=E9"},
        {"line\r\n", "line=0D=0A"},
        {"trailing ", "trailing=20"},
        {"inner blank", "inner blank"},
        {"", ""},
    };
    // In these cases "=", tab, CR, LF and a byte above 127 become "=" and two upper-case hex
    // digits; a blank is escaped at the end of the text but not inside it.
    for (const Case& c : cases)
        EXPECT_EQ(EncodeQuotedPrintable(c.plain), c.encoded) << c.plain;

    std::string eighty(80, 'x');
    // An 80-character line is cut after 75 characters plus the soft break "=", 76 in all, while a
    // line of exactly 76 stays whole.
    EXPECT_EQ(SplitQuotedPrintableString(eighty), std::string(75, 'x') + "=\r\n" + std::string(5, 'x'));
    EXPECT_EQ(SplitQuotedPrintableString(std::string(76, 'x')), std::string(76, 'x'));
    // An escape is never cut: "=E9" at 74..76 or 75..77 moves to the next line.
    std::string at74 = std::string(73, 'x') + "=E9" + std::string(10, 'y');
    EXPECT_EQ(SplitQuotedPrintableString(at74), std::string(73, 'x') + "=\r\n=E9" + std::string(10, 'y'));
    std::string at75 = std::string(74, 'x') + "=E9" + std::string(10, 'y');
    EXPECT_EQ(SplitQuotedPrintableString(at75), std::string(74, 'x') + "=\r\n=E9" + std::string(10, 'y'));
    // Every physical line of a long one stays within 76 characters.
    std::string longLine = EncodeQuotedPrintable(std::string(300, '\xe9'));
    std::istringstream lines(SplitQuotedPrintableString(longLine));
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 77u) << line; // with its CR
}

TEST(QuotedPrintable, DecodesEscapesSoftBreaksAndBrokenInput)
{
    struct Case {
        const char* encoded;
        const char* plain;
    } cases[] = {
        {"a=3Db", "a=b"}, {"caf=e9", "caf\xe9"},  {"soft=\r\nbreak", "softbreak"}, {"lf=\nonly", "lfonly"},
        {"end=", "end"},  {"bad=ZZx", "bad=ZZx"}, {"short=4", "short=4"},          {"=", ""},
    };
    // A soft break with CR LF or a bare LF is removed and lower-case hex is accepted. A "=" not
    // followed by two hex digits stays as written, unless it ends the text, where it is dropped.
    for (const Case& c : cases)
        EXPECT_EQ(DecodeQuotedPrintable(c.encoded), c.plain) << c.encoded;
}

TEST(MimeHelpers, DotEscapeAndContentTypes)
{
    struct Dots {
        const char* in;
        const char* out;
    } dots[] = {
        {".a\r\n.b", "..a\r\n..b"},
        {"a\r\n.", "a\r\n.."},
        {"no dots", "no dots"},
        {"a.\r\nb.", "a.\r\nb."},
        {"", ""},
    };
    // A dot that starts the text or a line after CR LF is doubled, including one alone on the last
    // line; dots elsewhere stay.
    for (const Dots& d : dots) {
        AnsiString text = d.in;
        DotEscape(text);
        EXPECT_EQ(text, d.out) << d.in;
    }
    struct Type {
        const char* name;
        const char* type;
    } types[] = {
        {"page.htm", "text/html"},
        {"page.HTML", "text/html"},
        {"a.gif", "image/gif"},
        {"a.bmp", "image/bmp"},
        {"photo.JPEG", "image/jpeg"},
        {"photo.jpg", "image/jpeg"},
        {"notes.txt", "text/plain"},
        {"archive.zip", "application/octet-stream"},
        {"README", "application/octet-stream"},
        {"dir.d/file", "application/octet-stream"},
    };
    // Extensions match in any case. An unknown extension, no extension, or a dot only in a
    // directory name gives application/octet-stream.
    for (const Type& t : types)
        EXPECT_EQ(FilenameToContentType(t.name), t.type) << t.name;
}

// The file's lines, decoded together, give the file; lengths around the
// 54-byte line size.
TEST(MimeHelpers, FileBase64LinesCoverTheFile)
{
    testsupport::TempHome home;
    std::mt19937 random(3);
    for (size_t length :
         {size_t(0), size_t(1), size_t(53), size_t(54), size_t(55), size_t(108), size_t(1000)}) {
        std::string data = RandomBytes(random, length);
        std::string path = (home.Root / ("f" + std::to_string(length))).string();
        std::ofstream(path, std::ios::binary) << data;
        TStream* stream = InitFileEncBase64(path, fmShareDenyWrite);
        std::string joined;
        std::vector<std::string> lines;
        bool more = true;
        while (more) {
            // Each call returns one line and clears more after the last. EndFileEncBase64 must
            // also set the caller's pointer to null.
            lines.push_back(DoFileEncBase64(stream, more));
            joined += lines.back();
        }
        EndFileEncBase64(stream);
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(Base64Decode(joined), data) << length;
        // 54 bytes encode to 72 characters, the most a line may hold.
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), 72u);
        // When the length is a multiple of 54, including 0, the last call is expected to return an
        // empty line.
        if (length % 54 == 0) {
            EXPECT_EQ(lines.back(), "") << length;
        }
    }
}

// Random data: our encodings against Python's own on the same bytes.
TEST(MimeHelpers, AgreeWithPythonOnRandomData)
{
    testsupport::TempHome home;
    std::mt19937 random(11);
    std::string folder = home.Root.string();
    std::vector<std::string> samples;
    // Forty samples of 1 to 300 random bytes, then one run of 65536 identical bytes.
    for (int i = 0; i < 40; ++i)
        samples.push_back(RandomBytes(random, 1 + random() % 300));
    samples.push_back(std::string(1 << 16, 'q'));
    std::string ours;
    for (size_t i = 0; i < samples.size(); ++i) {
        std::ofstream(folder + "/" + std::to_string(i), std::ios::binary) << samples[i];
        // One line per sample: md5, base64, and the quoted-printable lines of
        // the sample cut at every LF, split as the mail client does.
        std::string qp;
        std::istringstream in(samples[i]);
        // getline cuts at each LF and drops it, so each line is encoded without it and the CR LF
        // appended afterwards marks its end; a final piece without LF gets one too.
        for (std::string line; std::getline(in, line);)
            qp += SplitQuotedPrintableString(EncodeQuotedPrintable(line)) + "\r\n";
        std::ofstream(folder + "/" + std::to_string(i) + ".qp", std::ios::binary) << qp;
        // MD5 is lower-cased to match hexdigest, and the Base64 must equal b64encode's output, a
        // single line per sample.
        ours += LowerCase(StrMD5(samples[i])) + " " + Base64Encode(samples[i]) + "\n";
    }
    // For each sample Python checks that the quoted-printable file decodes to the sample's lines
    // and prints a mismatch marker if not, then prints its own MD5 and Base64. Any marker makes
    // its output differ from ours.
    const char* script = R"(
import base64, hashlib, quopri, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    data = open(f'{folder}/{i}', 'rb').read()
    qp = open(f'{folder}/{i}.qp', 'rb').read()
    # quopri reads our lines back to the sample's lines (LF endings)
    lines = data.split(b'\n')
    if lines and lines[-1] == b'':
        lines = lines[:-1]
    back = quopri.decodestring(qp.replace(b'\r\n', b'\n'))
    expected = b''.join(l + b'\n' for l in lines)
    if back != expected:
        print('QP MISMATCH', i)
    print(hashlib.md5(data).hexdigest(), base64.b64encode(data).decode())
)";
    int exitCode = -1;
    std::string theirs = nettest::RunPython(script, {folder, std::to_string(samples.size())}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(theirs, ours);
    // And decoding Python's Base64 gives the bytes back.
    std::istringstream lines(theirs);
    size_t index = 0;
    // Decodes Python's Base64 for each sample in order; index must reach the sample count, so no
    // line was lost.
    for (std::string md5, b64; lines >> md5 >> b64; ++index)
        EXPECT_EQ(Base64Decode(b64), samples[index]) << index;
    EXPECT_EQ(index, samples.size());
}

} // namespace
