/*
 * Helpers treat UTF-16 text as characters, counting a surrogate pair as one, through IsPair,
 * EachCharacter and CodePoint. CharactersOutsideCodePage converts text to the ANSI code page and
 * collects the characters that could not be held. A process-wide handler, stored in a
 * function-local static, decides whether such characters are refused at all;
 * ReportRefusedCharacters passes them to it.
 */
#include "platform/gui/windows/CodePageInput.h"

#include "platform/os/CodePages.h"

#include <string_view>
#include <unordered_set>

namespace {

TCharactersRefused& Handler()
{
    static TCharactersRefused handler;
    return handler;
}

bool IsPair(std::u16string_view text, size_t i)
{
    // A pair is a high surrogate in D800–DBFF followed by a low one in DC00–DFFF; a lone surrogate
    // counts as one character by itself.
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

// The characters of text one by one, a surrogate pair as one.
template <class Visit> void EachCharacter(std::u16string_view text, Visit visit)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = IsPair(text, i) ? 2 : 1;
        visit(text.substr(i, length));
        i += length;
    }
}

char32_t CodePoint(std::u16string_view character)
{
    if (character.size() == 2)
        return 0x10000 + ((char32_t(character[0]) - 0xD800) << 10) + (char32_t(character[1]) - 0xDC00);
    return character[0];
}

} // namespace

TCharactersRefused SetCharactersRefusedHandler(TCharactersRefused Handler_)
{
    // The old handler is moved out before the new one is stored, so the caller gets it back.
    TCharactersRefused before = std::move(Handler());
    Handler() = std::move(Handler_);
    return before;
}

std::vector<WideString> TextCharacters(const WideString& Text)
{
    std::vector<WideString> characters;
    EachCharacter(Text, [&](std::u16string_view character) { characters.emplace_back(character); });
    return characters;
}

WideString CharactersToRefuse(const WideString& Text)
{
    return Handler() ? CharactersOutsideCodePage(Text) : WideString();
}

WideString CharactersOutsideCodePage(const WideString& Text)
{
    bool lost = false;
    // The whole text is converted first; when nothing is lost, the per-character pass is skipped.
    WideToMultiByte(Text, CP_ACP, &lost);
    if (!lost)
        return {};
    // Each character is put to the code page once, however often it comes,
    // so that the check stays linear in the text.
    std::unordered_set<char32_t> asked;
    WideString refused;
    EachCharacter(Text, [&](std::u16string_view c) {
        // insert reports false for a code point already seen, so each refused character is listed
        // once.
        if (!asked.insert(CodePoint(c)).second)
            return;
        bool used = false;
        WideToMultiByte(c, CP_ACP, &used);
        if (used)
            refused += c;
    });
    return refused;
}

WideString WithoutCharacters(const WideString& Text, const WideString& Refused)
{
    std::unordered_set<char32_t> refused;
    // Refused is matched by code point, so a pair is removed only as a whole.
    EachCharacter(Refused, [&](std::u16string_view c) { refused.insert(CodePoint(c)); });
    WideString kept;
    kept.reserve(Text.size());
    EachCharacter(Text, [&](std::u16string_view c) {
        if (!refused.count(CodePoint(c)))
            kept += c;
    });
    return kept;
}

size_t CharacterCount(const WideString& Text)
{
    size_t count = 0;
    EachCharacter(Text, [&](std::u16string_view) { ++count; });
    return count;
}

WideString FirstCharacters(const WideString& Text, size_t Count)
{
    size_t end = 0;
    // With "a", a surrogate pair and "b" as the text and Count 2, end becomes 3, so the pair stays
    // whole.
    for (size_t taken = 0; taken < Count && end < Text.size(); ++taken)
        end += IsPair(Text, end) ? 2 : 1;
    return Text.substr(0, end);
}

void ReportRefusedCharacters(HWND Wnd, const WideString& Characters)
{
    // The handler is not called when none is installed or when there is nothing to report.
    if (Handler() && !Characters.empty())
        Handler()(Wnd, Characters);
}
