#pragma once
// The longest earlier match that does not overlap the bytes it produces, the
// nearest of equals, at the places of a block taken in order, for pictures
// whose matches are mostly short (dithered photos, scans, noise), where a
// chain of the places with the same first bytes would have to be walked to
// its end at almost every place. Before the parse, the tier tables
// (LzTierTables.h) find for every place the nearest earlier place, far
// enough back, that starts with the same 5, 6 or 7 bytes, and link the
// places whose first 8 bytes occur earlier. A match of 4 bytes is taken only
// within 127 bytes, so those are looked for in a window of the last places.
// Only a place whose first 8 bytes occur earlier walks back over those
// places. The walks' steps are counted against a budget that grows with the
// places passed, so that the caller can turn to another search.
#include <cstdint>
#include <memory>

class TLzStream;

class TLzTierSearch {
public:
    // It may take `stepsPerByte` steps for each place up to the one looked
    // up (and some to begin with).
    TLzTierSearch(const unsigned char* in, uint32_t size, uint32_t stepsPerByte);
    ~TLzTierSearch();
    TLzTierSearch(const TLzTierSearch&) = delete;
    TLzTierSearch& operator=(const TLzTierSearch&) = delete;

    // As TLzChainSearch::Pack.
    uint32_t Pack(TLzStream& stream, uint32_t from, uint32_t until);

private:
    struct Data;
    std::unique_ptr<Data> D;
};
