#include "label/LzCodec.h"
#include "label/LzLeanChain.h"
#include "label/LzSuffixSearch.h"
#include "tests/support/LzPictures.h"
#include "tests/support/LzPlainChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes B(std::initializer_list<int> values)
{
    Bytes b;
    for (int v : values)
        b.push_back((unsigned char)v);
    return b;
}

Bytes FromText(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Unpacks into a block of exactly `outsize` bytes; empty optional-like result
// is signalled through `ok`.
Bytes Unpack(const Bytes& packed, uint32_t outsize, bool* ok = nullptr)
{
    Bytes out(outsize);
    const int64_t n = LZ_Uncompress(packed.data(), out.data(), uint32_t(packed.size()), outsize);
    if (ok)
        *ok = n != LZ_BadStream;
    out.resize(n == LZ_BadStream ? 0 : size_t(n));
    return out;
}

std::string Hex(const Bytes& b)
{
    std::string s;
    char buf[4];
    for (unsigned char c : b) {
        snprintf(buf, sizeof buf, "%02X ", c);
        s += buf;
    }
    return s;
}

TEST(LzVarSize, WritesTheFewestBytes)
{
    struct Case {
        uint32_t value;
        Bytes bytes;
    } cases[] = {
        {0, B({0x00})},
        {127, B({0x7F})},
        {128, B({0x81, 0x00})},
        {300, B({0x82, 0x2C})},
        {16383, B({0xFF, 0x7F})},
        {16384, B({0x81, 0x80, 0x00})},
        {2097151, B({0xFF, 0xFF, 0x7F})},
        {2097152, B({0x81, 0x80, 0x80, 0x00})},
        {268435455, B({0xFF, 0xFF, 0xFF, 0x7F})},
        {268435456, B({0x81, 0x80, 0x80, 0x80, 0x00})},
        {0xFFFFFFFFu, B({0x8F, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const Case& c : cases) {
        unsigned char buffer[8] = {};
        const int n = LZ_WriteVarSize(c.value, buffer);
        EXPECT_EQ(Bytes(buffer, buffer + n), c.bytes) << c.value;
        uint32_t back = 0;
        EXPECT_EQ(LZ_ReadVarSize(&back, buffer), n) << c.value;
        EXPECT_EQ(back, c.value);
    }
}

TEST(LzVarSize, BoundedReaderRefusesCutOrOversizedNumbers)
{
    struct Case {
        Bytes bytes;
        uint32_t available;
    } cases[] = {
        {B({0x81}), 1},                               // cut after the first group
        {B({0x81, 0x80, 0x00}), 2},                   // cut before the last group
        {B({0x81, 0x81, 0x81, 0x81, 0x81, 0x01}), 6}, // six groups
        {B({0x90, 0x80, 0x80, 0x80, 0x00}), 5},       // 33 bits
        {B({0x05}), 0},                               // nothing there
    };
    for (const Case& c : cases) {
        uint32_t value = 1234;
        EXPECT_EQ(LZ_ReadVarSizeBounded(&value, c.bytes.data(), c.available), 0) << Hex(c.bytes);
        EXPECT_EQ(value, 1234u);
    }
}

TEST(LzStringCompare, StopsAtLimitOrFirstDifference)
{
    const unsigned char a[] = "abcdef", b[] = "abcxef";
    EXPECT_EQ(LZ_StringCompare(a, b, 0, 6), 3u);
    EXPECT_EQ(LZ_StringCompare(a, a, 0, 6), 6u);
    EXPECT_EQ(LZ_StringCompare(a, b, 4, 6), 6u);
    // The fast coder asks from index 2 with a limit of 1: nothing is read.
    EXPECT_EQ(LZ_StringCompare(a, b, 2, 1), 2u);
}

TEST(LzCompressFast, PacksTheWorkedExamples)
{
    std::vector<uint32_t> work;
    struct Case {
        std::string name;
        Bytes input;
        Bytes packed;
    } cases[] = {
        {"three literals", FromText("abc"), B({0x00, 0x61, 0x62, 0x63})},
        {"two matches at offset 4", FromText("abcdabcdabcd"),
         B({0x00, 0x61, 0x62, 0x63, 0x64, 0x00, 0x04, 0x04, 0x00, 0x04, 0x04})},
        {"one match of 8", FromText("abcdefghabcdefghXY"),
         B({0x00, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x00, 0x08, 0x08, 0x58, 0x59})},
        {"a run never copies from offsets 1 to 3", Bytes(100, 0xFF),
         B({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 4, 4, 0x00, 8, 8, 0x00, 16, 16, 0x00, 32, 32, 0x00, 36, 36})},
        {"one byte", B({0x41}), B({0x00, 0x41})},
        {"marker as a literal is escaped", B({0x00, 0x01}), B({0x02, 0x00, 0x01})},
        {"lowest value of the rarest is the marker", B({1, 1, 2, 2, 0, 0, 3, 4, 5}),
         B({0x06, 1, 1, 2, 2, 0, 0, 3, 4, 5})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LZ_PackFast(c.input), c.packed) << c.name << ": " << Hex(LZ_PackFast(c.input));
        EXPECT_EQ(Unpack(c.packed, uint32_t(c.input.size())), c.input) << c.name;
    }
}

TEST(LzCompress, EmptyInputWritesNothing)
{
    unsigned char out[8] = {0xAA};
    uint32_t work[LZ_PairTableSize + 1];
    EXPECT_EQ(LZ_CompressFast(out, out, 0, work), 0u);
    EXPECT_EQ(LZ_Compress(out, out, 0), 0u);
    EXPECT_EQ(out[0], 0xAA);
    EXPECT_EQ(LZ_Uncompress(out, out, 0, 8), 0);
}

// A repeat of four bytes at a given distance: taken up to offset 127, where
// its three-byte token is shorter than the four literals.
Bytes RepeatAtOffset(uint32_t offset)
{
    Bytes input = FromText("WXYZ");
    for (uint32_t i = 0; i + 4 < offset; ++i)
        input.push_back((unsigned char)(0x80 + i));
    for (char c : std::string("WXYZ"))
        input.push_back((unsigned char)c);
    return input;
}

TEST(LzCompress, ShortMatchesOnlyWhenTheirTokenIsShorter)
{
    for (auto pack : {LZ_PackFast, LZ_Pack}) {
        const Bytes near = pack(RepeatAtOffset(127));
        EXPECT_EQ(Bytes(near.end() - 3, near.end()), B({0x00, 4, 127}));
        EXPECT_EQ(near.size(), 1 + 127 + 3u);

        const Bytes far = pack(RepeatAtOffset(128));
        EXPECT_EQ(Bytes(far.end() - 4, far.end()), FromText("WXYZ"));
        EXPECT_EQ(far.size(), 1 + 132u);
    }
}

TEST(LzCompress, EveryByteValuePresentStillPacks)
{
    Bytes input;
    for (int round = 0; round < 3; ++round)
        for (int v = 0; v < 256; ++v)
            if (!(round > 0 && v == 0x37))
                input.push_back((unsigned char)v);
    // 0x37 occurs once, every other value three times: it is the marker.
    for (auto pack : {LZ_PackFast, LZ_Pack}) {
        const Bytes packed = pack(input);
        ASSERT_FALSE(packed.empty());
        EXPECT_EQ(packed[0], 0x37);
        EXPECT_EQ(Unpack(packed, uint32_t(input.size())), input);
    }
}

TEST(LzUncompress, RefusesBrokenStreams)
{
    struct Case {
        std::string name;
        Bytes stream;
        uint32_t outsize;
    } cases[] = {
        {"offset before the start", B({0x00, 0x61, 0x00, 0x04, 0x02}), 100},
        {"offset zero", B({0x00, 0x61, 0x62, 0x00, 0x04, 0x00}), 100},
        {"literal past the block", B({0x00, 0x61, 0x62, 0x63}), 2},
        {"escaped marker past the block", B({0x00, 0x61, 0x00, 0x00}), 1},
        {"copy past the block", B({0x00, 0x61, 0x62, 0x63, 0x64, 0x00, 0x04, 0x04}), 7},
        {"ends after the marker", B({0x00, 0x61, 0x00}), 100},
        {"ends after the length", B({0x00, 0x61, 0x62, 0x63, 0x64, 0x00, 0x04}), 100},
        {"ends inside the length", B({0x00, 0x61, 0x00, 0x81}), 100},
        {"ends inside the offset", B({0x00, 0x61, 0x62, 0x63, 0x64, 0x00, 0x04, 0x80}), 100},
        {"length of six groups", B({0x00, 0x61, 0x00, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 0x01}), 100},
        {"huge length", B({0x00, 0x61, 0x00, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x01}), 100},
    };
    for (const Case& c : cases) {
        bool ok = true;
        Unpack(c.stream, c.outsize, &ok);
        EXPECT_FALSE(ok) << c.name;
    }
}

TEST(LzUncompress, ExactFitIsAccepted)
{
    const Bytes packed = B({0x00, 0x61, 0x62, 0x63, 0x64, 0x00, 0x04, 0x04});
    bool ok = false;
    EXPECT_EQ(Unpack(packed, 8, &ok), FromText("abcdabcd"));
    EXPECT_TRUE(ok);
}

// A caller without room gives no block at all: nothing is written through it.
TEST(LzUncompress, NoBlockTakesOnlyAnEmptyStream)
{
    const unsigned char markerOnly[] = {0x00}, cutOff[] = {0x00, 0x00}, literal[] = {0x00, 0x41};
    EXPECT_EQ(LZ_Uncompress(markerOnly, nullptr, 1, 0), 0);
    EXPECT_EQ(LZ_Uncompress(cutOff, nullptr, 2, 0), LZ_BadStream);
    EXPECT_EQ(LZ_Uncompress(literal, nullptr, 2, 0), LZ_BadStream);
}

TEST(LzUncompress, OverlappingCopyRepeatsTheOutput)
{
    // Our coders never write one, but the format allows a copy longer than its offset.
    EXPECT_EQ(Unpack(B({0x00, 0x61, 0x62, 0x00, 0x06, 0x02}), 100), FromText("abababab"));
}

// Inputs for the round-trip properties.
std::vector<Bytes> SampleInputs(std::mt19937& random, uint32_t maxSize)
{
    std::vector<Bytes> inputs;
    std::uniform_int_distribution<uint32_t> sizeOf(0, maxSize);
    for (int n = 0; n < 40; ++n) {
        Bytes b(sizeOf(random));
        switch (n % 4) {
        case 0: // noise
            for (auto& c : b)
                c = (unsigned char)random();
            break;
        case 1: // few distinct values, short repeats
            for (auto& c : b)
                c = (unsigned char)("\x00\x01\xFF\x80"[random() % 4]);
            break;
        case 2: { // 1-bit picture rows: white paper with black strokes, rows alike
            const uint32_t rowBytes = 1 + random() % 60;
            for (size_t i = 0; i < b.size(); ++i) {
                const size_t column = i % rowBytes;
                b[i] = (column % 7 == 3) ? 0xFF : (column % 11 == 5 ? 0x3C : 0x00);
                if (random() % 50 == 0)
                    b[i] ^= (unsigned char)random();
            }
            break;
        }
        default: // long runs with rare changes
            for (size_t i = 0; i < b.size(); ++i)
                b[i] = (unsigned char)((i / (1 + random() % 300)) & 1 ? 0xFF : 0x00);
        }
        inputs.push_back(std::move(b));
    }
    return inputs;
}

using testsupport::PlainChainPack;

// Through `coder` (a coder taking a step budget and a work area).
Bytes PackThrough(decltype(&LZ_CompressFastSteps) coder, const Bytes& input, uint32_t stepsPerByte,
                  bool withWork)
{
    const uint32_t size = uint32_t(input.size());
    Bytes out(LZ_OutputBound(size));
    std::vector<uint32_t> work(withWork ? LZ_WorkWords(size) : 0);
    out.resize(coder(input.data(), out.data(), size, withWork ? work.data() : nullptr, stepsPerByte));
    return out;
}

Bytes PackWithSteps(const Bytes& input, uint32_t stepsPerByte, bool withWork = true)
{
    return PackThrough(LZ_CompressFastSteps, input, stepsPerByte, withWork);
}

// Through the one-piece chained search that packs small pictures.
Bytes PackLean(const Bytes& input, uint32_t stepsPerByte, bool withWork)
{
    return PackThrough(LZ_CompressLean, input, stepsPerByte, withWork);
}

Bytes PackBy(const Bytes& input, LZ_Search search)
{
    Bytes out(LZ_OutputBound(uint32_t(input.size())));
    out.resize(LZ_CompressFastBy(input.data(), out.data(), uint32_t(input.size()), search));
    return out;
}

// The fast coder gives the plain search's stream as the writer calls it and
// through each of its searches alone, and the stream unpacks to the input.
::testing::AssertionResult GivesThePlainStream(const Bytes& input)
{
    const Bytes expected = PlainChainPack(input);
    if (LZ_PackFast(input) != expected)
        return ::testing::AssertionFailure()
               << "another stream as the writer packs, " << input.size() << " bytes";
    const struct {
        LZ_Search Search;
        const char* Name;
    } searches[] = {{LZ_Search::Chains, "the chains"},
                    {LZ_Search::Tiers, "the tiers"},
                    {LZ_Search::Suffixes, "the suffix array"}};
    for (const auto& search : searches)
        if (PackBy(input, search.Search) != expected)
            return ::testing::AssertionFailure()
                   << "another stream through " << search.Name << " alone, " << input.size() << " bytes";
    // The one-piece chains of small pictures, giving way to the suffix array
    // part of the way, with and without a work area.
    for (const bool withWork : {true, false})
        if (PackLean(input, 1, withWork) != expected)
            return ::testing::AssertionFailure()
                   << "another stream through the one-piece chains on a budget"
                   << (withWork ? "" : " without a work area") << ", " << input.size() << " bytes";
    if (Unpack(expected, uint32_t(input.size())) != input)
        return ::testing::AssertionFailure() << "the stream does not unpack to the input";
    return ::testing::AssertionSuccess();
}

TEST(LzCompressFast, GivesTheStreamOfThePairChainByteForByte)
{
    std::mt19937 random(14);
    for (const Bytes& input : SampleInputs(random, 5000)) {
        const Bytes expected = PlainChainPack(input);
        ASSERT_EQ(LZ_PackFast(input), expected) << input.size() << " bytes";
        // The suffix array alone, and the chains giving way to it part of the way.
        ASSERT_EQ(PackWithSteps(input, 0), expected) << input.size() << " bytes";
        ASSERT_EQ(PackWithSteps(input, 1), expected) << input.size() << " bytes";
    }
}

// Each search alone on seeded inputs of every sample kind, and on runs and
// stretches of periods 1 to 7 broken every few bytes: places whose first
// bytes come again within a few bytes, where the nearest place far enough
// back lies before the last.
TEST(LzCompressFast, EverySearchGivesThePlainStreamOnSeededInputs)
{
    std::mt19937 random(81);
    std::vector<Bytes> inputs = SampleInputs(random, 3000);
    for (int n = 0; n < 40; ++n) {
        Bytes b;
        while (b.size() < 2500) {
            const uint32_t period = 1 + random() % 7, length = 1 + random() % 30;
            const size_t from = b.size();
            for (uint32_t i = 0; i < length; ++i)
                b.push_back(i < period ? (unsigned char)("\x00\xFF\x0F"[random() % 3])
                                       : b[from + i - period]);
            if (random() % 3 == 0 && b.size() > 40) {
                const size_t at = random() % (b.size() - 20);
                b.insert(b.end(), b.begin() + long(at), b.begin() + long(at + 5 + random() % 15));
            }
        }
        inputs.push_back(std::move(b));
    }
    for (size_t n = 0; n < inputs.size(); ++n)
        ASSERT_TRUE(GivesThePlainStream(inputs[n])) << "input " << n;
}

// Many short inputs of two or three byte values, of rows repeated with a
// byte changed now and then, and of runs: where every place has many
// earlier places alike, a walk that turns to the chains by 8 and 16 bytes,
// or a stretch that repeats, weighed whole, must still end at the nearest of
// the longest.
TEST(LzCompressFast, EverySearchGivesThePlainStreamOnManyShortInputs)
{
    // Found by such inputs: two bytes in turn again and again after walks
    // that had made the chains by 8 and 16 bytes worth making; the walk on
    // from before the stretch must not stop to make them.
    const Bytes found =
        B({2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1,
           1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1,
           2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2,
           1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1,
           2, 1, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    ASSERT_TRUE(GivesThePlainStream(found));
    std::mt19937 random(86);
    for (int n = 0; n < 3000; ++n) {
        Bytes input(4 + random() % 1000);
        const uint32_t period = 1 + random() % 12;
        for (size_t i = 0; i < input.size(); ++i) {
            if (n % 3 == 0)
                input[i] = (unsigned char)(random() % 2);
            else if (n % 3 == 1)
                input[i] = i >= period && random() % 10 ? input[i - period] : (unsigned char)(random() % 3);
            else
                input[i] = (unsigned char)"\x00\x00\x00\xFF\x0F"[random() % 5];
        }
        ASSERT_TRUE(GivesThePlainStream(input)) << "input " << n;
    }
}

// Inputs of 0 to 24 bytes: runs, two bytes in turn, periods of 3 to 7 and
// noise, where a search's eight bytes reach past the end.
TEST(LzCompressFast, EverySearchGivesThePlainStreamOnShortInputs)
{
    std::mt19937 random(82);
    for (uint32_t size = 0; size <= 24; ++size)
        for (uint32_t period = 1; period <= 8; ++period) {
            Bytes b(size);
            for (uint32_t i = 0; i < size; ++i)
                b[i] = period == 8 ? (unsigned char)random() : (unsigned char)(0x40 + i % period);
            ASSERT_TRUE(GivesThePlainStream(b)) << size << " bytes, period " << period;
        }
}

// A 1-bit picture of a grey gradient dithered with a 4 x 4 ordered pattern:
// few distinct byte patterns, repeated all over, so every place has a long
// list of earlier places that start alike.
Bytes OrderedDither(uint32_t rowBytes, uint32_t rows)
{
    static const int pattern[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Bytes picture(size_t(rowBytes) * rows);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < rowBytes * 8; ++x) {
            const int grey = int(16.0 * (0.5 + 0.45 * std::sin(x / 97.0) * std::cos(y / 61.0)));
            if (grey > pattern[y % 4][x % 4])
                picture[size_t(y) * rowBytes + x / 8] |= (unsigned char)(0x80 >> (x % 8));
        }
    return picture;
}

// Error diffusion of the same kind of gradient: patterns that hardly repeat.
Bytes DiffusedDither(uint32_t rowBytes, uint32_t rows)
{
    const uint32_t width = rowBytes * 8;
    std::vector<float> grey(size_t(width) * rows);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < width; ++x)
            grey[size_t(y) * width + x] = float(0.5 + 0.3 * std::sin(x / 90.0) * std::cos(y / 70.0));
    Bytes picture(size_t(rowBytes) * rows);
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const float old = grey[size_t(y) * width + x], now = old < 0.5f ? 0.f : 1.f;
            if (now == 0.f)
                picture[size_t(y) * rowBytes + x / 8] |= (unsigned char)(0x80 >> (x % 8));
            const float error = old - now;
            if (x + 1 < width)
                grey[size_t(y) * width + x + 1] += error * 7 / 16;
            if (y + 1 < rows) {
                if (x > 0)
                    grey[size_t(y + 1) * width + x - 1] += error * 3 / 16;
                grey[size_t(y + 1) * width + x] += error * 5 / 16;
                if (x + 1 < width)
                    grey[size_t(y + 1) * width + x + 1] += error / 16;
            }
        }
    return picture;
}

// Text-like rows: strokes and bowls of a few letters on white, rows alike
// within a letter's height.
Bytes TextPicture(uint32_t rowBytes, uint32_t rows)
{
    Bytes picture(size_t(rowBytes) * rows);
    std::mt19937 random(21);
    auto dot = [&](uint32_t x, uint32_t y) {
        if (x < rowBytes * 8 && y < rows)
            picture[size_t(y) * rowBytes + x / 8] |= (unsigned char)(0x80 >> (x % 8));
    };
    for (uint32_t top = 4; top + 20 < rows; top += 28)
        for (uint32_t x = 4; x + 20 < rowBytes * 8; x += 16) {
            const uint32_t letter = random() % 4;
            for (uint32_t y = top; y < top + 20; ++y)
                for (uint32_t i = 0; i < 3; ++i) {
                    if (letter == 0) // I
                        dot(x + 6 + i, y);
                    else if (letter == 1) { // L
                        dot(x + i, y);
                        if (y + 3 >= top + 20)
                            dot(x + 3 * i + 3, y);
                    } else if (letter == 2) // O
                        dot(uint32_t(int(x + 6 + i) + int(6 * std::cos((y - top) / 3.2))), y);
                }
        }
    return picture;
}

// Bars of one to four modules, the same in every row of a band.
Bytes BarcodePicture(uint32_t rowBytes, uint32_t rows)
{
    Bytes picture(size_t(rowBytes) * rows);
    std::mt19937 random(22);
    std::vector<bool> bars(rowBytes * 8);
    for (uint32_t x = 8; x + 24 < bars.size();) {
        const uint32_t bar = 3 * (1 + random() % 4), gap = 3 * (1 + random() % 4);
        for (uint32_t i = 0; i < bar; ++i)
            bars[x + i] = true;
        x += bar + gap;
    }
    for (uint32_t y = rows / 8; y < rows - rows / 8; ++y)
        for (uint32_t x = 0; x < bars.size(); ++x)
            if (bars[x])
                picture[size_t(y) * rowBytes + x / 8] |= (unsigned char)(0x80 >> (x % 8));
    return picture;
}

// 00 FF 00 FF ...
Bytes AlternatingBytes(size_t size)
{
    Bytes b(size);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = i % 2 ? 0xFF : 0x00;
    return b;
}

Bytes RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes b(size);
    for (auto& c : b)
        c = (unsigned char)random();
    return b;
}

// The kinds of picture that cost a search of earlier places the most: every
// byte 0x00 or 0xFF at random (each place alike in its first bytes to a
// great many others, the longest match some twenty bytes); a pattern of
// three to seven bytes over and over, one byte changed every 40 to 80 and
// now and then a new pattern (every place repeats, the breaks end most
// matches); every byte value in turn; and dots set at random, one in sixteen.
Bytes ZeroOrFF(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes b(size);
    for (auto& c : b)
        c = random() % 2 ? 0xFF : 0x00;
    return b;
}

Bytes PeriodicWithBreaks(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes b, pattern;
    while (b.size() < size) {
        if (pattern.empty() || random() % 8 == 0) {
            pattern.resize(3 + random() % 5);
            for (auto& c : pattern)
                c = (unsigned char)"\x00\xFF\x0F\xF0\x55\xAA"[random() % 6];
        }
        for (uint32_t i = 0, length = 40 + random() % 41; i < length; ++i)
            b.push_back(pattern[b.size() % pattern.size()]);
        b.back() = (unsigned char)random();
    }
    b.resize(size);
    return b;
}

Bytes EveryByteInTurn(size_t size)
{
    Bytes b(size);
    for (size_t i = 0; i < size; ++i)
        b[i] = (unsigned char)i;
    return b;
}

Bytes SparseDots(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes b(size);
    for (auto& c : b)
        for (int bit = 0; bit < 8; ++bit)
            if (random() % 16 == 0)
                c |= (unsigned char)(0x80 >> bit);
    return b;
}

// The stream of the fast coder is the one of the plain pair chain, byte for
// byte, on every kind of input: through its chains, through the suffix array
// alone, and with the chains giving way to the suffix array early.
TEST(LzCompressFast, StreamEqualsThePlainPairChainOnEveryKind)
{
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"worked example abc", FromText("abc")},
        {"worked example abcd three times", FromText("abcdabcdabcd")},
        {"worked example with tail", FromText("abcdefghabcdefghXY")},
        {"100 bytes of 0xFF", Bytes(100, 0xFF)},
        {"empty label", Bytes(40 * 100, 0x00)},
        {"text", TextPicture(40, 100)},
        {"barcodes", BarcodePicture(40, 100)},
        {"ordered dither", OrderedDither(40, 100)},
        {"error diffusion", DiffusedDither(40, 100)},
        {"alternating 0x00 and 0xFF", AlternatingBytes(3000)},
        {"runs of growing length",
         [] {
             Bytes b;
             for (int length = 1; b.size() < 4000; length = length % 40 + 1)
                 b.insert(b.end(), size_t(length), (unsigned char)(b.size() % 3 ? 0x00 : 0xFF));
             return b;
         }()},
        {"random 2,000 bytes", RandomBytes(2000, 23)},
        {"random 20,000 bytes", RandomBytes(20000, 24)},
        // The hardest kinds, as large as the plain search packs them within
        // a second or so (on random 00 and FF it compares a quarter of all
        // earlier places at each).
        {"48 KB of random 00 and FF", ZeroOrFF(48000, 61)},
        {"300 KB of a period of 3 to 7 with breaks", PeriodicWithBreaks(300000, 62)},
        {"300 KB of every byte value in turn", EveryByteInTurn(300000)},
        {"100 KB of sparse dots", SparseDots(100000, 63)},
    };
    for (const Case& c : cases) {
        const Bytes expected = PlainChainPack(c.input);
        EXPECT_EQ(LZ_PackFast(c.input), expected) << c.name;
        EXPECT_EQ(PackWithSteps(c.input, 0), expected) << c.name;
        EXPECT_EQ(PackWithSteps(c.input, 1), expected) << c.name;
        EXPECT_EQ(Unpack(expected, uint32_t(c.input.size())), c.input) << c.name;
    }
}

// The kinds of picture whose packing had grown faster than their size, as
// large as the plain search packs them in time: a smooth dithered photo,
// noise, a barcode stretched tall (every row the same) and lines of letters
// each moved a little against the one before.
TEST(LzCompressFast, GrowingKindsGiveThePlainPairChainStream)
{
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"40 KB of a smooth dithered photo", testsupport::SmoothDitheredPhoto(40000)},
        {"200 KB of a smooth dithered photo", testsupport::SmoothDitheredPhoto(200000)},
        {"100 KB of noise", testsupport::NoisePicture(100000)},
        {"60 KB of a barcode stretched tall", testsupport::TallBarcode(60000)},
        {"300 KB of a barcode stretched tall", testsupport::TallBarcode(300000)},
        {"100 KB of shifted lines of text", testsupport::ShiftedTextRows(100000)},
        {"250 KB of shifted lines of text", testsupport::ShiftedTextRows(250000)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(GivesThePlainStream(c.input)) << c.name;
}

// Pictures that mix a dense stretch with a blank one, patterns with specks
// of dust (periods of 2, 1,000 and 4,096 bytes), rows of a pattern moved a
// few bytes now and then with a row of noise among them, noise, and a scan
// with a blank half, small enough for the plain search (which compares
// every earlier place of a blank stretch to its end): each gives the plain
// stream as the writer packs it, and through each search alone.
TEST(LzCompressFast, MixedKindsGiveThePlainPairChainStream)
{
    constexpr size_t label = 150 * 600, small = 24000;
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"24 KB, noise in the top sixteenth, blank below", testsupport::NoiseThenBlank(small, small / 16)},
        {"a label, noise but for the last 20 KB, blank", testsupport::NoiseThenBlank(label, label - 20000)},
        {"24 KB, blank top half, noise below", testsupport::BlankThenNoise(small, small / 2)},
        {"a label, blank for 20 KB, noise below", testsupport::BlankThenNoise(label, 20000)},
        {"a label of a period of 2 with specks", testsupport::PeriodicWithSpecks(label, 2)},
        {"a label of a period of 1000 with specks", testsupport::PeriodicWithSpecks(label, 1000)},
        {"a label of a period of 4096 with specks", testsupport::PeriodicWithSpecks(label, 4096)},
        {"a label of moved pattern rows", testsupport::ShiftedPatternRows(label)},
        {"a label of noise", testsupport::NoisePicture(label, 16)},
        {"40 KB of a scan with a blank half", testsupport::ScanWithBlankHalf(40000)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(GivesThePlainStream(c.input)) << c.name;
}

// The same kinds past the size from which the writer judges a picture
// stretch by stretch, and from which the chains keep links only for the
// places whose first bytes occur again (without a work area): as the writer
// packs them, through the chains alone and through the suffix array alone,
// two ways to the same matches, the streams are the same.
TEST(LzCompressFast, LargeMixedKindsGiveTheSameStreamEveryWay)
{
    constexpr size_t large = 1200000;
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"noise in the top sixteenth, blank below", testsupport::NoiseThenBlank(large, large / 16)},
        {"blank top half, noise below", testsupport::BlankThenNoise(large, large / 2)},
        {"a period of 2 with specks", testsupport::PeriodicWithSpecks(large, 2)},
        {"a period of 1000 with specks", testsupport::PeriodicWithSpecks(large, 1000)},
        {"a period of 4096 with specks", testsupport::PeriodicWithSpecks(large, 4096)},
        {"moved pattern rows", testsupport::ShiftedPatternRows(large)},
        {"noise", testsupport::NoisePicture(large, 17)},
        {"a scan with a blank half", testsupport::ScanWithBlankHalf(large)},
    };
    for (const Case& c : cases) {
        const Bytes expected = PackWithSteps(c.input, 0);
        EXPECT_EQ(LZ_PackFast(c.input), expected) << c.name;
        EXPECT_EQ(PackWithSteps(c.input, LZ_ChainSteps, false), expected) << c.name;
        EXPECT_EQ(PackBy(c.input, LZ_Search::Chains), expected) << c.name;
        EXPECT_EQ(Unpack(expected, uint32_t(c.input.size())), c.input) << c.name;
    }
}

