#pragma once
// The fast picture packer's search as plainly as it can be written: a pair
// table and a chain of every earlier place with the same two bytes, followed
// nearest first to its end at every place, each place compared byte by byte.
// The packer's searches take every short cut they can; their streams must be
// this one's, byte for byte. It costs time in proportion to the places it
// compares, so it serves inputs up to a few hundred kilobytes.
#include "label/LzCodec.h"

#include <cstdint>
#include <vector>

namespace testsupport {

inline std::vector<unsigned char> PlainChainPack(const std::vector<unsigned char>& in)
{
    constexpr uint32_t None = 0xFFFFFFFFu;
    const uint32_t n = uint32_t(in.size());
    if (n == 0)
        return {};
    uint32_t count[256] = {};
    for (unsigned char c : in)
        ++count[c];
    int marker = 0;
    for (int v = 1; v < 256; ++v)
        if (count[v] < count[marker])
            marker = v;
    std::vector<uint32_t> table(65536, None), chain(n, None);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        chain[i] = table[in[i] * 256 + in[i + 1]];
        table[in[i] * 256 + in[i + 1]] = i;
    }
    std::vector<unsigned char> out{(unsigned char)marker};
    auto literal = [&](unsigned char c) {
        out.push_back(c);
        if (c == marker)
            out.push_back(0);
    };
    uint32_t p = 0, left = n;
    do {
        uint32_t bestLength = 3, bestOffset = 0;
        for (uint32_t q = chain[p]; q != None; q = chain[q]) {
            if (p + bestLength < n && in[q + bestLength] != in[p + bestLength])
                continue;
            uint32_t length = 2;
            const uint32_t limit = left < p - q ? left : p - q;
            while (length < limit && in[q + length] == in[p + length])
                ++length;
            if (length > bestLength) {
                bestLength = length;
                bestOffset = p - q;
            }
        }
        const bool take = bestLength >= 8 || (bestLength == 4 && bestOffset <= 127) ||
                          (bestLength == 5 && bestOffset <= 16383) ||
                          (bestLength == 6 && bestOffset <= 2097151) ||
                          (bestLength == 7 && bestOffset <= 268435455);
        if (take) {
            unsigned char buffer[10];
            out.push_back((unsigned char)marker);
            out.insert(out.end(), buffer, buffer + LZ_WriteVarSize(bestLength, buffer));
            out.insert(out.end(), buffer, buffer + LZ_WriteVarSize(bestOffset, buffer));
            p += bestLength;
            left -= bestLength;
        } else {
            literal(in[p++]);
            --left;
        }
    } while (left > 3);
    while (left-- > 0)
        literal(in[p++]);
    return out;
}

} // namespace testsupport
