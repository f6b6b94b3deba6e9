#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The check value exactly as it is defined, written out here on its own so
// that neither library form can drift without this test noticing.
uint32_t ReferenceCrc(const std::string& bytes)
{
    uint32_t crc = 0xFFFF;
    for (char c : bytes) {
        signed char s = static_cast<signed char>(c);
        int32_t extended = s;
        crc ^= static_cast<uint32_t>(extended);
        for (int round = 0; round < 16; ++round) {
            if (crc & 1)
                crc = (crc >> 1) ^ 0xA001;
            else
                crc = crc >> 1;
        }
    }
    return crc;
}

TEST(KeywordCrc, KnownValues)
{
    struct Case {
        std::string text;
        uint32_t value;
    } cases[] = {
        {"", 0xFFFF},     {"abc", 0x223F}, {"LOGIN", 0x17DA}, {"A", 0xE031}, {std::string(1, '\0'), 0xB001},
        {"\xE9", 0x9FF1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeywordCrc(c.text), c.value) << "text of " << c.text.size() << " bytes";
        EXPECT_EQ(KeywordCrcBitwise(c.text), c.value) << "text of " << c.text.size() << " bytes";
    }
}

TEST(KeywordCrc, ConstantFormMatchesAtCompileTime)
{
    static_assert(KeywordCrcOf("abc") == 0x223F);
    static_assert(KeywordCrcOf("LOGIN") == 0x17DA);
    static_assert(KeywordCrcOf("") == 0xFFFF);
    EXPECT_EQ(KeywordCrcOf("DRAW_TEXT"), KeywordCrc("DRAW_TEXT"));
}

TEST(KeywordCrc, DiffersFromCommonCrc16)
{
    // The usual reflected CRC-16 with 0xA001 and eight rounds gives 0x5749 here.
    EXPECT_NE(KeywordCrc("abc"), 0x5749u);
}

TEST(KeywordCrc, TableEqualsDefinitionForEverySingleByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, char(byte));
        EXPECT_EQ(KeywordCrc(text), ReferenceCrc(text)) << "byte " << byte;
        EXPECT_EQ(KeywordCrcBitwise(text), ReferenceCrc(text)) << "byte " << byte;
    }
}

TEST(KeywordCrc, TableEqualsDefinitionForRandomStrings)
{
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> lengthOf(0, 300);
    std::uniform_int_distribution<int> byteOf(0, 255);
    for (int n = 0; n < 2000; ++n) {
        std::string text(size_t(lengthOf(random)), '\0');
        for (char& c : text)
            c = char(byteOf(random));
        const uint32_t expected = ReferenceCrc(text);
        ASSERT_EQ(KeywordCrc(text), expected) << "string " << n;
        ASSERT_EQ(KeywordCrcBitwise(text), expected) << "string " << n;
        ASSERT_LT(expected, 65536u);
    }
}

TEST(KeywordCrc, TableEqualsDefinitionAtEveryStartAndRemainder)
{
    // Blocks of several bytes at once, through the tables and folded by
    // carry-less multiplies: every alignment of the first byte, every count
    // of bytes left after the last whole block, and long runs of bytes with
    // the high bit set, whose sign bits the blocks fold in.
    std::mt19937 random(7);
    std::string text(4200, '\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char(i < 2100 ? random() & 0xFF : 0x80 | (random() & 0x7F));
    for (int32_t start = 0; start < 40; ++start)
        for (uint32_t length :
             {0u, 1u, 7u, 8u, 15u, 16u, 17u, 31u, 33u, 63u, 64u, 65u, 95u, 96u, 100u, 2048u, 4095u, 4160u}) {
            const std::string part = text.substr(size_t(start), length);
            const uint32_t expected = ReferenceCrc(part);
            ASSERT_EQ(KeywordCrc(text.data(), start, length), expected)
                << "start " << start << ", length " << length;
            ASSERT_EQ(KeywordCrcPortable(text.data(), start, length), expected)
                << "start " << start << ", length " << length;
        }
}

TEST(KeywordCrc, StartSelectsTheFirstByte)
{
    const std::string text = "xxLOGINyy";
    EXPECT_EQ(KeywordCrc(text.data(), 2, 5), 0x17DAu);
    EXPECT_EQ(KeywordCrc(text.data(), 4, 0), 0xFFFFu);
}

} // namespace
