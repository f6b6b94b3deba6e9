#pragma once
// The sixteen languages of the user interface, one row each: everything the
// program knows of a language, read from here by every caller.
#include "platform/rtl/Types.h"
#include "widgets/core/UniTypes.h"

#include <array>
#include <string>

struct TLanguage {
    // The upper-case English name: the language files' key, the settings
    // file's value, the manual's name ("GERMAN").
    const char* Key;
    // The locale a Windows system set to the language has (0x0407) and its
    // ANSI code page: the 8-bit page labels, printer commands and INI files
    // are written in while the language is the interface's (1252; 1250 for
    // Polish and Hungarian, 1251 for Russian, 932 for Japanese ...).
    LCID Locale;
    UINT CodePage;
    // The language named in itself, as the "&Language" menu and the tool
    // bar's pop-up show it in every interface language ("Deutsch", "日本語").
    const char16_t* Name;
    // Its item in the "&Language" menu, its item in the tool bar's pop-up, and
    // their picture in the main window's small image list.
    const char* MainItem;
    const char* PopupItem;
    int ImageIndex;
    // The locale of the numbers, dates, times and key names the program shows
    // in the language, and of the toolkit's own windows ("de_DE").
    const char* DesktopLocale;
    // The toolkit's translation into the language, by the locale its file is
    // named for ("qtbase_de.qm"): the system's, else our own (Swedish, which
    // the system has none of). English needs none.
    const char* ToolkitTranslation;
};

inline constexpr int LanguageCount = 16;

// "ENGLISH" first, then the other fifteen in the order of the language files
// and of the menus.
inline constexpr std::array<TLanguage, LanguageCount> Languages = {{
    {"ENGLISH", 0x0409, 1252, u"English", "English2", "English1", 38, "en_US", nullptr},
    {"FRENCH", 0x040C, 1252, u"Fran\u00E7ais", "French2", "French1", 37, "fr_FR", "fr"},
    {"GERMAN", 0x0407, 1252, u"Deutsch", "German2", "German1", 36, "de_DE", "de"},
    {"SPANISH", 0x0C0A, 1252, u"Espa\u00F1ol", "Spanish2", "Spanish1", 39, "es_ES", "es"},
    {"ITALIAN", 0x0410, 1252, u"Italiano", "Italian2", "Italian1", 40, "it_IT", "it"},
    {"DUTCH", 0x0413, 1252, u"Nederlands", "Dutch2", "Dutch1", 41, "nl_NL", "nl"},
    {"SWEDISH", 0x041D, 1252, u"Svenska", "Swedish1", "Swedish2", 152, "sv_SE", "sv"},
    {"POLISH", 0x0415, 1250, u"Polski", "Polish2", "Polish1", 154, "pl_PL", "pl"},
    {"TURKISH", 0x041F, 1254, u"T\u00FCrk\u00E7e", "Turkish2", "Turkish1", 153, "tr_TR", "tr"},
    {"DANISH", 0x0406, 1252, u"Dansk", "Danish1", "Danish2", 155, "da_DK", "da"},
    // The toolkit's words as Brazil writes them: the system holds no
    // translation of the toolkit for Portugal's, and for buttons and file
    // dialogs the two differ little.
    {"PORTUGUESE", 0x0816, 1252, u"Portugu\u00EAs", "Portuguese1", "Portuguese", 203, "pt_PT", "pt_BR"},
    {"RUSSIAN", 0x0419, 1251, u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", "Russian2", "Russian1", 64,
     "ru_RU", "ru"},
    {"HUNGARIAN", 0x040E, 1250, u"Magyar", "Hungarian2", "Hungarian1", 119, "hu_HU", "hu"},
    {"CHINESE", 0x0804, 936, u"\u4E2D\u6587", "Chinese2", "Chinese1", 70, "zh_CN", "zh_CN"},
    {"KOREAN", 0x0412, 949, u"\uD55C\uAD6D\uC5B4", "Korean2", "Korean1", 85, "ko_KR", "ko"},
    {"JAPANESE", 0x0411, 932, u"\u65E5\u672C\u8A9E", "Japanese2", "Japanese1", 94, "ja_JP", "ja"},
}};

// The keys alone, in the same order, for the callers that walk the languages
// by name (the language files' tools).
inline constexpr std::array<const char*, LanguageCount> LanguageKeys = [] {
    std::array<const char*, LanguageCount> keys{};
    for (size_t i = 0; i < Languages.size(); ++i)
        keys[i] = Languages[i].Key;
    return keys;
}();

inline constexpr const char* EnglishLanguage = "ENGLISH";

// The row of one of the sixteen keys exactly as written ("GERMAN", not
// "German"); null for any other name.
const TLanguage* FindLanguage(const AnsiString& name);
// The row of the name when it is one of the sixteen keys, else English's: a
// name from a file never names other files.
const TLanguage& LanguageOf(const AnsiString& name);

// The language of a desktop locale's name as the environment gives it
// ("pl_PL.UTF-8", "de_AT@euro", "ja"): the row whose desktop locale has its
// language; null for a language that is none of the sixteen ("C", "fi_FI").
const TLanguage* LanguageOfLocaleName(const std::string& localeName);

// True for one of the sixteen keys exactly as written.
bool IsLanguageKey(const AnsiString& name);
// The name when it is one of the sixteen keys, else "ENGLISH".
AnsiString LanguageOrEnglish(const AnsiString& name);

// The locale and ANSI code page of a language (LanguageOf), English's for any
// other name.
LCID LanguageLocale(const AnsiString& name);
UINT LanguageCodePage(const AnsiString& name);
