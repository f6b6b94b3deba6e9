#pragma once
// Hashing names without case, consistently with the C library's
// case-insensitive comparisons (strcasecmp, strncasecmp): two names they find
// equal fold byte by byte to the same bytes in the current locale, so they
// have the same hash.
#include <cctype>
#include <cstdint>
#include <string_view>

// The folded bytes, eight to a word, each word mixed in with one multiply
// (names are short; a multiply a byte would be the longer chain); never 0.
inline uint64_t FoldedHash(std::string_view text)
{
#if defined(__GLIBC__)
    // The table tolower itself looks up, taken once instead of once a byte.
    const int32_t* lower = *__ctype_tolower_loc();
    auto fold = [lower](char c) { return uint64_t(uint8_t(lower[static_cast<unsigned char>(c)])); };
#else
    auto fold = [](char c) { return uint64_t(uint8_t(std::tolower(static_cast<unsigned char>(c)))); };
#endif
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    for (size_t i = 0; i < text.size(); i += 8) {
        uint64_t word = 0;
        for (size_t k = 0; k < 8 && i + k < text.size(); ++k)
            word |= fold(text[i + k]) << (8 * k);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    return hash | 1;
}
