/*
 * Looks rows up in the Languages table, by key or by a POSIX-style locale name. Lookups by key
 * fall back to the table's first row when the name is unknown, so LanguageOrEnglish,
 * LanguageLocale and LanguageCodePage always return a row's value.
 */
#include "localisation/LanguageNames.h"

#include <algorithm>

const TLanguage* FindLanguage(const AnsiString& name)
{
    const auto found = std::find_if(Languages.begin(), Languages.end(),
                                    [&](const TLanguage& language) { return name == language.Key; });
    return found == Languages.end() ? nullptr : &*found;
}

const TLanguage& LanguageOf(const AnsiString& name)
{
    const TLanguage* language = FindLanguage(name);
    // An unknown or empty name gives row 0.
    return language ? *language : Languages[0];
}

const TLanguage* LanguageOfLocaleName(const std::string& localeName)
{
    // The language is what comes before the territory, code set and modifier.
    const std::string language = localeName.substr(0, localeName.find_first_of("_.@"));
    if (language.empty())
        return nullptr;
    const auto found = std::find_if(Languages.begin(), Languages.end(), [&](const TLanguage& row) {
        const std::string desktop = row.DesktopLocale;
        // Only the part of the row's desktop locale before '_' is compared, and the first matching
        // row wins.
        return desktop.substr(0, desktop.find('_')) == language;
    });
    return found == Languages.end() ? nullptr : &*found;
}

bool IsLanguageKey(const AnsiString& name)
{
    return FindLanguage(name) != nullptr;
}

AnsiString LanguageOrEnglish(const AnsiString& name)
{
    return LanguageOf(name).Key;
}

LCID LanguageLocale(const AnsiString& name)
{
    return LanguageOf(name).Locale;
}

UINT LanguageCodePage(const AnsiString& name)
{
    return LanguageOf(name).CodePage;
}
