#include "bench/LzChainedBaseline.h"

#include "label/LzLeanChain.h"
#include "platform/os/LargeBlocks.h"

#include <vector>

namespace lzbaseline {

uint32_t ChainedPack(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work)
{
    return LZ_CompressLean(in, out, insize, work, LZ_ChainSteps);
}

std::vector<unsigned char> ChainedPackFast(std::span<const unsigned char> data)
{
    const uint32_t size = uint32_t(data.size());
    if (size >= LZ_LeanFrom) {
        // A large picture packs without a work area, into a block of which
        // only what is written takes room, and only that is kept.
        TLargeArray<unsigned char> packed(LZ_OutputBound(size));
        const uint32_t length = LZ_CompressLean(data.data(), packed.Data(), size, nullptr, LZ_ChainSteps);
        return std::vector<unsigned char>(packed.Data(), packed.Data() + length);
    }
    thread_local std::vector<unsigned char> out;
    thread_local std::vector<uint32_t> work;
    if (out.size() < LZ_OutputBound(size))
        out.resize(LZ_OutputBound(size));
    if (work.size() < LZ_WorkWords(size))
        work.resize(LZ_WorkWords(size));
    return std::vector<unsigned char>(out.begin(),
                                      out.begin() + ChainedPack(data.data(), out.data(), size, work.data()));
}

} // namespace lzbaseline