// Pictures above LZ_LeanFrom whose places mostly alternate between two
// bytes are packed by the one-piece chains: a fine stripe with specks, and
// one that gives way to a scan or to noise for its last part.
TEST(LzCompressFast, LargeMostlyAlternatingPicturesGiveTheSuffixArrayStream)
{
    const size_t large = LZ_LeanFrom + 100000, striped = large * 3 / 5;
    auto stripedThen = [&](const Bytes& rest) {
        Bytes b = testsupport::PeriodicWithSpecks(striped, 2);
        b.insert(b.end(), rest.begin(), rest.begin() + ptrdiff_t(large - striped));
        return b;
    };
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"a period of 2 with specks", testsupport::PeriodicWithSpecks(large, 2)},
        {"a period of 2 with specks, then a scan", stripedThen(testsupport::ScanWithBlankHalf(large))},
        {"a period of 2 with specks, then noise", stripedThen(testsupport::NoisePicture(large, 23))},
    };
    for (const Case& c : cases) {
        const Bytes expected = PackWithSteps(c.input, 0);
        EXPECT_EQ(LZ_PackFast(c.input), expected) << c.name;
        EXPECT_EQ(PackLean(c.input, 1, false), expected) << c.name;
        EXPECT_EQ(Unpack(expected, uint32_t(c.input.size())), c.input) << c.name;
    }
}

