#include "link/KeywordCrc.h"

#include <array>
#include <bit>
#include <cstring>

// The definition is linear over GF(2). Between bytes the register is below
// 65536. A sign-extended byte also sets bits 16..31; sixteen shifts move those
// down unchanged without ever reaching bit 0 first, so they simply XOR 0xFFFF
// into the result. With R = sixteen rounds of the 16-bit register:
//     next = R(crc) ^ R(low 16 bits of the extended byte) ^ (0xFFFF if negative)
//          = R(crc) ^ Byte[b]
// and sixteen bytes at once are R^16(crc) ^ R^15(Byte[b0]) ^ ... ^ Byte[b15],
// each part one lookup, with only the register's two lookups depending on the
// previous block. A block is read as two 64-bit words and taken apart in
// registers, so what bounds the loop is the table lookups, one per byte.
namespace {

constexpr int BlockBytes = 16;

constexpr uint32_t Rounds(uint32_t crc, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    return crc;
}

constexpr uint32_t ByteTerm(uint32_t byte)
{
    const uint32_t high = (byte & 0x80) ? 0xFFFFu : 0u;
    return Rounds(byte | (high & 0xFF00u), 16) ^ high;
}

// R^n of a 16-bit register as two lookups, by its low and its high byte.
using RegisterTable = std::array<std::array<uint16_t, 256>, 2>;

struct Tables {
    // One byte on: R, and one block on: R^BlockBytes.
    RegisterTable Step{}, Block{};
    // Byte[k][b] = R^(BlockBytes-1-k) of ByteTerm(b): byte k of a block. The
    // last one is the term of a single byte.
    std::array<std::array<uint16_t, 256>, BlockBytes> Byte{};
};

constexpr Tables MakeTables()
{
    Tables t;
    for (uint32_t x = 0; x < 256; ++x) {
        t.Step[0][x] = uint16_t(Rounds(x, 16));
        t.Step[1][x] = uint16_t(Rounds(x << 8, 16));
        t.Block[0][x] = uint16_t(Rounds(x, 16 * BlockBytes));
        t.Block[1][x] = uint16_t(Rounds(x << 8, 16 * BlockBytes));
        uint32_t term = ByteTerm(x);
        for (int k = BlockBytes - 1; k >= 0; --k) {
            t.Byte[size_t(k)][x] = uint16_t(term);
            term = Rounds(term, 16);
        }
    }
    return t;
}

constexpr Tables Table = MakeTables();

inline uint32_t Advance(const RegisterTable& table, uint32_t crc)
{
    return table[0][crc & 0xFF] ^ table[1][crc >> 8];
}

// The lookups of a 64-bit word holding bytes First..First+7 of a block.
template <int First> inline uint32_t WordTerms(uint64_t word)
{
    uint32_t sum = 0;
    // Unrolled, so that every shift is a constant (-O2 leaves the loop rolled).
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k)
        sum ^= Table.Byte[First + k][(word >> (8 * k)) & 0xFF];
    return sum;
}

// Eight bytes, the first in the lowest bits.
inline uint64_t LoadWord(const unsigned char* p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

} // namespace

uint32_t KeywordCrc(const char* bytes, int32_t start, uint32_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes) + start;
    uint32_t crc = 0xFFFF;
    for (; length >= BlockBytes; length -= BlockBytes, p += BlockBytes)
        crc = Advance(Table.Block, crc) ^ WordTerms<0>(LoadWord(p)) ^ WordTerms<8>(LoadWord(p + 8));
    for (; length > 0; --length, ++p)
        crc = Advance(Table.Step, crc) ^ Table.Byte[BlockBytes - 1][*p];
    return crc;
}
