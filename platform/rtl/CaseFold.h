#pragma once
// Hashing names without case, consistently with the C library's
// case-insensitive comparisons (strcasecmp, strncasecmp): two names they find
// equal fold byte by byte to the same bytes in the current locale, so they
// have the same hash.
#include <cctype>
#include <cstdint>
#include <string_view>

// 64-bit FNV-1a of the folded bytes; never 0.
inline uint64_t FoldedHash(std::string_view text)
{
    uint64_t hash = 14695981039346656037ull;
#if defined(__GLIBC__)
    // The table tolower itself looks up, taken once instead of once a byte.
    const int32_t* lower = *__ctype_tolower_loc();
    for (char c : text)
        hash = (hash ^ uint64_t(uint32_t(lower[static_cast<unsigned char>(c)]))) * 1099511628211ull;
#else
    for (char c : text)
        hash = (hash ^ uint64_t(uint32_t(std::tolower(static_cast<unsigned char>(c))))) * 1099511628211ull;
#endif
    return hash | 1;
}
