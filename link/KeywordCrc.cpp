#include "link/KeywordCrc.h"

#include <array>

// The definition is linear over GF(2). Between bytes the register is below
// 65536. A sign-extended byte also sets bits 16..31; sixteen shifts move those
// down unchanged without ever reaching bit 0 first, so they simply XOR 0xFFFF
// into the result. With R = sixteen rounds of the 16-bit register:
//     next = R(crc) ^ R(low 16 bits of the extended byte) ^ (0xFFFF if negative)
//          = R(crc) ^ Byte[b]
// and eight bytes at once are R^8(crc) ^ R^7(Byte[b0]) ^ ... ^ Byte[b7], each
// part one lookup, with only the register's two lookups depending on the
// previous block.
namespace {

constexpr int BlockBytes = 8;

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

struct Tables {
    // Register[k][0][x] = R^(k+1) of x, Register[k][1][x] = R^(k+1) of x << 8.
    std::array<std::array<std::array<uint16_t, 256>, 2>, BlockBytes> Register{};
    // Byte[k][b] = R^(BlockBytes-1-k) of ByteTerm(b): byte k of a block.
    std::array<std::array<uint16_t, 256>, BlockBytes> Byte{};
};

constexpr Tables MakeTables()
{
    Tables t;
    for (uint32_t x = 0; x < 256; ++x) {
        uint32_t low = x, high = x << 8, term = ByteTerm(x);
        for (int k = 0; k < BlockBytes; ++k) {
            low = Rounds(low, 16);
            high = Rounds(high, 16);
            t.Register[k][0][x] = uint16_t(low);
            t.Register[k][1][x] = uint16_t(high);
            t.Byte[BlockBytes - 1 - k][x] = uint16_t(term);
            term = Rounds(term, 16);
        }
    }
    return t;
}

constexpr Tables Table = MakeTables();

inline uint32_t AdvanceRegister(uint32_t crc, int times)
{
    return Table.Register[times - 1][0][crc & 0xFF] ^ Table.Register[times - 1][1][crc >> 8];
}

} // namespace

uint32_t KeywordCrc(const char* bytes, int32_t start, uint32_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes) + start;
    uint32_t crc = 0xFFFF;
    for (; length >= BlockBytes; length -= BlockBytes, p += BlockBytes) {
        uint32_t sum = AdvanceRegister(crc, BlockBytes);
        for (int k = 0; k < BlockBytes; ++k)
            sum ^= Table.Byte[k][p[k]];
        crc = sum;
    }
    for (; length > 0; --length, ++p)
        crc = AdvanceRegister(crc, 1) ^ Table.Byte[BlockBytes - 1][*p];
    return crc;
}
