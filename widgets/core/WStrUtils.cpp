/*
 * Null-terminated UTF-16 routines built on raw buffers. Buffers from WStrAlloc keep their byte
 * size in a 4-byte header just before the first character, and WStrBufSize and WStrDispose find it
 * by stepping back from the pointer. Every copy and append ends in CopyBounded, which stops at a
 * count or at the source's terminator and then writes a terminator. Comparisons go through
 * Uni_CompareStringW with the thread's locale, and case mapping goes through Uni_CharUpperBuffW
 * and Uni_CharLowerBuffW. SearchBuf walks candidate positions over a counted buffer in either
 * direction, with an optional whole-word rule built on IsWordDelimiter.
 */
#include "widgets/core/WStrUtils.h"

#include "widgets/core/LocaleInfo.h"
#include "widgets/core/UniApi.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t HeaderSize = sizeof(uint32_t);

uint32_t* Header(const WideChar* Str)
{
    // The header sits right before the characters, so this is meaningful only for pointers from
    // WStrAlloc or WStrNew.
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uintptr_t>(Str) - HeaderSize);
}

// Copies at most Max characters of Source and a terminator; returns the terminator.
WideChar* CopyBounded(WideChar* Dest, const WideChar* Source, size_t Max)
{
    // A null Source counts as empty, so Dest just gets a terminator. Dest must have room for Max +
    // 1 characters.
    size_t n = 0;
    if (Source)
        while (n < Max && Source[n])
            ++n;
    // This uses memmove, so Source and Dest may overlap.
    std::memmove(Dest, Source, n * sizeof(WideChar));
    Dest[n] = 0;
    return Dest + n;
}

int Compare(const WideChar* Str1, size_t Len1, const WideChar* Str2, size_t Len2, DWORD Flags)
{
    // The API answers 1, 2 or 3 for less, equal and greater, and subtracting 2 gives -1, 0 or 1.
    // Lengths are passed explicitly, which is how the L forms cut their strings.
    return Uni_CompareStringW(GetThreadLocale(), Flags, Str1, int(Len1), Str2, int(Len2)) - 2;
}

