#include "link/KeywordCrc.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

namespace {

// Bytes at `p` on from register `crc`, sixteen at a time through the tables.
uint32_t TableCrc(const unsigned char* p, uint32_t length, uint32_t crc)
{
    for (; length >= BlockBytes; length -= BlockBytes, p += BlockBytes)
        crc = Advance(Table.Block, crc) ^ WordTerms<0>(LoadWord(p)) ^ WordTerms<8>(LoadWord(p + 8));
    for (; length > 0; --length, ++p)
        crc = Advance(Table.Step, crc) ^ Table.Byte[BlockBytes - 1][*p];
    return crc;
}

#if defined(__x86_64__)
// Sixteen rounds undo, one round back at a time: a register whose top bit is
// set came from an odd one.
constexpr uint32_t RoundsBack(uint32_t crc, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        crc = (crc & 0x8000) ? ((crc ^ 0xA001) << 1 | 1) & 0xFFFF : (crc << 1) & 0xFFFF;
    return crc;
}

// Every byte is sixteen rounds, so the value is the usual reflected 16-bit CRC
// (0xA001) of a message of 16-bit words, one a byte: the byte sign-extended,
// and for a negative byte the 0xFFFF that follows its rounds moved before
// them. Such a message folds with carry-less multiplies as any CRC does.
constexpr uint32_t NegativeFix = RoundsBack(0xFFFF, 16);

// x^n mod P (P = x^16 + x^15 + x^2 + 1), bit-reversed into 64 bits: the
// coefficient of x^d at bit 63 - d.
constexpr uint64_t FoldConstant(int n)
{
    uint32_t r = 1; // x^0, bit d = coefficient of x^d
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000)
            r ^= 0x18005;
    }
    uint64_t reflected = 0;
    for (int d = 0; d < 16; ++d)
        if (r & (1u << d))
            reflected |= uint64_t(1) << (63 - d);
    return reflected;
}

// A 128-bit part of the message as a register, its first bit the highest
// power. The carry-less product of two reflected halves comes out one power
// low, hence x^(n-1).
constexpr uint64_t Fold512Low = FoldConstant(512 + 63), Fold512High = FoldConstant(512 - 1);
constexpr uint64_t Fold128Low = FoldConstant(128 + 63), Fold128High = FoldConstant(128 - 1);
constexpr uint64_t Fold1024Low = FoldConstant(1024 + 63), Fold1024High = FoldConstant(1024 - 1);

// The usual byte table of the reflected CRC, eight rounds a byte.
constexpr std::array<uint16_t, 256> MakeByteRounds()
{
    std::array<uint16_t, 256> table{};
    for (uint32_t x = 0; x < 256; ++x)
        table[x] = uint16_t(Rounds(x, 8));
    return table;
}
constexpr std::array<uint16_t, 256> ByteRounds = MakeByteRounds();

__attribute__((target("sse4.1"))) inline __m128i Expand(const unsigned char* p)
{
    const __m128i words = _mm_cvtepi8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return _mm_xor_si128(words, _mm_and_si128(_mm_srai_epi16(words, 15), _mm_set1_epi16(short(NegativeFix))));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i constants)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00), _mm_clmulepi64_si128(x, constants, 0x11));
}

