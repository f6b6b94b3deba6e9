// The chained search in one piece, as small pictures are packed: its chains
// are built for the whole block at once, runs and stretches of two
// alternating bytes stand for their places, and past its step budget the
// rest of the block is searched through its suffix array, so that no input
// costs more than O(n log n).
#include "label/LzLeanChain.h"

#include "label/LzCodec.h"
#include "label/LzCompare.h"
#include "label/LzSuffixSearch.h"
#include "label/RankBits.h"
#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace lzlean {
namespace {

// The rest of the block is searched through its suffix array from this many
// places on where a picture is packed without a work area.
constexpr uint32_t LZ_SiftFrom = 1u << 20;

constexpr uint32_t None = 0xFFFFFFFFu;
// Bytes of the fast coder's own scratch kept between calls, at most: enough
// for the pictures of ordinary labels.
constexpr size_t KeptScratchBytes = size_t(64) << 20;
// Matches start at this length; anything shorter is written as literals.
constexpr uint32_t FirstBestLength = 3;

// Places are chained by their first four bytes and by their first LongKey.
constexpr uint32_t LongKey = 8;
// Runs are chained by what follows them: no bytes to four.
constexpr size_t FollowBytes = 5;

// A hash of a run's byte and the `follow` bytes after it, `bits` wide.
uint32_t FollowHash(unsigned char byte, const unsigned char* after, int follow, int bits)
{
    uint64_t value = byte;
    for (int i = 0; i < follow; ++i)
        value = value << 8 | after[i];
    return uint32_t(((value + uint64_t(follow) * 0x100000001ull) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// What a walk over earlier runs does after one: stop, go on, or go on over
// those followed by the same bytes as this one only.
enum class RunWalk { Stop, GoOn, Narrow };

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

// The best match found at a place: none shorter than four bytes counts.
using Match = LzCompare::TBest;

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

using LzCompare::CommonPrefix;
using LzCompare::CommonSuffix;

// The places 1 to `most` periods of `period` bytes back that all match
// `length` bytes: the longest match of them, at the nearest place that
// gives it.
inline Match Weigh(uint32_t period, uint32_t most, uint32_t length)
{
    const LzCompare::TReach reach = LzCompare::WeighPeriods(period, most, length);
    return {reach.Length, reach.Offset};
}

} // namespace

namespace {

// The first k (4 to 8) bytes at i as one number, the first byte lowest.
inline uint64_t KeyAt(const unsigned char* in, uint32_t size, uint32_t i, uint32_t k)
{
    uint64_t value = 0;
    if (i + 8 <= size) {
        std::memcpy(&value, in + i, 8);
        if constexpr (std::endian::native == std::endian::big)
            value = __builtin_bswap64(value);
    } else {
        for (uint32_t b = 0; b < k; ++b)
            value |= uint64_t(in[i + b]) << (8 * b);
    }
    return k >= 8 ? value : value & ((uint64_t(1) << (8 * k)) - 1);
}

inline uint32_t KeyHash(uint64_t key, int bits)
{
    return uint32_t((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// A hash of the JumpKey bytes at `at`, and of `byte` with them.
inline uint32_t JumpHash(const unsigned char* at, int bits, unsigned char byte = 0)
{
    uint64_t first, second;
    std::memcpy(&first, at, 8);
    std::memcpy(&second, at + 8, 8);
    return KeyHash((first * 0xC2B2AE3D27D4EB4Full ^ second) + byte, bits);
}

// The places whose first four bytes occur more than once, numbered in order
// (a place's number is Ones(place)).
using TPlaceMarks = TRankBits;

// Rows that repeat are taken as copies from this many bytes apart, and in
// stretches of at least MinRows rows and MinRowCopies places: shorter ones
// save less than finding them costs.
constexpr uint32_t MinRowPeriod = 16;
constexpr uint32_t MinRowCopies = 32, MinRows = 4;

// Tiers of chains by the first 5, 6, 7 and 8 bytes.
constexpr uint32_t FirstTier = 5;
constexpr uint32_t Tiers = LongKey - FirstTier + 1;
// The key of tier t of a place with all eight bytes `eight`.
inline uint64_t TierKey(uint64_t eight, uint32_t t)
{
    const uint32_t k = FirstTier + t;
    return (k >= 8 ? eight : eight & ((uint64_t(1) << (8 * k)) - 1)) + k;
}
// The places with the same eight bytes are chained again by their first
// JumpKey: once a walk over them has a match that long, only places that
// start alike can match longer.
constexpr uint32_t JumpKey = 16;

// What the fast coder keeps between calls on one thread: a label's pictures
// are packed one after another, and fresh blocks cost more than the packing.
// Blocks only grow, and nothing is cleared that the search does not read.
struct TFastScratch {
    std::vector<uint32_t> RunStart, RunLength, Heads;
    TPlaceMarks Repeated, Candidates;
    std::array<std::vector<uint32_t>, Tiers> TierChain, TierHeads;
    std::vector<uint32_t> JumpChain, JumpHeads;
    // The tier of eight again, each link beside its place: one read a step.
    // It also gives each repeated place by its number.
    std::vector<std::array<uint32_t, 2>> LongLinks;
    std::vector<uint32_t> RunLinks, RunHeads;
    // The long runs again, by their byte and the JumpKey bytes after them.
    std::vector<uint32_t> RunJumpLinks, RunJumpHeads;
    // Stretches of two alternating bytes, their links by the pair, and the
    // places left out of the chains (inside runs and such stretches).
    std::vector<uint32_t> PairStart, PairEnd, PairLinks, PairHeads, SkipFrom, SkipTo;
    // Stretches of places that copy the bytes a row back: first, last, period.
    std::vector<std::array<uint32_t, 3>> RowCopies;

    size_t Bytes() const
    {
        size_t bytes =
            (RunStart.capacity() + RunLength.capacity() + Heads.capacity() + 2 * LongLinks.capacity() +
             RunLinks.capacity() + RunHeads.capacity() + RunJumpLinks.capacity() + RunJumpHeads.capacity() +
             PairStart.capacity() + PairEnd.capacity() + PairLinks.capacity() + PairHeads.capacity() +
             SkipFrom.capacity() + SkipTo.capacity() + 3 * RowCopies.capacity()) *
                4 +
            Repeated.Bytes() + Candidates.Bytes();
        for (uint32_t t = 0; t < Tiers; ++t)
            bytes += (TierChain[t].capacity() + TierHeads[t].capacity()) * 4;
        return bytes + (JumpChain.capacity() + JumpHeads.capacity()) * 4;
    }
};

// Eight bytes, the first lowest.
inline uint64_t Load8(const unsigned char* at)
{
    uint64_t value;
    std::memcpy(&value, at, 8);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap64(value);
    return value;
}

// 0x80 in each byte of `x` that is zero, nothing elsewhere.
inline uint64_t ZeroBytes(uint64_t x)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & low7) + low7) | x | low7);
}

// 0x80 in the byte of each of the eight places from `at` whose byte comes
// back two bytes on and differs from the next one (x y x). Reads ten bytes.
inline uint64_t AlternatingPlaces(const unsigned char* at)
{
    const uint64_t here = Load8(at);
    return ZeroBytes(here ^ Load8(at + 2)) & ~ZeroBytes(here ^ Load8(at + 1));
}

template <typename T> void Grow(std::vector<T>& block, size_t size)
{
    if (block.size() < size)
        block.resize(size);
}

// The whole block through its suffix array.
uint32_t PackThroughSuffixes(const unsigned char* in, unsigned char* out, uint32_t insize,
                             unsigned char marker)
{
    TLzSuffixSearch suffixes(in, insize);
    return Compress(in, out, insize, marker, [&](uint32_t p, uint32_t left) {
        Match best;
        if (left < 4)
            return best;
        const TLzSuffixSearch::Match found = suffixes.Longest(p, FirstBestLength + 1);
        if (found.Length > FirstBestLength) {
            best.Length = found.Length;
            best.Offset = found.Offset;
        }
        return best;
    });
}

// The chained search; with `Alternating`, stretches of two alternating
// bytes stand for their places as runs do.
template <bool Alternating>
uint32_t PackChained(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                     uint32_t stepsPerByte, TFastScratch& s)
{

    // The runs of four or more equal bytes: their starts and lengths in
    // order. Pictures are mostly long runs of white. One pass counts the
    // byte values and notes the long runs. Busy picture data changes at
    // almost every byte: a byte unlike the next is a run of its own without a
    // search for the run's end.
    s.RunStart.clear();
    s.RunLength.clear();
    std::array<uint32_t, 256> count{};
    uint32_t inRuns = 0; // places stood for by the start of their run
    for (uint32_t start = 0, end; start < insize; start = end) {
        if (start + 1 < insize && in[start + 1] != in[start]) {
            ++count[in[start]];
            end = start + 1;
            continue;
        }
        // A run ends where a byte first differs from the one before it.
        end = start + 1 + CommonPrefix(in + start, in + start + 1, 0, insize - start - 1);
        count[in[start]] += end - start;
        if (end - start >= 4) {
            s.RunStart.push_back(start);
            s.RunLength.push_back(end - start);
            inRuns += end - start - 4;
        }
    }
    const std::vector<uint32_t>&runStart = s.RunStart, &runLength = s.RunLength;

    // The stretches of two bytes alternating (x y x y, x unlike y) in which
    // at least one place starts with four such bytes: [start, end), each as
    // long as it goes. Their places with four such bytes are not chained: a
    // place can match one of them only if it starts such a stretch itself,
    // and then the best of each stretch follows from its length and phase
    // (a picture of 00 FF 00 FF chains nothing).
    s.PairStart.clear();
    s.PairEnd.clear();
    uint32_t inPairs = 0; // places of such stretches left out of the chains
    if constexpr (Alternating) {
        const uint32_t last = insize >= 2 ? insize - 2 : 0; // places with a byte two on
        // The first place from i on, before `limit`, that alternates, or that
        // does not; `limit` if none.
        auto next = [in, insize](uint32_t i, uint32_t limit, bool alternates) {
            const uint64_t flip = alternates ? 0 : 0x8080808080808080ull;
            for (; i < limit && i + 10 <= insize; i += 8)
                if (const uint64_t found = AlternatingPlaces(in + i) ^ flip)
                    return std::min(limit, i + uint32_t(std::countr_zero(found)) / 8);
            while (i < limit && (in[i] == in[i + 2] && in[i] != in[i + 1]) != alternates)
                ++i;
            return std::min(limit, i);
        };
        // No place inside a run but its last alternates: only the bytes
        // between runs are looked at (a blank picture costs nothing here).
        for (size_t r = 0; r <= runStart.size(); ++r) {
            const uint32_t from = r == 0 ? 0 : runStart[r - 1] + runLength[r - 1] - 1;
            const uint32_t to = r < runStart.size() ? std::min(last, runStart[r]) : last;
            for (uint32_t i = next(from, to, true); i < to; i = next(i, to, true)) {
                const uint32_t until = next(i + 1, to, false); // places i to until - 1 alternate
                if (until - i >= 2) {
                    s.PairStart.push_back(i);
                    s.PairEnd.push_back(until + 2);
                    inPairs += until - i - 1;
                }
                i = until;
            }
        }
    }
    const std::vector<uint32_t>&pairStart = s.PairStart, &pairEnd = s.PairEnd;
    // The places left out of the chains, in order: inside runs but for their
    // start and last three, and those of alternating stretches.
    s.SkipFrom.clear();
    s.SkipTo.clear();
    for (size_t r = 0, a = 0; Alternating && (r < runStart.size() || a < pairStart.size());) {
        if (a == pairStart.size() || (r < runStart.size() && runStart[r] < pairStart[a])) {
            s.SkipFrom.push_back(runStart[r] + 1);
            s.SkipTo.push_back(runStart[r] + runLength[r] - 3);
            ++r;
        } else {
            s.SkipFrom.push_back(pairStart[a]);
            s.SkipTo.push_back(pairEnd[a] - 3);
            ++a;
        }
    }
    const std::vector<uint32_t>&skipFrom = s.SkipFrom, &skipTo = s.SkipTo;

    // A match shorter than four bytes is never taken, so only earlier places
    // whose first four bytes are the same can win: they are chained by a hash
    // of those bytes, nearest first (the chain in `work`, after the pair
    // table's room). The places inside a run of four or more equal bytes,
    // but for its last three, are all stood for by the run's start: which of
    // them matches best follows from the run's length and what comes after.
    const uint32_t chained = insize >= 4 ? insize - 3 : 0; // places with four bytes
    auto key = [in, insize](uint32_t i, uint32_t k) { return KeyAt(in, insize, i, k); };
    // Every place but those left out, in order.
    auto forEachPlace = [&](auto&& visit) {
        const size_t skips = Alternating ? skipFrom.size() : runStart.size();
        auto skipBegin = [&](size_t r) { return Alternating ? skipFrom[r] : runStart[r] + 1; };
        auto skipEnd = [&](size_t r) { return Alternating ? skipTo[r] : runStart[r] + runLength[r] - 3; };
        uint32_t q = 0;
        for (size_t r = 0; q < chained; ++r) {
            const uint32_t until = r < skips ? std::min(chained, skipBegin(r)) : chained;
            // A visit that gives a place goes on from there.
            if constexpr (std::is_void_v<decltype(visit(q))>)
                for (; q < until; ++q)
                    visit(q);
            else
                while (q < until)
                    q = visit(q);
            if (r < skips)
                q = std::max(q, skipEnd(r));
        }
    };
    // Without a work area, and from LZ_LeanFrom on, a large picture
    // chains only the places whose first four bytes may occur again, as told
    // by two bits per hash of them (seen, seen again): on noise a few in six,
    // so that its scratch stays within about the picture's size.
    TPlaceMarks& candidates = s.Candidates;
    const bool sifted = chained >= LZ_SiftFrom && (work == nullptr || insize >= LZ_LeanFrom);
    // From LZ_LeanFrom on, a picture whose places mostly occur again
    // (anything but noise, blank or evenly striped) is searched through its
    // suffix array instead: its chains would cost many times its size and
    // their walks grow with it.
    auto throughSuffixes = [&] {
        const unsigned char marker = LZ_RarestValue(count);
        s = TFastScratch();
        return PackThroughSuffixes(in, out, insize, marker);
    };
    uint32_t slots = insize;
    if (sifted) {
        const int bits = std::clamp(int(std::bit_width(chained)) + 2, 8, 32);
        // Mapped apart from the heap, so that their room goes back whole.
        const size_t words = ((size_t(1) << bits) + 63) / 64;
        TLargeArray<uint64_t> seen(words, TBlockPages::Large, TBlockStart::Zeroed),
            again(words, TBlockPages::Large, TBlockStart::Zeroed);
        forEachPlace([&](uint32_t q) {
            const uint32_t h = KeyHash(key(q, 4), bits);
            uint64_t& word = seen[h >> 6];
            const uint64_t bit = uint64_t(1) << (h & 63);
            if (word & bit)
                again[h >> 6] |= bit;
            word |= bit;
        });
        seen = {};
        candidates.Reset(insize);
        forEachPlace([&](uint32_t q) {
            const uint32_t h = KeyHash(key(q, 4), bits);
            if ((again[h >> 6] >> (h & 63)) & 1)
                candidates.Set(q);
        });
        slots = candidates.Finish();
    }
    if (sifted && insize >= LZ_LeanFrom && slots > chained / 2)
        return throughSuffixes();
    // The chain of the places with the same four bytes, nearest first: in
    // the caller's work area, or in scratch of one word a place chained.
    uint32_t* chain = work != nullptr ? work + LZ_PairTableSize : nullptr;
    std::vector<uint32_t> ownChain;
    if (!chain) {
        ownChain.resize(slots);
        chain = ownChain.data();
    }
    auto slot = [&](uint32_t q) { return sifted ? candidates.Ones(q) : q; };
    const int headBits =
        sifted ? std::clamp(int(std::bit_width(slots)) - 1, 8, 23)
               : std::clamp(int(std::bit_width(insize - std::min(inRuns + inPairs, insize))), 8, 23);
    std::vector<uint32_t> ownHeads;
    std::vector<uint32_t>& headBlock = sifted ? ownHeads : s.Heads;
    Grow(headBlock, size_t(1) << headBits);
    uint32_t* const heads = headBlock.data();
    std::fill(heads, heads + (size_t(1) << headBits), None);
    // Places whose first four bytes occur elsewhere too: only they can match.
    TPlaceMarks& repeated = s.Repeated;
    repeated.Reset(insize);
    // Stretches of row copies: places first to last (each with all eight
    // bytes) whose bytes from one before a row back up to their eighth all
    // equal the bytes a row before them. Such a place's chains are those
    // of the place a row back moved a row on: whatever lies between the
    // place a row back and its links lies a row on too.
    // They are looked for where a place meets its four bytes at least
    // MinRowPeriod back, with that distance as the period.
    std::vector<std::array<uint32_t, 3>>& rowCopies = s.RowCopies;
    rowCopies.clear();
    uint32_t nextTry = 0;
    auto lookForRowCopies = [&](uint32_t q, uint32_t period) -> uint32_t {
        // Equal bytes a period apart from q on, then back from q: the
        // bytes ahead are read first, as most tries end there.
        const uint32_t ahead = CommonPrefix(in + q - period, in + q, 0, insize - q), end = q + ahead;
        const uint32_t least = LongKey + std::max(MinRowCopies, MinRows * period);
        if (ahead < 1 + least)
            return q + std::max(ahead, 1u);
        const uint32_t back = CommonSuffix(in + q, in + q - period, std::min(q - period, period + 1));
        const uint32_t first = std::max(q + 1, q - back + period + 1);
        // Too few bytes back: the place a period on from the first that
        // differs has enough.
        if (end < first + least)
            return first - 1;
        rowCopies.push_back({first, end - LongKey, period});
        return end - LongKey + 1;
    };
    // Row copies are looked for only where runs follow each other a row
    // apart as a picture's margins do (barcodes): elsewhere the looking
    // costs more than the copies save. The chains are the same either way.
    uint32_t evenRuns = 0;
    for (size_t r = 2; !Alternating && r < runStart.size(); ++r)
        evenRuns += runStart[r] - runStart[r - 1] == runStart[r - 1] - runStart[r - 2] &&
                    runStart[r] - runStart[r - 1] >= MinRowPeriod;
    const bool rowsRepeat = !Alternating && evenRuns >= 8 && evenRuns * 4 >= runStart.size();
    auto chainPlaces = [&](auto sift, auto rows) {
        auto slotOf = [&](uint32_t q) {
            if constexpr (decltype(sift)::value)
                return candidates.Ones(q);
            return q;
        };
        constexpr bool copies = !decltype(sift)::value && decltype(rows)::value;
        size_t stretch = 0;
        forEachPlace([&](uint32_t q) {
            if (decltype(sift)::value && !candidates.Has(q)) {
                if constexpr (copies)
                    return q + 1;
                else
                    return;
            }
            if constexpr (copies) {
                // The places from q to the end of a stretch of row copies
                // are chained and marked as those a row back, a row on;
                // only the last row's places become heads, which is where
                // the heads would end.
                while (stretch < rowCopies.size() && rowCopies[stretch][1] < q)
                    ++stretch;
                if (stretch < rowCopies.size() && rowCopies[stretch][0] <= q) {
                    const uint32_t last = rowCopies[stretch][1], period = rowCopies[stretch][2];
                    repeated.CopyForward(q - period, q, last + 1 - q);
                    for (uint32_t y = q; y <= last; ++y)
                        if (repeated.Has(y))
                            chain[y] = chain[y - period] + period;
                    for (uint32_t y = std::max(q, last + 1 - period); y <= last; ++y)
                        if (repeated.Has(y))
                            heads[KeyHash(key(y, 4), headBits)] = y;
                    ++stretch;
                    return last + 1;
                }
            }
            const uint64_t k = key(q, 4);
            uint32_t& head = heads[KeyHash(k, headBits)];
            uint32_t other = head;
            chain[slotOf(q)] = other;
            head = q;
            for (; other != None; other = chain[slotOf(other)])
                if (key(other, 4) == k) {
                    // Mostly marked already: a store only where it is not.
                    repeated.Set(q);
                    if (!repeated.Has(other))
                        repeated.Set(other);
                    if constexpr (copies)
                        if (q - other >= MinRowPeriod && q >= nextTry)
                            nextTry = lookForRowCopies(q, q - other);
                    break;
                }
            if constexpr (copies)
                return q + 1;
        });
    };
    if (sifted)
        chainPlaces(std::true_type(), std::false_type());
    else if (rowsRepeat)
        chainPlaces(std::false_type(), std::true_type());
    else
        chainPlaces(std::false_type(), std::false_type());
    ownHeads = {};
    const uint32_t repeats = repeated.Finish();
    if (insize >= LZ_LeanFrom && repeats > insize / 16) {
        ownChain = {};
        return throughSuffixes();
    }

    // The repeated places, numbered in order, chained again by their first
    // 5, 6, 7 and 8 bytes (links by number, so that a walk needs no look-up
    // of numbers), so that the longest match below eight bytes is the
    // nearest place of the longest tier that has one (the tiers below eight
    // are made when first needed, see below).
    const int tierBits = std::clamp(int(std::bit_width(repeats)) - 1, 8, 22);
    auto startTiers = [&](uint32_t from, uint32_t to) {
        for (uint32_t t = from; t < to; ++t) {
            Grow(s.TierChain[t], repeats);
            Grow(s.TierHeads[t], size_t(1) << tierBits);
            std::fill(s.TierHeads[t].begin(), s.TierHeads[t].begin() + (ptrdiff_t(1) << tierBits), None);
        }
    };
    startTiers(Tiers - 1, Tiers);
    const uint32_t* const longChain = s.TierChain[Tiers - 1].data();
    Grow(s.LongLinks, repeats);
    std::array<uint32_t, 2>* const longLinks = s.LongLinks.data();
    // A repeated place by its number: the one beside its link.
    struct TPlaces {
        const std::array<uint32_t, 2>* Links;
        uint32_t operator[](uint32_t i) const { return Links[i][1]; }
    } const places{longLinks};
    // The chain by the first JumpKey bytes, made up to a place (by number).
    // Where rows are copied whole it is made as walks first need it, up to
    // the place walked from: such pictures' walks are short, and mostly
    // never need it.
    Grow(s.JumpChain, repeats);
    uint32_t* const jumpChain = s.JumpChain.data();
    uint32_t* jumpHeads = nullptr;
    uint32_t jumpChained = 0;
    // Chains place q, number i, on tier t, given its first eight bytes
    // where it has them.
    auto chainTier = [&](uint32_t * links, uint32_t * heads, uint32_t t, uint32_t i, uint32_t q,
                         uint64_t eight) __attribute__((always_inline))
    {
        uint64_t first;
        if (q + LongKey <= insize) {
            first = TierKey(eight, t);
        } else if (q + FirstTier + t > insize) {
            links[i] = None;
            return;
        } else {
            first = key(q, FirstTier + t) + FirstTier + t;
        }
        uint32_t& head = heads[KeyHash(first, tierBits)];
        links[i] = head;
        head = i;
    };
    // The tiers below eight are made only once walks over the chain by four
    // bytes have cost more than a share of the places: text mostly matches
    // eight bytes or more and seldom needs them, a barcode's rows copy whole
    // rows and look up few places, a photo needs them at once. They are made
    // all at once: made along the parse they would crowd its blocks out of
    // the cache.
    bool shortTiersMade = false;
    uint64_t shortWalkSteps = 0;
    const uint64_t shortWalkBudget = repeats / 4;
    auto makeShortTiers = [&] {
        startTiers(0, Tiers - 1);
        std::array<uint32_t*, Tiers - 1> links, heads;
        for (uint32_t t = 0; t + 1 < Tiers; ++t) {
            links[t] = s.TierChain[t].data();
            heads[t] = s.TierHeads[t].data();
        }
        for (uint32_t i = 0; i < repeats; ++i) {
            const uint32_t q = places[i];
            const uint64_t eight = q + LongKey <= insize ? key(q, LongKey) : 0;
            for (uint32_t t = 0; t + 1 < Tiers; ++t)
                chainTier(links[t], heads[t], t, i, q, eight);
        }
        shortTiersMade = true;
    };
    auto chainJumpTo = [&](uint32_t index) __attribute__((always_inline))
    {
        if (!jumpHeads) {
            Grow(s.JumpHeads, size_t(1) << tierBits);
            jumpHeads = s.JumpHeads.data();
            std::fill(jumpHeads, jumpHeads + (size_t(1) << tierBits), None);
        }
        for (; jumpChained <= index; ++jumpChained) {
            const uint32_t q = places[jumpChained];
            if (q + JumpKey > insize) {
                jumpChain[jumpChained] = None;
                continue;
            }
            uint32_t& head = jumpHeads[JumpHash(in + q, tierBits)];
            jumpChain[jumpChained] = head;
            head = jumpChained;
        }
    };

    {
        // The tier of eight alone: the tiers below it wait (see above).
        uint32_t* const longTier = s.TierChain[Tiers - 1].data();
        uint32_t* const longTierHeads = s.TierHeads[Tiers - 1].data();
        uint32_t index = 0;
        // The link on the tier of eight again, beside its place.
        auto noteLong = [&](uint32_t i, uint32_t q) __attribute__((always_inline))
        {
            longLinks[i] = {longChain[i], q};
        };
        auto chainTiers = [&](uint32_t q) __attribute__((always_inline))
        {
            const uint64_t eight = q + LongKey <= insize ? key(q, LongKey) : 0;
            chainTier(longTier, longTierHeads, Tiers - 1, index, q, eight);
            noteLong(index, q);
            if (rowCopies.empty())
                chainJumpTo(index);
            ++index;
        };
        size_t stretch = 0;
        if (rowCopies.empty())
            repeated.ForEach(chainTiers);
        else
            repeated.ForEachFrom([&](uint32_t q) -> size_t {
                while (stretch < rowCopies.size() && rowCopies[stretch][1] < q)
                    ++stretch;
                if (stretch < rowCopies.size() && rowCopies[stretch][0] <= q) {
                    // Every place from q to the stretch's last is repeated: the
                    // place a row back is the same count of numbers back
                    // throughout, and its links moved by that count are q's.
                    const uint32_t last = rowCopies[stretch][1], period = rowCopies[stretch][2];
                    const uint32_t shift = index - repeated.Ones(q - period), end = repeated.Ones(last + 1);
                    for (uint32_t i = index; i < end; ++i)
                        longTier[i] = longTier[i - shift] + shift;
                    for (uint32_t i = index; i < end; ++i)
                        noteLong(i, places[i - shift] + period);
                    for (uint32_t i = end - std::min(end - index, shift); i < end; ++i) {
                        longTierHeads[KeyHash(TierKey(key(places[i], LongKey), Tiers - 1), tierBits)] = i;
                    }
                    index = end;
                    return size_t(last) + 1;
                }
                chainTiers(q);
                return size_t(q) + 1;
            });
    }

    // Following chains costs at most this many steps (places and compared
    // words); past it the rest of the block is searched through its suffix
    // array, which gives the same matches in logarithmic time whatever the
    // block holds.
    const uint64_t budget = stepsPerByte == 0 ? 0 : uint64_t(stepsPerByte) * insize + 65536;
    uint64_t steps = 0;
    std::unique_ptr<TLzSuffixSearch> suffixes;
    size_t current = 0; // the long run p stands in or before: positions only grow

    // The long runs by what follows them, chained as the coder passes their
    // end, nearest first: by their byte, and by their byte with the next one
    // to four bytes; and the longest run of each byte so far (the nearest of
    // equals).
    const int runBits = std::clamp(int(std::bit_width(runStart.size())) + 1, 4, 16);
    const size_t runTable = size_t(1) << runBits;
    Grow(s.RunLinks, runStart.size() * FollowBytes);
    uint32_t* const runLinks = s.RunLinks.data();
    Grow(s.RunHeads, FollowBytes * runTable);
    std::fill(s.RunHeads.begin(), s.RunHeads.begin() + ptrdiff_t(FollowBytes * runTable), None);
    uint32_t* const runHeads = s.RunHeads.data();
    Grow(s.RunJumpLinks, runStart.size());
    uint32_t* const runJumpLinks = s.RunJumpLinks.data();
    Grow(s.RunJumpHeads, runTable);
    std::fill(s.RunJumpHeads.begin(), s.RunJumpHeads.begin() + ptrdiff_t(runTable), None);
    uint32_t* const runJumpHeads = s.RunJumpHeads.data();
    std::array<uint32_t, 256> longestLength{}, longestRun{};
    size_t runsIndexed = 0;
    auto indexRunsBefore = [&](uint32_t p) {
        for (; runsIndexed < runStart.size(); ++runsIndexed) {
            const uint32_t start = runStart[runsIndexed], e = start + runLength[runsIndexed];
            if (e > p)
                return;
            const unsigned char byte = in[start];
            if (runLength[runsIndexed] >= longestLength[byte]) {
                longestLength[byte] = runLength[runsIndexed];
                longestRun[byte] = start;
            }
            for (int follow = 0; follow < int(FollowBytes) && e + uint32_t(follow) <= insize; ++follow) {
                uint32_t& head =
                    runHeads[size_t(follow) * runTable + FollowHash(byte, in + e, follow, runBits)];
                runLinks[runsIndexed * FollowBytes + size_t(follow)] = head;
                head = uint32_t(runsIndexed);
            }
            if (e + JumpKey <= insize) {
                uint32_t& head = runJumpHeads[JumpHash(in + e, runBits, byte)];
                runJumpLinks[runsIndexed] = head;
                head = uint32_t(runsIndexed);
            }
        }
    };

    // Each alternating stretch linked to the one before it with the same two
    // bytes (in either order), or to one that shares the hash.
    const size_t pairs = pairStart.size();
    Grow(s.PairLinks, pairs);
    uint32_t* const pairLinks = s.PairLinks.data();
    if (pairs > 0) {
        const int pairBits = std::clamp(int(std::bit_width(pairs)) + 1, 4, 16);
        Grow(s.PairHeads, size_t(1) << pairBits);
        uint32_t* const pairHeads = s.PairHeads.data();
        std::fill(pairHeads, pairHeads + (size_t(1) << pairBits), None);
        for (size_t a = 0; a < pairs; ++a) {
            const unsigned char x = in[pairStart[a]], y = in[pairStart[a] + 1];
            uint32_t& head = pairHeads[KeyHash(uint64_t(std::min(x, y)) << 8 | std::max(x, y), pairBits)];
            pairLinks[a] = head;
            head = uint32_t(a);
        }
    }
    size_t currentPair = 0; // the alternating stretch p stands in or before

    // The stretches before p's, indexed as p passes them: for each two bytes
    // in the order a place starts with them, the longest stretch from such
    // a place (the nearest of equals), and each stretch by the two bytes it
    // ends with and the 1 to PairFollow bytes after it. A place of p's
    // stretch is matched longest by a stretch at least as long as p's rest
    // of it that ends in the same phase and is followed by the bytes after
    // p's (found through those chains), else by the nearest at least as
    // long, else by the longest: no look-up walks every earlier stretch.
    constexpr uint32_t PairFollow = 4;
    struct TLongestStretch {
        uint32_t Most = 0, First = 0;
    };
    std::unordered_map<uint32_t, TLongestStretch> longestStretch;
    const int followBits = std::clamp(int(std::bit_width(pairs)) + 1, 4, 20);
    std::vector<uint32_t> followHeads(pairs > 0 ? size_t(PairFollow) << followBits : 0, None);
    std::vector<std::array<uint32_t, PairFollow>> followLinks(pairs);
    size_t pairsIndexed = 0;
    // The chain of the stretches ending with the two bytes before `end` and
    // followed by the k bytes from it.
    auto followSlot = [&](uint32_t end, uint32_t k) {
        uint64_t key = uint64_t(in[end - 2]) << 8 | in[end - 1];
        for (uint32_t i = 0; i < k; ++i)
            key = key << 8 | in[end + i];
        return size_t(k - 1) << followBits | KeyHash(key * 8 + k, followBits);
    };
    auto indexPairsBefore = [&](size_t until) {
        for (; pairsIndexed < until; ++pairsIndexed) {
            const uint32_t start = pairStart[pairsIndexed], e = pairEnd[pairsIndexed];
            for (uint32_t first = start; first <= start + 1 && first + 4 <= e; ++first) {
                TLongestStretch& longest = longestStretch[uint32_t(in[first]) << 8 | in[first + 1]];
                if (e - first >= longest.Most)
                    longest = {e - first, first};
            }
            for (uint32_t k = 1; k <= PairFollow && e + k <= insize; ++k) {
                uint32_t& head = followHeads[followSlot(e, k)];
                followLinks[pairsIndexed][k - 1] = head;
                head = uint32_t(pairsIndexed);
            }
        }
    };

    // The best match at p, `left` bytes before the end; inlined into the
    // main loop, which calls it at every place.
    auto find = [&](uint32_t p, uint32_t left) __attribute__((always_inline))
    {
        Match best;
        if (left < 4)
            return best;
        if (suffixes || steps >= budget) {
            if (!suffixes) {
                // The chains are not followed again: their room goes first.
                ownChain = {};
                s = TFastScratch();
                suffixes = std::make_unique<TLzSuffixSearch>(in, insize);
            }
            const TLzSuffixSearch::Match found = suffixes->Longest(p, FirstBestLength + 1);
            if (found.Length > FirstBestLength) {
                best.Length = found.Length;
                best.Offset = found.Offset;
            }
            return best;
        }
        while (current < runStart.size() && runStart[current] + runLength[current] <= p)
            ++current;
        const bool inRun = current < runStart.size() && runStart[current] <= p;
        const uint32_t start = inRun ? runStart[current] : None;
        const uint32_t end = inRun ? start + runLength[current] : 0;
        const uint32_t runOfP = end > p ? end - p : 0; // equal bytes from p on
        auto offer = [&](uint32_t q, uint32_t length) {
            if (length > best.Length) {
                best.Length = length;
                best.Offset = p - q;
            }
        };
        if (runOfP < 4) {
            while (Alternating && currentPair < pairs && pairEnd[currentPair] - 3 <= p)
                ++currentPair;
            if (Alternating && currentPair < pairs && pairStart[currentPair] <= p) {
                // p starts four alternating bytes: only places that do too
                // match it, all of them inside alternating stretches. Each
                // matches until its stretch or p's ends: as far as p's
                // (`reach`) if its own goes further, all its own if it ends
                // sooner, and on past both where both end together.
                const uint32_t reach = pairEnd[currentPair] - p;
                const unsigned char x = in[p], y = in[p + 1];
                // p's own stretch: whole pairs back.
                const Match own = Weigh(2, (p - pairStart[currentPair]) / 2, reach);
                offer(p - own.Offset, own.Length);
                indexPairsBefore(currentPair);
                const auto found = longestStretch.find(uint32_t(x) << 8 | y);
                if (found == longestStretch.end())
                    return best;
                if (found->second.Most < reach) {
                    // Every earlier stretch ends before p's does: the
                    // longest matches all of its length.
                    offer(found->second.First, found->second.Most);
                    return best;
                }
                // What stretch a gives where it is at least as long as p's
                // rest of it: the place with just reach left in it, which
                // goes on past both ends where its stretch ends in p's
                // phase, and the nearest with more left, which stops there.
                const uint32_t pEnd = pairEnd[currentPair];
                auto weighLonger = [&](uint32_t a) {
                    const uint32_t first = pairStart[a] + (in[pairStart[a]] == x ? 0 : 1), e = pairEnd[a];
                    if (first + 4 > e || in[first] != x || in[first + 1] != y || e - first < reach)
                        return false;
                    const uint32_t most = e - first;
                    if (((most - reach) & 1) == 0) {
                        const uint32_t q = e - reach, limit = std::min(left, p - q);
                        const uint32_t length =
                            limit <= reach ? limit : CommonPrefix(in + q, in + p, reach, limit);
                        steps += length / 16;
                        best.Offer(length, p - q);
                    }
                    const uint32_t above = reach + 1 + ((most - reach - 1) & 1);
                    if (above <= most)
                        best.Offer(std::min(reach, p - (e - above)), p - (e - above));
                    return true;
                };
                // Longer than reach only past the end in p's phase and with
                // the bytes after p's stretch: the stretches so followed for
                // the most bytes first.
                for (uint32_t k = std::min(PairFollow, insize - pEnd); k > 0; --k) {
                    for (uint32_t a = followHeads[followSlot(pEnd, k)]; a != None;
                         a = followLinks[a][k - 1]) {
                        ++steps;
                        if (in[pairEnd[a] - 1] == in[pEnd - 1] && in[pairEnd[a] - 2] == in[pEnd - 2] &&
                            std::memcmp(in + pairEnd[a], in + pEnd, k) == 0)
                            weighLonger(a);
                    }
                    if (best.Length >= reach + k)
                        return best;
                }
                // Else reach at most: the nearest stretch that long.
                for (uint32_t a = pairLinks[currentPair]; a != None; a = pairLinks[a]) {
                    ++steps;
                    if (weighLonger(a))
                        break;
                }
                return best;
            }
            if (!repeated.Has(p))
                return best;
            const uint32_t index = repeated.Ones(p);
            // The nearest place at least k bytes back that starts with the
            // same k bytes.
            auto nearest = [&](uint32_t k) {
                const uint64_t wanted = key(p, k);
                if (k == 4) {
                    for (uint32_t q = chain[slot(p)]; q != None; q = chain[slot(q)]) {
                        ++steps;
                        if (q + k <= p && key(q, k) == wanted)
                            return q;
                    }
                    return None;
                }
                const uint32_t* links = s.TierChain[k - FirstTier].data();
                for (uint32_t i = links[index]; i != None; i = links[i]) {
                    ++steps;
                    if (const uint32_t q = places[i]; q + k <= p && key(q, k) == wanted)
                        return q;
                }
                return None;
            };
            uint32_t tier = std::min(LongKey, left), found = None;
            if (tier == LongKey && (found = nearest(LongKey)) == None)
                --tier;
            if (found == None && !shortTiersMade && shortWalkSteps < shortWalkBudget) {
                // Without the tiers below eight: the places with the same
                // four bytes, nearest first, each matching up to `tier`
                // bytes and not past p. The first to match the most is the
                // nearest place of the longest tier that has one.
                const uint64_t wanted = key(p, 4);
                const bool whole = left >= LongKey;
                const uint64_t here = whole ? Load8(in + p) : 0;
                uint32_t most = 0;
                for (uint32_t q = chain[slot(p)]; q != None && most < tier; q = chain[slot(q)]) {
                    ++steps;
                    if (++shortWalkSteps >= shortWalkBudget) {
                        most = 0;
                        found = None;
                        break;
                    }
                    // With eight bytes left at p, one word tells how many match.
                    uint32_t same;
                    if (whole) {
                        const uint64_t differ = Load8(in + q) ^ here;
                        same = differ != 0 ? uint32_t(std::countr_zero(differ)) / 8 : LongKey;
                    } else {
                        same = key(q, 4) == wanted ? CommonPrefix(in + q, in + p, 4, tier) : 0;
                    }
                    if (same < 4 || q + 4 > p)
                        continue;
                    const uint32_t length = std::min({same, tier, p - q});
                    if (length > most) {
                        most = length;
                        found = q;
                    }
                }
                if (found != None)
                    tier = most;
                else if (shortWalkSteps < shortWalkBudget)
                    return best;
            }
            if (found == None) {
                if (!shortTiersMade)
                    makeShortTiers();
                for (; tier >= 4 && (found = nearest(tier)) == None; --tier) {
                }
            }
            if (found == None)
                return best;
            if (tier < LongKey) {
                offer(found, tier);
                return best;
            }
            // Every place that starts with the same eight bytes, nearest
            // first; a progression of places a few bytes apart is weighed
            // at once: each matches as far as the one nearest p does.
            uint32_t i = longChain[index];
            const uint64_t wanted = key(p, LongKey);
            // Where the nearest place with the same eight bytes lies at most
            // eight bytes back, the places before it a whole number of such
            // steps back with the same eight bytes: the furthest of them.
            // It is found here, not noted for every place as it is chained:
            // few places are looked up.
            uint32_t progressionEnd = None;
            const uint32_t step = i != None ? p - places[i] : 0;
            if (i != None && step <= LongKey && key(places[i], LongKey) == wanted) {
                progressionEnd = i;
                for (uint32_t n; (n = longChain[progressionEnd]) != None &&
                                 places[progressionEnd] - places[n] == step &&
                                 key(places[n], LongKey) == wanted;) {
                    progressionEnd = n;
                    ++steps;
                }
            }
            // Once a place matches at least JumpKey bytes, only places that
            // start with the same JumpKey bytes can match longer: the walk
            // narrows to the chain by them.
            bool narrow = false;
            // No place can match more than this: all that is left, or less
            // than JumpKey where no place far enough back starts alike.
            uint32_t ceiling = left;
            if (progressionEnd == None && left >= JumpKey) {
                // Where an earlier place starts with p's first JumpKey bytes
                // and does not reach p within them, the walk is narrow from
                // the nearest such on.
                chainJumpTo(index);
                for (uint32_t j = jumpChain[index]; j != None && !narrow; j = jumpChain[j]) {
                    ++steps;
                    const uint32_t q = places[j];
                    if (p - q >= JumpKey && std::memcmp(in + q, in + p, JumpKey) == 0) {
                        i = j;
                        narrow = true;
                    }
                }
                if (!narrow)
                    ceiling = JumpKey - 1;
            }
            if (!narrow && progressionEnd != None) {
                const uint32_t periods = (p - places[progressionEnd]) / step;
                const Match found = Weigh(step, periods, CommonPrefix(in + p - step, in + p, LongKey, left));
                offer(p - found.Offset, found.Length);
                i = longChain[progressionEnd];
                ++steps;
            }
            for (; i != None && best.Length < ceiling; i = narrow ? jumpChain[i] : longLinks[i][0]) {
                ++steps;
                const uint32_t q = longLinks[i][1], limit = std::min(left, p - q);
                if (limit <= best.Length || in[q + best.Length] != in[p + best.Length] ||
                    key(q, LongKey) != wanted)
                    continue;
                const uint32_t length =
                    limit <= LongKey ? limit : CommonPrefix(in + q, in + p, LongKey, limit);
                steps += length / 16;
                offer(q, length);
                if (!narrow && length >= JumpKey) {
                    chainJumpTo(i);
                    narrow = true;
                }
            }
            return best;
        }
        // p's own run: the place far enough back to copy all of p's run, or
        // the run's start. Every earlier run is farther.
        if (start < p) {
            const uint32_t length = std::min(runOfP, p - start);
            offer(p - length, length);
        }
        // Earlier runs of the same byte: one shorter than p's run matches all
        // of its length from its start, so the longest of them is the best of
        // them. A run at least as long matches from where it has as many
        // bytes left as p's run, and then as far as the bytes after it match
        // those after p's run (but not past p): the nearest of those matching
        // longest wins, whoever else matches.
        indexRunsBefore(p);
        const unsigned char byte = in[p];
        if (longestLength[byte] < runOfP) {
            if (longestLength[byte] > 0)
                offer(longestRun[byte], longestLength[byte]);
            return best;
        }
        const uint32_t after = end, most = insize - after;
        // Walks the runs of p's byte, at least as long as p's, followed by the
        // same `follow` bytes as p's run, nearest first, while `visit` says
        // so. Once a run is followed by the same JumpKey bytes as p's, and
        // none that is not can match longer, the walk goes on over the runs
        // followed by those bytes alone.
        auto runsFollowedAlike = [&](int follow, auto&& visit) {
            const uint32_t* links = runLinks + follow;
            size_t stride = FollowBytes;
            for (uint32_t r =
                     runHeads[size_t(follow) * runTable + FollowHash(byte, in + after, follow, runBits)];
                 r != None; r = links[size_t(r) * stride]) {
                ++steps;
                const uint32_t first = runStart[r], e = first + runLength[r];
                if (runLength[r] < runOfP || in[first] != byte ||
                    std::memcmp(in + e, in + after, size_t(follow)) != 0)
                    continue;
                const RunWalk next = visit(e);
                if (next == RunWalk::Stop)
                    return;
                if (next == RunWalk::Narrow && links != runJumpLinks) {
                    links = runJumpLinks;
                    stride = 1;
                }
            }
        };
        // The most bytes after a run that match, and the nearest run's end.
        // A run whose following bytes copy everything up to p shows a
        // period: from the second such run on, the runs whole periods
        // further back are weighed at once (the margins of a barcode's rows).
        uint32_t bestAfter = 0, bestEnd = None;
        auto consider = [&](uint32_t e, uint32_t matched) {
            if (bestEnd == None || matched > bestAfter) {
                bestAfter = matched;
                bestEnd = e;
            }
        };
        if (most >= 4) {
            uint32_t period = 0, periodFloor = 0, periodicEnd = None, periodicAfter = 0, copies = 0,
                     firstCopy = 0;
            runsFollowedAlike(4, [&](uint32_t e) {
                if (period != 0) {
                    if (e >= periodFloor && (after - e) % period == 0)
                        return RunWalk::GoOn;
                    if (periodicEnd != None && e < periodicEnd) {
                        consider(periodicEnd, periodicAfter);
                        periodicEnd = None;
                        if (bestAfter >= most)
                            return RunWalk::Stop;
                    }
                }
                const uint32_t limit = std::min(p - e, most);
                const uint32_t matched = limit <= 4 ? limit : CommonPrefix(in + e, in + after, 4, limit);
                steps += matched / 16;
                consider(e, matched);
                if (period == 0 && matched == p - e && matched < most && ++copies == 1)
                    firstCopy = e;
                else if (period == 0 && matched == p - e && matched < most) {
                    period = after - firstCopy;
                    const uint32_t first = firstCopy - runOfP;
                    const uint32_t reach = CommonPrefix(in + firstCopy, in + after, p - firstCopy, most);
                    const uint32_t back = CommonSuffix(in + first, in + p, first);
                    const uint32_t periods = back / period + 1;
                    steps += (reach + back) / 16;
                    periodFloor = after - periods * period;
                    const Match weighed = Weigh(period, periods, runOfP + reach);
                    periodicEnd = after - weighed.Offset;
                    periodicAfter = weighed.Length - runOfP;
                }
                // A run followed by fewer of the same bytes than the best
                // cannot be better: past one followed by JumpKey of them,
                // only those followed alike count.
                if (bestAfter >= most)
                    return RunWalk::Stop;
                return matched >= JumpKey ? RunWalk::Narrow : RunWalk::GoOn;
            });
            if (periodicEnd != None)
                consider(periodicEnd, periodicAfter);
        }
        // Fewer than four: the nearest run after which as many match.
        for (int follow = 3; follow >= 0 && (bestEnd == None || bestAfter <= uint32_t(follow)); --follow) {
            if (uint32_t(follow) > most)
                continue;
            uint32_t hit = None;
            runsFollowedAlike(follow, [&](uint32_t e) {
                if (p - e < uint32_t(follow))
                    return RunWalk::GoOn;
                hit = e;
                return RunWalk::Stop;
            });
            if (hit != None) {
                bestAfter = uint32_t(follow);
                bestEnd = hit;
                break;
            }
        }
        offer(bestEnd - runOfP, runOfP + bestAfter);
        return best;
    };
    return Compress(in, out, insize, LZ_RarestValue(count), find);
}

} // namespace

uint32_t Pack(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
              uint32_t stepsPerByte)
{
    if (insize == 0)
        return 0;
    if (stepsPerByte == 0)
        return PackThroughSuffixes(in, out, insize, LZ_ChooseMarker(in, insize));
    thread_local TFastScratch scratch;
    // Alternating stretches are looked for only where a sample of places
    // shows many: elsewhere the search is built without them and costs what
    // it did (the stream is the same either way).
    uint32_t samples = 0, alternating = 0;
    for (uint32_t i = 0; i + 4 <= insize; i += 1021) {
        ++samples;
        alternating += in[i] == in[i + 2] && in[i + 1] == in[i + 3] && in[i] != in[i + 1];
    }
    const uint32_t written = alternating * 8 >= samples && alternating > 0
                                 ? PackChained<true>(in, out, insize, work, stepsPerByte, scratch)
                                 : PackChained<false>(in, out, insize, work, stepsPerByte, scratch);
    // A rare huge picture does not keep its scratch for the thread's life.
    if (scratch.Bytes() > KeptScratchBytes)
        scratch = TFastScratch();
    return written;
}

} // namespace lzlean

uint32_t LZ_CompressLean(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                         uint32_t stepsPerByte)
{
    return lzlean::Pack(in, out, insize, work, stepsPerByte);
}
