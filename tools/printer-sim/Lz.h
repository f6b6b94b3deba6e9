#pragma once
// Unpacks the packed picture rows of label text (the marker-byte LZ stream
// that label and print files carry), refusing any stream that does not fit.
#include <optional>
#include <string>
#include <string_view>

namespace printersim {

// The unpacked bytes, or nothing when the stream is broken (a match that
// reaches before the start, a token cut short) or unpacks to more than
// `limit` bytes.
std::optional<std::string> LzUnpack(std::string_view packed, size_t limit);

} // namespace printersim
