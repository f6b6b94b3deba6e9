#include "label/LzCodec.h"

#include "label/LzChainSearch.h"
#include "label/LzCompare.h"
#include "label/LzSuffixSearch.h"
#include "label/LzTierSearch.h"
#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// Matches start at this length; anything shorter is written as literals.
constexpr uint32_t FirstBestLength = 3;

// The byte value that occurs least often; the lowest value on a tie.
unsigned char RarestValue(const std::array<uint32_t, 256>& count)
{
    int marker = 0;
    for (int value = 1; value < 256; ++value)
        if (count[value] < count[marker])
            marker = value;
    return (unsigned char)marker;
}

unsigned char ChooseMarker(const unsigned char* in, uint32_t insize)
{
    // Four tallies, so that a long run of one value does not make each count
    // wait for the one before.
    std::array<std::array<uint32_t, 256>, 4> tally{};
    uint32_t i = 0;
    for (; i + 4 <= insize; i += 4)
        for (uint32_t k = 0; k < 4; ++k)
            ++tally[k][in[i + k]];
    for (; i < insize; ++i)
        ++tally[0][in[i]];
    std::array<uint32_t, 256> count{};
    for (int value = 0; value < 256; ++value)
        count[value] = tally[0][value] + tally[1][value] + tally[2][value] + tally[3][value];
    return RarestValue(count);
}

// A match pays only when its token is shorter than the bytes it replaces.
bool MatchWorthTaking(uint32_t length, uint32_t offset)
{
    return length >= 8 || (length == 4 && offset <= 127) || (length == 5 && offset <= 16383) ||
           (length == 6 && offset <= 2097151) || (length == 7 && offset <= 268435455);
}

class Writer {
public:
    Writer(unsigned char* out, unsigned char marker) : Out(out), Marker(marker) { Out[Size++] = marker; }

    void Literal(unsigned char byte)
    {
        Out[Size++] = byte;
        if (byte == Marker)
            Out[Size++] = 0;
    }
    void Match(uint32_t length, uint32_t offset)
    {
        Out[Size++] = Marker;
        Size += LZ_WriteVarSize(length, Out + Size);
        Size += LZ_WriteVarSize(offset, Out + Size);
    }
    uint32_t Length() const { return Size; }

private:
    unsigned char* Out;
    unsigned char Marker;
    uint32_t Size = 0;
};

struct Match {
    uint32_t Length = FirstBestLength;
    uint32_t Offset = 0;
};

// The shared main loop; `find` gives the best match at a position.
template <typename FindMatch>
uint32_t Compress(const unsigned char* in, unsigned char* out, uint32_t insize, unsigned char marker,
                  FindMatch find)
{
    if (insize == 0)
        return 0;
    Writer writer(out, marker);
    uint32_t p = 0, left = insize;
    do {
        const Match best = find(p, left);
        if (MatchWorthTaking(best.Length, best.Offset)) {
            writer.Match(best.Length, best.Offset);
            p += best.Length;
            left -= best.Length;
        } else {
            writer.Literal(in[p]);
            ++p;
            --left;
        }
    } while (left > 3);
    while (left > 0) {
        writer.Literal(in[p++]);
        --left;
    }
    return writer.Length();
}

// The searches, chained first, each turned from where it would cost too much.
// A picture whose places are looked up densely (most matches short: photos,
// scans, noise) turns from the chains to the tiers once its first part shows
// so, or once the chains have spent their steps; a picture that is not turns
// to the suffix array then. The tiers turn to the suffix array once they have
// spent theirs. The suffix array's cost does not depend on what the picture
// holds.
class TSearches {
public:
    // Without `turning` the first search serves to the end (but for its
    // budget, after which the suffix array does).
    TSearches(const unsigned char* in, uint32_t size, uint32_t* work, uint64_t budget, LZ_Search first,
              bool turning)
        : In(in), Size(size), Budget(budget), Turning(turning)
    {
        if (first == LZ_Search::Chains)
            Chains = std::make_unique<TLzChainSearch>(in, size, work, budget);
        else if (first == LZ_Search::Tiers)
            Tiers = std::make_unique<TLzTierSearch>(in, size, budget);
        else
            Suffixes = std::make_unique<TLzSuffixSearch>(in, size);
    }

