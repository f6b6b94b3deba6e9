// The wide text calls: comparison, character classes, case and currency
// formatting.
#include "platform/os/LastError.h"
#include "platform/rtl/AnsiStrings.h"
#include "widgets/core/UniApi.h"
#include "widgets/core/UniApiInternal.h"
#include "widgets/core/WStrUtils.h"

#include <QChar>

#include <algorithm>
#include <cstdint>

namespace {

// A null Text gives an empty string. A negative Count reads up to the terminating zero. Any other
// Count takes exactly that many units, zeros included.
WideString Counted(const WideChar* Text, int Count)
{
    if (!Text)
        return {};
    return Count < 0 ? WideString(Text) : WideString(Text, size_t(Count));
}

enum class TCase { Upper, Lower };

char32_t Changed(char32_t c, TCase to)
{
    return to == TCase::Upper ? QChar::toUpper(c) : QChar::toLower(c);
}

// In place, keeping the length: a character whose other case would need
// another number of code units stays as it is.
DWORD ChangeBuffer(WideChar* Str, DWORD Length, TCase to)
{
    // A null buffer changes nothing and reports 0. Otherwise the result is Length, whether or not
    // any unit changed.
    if (!Str)
        return 0;
    for (DWORD i = 0; i < Length; ++i) {
        const WideChar c = Str[i];
        // A high surrogate followed by a low one is converted as one code point. The pair is
        // rewritten only when the new code point again needs a pair, and i skips the low unit
        // either way.
        if (QChar::isHighSurrogate(c) && i + 1 < Length && QChar::isLowSurrogate(Str[i + 1])) {
            const char32_t changed = Changed(QChar::surrogateToUcs4(c, Str[i + 1]), to);
            if (QChar::requiresSurrogates(changed)) {
                Str[i] = QChar::highSurrogate(changed);
                Str[i + 1] = QChar::lowSurrogate(changed);
            }
            ++i;
            continue;
        }
        // A lone unit, including an unpaired surrogate, is replaced only when its other case fits
        // in one unit, so the length never changes.
        const char32_t changed = Changed(c, to);
        if (!QChar::requiresSurrogates(changed))
            Str[i] = WideChar(changed);
    }
    return Length;
}

WideChar* ChangeCase(WideChar* Str, TCase to)
{
    // A pointer value below 0x10000 is taken as a single character, not an address. Its case is
    // changed and the character comes back in the pointer value: 0x61 ('a') gives 0x41 with Upper.
    // Any other value is a zero-terminated string changed in place.
    const uintptr_t raw = reinterpret_cast<uintptr_t>(Str);
    if ((raw >> 16) == 0) {
        WideChar c = WideChar(raw & 0xFFFF);
        ChangeBuffer(&c, 1, to);
        return reinterpret_cast<WideChar*>(uintptr_t(c));
    }
    ChangeBuffer(Str, DWORD(WStrLen(Str)), to);
    return Str;
}

bool IsHexDigit(char32_t c)
{
    // The ASCII hex digits plus three further ranges in the 0xFF00 block.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26) || (c >= 0xFF41 && c <= 0xFF46);
}

WORD CharType1(char32_t c)
{
    // Unassigned code points get 0, without even C1_DEFINED. Every other character gets C1_DEFINED
    // plus each class it falls in, so flags combine: 'a' gives DEFINED, LOWER, XDIGIT and ALPHA,
    // and a tab gives DEFINED, SPACE, CNTRL and BLANK.
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_NotAssigned)
        return 0;
    WORD type = C1_DEFINED;
    if (QChar::isUpper(c))
        type |= C1_UPPER;
    if (QChar::isLower(c))
        type |= C1_LOWER;
    if (QChar::isDigit(c))
        type |= C1_DIGIT;
    if (QChar::isSpace(c))
        type |= C1_SPACE;
    if (QChar::isPunct(c) || QChar::isSymbol(c))
        type |= C1_PUNCT;
    if (category == QChar::Other_Control || category == QChar::Other_Format)
        type |= C1_CNTRL;
    if (c == u'\t' || category == QChar::Separator_Space)
        type |= C1_BLANK;
    if (IsHexDigit(c))
        type |= C1_XDIGIT;
    if (QChar::isLetter(c))
        type |= C1_ALPHA;
    return type;
}

// "[-]digits[.digits]"; false for anything else.
bool ParseNumber(const WideString& text, bool& negative, std::string& whole, std::string& fraction)
{
    size_t i = 0;
    // The sign is taken before the digits are checked, so "-" alone sets negative and still fails
    // below. "-12.345" gives negative, whole "12" and fraction "345". "5." and ".5" pass; "+5",
    // "1e3" and "" fail.
    negative = !text.empty() && text[0] == u'-';
    if (negative)
        ++i;
    whole.clear();
    fraction.clear();
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        whole += char(text[i++]);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            fraction += char(text[i++]);
    }
    return i == text.size() && !(whole.empty() && fraction.empty());
}

