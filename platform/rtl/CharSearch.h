#pragma once
// Searching text for any of a few characters known at compile time (line
// breaks, separators), sixteen bytes at a time where the processor allows.
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first of Chars in [p, end), or end.
template <auto... Chars, class Char> const Char* FindFirstOf(const Char* p, const Char* end)
{
#if defined(__SSE2__)
    if constexpr (sizeof(Char) == 1 || sizeof(Char) == 2) {
        constexpr std::ptrdiff_t Lanes = 16 / sizeof(Char);
        auto equal = [](__m128i block, auto c) {
            if constexpr (sizeof(Char) == 1)
                return _mm_cmpeq_epi8(block, _mm_set1_epi8(char(c)));
            else
                return _mm_cmpeq_epi16(block, _mm_set1_epi16(short(c)));
        };
        for (; end - p >= Lanes; p += Lanes) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            __m128i hits = _mm_setzero_si128();
            ((hits = _mm_or_si128(hits, equal(block, Chars))), ...);
            if (const int mask = _mm_movemask_epi8(hits))
                return p + std::countr_zero(unsigned(mask)) / sizeof(Char);
        }
    }
#endif
    while (p < end && ((*p != Chars) && ...))
        ++p;
    return p;
}
