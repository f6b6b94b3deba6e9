#pragma once
// The longest earlier match that does not overlap the bytes it produces, the
// nearest of equals, at the places of a block taken in order, through chains
// of the earlier places with the same first four bytes, nearest first. It
// suits pictures whose matches are long and few (text, barcodes, blank and
// striped pictures): a place inside a run of one byte is stood for by its
// run, runs are found by the bytes that follow them, a stretch that repeats
// every few or every many bytes (a row copied again and again) is weighed
// whole once a place in it reaches the place looked up, and a walk that has
// a match of 8 or 16 bytes goes on over the places that start alike for that
// long. The steps it takes are counted against a budget, so that the caller
// can turn to another search where the chains grow too long.
#include <cstdint>
#include <memory>

class TLzChainSearch {
public:
    // `work`, when given, holds `size` words that the search uses for its
    // chain; else it keeps its own. From `budget` steps on, Spent() says so.
    TLzChainSearch(const unsigned char* in, uint32_t size, uint32_t* work, uint64_t budget);
    ~TLzChainSearch();
    TLzChainSearch(const TLzChainSearch&) = delete;
    TLzChainSearch& operator=(const TLzChainSearch&) = delete;

    struct Match {
        uint32_t Length = 0;
        uint32_t Offset = 0;
    };
    // The greatest length L of min(common prefix of the bytes at q and at p,
    // p - q) over all q < p, and the smallest offset p - q that reaches it;
    // Length 0 when L is below 4. `p` never goes back from one call to the
    // next, and has at least four bytes after it.
    Match Longest(uint32_t p);
    bool Spent() const;
    // Places looked up so far.
    uint32_t Lookups() const;

private:
    struct Data;
    std::unique_ptr<Data> D;
};
