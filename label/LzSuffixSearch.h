#pragma once
// The longest earlier match that does not overlap the bytes it produces, for
// any position of a block, in logarithmic time whatever the block holds: the
// block's suffix array with the common prefix lengths of its neighbours, and
// a wavelet matrix over the suffix array that finds the nearest earlier place
// within a run of suffixes that share a prefix. Building it costs
// O(n log n) time and about 14 bytes per input byte; the picture packer falls
// back to it where its chained search would have to compare too much.
#include <cstdint>
#include <memory>

class TLzSuffixSearch {
public:
    TLzSuffixSearch(const unsigned char* in, uint32_t size);
    ~TLzSuffixSearch();
    TLzSuffixSearch(const TLzSuffixSearch&) = delete;
    TLzSuffixSearch& operator=(const TLzSuffixSearch&) = delete;

    struct Match {
        uint32_t Length = 0;
        uint32_t Offset = 0;
    };
    // The greatest length L of min(common prefix of the bytes at q and at p,
    // p - q) over all q < p, and the smallest offset p - q that reaches it;
    // Length 0 when L is below `atLeast`.
    Match Longest(uint32_t p, uint32_t atLeast) const;

private:
    struct Data;
    std::unique_ptr<Data> D;
};
