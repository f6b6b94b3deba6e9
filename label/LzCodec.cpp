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
// The table of runs by their end.
constexpr int RunEndBits = 12;
constexpr uint32_t RunEndHeads = uint32_t(1) << RunEndBits;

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

inline uint32_t CommonPrefix(const unsigned char* a, const unsigned char* b, uint32_t start, uint32_t limit)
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

} // namespace

uint32_t LZ_StringCompare(const unsigned char* a, const unsigned char* b, uint32_t start, uint32_t limit)
{
    return CommonPrefix(a, b, start, limit);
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
    // The runs of four or more equal bytes: their starts in order, and the
    // length of each at its start (nothing else of the block is read).
    // Pictures are mostly long runs of white; two runs of different length
    // differ exactly where the shorter one ends. The blocks are kept per
    // thread between calls: a label's pictures are packed one after another,
    // and fresh blocks of this size cost more than the packing.
    thread_local std::vector<uint32_t> runs, longRuns;
    if (runs.size() < insize)
        runs.resize(insize);
    uint32_t* const run = runs.data();
    longRuns.clear();

    // One pass counts the byte values and notes the long runs. Busy picture
    // data changes at almost every byte: a byte unlike the next is a run of
    // its own without a search for the run's end.
    std::array<uint32_t, 256> count{};
    for (uint32_t start = 0, end; start < insize; start = end) {
        if (start + 1 < insize && in[start + 1] != in[start]) {
            ++count[in[start]];
            end = start + 1;
            continue;
        }
        // A run ends where a byte first differs from the one before it.
        end = start + 1 + CommonPrefix(in + start, in + start + 1, 0, insize - start - 1);
        count[in[start]] += end - start;
        if (end - start >= 4) {
            run[start] = end - start;
            longRuns.push_back(start);
        }
    }

    // A match shorter than four bytes is never taken, so only earlier places
    // whose first four bytes are the same can win. They are chained by a hash
    // of those bytes: far shorter chains than chains of byte pairs, with the
    // same best match among them. Inside a run of four or more equal bytes
    // only the run's start and its last three places are chained: the start
    // stands for all its places. Places are chained as the coder reaches
    // them; a bounded search leaves out the places inside a match longer
    // than LZ_LongMatch (but for the starts of runs), as a picture's long
    // repeats are found again from their start.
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
    const uint32_t chained = insize >= 4 ? insize - 3 : 0; // places with four bytes
    uint32_t nextPlace = 0;
    size_t nextRun = 0; // the first long run whose places may not all be chained yet
    // Chains the places up to `last`.
    auto chainUpTo = [&](uint32_t last) {
        const uint32_t stop = std::min(last + 1, chained);
        while (nextPlace < stop) {
            if (nextRun == longRuns.size()) {
                for (; nextPlace < stop; ++nextPlace)
                    insert(nextPlace);
                return;
            }
            const uint32_t start = longRuns[nextRun];
            if (nextPlace > start) { // past the start: on from the last three places
                nextPlace = std::max(nextPlace, start + run[start] - 3);
                ++nextRun;
                continue;
            }
            for (const uint32_t until = std::min(stop, start + 1); nextPlace < until; ++nextPlace)
                insert(nextPlace);
        }
    };
    // Leaves out the places before `to` but for the starts of runs.
    auto skipTo = [&](uint32_t to) {
        for (; nextRun < longRuns.size() && longRuns[nextRun] < to; ++nextRun) {
            const uint32_t start = longRuns[nextRun];
            if (start >= nextPlace && start < chained)
                insert(start);
            if (start + run[start] - 3 > to) // its last places are still to come
                break;
        }
        nextPlace = std::max(nextPlace, to);
    };
    const bool bounded = candidates != None;
    uint32_t previous = 0;

    // The place in the earlier run that starts at `start` that a search of
    // all its places would settle on, the nearest that matches longest: the
    // one whose run ends where p's does (and may match on past it), else the
    // run's start, which matches as long as that run is.
    auto bestInRun = [&](uint32_t start, uint32_t length) {
        const uint32_t end = start + run[start] - 1;
        return end + 1 >= start + length ? end + 1 - length : start;
    };
    // The longest run of each byte value that has ended before `start`.
    std::array<uint32_t, 256> longestStart{}, longestLength{};
    size_t runsSeen = 0;
    auto longestRunBefore = [&](uint32_t start) {
        for (; runsSeen < longRuns.size() && longRuns[runsSeen] < start; ++runsSeen) {
            const uint32_t earlier = longRuns[runsSeen];
            if (run[earlier] > longestLength[in[earlier]]) {
                longestLength[in[earlier]] = run[earlier];
                longestStart[in[earlier]] = earlier;
            }
        }
        return longestLength[in[start]] != 0 ? longestStart[in[start]] : None;
    };

    // The long run p stands in: positions only grow, so one cursor follows them.
    size_t current = 0;

    // The long runs by their byte and the four bytes after them, indexed as
    // the coder passes their end: `runChain` links each to the one before
    // with the same hash.
    thread_local std::vector<uint32_t> runHeads, runChain;
    runHeads.assign(RunEndHeads, None);
    runChain.resize(longRuns.size());
    size_t runsIndexed = 0;
    auto runEndKey = [&](uint32_t end) { return key(end) ^ (uint32_t(in[end - 1]) * 0x9E3779B1u); };
    auto runEndHash = [](uint32_t k) { return (k * 2654435761u) >> (32 - RunEndBits); };
    auto searchRunEnds = [&](uint32_t p, uint32_t start, uint32_t end, uint32_t runOfP, uint32_t nearest,
                             auto&& examineRun) {
        for (; runsIndexed < longRuns.size(); ++runsIndexed) {
            const uint32_t r = longRuns[runsIndexed], e = r + run[r];
            if (e > p)
                break;
            if (e < chained) {
                uint32_t& head = runHeads[runEndHash(runEndKey(e))];
                runChain[runsIndexed] = head;
                head = uint32_t(runsIndexed);
            }
        }
        if (end >= chained)
            return;
        const uint32_t wanted = runEndKey(end);
        uint32_t tries = LZ_RunEndCandidates;
        for (uint32_t r = runHeads[runEndHash(wanted)]; r != None && tries > 0; r = runChain[r], --tries) {
            const uint32_t s = longRuns[r], e = s + run[s];
            if (e - 1 < nearest)
                break;
            if (s != start && run[s] >= runOfP && runEndKey(e) == wanted && in[s] == in[start])
                examineRun(s);
        }
    };
    uint64_t tried = 0;
    const uint32_t written = Compress(in, out, insize, RarestValue(count), [&](uint32_t p, uint32_t left) {
        Match best;
        if (bounded && previous >= LZ_FullSearchBytes && p - previous > LZ_LongMatch)
            skipTo(p);
        previous = p;
        chainUpTo(p);
        if (left < 4)
            return best;
        while (current < longRuns.size() && longRuns[current] + run[longRuns[current]] <= p)
            ++current;
        const uint32_t start = current < longRuns.size() ? longRuns[current] : None;
        const uint32_t end = start <= p ? start + run[start] : 0;
        // The bytes of p's run from p on; inside a run only its long stretches count.
        const uint32_t runOfP = end > p ? end - p : 0;
        const bool inRun = runOfP >= 4;
        const uint32_t wanted = key(p);
        // Nearest first; a later candidate replaces the best only when longer,
        // and none can be longer than the bytes left. `runOfQ` is the bytes of
        // q's run from q on.
        auto examine = [&](uint32_t q, uint32_t runOfQ) {
            ++tried;
            const uint32_t limit = std::min(left, p - q);
            if (limit <= best.Length || in[q + best.Length] != in[p + best.Length])
                return;
            uint32_t length;
            if (!inRun) // the first four bytes are known to match
                length = CommonPrefix(in + q, in + p, 4, limit);
            else if (runOfQ != runOfP)
                length = std::min({runOfQ, runOfP, limit});
            else
                length = CommonPrefix(in + q, in + p, std::min(runOfP, limit), limit);
            if (length > best.Length) {
                best.Length = length;
                best.Offset = p - q;
            }
        };
        auto examineRun = [&](uint32_t runStart) {
            const uint32_t q = bestInRun(runStart, runOfP);
            examine(q, runStart + run[runStart] - q);
        };
        // In the first bytes every earlier place is searched: short blocks get
        // the stream of the full search.
        const bool full = p < LZ_FullSearchBytes;
        uint32_t budget = full ? None : candidates;
        const uint32_t nearest = p > window && !full ? p - window : 0;
        uint32_t q = chain[p];
        if (inRun) {
            // In p's own run, the place far enough back to copy all of p's run.
            if (start < p && budget > 0) {
                const uint32_t own = p - std::min(runOfP, p - start);
                examine(own, end - own);
                --budget;
            }
            q = chain[start];
        }
        for (; q != None && q >= nearest && best.Length < left && budget > 0; --budget, q = chain[q]) {
            if (key(q) != wanted) { // another key of the same hash
                ++tried;
                continue;
            }
            if (inRun)
                examineRun(q);
            else
                examine(q, 0);
        }
        // Places left unsearched: in a picture the runs of white between its
        // strokes are mostly alike, so the nearest run that ends as p's does and
        // is followed by the same bytes is found among the runs indexed so.
        if (inRun && budget == 0 && q != None && q >= nearest && best.Length < left)
            searchRunEnds(p, start, end, runOfP, nearest, examineRun);
        // A long run far back, beyond the places searched: blank bands of a
        // picture are copied whole from the band before.
        if (inRun && best.Length < left && q != None) {
            const uint32_t longest = longestRunBefore(start);
            if (longest != None)
                examineRun(longest);
        }
        return best;
    });
    if (examined)
        *examined = tried;
    // A rare huge picture does not keep its scratch for the thread's life.
    if (runs.size() > LargeScratch) {
        runs = {};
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
