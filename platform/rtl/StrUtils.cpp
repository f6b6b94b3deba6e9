/*
 * Pascal-style string helpers over AnsiString and WideString, where positions count from 1 and 0
 * means not found. One template in the anonymous namespace holds each operation, and the public
 * overloads only pick the string type. Case folding and comparison touch ASCII letters only.
 * Indexes and counts out of range are clamped or give an empty result or no change, never an
 * exception.
 */
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cstring>

namespace {

template <class Str> bool IsBlank(typename Str::value_type c)
{
    // Every unit up to and including space, control characters too, counts as blank; the unsigned
    // cast keeps a byte above 127 from reading as negative and so as blank.
    return static_cast<std::make_unsigned_t<typename Str::value_type>>(c) <= ' ';
}

template <class Str> Str TrimImpl(const Str& S, bool left, bool right)
{
    size_t first = 0, last = S.size();
    if (left)
        while (first < last && IsBlank<Str>(S[first]))
            ++first;
    if (right)
        while (last > first && IsBlank<Str>(S[last - 1]))
            --last;
    return S.substr(first, last - first);
}

template <class Str> int PosFrom(const Str& SubStr, const Str& S, int Offset)
{
    // An empty SubStr, or an Offset before 1 or past the end, finds nothing. Example: PosFrom("b",
    // "abc", 2) searches from index 1 and returns 2.
    if (SubStr.empty() || Offset < 1 || size_t(Offset) > S.size())
        return 0;
    size_t found = S.find(SubStr, size_t(Offset - 1));
    return found == Str::npos ? 0 : int(found) + 1;
}

template <class Str> Str CopyImpl(const Str& S, int Index, int Count)
{
    // An Index before 1 reads from the start without shortening Count: Copy("abcd", 0, 2) gives
    // "ab".
    if (Index < 1)
        Index = 1;
    if (Count <= 0 || size_t(Index) > S.size())
        return Str();
    // substr stops at the end of S, so a Count past it gives the rest.
    return S.substr(size_t(Index - 1), size_t(Count));
}

template <class Str> void DeleteImpl(Str& S, int Index, int Count)
{
    if (Index < 1 || size_t(Index) > S.size() || Count <= 0)
        return;
    S.erase(size_t(Index - 1), size_t(Count));
}

template <class Str> void InsertImpl(const Str& Source, Str& S, int Index)
{
    // An Index before 1 inserts at the front; one past the end or beyond appends.
    size_t at = Index < 1 ? 0 : std::min(size_t(Index - 1), S.size());
    S.insert(at, Source);
}

int UpperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

} // namespace

AnsiString Trim(const AnsiString& S)
{
    return TrimImpl(S, true, true);
}

AnsiString TrimLeft(const AnsiString& S)
{
    return TrimImpl(S, true, false);
}

AnsiString TrimRight(const AnsiString& S)
{
    return TrimImpl(S, false, true);
}

WideString Trim(const WideString& S)
{
    return TrimImpl(S, true, true);
}

WideString TrimLeft(const WideString& S)
{
    return TrimImpl(S, true, false);
}

WideString TrimRight(const WideString& S)
{
    return TrimImpl(S, false, true);
}

AnsiString UpperCase(const AnsiString& S)
{
    AnsiString result = S;
    for (char& c : result)
        c = char(UpperAscii(static_cast<unsigned char>(c)));
    return result;
}

AnsiString LowerCase(const AnsiString& S)
{
    AnsiString result = S;
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return result;
}

int CompareStr(const AnsiString& S1, const AnsiString& S2)
{
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        int d = int(static_cast<unsigned char>(S1[i])) - int(static_cast<unsigned char>(S2[i]));
        if (d != 0)
            return d;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    return int(S1.size()) - int(S2.size());
}

int CompareText(const AnsiString& S1, const AnsiString& S2)
{
    size_t n = std::min(S1.size(), S2.size());
    for (size_t i = 0; i < n; ++i) {
        // Both sides are upper-cased for ASCII only, so 'a' equals 'A' while bytes above 127
        // compare by value.
        int d = UpperAscii(static_cast<unsigned char>(S1[i])) - UpperAscii(static_cast<unsigned char>(S2[i]));
        if (d != 0)
            return d;
    }
    return int(S1.size()) - int(S2.size());
}

