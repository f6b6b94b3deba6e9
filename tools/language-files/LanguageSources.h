#pragma once
// The language files as the repository keeps them, one folder per language
// (resources/language/<LANGUAGE>/<window>.ini, UTF-8), and how the program's
// own files (one per window, every language in it, UTF-16) are made of them.
//
//  - ENGLISH/<window>.ini holds every section the language-file writer makes
//    of the window, with its English text: the master, made by the writer.
//  - <LANGUAGE>/<window>.ini holds the sections a translator fills: those the
//    reader applies and that have an English text. Each has the English text
//    the translation was made from ("ENGLISH=") and the translation
//    ("GERMAN="), empty until translated.
#include "platform/os/IniDocument.h"
#include "platform/rtl/Types.h"

#include <optional>
#include <string>
#include <vector>

// One text of a window, as the writer finds it.
struct TSourceText {
    AnsiString Section;
    WideString English;
    // The reader applies it and it has an English text: a translator fills it.
    bool Translatable = false;
    // What the text is, for its translators: the window, the kind of control,
    // the room it has ("NOTE=" in the master, after the English text).
    WideString Note;
};

struct TSourceWindow {
    AnsiString Name;
    std::vector<TSourceText> Texts;
};

// The accelerators of one menu: the sections of its items' captions, and the
// captions of its items that are never translated.
struct TMenuGroup {
    AnsiString Menu;
    std::vector<AnsiString> Sections;
    std::vector<WideString> FixedCaptions;
};

// A source file: UTF-8 (with or without its byte-order mark). Nothing when
// there is none.
std::optional<TIniDocument> ReadSourceFile(const std::string& path);

// The notes written by hand beside the windows' own (notes/<window>.ini in
// the folder, key "NOTE" of each section): what a word means where the
// English alone leaves it open. They are added to the windows' notes.
void AddHandNotes(const std::string& folder, std::vector<TSourceWindow>& windows);

// Writes the master of every window, each text with its note and the hand
// notes, and brings every language's files up to it: new texts come in empty, texts gone go, translations
// stay (with the English they were made from), and a window gone loses its files. Files whose content would
// not change are not touched. Returns the files written or removed.
std::vector<std::string> WriteSources(const std::string& folder, const std::vector<TSourceWindow>& windows);

// The windows the master holds, in name order, with their texts in order
// (Translatable is not known there and stays false).
std::vector<TSourceWindow> ReadMaster(const std::string& folder);

// The program's language file of one window: every section of the master,
// and in each the sixteen keys, "ENGLISH" to "JAPANESE", with the texts the
// language folders hold ("" where none; the English name of a language item,
// which is the language's own name, for every language). UTF-16 with a
// byte-order mark.
TIniDocument BuildLanguageFile(const std::string& folder, const TSourceWindow& master);

// Whether a section is the caption of a language's item in the language
// menus ("German2 Caption"): a language is named in itself, the same in every
// language (TLanguage::Name), so translators never see these sections and
// every language's key holds the name.
bool IsLanguageNameSection(const AnsiString& section);

// The languages "Language.ini" offers (value "TRUE"), besides English.
std::vector<AnsiString> OfferedLanguages(const std::string& languageIni);

struct TSourceProblem {
    AnsiString Language, Window, Section;
    std::string What;
};

struct TSourceCheck {
    std::vector<TSourceProblem> Problems;
    // Per language besides English: texts to translate and texts translated.
    std::vector<std::pair<AnsiString, std::pair<int, int>>> Progress;
};

// Checks the source folder against the windows: the master is what the
// writer makes of them; every language's files have exactly the texts to
// translate; no translation changes a placeholder ("%d", "%s"), a printer
// keyword or file name, a number, the blanks at either end or the "&"
// accelerator of its English text; the accelerators of each menu stay distinct; and every
// offered language has every text translated from the current English.
TSourceCheck CheckSources(const std::string& folder, const std::vector<TSourceWindow>& windows,
                          const std::vector<TMenuGroup>& menus, const std::vector<AnsiString>& offered);

// The parts of a text a translation must keep as they are: placeholders,
// printer keywords ("SET_FAX_MODE", "@YEAR@"), file names; in order.
std::vector<std::u16string> KeptTokens(const WideString& text);
// The accelerator letter of a caption (the character after a single "&"),
// upper case; 0 for none. `count` gets the number of single "&".
char16_t Accelerator(const WideString& caption, int* count = nullptr);