// Rounds whole.fraction to `digits` decimals, halves away from zero.
void RoundDecimal(std::string& whole, std::string& fraction, size_t digits)
{
    if (fraction.size() <= digits) {
        fraction.append(digits - fraction.size(), '0');
        return;
    }
    // Only the first dropped digit decides, so with 2 digits "0.994" becomes "0.99" and "0.995"
    // carries. The carry runs over whole and fraction together: whole "99" with fraction "995"
    // gives "9999", then "10000", which is split back into whole "100" and fraction "00". With 0
    // digits the fraction ends empty, and an empty whole that carries becomes "1".
    const bool up = fraction[digits] >= '5';
    fraction.resize(digits);
    if (!up)
        return;
    std::string all = whole + fraction;
    int i = int(all.size()) - 1;
    for (; i >= 0 && all[size_t(i)] == '9'; --i)
        all[size_t(i)] = '0';
    if (i < 0)
        all.insert(all.begin(), '1');
    else
        ++all[size_t(i)];
    whole = all.substr(0, all.size() - digits);
    fraction = all.substr(all.size() - digits);
}

// The integer digits with separators: each grouping digit is the size of the
// next group leftwards; the last one repeats unless it is 0.
WideString Grouped(const std::string& digits, UINT grouping, const WideString& separator)
{
    std::vector<size_t> sizes;
    // Each decimal digit of grouping is one group size. 32 gives sizes 3 then 2 (repeated), so
    // "1234567" becomes "12", "45", "567" joined by the separator. 30 drops the 0 and leaves 3
    // unrepeated, giving "1234" and "567". 0 gives no separator at all.
    for (char c : std::to_string(grouping))
        sizes.push_back(size_t(c - '0'));
    const bool repeat = sizes.back() != 0;
    if (!repeat)
        sizes.pop_back();
    WideString result;
    size_t end = digits.size(), group = 0;
    while (end > 0) {
        size_t size = group < sizes.size() ? sizes[group] : (repeat && !sizes.empty() ? sizes.back() : 0);
        // A size of 0, or one that covers all remaining digits, ends the loop with the leftmost
        // digits, so the result never starts with a separator. An empty digit string gives an
        // empty result.
        if (size == 0 || size >= end) {
            result.insert(0, WideString(digits.begin(), digits.begin() + long(end)));
            break;
        }
        result.insert(0,
                      separator + WideString(digits.begin() + long(end - size), digits.begin() + long(end)));
        end -= size;
        ++group;
    }
    return result;
}

// The sixteen negative and four positive currency layouts ("$" the symbol, "1" the number).
constexpr const char16_t* NegativeLayouts[] = {
    u"($1)", u"-$1",  u"$-1",  u"$1-",  u"(1$)", u"-1$",  u"1-$",   u"1$-",
    u"-1 $", u"-$ 1", u"1 $-", u"$ 1-", u"$ -1", u"1- $", u"($ 1)", u"(1 $)",
};
// These are indexed by NegativeOrder 0 to 15 and PositiveOrder 0 to 3. Uni_GetCurrencyFormatW
// checks both ranges before it looks a layout up.
constexpr const char16_t* PositiveLayouts[] = {u"$1", u"1$", u"$ 1", u"1 $"};

WideString LocaleItem(LCID locale, LCTYPE item)
{
    WideChar buffer[64];
    const int length = GetLocaleInfoW(locale, item, buffer, 64);
    // The returned count includes the terminating zero, which is dropped. A return of 0 gives an
    // empty string.
    return length > 0 ? WideString(buffer, size_t(length - 1)) : WideString();
}

UINT LocaleNumber(LCID locale, LCTYPE item)
{
    const WideString text = LocaleItem(locale, item);
    UINT value = 0;
    // Only the leading decimal digits count: "12" gives 12, and text that starts with anything
    // else gives 0.
    for (WideChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + UINT(c - u'0');
    }
    return value;
}

} // namespace

int Uni_CompareStringW(LCID, DWORD CmpFlags, const WideChar* String1, int Count1, const WideChar* String2,
                       int Count2)
{
    // The locale is not consulted. Of the flags only NORM_IGNORECASE is, choosing WideCompareText
    // over WideCompareStr. The sign of the order then maps onto the three CSTR values.
    if (!String1 || !String2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WideString a = Counted(String1, Count1), b = Counted(String2, Count2);
    const int order = (CmpFlags & NORM_IGNORECASE) ? WideCompareText(a, b) : WideCompareStr(a, b);
    return order < 0 ? CSTR_LESS_THAN : order > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

BOOL Uni_GetStringTypeExW(LCID, DWORD InfoType, const WideChar* SrcStr, int Count, WORD* CharType)
{
    // Only CT_CTYPE1 is handled. CharType must have room for one WORD per unit of the counted
    // text.
    if (InfoType != CT_CTYPE1) {
        SetLastError(ERROR_INVALID_FLAGS);
        return FALSE;
    }
    if (!SrcStr || !CharType) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const WideString text = Counted(SrcStr, Count);
    for (size_t i = 0; i < text.size(); ++i) {
        const WideChar c = text[i];
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1])) {
            // Both units of a pair describe the character they make.
            CharType[i] = CharType[i + 1] = CharType1(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            CharType[i] = CharType1(c);
        }
    }
    return TRUE;
}

