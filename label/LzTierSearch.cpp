#include "label/LzTierSearch.h"

#include "label/LzCompare.h"
#include "label/LzStream.h"
#include "label/RankBits.h"
#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using LzCompare::CommonPrefix;
using LzCompare::CommonSuffix;
using LzCompare::Load32;
using LzCompare::None;

// Places are gathered this many at a time into a group, and a group's places
// this many at a time into a part.
constexpr uint32_t GroupPlaces = 1u << 18, PartPlaces = 1024;
// The first five and six bytes of eight.
constexpr uint64_t FiveBytes = (uint64_t(1) << 40) - 1, SixBytes = (uint64_t(1) << 48) - 1;
// A place's result: the longest of the tiers 5 to 7 with a place far enough
// back (0 for none; 1 to 3 for 5 to 7) in the top two bits, and the distance
// of the nearest such place below them (longer ones are never taken).
constexpr int TierShift = 30;
constexpr uint32_t MostDistance = (1u << TierShift) - 1;
// Matches of four bytes are taken only this far back.
constexpr uint32_t FourWindow = 127;
constexpr int FourBits = 12;
// A group's places' bytes are fetched this many places ahead.
constexpr uint32_t GatherAhead = 64;
// Results in a cache line.
constexpr uint32_t ResultsALine = 16;
// The places are gathered into their groups in rounds of this share of them.
constexpr uint32_t RoundShare = 4;
// Steps allowed before the first place.
constexpr uint64_t StepsToBegin = 65536;
// A step of a walk here reads places all over the picture: it counts as
// this many of a chain's steps.
constexpr uint32_t StepsPerWalkStep = 4;

// The up to eight bytes at p, the first lowest, zeros past the end.
inline uint64_t Eight(const unsigned char* in, uint32_t size, uint32_t p)
{
    uint64_t value = 0;
    if (p + 8 <= size) {
        std::memcpy(&value, in + p, 8);
        if constexpr (std::endian::native == std::endian::big)
            value = __builtin_bswap64(value);
        return value;
    }
    for (uint32_t b = 0; p + b < size; ++b)
        value |= uint64_t(in[p + b]) << (8 * b);
    return value;
}

inline uint32_t Hash5(uint64_t eight)
{
    return uint32_t(((eight & FiveBytes) * 0x9E3779B97F4A7C15ull) >> 32);
}

inline uint32_t Slot(uint64_t key, int bits)
{
    return uint32_t((key * 0xD6E8FEB86659FD93ull) >> (64 - bits));
}

// One k bytes' occurrences so far in a part: the last, and the last before
// the cluster of occurrences at most 7 apart that ends with it.
struct TOccurrence {
    uint64_t Key;
    uint32_t Last, Far;
    static constexpr unsigned char FreeByte = 0xFF;
    bool Taken() const { return Last != None; }
};

struct TCount {
    uint64_t Key;
    uint32_t Count, Unused;
    static constexpr unsigned char FreeByte = 0;
    bool Taken() const { return Count != 0; }
};

// A part's entries by key, in open slots kept at most half taken. It starts
// with room for the keys a part of its places could have, up to FirstKeys,
// and doubles as keys come: a part of many places with few keys among them
// (a blank stretch of a picture puts its places in one part) keeps a small
// table. The slots move only when it doubles.
template <typename TEntry> class TKeyTable {
public:
    static constexpr uint32_t FirstKeys = 1u << 13;

    void Clear(uint32_t places)
    {
        Bits = std::max(4, int(std::bit_width(2 * std::clamp(places, 1u, FirstKeys) - 1)));
        Taken = 0;
        Doubled = false;
        Free();
    }
    // The slot of `key`'s entry, or of a free one for it, which the caller
    // takes at once (`fresh`).
    uint32_t Find(uint64_t key, bool& fresh)
    {
        uint32_t slot = Probe(key);
        fresh = !Entries[slot].Taken();
        if (fresh && ++Taken * 2 > Slots()) {
            Double();
            slot = Probe(key);
        }
        return slot;
    }
    // The slot of a key that has its entry.
    uint32_t SlotOf(uint64_t key) const { return Probe(key); }
    TEntry& operator[](uint32_t slot) { return Entries[slot]; }
    // Whether the slots have moved since Clear.
    bool Moved() const { return Doubled; }

private:
    uint32_t Slots() const { return 1u << Bits; }
    uint32_t Probe(uint64_t key) const
    {
        uint32_t slot = Slot(key, Bits);
        while (Entries[slot].Taken() && Entries[slot].Key != key)
            slot = (slot + 1) & (Slots() - 1);
        return slot;
    }
    void Double()
    {
        Moving.clear();
        for (uint32_t slot = 0; slot < Slots(); ++slot)
            if (Entries[slot].Taken())
                Moving.push_back(Entries[slot]);
        ++Bits;
        Doubled = true;
        Free();
        for (const TEntry& entry : Moving)
            Entries[Probe(entry.Key)] = entry;
    }

    // Every slot free: each byte of a free entry is TEntry::FreeByte.
    void Free()
    {
        if (Entries.size() < Slots())
            Entries.resize(Slots());
        std::memset(static_cast<void*>(Entries.data()), TEntry::FreeByte, Slots() * sizeof(TEntry));
    }

    std::vector<TEntry> Entries, Moving;
    int Bits = 4;
    uint32_t Taken = 0;
    bool Doubled = false;
};

} // namespace

