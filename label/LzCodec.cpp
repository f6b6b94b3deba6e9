#include "label/LzCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr uint32_t None = 0xFFFFFFFFu;
// Scratch entries kept between calls, at most: a few full-size pictures.
constexpr size_t LargeScratch = size_t(1) << 22;
// Matches start at this length; anything shorter is written as literals.
constexpr uint32_t FirstBestLength = 3;

// The byte value that occurs least often; the lowest value on a tie.
unsigned char RarestValue(const std::array<uint32_t, 256>& count)
{
    int marker = 0;
    for (int value = 1; value < 256; ++value)
        if (count[value] < count[marker])
            marker = value;
    return (unsigned char)marker;
}

unsigned char ChooseMarker(const unsigned char* in, uint32_t insize)
{
    // Four tallies, so that a long run of one value does not make each count
    // wait for the one before.
    std::array<std::array<uint32_t, 256>, 4> tally{};
    uint32_t i = 0;
    for (; i + 4 <= insize; i += 4)
        for (uint32_t k = 0; k < 4; ++k)
            ++tally[k][in[i + k]];
    for (; i < insize; ++i)
        ++tally[0][in[i]];
    std::array<uint32_t, 256> count{};
    for (int value = 0; value < 256; ++value)
        count[value] = tally[0][value] + tally[1][value] + tally[2][value] + tally[3][value];
    return RarestValue(count);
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
uint32_t Compress(const unsigned char* in, unsigned char* out, uint32_t insize, unsigned char marker,
                  FindMatch find)
{
    if (insize == 0)
        return 0;
    Writer writer(out, marker);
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
    // Eight bytes at a time: long repeats are the common case in pictures.
    for (; i + 8 <= limit; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
            const uint64_t diff = x ^ y;
            return i + uint32_t((std::endian::native == std::endian::little ? std::countr_zero(diff)
                                                                            : std::countl_zero(diff)) /
                                8);
        }
    }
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
    return Compress(in, out, insize, ChooseMarker(in, insize), [in](uint32_t p, uint32_t left) {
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

uint32_t LZ_CompressChained(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work,
                            uint32_t candidates, uint32_t window, uint64_t* examined)
{
    if (insize == 0)
        return 0;
    // Each run of equal bytes: its length from each position, and where it
    // starts. Pictures are mostly long runs of white; two runs of different
    // length differ exactly where the shorter one ends. The blocks are kept
    // per thread between calls: a label's pictures are packed one after
    // another, and fresh blocks of this size cost more than the packing.
    thread_local std::vector<uint32_t> runs, starts;
    if (runs.size() < insize) {
        runs.resize(insize);
        starts.resize(insize);
    }
    uint32_t* const run = runs.data();
    uint32_t* const runStart = starts.data();

    // A match shorter than four bytes is never taken, so only earlier places
    // whose first four bytes are the same can win. They are chained by a hash
    // of those bytes: far shorter chains than chains of byte pairs, with the
    // same best match among them. Inside a run of four or more equal bytes
    // only the run's start is chained: the run stands for all its places.
    uint32_t* heads = work;
    uint32_t* chain = work + LZ_PairTableSize;
    std::fill(heads, heads + LZ_PairTableSize, None);
    auto key = [in](uint32_t i) {
        uint32_t k;
        std::memcpy(&k, in + i, sizeof k);
        return k;
    };
    auto hash = [](uint32_t k) { return (k * 2654435761u) >> 16; };
    auto insert = [&](uint32_t i) {
        uint32_t& head = heads[hash(key(i))];
        chain[i] = head;
        head = i;
    };
    // The starts of the runs of four or more, in order.
    thread_local std::vector<uint32_t> longRuns;
    longRuns.clear();
    // One pass over the runs counts the byte values, notes the runs and
    // chains the places.
    std::array<uint32_t, 256> count{};
    for (uint32_t start = 0, end; start < insize; start = end) {
        // A run ends where a byte first differs from the one before it.
        end = start + 1 + LZ_StringCompare(in + start, in + start + 1, 0, insize - start - 1);
        count[in[start]] += end - start;
        for (uint32_t i = start; i < end; ++i) {
            run[i] = end - i;
            runStart[i] = start;
        }
        uint32_t from = start;
        if (end - start >= 4) {
            longRuns.push_back(start);
            insert(start);
            from = std::max(start + 1, end - 3);
        }
        for (uint32_t i = from; i < end && i + 4 <= insize; ++i)
            insert(i);
    }

    auto commonLength = [&](uint32_t q, uint32_t p, uint32_t limit) {
        if (run[q] != run[p])
            return std::min({run[q], run[p], limit});
        return LZ_StringCompare(in + q, in + p, std::min(run[p], limit), limit);
    };
    // The place in the earlier run that starts at `start` that a search of
    // all its places would settle on, the nearest that matches longest: the
    // one whose run ends where p's does (and may match on past it), else the
    // run's start, which matches as long as that run is.
    auto bestInRun = [&](uint32_t start, uint32_t p) {
        const uint32_t end = start + run[start] - 1, length = run[p];
        return end + 1 >= start + length ? end + 1 - length : start;
    };
    // The longest run of each byte value that has ended before the run at p.
    std::array<uint32_t, 256> longestStart{}, longestLength{};
    size_t runsSeen = 0;
    auto longestRunBefore = [&](uint32_t p) {
        for (; runsSeen < longRuns.size() && longRuns[runsSeen] < runStart[p]; ++runsSeen) {
            const uint32_t start = longRuns[runsSeen];
            if (run[start] > longestLength[in[start]]) {
                longestLength[in[start]] = run[start];
                longestStart[in[start]] = start;
            }
        }
        return longestLength[in[p]] != 0 ? longestStart[in[p]] : None;
    };

    uint64_t tried = 0;
    const uint32_t written = Compress(in, out, insize, RarestValue(count), [&](uint32_t p, uint32_t left) {
        Match best;
        if (left < 4)
            return best;
        const uint32_t wanted = key(p);
        const bool inRun = run[p] >= 4;
        // Nearest first; a later candidate replaces the best only when longer,
        // and none can be longer than the bytes left.
        auto examine = [&](uint32_t q) {
            ++tried;
            const uint32_t limit = std::min(left, p - q);
            if (limit <= best.Length || in[q + best.Length] != in[p + best.Length])
                return;
            // Outside runs the first four bytes are known to match.
            const uint32_t length =
                inRun ? commonLength(q, p, limit) : LZ_StringCompare(in + q, in + p, 4, limit);
            if (length > best.Length) {
                best.Length = length;
                best.Offset = p - q;
            }
        };
        uint32_t budget = candidates;
        const uint32_t nearest = p > window ? p - window : 0;
        uint32_t q = chain[p];
        if (inRun) {
            // In p's own run, the place far enough back to copy all of p's run.
            const uint32_t start = runStart[p];
            if (start < p && budget > 0) {
                examine(p - std::min(run[p], p - start));
                --budget;
            }
            q = chain[start];
        }
        for (; q != None && q >= nearest && best.Length < left && budget > 0; --budget, q = chain[q]) {
            if (key(q) != wanted) { // another key of the same hash
                ++tried;
                continue;
            }
            examine(inRun ? bestInRun(q, p) : q);
        }
        // A long run far back, beyond the places searched: blank bands of a
        // picture are copied whole from the band before.
        if (inRun && best.Length < left && q != None) {
            const uint32_t longest = longestRunBefore(p);
            if (longest != None)
                examine(bestInRun(longest, p));
        }
        return best;
    });
    if (examined)
        *examined = tried;
    // A rare huge picture does not keep its scratch for the thread's life.
    if (runs.size() > LargeScratch) {
        runs = {};
        starts = {};
        longRuns = {};
    }
    return written;
}

uint32_t LZ_CompressFast(const unsigned char* in, unsigned char* out, uint32_t insize, uint32_t* work)
{
    return LZ_CompressChained(in, out, insize, work, LZ_ChainCandidates, LZ_ChainWindow);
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
