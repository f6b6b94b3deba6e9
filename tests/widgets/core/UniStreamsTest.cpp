/*
 * Tests the wide-string memory stream, the read-ahead buffered reader, character-set detection
 * from a byte-order mark, file, memory and resource streams opened by wide names, and the growable
 * string buffers. ExpectRaises runs a callable and checks both the exception type and its Message,
 * so the exact error wording is part of what is tested. The wide-string stream keeps a byte
 * position and a one-based character position side by side, and its tests trace how writes, sizes
 * and seeks keep the data in whole two-byte characters. The file tests use a scratch folder named
 * streams that the fixture creates for each test.
 */
#include "widgets/core/UniStreams.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Exceptions.h"
#include "tests/widgets/core/ScratchFolder.h"
#include "widgets/core/BufferedStrings.h"
#include "widgets/core/UniErrors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

namespace fs = std::filesystem;

namespace {

// If f throws some other type, it propagates and gtest fails the test; if f returns normally,
// ADD_FAILURE records the miss and the test goes on.
template <class E, class F> void ExpectRaises(F f, const std::string& message)
{
    try {
        f();
        ADD_FAILURE() << "no exception, expected " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.Message, message);
    }
}

TEST(WideStringStream, PositionsInBytesAndCharacters)
{
    TUniWideStringStream s(u"abc\u4E2D");
    // Four characters take eight bytes; the character position is one-based, so it starts at 1
    // while the byte position is 0.
    EXPECT_EQ(s.GetSize(), 8);
    EXPECT_EQ(s.GetCapacity(), 8);
    EXPECT_EQ(s.GetStringLength(), 4);
    EXPECT_EQ(s.GetStringPosition(), 1);
    EXPECT_EQ(s.ReadString(2), u"ab");
    // Reading two characters moves four bytes, giving character position 3; a read past the end
    // returns what is left, and the next one an empty string.
    EXPECT_EQ(s.GetStringPosition(), 3);
    EXPECT_EQ(s.ReadString(10), u"c\u4E2D");
    EXPECT_EQ(s.ReadString(10), u"");
    s.SetStringPosition(2);
    // Character position 2 maps to byte (2 - 1) * 2 = 2.
    EXPECT_EQ(s.GetPosition(), 2);
    EXPECT_EQ(s.GetDataString(), u"abc\u4E2D");
    char bytes[3];
    // From byte 1 the three bytes straddle characters: the high byte of 'a', then 'b' and its high
    // byte.
    s.SetPosition(1);
    EXPECT_EQ(s.Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), std::string("\0b\0", 3));
    // A negative count reads nothing and returns 0.
    EXPECT_EQ(s.Read(bytes, -1), 0);
}

TEST(WideStringStream, WritingGrowsToWholeCharacters)
{
    TUniWideStringStream s;
    // All three bytes count as written, but the size is rounded up to 4 so the data stays whole
    // characters, with a zero padding byte; the position stays at the odd byte 3.
    EXPECT_EQ(s.Write("xyz", 3), 3);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(s.GetPosition(), 3);
    EXPECT_EQ(s.GetCapacity(), 12); // 4 + 8, a multiple of 4
    // At an odd byte position every character-based call throws, each with its own message.
    ExpectRaises<EStreamError>([&] { s.GetStringPosition(); }, "Odd byte position not valid for WideString");
    ExpectRaises<EReadError>([&] { s.ReadString(1); }, "Cannot read WideString from odd byte position");
    ExpectRaises<EWriteError>([&] { s.WriteString(u"q"); }, "Cannot write WideString to odd byte position");
    ExpectRaises<EWriteError>([&] { s.WriteNullTerminated(u"q"); },
                              "Cannot write WideString to odd byte position");
    EXPECT_EQ(std::string(s.GetData(), 4), std::string("xyz\0", 4));

    s.SetPosition(4);
    // From byte 4, three characters take the size to 4 + 6 = 10, and the single character from
    // WriteChars to 12.
    s.WriteString(u"\u00E9t\u00E9");
    EXPECT_EQ(s.GetSize(), 10);
    s.WriteChars(u"!?", 1);
    EXPECT_EQ(s.GetSize(), 12);
    // The return is the character count without the terminator, and 12 + 3 * 2 = 18 shows the size
    // does not include a terminator either.
    EXPECT_EQ(s.WriteNullTerminated(u"end"), 3);
    EXPECT_EQ(s.GetSize(), 18);
    EXPECT_EQ(s.GetDataString().substr(2), u"\u00E9t\u00E9!end");
    // Character position 3 is byte 4, the first accented e; overwriting it with X leaves the
    // following t in place.
    s.SetStringPosition(3);
    EXPECT_EQ(s.WriteNullTerminated(u"X"), 1);
    EXPECT_EQ(s.GetSize(), 18); // writing inside keeps the size
    EXPECT_EQ(s.GetDataString().substr(2), u"Xt\u00E9!end");
}

