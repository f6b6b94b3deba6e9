/*
 * Changes the case of, and compares, ANSI and UTF-16 text. Wide text is mapped one code point at a
 * time through QChar, joining surrogate pairs. ANSI text in a single-byte code page goes through
 * 256-entry tables built per thread from that same mapping; other code pages round-trip through
 * UTF-16. Comparisons convert to UTF-16 and use per-thread English (United States) collators,
 * breaking ties by code values. StringReplace relies on AnsiUpperCase for its case-insensitive
 * search.
 */
#include "platform/rtl/AnsiStrings.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"

#include <QChar>
#include <QCollator>
#include <QLocale>
#include <QString>

#include <array>

namespace {

enum class TCase { Upper, Lower };

char32_t ChangeCase(char32_t c, TCase to)
{
    return to == TCase::Upper ? QChar::toUpper(c) : QChar::toLower(c);
}

WideString WideCase(const WideString& S, TCase to)
{
    WideString out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        char16_t c = S[i];
        // A high surrogate followed by a low one is mapped as one code point; an unpaired
        // surrogate is mapped on its own.
        if (QChar::isHighSurrogate(c) && i + 1 < S.size() && QChar::isLowSurrogate(S[i + 1])) {
            char32_t changed = ChangeCase(QChar::surrogateToUcs4(c, S[i + 1]), to);
            if (QChar::requiresSurrogates(changed)) {
                out += QChar::highSurrogate(changed);
                out += QChar::lowSurrogate(changed);
            } else {
                out += char16_t(changed);
            }
            ++i;
        } else {
            out += char16_t(ChangeCase(c, to));
        }
    }
    return out;
}

// Byte-for-byte case tables of a single-byte ANSI code page.
struct TCaseTables {
    UINT CodePage = 0;
    bool SingleByte = false;
    std::array<unsigned char, 256> Upper{}, Lower{};
};

// Only the last page asked for is cached per thread; asking for a different page rebuilds the
// tables. A byte keeps itself when its other case does not map back to exactly one byte without
// the default character; in Windows-1252, 0xE9 maps up to 0xC9.
const TCaseTables& CaseTables(UINT page)
{
    thread_local TCaseTables tables;
    if (tables.CodePage == page)
        return tables;
    tables.CodePage = page;
    CPINFO info{};
    tables.SingleByte = GetCPInfo(page, &info) && info.MaxCharSize == 1;
    for (int b = 0; b < 256; ++b) {
        tables.Upper[size_t(b)] = tables.Lower[size_t(b)] = static_cast<unsigned char>(b);
        if (!tables.SingleByte)
            continue;
        WideString wide = CodePageToWide(AnsiString(1, char(b)), page);
        if (wide.size() != 1)
            continue;
        for (TCase to : {TCase::Upper, TCase::Lower}) {
            bool usedDefault = false;
            AnsiString back = WideToCodePage(WideCase(wide, to), page, &usedDefault);
            if (back.size() == 1 && !usedDefault)
                (to == TCase::Upper ? tables.Upper : tables.Lower)[size_t(b)] =
                    static_cast<unsigned char>(back[0]);
        }
    }
    return tables;
}

// Text in a page that is not single-byte goes through UTF-16. If the changed text needs the
// default character, the result falls back to UpperCase or LowerCase of the original text.
AnsiString AnsiCase(const AnsiString& S, TCase to, UINT page)
{
    const TCaseTables& tables = CaseTables(page);
    if (!tables.SingleByte) {
        // A double-byte page: through UTF-16, keeping the text when the code
        // page cannot hold the changed one.
        bool usedDefault = false;
        AnsiString changed = WideToCodePage(WideCase(CodePageToWide(S, page), to), page, &usedDefault);
        if (!usedDefault)
            return changed;
        return to == TCase::Upper ? UpperCase(S) : LowerCase(S);
    }
    const auto& table = to == TCase::Upper ? tables.Upper : tables.Lower;
    AnsiString out = S;
    for (char& c : out)
        c = char(table[static_cast<unsigned char>(c)]);
    return out;
}

