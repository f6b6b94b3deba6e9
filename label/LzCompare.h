#pragma once
// Byte comparisons the picture packer's searches share.
#include <bit>
#include <cstdint>
#include <cstring>

namespace LzCompare {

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

} // namespace LzCompare