    Match Longest(uint32_t p)
    {
        // Judged every so many places: a budget passed by a few places'
        // steps is no matter.
        if (--Countdown == 0) {
            Countdown = TurnEvery;
            Turn(p);
        }
        uint32_t length = 0, offset = 0;
        if (Chains) {
            const TLzChainSearch::Match found = Chains->Longest(p);
            length = found.Length;
            offset = found.Offset;
        } else if (Tiers) {
            const TLzTierSearch::Match found = Tiers->Longest(p);
            length = found.Length;
            offset = found.Offset;
        } else {
            const TLzSuffixSearch::Match found = Suffixes->Longest(p, FirstBestLength + 1);
            length = found.Length;
            offset = found.Offset;
        }
        return length > FirstBestLength ? Match{length, offset} : Match{};
    }

private:
    // The chains look up this many bytes of a picture of TiersFrom bytes or
    // more before it is judged; below that size the tiers cost more than
    // the chains' walks.
    static constexpr uint32_t ProbeSpan = 1u << 16, TiersFrom = 1u << 19, TurnEvery = 64;

    void Turn(uint32_t p)
    {
        if (Chains) {
            const bool judged = Turning && !Probed && Size >= TiersFrom && p >= ProbeSpan;
            Probed = Probed || judged;
            // Places looked up densely: a match at most every fourth byte.
            const bool dense = uint64_t(Chains->Lookups()) * 4 > p;
            if (Chains->Spent() || (judged && dense)) {
                Chains.reset();
                if (Turning && dense)
                    Tiers = std::make_unique<TLzTierSearch>(In, Size, Budget);
                else
                    Suffixes = std::make_unique<TLzSuffixSearch>(In, Size);
            }
        }
        if (Tiers && Tiers->Spent()) {
            Tiers.reset();
            Suffixes = std::make_unique<TLzSuffixSearch>(In, Size);
        }
    }

    const unsigned char* In;
    uint32_t Size;
    uint64_t Budget;
    bool Turning, Probed = false;
    uint32_t Countdown = 1;
    std::unique_ptr<TLzChainSearch> Chains;
    std::unique_ptr<TLzTierSearch> Tiers;
    std::unique_ptr<TLzSuffixSearch> Suffixes;
};

uint32_t PackFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                  uint64_t budget, LZ_Search first, bool turning)
{
    if (insize == 0)
        return 0;
    TSearches searches(in, insize, work, budget, first, turning);
    // The loop looks once even at an input of fewer than four bytes.
    return Compress(in, out, insize, ChooseMarker(in, insize),
                    [&](uint32_t p, uint32_t left) { return left < 4 ? Match{} : searches.Longest(p); });
}

} // namespace

uint32_t LZ_StringCompare(const unsigned char* a, const unsigned char* b, uint32_t start, uint32_t limit)
{
    return LzCompare::CommonPrefix(a, b, start, limit);
}

int LZ_WriteVarSize(uint32_t value, unsigned char* buffer)
{
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0)
        ++groups;
    for (int g = groups - 1; g >= 0; --g)
        *buffer++ = (unsigned char)(((value >> (7 * g)) & 0x7F) | (g > 0 ? 0x80 : 0));
    return groups;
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
    return Compress(in, out, insize, ChooseMarker(in, insize), [in](uint32_t p, uint32_t left) {
        Match best;
        const uint32_t window = std::min(p, LZ_SearchWindow);
        for (uint32_t d = 3; d <= window; ++d) {
            const unsigned char* candidate = in + p - d;
            if (candidate[0] != in[p])
                continue;
            if (best.Length < left && candidate[best.Length] != in[p + best.Length])
                continue;
            const uint32_t length = LZ_StringCompare(candidate, in + p, 0, std::min(left, d));
            if (length > best.Length) {
                best.Length = length;
                best.Offset = d;
            }
        }
        return best;
    });
}

uint32_t LZ_CompressFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work)
{
    return LZ_CompressFastSteps(in, out, insize, work, LZ_ChainSteps);
}

uint32_t LZ_CompressFastSteps(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                              uint32_t stepsPerByte)
{
    if (stepsPerByte == 0)
        return PackFast(in, out, insize, work, 0, LZ_Search::Suffixes, false);
    return PackFast(in, out, insize, work, uint64_t(stepsPerByte) * insize + 65536, LZ_Search::Chains, true);
}

uint32_t LZ_CompressFastBy(const unsigned char* in, unsigned char* out, uint32_t insize, LZ_Search search)
{
    return PackFast(in, out, insize, nullptr, UINT64_MAX, search, false);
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
        // only what is written takes room, and only that is kept.
        TLargeArray<unsigned char> packed(LZ_OutputBound(size));
        const uint32_t length =
            LZ_CompressFastSteps(data.data(), packed.Data(), size, nullptr, LZ_ChainSteps);
        return std::vector<unsigned char>(packed.Data(), packed.Data() + length);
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