struct TLzTierSearch::Data {
    const unsigned char* In;
    uint32_t Size;
    // Places with five bytes after them.
    uint32_t Places;
    int GroupsLog = 0, PartsLog = 0;
    std::vector<uint32_t> PartStart;
    // The places with a result (a place far enough back alike in 5 to 7
    // bytes), and their results group by group, each group's in the order
    // of its places, read as the places are passed.
    std::vector<uint64_t> Resulted;
    TLargeArray<uint32_t> Results;
    std::vector<uint32_t> Cursor;
    uint32_t Passed = 0;
    // Places whose first 8 bytes occur earlier.
    TRankBits Again8;
    // Each such place's link, by its number among them: the last earlier
    // place with the same 8 bytes, and that place's number (None where its
    // 8 bytes occur nowhere earlier), so that a walk reads one link a step.
    struct TLink {
        uint32_t Place, Number;
    };
    std::vector<TLink> Links;
    // The last 127 places by a hash of their four bytes.
    std::vector<uint32_t> FourHeads, FourLinks;
    uint32_t Inserted = 0;
    LzCompare::TStretches Stretches;
    // Steps taken, and the most allowed up to the place looked up.
    uint64_t Steps = 0, Limit = 0;
    uint32_t StepsPerByte;
    bool Over = false;

    uint32_t PartOf(uint64_t eight) const
    {
        const int bits = GroupsLog + PartsLog;
        return bits == 0 ? 0u : Hash5(eight) >> (32 - bits);
    }
    uint32_t GroupOf(uint32_t p) const { return PartOf(Eight(In, Size, p)) >> PartsLog; }
    uint32_t GroupStart(uint32_t g) const { return PartStart[g << PartsLog]; }

    Data(const unsigned char* in, uint32_t size, uint32_t stepsPerByte)
        : In(in), Size(size), Places(size >= 5 ? size - 4 : 0), FourHeads(size_t(1) << FourBits, None),
          FourLinks(FourWindow + 1), Stretches(in), StepsPerByte(stepsPerByte)
    {
        GroupsLog = std::clamp(int(std::bit_width(Places / GroupPlaces)), 0, 8);
        PartsLog = std::clamp(int(std::bit_width(Places / PartPlaces)) - GroupsLog, 0, 12);
        const uint32_t groups = 1u << GroupsLog, parts = groups << PartsLog;
        PartStart.assign(parts + 1, 0);
        for (uint32_t p = 0; p < Places; ++p)
            ++PartStart[PartOf(Eight(in, size, p)) + 1];
        uint32_t largest = 0;
        for (uint32_t k = 0; k < parts; ++k)
            PartStart[k + 1] += PartStart[k];
        for (uint32_t g = 0; g < groups; ++g)
            largest = std::max(largest, GroupStart(g + 1) - GroupStart(g));
        // The groups a round at a time, each round's places gathered in order
        // into their groups: a share of the places' room at a time.
        const uint32_t room = std::max(largest, Places / RoundShare + 1);
        TLargeArray<uint32_t> gathered(room);
        // Mapped: only the results written take room.
        Results = TLargeArray<uint32_t>(Places + 1);
        Resulted.assign(size_t(Places) / 64 + 1, 0);
        Cursor.resize(groups + 1);
        Again8.Reset(size);
        std::vector<std::pair<uint32_t, uint32_t>> again8;
        std::vector<uint32_t> at(groups);
        uint32_t written = 0;
        for (uint32_t first = 0, last; first < groups; first = last) {
            for (last = first + 1; last < groups && GroupStart(last + 1) - GroupStart(first) <= room;)
                ++last;
            const uint32_t base = GroupStart(first);
            for (uint32_t g = first; g < last; ++g)
                at[g] = GroupStart(g) - base;
            for (uint32_t p = 0; p < Places; ++p)
                if (const uint32_t g = GroupOf(p); g - first < last - first)
                    gathered[at[g]++] = p;
            for (uint32_t g = first; g < last; ++g) {
                Cursor[g] = written;
                written = GatherGroup(g, gathered.Data() + (GroupStart(g) - base), written, again8);
            }
        }
        // What gathering took goes before the links come.
        gathered = {};
        Scratch = {};
        Links.resize(Again8.Finish());
        for (const auto& [p, distance] : again8) {
            const uint32_t before = p - distance;
            Links[Again8.Ones(p)] = {before, Again8.Has(before) ? Again8.Ones(before) : None};
        }
    }

