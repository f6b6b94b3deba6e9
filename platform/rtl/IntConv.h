#pragma once
// The runtime's integer conversions. Text is read the class library's way:
// leading blanks are skipped, then an optional sign, then decimal digits or
// hexadecimal ones after "$", "x" or "0x"; nothing may follow. Hexadecimal
// values fill the whole width, so "$FFFFFFFF" is -1 for a 32-bit result.
#include "platform/rtl/Types.h"

#include <concepts>
#include <cstdint>

// Raise EConvertError "'<S>' is not a valid integer value" on bad text.
int StrToInt(const AnsiString& S);
int64_t StrToInt64(const AnsiString& S);
int StrToIntDef(const AnsiString& S, int Default);
int64_t StrToInt64Def(const AnsiString& S, int64_t Default);
bool TryStrToInt(const AnsiString& S, int& Value);
bool TryStrToInt64(const AnsiString& S, int64_t& Value);

AnsiString IntToStr(int64_t Value);
AnsiString UIntToStr(uint64_t Value);
template <std::integral T> AnsiString IntToStr(T Value)
{
    if constexpr (std::is_signed_v<T>)
        return IntToStr(int64_t(Value));
    else
        return UIntToStr(uint64_t(Value));
}

// Upper-case hexadecimal with at least Digits digits. A negative value shows
// its two's complement, in 32 bits for int and smaller types and in 64 bits
// for 64-bit ones: IntToHex(-1, 2) is "FFFFFFFF", IntToHex(int64_t(-1), 2) is
// sixteen "F".
AnsiString IntToHex(uint64_t Value, int Digits);
template <std::integral T> AnsiString IntToHex(T Value, int Digits)
{
    if constexpr (sizeof(T) <= sizeof(int32_t))
        return IntToHex(uint64_t(uint32_t(Value)), Digits);
    else
        return IntToHex(uint64_t(Value), Digits);
}