// Stretches of two alternating bytes of a few pairs, in either phase, of
// lengths that often come again (ties of equal matches) and now and then of
// hundreds or thousands, each ended by a byte of the same few or by none:
// the places of a stretch are matched by earlier stretches as long as their
// rest or longer, ending in their phase and followed by the same bytes or
// not. Seeded; the plain stream through the one-piece chains with all the
// steps they need, with and without a work area, and as the writer packs.
Bytes AlternatingStretches(size_t bytes, unsigned seed)
{
    static constexpr unsigned char values[] = {0x00, 0xFF, 0x55, 0xAA};
    std::mt19937 random(seed);
    Bytes b;
    while (b.size() < bytes) {
        const unsigned char x = values[random() % 4], y = values[random() % 4];
        if (x == y)
            continue;
        const bool longer = random() % 5 == 0;
        const size_t length = longer ? 1 + random() % (random() % 8 == 0 ? 3000 : 300) : 4 + random() % 9;
        for (size_t i = 0; i < length && b.size() < bytes; ++i)
            b.push_back(i % 2 ? y : x);
        if (random() % 3 == 0 && b.size() < bytes)
            b.push_back(values[random() % 4]);
    }
    return b;
}

TEST(LzCompressFast, AlternatingStretchesOfManyLengthsGiveThePlainStream)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const Bytes input = AlternatingStretches(seed % 2 ? 60000 : 250000, seed);
        const Bytes expected = PlainChainPack(input);
        EXPECT_EQ(LZ_PackFast(input), expected) << "seed " << seed;
        for (const bool withWork : {true, false})
            EXPECT_EQ(PackLean(input, 1u << 20, withWork), expected)
                << "seed " << seed << ", work " << withWork;
    }
}