    // The places of group g (in order), gathered into their parts with their
    // eight bytes; then their results, where they have one, from Results'
    // `written` on. Returns how many Results are written now.
    uint32_t GatherGroup(uint32_t g, const uint32_t* groupPlaces, uint32_t written,
                         std::vector<std::pair<uint32_t, uint32_t>>& again8)
    {
        const uint32_t partsInGroup = 1u << PartsLog;
        const uint32_t base = GroupStart(g), size = GroupStart(g + 1) - base;
        std::vector<uint64_t>& eights = Scratch.Eights;
        std::vector<uint32_t>& places = Scratch.Places;
        std::vector<uint16_t>& partOf = Scratch.PartIndex;
        if (eights.size() < size) {
            eights.resize(size);
            places.resize(size);
            partOf.resize(size);
            Scratch.Found.resize(size);
        }
        std::vector<uint32_t> at(partsInGroup);
        for (uint32_t k = 0; k < partsInGroup; ++k)
            at[k] = PartStart[(g << PartsLog) + k] - base;
        for (uint32_t i = 0; i < size; ++i) {
            // The group's places lie all over the picture: their bytes are
            // fetched well ahead.
            if (i + GatherAhead < size)
                __builtin_prefetch(In + groupPlaces[i + GatherAhead]);
            const uint32_t p = groupPlaces[i];
            const uint64_t eight = Eight(In, Size, p);
            const uint32_t k = PartOf(eight) & (partsInGroup - 1);
            partOf[i] = uint16_t(k);
            const uint32_t j = at[k]++;
            eights[j] = eight;
            places[j] = p;
        }
        for (uint32_t k = 0; k < partsInGroup; ++k)
            Part(PartStart[(g << PartsLog) + k] - base, PartStart[(g << PartsLog) + k + 1] - base, again8);
        for (uint32_t k = 0; k < partsInGroup; ++k)
            at[k] = PartStart[(g << PartsLog) + k] - base;
        for (uint32_t i = 0; i < size; ++i)
            if (const uint32_t result = Scratch.Found[at[partOf[i]]++]; result != 0) {
                const uint32_t p = groupPlaces[i];
                Resulted[p >> 6] |= uint64_t(1) << (p & 63);
                Results[written++] = result;
            }
        return written;
    }

