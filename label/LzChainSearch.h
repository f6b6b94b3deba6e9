#pragma once
// The longest earlier match that does not overlap the bytes it produces, the
// nearest of equals, at the places of a block taken in order, through chains
// of the earlier places with the same first four bytes, nearest first. It
// suits pictures whose matches are long and few (text, barcodes, blank and
// striped pictures): a place inside a run of one byte is stood for by its
// run, runs are found by the bytes that follow them, a stretch that repeats
// every few or every many bytes (a row copied again and again) is weighed
// whole once a place in it reaches the place looked up or lies before it,
// a walk that has a match of 8 or 16 bytes goes on over the places that
// start alike for that long, and one that passes many places without a
// longer match goes on over those followed by the bytes where its match
// ends. Without a work area, a large block chains only the places whose
// first four bytes occur again. The steps it takes are counted against a
// budget that grows with the places passed, so that the caller can turn to
// another search as soon as the chains grow too long.
#include <cstdint>
#include <memory>

class TLzStream;

class TLzChainSearch {
public:
    // `work`, when given, holds `size` words that the search uses for its
    // chain; else it keeps its own. It may take `stepsPerByte` steps for
    // each place up to the one looked up (and some to begin with).
    TLzChainSearch(const unsigned char* in, uint32_t size, uint32_t* work, uint32_t stepsPerByte);
    ~TLzChainSearch();
    TLzChainSearch(const TLzChainSearch&) = delete;
    TLzChainSearch& operator=(const TLzChainSearch&) = delete;

    // Writes the tokens of the places from `from` on, while before `until`
    // (each with at least four bytes after it): at each, of all earlier
    // places q the one that matches longest, min(common prefix of the bytes
    // at q and at p, p - q), the nearest of equals. Returns where it got to:
    // `until` or past it, or the place it has not written where it has
    // spent its steps (from then on it packs no more). Places never go back
    // from one call to the next.
    uint32_t Pack(TLzStream& stream, uint32_t from, uint32_t until);
    // Places looked up so far, and the steps taken for them.
    uint32_t Lookups() const;
    uint64_t Steps() const;

private:
    struct Data;
    std::unique_ptr<Data> D;
};