TEST(WideStringStream, SizeCapacityAndTheirErrors)
{
    TUniWideStringStream s(u"abcdef");
    // Position 10 lies past the new size of 4 bytes and is pulled back to it.
    s.SetPosition(10);
    s.SetSize(4);
    EXPECT_EQ(s.GetPosition(), 4); // cut to the new size
    EXPECT_EQ(s.GetDataString(), u"ab");
    // Growing to three characters appends a zero character.
    s.SetStringLength(3);
    EXPECT_EQ(s.GetDataString(), std::u16string(u"ab\0", 3));
    ExpectRaises<EStreamError>([&] { s.SetSize(-2); }, "Negative stream size invalid");
    ExpectRaises<EStreamError>([&] { s.SetSize(5); }, "Odd size not valid for WideString");
    ExpectRaises<EStreamError>([&] { s.SetCapacity(-1); }, "Negative stream capacity invalid");
    // The size is 6 bytes here, so capacity 4 is refused; the character position is one-based, so
    // 0 is refused.
    ExpectRaises<EStreamError>([&] { s.SetCapacity(4); }, "Capacity cannot be less than size");
    ExpectRaises<EStreamError>([&] { s.SetStringPosition(0); }, "String position invalid");
    s.SetCapacity(100);
    EXPECT_EQ(s.GetCapacity(), 100);
    EXPECT_EQ(s.GetDataString(), std::u16string(u"ab\0", 3));
}

TEST(WideStringStream, SeekCountsFromTheEndLikeEveryStream)
{
    TUniWideStringStream s(u"12345");
    // Five characters make 10 bytes, so 2 before the end is 8; from 10, back 3 is 7 and back 100
    // stops at 0.
    EXPECT_EQ(s.Seek(-2, soFromEnd), 8);
    EXPECT_EQ(s.Seek(2, soFromEnd), 10); // clamped to the size
    EXPECT_EQ(s.Seek(-3, soFromCurrent), 7);
    EXPECT_EQ(s.Seek(-100, soFromCurrent), 0);
    EXPECT_EQ(s.Seek(4, soFromBeginning), 4);
    EXPECT_EQ(s.GetSize(), 10);
    // The runtime's helpers on any stream work on it.
    s.SetPosition(0);
    // ReadRest sees the raw little-endian bytes, a zero after each digit.
    EXPECT_EQ(s.ReadRest(), std::string("1\0"
                                        "2\0"
                                        "3\0"
                                        "4\0"
                                        "5\0",
                                        10));
}

// A source that counts the reads that reach it.
class CountingStream : public TStringStream {
public:
    using TStringStream::TStringStream;
    // Counts each call that reaches the source, then reads as usual.
    int Read(void* Buffer, int Count) override
    {
        ++Reads;
        return TStringStream::Read(Buffer, Count);
    }
    int Reads = 0;
};

