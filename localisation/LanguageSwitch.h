#pragma once
// Choosing the language of the whole user interface: the sixteen items of
// the main window's "&Language" menu and of the tool bar's language pop-up,
// which of them are offered ("Language\Language.ini"), the switch that
// re-reads every window's language file, and the manual of the language.
#include "platform/rtl/Types.h"

#include <functional>
#include <string>
#include <vector>

class QString;
class TComponent;
class TCustomForm;

// The windows whose language files carry the message tables.
inline constexpr const char* MessageTextsWindow = "FormParameters";
inline constexpr const char* ParameterNamesWindow = "FormDiagnostics";

// The file that says which languages are offered: section "Language", one key
// per language, offered when its value is "TRUE" exactly.
inline constexpr const char* OfferedLanguagesFile = "Language\\Language.ini";

// A window that shows texts it made itself from the message tables (the
// rows of a report, the lines of a list) makes them anew for a language
// switch: LanguageChanged is called once every window's file and both
// tables are read.
class TLanguageFollower {
public:
    virtual ~TLanguageFollower() = default;
    virtual void LanguageChanged() = 0;
};

// Makes `language` (one of the sixteen keys; any other name means "ENGLISH")
// current and applies it to every window the application owns, label windows
// included; then the windows that follow it (TLanguageFollower) make their
// own texts anew. Choosing the current language again re-reads every file.
// The windows not made yet take it when they are made (ApplyLanguageToNewWindow);
// the message tables their files carry are read at once all the same.
void ChangeLanguage(const AnsiString& language);

// Loads the toolkit's own texts (the buttons of message boxes: Yes, No,
// Cancel, OK; the file dialogs' labels; the names of keys) in `language`, in
// place of those of the language before; English needs none. False when the
// language has no toolkit translation that is there: the toolkit then speaks
// English.
bool LoadToolkitTexts(const AnsiString& language);
// The file of the toolkit's translation into `locale` ("de", a locale of
// TLanguage::ToolkitTranslation): the system's when it has one, else our own
// (compiled in from resources/language); empty when neither is there.
QString ToolkitTranslationFile(const char* locale);

// Makes the program's locale that of `language` (its desktop locale): the
// numbers, dates and times the program shows, the names of keys in its menus,
// and what the toolkit's own windows show (file sizes, dates, file types).
// Files and printers never read it. English's for any other name.
void UseLanguageLocale(const AnsiString& language);

// Message `index` in each language the message file holds a text of it for,
// by the locale a desktop entry names the language by ("de", "zh_CN";
// DesktopEntryLocale), English left out: for texts the desktop shows outside
// the program, in the desktop's language.
struct TMessageTranslation {
    std::string Locale;
    WideString Text;
};
std::vector<TMessageTranslation> MessageTranslations(int index);
// The language alone ("de", "pt"), which serves every country that speaks it;
// Chinese with its country, which says the script ("zh_CN": simplified).
std::string DesktopEntryLocale(const char* desktopLocale);

// Applies the current language to a window made after start, unless that is
// English, which its layout already holds.
void ApplyLanguageToNewWindow(TCustomForm* window);

// Shows both menu items of each language that "Language.ini" offers; English
// is always there. Items are only ever shown here, never hidden.
void LoadLanguageMenus(TComponent* mainForm);
// True when the language's items are offered (English always is).
bool LanguageOffered(TComponent* mainForm, const AnsiString& language);

// The manual of the current language, "<LANGUAGE>_Manual.chm" in the data
// folder, else "English_Manual.chm"; opened as a document by the desktop's
// program for its type. Nothing happens when neither exists. False when none
// was opened.
bool OpenManual();
// How a manual is opened (the desktop's opener; tests put their own).
extern std::function<bool(const std::string& path)> OpenDocument;