bool SameText(const AnsiString& S1, const AnsiString& S2)
{
    // The length check settles unequal sizes without scanning.
    return S1.size() == S2.size() && CompareText(S1, S2) == 0;
}

int Pos(const AnsiString& SubStr, const AnsiString& S)
{
    return PosFrom(SubStr, S, 1);
}

int Pos(const WideString& SubStr, const WideString& S)
{
    return PosFrom(SubStr, S, 1);
}

int PosEx(const AnsiString& SubStr, const AnsiString& S, int Offset)
{
    return PosFrom(SubStr, S, Offset);
}

int PosEx(const WideString& SubStr, const WideString& S, int Offset)
{
    return PosFrom(SubStr, S, Offset);
}

AnsiString Copy(const AnsiString& S, int Index, int Count)
{
    return CopyImpl(S, Index, Count);
}

WideString Copy(const WideString& S, int Index, int Count)
{
    return CopyImpl(S, Index, Count);
}

void Delete(AnsiString& S, int Index, int Count)
{
    DeleteImpl(S, Index, Count);
}

void Delete(WideString& S, int Index, int Count)
{
    DeleteImpl(S, Index, Count);
}

void Insert(const AnsiString& Source, AnsiString& S, int Index)
{
    InsertImpl(Source, S, Index);
}

void Insert(const WideString& Source, WideString& S, int Index)
{
    InsertImpl(Source, S, Index);
}

AnsiString StringOfChar(char Ch, int Count)
{
    return Count > 0 ? AnsiString(size_t(Count), Ch) : AnsiString();
}

WideString StringOfChar(WideChar Ch, int Count)
{
    return Count > 0 ? WideString(size_t(Count), Ch) : WideString();
}

int LastDelimiter(const AnsiString& Delimiters, const AnsiString& S)
{
    // The 1-based position of the last byte of S that is in Delimiters, or 0.
    size_t found = S.find_last_of(Delimiters);
    return found == AnsiString::npos ? 0 : int(found) + 1;
}

bool IsDelimiter(const AnsiString& Delimiters, const AnsiString& S, int Index)
{
    if (Index < 1 || size_t(Index) > S.size())
        return false;
    return Delimiters.find(S[size_t(Index - 1)]) != AnsiString::npos;
}

AnsiString QuotedStr(const AnsiString& S)
{
    return AnsiQuotedStr(S, '\'');
}

AnsiString AnsiQuotedStr(const AnsiString& S, char Quote)
{
    // Each quote inside is doubled: "it's" becomes 'it''s'.
    AnsiString result(1, Quote);
    for (char c : S) {
        result += c;
        if (c == Quote)
            result += Quote;
    }
    result += Quote;
    return result;
}

AnsiString AnsiExtractQuotedStr(const char*& Src, char Quote)
{
    // Src must point at the opening quote; otherwise nothing is read and Src stays where it was.
    if (!Src || *Src != Quote || Quote == '\0')
        return AnsiString();
    const char* p = Src + 1;
    AnsiString result;
    for (;;) {
        const char* q = std::strchr(p, Quote);
        if (!q) {
            // No closing quote: the class library takes the last character
            // for one.
            const char* end = p + std::strlen(p);
            if (end > p)
                result.append(p, size_t(end - p - 1));
            Src = end;
            return result;
        }
        result.append(p, size_t(q - p));
        // A doubled quote stands for one quote, and the scan goes on after both.
        if (q[1] == Quote) {
            result += Quote;
            p = q + 2;
            continue;
        }
        // Src is left just past the closing quote, so a caller can read on from there.
        Src = q + 1;
        return result;
    }
}

AnsiString AnsiDequotedStr(const AnsiString& S, char Quote)
{
    const char* p = S.c_str();
    AnsiString result = AnsiExtractQuotedStr(p, Quote);
    // An empty result, whether S was not quoted or quoted nothing, gives back S unchanged.
    return result.empty() ? S : result;
}

void WipeSecret(AnsiString& secret)
{
    // Writing through a volatile pointer keeps the zeroing from being optimised away before the
    // clear.
    volatile char* bytes = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        bytes[i] = 0;
    secret.clear();
}

void WipeSecret(WideString& secret)
{
    volatile char16_t* units = secret.data();
    for (size_t i = 0; i < secret.size(); ++i)
        units[i] = 0;
    secret.clear();
}
