#pragma once
// What the tests of random barcode texts share: a text's bytes in hex for
// their messages, and the seed their texts are made from.
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

namespace barcodetest {

inline std::string Hex(const std::string& bytes)
{
    std::ostringstream out;
    for (unsigned char c : bytes)
        out << std::hex << std::setw(2) << std::setfill('0') << int(c);
    return out.str();
}

// VARNIMO_TEST_SEED when set, so that a failure's texts can be made again;
// else a fixed seed, so that every run walks the same texts.
inline unsigned TextSeed()
{
    const char* value = std::getenv("VARNIMO_TEST_SEED");
    return value && *value ? unsigned(std::strtoul(value, nullptr, 10)) : 20260512u;
}

} // namespace barcodetest