TEST(BufferedStreamReader, ReadsAheadAndGivesTheSameBytes)
{
    std::string data(1000, '\0');
    std::iota(data.begin(), data.end(), char(0));
    CountingStream source(data);
    TBufferedStreamReader reader(&source, 64);
    EXPECT_EQ(reader.GetSize(), 1000);
    std::string got;
    char chunk[7];
    // Seven-byte reads until 0 comes back; 1000 bytes at 64 per fill take 15 full fills and one of
    // 40, hence 16 source reads.
    for (;;) {
        const int n = reader.Read(chunk, 7);
        if (n == 0)
            break;
        got.append(chunk, size_t(n));
    }
    EXPECT_EQ(got, data);
    EXPECT_EQ(source.Reads, 16); // one per 64 bytes, not one per read
    // A large read goes straight to the source for its whole blocks.
    reader.SetPosition(10);
    std::string big(300, '\0');
    // The 300 bytes from position 10 must equal the source's, however buffered and direct reads
    // are mixed to produce them.
    EXPECT_EQ(reader.Read(big.data(), 300), 300);
    EXPECT_EQ(big, data.substr(10, 300));
    EXPECT_EQ(reader.Seek(-5, soFromEnd), 995);
    // Only 5 bytes remain after 995, so a 7-byte read returns 5.
    EXPECT_EQ(reader.Read(chunk, 7), 5);
    EXPECT_EQ(reader.Seek(10, soFromEnd), 1010); // not clamped
    // Past the end, and below at -3, a read returns 0 rather than throwing.
    EXPECT_EQ(reader.Read(chunk, 1), 0);
    reader.SetPosition(-3);
    EXPECT_EQ(reader.Read(chunk, 1), 0);
    // The reader is read-only; Write throws EUniInternalError with this message.
    ExpectRaises<EUniInternalError>([&] { reader.Write("x", 1); }, "Internal Error: class can not write.");
}

TEST(BufferedStreamReader, ASourceThatShrinksIsAReadError)
{
    // The reader is set up over 100 bytes, then the source is cut to 20 underneath it.
    TStringStream source(std::string(100, 'x'));
    TBufferedStreamReader reader(&source, 16);
    source.SetSize(20);
    char buffer[50];
    EXPECT_EQ(reader.Read(buffer, 10), 10);
    reader.SetPosition(40);
    // Bytes 40 to 50 are no longer in the source, so this read throws EReadError.
    EXPECT_THROW(reader.Read(buffer, 10), EReadError);
    // It recovers once the source has the bytes again.
    source.SetSize(100);
    EXPECT_EQ(reader.Read(buffer, 10), 10);
}

TEST(CharacterSets, DetectedFromTheMark)
{
    // Each case gives the bytes, the expected set and where the position must be left: just after
    // a recognised mark, or back at 0 without one. The literals are split before the letter A
    // because a hex escape would otherwise take A as a further hex digit.
    struct {
        std::string Bytes;
        TUniStreamCharSet Set;
        int64_t After;
    } cases[] = {
        {"\xFF\xFE"
         "A",
         csUnicode, 2},
        {"\xFE\xFF", csUnicodeSwapped, 2},
        {"\xEF\xBB\xBF", csUtf8, 3},
        {"\xEF\xBB"
         "A",
         csAnsi, 0},
        {"A", csAnsi, 0},
        {"", csAnsi, 0},
        {"\xEF\xBB\xBE", csAnsi, 0},
        {"\xFF", csAnsi, 0},
    };
    // A fresh stream per case starts at position 0; a cut-short mark, a wrong third byte and a
    // lone 0xFF all count as no mark.
    for (const auto& c : cases) {
        TStringStream s(c.Bytes);
        EXPECT_EQ(AutoDetectCharacterSet(&s), c.Set) << c.Bytes;
        EXPECT_EQ(s.GetPosition(), c.After) << c.Bytes;
    }
    // Detection starts from the current position, not the stream's start: the mark at bytes 2 and
    // 3 is found and the position moves past it to 4.
    TStringStream later("xx\xFF\xFE");
    later.SetPosition(2);
    EXPECT_EQ(AutoDetectCharacterSet(&later), csUnicode);
    EXPECT_EQ(later.GetPosition(), 4);
}

class UniFileStreams : public testing::Test {
protected:
    // Declared before Folder, so it is constructed first and Folder can refer to its Path.
    ScratchFolder Streams{"streams"};
    const fs::path& Folder = Streams.Path;
};

