/*
 * Parses and prints integers. Every reader goes through ParseInteger, which accepts leading
 * spaces, a sign and a "$", "x" or "0x" hex prefix and reports failure by returning false; the
 * StrTo functions then raise EConvertError quoting the text, and the Def ones return the default.
 * UIntToStr and IntToHex build digits from the low end, and IntToStr adds the sign.
 */
#include "platform/rtl/IntConv.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysConst.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads S into an integer of `bits` bits (32 or 64).
bool ParseInteger(const AnsiString& S, int bits, int64_t& Value)
{
    size_t i = 0, n = S.size();
    // Only leading spaces are skipped; trailing spaces, tabs or any other non-digit make the text
    // invalid.
    while (i < n && S[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (S[i] == '-' || S[i] == '+'))
        negative = S[i++] == '-';
    bool hex = false;
    if (i < n && (S[i] == '$' || S[i] == 'x' || S[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Empty text, or a sign or prefix with nothing after it, fails.
    if (i >= n)
        return false;
    const uint64_t unsignedMax = bits == 64 ? UINT64_MAX : UINT32_MAX;
    // Decimal text must fit the signed range; -2^(bits-1) is allowed.
    const uint64_t signedLimit = (uint64_t(1) << (bits - 1)) - (negative ? 0 : 1);
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        int digit = hex ? HexDigit(S[i]) : (S[i] >= '0' && S[i] <= '9' ? S[i] - '0' : -1);
        if (digit < 0)
            return false;
        unsigned base = hex ? 16 : 10;
        uint64_t limit = hex ? unsignedMax : signedLimit;
        // Decimal text is held to the signed limit and hex to the unsigned one: for 32 bits
        // "2147483648" fails at its last digit, since 214748364 > (2147483647 - 8) / 10, while
        // "-2147483648" passes with limit 2147483648.
        if (magnitude > (limit - uint64_t(digit)) / base)
            return false;
        magnitude = magnitude * base + uint64_t(digit);
    }
    if (negative)
        magnitude = uint64_t(0) - magnitude;
    // Hex text may use the full unsigned range and wraps into the signed type, so a 32-bit
    // "$FFFFFFFF" gives -1 and "-$1" gives -1.
    Value = bits == 64 ? int64_t(magnitude) : int64_t(int32_t(uint32_t(magnitude)));
    return true;
}

[[noreturn]] void InvalidInteger(const AnsiString& S)
{
    RaiseConvertError(SInvalidInteger, S);
}

} // namespace

bool TryStrToInt(const AnsiString& S, int& Value)
{
    int64_t v;
    if (!ParseInteger(S, 32, v))
        return false;
    // ParseInteger already kept the value within 32 bits, so this narrowing is exact.
    Value = int(v);
    return true;
}

bool TryStrToInt64(const AnsiString& S, int64_t& Value)
{
    return ParseInteger(S, 64, Value);
}

int StrToInt(const AnsiString& S)
{
    int v;
    if (!TryStrToInt(S, v))
        InvalidInteger(S);
    return v;
}

int64_t StrToInt64(const AnsiString& S)
{
    int64_t v;
    if (!TryStrToInt64(S, v))
        InvalidInteger(S);
    return v;
}

int StrToIntDef(const AnsiString& S, int Default)
{
    int v;
    return TryStrToInt(S, v) ? v : Default;
}

int64_t StrToInt64Def(const AnsiString& S, int64_t Default)
{
    int64_t v;
    return TryStrToInt64(S, v) ? v : Default;
}

AnsiString IntToStr(int64_t Value)
{
    return Value < 0 ? "-" + UIntToStr(uint64_t(0) - uint64_t(Value)) : UIntToStr(uint64_t(Value));
}

AnsiString UIntToStr(uint64_t Value)
{
    // Twenty digits cover any uint64_t; the buffer is filled from its end, and the do-while makes
    // 0 give "0".
    char buf[24];
    char* p = buf + sizeof buf;
    do {
        *--p = char('0' + Value % 10);
        Value /= 10;
    } while (Value);
    return AnsiString(p, size_t(buf + sizeof buf - p));
}

AnsiString IntToHex(uint64_t Value, int Digits)
{
    static const char hex[] = "0123456789ABCDEF";
    AnsiString result;
    do {
        result.insert(result.begin(), hex[Value & 15]);
        Value >>= 4;
    } while (Value);
    // Digits is a minimum, never a limit: IntToHex(255, 1) is still "FF", and 0 with Digits 0 is
    // "0".
    if (Digits > int(result.size()))
        result.insert(0, size_t(Digits) - result.size(), '0');
    return result;
}
