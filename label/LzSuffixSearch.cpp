#include "label/LzSuffixSearch.h"

#include "label/RankBits.h"

#include <divsufsort.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

constexpr uint32_t None = 0xFFFFFFFFu;

// A sequence of numbers, one bit plane at a time from the highest, each
// plane ordered by the planes above it; it answers "the greatest number at
// most b among items lo to hi" in one step per plane.
class TWaveletMatrix {
public:
    void Build(std::vector<uint32_t> values, uint32_t largest)
    {
        Levels = std::max(1, int(std::bit_width(largest)));
        Planes.resize(size_t(Levels));
        Zeros.resize(size_t(Levels));
        std::vector<uint32_t> next(values.size());
        for (int level = 0; level < Levels; ++level) {
            const int bit = Levels - 1 - level;
            TRankBits& plane = Planes[size_t(level)];
            plane.Reset(values.size());
            uint32_t zeros = 0;
            for (size_t i = 0; i < values.size(); ++i)
                if ((values[i] >> bit) & 1)
                    plane.Set(i);
                else
                    ++zeros;
            plane.Finish();
            Zeros[size_t(level)] = zeros;
            uint32_t z = 0, o = zeros;
            for (uint32_t v : values)
                next[(v >> bit) & 1 ? o++ : z++] = v;
            values.swap(next);
        }
    }

    // The greatest value at most `bound` among items [lo, hi); None if none.
    uint32_t Below(uint32_t lo, uint32_t hi, uint32_t bound) const
    {
        int fallbackLevel = -1;
        uint32_t fallbackLo = 0, fallbackHi = 0, fallbackValue = 0, value = 0;
        int level = 0;
        for (; level < Levels && lo < hi; ++level) {
            const int bit = Levels - 1 - level;
            const TRankBits& plane = Planes[size_t(level)];
            const uint32_t onesLo = plane.Ones(lo), onesHi = plane.Ones(hi);
            const uint32_t zeroLo = lo - onesLo, zeroHi = hi - onesHi;
            if ((bound >> bit) & 1) {
                // Every value with a 0 here is below the bound: the deepest
                // such branch holds the greatest of them.
                if (zeroLo < zeroHi) {
                    fallbackLevel = level + 1;
                    fallbackLo = zeroLo;
                    fallbackHi = zeroHi;
                    fallbackValue = value;
                }
                lo = Zeros[size_t(level)] + onesLo;
                hi = Zeros[size_t(level)] + onesHi;
                value |= uint32_t(1) << bit;
            } else {
                lo = zeroLo;
                hi = zeroHi;
            }
        }
        if (level == Levels && lo < hi)
            return value;
        if (fallbackLevel < 0)
            return None;
        lo = fallbackLo;
        hi = fallbackHi;
        value = fallbackValue;
        for (level = fallbackLevel; level < Levels; ++level) {
            const int bit = Levels - 1 - level;
            const TRankBits& plane = Planes[size_t(level)];
            const uint32_t onesLo = plane.Ones(lo), onesHi = plane.Ones(hi);
            if (onesLo < onesHi) {
                lo = Zeros[size_t(level)] + onesLo;
                hi = Zeros[size_t(level)] + onesHi;
                value |= uint32_t(1) << bit;
            } else {
                lo -= onesLo;
                hi -= onesHi;
            }
        }
        return value;
    }

private:
    int Levels = 0;
    std::vector<TRankBits> Planes;
    std::vector<uint32_t> Zeros;
};

constexpr int BlockBits = 6;
constexpr uint32_t BlockSize = uint32_t(1) << BlockBits;

} // namespace

struct TLzSuffixSearch::Data {
    const unsigned char* In;
    uint32_t Size;
    std::vector<uint32_t> Rank;
    // Lcp[r]: the common prefix of the suffixes ranked r - 1 and r (0 for r = 0).
    std::vector<uint32_t> Lcp;
    // Smallest[k][b]: the least Lcp over blocks b to b + 2^k - 1.
    std::vector<std::vector<uint32_t>> Smallest;
    TWaveletMatrix Places; // the suffix array

    uint32_t Blocks() const { return uint32_t(Smallest[0].size()); }

