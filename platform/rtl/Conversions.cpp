#include "platform/rtl/Conversions.h"

#include "platform/os/CodePages.h"

#include <QString>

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

// Bytes handed to Qt's decoder at a time: its result stays in the cache
// until it is checked and copied.
constexpr size_t PieceBytes = 32 * 1024;

// The end of the piece that starts at From: about PieceBytes on, moved back
// to a byte that no valid sequence before it can include (one that is not a
// continuation byte, or one with no lead byte in the three before it). A
// piece so cut decodes as it would inside the whole text.
size_t PieceEnd(const unsigned char* bytes, size_t from, size_t n)
{
    if (n - from <= PieceBytes)
        return n;
    const size_t end = from + PieceBytes;
    for (size_t cut = end; cut > end - 4; --cut)
        if (!IsContinuation(bytes[cut]))
            return cut;
    return end;
}

// Decodes [p, end) by our rules, appending to Out.
void DecodeUtf8Piece(const unsigned char* p, const unsigned char* end, WideString& Out)
{
    const size_t start = Out.size();
    Out.resize(start + size_t(end - p)); // never more code units than bytes
    char16_t* out = Out.data() + start;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *out++ = char16_t(b);
            ++p;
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
        bool valid = len != 0 && size_t(end - p) >= len && p[1] >= lo && p[1] <= hi;
        for (size_t k = 2; valid && k < len; ++k)
            valid = IsContinuation(p[k]);
        if (!valid) {
            *out++ = char16_t(0xFFFD);
            ++p;
            continue;
        }
        char32_t c = b & (0xFF >> (len + 1));
        for (size_t k = 1; k < len; ++k)
            c = (c << 6) | (p[k] & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            *out++ = char16_t(0xD800 + (c >> 10));
            *out++ = char16_t(0xDC00 + (c & 0x3FF));
        } else {
            *out++ = char16_t(c);
        }
        p += len;
    }
    Out.resize(size_t(out - Out.data()));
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

WideString FirstCharacterOutsideCodePage(const WideString& S, UINT CodePage)
{
    auto held = [CodePage](const WideString& text) {
        return CodePageToWide(WideToCodePage(text, CodePage), CodePage) == text;
    };
    // The whole text first: most texts are held, and are converted once.
    if (held(S))
        return {};
    for (size_t i = 0; i < S.size();) {
        const bool pair =
            i + 1 < S.size() && S[i] >= 0xD800 && S[i] <= 0xDBFF && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF;
        const WideString character = S.substr(i, pair ? 2 : 1);
        if (!held(character))
            return character;
        i += character.size();
    }
    // Each character is held, yet not the whole (a double-byte page's
    // sequence formed across two): the text as a whole is refused.
    return S.substr(0, 1);
}

bool IsCodePageText(const AnsiString& S)
{
    if (std::all_of(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, S.data(), int(S.size()), nullptr, 0);
    if (length <= 0)
        return false;
    // A byte the page has no letter for reads as the C1 control of its
    // value (as on Windows): no text of the page holds one.
    WideString text(size_t(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, S.data(), int(S.size()), text.data(), length);
    return std::none_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x80 && c <= 0x9F; });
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
    // Qt's decoder takes the text a piece at a time: it is fast, and on valid
    // UTF-8 its result is ours. It marks what it finds fault with by U+FFFD;
    // a piece in which that appears is decoded again by our own rules (one
    // U+FFFD per bad byte, surrogates accepted), which also keep a U+FFFD
    // the text itself holds.
    const auto* bytes = reinterpret_cast<const unsigned char*>(S.data());
    const size_t n = S.size();
    WideString out;
    out.reserve(n);
    for (size_t from = 0; from < n;) {
        // Qt drops a byte-order mark at the start; here it is a character like any other.
        if (n - from >= 3 && bytes[from] == 0xEF && bytes[from + 1] == 0xBB && bytes[from + 2] == 0xBF) {
            out += u'\uFEFF';
            from += 3;
            continue;
        }
        const size_t to = PieceEnd(bytes, from, n);
        const QString piece = QString::fromUtf8(S.data() + from, qsizetype(to - from));
        if (piece.contains(QChar(0xFFFD)))
            DecodeUtf8Piece(bytes + from, bytes + to, out);
        else
            out.append(reinterpret_cast<const char16_t*>(piece.utf16()), size_t(piece.size()));
        from = to;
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
