#include "platform/rtl/ShownText.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>
#include <string_view>

namespace {

template <class Char> std::basic_string<Char> Masked(const std::basic_string<Char>& text)
{
    static const std::string_view secretKeys[] = {"SET_PASSWORD", "PASSWORD=", "NAME_CRC=", "PASSWORD_CRC="};
    static const Char lineEnds[] = {Char('\r'), Char('\n'), Char(0)};
    std::basic_string<Char> masked = text;
    const std::basic_string_view<Char> whole = text;
    for (const std::string_view key : secretKeys) {
        const std::basic_string<Char> marker(key.begin(), key.end());
        for (size_t at = whole.find(marker); at != std::basic_string_view<Char>::npos;) {
            size_t start = at + marker.size();
            // The blank or "=" after SET_PASSWORD stays readable.
            if (marker.back() != Char('=') && start < whole.size() &&
                (whole[start] == Char(' ') || whole[start] == Char('=')))
                ++start;
            const size_t end = std::min(whole.find_first_of(lineEnds, start), whole.size());
            std::fill(masked.begin() + std::ptrdiff_t(std::min(start, end)),
                      masked.begin() + std::ptrdiff_t(end), Char('*'));
            // A key later in the same line would mask within what is masked
            // already: the search goes on after the line, so each character
            // is looked at a bounded number of times.
            at = whole.find(marker, std::max(at + 1, end));
        }
    }
    return masked;
}

bool TurnsTextAround(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C || c == 0x2028 || c == 0x2029;
}

bool ShownAsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || TurnsTextAround(c);
}

WideString Escape(char16_t c)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    if (c == '\r' || c == '\n' || c == '\t')
        return {u'\\', c == '\r' ? u'r' : c == '\n' ? u'n' : u't'};
    WideString escape = c < 0x100 ? u"\\x" : u"\\u";
    if (c >= 0x100) {
        escape += digits[(c >> 12) & 15];
        escape += digits[(c >> 8) & 15];
    }
    escape += digits[(c >> 4) & 15];
    escape += digits[c & 15];
    return escape;
}

// No character of the text takes more than this many bytes or units, and
// none shows as less than one: what lies beyond this much of a text is never
// looked at.
size_t LookedAt(TShownLines lines)
{
    return (lines == TShownLines::Kept ? ShownBoxTextLimit : ShownTextLimit) * 4 + 4;
}

template <class Char> bool IsLineEnd(Char c)
{
    return c == Char('\r') || c == Char('\n');
}

// The part of the text that is looked at, without the line end a whole text
// ends in; `beyond` when the text goes on after it.
template <class Char>
std::basic_string<Char> Beginning(const std::basic_string<Char>& text, TShownLines lines, bool& beyond)
{
    size_t end = std::min(text.size(), LookedAt(lines));
    beyond = end < text.size();
    if (!beyond)
        while (end > 0 && IsLineEnd(text[end - 1]))
            --end;
    return text.substr(0, end);
}

// `beyond`: the text goes on after `masked`.
WideString Shown(const WideString& masked, TShownLines lines, bool beyond)
{
    const bool keepLines = lines == TShownLines::Kept;
    const size_t room = keepLines ? ShownBoxTextLimit : ShownTextLimit;
    WideString shown;
    size_t lineCount = 1;
    bool cut = false;
    for (size_t i = 0; i < masked.size() && !cut; ++i) {
        const char16_t c = masked[i];
        if (keepLines && (c == '\n' || (c == '\r' && i + 1 < masked.size() && masked[i + 1] == '\n'))) {
            if (c == '\r')
                continue;
            if (++lineCount > ShownLineLimit || shown.size() >= room)
                cut = true;
            else
                shown += u'\n';
        } else if (ShownAsEscape(c)) {
            const WideString escape = Escape(c);
            // An escape is shown whole or not at all.
            if (shown.size() + escape.size() > room)
                cut = true;
            else
                shown += escape;
        } else if (shown.size() >= room) {
            cut = true;
        } else {
            shown += c;
        }
    }
    if (cut || beyond) {
        // Never half a pair of surrogates.
        if (!shown.empty() && shown.back() >= 0xD800 && shown.back() < 0xDC00)
            shown.pop_back();
        shown += u'\u2026';
    }
    return shown;
}

} // namespace

AnsiString MaskSecrets(const AnsiString& text)
{
    return Masked(text);
}

WideString ShownText(const AnsiString& text, TShownLines lines)
{
    bool beyond = false;
    return Shown(AnsiToWide(Masked(Beginning(text, lines, beyond))), lines, beyond);
}

WideString ShownText(const WideString& text, TShownLines lines)
{
    bool beyond = false;
    return Shown(Masked(Beginning(text, lines, beyond)), lines, beyond);
}

AnsiString ShownAnsiText(const AnsiString& text, TShownLines lines)
{
    WideString shown = ShownText(text, lines);
    // A code page without "…" cuts with three dots.
    if (!shown.empty() && shown.back() == u'\u2026') {
        bool lost = false;
        WideToCodePage(u"\u2026", CP_ACP, &lost);
        if (lost)
            shown.replace(shown.size() - 1, 1, u"...");
    }
    return WideToAnsi(shown);
}