WideChar* Uni_CharUpperW(WideChar* Str)
{
    return ChangeCase(Str, TCase::Upper);
}

WideChar* Uni_CharLowerW(WideChar* Str)
{
    return ChangeCase(Str, TCase::Lower);
}

DWORD Uni_CharUpperBuffW(WideChar* Str, DWORD Length)
{
    return ChangeBuffer(Str, Length, TCase::Upper);
}

DWORD Uni_CharLowerBuffW(WideChar* Str, DWORD Length)
{
    return ChangeBuffer(Str, Length, TCase::Lower);
}

int Uni_GetCurrencyFormatW(LCID Locale, DWORD Flags, const WideChar* Value, const CURRENCYFMTW* Format,
                           WideChar* CurrencyStr, int Size)
{
    bool negative;
    std::string whole, fraction;
    // The checks run left to right, so a null Value is rejected before it is made into a string.
    // An explicit Format with nonzero Flags is rejected too.
    if (!Value || Size < 0 || (Format && Flags != 0) || !ParseNumber(Value, negative, whole, fraction)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CURRENCYFMTW format;
    WideString decimal, thousand, symbol;
    if (Format) {
        format = *Format;
        decimal = Format->lpDecimalSep ? Format->lpDecimalSep : u"";
        thousand = Format->lpThousandSep ? Format->lpThousandSep : u"";
        symbol = Format->lpCurrencySymbol ? Format->lpCurrencySymbol : u"";
    } else {
        WideChar probe[8];
        // A zero-size query only tells whether the locale is known. The values themselves come
        // from LocaleNumber and LocaleItem.
        if (GetLocaleInfoW(Locale, LOCALE_SCURRENCY, probe, 0) == 0)
            return 0; // an unknown locale: the last error is set
        format.NumDigits = LocaleNumber(Locale, LOCALE_ICURRDIGITS);
        format.LeadingZero = LocaleNumber(Locale, LOCALE_ILZERO);
        format.Grouping = LocaleNumber(Locale, LOCALE_SMONGROUPING);
        format.NegativeOrder = LocaleNumber(Locale, LOCALE_INEGCURR);
        format.PositiveOrder = LocaleNumber(Locale, LOCALE_ICURRENCY);
        decimal = LocaleItem(Locale, LOCALE_SMONDECIMALSEP);
        thousand = LocaleItem(Locale, LOCALE_SMONTHOUSANDSEP);
        symbol = LocaleItem(Locale, LOCALE_SCURRENCY);
    }
    if (format.NumDigits > 9 || format.LeadingZero > 1 || format.NegativeOrder > 15 ||
        format.PositiveOrder > 3) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // From here on the code rounds, drops leading zeros, restores a single 0 when LeadingZero
    // asks, then clears the sign of a zero result. With NumDigits 2, "-0.004" rounds to whole "0"
    // and fraction "00". The whole then goes empty and, with LeadingZero 1, becomes "0". Nothing
    // is nonzero, so the positive layout is used.
    RoundDecimal(whole, fraction, format.NumDigits);
    // For an all-zero whole, find_first_not_of finds nothing, and min turns that into the length,
    // so every digit is erased.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (whole.empty() && format.LeadingZero)
        whole.assign(1, '0');
    if (negative && std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; }) &&
        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; }))
        negative = false; // nothing is left to be negative
    WideString number = Grouped(whole, format.Grouping, thousand);
    if (!fraction.empty())
        number += decimal + WideString(fraction.begin(), fraction.end());
    const WideString layout =
        negative ? NegativeLayouts[format.NegativeOrder] : PositiveLayouts[format.PositiveOrder];
    WideString text;
    // Only the layout's own characters are scanned, so a symbol or number containing '$' or '1' is
    // copied unchanged. NegativeOrder 1 ("-$1") with symbol "$" and number "1,234.50" gives
    // "-$1,234.50".
    for (WideChar c : layout) {
        if (c == u'$')
            text += symbol;
        else if (c == u'1')
            text += number;
        else
            text += c;
    }
    // Counts include the terminating zero. A Size of 0 asks for that count and writes nothing.
    // Otherwise the buffer must hold the whole text, or nothing is written.
    const int needed = int(text.size()) + 1;
    if (Size == 0)
        return needed;
    if (!CurrencyStr || Size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(text.begin(), text.end(), CurrencyStr);
    CurrencyStr[text.size()] = 0;
    return needed;
}