QCollator& Collator(bool ignoreCase)
{
    thread_local QCollator caseSensitive = [] {
        QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    thread_local QCollator caseInsensitive = [] {
        QCollator c(QLocale(QLocale::English, QLocale::UnitedStates));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return ignoreCase ? caseInsensitive : caseSensitive;
}

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

// The collator decides first. Texts that collate equal are then ordered by code values (after
// upper-casing when case is ignored), so 0 comes back only for texts that are equal.
int CollateWide(const WideString& S1, const WideString& S2, bool ignoreCase)
{
    QString a = QString::fromStdU16String(S1), b = QString::fromStdU16String(S2);
    int order = Sign(Collator(ignoreCase).compare(a, b));
    if (order != 0)
        return order;
    if (ignoreCase) {
        a = a.toUpper();
        b = b.toUpper();
    }
    return Sign(QString::compare(a, b, Qt::CaseSensitive));
}

} // namespace

AnsiString AnsiUpperCase(const AnsiString& S)
{
    return AnsiCase(S, TCase::Upper, GetACP());
}

AnsiString AnsiLowerCase(const AnsiString& S)
{
    return AnsiCase(S, TCase::Lower, GetACP());
}

AnsiString CodePageLowerCase(const AnsiString& S, UINT CodePage)
{
    return AnsiCase(S, TCase::Lower, CodePage == CP_ACP ? GetACP() : CodePage);
}

int AnsiCompareStr(const AnsiString& S1, const AnsiString& S2)
{
    return CollateWide(AnsiToWide(S1), AnsiToWide(S2), false);
}

int AnsiCompareText(const AnsiString& S1, const AnsiString& S2)
{
    return CollateWide(AnsiToWide(S1), AnsiToWide(S2), true);
}

bool AnsiSameStr(const AnsiString& S1, const AnsiString& S2)
{
    return S1 == S2;
}

bool AnsiSameText(const AnsiString& S1, const AnsiString& S2)
{
    return AnsiCompareText(S1, S2) == 0;
}

WideString WideUpperCase(const WideString& S)
{
    return WideCase(S, TCase::Upper);
}

WideString WideLowerCase(const WideString& S)
{
    return WideCase(S, TCase::Lower);
}

int WideCompareStr(const WideString& S1, const WideString& S2)
{
    return CollateWide(S1, S2, false);
}

int WideCompareText(const WideString& S1, const WideString& S2)
{
    return CollateWide(S1, S2, true);
}

bool WideSameStr(const WideString& S1, const WideString& S2)
{
    return S1 == S2;
}

bool WideSameText(const WideString& S1, const WideString& S2)
{
    return WideCompareText(S1, S2) == 0;
}

AnsiString StringReplace(const AnsiString& S, const AnsiString& OldPattern, const AnsiString& NewPattern,
                         TReplaceFlags Flags)
{
    if (OldPattern.empty())
        return S;
    const bool ignoreCase = Flags & rfIgnoreCase;
    // The search runs in the upper-cased copy, and offsets found there are used to cut from S.
    const AnsiString search = ignoreCase ? AnsiUpperCase(S) : S;
    const AnsiString pattern = ignoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
    AnsiString result;
    size_t from = 0;
    // from moves past each replacement, so inserted text is never searched. For example, "aXbX"
    // with "x" replaced by "-" under rfIgnoreCase and rfReplaceAll finds offsets 1 and 3 and gives
    // "a-b-".
    while (from <= S.size()) {
        size_t found = search.find(pattern, from);
        if (found == AnsiString::npos)
            break;
        result.append(S, from, found - from);
        result += NewPattern;
        from = found + pattern.size();
        if (!(Flags & rfReplaceAll))
            break;
    }
    // Appends the text after the last match; nothing is appended when the last match ended the
    // string.
    if (from < S.size())
        result.append(S, from, AnsiString::npos);
    return result;
}