// Pictures below 2 MB are packed by one search or another as their
// first 32 KB repeat or not: a start that repeats and a rest that does not,
// and the other way round, give the same stream either way.
TEST(LzCompressFast, PicturesWhoseStartDiffersFromTheirRestGiveTheSuffixArrayStream)
{
    auto joined = [](Bytes first, const Bytes& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"a period of 1000 with specks, then a scan",
         joined(testsupport::PeriodicWithSpecks(100000, 1000), testsupport::ScanWithBlankHalf(600000))},
        {"moved pattern rows, then noise",
         joined(testsupport::ShiftedPatternRows(80000), testsupport::NoisePicture(300000, 31))},
        {"noise, then a period of 4096 with specks",
         joined(testsupport::NoisePicture(40000, 32), testsupport::PeriodicWithSpecks(700000, 4096))},
        {"a scan, then moved pattern rows",
         joined(testsupport::ScanWithBlankHalf(100000), testsupport::ShiftedPatternRows(500000))},
        {"100 KB, a period of 1000 at the top, then a scan",
         joined(testsupport::PeriodicWithSpecks(40000, 1000), testsupport::ScanWithBlankHalf(60000))},
    };
    for (const Case& c : cases) {
        const Bytes expected = PackWithSteps(c.input, 0);
        EXPECT_EQ(LZ_PackFast(c.input), expected) << c.name;
        EXPECT_EQ(Unpack(expected, uint32_t(c.input.size())), c.input) << c.name;
    }
}