    // The greatest rank i <= r with Lcp[i] < length (Lcp[0] is 0).
    uint32_t PreviousBelow(uint32_t r, uint32_t length) const
    {
        for (int64_t i = r; i >= int64_t(r & ~(BlockSize - 1)); --i)
            if (Lcp[size_t(i)] < length)
                return uint32_t(i);
        int64_t block = int64_t(r >> BlockBits) - 1;
        for (int k = int(Smallest.size()) - 1; k >= 0; --k) {
            const int64_t span = int64_t(1) << k;
            if (block + 1 >= span && Smallest[size_t(k)][size_t(block - span + 1)] >= length)
                block -= span;
        }
        const uint32_t first = uint32_t(block) << BlockBits;
        for (uint32_t i = std::min(first + BlockSize, Size) - 1;; --i)
            if (Lcp[i] < length || i == first)
                return i;
    }

    // The least rank i >= r with Lcp[i] < length, or Size.
    uint32_t NextBelow(uint32_t r, uint32_t length) const
    {
        if (r >= Size)
            return Size;
        const uint32_t blockEnd = std::min((r | (BlockSize - 1)) + 1, Size);
        for (uint32_t i = r; i < blockEnd; ++i)
            if (Lcp[i] < length)
                return i;
        uint32_t block = (r >> BlockBits) + 1;
        for (int k = int(Smallest.size()) - 1; k >= 0; --k) {
            const uint32_t span = uint32_t(1) << k;
            if (block + span <= Blocks() && Smallest[size_t(k)][block] >= length)
                block += span;
        }
        if (block >= Blocks())
            return Size;
        const uint32_t first = block << BlockBits, last = std::min(first + BlockSize, Size);
        for (uint32_t i = first; i < last; ++i)
            if (Lcp[i] < length)
                return i;
        return Size;
    }

    // The nearest q <= p - length whose bytes agree with p's for `length`.
    uint32_t Nearest(uint32_t p, uint32_t length) const
    {
        if (length > p || length > Size - p)
            return None;
        const uint32_t r = Rank[p];
        return Places.Below(PreviousBelow(r, length), NextBelow(r + 1, length), p - length);
    }
};

TLzSuffixSearch::TLzSuffixSearch(const unsigned char* in, uint32_t size) : D(std::make_unique<Data>())
{
    D->In = in;
    D->Size = size;
    if (size == 0)
        return;
    std::vector<saidx_t> order(size);
    divsufsort(in, order.data(), saidx_t(size));
    D->Rank.resize(size);
    for (uint32_t r = 0; r < size; ++r)
        D->Rank[uint32_t(order[r])] = r;
    D->Lcp.assign(size, 0);
    for (uint32_t i = 0, h = 0; i < size; ++i) {
        const uint32_t r = D->Rank[i];
        if (r == 0) {
            h = 0;
            continue;
        }
        const uint32_t j = uint32_t(order[r - 1]);
        while (i + h < size && j + h < size && in[i + h] == in[j + h])
            ++h;
        D->Lcp[r] = h;
        if (h > 0)
            --h;
    }
    const uint32_t blocks = (size + BlockSize - 1) / BlockSize;
    D->Smallest.emplace_back(blocks);
    for (uint32_t b = 0; b < blocks; ++b) {
        const auto from = D->Lcp.begin() + b * BlockSize;
        D->Smallest[0][b] = *std::min_element(from, D->Lcp.begin() + std::min((b + 1) * BlockSize, size));
    }
    for (uint32_t span = 2; span <= blocks; span *= 2) {
        const std::vector<uint32_t>& half = D->Smallest.back();
        std::vector<uint32_t> level(blocks - span + 1);
        for (uint32_t b = 0; b < level.size(); ++b)
            level[b] = std::min(half[b], half[b + span / 2]);
        D->Smallest.push_back(std::move(level));
    }
    D->Places.Build(std::vector<uint32_t>(order.begin(), order.end()), size - 1);
}

TLzSuffixSearch::~TLzSuffixSearch() = default;

TLzSuffixSearch::Match TLzSuffixSearch::Longest(uint32_t p, uint32_t atLeast) const
{
    atLeast = std::max(atLeast, 1u);
    uint32_t good = atLeast, q = D->Nearest(p, good);
    if (q == None)
        return {};
    // The lengths that an earlier place reaches are those up to the longest:
    // double until one fails, then halve the gap.
    const uint32_t most = D->Size - p;
    uint32_t bad = most + 1;
    for (uint32_t length = good * 2; length <= most; length *= 2) {
        const uint32_t found = D->Nearest(p, length);
        if (found == None) {
            bad = length;
            break;
        }
        good = length;
        q = found;
    }
    while (bad - good > 1) {
        const uint32_t middle = good + (bad - good) / 2;
        const uint32_t found = D->Nearest(p, middle);
        if (found == None) {
            bad = middle;
        } else {
            good = middle;
            q = found;
        }
    }
    return {good, p - q};
}
