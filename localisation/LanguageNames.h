#pragma once
// The sixteen languages of the user interface, by the upper-case English
// names that the language files use as keys, the settings file stores and
// the manuals are named by.
#include "platform/rtl/Types.h"
#include "widgets/core/UniTypes.h"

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

// The locale of a language as a Windows system set to it would have (0x0415
// for "POLISH"); English's (0x0409) for any other name.
LCID LanguageLocale(const AnsiString& name);
// The ANSI code page of that locale: the 8-bit code page labels, printer
// commands and INI files are written in while the language is the interface's
// (1250 for Polish and Hungarian, 1251 for Russian, 932 for Japanese ...).
UINT LanguageCodePage(const AnsiString& name);
