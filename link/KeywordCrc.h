#pragma once
// The program's 16-bit check value of a byte string. Keywords are recognised
// by it, model class 1 frames carry it as their trailer and logins send it in
// place of names and passwords, so every value must stay exactly as it is.
#include <cstdint>
#include <string_view>

uint32_t KeywordCrc(const char* bytes, int32_t start, uint32_t length);

inline uint32_t KeywordCrc(std::string_view text)
{
    return KeywordCrc(text.data(), 0, uint32_t(text.size()));
}