// The same kinds with seeded sizes, periods, speck rates and shares of
// noise: the stream is the plain one whatever they are.
TEST(LzCompressFast, SeededMixedKindsGiveThePlainPairChainStream)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        const size_t bytes = 20000 + random() % 60000, blank = random() % 20000;
        const size_t periods[] = {2, 3, 7, 150, 1000, 4096};
        const size_t period = periods[random() % 6], speckEvery = 50 + random() % 2000;
        const Bytes inputs[] = {
            testsupport::NoiseThenBlank(bytes, bytes - blank, seed),
            testsupport::BlankThenNoise(bytes, blank, seed),
            testsupport::PeriodicWithSpecks(bytes, period, speckEvery, seed),
            testsupport::ShiftedPatternRows(bytes, seed),
        };
        for (const Bytes& input : inputs)
            EXPECT_TRUE(GivesThePlainStream(input))
                << "seed " << seed << ", " << bytes << " bytes, blank " << blank << ", period " << period
                << ", a speck every " << speckEvery;
    }
}

// Stretches that repeat every few bytes, broken by specks, the last of them
// running to the end of the block: a walk that weighs the places of a
// stretch before the place looked up finds a match to the end and must stop
// there. Seeded, and the bytes the fuzzer found.
TEST(LzCompressFast, StretchesRepeatingToTheEndGiveThePlainStream)
{
    EXPECT_TRUE(GivesThePlainStream(
        B({0xFF, 0xDE, 0xFF, 0xFF, 0x05, 0xFF, 0xFF, 0x05, 0xFF, 0xBF, 0xFF, 0xFF, 0x05, 0xFF, 0xFF, 0x05,
           0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0xFF, 0x4E, 0x0A, 0x00, 0x4E, 0x0A, 0x00, 0x00, 0x0A, 0xA1, 0x00,
           0x00, 0x2D, 0x0A, 0x5B, 0xFF, 0xA1, 0x00, 0x00, 0x00, 0xFF, 0x05, 0xFF, 0xFF, 0x05})));
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        Bytes pattern(2 + random() % 5);
        for (auto& byte : pattern)
            byte = (unsigned char)(random() % 3);
        Bytes input;
        for (int piece = 0, pieces = 2 + int(random() % 5); piece < pieces; ++piece) {
            for (size_t i = 0, length = 3 + random() % 40; i < length; ++i)
                input.push_back(pattern[i % pattern.size()]);
            if (piece + 1 < pieces)
                input.push_back((unsigned char)(3 + random() % 4));
        }
        EXPECT_TRUE(GivesThePlainStream(input)) << "seed " << seed;
    }
}

