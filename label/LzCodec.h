#pragma once
// The small LZ77 coder that packs picture rows in label and print files. The
// stream is one marker byte followed by tokens: a literal byte, the marker and
// 0x00 for a literal marker, or the marker, a length and an offset (both
// variable-size numbers) for a copy from earlier output. The stream carries no
// sizes: the caller stores the packed length and knows the unpacked one.
#include <cstdint>
#include <span>
#include <vector>

// Output room the compressors may need for `insize` input bytes.
constexpr uint32_t LZ_OutputBound(uint32_t insize)
{
    return uint32_t((104ull * insize + 50) / 100 + 384);
}
// Scratch words LZ_CompressFast needs: a pair table and one link per byte.
constexpr uint32_t LZ_PairTableSize = 65536;
constexpr uint32_t LZ_WorkWords(uint32_t insize)
{
    return insize + LZ_PairTableSize;
}
// How far back the exhaustive coder looks.
constexpr uint32_t LZ_SearchWindow = 100000;

// First index i from `start` at which i == limit or a[i] != b[i]; `start`
// itself when start >= limit.
uint32_t LZ_StringCompare(const unsigned char* a, const unsigned char* b, uint32_t start, uint32_t limit);
// Writes `value` in 1 to 5 bytes, seven bits each, most significant group
// first, bit 7 set on all but the last; returns the byte count. Inline: the
// packer writes one or two for every match.
inline int LZ_WriteVarSize(uint32_t value, unsigned char* buffer)
{
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0)
        ++groups;
    for (int g = groups - 1; g >= 0; --g)
        *buffer++ = (unsigned char)(((value >> (7 * g)) & 0x7F) | (g > 0 ? 0x80 : 0));
    return groups;
}
// Reads one such number from at most five bytes; returns the byte count, 0
// for a number that does not end within five bytes or exceeds 32 bits.
int LZ_ReadVarSize(uint32_t* value, const unsigned char* buffer);
// The same within `available` bytes; 0 when the number is cut off, longer than
// five bytes or above 32 bits.
int LZ_ReadVarSizeBounded(uint32_t* value, const unsigned char* buffer, uint32_t available);

// Both compressors return the packed length (0 for no input, when nothing is
// written). `out` must hold LZ_OutputBound(insize) bytes.
// Exhaustive search over the last LZ_SearchWindow positions; slow, kept for
// comparison.
uint32_t LZ_Compress(const unsigned char* in, unsigned char* out, uint32_t insize);
// Gives the stream of the chained search: at every position, of all earlier
// places with the same two bytes, the one that matches longest without
// overlapping the bytes it produces, the nearest of equals. A picture below
// LZ_LeanFrom bytes (but one whose start repeats at long distances), and
// one whose places mostly alternate between two bytes, is
// searched in one piece by LZ_CompressLean (chains of the whole block built
// at once, turning to the suffix array past LZ_ChainSteps steps per byte).
// Any other (and any through LZ_CompressFastSteps) is searched through the
// chains of the places with the same first four bytes (TLzChainSearch),
// where matches are long and few (a walk that passes many places without a
// longer match goes on over those followed by the bytes where its match
// ends); from the first stretch of a large picture whose matches are short
// and dense and whose chains are long (a photo, a scan, not noise), the rest
// is searched through the tables of the places alike in 5 to 8 bytes
// (TLzTierSearch); and where
// either would cost more than LZ_ChainSteps steps per input byte (or where
// a stretch of the chains alone did, with more of the block ahead than
// behind), the rest of the block is searched through its suffix array
// (TLzSuffixSearch), so that no input costs more than O(n log n). `work` holds LZ_WorkWords(insize)
// words. This is the one the label writer uses.
uint32_t LZ_CompressFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work);
constexpr uint32_t LZ_ChainSteps = 16;
// The same with another bound on the steps per byte; 0 searches the whole
// block through its suffix array. The stream is the same whatever the bound.
// `work` may be null: the searches then keep what they need themselves.
uint32_t LZ_CompressFastSteps(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                              uint32_t stepsPerByte);
// The same stream through one search alone, whatever it costs.
enum class LZ_Search { Chains, Tiers, Suffixes };
uint32_t LZ_CompressFastBy(const unsigned char* in, unsigned char* out, uint32_t insize, LZ_Search search);

// Refusal of LZ_Uncompress.
constexpr int64_t LZ_BadStream = -1;
// Unpacks `insize` bytes into at most `outsize` bytes of `out`; returns the
// unpacked length, or LZ_BadStream for a stream that copies from before the
// start of the output, would write past `outsize`, or ends inside a token.
int64_t LZ_Uncompress(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t outsize);

// Conveniences over whole blocks. LZ_PackFast packs from LZ_LeanFrom bytes
// on without a work area and keeps no scratch.
std::vector<unsigned char> LZ_PackFast(std::span<const unsigned char> data);
constexpr uint32_t LZ_LeanFrom = 1u << 21;
std::vector<unsigned char> LZ_Pack(std::span<const unsigned char> data);