TEST_F(UniFileStreams, OpenCreateAndTheirErrors)
{
    {
        // The stream is closed at the end of this block, which is what lets the next open succeed.
        TUniFileStream file(u"streams\\\u00E9\u4E2D.bin", fmCreate);
        file.WriteBuffer("data", 4);
        // Created without sharing: nobody else may open it meanwhile.
        EXPECT_THROW(TUniFileStream(u"streams\\\u00E9\u4E2D.bin", fmOpenRead | fmShareDenyWrite),
                     EFOpenError);
    }
    // A different case and a forward slash still name the same file.
    TUniFileStream file(u"STREAMS/\u00E9\u4E2D.BIN", fmOpenRead | fmShareDenyWrite);
    EXPECT_EQ(file.ReadRest(), "data");

    // The messages carry the full path under the scratch folder, followed by the system's text for
    // a missing path.
    const std::string where = (Folder / "none" / "x.bin").string();
    ExpectRaises<EFCreateError>([] { TUniFileStream(u"streams\\none\\x.bin", fmCreate); },
                                "Cannot create file \"" + where +
                                    "\". The system cannot find the path specified.");
    ExpectRaises<EFOpenError>([] { TUniFileStream(u"streams\\none\\x.bin", fmOpenRead); },
                              "Cannot open file \"" + where +
                                  "\". The system cannot find the path specified.");

    // The memory stream's SaveToFile and LoadFromFile take wide names too.
    TUniMemoryStream memory;
    memory.WriteBuffer("hello", 5);
    memory.SaveToFile(u"streams\\\u00E9.mem");
    TUniMemoryStream loaded;
    loaded.LoadFromFile(u"streams\\\u00E9.mem");
    EXPECT_EQ(loaded.ReadRest(), "hello");
}

TEST_F(UniFileStreams, ResourcesByNameAndNumber)
{
    // The resource is found either by a wide name or by the number 7, with the same type name in
    // both lookups.
    TUniResourceStream byName(0, u"uni\u00E9", u"unitest");
    EXPECT_EQ(byName.ReadRest(), "wide resource\n");
    TUniResourceStream byNumber(0, 7, u"unitest");
    EXPECT_EQ(byNumber.ReadRest(), "seven\n");
    // Writing to a resource stream throws, and a name that is not there throws EResNotFound naming
    // it.
    ExpectRaises<EStreamError>([&] { byNumber.Write("x", 1); }, "Can't write to a read-only resource stream");
    ExpectRaises<EResNotFound>([] { TUniResourceStream(0, u"missing", u"unitest"); },
                               "Resource missing not found");
    // Saving copies the resource bytes out; getline reads the text up to its newline.
    byName.SaveToFile(u"streams\\copy.txt");
    std::ifstream in(Folder / "copy.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "wide resource");
}

TEST(BufferedStrings, GrowAndGiveTheirValue)
{
    // Forty appends, then a string and a buffer; AddBuffer takes four units, but Value stops at
    // the embedded zero, so only xy shows.
    TBufferedWideString wide;
    for (int i = 0; i < 40; ++i)
        wide.AddChar(u'a');
    EXPECT_EQ(wide.Value(), WideString(40, u'a'));
    wide.AddString(u"\u4E2D!");
    wide.AddBuffer(u"xy\0z", 4);
    EXPECT_EQ(wide.Value(), WideString(40, u'a') + u"\u4E2D!xy");
    // BuffPtr gives direct access: unit 40 is the first character after the forty a's.
    EXPECT_EQ(wide.BuffPtr()[40], u'\u4E2D');
    wide.Clear();
    EXPECT_EQ(wide.Value(), u"");
    // After Clear the buffer still begins with a zero terminator.
    EXPECT_EQ(wide.BuffPtr()[0], 0);

    TBufferedAnsiString ansi;
    ansi.AddString("a long piece of text that does not fit at once");
    ansi.AddChar('!');
    EXPECT_EQ(ansi.Value(), "a long piece of text that does not fit at once!");
    ansi.AddChar('\0');
    ansi.AddChar('x');
    EXPECT_EQ(ansi.Value(), "a long piece of text that does not fit at once!"); // up to the first 0
}

} // namespace
