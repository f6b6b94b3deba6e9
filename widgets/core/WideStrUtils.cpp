// The wide string routines of the system utilities.
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/StrUtils.h"
#include "widgets/core/FormatStrings.h"
#include "widgets/core/WStrUtils.h"
#include "widgets/core/WideSysUtils.h"

#include <algorithm>

namespace {

// Asks the thread locale's CT_CTYPE1 classification for the one character and is true when any bit
// of Flags is set. IsWideCharAlphaNumeric relies on this by passing C1_ALPHA | C1_DIGIT, which
// matches either class. A failed lookup goes to Win32Check instead of being read as "no flags".
bool HasCharType(WideChar WC, WORD Flags)
{
    WORD type = 0;
    Win32Check(Uni_GetStringTypeExW(GetThreadLocale(), CT_CTYPE1, &WC, 1, &type));
    return (type & Flags) != 0;
}

// Any style other than tlbsLF and tlbsCR gets CR LF, including a value outside the listed cases.
const WideChar* BreakOf(TUniTextLineBreakStyle Style)
{
    switch (Style) {
    case tlbsLF:
        return u"\n";
    case tlbsCR:
        return u"\r";
    default:
        return u"\r\n";
    }
}

// The length of the line break at i (0 when there is none).
size_t BreakAt(const WideString& S, size_t i)
{
    // Requires i < S.size(). A CR followed by LF is one break of length 2, so in "a\r\nb" the call
    // at i = 1 gives 2 and the caller skips both units. A lone CR, an LF or U+2028 gives 1.
    switch (S[i]) {
    case u'\r':
        return i + 1 < S.size() && S[i + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case u'\x2028':
        return 1;
    default:
        return 0;
    }
}

bool IsWordBoundary(WideChar c)
{
    // The 0 stands for "no character", which callers pass for the start or end of the text, so a
    // match there counts as bounded.
    return c == 0 || IsWideCharSpace(c) || IsWideCharPunct(c);
}

} // namespace

WideString Uni_WideFormat(const WideString& Format, TVarRecs Args)
{
    return Uni_WideFmtStr(Format, Args);
}

WideString Uni_WideFormat(const WideString& Format, std::initializer_list<TVarRec> Args)
{
    return Uni_WideFmtStr(Format, TVarRecs(Args.begin(), Args.size()));
}

WideString Uni_WideFmtStr(const WideString& Format, TVarRecs Args)
{
    // Floating-point arguments are rewritten into the format before formatting, and Args goes
    // along with the rewritten format.
    const WideString format = ReplaceFloatingArgumentsInFormatString(Format, Args);
    constexpr size_t FirstSize = 4096;
    // Formats shorter than 3072 units first try a 4096-unit buffer. Longer ones start at their own
    // length, on the assumption that 4096 would rarely be enough.
    size_t size = format.size() < 3072 ? FirstSize : format.size();
    std::vector<WideChar> buffer;
    size_t length;
    if (format.size() < 3072) {
        buffer.resize(size);
        length =
            WideFormatBuf(buffer.data(), unsigned(size - 1), format.data(), unsigned(format.size()), Args);
    } else {
        // Setting length to size - 1 makes the loop double the buffer before the first call. For a
        // 5000-unit format, size becomes 10000 and formatting happens once at that size.
        length = size - 1; // the first attempt is skipped
    }
    // Output that fills the size - 1 units given to WideFormatBuf is taken as possibly cut off, so
    // the buffer doubles until the output is shorter. For example, 4095 units returned from a 4096
    // buffer cause a retry at 8192.
    while (length >= size - 1) {
        size *= 2;
        buffer.resize(size);
        length =
            WideFormatBuf(buffer.data(), unsigned(size - 1), format.data(), unsigned(format.size()), Args);
    }
    return WideString(buffer.data(), length);
}

unsigned Uni_WideFormatBuf(WideChar* Buffer, unsigned BufLen, const WideChar* Format, unsigned FmtLen,
                           TVarRecs Args)
{
    // Applies the same floating-point rewrite as Uni_WideFmtStr, but writes into the caller's
    // buffer with no retry. The result is whatever WideFormatBuf returns.
    const WideString format = ReplaceFloatingArgumentsInFormatString(WideString(Format, FmtLen), Args);
    return WideFormatBuf(Buffer, BufLen, format.data(), unsigned(format.size()), Args);
}

WideString Uni_WideUpperCase(const WideString& S)
{
    WideString result = S;
    // Converts the copy in place over its full length, including any embedded zeros.
    Uni_CharUpperBuffW(result.data(), DWORD(result.size()));
    return result;
}

WideString Uni_WideLowerCase(const WideString& S)
{
    WideString result = S;
    Uni_CharLowerBuffW(result.data(), DWORD(result.size()));
    return result;
}

WideChar UniWideLastChar(const WideString& S)
{
    // An empty string gives 0, the value IsWordBoundary treats as a boundary.
    return S.empty() ? WideChar(0) : S.back();
}

WideString Uni_WideStringReplace(const WideString& S, const WideString& OldPattern,
                                 const WideString& NewPattern, TReplaceFlags Flags, bool WholeWord)
{
    // An empty pattern would match at every position, so S comes back unchanged.
    if (OldPattern.empty())
        return S;
    const bool ignoreCase = Flags & rfIgnoreCase;
    // With rfIgnoreCase the search runs on upper-cased copies, but every appended piece is taken
    // from S, so text outside the replacements keeps its case. Positions found in searched are
    // used as indices into S.
    const WideString searched = ignoreCase ? Uni_WideUpperCase(S) : S;
    const WideString pattern = ignoreCase ? Uni_WideUpperCase(OldPattern) : OldPattern;
    WideString result;
    // rest is the first unit of S not yet copied into result.
    size_t rest = 0;
    for (;;) {
        const size_t found = searched.find(pattern, rest);
        if (found == WideString::npos) {
            result.append(S, rest);
            break;
        }
        const size_t end = found + pattern.size();
        if (WholeWord) {
            // When the match starts right at rest, the character before it is read from result.
            // That is the replacement just written, the end of a rejected match, or 0 at the very
            // start, so the boundary is judged against the output rather than S.
            const WideChar before = found == rest ? UniWideLastChar(result) : S[found - 1];
            const WideChar after = end < S.size() ? S[end] : WideChar(0);
            // A match not bounded on both sides is copied through unchanged, and the search
            // resumes after it. For "ab" whole-word in "xab ab", the match at 1 is rejected
            // because of 'x', and the one at 4 is replaced.
            if (!IsWordBoundary(before) || !IsWordBoundary(after)) {
                result.append(S, rest, end - rest);
                rest = end;
                continue;
            }
        }
        result.append(S, rest, found - rest);
        result += NewPattern;
        rest = end;
        // Without rfReplaceAll, only the first accepted match is replaced. Whole-word rejections
        // do not use up that one replacement.
        if (!(Flags & rfReplaceAll)) {
            result.append(S, rest);
            break;
        }
    }
    return result;
}

size_t UniAdjustLineBreaksLength(const WideString& S, TUniTextLineBreakStyle Style)
{
    // Every break counts as the style's break length, whatever its own length. "a\r\nb" converted
    // to tlbsLF gives 3, and to tlbsCRLF gives 4.
    const size_t breakLength = WStrLen(BreakOf(Style));
    size_t length = 0;
    for (size_t i = 0; i < S.size();) {
        const size_t br = BreakAt(S, i);
        length += br ? breakLength : 1;
        i += br ? br : 1;
    }
    return length;
}

WideString UniAdjustLineBreaks(const WideString& S, TUniTextLineBreakStyle Style)
{
    const WideChar* lineBreak = BreakOf(Style);
    WideString result;
    // Reserving the exact length computed by UniAdjustLineBreaksLength lets the loop append
    // without reallocating.
    result.reserve(UniAdjustLineBreaksLength(S, Style));
    for (size_t i = 0; i < S.size();) {
        // CR LF is consumed as one break, so converting CR LF text to the CR LF style does not
        // double the breaks. U+2028 also becomes the style's break.
        const size_t br = BreakAt(S, i);
        if (br) {
            result += lineBreak;
            i += br;
        } else {
            result += S[i++];
        }
    }
    return result;
}

WideString WideWrapText(const WideString& Line, const WideString& BreakStr, const WideString& BreakChars,
                        int MaxCol)
{
    // While a ' or " is open, neither BreakStr nor the break characters mark a break point.
    auto isQuote = [](WideChar c) { return c == u'\'' || c == u'"'; };
    auto isBreakChar = [&](WideChar c) { return BreakChars.find(c) != WideString::npos; };
    // 1-based positions, as the scan is described.
    const int lineLength = int(Line.size()), breakLength = int(BreakStr.size());
    auto at = [&](int pos) { return Line[size_t(pos - 1)]; };
    // col is the column on the current output line, linePos is where that line starts, and
    // breakPos is the last place a line may end (0 for none). quote holds u' ' when no quote is
    // open.
    int col = 1, pos = 1, linePos = 1, breakPos = 0;
    WideChar quote = u' ';
    bool existingBreak = false;
    WideString result;
    while (pos <= lineLength) {
        const WideChar current = at(pos);
        // When the whole of BreakStr follows (compared by WideSameText), pos moves to its last
        // unit and that unit becomes breakPos, so the existing break ends a line there.
        if (breakLength > 0 && current == BreakStr[0]) {
            if (quote == u' ') {
                existingBreak = WideSameText(BreakStr, Line.substr(size_t(pos - 1), size_t(breakLength)));
                if (existingBreak) {
                    pos += breakLength - 1;
                    breakPos = pos;
                }
            }
        } else if (isBreakChar(current)) {
            if (quote == u' ')
                breakPos = pos;
        } else if (isQuote(current)) {
            if (current == quote)
                quote = u' ';
            else if (quote == u' ')
                quote = current;
        }
        ++pos;
        ++col;
        // A line is cut after an existing break, or once col passes MaxCol and a break point lies
        // after linePos. No cut is made inside quotes. For "aaa bbb" with MaxCol 4, breakPos
        // becomes 4 at the space, and at col 5 "aaa " is emitted, then CR LF, then "bbb".
        if (!isQuote(quote) && (existingBreak || (col > MaxCol && breakPos > linePos))) {
            col = pos - breakPos;
            // Emits linePos through breakPos inclusive, so the break character stays at the end of
            // the line.
            result.append(Line, size_t(linePos - 1), size_t(breakPos - linePos + 1));
            if (!isQuote(current)) {
                // pos moves past any following break characters and CR LF pairs, so they are not
                // scanned as break points.
                while (pos <= lineLength) {
                    if (isBreakChar(at(pos)))
                        ++pos;
                    else if (pos + 1 <= lineLength && at(pos) == u'\r' && at(pos + 1) == u'\n')
                        pos += 2;
                    else
                        break;
                }
            }
            // No BreakStr is added after an existing break, nor when the scan has reached the last
            // character.
            if (!existingBreak && pos < lineLength)
                result += BreakStr;
            ++breakPos;
            linePos = breakPos;
            existingBreak = false;
        }
    }
    // Whatever remains after the last cut is appended as it is, however long it is.
    if (linePos <= lineLength)
        result.append(Line, size_t(linePos - 1));
    return result;
}

WideString WideWrapText(const WideString& Line, int MaxCol)
{
    // The default break string is CR LF, and the default break characters are space, hyphen and
    // tab.
    return WideWrapText(Line, u"\r\n", u" -\t", MaxCol);
}

int WidePosEx(const WideString& SubStr, const WideString& S, int Offset)
{
    return PosEx(SubStr, S, Offset);
}

int WideTextPos(const WideString& SubStr, const WideString& S)
{
    return WideTextPosEx(SubStr, S, 1);
}

int WideTextPosEx(const WideString& SubStr, const WideString& S, int Offset)
{
    // Case is ignored by upper-casing both strings, so the position is taken from the upper-cased
    // S.
    return PosEx(Uni_WideUpperCase(SubStr), Uni_WideUpperCase(S), Offset);
}

// P points to 0-terminated strings ended by an extra 0. For "ab\0c\0\0" the result is "ab\0c\0":
// each string's terminator is kept, but the final extra 0 is not. The do-while always takes the
// first string, so "\0\0" yields "\0".
WideString ExtractStringArrayStr(const WideChar* P)
{
    if (!P)
        return {};
    const WideChar* end = P;
    do
        end += WStrLen(end) + 1;
    while (*end != 0);
    return WideString(P, size_t(end - P));
}

// Reads up to the Separator or a 0. P moves past a Separator but stays on the terminating 0, so
// further calls at the end keep returning empty strings.
WideString ExtractStringFromStringArray(const WideChar*& P, WideChar Separator)
{
    if (!P)
        return {};
    const WideChar* end = P;
    while (*end != 0 && *end != Separator)
        ++end;
    WideString result(P, size_t(end - P));
    P = *end == Separator ? end + 1 : end;
    return result;
}

std::vector<WideString> ExtractStringsFromStringArray(const WideChar* P, WideChar Separator)
{
    std::vector<WideString> result;
    for (;;) {
        WideString item = ExtractStringFromStringArray(P, Separator);
        // An empty item ends the list, so an empty field also stops extraction: "a,,b" yields only
        // "a".
        if (item.empty())
            break;
        // Storage grows in steps of 256 items, not by the vector's own growth factor.
        if (result.size() == result.capacity())
            result.reserve(result.size() + 256);
        result.push_back(std::move(item));
    }
    return result;
}

bool IsWideCharMappableToAnsi(WideChar WC)
{
    return IsWideStringMappableToAnsi(WideString(1, WC));
}

bool IsWideStringMappableToAnsi(const WideString& WS)
{
    bool usedDefault = false;
    // The text is mappable only if converting it to CP_ACP needed no default character.
    WideToCodePage(WS, CP_ACP, &usedDefault);
    return !usedDefault;
}

bool IsRTF(const WideString& Value)
{
    // Matches "{\rtf" or "{urtf" in any case. A value shorter than five units cannot match.
    const WideString start = Uni_WideUpperCase(Value.substr(0, 5));
    return start == u"{\\RTF" || start == u"{URTF";
}

WideString ENG_US_FloatToStr(double Value)
{
    // Uses a copy of the global settings with '.' as the decimal separator, so the output does not
    // depend on the locale.
    TFormatSettings settings = FormatSettings;
    settings.DecimalSeparator = '.';
    return AnsiToWide(FloatToStr(Value, settings));
}

double ENG_US_StrToFloat(const WideString& S)
{
    TFormatSettings settings = FormatSettings;
    settings.DecimalSeparator = '.';
    const AnsiString text = WideToAnsi(S);
    double value;
    // The '.' form is tried first. If that fails and the locale's separator differs, the locale's
    // form is tried, so "1,5" still parses under a ',' locale. Otherwise the '.' attempt is
    // repeated so that it raises its error.
    if (TryStrToFloat(text, value, settings))
        return value;
    if (FormatSettings.DecimalSeparator != '.')
        return StrToFloat(text);
    return StrToFloat(text, settings); // raises the runtime's error
}

bool IsWideCharUpper(WideChar WC)
{
    return HasCharType(WC, C1_UPPER);
}

bool IsWideCharLower(WideChar WC)
{
    return HasCharType(WC, C1_LOWER);
}

bool IsWideCharDigit(WideChar WC)
{
    return HasCharType(WC, C1_DIGIT);
}

bool IsWideCharSpace(WideChar WC)
{
    return HasCharType(WC, C1_SPACE);
}

bool IsWideCharPunct(WideChar WC)
{
    return HasCharType(WC, C1_PUNCT);
}

bool IsWideCharCntrl(WideChar WC)
{
    return HasCharType(WC, C1_CNTRL);
}

bool IsWideCharBlank(WideChar WC)
{
    return HasCharType(WC, C1_BLANK);
}

bool IsWideCharXDigit(WideChar WC)
{
    return HasCharType(WC, C1_XDIGIT);
}

bool IsWideCharAlpha(WideChar WC)
{
    return HasCharType(WC, C1_ALPHA);
}

bool IsWideCharAlphaNumeric(WideChar WC)
{
    return HasCharType(WC, C1_ALPHA | C1_DIGIT);
}
