#include "label/LzTierTables.h"

#include "label/LzCompare.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

using LzCompare::None;

// Places are gathered this many at a time into a group, and a group's places
// this many at a time into a part.
constexpr uint32_t GroupPlaces = 1u << 18, PartPlaces = 1024;
// The first six bytes of eight.
constexpr uint64_t SixBytes = (uint64_t(1) << 48) - 1;
// A group's places' bytes are fetched this many places ahead.
constexpr uint32_t GatherAhead = 64;
// The places are gathered into their groups in rounds of this share of them.
constexpr uint32_t RoundShare = 4;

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

// How many places of a part start with one six bytes.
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

// The pass over the places, a group at a time: each group's places are
// gathered in order, sorted into their parts, and each part gone through in
// order with its tables; then the group's results are written in the order
// of its places.
struct TLzTierTables::TGathering {
    explicit TGathering(TLzTierTables& tables) : Tables(tables) {}

    TLzTierTables& Tables;
    // The group's places part by part: each one's eight bytes, its place, the
    // slot of its first six bytes in Counts, and the result found for it (0
    // for none).
    std::vector<uint64_t> Eights;
    std::vector<uint32_t> Places, CountSlots, Found;
    // For each of the group's places in its order, its part within the group.
    std::vector<uint16_t> PartInGroup;
    TKeyTable<TCount> Counts;
    // The last occurrences of 5, 6, 7 and 8 bytes in the part.
    TKeyTable<TOccurrence> Tiers[4];
    // Each place whose 8 bytes occur earlier, and how far back the last such
    // place is.
    std::vector<std::pair<uint32_t, uint32_t>> Again8;
    // Results written so far.
    uint32_t Written = 0;

    // Every group, a round of groups at a time: each round's places
    // gathered in order into their groups, a share of the places' room at a
    // time.
    void Run()
    {
        const TPartition& partition = Tables.Partition;
        const uint32_t groups = partition.Groups();
        uint32_t largest = 0;
        for (uint32_t g = 0; g < groups; ++g)
            largest = std::max(largest, partition.GroupStart(g + 1) - partition.GroupStart(g));
        const uint32_t room = std::max(largest, Tables.Places / RoundShare + 1);
        TLargeArray<uint32_t> gathered(room);
        std::vector<uint32_t> at(groups);
        for (uint32_t first = 0, last; first < groups; first = last) {
            for (last = first + 1;
                 last < groups && partition.GroupStart(last + 1) - partition.GroupStart(first) <= room;)
                ++last;
            const uint32_t base = partition.GroupStart(first);
            for (uint32_t g = first; g < last; ++g)
                at[g] = partition.GroupStart(g) - base;
            for (uint32_t p = 0; p < Tables.Places; ++p)
                if (const uint32_t g = Tables.GroupOf(p); g - first < last - first)
                    gathered[at[g]++] = p;
            for (uint32_t g = first; g < last; ++g)
                Group(g, gathered.Data() + (partition.GroupStart(g) - base));
        }
    }

    // The places of group g, in order.
    void Group(uint32_t g, const uint32_t* groupPlaces)
    {
        const TPartition& partition = Tables.Partition;
        const uint32_t parts = partition.PartsInGroup(), firstPart = g << partition.PartsLog;
        const uint32_t base = partition.GroupStart(g), size = partition.GroupStart(g + 1) - base;
        if (Eights.size() < size) {
            Eights.resize(size);
            Places.resize(size);
            PartInGroup.resize(size);
            Found.resize(size);
            CountSlots.resize(size);
        }
        // Where each part's places start among the group's, and where the
        // next one goes.
        std::vector<uint32_t> at(parts);
        const auto restart = [&] {
            for (uint32_t k = 0; k < parts; ++k)
                at[k] = partition.PartStart[firstPart + k] - base;
        };
        restart();
        for (uint32_t i = 0; i < size; ++i) {
            // The group's places lie all over the picture: their bytes are
            // fetched well ahead.
            if (i + GatherAhead < size)
                __builtin_prefetch(Tables.In + groupPlaces[i + GatherAhead]);
            const uint32_t p = groupPlaces[i];
            const uint64_t eight = TLzTierTables::Eight(Tables.In, Tables.Size, p);
            const uint32_t k = partition.PartOf(eight) & (parts - 1);
            PartInGroup[i] = uint16_t(k);
            const uint32_t j = at[k]++;
            Eights[j] = eight;
            Places[j] = p;
        }
        for (uint32_t k = 0; k < parts; ++k)
            Part(partition.PartStart[firstPart + k] - base, partition.PartStart[firstPart + k + 1] - base);
        Tables.Cursor[g] = Written;
        restart();
        for (uint32_t i = 0; i < size; ++i)
            if (const uint32_t result = Found[at[PartInGroup[i]]++]; result != 0) {
                Tables.Resulted.Set(groupPlaces[i]);
                Tables.Results[Written++] = result;
            }
    }

