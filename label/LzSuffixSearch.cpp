#include "label/LzSuffixSearch.h"

#include "label/LzCompare.h"
#include "platform/os/LargeBlocks.h"

#include <divsufsort.h>

#include <algorithm>
#include <vector>

namespace {

using LzCompare::None;
// Each level above the suffixes sums up this many entries of the one below.
constexpr int GroupBits = 6;
constexpr uint32_t Group = uint32_t(1) << GroupBits;
// Common prefixes are kept up to this length; longer ones are compared.
constexpr uint32_t KeptPrefix = 255;
// Places are taken a stretch at a time (an eighth of the block, or this at
// least) where something is needed of each place in turn: the rank of each,
// or the place before it in order.
constexpr uint32_t LeastStretch = uint32_t(1) << 16;
// Places below 2^PlaceBits share an entry of the suffix array with a
// common prefix.
constexpr int PlaceBits = 24;
constexpr uint32_t PlaceMask = (uint32_t(1) << PlaceBits) - 1;
// What is fetched ahead is needed this many steps later.
constexpr uint32_t Ahead = 16;

} // namespace

struct TLzSuffixSearch::Data {
    const unsigned char* In = nullptr;
    uint32_t Size = 0;
    // The suffix array, and for each rank r the common prefix of the suffixes
    // ranked r - 1 and r, at most KeptPrefix (0 for r = 0): where places fit
    // in PlaceBits, in the top byte of each entry, read in the same step as
    // the place; else apart.
    TLargeArray<uint32_t> Order;
    TLargeArray<unsigned char> Apart;
    bool Packed = true;

    uint32_t Place(uint32_t r) const { return Packed ? Order[r] & PlaceMask : Order[r]; }
    unsigned char Prefix(uint32_t r) const
    {
        return Packed ? (unsigned char)(Order[r] >> PlaceBits) : Apart[r];
    }
    void SetPrefix(uint32_t r, unsigned char length)
    {
        if (Packed)
            Order[r] |= uint32_t(length) << PlaceBits;
        else
            Apart[r] = length;
    }
    // The ranks of the places of one stretch, from StretchStart on.
    uint32_t StretchLength = 0, StretchStart = None;
    TLargeArray<uint32_t> StretchRanks;
    // Level k >= 1 sums up Group^k suffixes in order: the least Prefix of
    // them, and of the places already passed among them the newest (plus one,
    // 0 for none) and the oldest.
    struct TPassed {
        uint32_t Newest = 0;
        uint32_t Oldest = None;
    };
    std::vector<std::vector<unsigned char>> LeastOf;
    std::vector<std::vector<TPassed>> Passes;
    uint32_t Passed = 0; // places below this are passed

    int Top() const { return int(LeastOf.size()); }
    uint32_t Count(int level) const
    {
        return level == 0 ? Size : uint32_t(LeastOf[size_t(level - 1)].size());
    }

    // note(q - start, r) for each place q of [start, start + length) and its
    // rank r: one pass over the suffix array.
    template <typename Note> void EachRankOf(uint32_t start, uint32_t length, Note note) const
    {
        for (uint32_t r = 0; r < Size; ++r)
            if (const uint32_t offset = Place(r) - start; offset < length)
                note(offset, r);
    }

    // The rank of place q; places are asked for in order, stretch by
    // stretch.
    uint32_t RankOf(uint32_t q)
    {
        if (StretchStart == None || q - StretchStart >= StretchLength) {
            StretchStart = q;
            const uint32_t length = std::min(StretchLength, Size - q);
            EachRankOf(q, length, [&](uint32_t offset, uint32_t r) { StretchRanks[offset] = r; });
        }
        return StretchRanks[q - StretchStart];
    }
    // The same where it is at hand; None where it is not.
    uint32_t RankIfAtHand(uint32_t q) const
    {
        return StretchStart != None && q - StretchStart < StretchLength && q < Size
                   ? StretchRanks[q - StretchStart]
                   : None;
    }