// The register a folded 128-bit part of the message leaves: the usual CRC of
// its sixteen bytes.
uint32_t Register(__m128i x)
{
    alignas(16) unsigned char rest[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(rest), x);
    uint32_t crc = 0;
    for (unsigned char byte : rest)
        crc = ByteRounds[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc;
}

// The register after the first length / 32 * 32 bytes (length >= 32), from
// 0xFFFF: four parts of eight bytes folded side by side.
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldedCrc(const unsigned char* p, uint32_t length)
{
    __m128i x0 = _mm_xor_si128(Expand(p), _mm_cvtsi32_si128(0xFFFF)), x1 = Expand(p + 8), x2 = Expand(p + 16),
            x3 = Expand(p + 24);
    const __m128i far = _mm_set_epi64x(int64_t(Fold512High), int64_t(Fold512Low));
    for (p += 32, length -= 32; length >= 32; p += 32, length -= 32) {
        x0 = _mm_xor_si128(Fold(x0, far), Expand(p));
        x1 = _mm_xor_si128(Fold(x1, far), Expand(p + 8));
        x2 = _mm_xor_si128(Fold(x2, far), Expand(p + 16));
        x3 = _mm_xor_si128(Fold(x3, far), Expand(p + 24));
    }
    const __m128i near = _mm_set_epi64x(int64_t(Fold128High), int64_t(Fold128Low));
    x1 = _mm_xor_si128(x1, Fold(x0, near));
    x2 = _mm_xor_si128(x2, Fold(x1, near));
    x3 = _mm_xor_si128(x3, Fold(x2, near));
    return Register(x3);
}

// Sixteen bytes a lane: two parts of eight bytes folded at once.
__attribute__((target("avx2"))) inline __m256i ExpandWide(const unsigned char* p)
{
    const __m256i words = _mm256_cvtepi8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    return _mm256_xor_si256(
        words, _mm256_and_si256(_mm256_srai_epi16(words, 15), _mm256_set1_epi16(short(NegativeFix))));
}

__attribute__((target("avx2,vpclmulqdq"))) inline __m256i FoldWide(__m256i x, __m256i constants)
{
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(x, constants, 0x00),
                            _mm256_clmulepi64_epi128(x, constants, 0x11));
}

// The same as FoldedCrc over the first length / 64 * 64 bytes (length >= 64),
// two parts a register, where the processor multiplies 256 bits at once.
__attribute__((target("avx2,vpclmulqdq,pclmul,sse4.1"))) uint32_t WideFoldedCrc(const unsigned char* p,
                                                                                uint32_t length)
{
    __m256i y0 = _mm256_xor_si256(ExpandWide(p), _mm256_setr_epi32(0xFFFF, 0, 0, 0, 0, 0, 0, 0)),
            y1 = ExpandWide(p + 16), y2 = ExpandWide(p + 32), y3 = ExpandWide(p + 48);
    const __m256i far = _mm256_set_epi64x(int64_t(Fold1024High), int64_t(Fold1024Low), int64_t(Fold1024High),
                                          int64_t(Fold1024Low));
    for (p += 64, length -= 64; length >= 64; p += 64, length -= 64) {
        y0 = _mm256_xor_si256(FoldWide(y0, far), ExpandWide(p));
        y1 = _mm256_xor_si256(FoldWide(y1, far), ExpandWide(p + 16));
        y2 = _mm256_xor_si256(FoldWide(y2, far), ExpandWide(p + 32));
        y3 = _mm256_xor_si256(FoldWide(y3, far), ExpandWide(p + 48));
    }
    // The eight parts in the order of the message, folded into the last.
    const __m128i near = _mm_set_epi64x(int64_t(Fold128High), int64_t(Fold128Low));
    __m128i x = _mm_xor_si128(_mm256_extracti128_si256(y0, 1), Fold(_mm256_castsi256_si128(y0), near));
    for (const __m256i y : {y1, y2, y3}) {
        x = _mm_xor_si128(_mm256_castsi256_si128(y), Fold(x, near));
        x = _mm_xor_si128(_mm256_extracti128_si256(y, 1), Fold(x, near));
    }
    return Register(x);
}

const bool HasCarrylessMultiply = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
const bool HasWideCarrylessMultiply =
    HasCarrylessMultiply && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq");
#endif

} // namespace

uint32_t KeywordCrcPortable(const char* bytes, int32_t start, uint32_t length)
{
    return TableCrc(reinterpret_cast<const unsigned char*>(bytes) + start, length, 0xFFFF);
}

uint32_t KeywordCrc(const char* bytes, int32_t start, uint32_t length)
{
#if defined(__x86_64__)
    // Short texts (keywords, replies) are cheaper through the tables.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes) + start;
    if (length >= 128 && HasWideCarrylessMultiply) {
        const uint32_t folded = length / 64 * 64;
        return TableCrc(p + folded, length - folded, WideFoldedCrc(p, length));
    }
    if (length >= 64 && HasCarrylessMultiply) {
        const uint32_t folded = length / 32 * 32;
        return TableCrc(p + folded, length - folded, FoldedCrc(p, length));
    }
#endif
    return KeywordCrcPortable(bytes, start, length);
}
