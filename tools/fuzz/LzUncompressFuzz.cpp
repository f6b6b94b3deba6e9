// Packed picture bytes come from label files: the decoder must refuse, never
// overrun, whatever it is given. The same bytes also go through both coders
// and back, and the fast coder's stream is the same as the writer calls it
// and through each of its searches alone.
#include "label/LzCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes give the caller's block size, the rest is the stream.
    const uint32_t outsize = uint32_t(data[0]) << 8 | data[1];
    const uint32_t insize = uint32_t(size - 2);
    // Exactly sized heap blocks, so that the sanitizer sees every overrun.
    std::vector<unsigned char> in(data + 2, data + size);
    std::vector<unsigned char> out(outsize);
    const int64_t n = LZ_Uncompress(in.data(), out.data(), insize, outsize);
    if (n != LZ_BadStream && (n < 0 || n > int64_t(outsize)))
        abort();

    // Kept between runs: a fresh scratch block of this size on every run
    // made the sanitizer's allocator the bulk of the work.
    static std::vector<uint32_t> work;
    work.resize(std::max<size_t>(work.size(), LZ_WorkWords(insize)));
    std::vector<unsigned char> fast(LZ_OutputBound(insize));
    fast.resize(LZ_CompressFast(in.data(), fast.data(), insize, work.data()));
    std::vector<unsigned char> back(insize);
    if (LZ_Uncompress(fast.data(), back.data(), uint32_t(fast.size()), insize) != int64_t(insize) ||
        back != in)
        abort();
    for (const LZ_Search search : {LZ_Search::Chains, LZ_Search::Tiers, LZ_Search::Suffixes}) {
        std::vector<unsigned char> alone(LZ_OutputBound(insize));
        alone.resize(LZ_CompressFastBy(in.data(), alone.data(), insize, search));
        if (alone != fast)
            abort();
    }
    if (insize <= 4096) {
        const std::vector<unsigned char> full = LZ_Pack(in);
        std::fill(back.begin(), back.end(), 0);
        if (LZ_Uncompress(full.data(), back.data(), uint32_t(full.size()), insize) != int64_t(insize) ||
            back != in)
            abort();
    }
    return 0;
}
