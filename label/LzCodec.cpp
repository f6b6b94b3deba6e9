#include "label/LzCodec.h"

#include "label/LzChainSearch.h"
#include "label/LzCompare.h"
#include "label/LzLeanChain.h"
#include "label/LzStream.h"
#include "label/LzSuffixSearch.h"
#include "label/LzTierSearch.h"
#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// The fast coder's searches, chained first, each turned from where it would
// cost too much. The chains pack a picture of TiersFrom bytes or more a
// stretch of JudgedSpan bytes at a time, and each stretch is judged as it is
// packed: one whose places are looked up densely (most places are literals:
// photos, noise) and whose chains are long (more than TierSteps steps a
// look-up: photos, scans, not noise) turns the rest to the tiers, so that a
// blank or periodic stretch after a dense one stays with the chains until
// the picture shows otherwise. Where the chains spend their steps, a picture
// looked up densely turns to the tiers, any other to the suffix array; where
// the tiers spend theirs, it turns to the suffix array, whose cost does not
// depend on what the picture holds. Without `turning` the first search
// serves to the end (but for its budget, after which the suffix array does).
uint32_t PackFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                  uint32_t stepsPerByte, LZ_Search search, bool turning)
{
    // Below TiersFrom bytes the tiers cost more than the chains' walks.
    constexpr uint32_t JudgedSpan = 1u << 16, TiersFrom = 1u << 19, TierSteps = 8;
    if (insize == 0)
        return 0;
    TLzStream stream(out, LZ_ChooseMarker(in, insize), LZ_OutputBound(insize));
    // The places with four bytes after them; the others are written as they are.
    const uint32_t end = insize > 3 ? insize - 3 : 0;
    uint32_t p = 0;
    if (search == LZ_Search::Chains) {
        TLzChainSearch chains(in, insize, work, stepsPerByte);
        const uint32_t span = turning && insize >= TiersFrom ? JudgedSpan : end;
        bool dense = false, costly = false;
        while (p < end) {
            const uint32_t from = p, until = uint32_t(std::min<uint64_t>(end, uint64_t(p) + span)),
                           lookups = chains.Lookups();
            const uint64_t steps = chains.Steps();
            p = chains.Pack(stream, p, until);
            // Places looked up densely: a match at most every second byte.
            const uint32_t looked = chains.Lookups() - lookups;
            dense = turning && uint64_t(looked) * 2 > p - from;
            costly = chains.Steps() - steps > uint64_t(looked) * TierSteps;
            if (p < until)
                break; // the steps are spent
            if (turning && span < end && dense && costly)
                break;
            // A stretch that alone took more steps than its bytes' budget,
            // with more of the picture ahead than behind: the chains grow
            // with the picture (a pattern moved again and again), and the
            // suffix array, whose cost is the whole picture's, serves the
            // rest at a cost that does not.
            if (turning && span < end && end - p > p &&
                chains.Steps() - steps > uint64_t(p - from) * stepsPerByte)
                break;
        }
        search = dense ? LZ_Search::Tiers : LZ_Search::Suffixes;
    }
    if (p < end && search == LZ_Search::Tiers) {
        TLzTierSearch tiers(in, insize, stepsPerByte);
        p = tiers.Pack(stream, p, end);
    }
    if (p < end) {
        TLzSuffixSearch suffixes(in, insize);
        p = stream.Places(in, p, end, [&](uint32_t place, uint32_t& length, uint32_t& offset) {
            const TLzSuffixSearch::Match found = suffixes.Longest(place, TLzStream::FirstBestLength + 1);
            length = found.Length;
            offset = found.Offset;
            return true;
        });
    }
    return stream.Rest(in, p, insize);
}