    // The greatest index j < from at `level` for which has(level, j); None
    // if none.
    template <typename Has> uint32_t Previous(int level, uint32_t from, Has has) const
    {
        const uint32_t first = level == Top() ? 0 : from & ~(Group - 1);
        for (uint32_t j = from; j-- > first;)
            if (has(level, j))
                return j;
        if (level == Top() || (from >> GroupBits) == 0)
            return None;
        const uint32_t up = Previous(level + 1, from >> GroupBits, has);
        if (up == None)
            return None;
        for (uint32_t j = std::min((up + 1) << GroupBits, Count(level)); j-- > (up << GroupBits);)
            if (has(level, j))
                return j;
        return None;
    }

    // The least index j >= from at `level` for which has(level, j); None if
    // none.
    template <typename Has> uint32_t Next(int level, uint32_t from, Has has) const
    {
        const uint32_t count = Count(level);
        const uint32_t last = level == Top() ? count : std::min((from | (Group - 1)) + 1, count);
        for (uint32_t j = from; j < last; ++j)
            if (has(level, j))
                return j;
        if (level == Top() || last >= count)
            return None;
        const uint32_t up = Next(level + 1, (from >> GroupBits) + 1, has);
        if (up == None)
            return None;
        for (uint32_t j = up << GroupBits; j < std::min((up + 1) << GroupBits, count); ++j)
            if (has(level, j))
                return j;
        return None;
    }

    // The rank nearest r, below it or above it, of a place before `bound`.
    uint32_t PlaceBelow(uint32_t r, uint32_t bound) const
    {
        return Previous(0, r, [&](int level, uint32_t j) {
            return level == 0 ? Place(j) < bound : Passes[size_t(level - 1)][j].Oldest < bound;
        });
    }
    uint32_t PlaceAbove(uint32_t r, uint32_t bound) const
    {
        return Next(0, r + 1, [&](int level, uint32_t j) {
            return level == 0 ? Place(j) < bound : Passes[size_t(level - 1)][j].Oldest < bound;
        });
    }

    // The greatest place before `bound` among the entries [from, to) of
    // `level` and what they sum up, or `best` if it is greater.
    uint32_t Scan(int level, uint32_t from, uint32_t to, uint32_t bound, uint32_t best) const
    {
        auto take = [&](uint32_t place) {
            if (best == None || place > best)
                best = place;
        };
        for (uint32_t j = from; j < to; ++j) {
            if (level == 0) {
                if (Place(j) < bound)
                    take(Place(j));
                continue;
            }
            const TPassed& passed = Passes[size_t(level - 1)][j];
            if (passed.Newest == 0 || passed.Oldest >= bound)
                continue;
            if (passed.Newest - 1 < bound)
                take(passed.Newest - 1);
            else if (best == None || best + 1 < bound)
                // Some of them are too new: those below.
                best = Scan(level - 1, j << GroupBits, std::min((j + 1) << GroupBits, Count(level - 1)),
                            bound, best);
        }
        return best;
    }

    // The greatest place before `bound` among the entries [lo, hi) of
    // `level`; None if none.
    uint32_t Greatest(int level, uint32_t lo, uint32_t hi, uint32_t bound) const
    {
        const uint32_t innerLo = std::min(hi, (lo + Group - 1) & ~(Group - 1)), innerHi = hi & ~(Group - 1);
        if (level == Top() || innerLo >= innerHi)
            return Scan(level, lo, hi, bound, None);
        const uint32_t best = Scan(level, innerHi, hi, bound, Scan(level, lo, innerLo, bound, None));
        const uint32_t inner = Greatest(level + 1, innerLo >> GroupBits, innerHi >> GroupBits, bound);
        return best == None || (inner != None && inner > best) ? inner : best;
    }

    // The greatest rank k <= r whose Prefix is below `length` (KeptPrefix at
    // most); the least k >= r so, or Size.
    uint32_t PrefixBelowBefore(uint32_t r, uint32_t length) const
    {
        return Previous(0, r + 1, [&](int level, uint32_t j) {
            return (level == 0 ? Prefix(j) : LeastOf[size_t(level - 1)][j]) < length;
        });
    }
    uint32_t PrefixBelowFrom(uint32_t r, uint32_t length) const
    {
        if (r >= Size)
            return Size;
        const uint32_t k = Next(0, r, [&](int level, uint32_t j) {
            return (level == 0 ? Prefix(j) : LeastOf[size_t(level - 1)][j]) < length;
        });
        return k == None ? Size : k;
    }

