#include "label/LzCodec.h"

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t None = 0xFFFFFFFFu;
// Matches start at this length; anything shorter is written as literals.
constexpr uint32_t FirstBestLength = 3;

// The byte value that occurs least often; the lowest value on a tie.
unsigned char ChooseMarker(const unsigned char* in, uint32_t insize)
{
    std::array<uint32_t, 256> count{};
    for (uint32_t i = 0; i < insize; ++i)
        ++count[in[i]];
    int marker = 0;
    for (int value = 1; value < 256; ++value)
        if (count[value] < count[marker])
            marker = value;
    return (unsigned char)marker;
}

// A match pays only when its token is shorter than the bytes it replaces.
bool MatchWorthTaking(uint32_t length, uint32_t offset)
{
    return length >= 8 || (length == 4 && offset <= 127) || (length == 5 && offset <= 16383) ||
           (length == 6 && offset <= 2097151) || (length == 7 && offset <= 268435455);
}

class Writer {
public:
    Writer(unsigned char* out, unsigned char marker) : Out(out), Marker(marker) { Out[Size++] = marker; }

    void Literal(unsigned char byte)
    {
        Out[Size++] = byte;
        if (byte == Marker)
            Out[Size++] = 0;
    }
    void Match(uint32_t length, uint32_t offset)
    {
        Out[Size++] = Marker;
        Size += LZ_WriteVarSize(length, Out + Size);
        Size += LZ_WriteVarSize(offset, Out + Size);
    }
    uint32_t Length() const { return Size; }

private:
    unsigned char* Out;
    unsigned char Marker;
    uint32_t Size = 0;
};

struct Match {
    uint32_t Length = FirstBestLength;
    uint32_t Offset = 0;
};

// The shared main loop; `find` gives the best match at a position.
template <typename FindMatch>
uint32_t Compress(const unsigned char* in, unsigned char* out, uint32_t insize, FindMatch find)
{
    if (insize == 0)
        return 0;
    Writer writer(out, ChooseMarker(in, insize));
    uint32_t p = 0, left = insize;
    do {
        const Match best = find(p, left);
        if (MatchWorthTaking(best.Length, best.Offset)) {
            writer.Match(best.Length, best.Offset);
            p += best.Length;
            left -= best.Length;
        } else {
            writer.Literal(in[p]);
            ++p;
            --left;
        }
    } while (left > 3);
    while (left > 0) {
        writer.Literal(in[p++]);
        --left;
    }
    return writer.Length();
}

} // namespace

uint32_t LZ_StringCompare(const unsigned char* a, const unsigned char* b, uint32_t start, uint32_t limit)
{
    uint32_t i = start;
    while (i < limit && a[i] == b[i])
        ++i;
    return i;
}

int LZ_WriteVarSize(uint32_t value, unsigned char* buffer)
{
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0)
        ++groups;
    for (int g = groups - 1; g >= 0; --g)
        *buffer++ = (unsigned char)(((value >> (7 * g)) & 0x7F) | (g > 0 ? 0x80 : 0));
    return groups;
}

int LZ_ReadVarSizeBounded(uint32_t* value, const unsigned char* buffer, uint32_t available)
{
    uint64_t result = 0;
    for (uint32_t i = 0; i < 5 && i < available; ++i) {
        result = (result << 7) | (buffer[i] & 0x7F);
        if ((buffer[i] & 0x80) == 0) {
            if (result > 0xFFFFFFFFull)
                return 0;
            *value = uint32_t(result);
            return int(i + 1);
        }
    }
    return 0;
}

int LZ_ReadVarSize(uint32_t* value, const unsigned char* buffer)
{
    return LZ_ReadVarSizeBounded(value, buffer, 5);
}

uint32_t LZ_Compress(const unsigned char* in, unsigned char* out, uint32_t insize)
{
    return Compress(in, out, insize, [in](uint32_t p, uint32_t left) {
        Match best;
        const uint32_t window = std::min(p, LZ_SearchWindow);
        for (uint32_t d = 3; d <= window; ++d) {
            const unsigned char* candidate = in + p - d;
            if (candidate[0] != in[p])
                continue;
            if (best.Length < left && candidate[best.Length] != in[p + best.Length])
                continue;
            const uint32_t length = LZ_StringCompare(candidate, in + p, 0, std::min(left, d));
            if (length > best.Length) {
                best.Length = length;
                best.Offset = d;
            }
        }
        return best;
    });
}