// Whether the first RepeatSample bytes repeat at long distances (a pattern,
// moved rows): of their places outside runs whose four bytes hash to one
// value in 32 (so that where the bytes repeat, the same places are taken),
// most have the 16 bytes after them found at such a place before.
bool StartRepeats(const unsigned char* in, uint32_t insize)
{
    constexpr uint32_t RepeatSample = 1u << 15, FirstJudged = 1u << 13, Slots = 2048;
    std::array<uint64_t, Slots> seen{};
    uint32_t anchors = 0, repeated = 0, judged = FirstJudged;
    const uint32_t until = std::min(insize > 16 ? insize - 16 : 0, RepeatSample);
    for (uint32_t p = 0; p < until; ++p) {
        // A start of which nothing has repeated yet (noise, a photo) is
        // judged early.
        if (p >= judged) {
            if (anchors >= 64 && repeated == 0)
                return false;
            judged += FirstJudged;
        }
        // Places inside a run are no anchors: those whose four bytes lie in
        // the run of eight or more equal bytes from p are passed over.
        if (LzCompare::Load64(in + p) == 0x0101010101010101ull * in[p]) {
            p += LzCompare::CommonPrefix(in + p, in + p + 1, 0, insize - p - 1) - 3;
            continue;
        }
        const uint32_t four = LzCompare::Load32(in + p);
        if ((four * 2654435761u) >> 27 != 0 || four == 0x01010101u * in[p])
            continue;
        const uint64_t key =
            (LzCompare::Load64(in + p) * 0x9E3779B97F4A7C15ull ^ LzCompare::Load64(in + p + 8)) | 1;
        ++anchors;
        for (uint32_t slot = uint32_t(key >> 52) % Slots;; slot = (slot + 1) % Slots) {
            if (seen[slot] == key) {
                ++repeated;
                break;
            }
            if (seen[slot] == 0) {
                seen[slot] = key;
                break;
            }
        }
    }
    return anchors >= 16 && repeated * 2 > anchors;
}

// Of a sample of places (one every 1021 bytes, with `bytes` bytes from
// there), how many were taken and how many of them have `what`.
struct TSample {
    uint32_t Taken = 0, Shown = 0;
};
template <typename What> TSample SampleOf(const unsigned char* in, uint32_t insize, uint32_t bytes, What what)
{
    TSample sample;
    for (uint32_t i = 0; i + bytes <= insize; i += 1021) {
        ++sample.Taken;
        sample.Shown += what(in + i);
    }
    return sample;
}

// Whether most of a sample of places start with two bytes alternating
// (x y x y, x unlike y).
bool MostlyAlternating(const unsigned char* in, uint32_t insize)
{
    const TSample sample = SampleOf(in, insize, 4, [](const unsigned char* at) {
        return at[0] == at[2] && at[1] == at[3] && at[0] != at[1];
    });
    return sample.Shown * 2 > sample.Taken;
}

// Whether nearly all of a sample of places lie in runs (eight bytes of one
// value from there): a picture nearly blank.
bool NearlyAllRuns(const unsigned char* in, uint32_t insize)
{
    const TSample sample = SampleOf(in, insize, 8, [](const unsigned char* at) {
        return LzCompare::Load64(at) == 0x0101010101010101ull * at[0];
    });
    return sample.Shown > sample.Taken - sample.Taken / 8;
}

} // namespace

// The byte value that occurs least often; the lowest value on a tie.
unsigned char LZ_RarestValue(const std::array<uint32_t, 256>& count)
{
    int marker = 0;
    for (int value = 1; value < 256; ++value)
        if (count[value] < count[marker])
            marker = value;
    return (unsigned char)marker;
}

