#pragma once
// A set of places as one bit each, with the count of set bits before every
// 64-bit word: whether a place is set, and how many set places come before
// it (its number among them), each in a step or two.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class TRankBits {
public:
    // Room for `size` places, none set.
    void Reset(size_t size) { Words.assign(size / 64 + 1, 0); }
    void Set(size_t i) { Words[i >> 6] |= uint64_t(1) << (i & 63); }
    bool Has(size_t i) const { return (Words[i >> 6] >> (i & 63)) & 1; }
    // Counts the set bits before each word, once every Set is done; returns
    // how many are set.
    uint32_t Finish()
    {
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
    size_t Bytes() const { return Words.capacity() * 8 + Before.capacity() * 4; }

private:
    std::vector<uint64_t> Words;
    std::vector<uint32_t> Before;
};
