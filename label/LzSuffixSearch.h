#pragma once
// The longest earlier match that does not overlap the bytes it produces, the
// nearest of equals, at the places of a block taken in order, whatever the
// block holds: through the block's suffix array, the common prefix of
// neighbouring suffixes, and, for every 64, 4,096, ... suffixes in sorted
// order, the newest and oldest place already passed. A look-up costs a few
// scans of 64 entries; a place inside a stretch that repeats every few
// bytes is weighed with its whole stretch at once. Building it costs
// O(n log n) time and 4.5 bytes per input byte; the picture packer turns to
// it where its chained search would have to compare too much or would take
// many times the picture's size.
#include <cstdint>
#include <memory>

class TLzSuffixSearch {
public:
    // Where places fit in 24 bits, each entry of the suffix array also holds
    // the common prefix with the entry before it, read in the same step;
    // `apart` keeps the two apart whatever the size, as blocks of more than
    // 16 MiB must.
    TLzSuffixSearch(const unsigned char* in, uint32_t size, bool apart = false);
    ~TLzSuffixSearch();
    TLzSuffixSearch(const TLzSuffixSearch&) = delete;
    TLzSuffixSearch& operator=(const TLzSuffixSearch&) = delete;

    struct Match {
        uint32_t Length = 0;
        uint32_t Offset = 0;
    };
    // The greatest length L of min(common prefix of the bytes at q and at p,
    // p - q) over all q < p, and the smallest offset p - q that reaches it;
    // Length 0 when L is below `atLeast`. `p` never goes back from one call
    // to the next.
    Match Longest(uint32_t p, uint32_t atLeast);

private:
    struct Data;
    std::unique_ptr<Data> D;
};