    // The least of the entries [lo, hi) of `level` (255 for none).
    unsigned char Least(int level, uint32_t lo, uint32_t hi) const
    {
        auto scan = [&](uint32_t from, uint32_t to) {
            unsigned char least = 255;
            if (level == 0) {
                for (uint32_t j = from; j < to; ++j)
                    least = std::min(least, Prefix(j));
                return least;
            }
            const unsigned char* entries = LeastOf[size_t(level - 1)].data();
            for (uint32_t j = from; j < to; ++j)
                least = std::min(least, entries[j]);
            return least;
        };
        const uint32_t innerLo = std::min(hi, (lo + Group - 1) & ~(Group - 1)), innerHi = hi & ~(Group - 1);
        if (level == Top() || innerLo >= innerHi)
            return scan(lo, hi);
        return std::min({scan(lo, innerLo), scan(innerHi, hi),
                         Least(level + 1, innerLo >> GroupBits, innerHi >> GroupBits)});
    }

    // The common prefix of the suffixes ranked k and r, for p's rank r.
    uint32_t Common(uint32_t k, uint32_t r, uint32_t p) const
    {
        const uint32_t kept = k < r ? Least(0, k + 1, r + 1) : Least(0, r + 1, k + 1);
        if (kept < KeptPrefix)
            return kept;
        return LzCompare::CommonPrefix(In + Place(k), In + p, KeptPrefix, Size - p);
    }

    // The ranks [lo, hi) of the suffixes that share `length` bytes with the
    // one at p (of rank r), `length` at most the bytes from p on.
    void Sharing(uint32_t p, uint32_t r, uint32_t length, uint32_t& lo, uint32_t& hi) const
    {
        const uint32_t kept = std::min(length, KeptPrefix);
        lo = PrefixBelowBefore(r, kept);
        hi = PrefixBelowFrom(r + 1, kept);
        if (length <= KeptPrefix)
            return;
        // Past the kept prefixes: the suffixes that agree with p's for
        // `length` bytes lie around r, the others beyond them.
        auto agrees = [&](uint32_t k) {
            const uint32_t q = Place(k);
            return Size - q >= length && LzCompare::CommonPrefix(In + q, In + p, 0, length) == length;
        };
        uint32_t below = lo, above = r;
        while (below < above) {
            const uint32_t middle = below + (above - below) / 2;
            if (agrees(middle))
                above = middle;
            else
                below = middle + 1;
        }
        lo = below;
        below = r + 1;
        above = hi;
        while (below < above) {
            const uint32_t middle = below + (above - below) / 2;
            if (agrees(middle))
                below = middle + 1;
            else
                above = middle;
        }
        hi = below;
    }

    // Marks the places before p as passed.
    void PassTo(uint32_t p)
    {
        for (; Passed < p; ++Passed) {
            // The entries of places a few on are fetched ahead: the ranks
            // come in order, the entries they name do not.
            if (const uint32_t ahead = RankIfAtHand(Passed + Ahead); ahead != None && Top() > 0)
                __builtin_prefetch(&Passes[0][ahead >> GroupBits], 1);
            uint32_t j = RankOf(Passed);
            for (int level = 0; level < Top(); ++level) {
                j >>= GroupBits;
                TPassed& passed = Passes[size_t(level)][j];
                if (passed.Newest == 0)
                    passed.Oldest = Passed;
                passed.Newest = Passed + 1;
            }
        }
    }

    // Fetches ahead what a look-up at p reads first.
    void FetchAhead(uint32_t p) const
    {
        const uint32_t r = RankIfAtHand(p);
        if (r == None)
            return;
        __builtin_prefetch(&Order[r]);
        if (r > 0)
            __builtin_prefetch(&Order[r - 1]);
        if (!Packed)
            __builtin_prefetch(&Apart[r]);
    }
};

