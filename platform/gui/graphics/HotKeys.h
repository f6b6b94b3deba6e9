#pragma once
// Hot-key marks in captions, menu texts and drawn text, one rule for all:
// "&x" marks x as the hot key, "&&" stands for one "&", and a lone "&" at the
// end is dropped. Works on 8-bit, UTF-16 and Qt strings alike.
#include "platform/os/WinTypes.h"
#include "platform/rtl/Types.h"

#include <cctype>
#include <cstddef>

// The text without its marks. Marked, when given, gets the index in the result
// of the last marked character (the one drawn underlined), First that of the
// first one (the hot key); -1 when none.
template <class S> S StripHotkeyMarks(const S& Text, int* Marked = nullptr, int* First = nullptr)
{
    using C = typename S::value_type;
    S out;
    int first = -1, last = -1;
    const auto size = std::size_t(Text.size());
    for (std::size_t i = 0; i < size; ++i) {
        if (Text[i] == C(u'&')) {
            if (i + 1 == size)
                break;
            ++i;
            if (Text[i] != C(u'&')) {
                last = int(out.size());
                if (first < 0)
                    first = last;
            }
        }
        out += Text[i];
    }
    if (Marked)
        *Marked = last;
    if (First)
        *First = first;
    return out;
}

// The caption without its marks ("&&" stays one "&").
inline AnsiString StripHotkey(const AnsiString& Text)
{
    return StripHotkeyMarks(Text);
}

// The hot-key character of a caption ("&File" -> "F"); empty when none.
inline AnsiString GetHotKey(const AnsiString& Text)
{
    int first = -1;
    const AnsiString stripped = StripHotkeyMarks(Text, nullptr, &first);
    return first < 0 ? AnsiString() : AnsiString(1, stripped[size_t(first)]);
}

// True when the key is the caption's hot key (compared without case).
inline bool IsAccel(WORD VK, const AnsiString& Str)
{
    const AnsiString hot = GetHotKey(Str);
    return hot.size() == 1 &&
           std::toupper(static_cast<unsigned char>(hot[0])) == std::toupper(int(VK & 0xFF));
}