unsigned char LZ_ChooseMarker(const unsigned char* in, uint32_t insize)
{
    // Four tallies, so that a long run of one value does not make each count
    // wait for the one before; a run of one value, as pictures mostly hold,
    // is measured 32 bytes at a time and counts at once.
    std::array<std::array<uint32_t, 256>, 4> tally{};
    uint32_t i = 0;
    for (; i + 8 <= insize; i += 8) {
        if (const uint64_t eight = LzCompare::Load64(in + i); eight == 0x0101010101010101ull * in[i]) {
            uint32_t end = i + 8;
            while (end + 32 <= insize &&
                   ((LzCompare::Load64(in + end) ^ eight) | (LzCompare::Load64(in + end + 8) ^ eight) |
                    (LzCompare::Load64(in + end + 16) ^ eight) |
                    (LzCompare::Load64(in + end + 24) ^ eight)) == 0)
                end += 32;
            while (end + 8 <= insize && LzCompare::Load64(in + end) == eight)
                end += 8;
            tally[0][in[i]] += end - i;
            i = end - 8;
            continue;
        }
        for (uint32_t k = 0; k < 8; ++k)
            ++tally[k % 4][in[i + k]];
    }
    for (; i < insize; ++i)
        ++tally[0][in[i]];
    std::array<uint32_t, 256> count{};
    for (int value = 0; value < 256; ++value)
        count[value] = tally[0][value] + tally[1][value] + tally[2][value] + tally[3][value];
    return LZ_RarestValue(count);
}

uint32_t LZ_StringCompare(const unsigned char* a, const unsigned char* b, uint32_t start, uint32_t limit)
{
    return LzCompare::CommonPrefix(a, b, start, limit);
}

int LZ_ReadVarSizeBounded(uint32_t* value, const unsigned char* buffer, uint32_t available)
{
    uint64_t result = 0;
    for (uint32_t i = 0; i < 5 && i < available; ++i) {
        result = (result << 7) | (buffer[i] & 0x7F);
        if ((buffer[i] & 0x80) == 0) {
            if (result > 0xFFFFFFFFull)
                return 0;
            *value = uint32_t(result);
            return int(i + 1);
        }
    }
    return 0;
}

int LZ_ReadVarSize(uint32_t* value, const unsigned char* buffer)
{
    return LZ_ReadVarSizeBounded(value, buffer, 5);
}

uint32_t LZ_Compress(const unsigned char* in, unsigned char* out, uint32_t insize)
{
    if (insize == 0)
        return 0;
    TLzStream stream(out, LZ_ChooseMarker(in, insize));
    const uint32_t end = insize > 3 ? insize - 3 : 0;
    const uint32_t p =
        stream.Places(in, 0, end, [in, insize](uint32_t place, uint32_t& length, uint32_t& offset) {
            const uint32_t left = insize - place, window = std::min(place, LZ_SearchWindow);
            for (uint32_t d = 3; d <= window; ++d) {
                const unsigned char* candidate = in + place - d;
                if (candidate[0] != in[place])
                    continue;
                if (length < left && candidate[length] != in[place + length])
                    continue;
                const uint32_t common = LZ_StringCompare(candidate, in + place, 0, std::min(left, d));
                if (common > length) {
                    length = common;
                    offset = d;
                }
            }
            return true;
        });
    return stream.Rest(in, p, insize);
}

uint32_t LZ_CompressFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work)
{
    // Below LZ_LeanFrom bytes the chains of the whole block, built at once,
    // cost less than a search that judges the picture as it goes, but for a
    // picture that repeats at long distances (a pattern, a barcode, rows of
    // text), whose stretches the latter weighs whole without chaining their
    // places, at a label's size as at a megabyte's: a label of a pattern
    // packs in a fifth of the time. A picture nearly blank packs fast either
    // way and is not sampled for repeats, which would cost it a fifth more.
    // The whole block's chains stand for a stretch of two alternating bytes
    // (a fine stripe or checker) as for a run, where the other searches
    // weigh its places.
    if (MostlyAlternating(in, insize) ||
        (insize < LZ_LeanFrom && (NearlyAllRuns(in, insize) || !StartRepeats(in, insize))))
        return LZ_CompressLean(in, out, insize, work, LZ_ChainSteps);
    return LZ_CompressFastSteps(in, out, insize, work, LZ_ChainSteps);
}

