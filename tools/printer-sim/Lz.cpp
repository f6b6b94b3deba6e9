/*
 * Unpacks a stream whose first byte is the marker. Any other byte is copied out as it stands. The
 * marker and then a zero byte stand for one literal marker. The marker and then two variable-size
 * numbers are a match: that many bytes, copied from that far back in the output.
 */
#include "tools/printer-sim/Lz.h"

#include <cstdint>

namespace printersim {

namespace {

// A 7-bit group number, most significant group first, at most 5 bytes.
bool ReadVarSize(std::string_view in, size_t& pos, uint32_t& value)
{
    // Bytes 0x81 0x05 give (1 << 7) | 5 = 133. Running out of input, or a fifth byte that still
    // has its top bit set, fails.
    value = 0;
    for (int count = 0; count < 5; ++count) {
        if (pos >= in.size())
            return false;
        uint8_t byte = uint8_t(in[pos++]);
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> LzUnpack(std::string_view packed, size_t limit)
{
    std::string out;
    if (packed.empty())
        return out;
    const char marker = packed[0];
    size_t pos = 1;
    while (pos < packed.size()) {
        char byte = packed[pos++];
        if (byte != marker) {
            if (out.size() >= limit)
                return std::nullopt;
            out.push_back(byte);
            continue;
        }
        if (pos >= packed.size())
            return std::nullopt;
        if (packed[pos] == 0) {
            ++pos;
            if (out.size() >= limit)
                return std::nullopt;
            out.push_back(marker);
            continue;
        }
        uint32_t length = 0, offset = 0;
        if (!ReadVarSize(packed, pos, length) || !ReadVarSize(packed, pos, offset))
            return std::nullopt;
        // Each push keeps out.size() at or below limit, so limit - out.size() cannot wrap.
        if (offset == 0 || offset > out.size() || length > limit - out.size())
            return std::nullopt;
        // The copy goes one byte at a time, so a match may overlap its own output: after "ab",
        // length 4 at offset 2 gives "ababab".
        for (uint32_t i = 0; i < length; ++i)
            out.push_back(out[out.size() - offset]);
    }
    return out;
}

} // namespace printersim