// Many places with the same first five bytes and thousands of different
// bytes after them: the tier search's tables for the places alike in 7 and
// 8 bytes outgrow the room they start with, and every place must still find
// its nearest. Blocks of a fixed start and three random bytes, some repeated
// a little later, some ending in a byte of the start.
TEST(LzCompressFast, ManyPlacesOfOneStartGiveThePlainPairChainStream)
{
    std::mt19937 random(91);
    const unsigned char start[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    Bytes input;
    while (input.size() < 120000) {
        if (input.size() > 64 && random() % 8 == 0) {
            const size_t from = input.size() - 8 * (1 + random() % 8);
            const Bytes block(input.begin() + long(from), input.begin() + long(from) + 8);
            input.insert(input.end(), block.begin(), block.end());
            continue;
        }
        input.insert(input.end(), start, start + 5);
        for (int i = 0; i < 3; ++i)
            input.push_back(random() % 16 == 0 ? start[random() % 5] : (unsigned char)random());
    }
    EXPECT_TRUE(GivesThePlainStream(input));
}

// The searches turn from one to another part of the way through a picture
// (the chains to the tiers where most places are looked up, else to the
// suffix array; the tiers to the suffix array where their walks grow long),
// with a step budget of one a byte, and where the writer's packing judges
// a dense picture after its first 64 KB: the stream stays the plain one.
TEST(LzCompressFast, SearchesTurnMidwayWithTheSameStream)
{
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"200 KB of a smooth dithered photo", testsupport::SmoothDitheredPhoto(200000)},
        {"100 KB of random 00 and FF", ZeroOrFF(100000, 83)},
        {"150 KB of sparse dots", SparseDots(150000, 84)},
        {"120 KB of noise after text",
         [] {
             Bytes b = testsupport::ShiftedTextRows(70000);
             const Bytes noise = RandomBytes(50000, 85);
             b.insert(b.end(), noise.begin(), noise.end());
             return b;
         }()},
    };
    for (const Case& c : cases) {
        const Bytes expected = PlainChainPack(c.input);
        EXPECT_EQ(PackWithSteps(c.input, 1), expected) << c.name;
        EXPECT_EQ(PackWithSteps(c.input, 1, false), expected) << c.name;
        EXPECT_EQ(PackLean(c.input, 1, true), expected) << c.name;
        EXPECT_EQ(PackLean(c.input, 1, false), expected) << c.name;
        EXPECT_EQ(LZ_PackFast(c.input), expected) << c.name;
    }
}

// Pictures of each kind up to a megabyte: the stream is still the plain pair
// chain's. Sizes are as large as the plain search packs within seconds (on
// blank and alternating bytes it compares every earlier place to the end).
TEST(LzCompressFast, LargePicturesGiveThePlainPairChainStream)
{
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"1 MB of noise", RandomBytes(1 << 20, 25)},
        {"text of 100 KB", TextPicture(363, 280)},
        {"barcodes of 100 KB", BarcodePicture(363, 280)},
        {"dithered photo of 300 KB", DiffusedDither(363, 830)},
        {"ordered dither of 300 KB", OrderedDither(363, 830)},
        {"blank 20 KB", Bytes(20000, 0x00)},
        {"20 KB of 00 FF", AlternatingBytes(20000)},
    };
    for (const Case& c : cases) {
        const Bytes expected = PlainChainPack(c.input);
        EXPECT_EQ(LZ_PackFast(c.input), expected) << c.name;
        EXPECT_EQ(Unpack(expected, uint32_t(c.input.size())), c.input) << c.name;
    }
}

// Rows repeated for a while, then changed a little or for other rows, with
// white margins that run from one row into the next: places and runs a whole
// number of rows back match alike, and the nearest that matches longest must
// still win over places between them.
TEST(LzCompressFast, RepeatedRowsGiveThePlainPairChainStream)
{
    std::mt19937 random(31);
    for (int n = 0; n < 60; ++n) {
        const uint32_t rowBytes = 6 + random() % 40, margin = random() % 8;
        Bytes row(rowBytes, 0x00), input;
        auto newRow = [&] {
            for (uint32_t i = margin; i + margin < rowBytes; ++i)
                row[i] = (unsigned char)("\x00\xFF\x0F\xF0\x3C"[random() % 5]);
        };
        newRow();
        while (input.size() < 3000) {
            const uint32_t repeats = 1 + random() % 30;
            for (uint32_t r = 0; r < repeats; ++r)
                input.insert(input.end(), row.begin(), row.end());
            switch (random() % 3) {
            case 0: // the same row again after a few bytes of something else
                input.push_back((unsigned char)random());
                break;
            case 1: // one byte of the row changed
                row[random() % rowBytes] ^= (unsigned char)(1 + random() % 255);
                break;
            default:
                newRow();
            }
        }
        ASSERT_TRUE(GivesThePlainStream(input)) << n;
    }
}

// Picture rows copied from the row above for many rows: white margins and
// runs inside the rows, bars of mixed bytes, a dot changed now and then, a
// row shifted by a byte (a new period), bands of another width, and copies
// that run to the very end. Places within such copies link as those a row
// back do; at their edges (a changed dot, a run reaching in) they must not.
TEST(LzCompressFast, RowCopiesGiveThePlainPairChainStream)
{
    std::mt19937 random(53);
    for (int n = 0; n < 48; ++n) {
        uint32_t rowBytes = 14 + random() % (n % 3 == 0 ? 8 : 120);
        Bytes row, input;
        // Every other input is barcode-like: short bars and gaps, and one
        // white margin a row.
        const bool bars = n % 2 == 0;
        auto newRow = [&] {
            row.assign(rowBytes, 0x00);
            const uint32_t margin = bars ? std::min(rowBytes - 1, uint32_t(4 + random() % 8)) : 0;
            for (uint32_t i = bars ? 0 : random() % 6; i + margin < rowBytes;) {
                const uint32_t width = 1 + random() % (!bars && random() % 3 == 0 ? 12 : 3);
                const unsigned char ink = "\x00\xFF\xF0\x0F\x3C\x81"[random() % 6];
                for (uint32_t k = 0; k < width && i + margin < rowBytes; ++k, ++i)
                    row[i] = ink;
                i += random() % (bars ? 2 : 4);
            }
        };
        newRow();
        const size_t size = 2000 + random() % 6000;
        while (input.size() < size) {
            const uint32_t copies = 1 + random() % (random() % 4 == 0 ? 80 : 12);
            for (uint32_t r = 0; r < copies && input.size() < size; ++r)
                input.insert(input.end(), row.begin(), row.end());
            switch (random() % 5) {
            case 0: // a dot changed from here on
                row[random() % rowBytes] ^= (unsigned char)(1 << random() % 8);
                break;
            case 1: // a dot changed in one row only
                input[input.size() - 1 - random() % std::min<size_t>(input.size(), rowBytes)] ^= 0x10;
                break;
            case 2: // shifted by a byte or two of white
                input.insert(input.end(), 1 + random() % 2, 0x00);
                break;
            case 3: // a band of another width
                rowBytes = 14 + random() % 120;
                newRow();
                break;
            default:
                newRow();
            }
        }
        ASSERT_TRUE(GivesThePlainStream(input)) << n;
    }
}

// A stretch that repeats every few bytes is weighed at once, as far back
// as it goes. Places just before such stretches, of a few bytes of a small
// alphabet each, now and then share the chain of the stretch by their hash
// alone and lie exactly a step before it: the stretch still ends there.
TEST(LzCompressFast, StretchesBehindPlacesOfAnotherKeyGiveThePlainPairChainStream)
{
    std::mt19937 random(53);
    for (int n = 0; n < 4000; ++n) {
        Bytes input;
        const unsigned char alphabet[] = {0x00, 0xFF, 0x18, 0x3C};
        while (input.size() < 200) {
            for (uint32_t k = 4 + random() % 8; k > 0; --k)
                input.push_back(alphabet[random() % 4]);
            const uint32_t period = 3 + random() % 6;
            Bytes pattern(period);
            for (auto& b : pattern)
                b = (unsigned char)(0x40 + random() % 3);
            for (uint32_t i = 0, length = 2 * period + random() % 24; i < length; ++i)
                input.push_back(pattern[i % period]);
        }
        const Bytes expected = PlainChainPack(input);
        ASSERT_EQ(LZ_PackFast(input), expected) << n;
    }
}

