#pragma once
// The sixteen languages of the user interface, by the upper-case English
// names that the language files use as keys, the settings file stores and
// the manuals are named by.
#include "platform/rtl/Types.h"

#include <array>

inline constexpr int LanguageCount = 16;

// "ENGLISH" first, then the other fifteen in the order of the language files.
extern const std::array<const char*, LanguageCount> LanguageKeys;

inline constexpr const char* EnglishLanguage = "ENGLISH";

// True for one of the sixteen keys exactly as written ("GERMAN", not "German").
bool IsLanguageKey(const AnsiString& name);
// The name when it is one of the sixteen keys, else "ENGLISH": a name from a
// file never names other files.
AnsiString LanguageOrEnglish(const AnsiString& name);
