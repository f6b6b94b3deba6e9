// Unpacking the packed picture rows of label text, with the worked examples
// of the packer's stream format and streams that must be refused.
#include "tools/printer-sim/Lz.h"

#include <gtest/gtest.h>

using namespace printersim;
using namespace std::string_literals;

namespace {

// The packed stream, the expected bytes or nullopt for a refused stream, and the most bytes the
// unpacker may produce.
struct UnpackCase {
    const char* Name;
    std::string Packed;
    std::optional<std::string> Unpacked;
    size_t Limit = 1000000;
};

// In the cases, the stream's first byte serves as its marker, and a later marker is followed by a
// length and an offset. RunOfOneByte grows four 0xFF bytes by copies of 4, 8, 16, 32 and 36 to 100
// bytes. In TwoByteLength, "\x81\x00" is a length of 128, which is 32 more "abcd".
const UnpackCase UnpackCases[] = {
    {"Empty", "", ""},
    {"MarkerOnly", "\x00"s, ""},
    {"Literals",
     "\x00"
     "abc"s,
     "abc"},
    {"MatchesOfFour",
     "\x00"
     "abcd\x00\x04\x04\x00\x04\x04"s,
     "abcdabcdabcd"},
    {"MatchOfEight",
     "\x00"
     "abcdefgh\x00\x08\x08XY"s,
     "abcdefghabcdefghXY"},
    {"RunOfOneByte", "\x00\xFF\xFF\xFF\xFF\x00\x04\x04\x00\x08\x08\x00\x10\x10\x00\x20\x20\x00\x24\x24"s,
     std::string(100, '\xFF')},
    {"EscapedMarker",
     "AA\x00"
     "B"s,
     "AB"},
    {"TwoByteLength",
     "\x00"
     "abcd\x00\x81\x00\x04"s,
     std::string("abcd") +
         [] {
             std::string s;
             for (int i = 0; i < 32; ++i)
                 s += "abcd";
             return s;
         }()},
    {"OffsetBeforeTheStart",
     "\x00"
     "a\x00\x04\x05"s,
     std::nullopt},
    {"OffsetZero",
     "\x00"
     "abcd\x00\x04\x00"s,
     std::nullopt},
    {"MarkerAtTheEnd",
     "\x00"
     "a\x00"s,
     std::nullopt},
    {"LengthCutShort",
     "\x00"
     "a\x00\x81"s,
     std::nullopt},
    {"OffsetMissing",
     "\x00"
     "abcd\x00\x04"s,
     std::nullopt},
    {"VarintTooLong",
     "\x00"
     "a\x00\x81\x81\x81\x81\x81\x01\x01"s,
     std::nullopt},
    {"MoreThanTheLimit",
     "\x00"
     "abcd\x00\x04\x04"s,
     std::nullopt, 7},
    {"LiteralsBeyondTheLimit",
     "\x00"
     "abcd"s,
     std::nullopt, 3},
    {"ExactlyTheLimit",
     "\x00"
     "abcd\x00\x04\x04"s,
     "abcdabcd", 8},
};

class Unpack : public ::testing::TestWithParam<UnpackCase> {};

// LzUnpack returns nullopt for a broken stream and for output past Limit. MoreThanTheLimit would
// make 8 bytes against a limit of 7, while ExactlyTheLimit makes 8 with a limit of 8.
TEST_P(Unpack, GivesTheBytesOrRefuses)
{
    const UnpackCase& c = GetParam();
    EXPECT_EQ(LzUnpack(c.Packed, c.Limit), c.Unpacked);
}

INSTANTIATE_TEST_SUITE_P(Lz, Unpack, ::testing::ValuesIn(UnpackCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
