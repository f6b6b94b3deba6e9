#pragma once
// The picture packer's chained search in one piece, as it packed every
// picture before large ones were given the chain, tier and suffix searches:
// one coder whose chains turn to the suffix array past LZ_ChainSteps steps
// per byte, kept as it was (today's LZ_CompressLean, which still packs
// small pictures, grew from it). The benchmark times today's packer beside
// it; it gives the same stream.
#include "label/LzCodec.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lzbaseline {

// As LZ_CompressFast.
uint32_t ChainedPack(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work);
// As LZ_PackFast: from LZ_LeanFrom bytes on without a work area.
std::vector<unsigned char> ChainedPackFast(std::span<const unsigned char> data);

} // namespace lzbaseline
