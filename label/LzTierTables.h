#pragma once
// What the tier search knows of every place of a block before its parse:
// the nearest earlier place, far enough back not to overlap, that starts
// with the same 5, 6 or 7 bytes as the place (the most of them one does),
// and for each place whose first 8 bytes occur earlier, the last such place.
// Made in one pass: the places are sorted into parts by a hash of their
// first five bytes, and each part is gone through in the order of its
// places with tables small enough to stay in the cache. The parts come a
// group at a time, so that a group's results are written together and read
// back, as the parse passes the places, in the order they were written.
#include "label/RankBits.h"
#include "platform/os/LargeBlocks.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

class TLzTierTables {
public:
    TLzTierTables(const unsigned char* in, uint32_t size);

    // The nearest earlier place alike in `Length` bytes (5 to 7, the most of
    // them any earlier place is), `Distance` back; Length 0 for none. A
    // distance too large for the stream's tokens is kept as the largest.
    struct TAlike {
        uint32_t Length = 0;
        uint32_t Distance = 0;
    };
    // For places asked for in increasing order.
    TAlike NearestAlike(uint32_t p)
    {
        for (; Passed < p && Passed < Places; ++Passed)
            if (Resulted.Has(Passed))
                Advance(GroupOf(Passed));
        if (p >= Places)
            return {};
        ++Passed;
        if (!Resulted.Has(p))
            return {};
        const uint32_t result = Results[Advance(GroupOf(p))];
        return {4 + (result >> TierShift), result & MostDistance};
    }

    // Whether the first 8 bytes at p occur earlier.
    bool Again8(uint32_t p) const { return Eights.Has(p); }
    // A place whose 8 bytes occur earlier, linked to the last earlier place
    // with them, and that place's own link (by its number; None where its 8
    // bytes occur nowhere before it), so that a walk reads one link a step.
    struct TLink {
        uint32_t Place;
        uint32_t Number;
    };
    // The link of q, where Again8(q).
    const TLink& LinkOf(uint32_t q) const { return Links[Eights.Ones(q)]; }
    const TLink& Link(uint32_t number) const { return Links[number]; }

private:
    // The up to eight bytes at p, the first lowest, zeros past the end.
    static uint64_t Eight(const unsigned char* in, uint32_t size, uint32_t p)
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
    static constexpr uint64_t FiveBytes = (uint64_t(1) << 40) - 1;
    static uint32_t Hash5(uint64_t eight)
    {
        return uint32_t(((eight & FiveBytes) * 0x9E3779B97F4A7C15ull) >> 32);
    }

    // The places sorted into parts by a hash of their first five bytes, the
    // parts into groups by the top bits of the same hash; a part's places,
    // and a group's, lie together in the order of the parts, each in the
    // order of its places.
    struct TPartition {
        int GroupsLog = 0, PartsLog = 0;
        // Where each part starts among the places sorted; one more for the end.
        std::vector<uint32_t> PartStart;

        uint32_t Groups() const { return 1u << GroupsLog; }
        uint32_t PartsInGroup() const { return 1u << PartsLog; }
        uint32_t PartOf(uint64_t eight) const
        {
            const int bits = GroupsLog + PartsLog;
            return bits == 0 ? 0u : Hash5(eight) >> (32 - bits);
        }
        uint32_t GroupOfPart(uint32_t part) const { return part >> PartsLog; }
        uint32_t GroupStart(uint32_t g) const { return PartStart[g << PartsLog]; }
    };

    // A place's nearest alike as it is kept: the tier (1 to 3 for 5 to 7
    // bytes) in the top bits, the distance below.
    static constexpr int TierShift = 30;
    static constexpr uint32_t MostDistance = (1u << TierShift) - 1;

    // Results in a cache line.
    static constexpr uint32_t ResultsALine = 16;

    uint32_t GroupOf(uint32_t p) const { return Partition.GroupOfPart(Partition.PartOf(Eight(In, Size, p))); }
    // Moves group g's reading on; returns where its next result was. Each
    // group's results are read in order: a line of them ahead is fetched
    // once the reading enters a line.
    uint32_t Advance(uint32_t g)
    {
        const uint32_t at = Cursor[g]++;
        if ((at & (ResultsALine - 1)) == 0)
            __builtin_prefetch(&Results[at + ResultsALine]);
        return at;
    }

    // The one pass that makes them.
    struct TGathering;

    const unsigned char* In;
    uint32_t Size;
    // Places with five bytes after them.
    uint32_t Places;
    TPartition Partition;
    // The places with an earlier place alike in 5 to 7 bytes; their results,
    // group by group, each group's in the order of its places; and where each
    // group's reading has got to, as the places below Passed are passed.
    TRankBits Resulted;
    TLargeArray<uint32_t> Results;
    std::vector<uint32_t> Cursor;
    uint32_t Passed = 0;
    // The places whose first 8 bytes occur earlier, and their links by
    // their number among them.
    TRankBits Eights;
    std::vector<TLink> Links;
};
