#include "localisation/LanguageNames.h"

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
