#pragma once
// A set of places as one bit each, with the count of set bits before every
// 64-bit word: whether a place is set, and how many set places come before
// it (its number among them), each in a step or two.
#include "platform/os/LargeBlocks.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class TRankBits {
public:
    // Room for `size` places, none set.
    void Reset(size_t size)
    {
        ReadyRoom(Words, size / 64 + 1);
        Words.assign(size / 64 + 1, 0);
    }
    void Set(size_t i) { Words[i >> 6] |= uint64_t(1) << (i & 63); }
    // Before Finish only.
    void Clear(size_t i) { Words[i >> 6] &= ~(uint64_t(1) << (i & 63)); }
    bool Has(size_t i) const { return (Words[i >> 6] >> (i & 63)) & 1; }
    // Counts the set bits before each word, once every Set is done; returns
    // how many are set.
    uint32_t Finish()
    {
        ReadyRoom(Before, Words.size());
        Before.resize(Words.size());
        uint32_t sum = 0;
        for (size_t w = 0; w < Words.size(); ++w) {
            Before[w] = sum;
            sum += uint32_t(std::popcount(Words[w]));
        }
        return sum;
    }
    // Set places among the first i (after Finish).
    uint32_t Ones(size_t i) const
    {
        return Before[i >> 6] + uint32_t(std::popcount(Words[i >> 6] & ((uint64_t(1) << (i & 63)) - 1)));
    }
    // Each set place in order.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (size_t w = 0; w < Words.size(); ++w)
            for (uint64_t word = Words[w]; word != 0; word &= word - 1)
                visit(uint32_t(w * 64 + size_t(std::countr_zero(word))));
    }
    // Each set place in order; `visit` returns the place to go on from
    // (past the one it was given), so that it may pass over places.
    template <typename Visit> void ForEachFrom(Visit visit) const
    {
        size_t w = 0;
        uint64_t word = Words.empty() ? 0 : Words[0];
        while (w < Words.size()) {
            if (word == 0) {
                if (++w < Words.size())
                    word = Words[w];
                continue;
            }
            const size_t next = visit(uint32_t(w * 64 + size_t(std::countr_zero(word))));
            if ((next >> 6) == w) {
                word &= ~uint64_t(0) << (next & 63);
            } else if ((w = next >> 6) < Words.size()) {
                word = Words[w] & (~uint64_t(0) << (next & 63));
            }
        }
    }
    // Sets the places to + i as from + i is set, for i below `count`, in
    // order: `to` may lie within the copied places, as in a repeat.
    void CopyForward(size_t from, size_t to, size_t count)
    {
        const size_t piece = std::min<size_t>(64, to - from);
        for (size_t done = 0; done < count;) {
            const size_t now = std::min(piece, count - done);
            Put(to + done, now, Get(from + done, now));
            done += now;
        }
    }
    size_t Bytes() const { return Words.capacity() * 8 + Before.capacity() * 4; }

private:
    // The `n` places from i (1 to 64) as bits, the first lowest.
    uint64_t Get(size_t i, size_t n) const
    {
        const size_t w = i >> 6, b = i & 63;
        uint64_t bits = Words[w] >> b;
        if (b + n > 64)
            bits |= Words[w + 1] << (64 - b);
        return n == 64 ? bits : bits & ((uint64_t(1) << n) - 1);
    }
    void Put(size_t i, size_t n, uint64_t bits)
    {
        const size_t w = i >> 6, b = i & 63;
        const uint64_t mask = n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
        Words[w] = (Words[w] & ~(mask << b)) | (bits << b);
        if (b + n > 64)
            Words[w + 1] = (Words[w + 1] & ~(mask >> (64 - b))) | (bits >> (64 - b));
    }

    std::vector<uint64_t> Words;
    std::vector<uint32_t> Before;
};