// Stretches that repeat a short pattern (periods 1 to 64, alternating pairs
// most often) or whole rows, broken by a changed byte, a few foreign bytes or
// a switch of pattern, often the same pattern again out of step: the places
// inside such stretches must match as the plain search finds them.
TEST(LzCompressFast, PeriodicStretchesGiveThePlainPairChainStream)
{
    // A stretch of two alternating bytes after an earlier one of the same
    // two: shorter, ending alike and followed by the same bytes, longer and
    // out of step, just four bytes after one of odd length; each then
    // followed by enough 55 AA for the stretches to be told apart from the
    // rest.
    auto alternating = [](Bytes b, unsigned char x, unsigned char y, size_t count) {
        for (size_t i = 0; i < count; ++i)
            b.push_back(i % 2 ? y : x);
        return b;
    };
    const struct {
        size_t first;
        Bytes then;
    } made[] = {
        {8, alternating(B({0x11}), 0x00, 0xFF, 6)},
        {8, alternating(B({0x11}), 0x00, 0xFF, 8)},
        {20, alternating(B({0x11}), 0xFF, 0x00, 21)},
        {7, alternating(B({0x11}), 0x00, 0xFF, 4)},
    };
    for (const auto& m : made) {
        Bytes input = alternating({}, 0x00, 0xFF, m.first);
        input.insert(input.end(), {0x33, 0x44, 0x55, 0x66});
        input.insert(input.end(), m.then.begin(), m.then.end());
        input.insert(input.end(), {0x33, 0x44, 0x55, 0x77});
        input = alternating(input, 0x55, 0xAA, 400);
        const Bytes expected = PlainChainPack(input);
        EXPECT_EQ(LZ_PackFast(input), expected) << m.first;
        EXPECT_EQ(PackWithSteps(input, 0), expected) << m.first;
    }
    std::mt19937 random(47);
    for (int n = 0; n < 120; ++n) {
        const uint32_t rowBytes = 6 + random() % 60;
        Bytes pattern, input;
        auto newPattern = [&] {
            // Half the inputs alternate two bytes throughout.
            const uint32_t period = n % 2 == 0 || random() % 3 == 0 ? 2 : 1 + random() % 64;
            pattern.resize(n % 5 == 3 ? rowBytes : period);
            const unsigned char alphabet[] = {0x00, 0xFF, 0x55, 0xAA, 0x0F, (unsigned char)random()};
            for (auto& b : pattern)
                b = alphabet[random() % (n % 2 ? 2 : 6)];
        };
        newPattern();
        while (input.size() < 4000) {
            const uint32_t length = 1 + random() % (random() % 4 == 0 ? 600 : 40), phase = random() % 3;
            for (uint32_t i = 0; i < length; ++i)
                input.push_back(pattern[(i + phase) % pattern.size()]);
            switch (random() % 4) {
            case 0:
                input.back() ^= (unsigned char)(1 + random() % 255);
                break;
            case 1:
                for (uint32_t k = random() % 4; k > 0; --k)
                    input.push_back((unsigned char)random());
                break;
            case 2:
                newPattern();
                break;
            default: // the same pattern again, perhaps out of step
                break;
            }
        }
        const Bytes expected = PlainChainPack(input);
        ASSERT_EQ(LZ_PackFast(input), expected) << n;
        ASSERT_EQ(PackWithSteps(input, 0), expected) << n;
        ASSERT_EQ(PackWithSteps(input, 1), expected) << n;
    }
}

TEST(LzCompressFast, RepeatsNearerThanTheirLengthGiveThePlainPairChainStream)
{
    // A word of 9 to 15 bytes said a few times over, after pieces of it:
    // within the copies the place a word back matches far, but only up to
    // where it began, and an earlier piece may match longer.
    std::mt19937 random(53);
    for (int n = 0; n < 300; ++n) {
        const uint32_t period = 9 + random() % 7;
        Bytes word(period);
        for (auto& b : word)
            b = (unsigned char)(random() % 3 == 0 ? 0 : random());
        Bytes input;
        auto filler = [&](uint32_t count) {
            for (uint32_t i = 0; i < count; ++i)
                input.push_back((unsigned char)random());
        };
        filler(random() % 20);
        for (uint32_t k = random() % 6; k > 0; --k) {
            // 8 bytes to two words' worth from anywhere in the word, then
            // something else.
            const uint32_t from = random() % period, length = 8 + random() % (2 * period - 7);
            for (uint32_t i = 0; i < length; ++i)
                input.push_back(word[(from + i) % period]);
            filler(1 + random() % 30);
        }
        for (uint32_t copies = 2 + random() % 4, i = 0; i < copies * period; ++i)
            input.push_back(word[i % period]);
        filler(random() % 20);
        const Bytes expected = PlainChainPack(input);
        ASSERT_EQ(LZ_PackFast(input), expected) << n;
        ASSERT_EQ(PackWithSteps(input, 0), expected) << n;
    }
}

// Without a work area the chains keep their own room: noise of a megabyte
// with pieces of itself copied in (matches of every length, the same four
// bytes far apart) still packs to the plain stream, and so does an input
// that is all runs and places alike.
TEST(LzCompressFast, WithoutWorkAreaLargeInputsGiveThePlainPairChainStream)
{
    std::mt19937 random(32);
    Bytes noise = RandomBytes((1u << 20) + 200000, 33);
    for (int n = 0; n < 3000; ++n) {
        const uint32_t length = 4 + random() % (n % 10 == 0 ? 300 : 6);
        const uint32_t from = random() % uint32_t(noise.size() - length),
                       to = random() % uint32_t(noise.size() - length);
        std::copy(noise.begin() + from, noise.begin() + from + length, noise.begin() + to);
    }
    Bytes rows((1u << 20) + 5000);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = (unsigned char)(i % 150 < 40 ? 0 : (i * 7 / 3) % 5);
    for (const Bytes* input : {&noise, &rows}) {
        const Bytes expected = PlainChainPack(*input);
        EXPECT_EQ(PackWithSteps(*input, LZ_ChainSteps, false), expected);
        EXPECT_EQ(Unpack(expected, uint32_t(input->size())), *input);
    }
}

// Past what the plain search packs in time, and large enough that the
// suffix search takes its places a stretch at a time: the chained search,
// given all the steps it needs, and the suffix search alone, two ways to the
// same matches, give the same stream.
TEST(LzCompressFast, LargeHardestKindsGiveTheSameStreamBothWays)
{
    struct Case {
        std::string name;
        Bytes input;
    } cases[] = {
        {"700 KB of random 00 and FF", ZeroOrFF(700000, 64)},
        {"700 KB of a period of 3 to 7 with breaks", PeriodicWithBreaks(700000, 65)},
        {"700 KB of every byte value in turn", EveryByteInTurn(700000)},
        {"700 KB of sparse dots", SparseDots(700000, 66)},
    };
    for (const Case& c : cases) {
        const Bytes chained = PackWithSteps(c.input, 1u << 20);
        EXPECT_EQ(PackWithSteps(c.input, 0), chained) << c.name;
        EXPECT_EQ(Unpack(chained, uint32_t(c.input.size())), c.input) << c.name;
    }
}