bool IsWordDelimiter(WideChar c)
{
    // Characters above 255 are never delimiters, so letters of other scripts count as word
    // characters.
    return c <= 255 && !((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'));
}

} // namespace

WideChar* WStrAlloc(size_t Size)
{
    // Size 10 gives 24 bytes, and WStrBufSize reads back (24 - 4) / 2 = 10.
    const size_t bytes = Size * sizeof(WideChar) + HeaderSize;
    auto* block = static_cast<uint32_t*>(std::malloc(bytes));
    if (!block)
        throw std::bad_alloc();
    *block = uint32_t(bytes);
    return reinterpret_cast<WideChar*>(block + 1);
}

size_t WStrBufSize(const WideChar* Str)
{
    return Str ? (*Header(Str) - HeaderSize) / sizeof(WideChar) : 0;
}

void WStrDispose(WideChar* Str)
{
    if (Str)
        std::free(Header(Str));
}

WideChar* WStrNew(const WideChar* Str)
{
    if (!Str)
        return nullptr;
    const size_t length = WStrLen(Str);
    WideChar* copy = WStrAlloc(length + 1);
    std::memcpy(copy, Str, (length + 1) * sizeof(WideChar));
    return copy;
}

size_t WStrLen(const WideChar* Str)
{
    size_t n = 0;
    if (Str)
        while (Str[n])
            ++n;
    return n;
}

WideChar* WStrEnd(WideChar* Str)
{
    return Str ? Str + WStrLen(Str) : nullptr;
}

const WideChar* WStrEnd(const WideChar* Str)
{
    return Str ? Str + WStrLen(Str) : nullptr;
}

WideChar* WStrMove(WideChar* Dest, const WideChar* Source, size_t Count)
{
    if (Count > 0)
        std::memmove(Dest, Source, Count * sizeof(WideChar));
    return Dest;
}

WideChar* WStrCopy(WideChar* Dest, const WideChar* Source, size_t DestSize)
{
    // DestSize counts the terminator, so DestSize 5 copies at most 4 characters and DestSize 0
    // writes nothing.
    if (DestSize > 0)
        CopyBounded(Dest, Source, DestSize - 1);
    return Dest;
}

WideChar* WStrLCopy(WideChar* Dest, const WideChar* Source, size_t MaxLen)
{
    CopyBounded(Dest, Source, MaxLen);
    return Dest;
}

WideChar* WStrPCopy(WideChar* Dest, const WideString& Source, size_t DestSize)
{
    return WStrCopy(Dest, Source.c_str(), DestSize);
}

WideChar* WStrPLCopy(WideChar* Dest, const WideString& Source, size_t MaxLen)
{
    return WStrLCopy(Dest, Source.c_str(), MaxLen);
}

WideChar* WStrECopy(WideChar* Dest, const WideChar* Source, size_t DestSize)
{
    if (DestSize == 0)
        return Dest;
    return CopyBounded(Dest, Source, DestSize - 1);
}

WideChar* WStrCat(WideChar* Dest, const WideChar* Source, size_t DestSize)
{
    if (DestSize > 0)
        WStrLCat(Dest, Source, DestSize - 1);
    return Dest;
}

WideChar* WStrLCat(WideChar* Dest, const WideChar* Source, size_t MaxLen)
{
    // MaxLen is the total length. With 3 characters in Dest and MaxLen 5, at most 2 are appended;
    // if Dest already holds MaxLen or more, nothing changes.
    const size_t length = WStrLen(Dest);
    if (length < MaxLen)
        CopyBounded(Dest + length, Source, MaxLen - length);
    return Dest;
}

const WideChar* WStrScan(const WideChar* Str, WideChar Chr)
{
    if (!Str)
        return nullptr;
    for (;; ++Str) {
        // The match is checked before the terminator, so Chr 0 returns the terminator's address.
        if (*Str == Chr)
            return Str;
        if (*Str == 0)
            return nullptr;
    }
}

const WideChar* WStrRScan(const WideChar* Str, WideChar Chr)
{
    if (!Str)
        return nullptr;
    const WideChar* found = nullptr;
    for (;; ++Str) {
        if (*Str == Chr)
            found = Str;
        if (*Str == 0)
            return found;
    }
}

const WideChar* WStrPos(const WideChar* Str, const WideChar* SubStr)
{
    if (!Str || !SubStr || !*Str || !*SubStr)
        return nullptr;
    const size_t length = WStrLen(Str), subLength = WStrLen(SubStr);
    // The bound keeps each comparison inside Str, trying each start from left to right.
    for (size_t i = 0; i + subLength <= length; ++i)
        if (std::char_traits<char16_t>::compare(Str + i, SubStr, subLength) == 0)
            return Str + i;
    return nullptr;
}

int WStrComp(const WideChar* Str1, const WideChar* Str2)
{
    return Compare(Str1, WStrLen(Str1), Str2, WStrLen(Str2), 0);
}

int WStrLComp(const WideChar* Str1, const WideChar* Str2, size_t MaxLen)
{
    return Compare(Str1, std::min(MaxLen, WStrLen(Str1)), Str2, std::min(MaxLen, WStrLen(Str2)), 0);
}

int WStrIComp(const WideChar* Str1, const WideChar* Str2)
{
    return Compare(Str1, WStrLen(Str1), Str2, WStrLen(Str2), NORM_IGNORECASE);
}

int WStrLIComp(const WideChar* Str1, const WideChar* Str2, size_t MaxLen)
{
    return Compare(Str1, std::min(MaxLen, WStrLen(Str1)), Str2, std::min(MaxLen, WStrLen(Str2)),
                   NORM_IGNORECASE);
}

WideChar* WStrUpper(WideChar* Str)
{
    if (Str)
        Uni_CharUpperBuffW(Str, DWORD(WStrLen(Str)));
    return Str;
}

WideChar* WStrLower(WideChar* Str)
{
    if (Str)
        Uni_CharLowerBuffW(Str, DWORD(WStrLen(Str)));
    return Str;
}

WideString WStrPas(const WideChar* Str)
{
    return Str ? WideString(Str) : WideString();
}

WideChar* WideLastChar(WideString& S)
{
    return S.empty() ? nullptr : &S.back();
}

WideString WideQuotedStr(const WideString& S, WideChar Quote)
{
    WideString result;
    result.reserve(S.size() + 2);
    result += Quote;
    for (WideChar c : S) {
        result += c;
        if (c == Quote)
            result += c;
    }
    result += Quote;
    return result;
}

WideString WideExtractQuotedStr(const WideChar*& Src, WideChar Quote)
{
    if (!Src || *Src != Quote)
        return {};
    WideString result;
    const WideChar* p = Src + 1;
    while (*p) {
        // A quote followed by another stands for one quote, and a lone quote ends the text and is
        // skipped. For example, 'a''b'x gives a'b and leaves Src at x.
        if (*p == Quote) {
            if (p[1] != Quote) {
                ++p;
                break;
            }
            ++p; // a doubled quote stands for one
        }
        result += *p++;
    }
    Src = p;
    return result;
}

WideString WideDequotedStr(const WideString& S, WideChar Quote)
{
    const WideChar* p = S.c_str();
    WideString result = WideExtractQuotedStr(p, Quote);
    // An empty quoted text such as '' also returns S unchanged, just as an unquoted S does.
    return result.empty() ? S : result;
}

const WideChar* SearchBuf(const WideChar* Buf, int BufLen, int SelStart, int SelLength,
                          const WideString& SearchString, TStringSearchOptions Options)
{
    const int length = int(SearchString.size());
    if (!Buf || BufLen <= 0 || length == 0)
        return nullptr;
    const bool down = Options & soDown;
    const int direction = down ? 1 : -1;
    int start, count;
    // Going down, candidates run from the end of the selection to the last start where the text
    // still fits. BufLen 10, SelStart 2, SelLength 1 and a 3-character text give start 3 and count
    // 5, which are positions 3 to 7.
    if (down) {
        start = SelStart + SelLength;
        count = BufLen - start - length + 1;
        if (count < 0 || int64_t(start) + count > BufLen)
            return nullptr;
    } else {
        // Going up, the first candidate ends where the selection starts, and every position down
        // to 0 is tried. SelStart 5 with a 2-character text gives positions 3, 2, 1 and 0.
        start = SelStart - length;
        count = start + 1;
    }
    if (start < 0 || start > BufLen)
        return nullptr;

    const bool matchCase = Options & soMatchCase;
    WideString text = SearchString;
    // Without soMatchCase the pattern is upper-cased once here and each buffer character as it is
    // read, so both sides compare in upper case.
    if (!matchCase)
        Uni_CharUpperBuffW(text.data(), DWORD(text.size()));
    auto at = [&](int i) -> WideChar {
        // Outside the buffer, at() yields 0 and delimiterAt() yields true, so both ends of the
        // buffer act as delimiters.
        if (i < 0 || i >= BufLen)
            return 0;
        WideChar c = Buf[i];
        if (!matchCase)
            Uni_CharUpperBuffW(&c, 1);
        return c;
    };
    auto delimiterAt = [&](int i) { return i < 0 || i >= BufLen || IsWordDelimiter(Buf[i]); };

    // Moves pos to the next word start in the search direction, each step
    // using up one candidate; false when none is left.
    auto nextWordStart = [&](int& pos) {
        // Going down, a word right after a delimiter is already at its start
        // (a word one character after where the search began).
        const bool atWordStart = down && delimiterAt(pos - 1);
        // Going down, the first loop skips the rest of the current word and the second skips the
        // delimiters after it. Going up, the roles swap: delimiters are skipped first, then the
        // word, stopping on the delimiter before it.
        while (!atWordStart && count > 0 && (down != delimiterAt(pos))) {
            pos += direction;
            --count;
        }
        while (count > 0 && !(down != delimiterAt(pos))) {
            pos += direction;
            --count;
        }
        if (down)
            return count > 0;
        // Going up, the word start is one after the delimiter reached; the
        // start of the buffer counts as one (a word at the very start).
        pos -= direction;
        ++count;
        return count > 0 && !delimiterAt(pos);
    };

    const bool wholeWord = Options & soWholeWord;
    int pos = start;
    while (count > 0) {
        // The first candidate is tried where it stands. After that, whole-word mode jumps from one
        // word start to the next instead of stepping one character at a time.
        if (wholeWord && pos != start && !nextWordStart(pos))
            break;
        // Keeps the compared range inside the buffer, wherever the steps left pos.
        if (pos >= 0 && pos + length <= BufLen) {
            int i = 0;
            while (i < length && at(pos + i) == text[size_t(i)])
                ++i;
            // In whole-word mode, the character after the match must be a delimiter or the end of
            // the buffer.
            if (i == length && (!wholeWord || delimiterAt(pos + length)))
                return Buf + pos;
        }
        pos += direction;
        --count;
    }
    return nullptr;
}
