#include "platform/rtl/Conversions.h"

#include "platform/os/CodePages.h"

namespace {

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

WideString AnsiToWide(const AnsiString& S)
{
    return CodePageToWide(S, CP_ACP);
}

AnsiString WideToAnsi(const WideString& S)
{
    return WideToCodePage(S, CP_ACP);
}

WideString CodePageToWide(const AnsiString& S, UINT CodePage)
{
    return MultiByteToWide(S, CodePage);
}

AnsiString WideToCodePage(const WideString& S, UINT CodePage, bool* UsedDefaultChar)
{
    return WideToMultiByte(S, CodePage, UsedDefaultChar);
}

AnsiString UTF8Encode(const WideString& S)
{
    AnsiString out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        char32_t c = S[i];
        if (IsHighSurrogate(c) && i + 1 < S.size() && IsLowSurrogate(S[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(S[++i]) - 0xDC00);
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

WideString UTF8Decode(const AnsiString& S)
{
    WideString out;
    out.reserve(S.size());
    const size_t n = S.size();
    auto byte = [&](size_t i) { return static_cast<unsigned char>(S[i]); };
    for (size_t i = 0; i < n;) {
        unsigned char b = byte(i);
        if (b < 0x80) {
            out += char16_t(b);
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte
        // (which rules out over-long forms and code points above U+10FFFF).
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0)
                lo = 0xA0;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0)
                lo = 0x90;
            if (b == 0xF4)
                hi = 0x8F;
        }
        bool valid = len != 0 && i + len <= n && byte(i + 1) >= lo && byte(i + 1) <= hi;
        for (size_t k = 2; valid && k < len; ++k)
            valid = IsContinuation(byte(i + k));
        if (!valid) {
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        char32_t c = b & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k)
            c = (c << 6) | (byte(i + k) & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += len;
    }
    return out;
}

AnsiString AnsiToUtf8(const AnsiString& S)
{
    return UTF8Encode(AnsiToWide(S));
}

AnsiString Utf8ToAnsi(const AnsiString& S)
{
    return WideToAnsi(UTF8Decode(S));
}
