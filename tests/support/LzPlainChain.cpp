#include "tests/support/LzPlainChain.h"

#include "label/LzCodec.h"

#include <cstdint>
#include <cstring>

namespace testsupport {

namespace {

// The length of the run of equal bytes at a and b from `length` on, up to
// `limit`. Eight bytes at a time while eight fit below the limit: eight equal
// bytes are one equal word, and the byte loop goes on from the first word
// that differs, so the count is the byte loop's.
uint32_t EqualRun(const unsigned char* a, const unsigned char* b, uint32_t length, uint32_t limit)
{
    while (length + 8 <= limit && std::memcmp(a + length, b + length, 8) == 0)
        length += 8;
    while (length < limit && a[length] == b[length])
        ++length;
    return length;
}

} // namespace

std::vector<unsigned char> PlainChainPack(const std::vector<unsigned char>& in)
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
    const unsigned char* data = in.data();
    uint32_t p = 0, left = n;
    do {
        uint32_t bestLength = 3, bestOffset = 0;
        for (uint32_t q = chain[p]; q != None; q = chain[q]) {
            if (p + bestLength < n && data[q + bestLength] != data[p + bestLength])
                continue;
            const uint32_t limit = left < p - q ? left : p - q;
            const uint32_t length = EqualRun(data + q, data + p, 2, limit);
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
            literal(data[p++]);
            --left;
        }
    } while (left > 3);
    while (left-- > 0)
        literal(data[p++]);
    return out;
}

} // namespace testsupport
