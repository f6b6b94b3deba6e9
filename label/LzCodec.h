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
// first, bit 7 set on all but the last; returns the byte count.
int LZ_WriteVarSize(uint32_t value, unsigned char* buffer);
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
// Searches earlier places where the same four bytes stand, nearest first: at
// most LZ_ChainCandidates of them at each position (a run of one repeated byte
// counts as one place), none more than LZ_ChainWindow bytes back but the
// longest earlier run of the same byte; inside a run whose places run out, at
// most LZ_RunEndCandidates earlier runs of the same byte followed by the same
// four bytes. Places inside a match longer than LZ_LongMatch are not searched
// later (but for the starts of runs). So the time grows with the input's
// length, not with its square, and what the search reads stays in the cache.
// In the first LZ_FullSearchBytes bytes every earlier place is searched: a
// short input gets the stream of the full search. `work` holds
// LZ_WorkWords(insize) words. Where the search reaches every earlier place,
// the stream is the one a search of all places with the same two bytes gives.
// This is the one the label writer uses.
uint32_t LZ_CompressFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work);
constexpr uint32_t LZ_ChainCandidates = 12;
constexpr uint32_t LZ_RunEndCandidates = 8;
constexpr uint32_t LZ_ChainWindow = 65536;
constexpr uint32_t LZ_LongMatch = 256;
constexpr uint32_t LZ_FullSearchBytes = 256;
// The same search with other bounds (0xFFFFFFFF for either: no bound);
// `examined` (when given) gets the number of candidates compared in all.
uint32_t LZ_CompressChained(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                            uint32_t candidates, uint32_t window, uint64_t* examined = nullptr);

// Refusal of LZ_Uncompress.
constexpr int64_t LZ_BadStream = -1;
// Unpacks `insize` bytes into at most `outsize` bytes of `out`; returns the
// unpacked length, or LZ_BadStream for a stream that copies from before the
// start of the output, would write past `outsize`, or ends inside a token.
int64_t LZ_Uncompress(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t outsize);

// Conveniences over whole blocks.
std::vector<unsigned char> LZ_PackFast(std::span<const unsigned char> data);
std::vector<unsigned char> LZ_Pack(std::span<const unsigned char> data);
