#pragma once
// The program's 16-bit check value of a byte string. Keywords are recognised
// by it, model class 1 frames carry it as their trailer and logins send it in
// place of names and passwords, so every value must stay exactly as it is.
#include <cstdint>
#include <string_view>

// Table-driven or folded; equal to KeywordCrcBitwise for every input.
uint32_t KeywordCrc(const char* bytes, int32_t start, uint32_t length);
// The same through tables alone, as on processors without a carry-less
// multiply; KeywordCrc uses that where the processor has one.
uint32_t KeywordCrcPortable(const char* bytes, int32_t start, uint32_t length);

inline uint32_t KeywordCrc(std::string_view text)
{
    return KeywordCrc(text.data(), 0, uint32_t(text.size()));
}

// The defining form, one bit at a time: the register starts at 0xFFFF; each
// byte is taken as signed, sign-extended to 32 bits and XORed in, then sixteen
// (not eight) rounds of a right shift with 0xA001 follow. Usable in constant
// expressions, so that keyword tables and case labels are computed from the
// words themselves.
constexpr uint32_t KeywordCrcBitwise(std::string_view text)
{
    uint32_t crc = 0xFFFF;
    for (char c : text) {
        crc ^= uint32_t(int32_t(static_cast<signed char>(c)));
        for (int round = 0; round < 16; ++round)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// The check value of a keyword as a constant: `case KeywordCrcOf("DRAW_TEXT"):`.
consteval uint32_t KeywordCrcOf(std::string_view keyword)
{
    return KeywordCrcBitwise(keyword);
}
