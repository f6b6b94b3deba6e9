/*
 * Converts rows of pixels between the 32-bit, 24-bit and one-bit layouts. TMonoRowRule works out
 * the nearest-colour test for a two-colour palette once. When both colours differ alike in every
 * channel, the test becomes one comparison of red + green + blue with Threshold. SSE2 code, and
 * SSSE3 code where the CPU has it, applies that comparison sixteen pixels at a time, and plain
 * loops finish the row. TMonoRowColours goes the other way through tables of four ready pixels per
 * half byte. Bit rows are packed leftmost pixel in the high bit, (width + 7) / 8 bytes each.
 */
#include "platform/gui/graphics/MonoRows.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace {

// The largest channel sum, 3 x 255 = 765. No pixel's sum exceeds a Threshold of this value.
constexpr int MaxSum = 3 * 255;

// Bit i of a byte to bit 7 - i.
constexpr std::array<uint8_t, 256> Reversed = [] {
    // movemask puts pixel 0 in bit 0, but rows want it in bit 7. The table reverses the order:
    // 0x01 gives 0x80, and 0x03 gives 0xC0.
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int r = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1 << bit))
                r |= 0x80 >> bit;
        table[size_t(v)] = uint8_t(r);
    }
    return table;
}();

#if defined(__SSE2__)
// The sum of blue, green and red of four pixels (blue, green, red, any bytes)
// in four 32-bit lanes.
inline __m128i ChannelSums(__m128i pixels)
{
    // A pixel of blue 10, green 20 and red 30 gives 16-bit halves 10 + 20 = 30 and 30. Multiplying
    // by ones and adding pairs yields 60 in the lane. The fourth byte is never used.
    const __m128i blueRed = _mm_and_si128(pixels, _mm_set1_epi32(0x00FF00FF)); // blue | red << 16
    const __m128i green = _mm_and_si128(_mm_srli_epi32(pixels, 8), _mm_set1_epi32(0xFF));
    return _mm_madd_epi16(_mm_add_epi16(blueRed, green), _mm_set1_epi16(1));
}

// Sixteen pixels' sums, four a lane, to their two bytes of bits.
inline void StoreSixteen(__m128i a, __m128i b, __m128i c, __m128i d, int threshold, uint8_t flip,
                         uint8_t* out)
{
    const __m128i limit = _mm_set1_epi32(threshold);
    // Sums are at most 765, so the signed comparison is exact. Each lane becomes all ones or zero.
    a = _mm_cmpgt_epi32(a, limit);
    b = _mm_cmpgt_epi32(b, limit);
    c = _mm_cmpgt_epi32(c, limit);
    d = _mm_cmpgt_epi32(d, limit);
    // Saturating packs keep -1 and 0 as they are, so each pixel ends as one byte in order.
    // movemask then gathers pixel i into bit i.
    const int bits = _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
    out[0] = uint8_t(Reversed[size_t(bits & 0xFF)] ^ flip);
    out[1] = uint8_t(Reversed[size_t(bits >> 8)] ^ flip);
}
#endif

#if defined(__x86_64__)
// 24-bit pixels sixteen at a time, each spread to 32 bits by a byte shuffle;
// returns how many pixels it did (a multiple of sixteen).
__attribute__((target("ssse3"))) int SumRuleBgr24(const uint8_t* in, uint8_t* out, int width, int threshold,
                                                  uint8_t flip)
{
    // Pixels 0 to 3 of sixteen bytes, and the last four of the block from
    // four bytes in, so that no load reads past the 48 bytes.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // Pixels 12 to 15 lie in bytes 36 to 47. They are loaded from byte 32, and this mask starts
    // four bytes into that load.
    const __m128i spreadLast = _mm_setr_epi8(4, 5, 6, -1, 7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1);
    int x = 0;
    // Each pass reads 48 bytes from offsets 0, 12, 24 and 32, and it writes two output bytes at x
    // / 8.
    for (; x + 16 <= width; x += 16, in += 48) {
        const auto* p = reinterpret_cast<const __m128i*>(in);
        const __m128i first = _mm_loadu_si128(p),
                      last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32));
        const __m128i middle = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12)),
                      third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 24));
        StoreSixteen(ChannelSums(_mm_shuffle_epi8(first, spread)),
                     ChannelSums(_mm_shuffle_epi8(middle, spread)),
                     ChannelSums(_mm_shuffle_epi8(third, spread)),
                     ChannelSums(_mm_shuffle_epi8(last, spreadLast)), threshold, flip, out + x / 8);
    }
    return x;
}

