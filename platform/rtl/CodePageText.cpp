#include "platform/rtl/CodePageText.h"

#include "platform/rtl/Conversions.h"

bool AnsiCodePageHolds(const WideString& S)
{
    // The way back shows what was lost: the page has no "best fit", so a
    // character it lacks comes back as its default character.
    return AnsiToWide(WideToAnsi(S)) == S;
}

WideString FirstCharacterOutsideAnsiCodePage(const WideString& S)
{
    for (size_t i = 0; i < S.size();) {
        const bool pair =
            S[i] >= 0xD800 && S[i] <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF;
        WideString character = S.substr(i, pair ? 2 : 1);
        if (!AnsiCodePageHolds(character))
            return character;
        i += character.size();
    }
    return WideString();
}