TLzSuffixSearch::TLzSuffixSearch(const unsigned char* in, uint32_t size, bool apart)
    : D(std::make_unique<Data>())
{
    Data& d = *D;
    d.In = in;
    d.Size = size;
    if (size == 0)
        return;
    d.Order = TLargeArray<uint32_t>(size);
    divsufsort(in, reinterpret_cast<saidx_t*>(d.Order.Data()), saidx_t(size));
    d.StretchLength = std::min(size, std::max(LeastStretch, size / 8 + 1));
    d.StretchRanks = TLargeArray<uint32_t>(d.StretchLength);
    // The common prefix of each suffix with the one before it in order,
    // taken in the order of places, where each is at least the one before
    // less one. What a place reads is fetched ahead in two steps: the
    // suffix before it in order, then that suffix's bytes.
    d.Packed = !apart && size - 1 <= PlaceMask;
    if (!d.Packed) {
        d.Apart = TLargeArray<unsigned char>(size);
        d.Apart[0] = 0;
    }
    for (uint32_t i = 0, h = 0; i < size; ++i) {
        if (const uint32_t r = d.RankIfAtHand(i + 2 * Ahead); r != None && r > 0)
            __builtin_prefetch(&d.Order[r - 1]);
        if (const uint32_t r = d.RankIfAtHand(i + Ahead); r != None && r > 0)
            __builtin_prefetch(in + d.Place(r - 1));
        const uint32_t r = d.RankOf(i);
        if (r == 0) {
            h = 0;
            continue;
        }
        const uint32_t j = d.Place(r - 1);
        h = LzCompare::CommonPrefix(in + i, in + j, h, size - std::max(i, j));
        d.SetPrefix(r, (unsigned char)std::min(h, KeptPrefix));
        if (h > 0)
            --h;
    }
    for (uint32_t count = size; count > Group;) {
        const uint32_t groups = (count + Group - 1) / Group;
        std::vector<unsigned char> least(groups);
        for (uint32_t g = 0; g < groups; ++g) {
            unsigned char m = 255;
            for (uint32_t j = g * Group, end = std::min(j + Group, count); j < end; ++j)
                m = std::min(m, d.LeastOf.empty() ? d.Prefix(j) : d.LeastOf.back()[j]);
            least[g] = m;
        }
        d.LeastOf.push_back(std::move(least));
        d.Passes.emplace_back(groups);
        count = groups;
    }
}

TLzSuffixSearch::~TLzSuffixSearch() = default;

TLzSuffixSearch::Match TLzSuffixSearch::Longest(uint32_t p, uint32_t atLeast)
{
    Data& d = *D;
    if (p == 0 || p >= d.Size)
        return {};
    d.PassTo(p);
    const uint32_t r = d.RankOf(p);
    // Pictures that hardly repeat are looked up at every place.
    d.FetchAhead(p + 1);
    d.FetchAhead(p + 2);
    // The places before p nearest p's suffix in order share the most with it.
    auto most = [&](uint32_t bound) {
        uint32_t length = 0;
        for (const uint32_t k : {d.PlaceBelow(r, bound), d.PlaceAbove(r, bound)})
            if (k != None)
                length = std::max(length, d.Common(k, r, p));
        return length;
    };
    const uint32_t longest = most(p);
    if (longest < atLeast)
        return {};
    uint32_t lo, hi;
    d.Sharing(p, r, longest, lo, hi);
    const uint32_t nearest = d.Greatest(0, lo, hi, p);
    if (p - nearest >= longest)
        return {longest, p - nearest};
    // The nearest reaches into p: p lies in a stretch that repeats every
    // `period` bytes from `start` on and on to where the longest ends. Every
    // place a whole number of periods back within it matches as far; any
    // other place within it matches less than a period (a period is no
    // rotation of itself), and a place before it matches without reaching p.
    const uint32_t period = p - nearest;
    const uint32_t start = nearest - LzCompare::CommonSuffix(d.In + nearest, d.In + p, nearest);
    const LzCompare::TReach within = LzCompare::WeighPeriods(period, (p - start) / period, longest);
    if (within.Length == longest)
        return {within.Length, within.Offset};
    const uint32_t before = most(start);
    if (before <= within.Length)
        return within.Length >= atLeast ? Match{within.Length, within.Offset} : Match{};
    if (before < atLeast)
        return {};
    d.Sharing(p, r, before, lo, hi);
    return {before, p - d.Greatest(0, lo, hi, start)};
}