uint32_t LZ_CompressFastSteps(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                              uint32_t stepsPerByte)
{
    if (stepsPerByte == 0)
        return PackFast(in, out, insize, work, 0, LZ_Search::Suffixes, false);
    return PackFast(in, out, insize, work, stepsPerByte, LZ_Search::Chains, true);
}

uint32_t LZ_CompressFastBy(const unsigned char* in, unsigned char* out, uint32_t insize, LZ_Search search)
{
    return PackFast(in, out, insize, nullptr, UINT32_MAX, search, false);
}

int64_t LZ_Uncompress(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t outsize)
{
    if (insize == 0)
        return 0;
    const unsigned char marker = in[0];
    uint32_t inpos = 1, outpos = 0;
    while (inpos < insize) {
        // The literals up to the next marker, in one copy.
        const void* found = std::memchr(in + inpos, marker, insize - inpos);
        const uint32_t literals =
            (found ? uint32_t(static_cast<const unsigned char*>(found) - in) : insize) - inpos;
        if (literals > outsize - outpos)
            return LZ_BadStream;
        if (literals > 0)
            std::memcpy(out + outpos, in + inpos, literals);
        outpos += literals;
        inpos += literals;
        if (!found)
            break;
        ++inpos; // the marker
        if (inpos >= insize)
            return LZ_BadStream;
        if (in[inpos] == 0) {
            if (outpos >= outsize)
                return LZ_BadStream;
            out[outpos++] = marker;
            ++inpos;
            continue;
        }
        uint32_t length = 0, offset = 0;
        int used = LZ_ReadVarSizeBounded(&length, in + inpos, insize - inpos);
        if (used == 0)
            return LZ_BadStream;
        inpos += uint32_t(used);
        used = LZ_ReadVarSizeBounded(&offset, in + inpos, insize - inpos);
        if (used == 0)
            return LZ_BadStream;
        inpos += uint32_t(used);
        if (offset == 0 || offset > outpos || length > outsize - outpos)
            return LZ_BadStream;
        unsigned char* to = out + outpos;
        const unsigned char* from = to - offset;
        if (length == 0)
            continue;
        if (offset >= length) {
            std::memcpy(to, from, length);
        } else {
            // A copy that overlaps the bytes it produces repeats the last
            // `offset` bytes: copied in pieces that double as they go.
            uint32_t done = 0;
            for (uint32_t piece = offset; done < length; piece *= 2) {
                const uint32_t now = std::min(piece, length - done);
                std::memcpy(to + done, from, now);
                done += now;
            }
        }
        outpos += length;
    }
    return outpos;
}

std::vector<unsigned char> LZ_PackFast(std::span<const unsigned char> data)
{
    const uint32_t size = uint32_t(data.size());
    if (size >= LZ_LeanFrom) {
        // A large picture packs without a work area, into a block of which
        // only what is written takes room (on small pages), and only that is
        // kept.
        TLargeArray<unsigned char> packed(LZ_OutputBound(size), TBlockPages::Small);
        const uint32_t length = LZ_CompressFast(data.data(), packed.Data(), size, nullptr);
        std::vector<unsigned char> kept;
        ReadyRoom(kept, length);
        kept.assign(packed.Data(), packed.Data() + length);
        return kept;
    }
    // The scratch is kept per thread: a label's pictures are packed one after
    // another, and fresh blocks of this size cost more than the packing.
    thread_local std::vector<unsigned char> out;
    thread_local std::vector<uint32_t> work;
    if (out.size() < LZ_OutputBound(size))
        out.resize(LZ_OutputBound(size));
    if (work.size() < LZ_WorkWords(size))
        work.resize(LZ_WorkWords(size));
    return std::vector<unsigned char>(
        out.begin(), out.begin() + LZ_CompressFast(data.data(), out.data(), size, work.data()));
}

std::vector<unsigned char> LZ_Pack(std::span<const unsigned char> data)
{
    const uint32_t size = uint32_t(data.size());
    std::vector<unsigned char> out(LZ_OutputBound(size));
    out.resize(LZ_Compress(data.data(), out.data(), size));
    return out;
}
