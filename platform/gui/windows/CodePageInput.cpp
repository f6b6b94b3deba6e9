#include "platform/gui/windows/CodePageInput.h"

#include "platform/os/CodePages.h"

namespace {

TCharactersRefused& Handler()
{
    static TCharactersRefused handler;
    return handler;
}

bool IsPair(const WideString& text, size_t i)
{
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

// The characters of text one by one, a surrogate pair as one.
template <class Visit> void EachCharacter(const WideString& text, Visit visit)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = IsPair(text, i) ? 2 : 1;
        visit(text.substr(i, length));
        i += length;
    }
}

bool Contains(const WideString& list, const WideString& character)
{
    bool found = false;
    EachCharacter(list, [&](const WideString& c) { found = found || c == character; });
    return found;
}

} // namespace

TCharactersRefused SetCharactersRefusedHandler(TCharactersRefused Handler_)
{
    TCharactersRefused before = std::move(Handler());
    Handler() = std::move(Handler_);
    return before;
}

WideString CharactersToRefuse(const WideString& Text)
{
    return Handler() ? CharactersOutsideCodePage(Text) : WideString();
}

WideString CharactersOutsideCodePage(const WideString& Text)
{
    bool lost = false;
    WideToMultiByte(Text, CP_ACP, &lost);
    if (!lost)
        return {};
    WideString refused;
    EachCharacter(Text, [&](const WideString& c) {
        bool used = false;
        WideToMultiByte(c, CP_ACP, &used);
        if (used && !Contains(refused, c))
            refused += c;
    });
    return refused;
}

WideString WithoutCharacters(const WideString& Text, const WideString& Refused)
{
    WideString kept;
    EachCharacter(Text, [&](const WideString& c) {
        if (!Contains(Refused, c))
            kept += c;
    });
    return kept;
}

void ReportRefusedCharacters(HWND Wnd, const WideString& Characters)
{
    if (Handler() && !Characters.empty())
        Handler()(Wnd, Characters);
}
