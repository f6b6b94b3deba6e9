#include "localisation/LanguageNames.h"

#include "widgets/core/WideConversions.h"

#include <algorithm>

const std::array<const char*, LanguageCount> LanguageKeys = {
    "ENGLISH", "FRENCH", "GERMAN",     "SPANISH", "ITALIAN",   "DUTCH",   "SWEDISH", "POLISH",
    "TURKISH", "DANISH", "PORTUGUESE", "RUSSIAN", "HUNGARIAN", "CHINESE", "KOREAN",  "JAPANESE"};

bool IsLanguageKey(const AnsiString& name)
{
    return std::any_of(LanguageKeys.begin(), LanguageKeys.end(),
                       [&](const char* key) { return name == key; });
}

AnsiString LanguageOrEnglish(const AnsiString& name)
{
    return IsLanguageKey(name) ? name : AnsiString(EnglishLanguage);
}

LCID LanguageLocale(const AnsiString& name)
{
    // In the order of LanguageKeys.
    static constexpr std::array<LCID, LanguageCount> Locales = {
        0x0409, 0x040C, 0x0407, 0x0C0A, 0x0410, 0x0413, 0x041D, 0x0415,
        0x041F, 0x0406, 0x0816, 0x0419, 0x040E, 0x0804, 0x0412, 0x0411};
    for (size_t i = 0; i < LanguageKeys.size(); ++i)
        if (name == LanguageKeys[i])
            return Locales[i];
    return Locales[0];
}

UINT LanguageCodePage(const AnsiString& name)
{
    return LCIDToCodePage(LanguageLocale(name));
}