    // One part's places [from, to) in order: each k bytes' last places so
    // far, for k from 5 to 8.
    void Part(uint32_t from, uint32_t to, std::vector<std::pair<uint32_t, uint32_t>>& again8)
    {
        std::vector<uint64_t>& eights = Scratch.Eights;
        std::vector<uint32_t>& places = Scratch.Places;
        if (Scratch.CountSlot.size() < to - from)
            Scratch.CountSlot.resize(to - from);
        // A place whose first six bytes occur nowhere else has no place alike
        // in 6 to 8 bytes, earlier or later: only its first five are looked
        // up (of a photo, most places; of noise, all).
        TKeyTable<TCount>& counts = Scratch.Counts;
        counts.Clear(to - from);
        bool fresh = false;
        for (uint32_t i = from; i < to; ++i) {
            if (Size - places[i] < 6)
                continue;
            const uint64_t key = eights[i] & SixBytes;
            const uint32_t slot = counts.Find(key, fresh);
            counts[slot].Key = key;
            ++counts[slot].Count;
            Scratch.CountSlot[i - from] = slot;
        }
        if (counts.Moved())
            for (uint32_t i = from; i < to; ++i)
                if (Size - places[i] >= 6)
                    Scratch.CountSlot[i - from] = counts.SlotOf(eights[i] & SixBytes);
        for (auto& table : Scratch.Tables)
            table.Clear(to - from);
        for (uint32_t i = from; i < to; ++i) {
            const uint32_t p = places[i], left = Size - p;
            const uint32_t tiers =
                left >= 6 && counts[Scratch.CountSlot[i - from]].Count >= 2 ? std::min(4u, left - 4) : 1;
            const uint64_t eight = eights[i];
            uint32_t result = 0;
            uint64_t mask = FiveBytes;
            for (uint32_t t = 0; t < tiers; ++t, mask = mask << 8 | 0xFF) {
                const uint32_t k = 5 + t;
                const uint64_t key = eight & mask;
                TKeyTable<TOccurrence>& table = Scratch.Tables[t];
                TOccurrence& seen = table[table.Find(key, fresh)];
                if (fresh) {
                    seen = {key, p, None};
                    continue;
                }
                if (k == 8) {
                    again8.push_back({p, p - seen.Last});
                    Again8.Set(p);
                } else if (const uint32_t nearest = Nearest(p, k, key, mask, seen); nearest != None) {
                    result = (t + 1) << TierShift | std::min(p - nearest, MostDistance);
                }
                if (p - seen.Last <= 7) {
                    seen.Last = p;
                } else {
                    seen.Far = seen.Last;
                    seen.Last = p;
                }
            }
            Scratch.Found[i] = result;
        }
    }

    // The nearest place at least k back with the same k bytes as p.
    uint32_t Nearest(uint32_t p, uint32_t k, uint64_t key, uint64_t mask, const TOccurrence& seen) const
    {
        if (seen.Last + k <= p)
            return seen.Last;
        if (p < k)
            return None;
        // The last place lies in a cluster of places at most 7 apart: if one
        // lies at least k back, it lies within 7 of p - k; if none does, the
        // last before the cluster is the nearest.
        for (uint32_t q = p - k, stop = p >= k + 6 ? p - k - 6 : 0;; --q) {
            if ((Eight(In, Size, q) & mask) == key)
                return q;
            if (q == stop)
                break;
        }
        return seen.Far;
    }

    // What gathering a group takes: its places part by part, each with its
    // eight bytes and the result found for it (0 for none).
    struct TScratch {
        std::vector<uint64_t> Eights;
        std::vector<uint32_t> Places, Found, CountSlot;
        std::vector<uint16_t> PartIndex;
        TKeyTable<TCount> Counts;
        TKeyTable<TOccurrence> Tables[4];
    } Scratch;

    // Moves group g's cursor on; each group's results are read in order, a
    // line of them ahead fetched once the cursor enters a line.
    uint32_t Advance(uint32_t g)
    {
        const uint32_t at = Cursor[g]++;
        if ((at & (ResultsALine - 1)) == 0)
            __builtin_prefetch(&Results[at + ResultsALine]);
        return at;
    }
    bool HasResult(uint32_t p) const { return (Resulted[p >> 6] >> (p & 63)) & 1; }

    uint32_t ResultAt(uint32_t p)
    {
        for (; Passed < p && Passed < Places; ++Passed)
            if (HasResult(Passed))
                Advance(GroupOf(Passed));
        if (p >= Places)
            return 0;
        ++Passed;
        return HasResult(p) ? Results[Advance(GroupOf(p))] : 0;
    }

    // The link of place q, whose first 8 bytes occur earlier.
    const TLink& LinkOf(uint32_t q) const { return Links[Again8.Ones(q)]; }

    using TBest = LzCompare::TBest;