// From LZ_LeanFrom bytes on, the writer packs without a work area: a
// picture of sparse dots, whose places mostly repeat, gives the suffix
// array's stream, unpacked whole.
TEST(LzCompressFast, LargeRepeatingPictureGivesTheSuffixArrayStream)
{
    const Bytes input = SparseDots(LZ_LeanFrom + 100000, 67);
    const Bytes packed = LZ_PackFast(input);
    EXPECT_EQ(PackWithSteps(input, 0), packed);
    EXPECT_EQ(Unpack(packed, uint32_t(input.size())), input);
}

// The suffix search at every place of small inputs, in both of its layouts,
// against the longest match by its definition: of all earlier places q,
// min(common prefix, p - q), the nearest of the longest. Stretches that
// repeat every few bytes, broken and begun again, make matches that reach
// into the bytes they produce, next to longer ones further back.
TEST(LzSuffixSearch, GivesTheLongestMatchNotReachingIntoItself)
{
    std::mt19937 random(71);
    std::vector<Bytes> inputs;
    for (const Bytes& input : SampleInputs(random, 700))
        inputs.push_back(input);
    for (unsigned seed = 0; seed < 12; ++seed)
        inputs.push_back(PeriodicWithBreaks(300 + 60 * seed, 72 + seed));
    for (int n = 0; n < 12; ++n) {
        // Runs and short periods of few values, some said again later.
        Bytes b;
        while (b.size() < 600) {
            const uint32_t period = 1 + random() % 6, length = 1 + random() % 40;
            const size_t from = b.size();
            for (uint32_t i = 0; i < length; ++i)
                b.push_back(i < period ? (unsigned char)(random() % 3) : b[from + i - period]);
            if (random() % 4 == 0 && b.size() > 20) {
                const size_t at = random() % (b.size() - 10);
                b.insert(b.end(), b.begin() + long(at), b.begin() + long(at + 10));
            }
        }
        inputs.push_back(std::move(b));
    }
    for (size_t n = 0; n < inputs.size(); ++n) {
        const Bytes& in = inputs[n];
        const uint32_t size = uint32_t(in.size());
        TLzSuffixSearch together(in.data(), size), apart(in.data(), size, true);
        for (uint32_t p = 0; p < size; ++p) {
            uint32_t length = 0, offset = 0;
            for (uint32_t q = p; q-- > 0;) {
                uint32_t common = 0;
                while (common < p - q && p + common < size && in[q + common] == in[p + common])
                    ++common;
                if (common > length) {
                    length = common;
                    offset = p - q;
                }
            }
            const TLzSuffixSearch::Match one = together.Longest(p, 1), other = apart.Longest(p, 1);
            ASSERT_EQ(one.Length, length) << "input " << n << " at " << p;
            if (length > 0)
                ASSERT_EQ(one.Offset, offset) << "input " << n << " at " << p;
            ASSERT_EQ(other.Length, one.Length) << "input " << n << " at " << p;
            ASSERT_EQ(other.Offset, one.Offset) << "input " << n << " at " << p;
        }
    }
}

// A block of exactly 16 MiB has its last place at 2^24 - 1: its places fit
// the 24 bits beside each entry's common prefix, and read the same as kept
// apart, up to the last place, whose match reaches back to the first.
TEST(LzSuffixSearch, ABlockOfSixteenMebibytesKeepsItsLastPlaces)
{
    constexpr uint32_t size = 1u << 24, copied = 4096;
    Bytes in = testsupport::NoisePicture(size, 73);
    std::copy(in.begin(), in.begin() + copied, in.end() - copied);
    TLzSuffixSearch together(in.data(), size), apart(in.data(), size, true);
    for (uint32_t p = 1; p < size; p += p < size - 2 * copied ? 65521 : 1) {
        const TLzSuffixSearch::Match one = together.Longest(p, 1), other = apart.Longest(p, 1);
        ASSERT_EQ(one.Length, other.Length) << "at " << p;
        ASSERT_EQ(one.Offset, other.Offset) << "at " << p;
        // Noise matches 16 bytes nowhere else.
        if (p >= size - copied && p <= size - 16) {
            ASSERT_EQ(one.Length, size - p) << "at " << p;
            ASSERT_EQ(one.Offset, size - copied) << "at " << p;
        }
    }
}

// The marker is the value that occurs least, the lowest of equals, however
// the picture's runs fall on the words that are counted at once: every value
// occurs nearly as often as the others, in runs short and long, shuffled.
TEST(LzChooseMarker, IsTheRarestValueWhereverTheRunsFall)
{
    std::mt19937 random(74);
    for (int n = 0; n < 60; ++n) {
        const uint32_t base = 40 + random() % 400;
        std::vector<std::pair<unsigned char, uint32_t>> runs;
        std::array<uint32_t, 256> count{};
        for (int value = 0; value < 256; ++value) {
            count[size_t(value)] = base + random() % 24;
            for (uint32_t left = count[size_t(value)]; left > 0;) {
                const uint32_t run =
                    std::min<uint32_t>(left, random() % 3 == 0 ? 1 + random() % 200 : 1 + random() % 12);
                runs.push_back({(unsigned char)value, run});
                left -= run;
            }
        }
        std::shuffle(runs.begin(), runs.end(), random);
        Bytes in;
        for (const auto& [value, run] : runs)
            in.insert(in.end(), run, value);
        const auto rarest = std::min_element(count.begin(), count.end()) - count.begin();
        ASSERT_EQ(LZ_ChooseMarker(in.data(), uint32_t(in.size())), rarest) << "input " << n;
    }
}

TEST(LzCompressFast, AMegabytePictureRoundTrips)
{
    const Bytes picture = DiffusedDither(363, 2900);
    const Bytes packed = LZ_PackFast(picture);
    EXPECT_LT(packed.size(), picture.size());
    bool ok = false;
    EXPECT_EQ(Unpack(packed, uint32_t(picture.size()), &ok), picture);
    EXPECT_TRUE(ok);
}

TEST(LzRoundTrip, FastCoderGivesBackEveryInput)
{
    std::mt19937 random(11);
    for (const Bytes& input : SampleInputs(random, 30000)) {
        const Bytes packed = LZ_PackFast(input);
        ASSERT_LE(packed.size(), LZ_OutputBound(uint32_t(input.size())));
        bool ok = false;
        ASSERT_EQ(Unpack(packed, uint32_t(input.size()), &ok), input) << input.size() << " bytes";
        ASSERT_TRUE(ok);
    }
}

TEST(LzRoundTrip, ExhaustiveCoderGivesBackEveryInput)
{
    std::mt19937 random(12);
    for (const Bytes& input : SampleInputs(random, 6000)) {
        const Bytes packed = LZ_Pack(input);
        ASSERT_LE(packed.size(), LZ_OutputBound(uint32_t(input.size())));
        ASSERT_EQ(Unpack(packed, uint32_t(input.size())), input) << input.size() << " bytes";
    }
}

TEST(LzRoundTrip, ExhaustiveCoderFindsMatchesBeyondPairChainsToo)
{
    // Both coders must find the long repeat; the exhaustive one is never worse here.
    std::mt19937 random(13);
    Bytes block(500);
    for (auto& c : block)
        c = (unsigned char)random();
    Bytes input = block;
    input.insert(input.end(), block.begin(), block.end());
    const Bytes fast = LZ_PackFast(input), full = LZ_Pack(input);
    EXPECT_LT(fast.size(), 560u);
    EXPECT_LE(full.size(), fast.size());
}

} // namespace