uint32_t LZ_CompressFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work)
{
    if (insize == 0)
        return 0;
    uint32_t* pairs = work;
    uint32_t* chain = work + LZ_PairTableSize;
    std::fill(pairs, pairs + LZ_PairTableSize, None);
    for (uint32_t i = 0; i + 1 < insize; ++i) {
        const uint32_t pair = uint32_t(in[i]) << 8 | in[i + 1];
        chain[i] = pairs[pair];
        pairs[pair] = i;
    }
    chain[insize - 1] = None;

    // Length of the run of equal bytes from each position. Pictures are mostly
    // long runs of white, where comparing byte by byte against every earlier
    // run made packing quadratic; two runs of different length differ exactly
    // where the shorter one ends.
    std::vector<uint32_t> run(insize);
    run[insize - 1] = 1;
    for (uint32_t i = insize - 1; i-- > 0;)
        run[i] = in[i] == in[i + 1] ? run[i + 1] + 1 : 1;
    auto commonLength = [&](uint32_t q, uint32_t p, uint32_t limit) {
        if (run[q] != run[p])
            return std::max(2u, std::min({run[q], run[p], limit}));
        return LZ_StringCompare(in + q, in + p, std::max(2u, std::min(run[p], limit)), limit);
    };

    return Compress(in, out, insize, [&](uint32_t p, uint32_t left) {
        Match best;
        // Nearest first; a later candidate replaces the best only when longer,
        // and none can be longer than the bytes left.
        for (uint32_t q = chain[p]; q != None && best.Length < left; q = chain[q]) {
            const uint32_t limit = std::min(left, p - q);
            if (limit <= best.Length || in[q + best.Length] != in[p + best.Length])
                continue;
            const uint32_t length = commonLength(q, p, limit);
            if (length > best.Length) {
                best.Length = length;
                best.Offset = p - q;
            }
        }
        return best;
    });
}

int64_t LZ_Uncompress(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t outsize)
{
    if (insize == 0)
        return 0;
    const unsigned char marker = in[0];
    uint32_t inpos = 1, outpos = 0;
    while (inpos < insize) {
        const unsigned char byte = in[inpos++];
        if (byte != marker) {
            if (outpos >= outsize)
                return LZ_BadStream;
            out[outpos++] = byte;
            continue;
        }
        if (inpos >= insize)
            return LZ_BadStream;
        if (in[inpos] == 0) {
            if (outpos >= outsize)
                return LZ_BadStream;
            out[outpos++] = marker;
            ++inpos;
            continue;
        }
        uint32_t length = 0, offset = 0;
        int used = LZ_ReadVarSizeBounded(&length, in + inpos, insize - inpos);
        if (used == 0)
            return LZ_BadStream;
        inpos += uint32_t(used);
        used = LZ_ReadVarSizeBounded(&offset, in + inpos, insize - inpos);
        if (used == 0)
            return LZ_BadStream;
        inpos += uint32_t(used);
        if (offset == 0 || offset > outpos || length > outsize - outpos)
            return LZ_BadStream;
        // Byte by byte: a copy may overlap the bytes it produces.
        for (uint32_t i = 0; i < length; ++i, ++outpos)
            out[outpos] = out[outpos - offset];
    }
    return outpos;
}

std::vector<unsigned char> LZ_PackFast(std::span<const unsigned char> data)
{
    const uint32_t size = uint32_t(data.size());
    std::vector<unsigned char> out(LZ_OutputBound(size));
    std::vector<uint32_t> work(LZ_WorkWords(size));
    out.resize(LZ_CompressFast(data.data(), out.data(), size, work.data()));
    return out;
}

std::vector<unsigned char> LZ_Pack(std::span<const unsigned char> data)
{
    const uint32_t size = uint32_t(data.size());
    std::vector<unsigned char> out(LZ_OutputBound(size));
    out.resize(LZ_Compress(data.data(), out.data(), size));
    return out;
}
