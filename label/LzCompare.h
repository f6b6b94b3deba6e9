#pragma once
// Byte comparisons and the weighing of repeating stretches that the picture
// packer's searches share.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace LzCompare {

// No place.
constexpr uint32_t None = 0xFFFFFFFFu;

// Four and eight bytes as they lie in memory.
inline uint32_t Load32(const unsigned char* at)
{
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}
inline uint64_t Load64(const unsigned char* at)
{
    uint64_t value;
    std::memcpy(&value, at, 8);
    return value;
}

// 0x80 in each byte of `x` that is zero, nothing elsewhere.
inline uint64_t ZeroBytes(uint64_t x)
{
    constexpr uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((x & low7) + low7) | x | low7);
}

// The first index i from `start` at which i == limit or a[i] != b[i].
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

// How many bytes before a and before b are equal, at most `limit`.
inline uint32_t CommonSuffix(const unsigned char* a, const unsigned char* b, uint32_t limit)
{
    uint32_t i = 0;
    for (; i + 8 <= limit; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a - i - 8, 8);
        std::memcpy(&y, b - i - 8, 8);
        if (x != y) {
            const uint64_t diff = x ^ y;
            return i + uint32_t((std::endian::native == std::endian::little ? std::countl_zero(diff)
                                                                            : std::countr_zero(diff)) /
                                8);
        }
    }
    while (i < limit && a[-1 - int64_t(i)] == b[-1 - int64_t(i)])
        ++i;
    return i;
}

struct TReach {
    uint32_t Length = 0;
    uint32_t Offset = 0;
};

// The places 1 to `most` periods of `period` bytes back that all match
// `length` bytes, each no further than its distance: the longest match of
// them, at the nearest place that gives it.
inline TReach WeighPeriods(uint32_t period, uint32_t most, uint32_t length)
{
    const uint32_t reach = (length + period - 1) / period;
    if (reach <= most)
        return {length, reach * period};
    return {most * period, most * period};
}

// The least period of the `span` bytes before `end`: the least divisor d of
// span for which they repeat every d bytes (span itself if none does).
inline uint32_t LeastPeriod(const unsigned char* end, uint32_t span)
{
    // Divisors up to the square root ascending, their partners descending.
    uint32_t partners[64];
    int count = 0;
    auto repeats = [&](uint32_t d) { return std::memcmp(end - span, end - span + d, span - d) == 0; };
    for (uint32_t d = 1; uint64_t(d) * d <= span; ++d) {
        if (span % d != 0)
            continue;
        if (d < span && repeats(d))
            return d;
        if (d * d != span && d != 1 && count < 64)
            partners[count++] = span / d;
    }
    while (count > 0)
        if (const uint32_t d = partners[--count]; repeats(d))
            return d;
    return span;
}

// A stretch of the block that repeats every few bytes, weighed for a place p
// inside it that an earlier place reaches: every place a whole number of
// least periods back matches as far as the stretch goes on after p, and any
// other place inside the stretch less than a period (a least period is no
// rotation of itself). The stretch found last is kept: the places packed
// next often lie in it too.
class TStretches {
public:
    explicit TStretches(const unsigned char* in) : In(in) {}

    struct TWeighed {
        TReach Best;           // the best of the stretch's places
        uint32_t Start = 0;    // where the stretch begins: every place from here to p is weighed
        uint32_t Earliest = 0; // the earliest place weighed, a whole number of periods back
        uint32_t Alike = 0;    // how many bytes from Earliest are those from p
    };
    // For p, `left` bytes before the end, with a place `distance` back that
    // matches at least `distance` bytes.
    TWeighed Weigh(uint32_t p, uint32_t distance, uint32_t left)
    {
        const uint32_t period = LeastPeriod(In + p, distance);
        if (period != Period || p < Start + period || p >= End) {
            Period = period;
            End = p + CommonPrefix(In + p - period, In + p, 0, left);
            Start = (p - period) - CommonSuffix(In + p - period, In + p, p - period);
        }
        return Held(p);
    }
    // Whether the stretch found last holds p a period or more from its
    // start and a period and `alike` bytes or more from its end: then the
    // place a period back reaches p, and Held(p) weighs it.
    bool Holds(uint32_t p, uint32_t alike) const
    {
        return Period != 0 && p >= Start + Period && p < End && End - p >= std::max(Period, alike);
    }
    TWeighed Held(uint32_t p) const
    {
        const uint32_t periods = (p - Start) / Period;
        return {WeighPeriods(Period, periods, End - p), Start, p - periods * Period, End - p};
    }

private:
    const unsigned char* In;
    uint32_t Period = 0, Start = 0, End = 0;
};

// The best match a search has found at a place so far: none shorter than
// four bytes counts.
struct TBest {
    uint32_t Length = 3;
    uint32_t Offset = 0;
    // The longer, or as long and nearer.
    void Offer(uint32_t length, uint32_t offset)
    {
        if (length > Length || (length == Length && length > 3 && offset < Offset)) {
            Length = length;
            Offset = offset;
        }
    }
};

} // namespace LzCompare