    // p's first 8 bytes occur earlier: every earlier place with them, nearest
    // first, each looked at only where it could match longer than the best
    // so far. Where p's 8 bytes are one byte over and over, an earlier run of
    // that byte is weighed whole: one shorter than p's run matches all of its
    // length from its start; one at least as long matches from its place as
    // long as p's run before its end, and on as far as the bytes after it
    // match those after p's run; its other places are no better.
    void LongWalk(uint32_t p, uint32_t left, TBest& best)
    {
        const bool inRun = left >= 8 && Eight(In, Size, p) == 0x0101010101010101ull * In[p];
        const uint32_t run = inRun ? 1 + CommonPrefix(In + p, In + p + 1, 0, left - 1) : 0;
        uint32_t skipFrom = None;
        // o, and the number of o's own link (None where o is the first place
        // with its 8 bytes).
        TLink at = LinkOf(p);
        for (;;) {
            if (++Steps > Limit) {
                Over = true;
                return;
            }
            const uint32_t o = at.Place, distance = p - o;
            // The place to go on before, where the walk passes over places.
            uint32_t before = None;
            if (inRun && o < skipFrom) {
                const uint32_t end = o + 1 + CommonPrefix(In + o, In + o + 1, 0, Size - o - 1);
                if (end <= p) {
                    const uint32_t start = o - CommonSuffix(In + o, In + o + 1, o);
                    if (end - start >= run) {
                        const uint32_t place = end - run;
                        best.Offer(run +
                                       CommonPrefix(In + end, In + p + run, 0, std::min(left - run, p - end)),
                                   p - place);
                        if (place > start)
                            best.Offer(run, p - place + 1);
                    } else if (end - start >= 8) {
                        best.Offer(end - start, p - start);
                    }
                    before = start;
                }
            }
            if (before == None && o < skipFrom && distance >= 8 && distance > best.Length &&
                In[o + best.Length] == In[p + best.Length]) {
                const uint32_t length = CommonPrefix(In + o, In + p, 8, std::min(left, distance));
                Steps += length / 16;
                if (length == distance && distance < left) {
                    const auto weighed = Stretches.Weigh(p, distance, left);
                    best.Offer(weighed.Best.Length, weighed.Best.Offset);
                    skipFrom = weighed.Start;
                    before = weighed.Earliest;
                } else {
                    best.Offer(length, distance);
                }
            }
            if (best.Length >= left)
                break;
            if (before != None) {
                if (!Again8.Has(before))
                    break;
                at = LinkOf(before);
            } else {
                if (at.Number == None)
                    break;
                at = Links[at.Number];
            }
        }
    }

    // The best match at p in `best`; false where the steps are spent.
    [[gnu::always_inline]] bool Longest(uint32_t p, TBest& best)
    {
        Limit = uint64_t(StepsPerByte / StepsPerWalkStep) * (uint64_t(p) + 1) + StepsToBegin;
        if (Over || Steps > Limit)
            return false;
        Lookup(p, best);
        return !Over;
    }

    [[gnu::always_inline]] void Lookup(uint32_t p, TBest& best)
    {
        const uint32_t left = Size - p;
        // The places of the last 127 bytes by their four bytes.
        for (uint32_t q = std::max(Inserted, p >= FourWindow ? p - FourWindow : 0); q < p; ++q) {
            uint32_t& head = FourHeads[(Load32(In + q) * 2654435761u) >> (32 - FourBits)];
            FourLinks[q % (FourWindow + 1)] = head;
            head = q;
        }
        Inserted = std::max(Inserted, p);
        const uint32_t result = ResultAt(p);
        // A match of 8 bytes or more is found only by the walk; below that,
        // the nearest place alike in the most bytes, 7 to 5, then 4, is the
        // best (a shorter match the walk found is no better).
        if (Again8.Has(p)) {
            LongWalk(p, left, best);
            if (best.Length >= 8)
                return;
        }
        if (const uint32_t tier = result >> TierShift; tier > 0) {
            best.Offer(4 + tier, result & MostDistance);
            return;
        }
        const uint32_t key = Load32(In + p);
        for (uint32_t q = FourHeads[(key * 2654435761u) >> (32 - FourBits)]; q != None && q + FourWindow >= p;
             q = FourLinks[q % (FourWindow + 1)])
            if (p - q >= 4 && Load32(In + q) == key) {
                best.Offer(4, p - q);
                return;
            }
    }
};

TLzTierSearch::TLzTierSearch(const unsigned char* in, uint32_t size, uint32_t stepsPerByte)
    : D(std::make_unique<Data>(in, size, stepsPerByte))
{
}

TLzTierSearch::~TLzTierSearch() = default;

uint32_t TLzTierSearch::Pack(TLzStream& stream, uint32_t from, uint32_t until)
{
    return stream.Searched(D->In, from, until, *D);
}
