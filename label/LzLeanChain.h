#pragma once
// The chained search in one piece, as LZ_CompressFast packs a picture below
// LZ_LeanFrom bytes: the chains of the whole block are built at once, and
// past `stepsPerByte` steps a byte the rest is searched through its suffix
// array. It gives the same stream as every other search; `work` holds
// LZ_WorkWords(insize) words, or is null (it then keeps its own).
#include <array>
#include <cstdint>

uint32_t LZ_CompressLean(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                         uint32_t stepsPerByte);

// The stream's marker: the byte value that occurs least often in the block
// (from its tally of values, or from the block), the lowest on a tie.
unsigned char LZ_RarestValue(const std::array<uint32_t, 256>& count);
unsigned char LZ_ChooseMarker(const unsigned char* in, uint32_t insize);