    // One part's places [from, to) of the group, in order: each k bytes'
    // last places so far, for k from 5 to 8.
    void Part(uint32_t from, uint32_t to)
    {
        const uint32_t size = Tables.Size;
        // A place whose first six bytes occur nowhere else has no place alike
        // in 6 to 8 bytes, earlier or later: only its first five are looked
        // up (of a photo, most places; of noise, all).
        Counts.Clear(to - from);
        bool fresh = false;
        for (uint32_t i = from; i < to; ++i) {
            if (size - Places[i] < 6)
                continue;
            const uint64_t key = Eights[i] & SixBytes;
            const uint32_t slot = Counts.Find(key, fresh);
            Counts[slot].Key = key;
            ++Counts[slot].Count;
            CountSlots[i] = slot;
        }
        if (Counts.Moved())
            for (uint32_t i = from; i < to; ++i)
                if (size - Places[i] >= 6)
                    CountSlots[i] = Counts.SlotOf(Eights[i] & SixBytes);
        for (auto& table : Tiers)
            table.Clear(to - from);
        for (uint32_t i = from; i < to; ++i) {
            const uint32_t p = Places[i], left = size - p;
            const uint32_t tiers = left >= 6 && Counts[CountSlots[i]].Count >= 2 ? std::min(4u, left - 4) : 1;
            const uint64_t eight = Eights[i];
            uint32_t result = 0;
            uint64_t mask = TLzTierTables::FiveBytes;
            for (uint32_t t = 0; t < tiers; ++t, mask = mask << 8 | 0xFF) {
                const uint32_t k = 5 + t;
                const uint64_t key = eight & mask;
                TKeyTable<TOccurrence>& table = Tiers[t];
                TOccurrence& seen = table[table.Find(key, fresh)];
                if (fresh) {
                    seen = {key, p, None};
                    continue;
                }
                if (k == 8) {
                    Again8.push_back({p, p - seen.Last});
                    Tables.Eights.Set(p);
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
            Found[i] = result;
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
            if ((TLzTierTables::Eight(Tables.In, Tables.Size, q) & mask) == key)
                return q;
            if (q == stop)
                break;
        }
        return seen.Far;
    }
};

TLzTierTables::TLzTierTables(const unsigned char* in, uint32_t size)
    : In(in), Size(size), Places(size >= 5 ? size - 4 : 0)
{
    Partition.GroupsLog = std::clamp(int(std::bit_width(Places / GroupPlaces)), 0, 8);
    Partition.PartsLog = std::clamp(int(std::bit_width(Places / PartPlaces)) - Partition.GroupsLog, 0, 12);
    const uint32_t groups = Partition.Groups(), parts = groups << Partition.PartsLog;
    Partition.PartStart.assign(parts + 1, 0);
    for (uint32_t p = 0; p < Places; ++p)
        ++Partition.PartStart[Partition.PartOf(Eight(in, size, p)) + 1];
    for (uint32_t k = 0; k < parts; ++k)
        Partition.PartStart[k + 1] += Partition.PartStart[k];
    // Mapped: only the results written take room.
    Results = TLargeArray<uint32_t>(Places + 1);
    Resulted.Reset(Places);
    Cursor.resize(groups + 1);
    Eights.Reset(size);
    std::vector<std::pair<uint32_t, uint32_t>> again8;
    {
        TGathering gathering(*this);
        gathering.Run();
        again8 = std::move(gathering.Again8);
    }
    // What gathering took is gone before the links come.
    Links.resize(Eights.Finish());
    for (const auto& [p, distance] : again8) {
        const uint32_t before = p - distance;
        Links[Eights.Ones(p)] = {before, Eights.Has(before) ? Eights.Ones(before) : None};
    }
}