// The CPU is checked once, when the program starts. Otherwise the SSSE3 code would fault on a
// processor without that instruction set.
const bool HasByteShuffle = __builtin_cpu_supports("ssse3");
#endif

} // namespace

TMonoRowRule::TMonoRowRule(const QList<QRgb>& palette)
{
    // An empty palette gives 0 for its first colour, and a one-colour palette uses that colour
    // twice. Then all deltas and Bias are 0, White is never true, and every bit comes out 0.
    const QRgb first = palette.value(0), second = palette.size() > 1 ? palette[1] : first;
    DeltaRed = qRed(second) - qRed(first);
    DeltaGreen = qGreen(second) - qGreen(first);
    DeltaBlue = qBlue(second) - qBlue(first);
    auto square = [](QRgb c) { return qRed(c) * qRed(c) + qGreen(c) * qGreen(c) + qBlue(c) * qBlue(c); };
    // From |c - t1|^2 < |c - t0|^2, which expands to 2 c . (t1 - t0) > |t1|^2 - |t0|^2. Strict, so
    // a tie stays index 0.
    Bias = square(second) - square(first);
    // With equal deltas d, the dot product is d x (red + green + blue), so the sum alone decides.
    BySum = DeltaRed == DeltaGreen && DeltaGreen == DeltaBlue;
    // The rule is linear in the sum: one step from one index to the other.
    Flip = BySum && White(0, 0, 0);
    Threshold = MaxSum;
    if (BySum)
        for (int sum = 0; sum <= MaxSum; ++sum)
            if (White(sum, 0, 0) != Flip) {
                // For black then white: d = 255 and Bias = 195075. 510 x 382 does not exceed Bias
                // but 510 x 383 does, so Threshold is 382 with Flip false. For white then black,
                // Flip is true and Threshold is again 382, so index 1 goes to sums of 382 or less.
                Threshold = sum - 1;
                break;
            }
}

void TMonoRowRule::FromRgb32(const QRgb* in, uint8_t* out, int width) const
{
    int x = 0;
    if (BySum) {
        // XOR with 0xFF turns the "sum above Threshold" bit into index 1 when the rule runs
        // downward.
        const uint8_t flip = Flip ? 0xFF : 0x00;
#if defined(__SSE2__)
        // Four 16-byte loads are sixteen 32-bit pixels. The alpha byte is masked out in
        // ChannelSums.
        for (; x + 16 <= width; x += 16) {
            const auto* p = reinterpret_cast<const __m128i*>(in + x);
            StoreSixteen(ChannelSums(_mm_loadu_si128(p)), ChannelSums(_mm_loadu_si128(p + 1)),
                         ChannelSums(_mm_loadu_si128(p + 2)), ChannelSums(_mm_loadu_si128(p + 3)), Threshold,
                         flip, out + x / 8);
        }
#endif
        for (; x < width; x += 8) {
            uint8_t byte = 0;
            for (int i = 0; i < 8 && x + i < width; ++i) {
                const QRgb c = in[x + i];
                if (qRed(c) + qGreen(c) + qBlue(c) > Threshold)
                    byte |= uint8_t(0x80 >> i);
            }
            // The unused low bits of the last byte stay 0.
            const uint8_t used = uint8_t(width - x >= 8 ? 0xFF : 0xFF << (8 - (width - x)));
            out[x / 8] = uint8_t((byte ^ flip) & used);
        }
        return;
    }
    // General palettes test every pixel against the full rule. Bits past the width stay 0 without
    // any flip.
    for (; x < width; x += 8) {
        uint8_t byte = 0;
        for (int i = 0; i < 8 && x + i < width; ++i) {
            const QRgb c = in[x + i];
            if (White(qRed(c), qGreen(c), qBlue(c)))
                byte |= uint8_t(0x80 >> i);
        }
        out[x / 8] = byte;
    }
}

void TMonoRowRule::FromBgr24(const uint8_t* in, uint8_t* out, int width) const
{
    const uint8_t flip = Flip ? 0xFF : 0x00;
    int x = 0;
#if defined(__x86_64__)
    if (BySum && HasByteShuffle) {
        // The vector code covers whole blocks of sixteen, and the input pointer moves past the
        // bytes it used.
        x = SumRuleBgr24(in, out, width, Threshold, flip);
        in += 3 * x;
    }
#endif
    for (; x < width; x += 8) {
        uint8_t byte = 0;
        const int count = width - x < 8 ? width - x : 8;
        for (int i = 0; i < count; ++i, in += 3) {
            // The byte order is blue, green, red, so red is in[2].
            const bool set = BySum ? in[0] + in[1] + in[2] > Threshold : White(in[2], in[1], in[0]);
            byte |= uint8_t(set ? 0x80 >> i : 0);
        }
        if (BySum)
            byte = uint8_t((byte ^ flip) & (count == 8 ? 0xFF : 0xFF << (8 - count)));
        out[x / 8] = byte;
    }
}

TMonoRowColours::TMonoRowColours(const QList<QRgb>& palette)
{
    // Both colours are forced opaque, whatever alpha the palette holds.
    const QRgb colours[2] = {palette.value(0) | 0xFF000000u,
                             (palette.size() > 1 ? palette[1] : palette.value(0)) | 0xFF000000u};
    for (int nibble = 0; nibble < 16; ++nibble)
        for (int i = 0; i < 4; ++i) {
            // The half byte's high bit is its leftmost pixel: nibble 0b1000 gives colour 1 and
            // then three of colour 0.
            const QRgb c = colours[(nibble >> (3 - i)) & 1];
            Rgb32[nibble][i] = c;
            Bgr24[nibble][3 * i] = uint8_t(qBlue(c));
            Bgr24[nibble][3 * i + 1] = uint8_t(qGreen(c));
            Bgr24[nibble][3 * i + 2] = uint8_t(qRed(c));
        }
}

void TMonoRowColours::ToRgb32(const uint8_t* in, QRgb* out, int width) const
{
    int x = 0;
    for (; x + 8 <= width; x += 8, ++in) {
        // Each input byte gives eight pixels: the high nibble's four, then the low nibble's.
        std::memcpy(out + x, Rgb32[*in >> 4], sizeof Rgb32[0]);
        std::memcpy(out + x + 4, Rgb32[*in & 15], sizeof Rgb32[0]);
    }
    // The partial last byte is read bit by bit. Entries 15 and 0 are all colour 1 or all colour 0,
    // so their first pixel is the colour.
    for (int i = 0; x < width; ++x, ++i)
        out[x] = Rgb32[(*in >> (7 - i)) & 1 ? 15 : 0][0];
}

void TMonoRowColours::ToBgr24(const uint8_t* in, uint8_t* out, int width) const
{
    int x = 0;
    // Each byte gives 24 output bytes, two nibbles of 12 bytes.
    for (; x + 8 <= width; x += 8, ++in, out += 24) {
        std::memcpy(out, Bgr24[*in >> 4], sizeof Bgr24[0]);
        std::memcpy(out + 12, Bgr24[*in & 15], sizeof Bgr24[0]);
    }
    for (int i = 0; x < width; ++x, ++i, out += 3)
        std::memcpy(out, Bgr24[(*in >> (7 - i)) & 1 ? 15 : 0], 3);
}

void Bgr24ToRgb32(const uint8_t* in, QRgb* out, int width)
{
    for (int x = 0; x < width; ++x, in += 3)
        out[x] = 0xFF000000u | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0];
}

void Rgb32ToBgr24(const QRgb* in, uint8_t* out, int width)
{
    for (int x = 0; x < width; ++x, out += 3) {
        // The alpha byte is dropped, and blue, green and red are written in that order.
        out[0] = uint8_t(in[x]);
        out[1] = uint8_t(in[x] >> 8);
        out[2] = uint8_t(in[x] >> 16);
    }
}
