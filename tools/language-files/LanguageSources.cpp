/*
 * Keeps the repository's language folders in step with the program's windows and builds the
 * program's own language files from them. WriteSources writes each window's English master and
 * brings every language's file in line with it, keeping the translations the old files hold.
 * ReadMaster reads the master back, and BuildLanguageFile merges it with every language folder
 * into one UTF-16 file per window. CheckSources compares the master with the windows, then reads
 * every language's files and collects problems and per-language progress. All reads go through
 * ReadSourceFile, and every write goes through SaveIfChanged, so a file is rewritten only when its
 * bytes would differ.
 */
#include "tools/language-files/LanguageSources.h"

#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "platform/os/FileReplace.h"
#include "platform/rtl/Conversions.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Written at the start of every file SourceText makes, and put in front of a file read without it.
// SaveIfChanged compares whole files, so it has to be part of the text.
const std::string Utf8Mark = "\xEF\xBB\xBF";
// The key of a note for translators, in the master and in the notes files.
const char* const NoteKey = "NOTE";
// A folder beside the language folders, holding per-window notes written by hand. RemoveGone is
// never run on it.
const char* const NotesFolder = "notes";

// Reads in binary, so SaveIfChanged compares exactly the bytes that would be written, byte-order
// mark and line ends included.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Utf8(const WideString& text)
{
    return QString::fromStdU16String(text).toStdString();
}

// A value as the file holds it, whole (the program's reader would cut it).
WideString Value(const TIniDocument& file, const AnsiString& section, const char* key)
{
    // A section or key that is missing reads as an empty text, so callers cannot tell a missing
    // key from an empty one.
    return file.Read<char16_t>(AnsiToWide(section), AnsiToWide(key)).value_or(WideString());
}

// For example, folder "lang", language "GERMAN" and window "Main" give lang/GERMAN/Main.ini.
fs::path SourcePath(const std::string& folder, const char* language, const AnsiString& window)
{
    return fs::path(folder) / language / (window + ".ini");
}

// The text of a source file: header comment lines, then each section with
// its keys, a blank line between sections.
struct TSourceSection {
    AnsiString Section;
    std::vector<std::pair<const char*, WideString>> Values;
};

// Each header line "x" becomes "; x". Every section, the first one too, starts after a blank line,
// and each value is passed through StoredLanguageValue before it is turned into UTF-8.
std::string SourceText(const std::vector<std::string>& header, const std::vector<TSourceSection>& sections)
{
    std::string text = Utf8Mark;
    for (const std::string& line : header)
        text += "; " + line + "\n";
    for (const TSourceSection& section : sections) {
        text += "\n[" + section.Section + "]\n";
        for (const auto& [key, value] : section.Values)
            text += std::string(key) + "=" + Utf8(StoredLanguageValue(section.Section, value)) + "\n";
    }
    return text;
}

// Writes the file when its content changes; true when it did.
bool SaveIfChanged(const fs::path& path, const std::string& text, std::vector<std::string>& changed)
{
    // A file whose bytes already equal the text is left alone, so a run that changes nothing
    // writes nothing and reports nothing. A failed write throws and stops the whole run.
    if (fs::exists(path) && ReadBytes(path) == text)
        return false;
    fs::create_directories(path.parent_path());
    if (!ReplaceFileContents(path.string(), text))
        throw std::runtime_error("cannot write " + path.string());
    changed.push_back(path.string());
    return true;
}

// Removes the files of a language folder whose window is no longer there.
void RemoveGone(const fs::path& folder, const std::set<AnsiString>& windows,
                std::vector<std::string>& changed)
{
    // A language folder that does not exist yet has nothing to remove.
    if (!fs::is_directory(folder))
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".ini" && !windows.count(entry.path().stem().string())) {
            fs::remove(entry.path());
            changed.push_back(entry.path().string());
        }
}

std::vector<std::string> MasterHeader(const AnsiString& window)
{
    return {"The English texts of the window " + window +
                ", as the program's language-file writer finds them.",
            "Made by \"varnimo-language-files write\": change the window, not this file."};
}

std::vector<std::string> LanguageHeader(const AnsiString& language, const AnsiString& window)
{
    return {language + " texts of the window " + window + ". Write the " + language + " text after \"" +
                language + "=\".",
            "\"ENGLISH=\" is the text it translates: leave it as it is. ../README.md says what must stay "
            "unchanged."};
}

const QRegularExpression& KeptPattern()
{
    // One compiled pattern, shared by KeptTokens and HasEnglishWords. It is case-insensitive, so
    // the keyword branch also matches a lower-case word joined by underscores, such as
    // "file_name", and "%D" counts as a placeholder like "%d".
    static const QRegularExpression pattern(
        // Placeholders of formatted texts.
        "%%|%(?:\\d+:)?-?\\d*(?:\\.\\d+)?[dsuxXfgemnp]"
        // Printer keywords and label placeholders.
        "|\\b[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+\\b|@[A-Z_]+@"
        // File names.
        "|\\b[\\w.-]+\\.(?:vnl|txt|ini|bmp|chm|out|exe|log|cap|trc|jpg)\\b",
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The languages whose script is not the Latin one English is written in.
constexpr std::array<const char*, 4> OtherScriptLanguages = {"RUSSIAN", "CHINESE", "KOREAN", "JAPANESE"};

// Whether a text holds an English word a translation would change: not only
// kept tokens, codes in capitals, numbers, addresses and names.
bool HasEnglishWords(const WideString& english)
{
    // The kept tokens, e-mail addresses, links, the listed names and measures such as "5 mm" are
    // removed first. A word must then have two lower-case letters in a row: "OK" and "Ok" have
    // none, while "Port" has "ort".
    static const QRegularExpression kept(
        KeptPattern().pattern() +
            "|\\S+@\\S+|https?://\\S+|\\b(?:Varnimo|Zelt|Brellam|Arial Unicode MS|TrueType|Ethernet|Ping)\\b"
            "|\\b\\d*\\s*(?:mm|ms|cm|px)\\b",
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression word("[A-Za-z]*[a-z][a-z]+");
    return word.match(QString::fromStdU16String(english).remove(kept)).hasMatch();
}

// A text as a meaning: without its accelerator, the end's blanks and dots,
// and case.
std::u16string Plain(const WideString& text)
{
    // "(&F)" goes whole, and so does a single "&" that is not followed by another "&". For "&&",
    // only the second one goes, which leaves a single "&".
    static const QRegularExpression accelerator("\\(&.\\)|&(?!&)");
    // For example, "  Save as...:" becomes "Save as" before it is made lower case.
    static const QRegularExpression ends("^[\\s.:]+|[\\s.:]+$");
    return QString::fromStdU16String(text).remove(accelerator).remove(ends).toLower().toStdU16String();
}

// The words of a text that carry its meaning, spelt one way.
std::set<QString> Words(const std::u16string& plain)
{
    // Small words are dropped, and "centre" is spelt "center", so that "Top of Label" and "Align
    // to top of label" give sets that std::includes can compare.
    static const std::set<QString> small = {"a", "an", "the", "of", "on", "in", "to", "at", "by", "for"};
    std::set<QString> words;
    for (QString word :
         QString::fromStdU16String(plain).split(QRegularExpression("[^\\w]+"), Qt::SkipEmptyParts)) {
        word.replace("centre", "center");
        if (!small.count(word))
            words.insert(word);
    }
    return words;
}

// Whether English texts are one meaning said shorter or longer: the words
// of each among those of the longest ("Top of Label", "Align to top of
// label"), an abbreviation of it ("Lang", "Language") or the same words but
// for their endings ("Centre Vertical", "Centre vertically").
bool OneMeaning(const std::map<std::u16string, AnsiString>& english)
{
    // Only letters and digits are compared, so blanks and marks do not count toward length or
    // prefixes.
    auto letters = [](const std::u16string& text) {
        std::u16string kept;
        for (char16_t c : text)
            if (QChar(c).isLetterOrNumber())
                kept += c;
        return kept;
    };
    std::u16string longest, longestPlain;
    // The longest text is measured in letters and digits. On a tie, the first in the map's order
    // wins, because the test is a strict ">".
    for (const auto& [plain, section] : english)
        if (letters(plain).size() > longest.size()) {
            longest = letters(plain);
            longestPlain = plain;
        }
    const std::set<QString> longestWords = Words(longestPlain);
    for (const auto& [plain, section] : english) {
        const std::u16string shorter = letters(plain);
        // Marks and numbers ("#", "-", "?") say nothing of a meaning.
        if (shorter.empty() || shorter.find_first_not_of(u"0123456789") == std::u16string::npos)
            continue;
        const std::set<QString> words = Words(plain);
        // This also passes the longest text itself, since every set includes itself.
        if (std::includes(longestWords.begin(), longestWords.end(), words.begin(), words.end()))
            continue;
        // Texts with different first letters can be neither an abbreviation nor an ending variant,
        // so they differ in meaning.
        if (shorter[0] != longest[0])
            return false;
        size_t same = 0;
        while (same < shorter.size() && shorter[same] == longest[same])
            ++same;
        // Same word with a different ending: "centrevertical" against "centrevertically" shares
        // all 14 letters, and 14+2 >= 14. A shared prefix shorter than 4 letters does not count.
        if (same + 2 >= shorter.size() && same >= 4)
            continue;
        // Otherwise the shorter text must be a subsequence of the longest: "qty" is found in order
        // in "quantity". "dayname" against "dayofweek" fails at "n", so "Day name" and "Day of
        // week" differ.
        size_t at = 0;
        for (char16_t c : shorter) {
            at = longest.find(c, at);
            if (at == std::u16string::npos)
                return false;
            ++at;
        }
    }
    return true;
}

// A caption cut short to fit a tool button of the main tool bars: it
// abbreviates a text said in full elsewhere.
bool Abbreviated(const TSourceText& text)
{
    // Only the note says so, so a caption without that phrase in its note (the hand notes
    // included) is treated as said in full.
    return text.Note.find(u"a 32-pixel button") != WideString::npos;
}

size_t LeadingBlanks(const WideString& text)
{
    // A text made only of blanks counts all of its length as leading blanks. The same holds for
    // trailing blanks, so "  " gives 2 and 2, and an empty text gives 0 and 0.
    return text.find_first_not_of(u" \t") == WideString::npos ? text.size() : text.find_first_not_of(u" \t");
}

size_t TrailingBlanks(const WideString& text)
{
    const size_t last = text.find_last_not_of(u" \t");
    return last == WideString::npos ? text.size() : text.size() - 1 - last;
}

} // namespace

std::optional<TIniDocument> ReadSourceFile(const std::string& path)
{
    if (!fs::is_regular_file(path))
        return std::nullopt;
    std::string bytes = ReadBytes(path);
    // A UTF-16 file, with either byte order, is passed on as it is. Anything else is taken as
    // UTF-8.
    const bool utf16 = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                             (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    // An editor may leave the mark out: the files are UTF-8 all the same.
    if (!utf16 && bytes.compare(0, Utf8Mark.size(), Utf8Mark) != 0)
        bytes.insert(0, Utf8Mark);
    // Read key by key: each read goes straight to its section.
    TIniDocument document(std::move(bytes));
    document.IndexSections();
    return document;
}

void AddHandNotes(const std::string& folder, std::vector<TSourceWindow>& windows)
{
    // A window without a notes file keeps its notes unchanged. A hand note is put after the
    // window's own note, with one blank between them.
    for (TSourceWindow& window : windows) {
        const std::optional<TIniDocument> notes =
            ReadSourceFile((fs::path(folder) / NotesFolder / (window.Name + ".ini")).string());
        if (!notes)
            continue;
        for (TSourceText& text : window.Texts) {
            const WideString note = Value(*notes, text.Section, NoteKey);
            if (!note.empty())
                text.Note += (text.Note.empty() ? u"" : u" ") + note;
        }
    }
}

std::vector<std::string> WriteSources(const std::string& folder, const std::vector<TSourceWindow>& made)
{
    // The hand notes are added to a copy. Adding them to the caller's windows would make a second
    // call add them twice.
    std::vector<TSourceWindow> windows = made;
    AddHandNotes(folder, windows);
    std::vector<std::string> changed;
    std::set<AnsiString> names;
    for (const TSourceWindow& window : windows) {
        names.insert(window.Name);
        std::vector<TSourceSection> sections;
        for (const TSourceText& text : window.Texts) {
            // The master holds every text, translatable or not, and a note only where there is
            // one.
            sections.push_back({text.Section, {{EnglishLanguage, text.English}}});
            if (!text.Note.empty())
                sections.back().Values.push_back({NoteKey, text.Note});
        }
        SaveIfChanged(SourcePath(folder, EnglishLanguage, window.Name),
                      SourceText(MasterHeader(window.Name), sections), changed);
    }
    RemoveGone(fs::path(folder) / EnglishLanguage, names, changed);
    // The first key is skipped because the master above already covers it. Each of the other keys
    // gets a file per window that holds only the translatable texts.
    for (size_t l = 1; l < LanguageKeys.size(); ++l) {
        const char* language = LanguageKeys[l];
        for (const TSourceWindow& window : windows) {
            const fs::path path = SourcePath(folder, language, window.Name);
            const std::optional<TIniDocument> old = ReadSourceFile(path.string());
            std::vector<TSourceSection> sections;
            for (const TSourceText& text : window.Texts) {
                if (!text.Translatable)
                    continue;
                // Without an old file, or with an empty translation, the text comes in empty with
                // the current English. A text that is no longer in the window is not written, so
                // it goes.
                const WideString translation = old ? Value(*old, text.Section, language) : WideString();
                // A translation keeps the English it was made from, so that a
                // changed English text shows as a translation to redo.
                const WideString english =
                    translation.empty() ? text.English : Value(*old, text.Section, EnglishLanguage);
                sections.push_back({text.Section, {{EnglishLanguage, english}, {language, translation}}});
            }
            SaveIfChanged(path, SourceText(LanguageHeader(language, window.Name), sections), changed);
        }
        RemoveGone(fs::path(folder) / language, names, changed);
    }
    return changed;
}

std::vector<TSourceWindow> ReadMaster(const std::string& folder)
{
    std::vector<TSourceWindow> windows;
    const fs::path english = fs::path(folder) / EnglishLanguage;
    if (!fs::is_directory(english))
        return windows;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(english))
        if (entry.path().extension() == ".ini")
            files.push_back(entry.path());
    // Sorted, so the windows come back in name order whatever order the directory lists them in.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::optional<TIniDocument> file = ReadSourceFile(path.string());
        // The window's name is the file name without ".ini". Translatable is left false, since the
        // master does not record it.
        TSourceWindow window{path.stem().string(), {}};
        for (const std::u16string& section : file->SectionNames<char16_t>())
            window.Texts.push_back({WideToAnsi(section), Value(*file, WideToAnsi(section), EnglishLanguage),
                                    false, Value(*file, WideToAnsi(section), NoteKey)});
        windows.push_back(std::move(window));
    }
    return windows;
}

bool IsLanguageNameSection(const AnsiString& section)
{
    // The section names are built as the item name of the main menu or the popup menu, followed by
    // " Caption".
    return std::any_of(Languages.begin(), Languages.end(), [&](const TLanguage& language) {
        return section == AnsiString(language.MainItem) + " Caption" ||
               section == AnsiString(language.PopupItem) + " Caption";
    });
}

TIniDocument BuildLanguageFile(const std::string& folder, const TSourceWindow& master)
{
    std::vector<std::optional<TIniDocument>> translations;
    // One slot per language key, in the order of LanguageKeys, so the index l below picks the same
    // language's file. A slot stays empty when its file is missing.
    for (const char* language : LanguageKeys)
        translations.push_back(ReadSourceFile(SourcePath(folder, language, master.Name).string()));
    TIniBatchDocument file{TIniDocument(TIniEncoding::Utf16LE)};
    for (const TSourceText& text : master.Texts) {
        SetLanguageValue(file, text.Section, EnglishLanguage, text.English);
        const bool nameOfLanguage = IsLanguageNameSection(text.Section);
        // A language item's caption gets the English text under every key, so the menu shows each
        // language's own name whatever language is in use. Any other text takes the translation,
        // or "" when there is none.
        for (size_t l = 1; l < LanguageKeys.size(); ++l)
            SetLanguageValue(file, text.Section, LanguageKeys[l],
                             nameOfLanguage    ? text.English
                             : translations[l] ? Value(*translations[l], text.Section, LanguageKeys[l])
                                               : WideString());
    }
    return file.Document();
}

std::vector<AnsiString> OfferedLanguages(const std::string& languageIni)
{
    std::vector<AnsiString> offered;
    const std::optional<TIniDocument> file = ReadSourceFile(languageIni);
    // A missing Language.ini offers nothing. Only an exact "TRUE" in section "Language" counts, so
    // "True" or "1" does not.
    for (size_t l = 1; file && l < LanguageKeys.size(); ++l)
        if (file->Read<char>("Language", LanguageKeys[l]) == std::optional<std::string>("TRUE"))
            offered.push_back(LanguageKeys[l]);
    return offered;
}

std::vector<std::u16string> KeptTokens(const WideString& text)
{
    std::vector<std::u16string> tokens;
    // The tokens come in the order they appear. CheckSources sorts them, so a translation may
    // reorder them but must keep each one.
    QRegularExpressionMatchIterator match = KeptPattern().globalMatch(QString::fromStdU16String(text));
    while (match.hasNext())
        tokens.push_back(match.next().captured(0).toStdU16String());
    return tokens;
}

char16_t Accelerator(const WideString& caption, int* count)
{
    char16_t found = 0;
    int marks = 0;
    // The loop stops before the last character, so an "&" at the very end has no letter and is not
    // counted.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        // "&&" is an escaped "&": both characters are skipped. For example, "Save && &Exit" gives
        // 'E' and a count of 1, while "&A&B" gives 'A' and a count of 2.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        ++marks;
        if (!found)
            found = QChar(caption[i + 1]).toUpper().unicode();
    }
    if (count)
        *count = marks;
    return found;
}

TSourceCheck CheckSources(const std::string& folder, const std::vector<TSourceWindow>& made,
                          const std::vector<TMenuGroup>& menus, const std::vector<AnsiString>& offered)
{
    std::vector<TSourceWindow> windows = made;
    AddHandNotes(folder, windows);
    TSourceCheck check;
    auto problem = [&](const AnsiString& language, const AnsiString& window, const AnsiString& section,
                       const std::string& what) {
        check.Problems.push_back({language, window, section, what});
    };

    // The master is what the writer makes of the windows.
    std::map<AnsiString, const TSourceWindow*> master;
    // The master pointers point into `stored`, which has to outlive the map.
    const std::vector<TSourceWindow> stored = ReadMaster(folder);
    for (const TSourceWindow& window : stored)
        master[window.Name] = &window;
    for (const TSourceWindow& window : windows) {
        const auto found = master.find(window.Name);
        if (found == master.end()) {
            problem(EnglishLanguage, window.Name, "", "the window has no language files yet");
            continue;
        }
        // Sections, English texts and notes are compared in order, so reordering texts or changing
        // a note also counts as a change.
        std::vector<std::tuple<AnsiString, WideString, WideString>> now, kept;
        for (const TSourceText& text : window.Texts)
            now.emplace_back(text.Section, text.English, text.Note);
        for (const TSourceText& text : found->second->Texts)
            kept.emplace_back(text.Section, text.English, text.Note);
        if (now != kept)
            problem(EnglishLanguage, window.Name, "",
                    "the window's texts have changed since its files were written");
        // Each window found is erased, so what is left afterwards is a master with no window
        // behind it.
        master.erase(found);
    }
    for (const auto& [name, window] : master)
        problem(EnglishLanguage, name, "", "there is no such window any more");

    // What a translation has to keep of its English text.
    auto checkText = [&](const AnsiString& language, const AnsiString& window, const TSourceText& text,
                         const WideString& translation) {
        std::vector<std::u16string> english = KeptTokens(text.English), translated = KeptTokens(translation);
        std::sort(english.begin(), english.end());
        std::sort(translated.begin(), translated.end());
        if (english != translated)
            problem(language, window, text.Section,
                    "placeholders, printer keywords and file names must stay as the English text has them");
        if (LeadingBlanks(text.English) != LeadingBlanks(translation) ||
            TrailingBlanks(text.English) != TrailingBlanks(translation))
            problem(language, window, text.Section,
                    "the blanks at the start and end must stay as in English");
        // A number is a value the program may read back (a speed, a port).
        if (!text.English.empty() && text.English.find_first_not_of(u"0123456789") == WideString::npos &&
            translation != text.English)
            problem(language, window, text.Section, "a number stays as it is");
        int englishMarks = 0, marks = 0;
        Accelerator(text.English, &englishMarks);
        Accelerator(translation, &marks);
        // An English text with several "&" still needs exactly one in its translation. An English
        // text with none allows none, so a literal "&" has to be written "&&".
        if (std::min(englishMarks, 1) != marks)
            problem(language, window, text.Section,
                    englishMarks ? "the text needs exactly one \"&\" before its accelerator letter"
                                 : "the English text has no accelerator: write \"&&\" for an \"&\"");
    };

    const std::set<AnsiString> required(offered.begin(), offered.end());
    // The captions each language gives each section, for the menus.
    std::map<AnsiString, std::map<AnsiString, WideString>> captions;
    for (const TSourceWindow& window : windows)
        for (const TSourceText& text : window.Texts)
            captions[EnglishLanguage][text.Section] = text.English;
    for (size_t l = 1; l < LanguageKeys.size(); ++l) {
        const AnsiString language = LanguageKeys[l];
        // Only offered languages are reported for texts that are untranslated or out of date.
        // Every language gets its Progress counted.
        const bool mustBeComplete = required.count(language) > 0;
        int total = 0, done = 0;
        for (const TSourceWindow& window : windows) {
            const fs::path path = SourcePath(folder, language.c_str(), window.Name);
            const std::optional<TIniDocument> file = ReadSourceFile(path.string());
            std::set<std::u16string> expected;
            for (const TSourceText& text : window.Texts)
                if (text.Translatable)
                    expected.insert(AnsiToWide(text.Section));
            // A missing file is a problem only when the window has something to translate.
            if (!file && !expected.empty()) {
                problem(language, window.Name, "", "the language has no file for the window");
                continue;
            }
            if (file)
                for (const std::u16string& section : file->SectionNames<char16_t>())
                    if (!expected.count(section))
                        problem(language, window.Name, WideToAnsi(section), "the window has no such text");
            for (const TSourceText& text : window.Texts) {
                if (!text.Translatable)
                    continue;
                ++total;
                const WideString translation =
                    file ? Value(*file, text.Section, language.c_str()) : WideString();
                if (translation.empty()) {
                    if (mustBeComplete)
                        problem(language, window.Name, text.Section, "not translated");
                    continue;
                }
                checkText(language, window.Name, text, translation);
                captions[language][text.Section] = translation;
                // A non-empty translation implies that the file exists. A translation of an older
                // English text is still checked and shown, but it does not count as done.
                if (Value(*file, text.Section, EnglishLanguage) != text.English) {
                    if (mustBeComplete)
                        problem(language, window.Name, text.Section,
                                "translated from an English text that has changed since");
                    continue;
                }
                ++done;
            }
        }
        // For example, 120 translatable texts of which 100 match the current English give {120,
        // 100}.
        check.Progress.push_back({language, {total, done}});
    }

    // A language of another script translates every word: a text left as
    // its English is untranslated, unless it is a name, code or number.
    for (const char* language : OtherScriptLanguages)
        for (const TSourceWindow& window : windows) {
            const std::optional<TIniDocument> file =
                ReadSourceFile(SourcePath(folder, language, window.Name).string());
            // An empty translation never equals an English text that has words, so only texts
            // copied unchanged are reported.
            for (const TSourceText& text : window.Texts)
                if (file && text.Translatable && HasEnglishWords(text.English) &&
                    Value(*file, text.Section, language) == text.English)
                    problem(language, window.Name, text.Section,
                            "left as its English text in a language of another script");
        }

    // One translation for two English texts of a window that mean different
    // things ("Day name" and "Day of week" as one word) leaves the user
    // guessing.
    for (size_t l = 1; l < LanguageKeys.size(); ++l)
        for (const TSourceWindow& window : windows) {
            const std::optional<TIniDocument> file =
                ReadSourceFile(SourcePath(folder, LanguageKeys[l], window.Name).string());
            if (!file)
                continue;
            std::map<std::u16string, std::map<std::u16string, AnsiString>> meanings;
            for (const TSourceText& text : window.Texts) {
                const WideString translation = Value(*file, text.Section, LanguageKeys[l]);
                // Hints and shortened tool-button captions are left out of this check, since they
                // may rightly share a translation with a fuller text.
                if (text.Translatable && !translation.empty() &&
                    text.Section.find(" Hint") == AnsiString::npos && !Abbreviated(text))
                    meanings[Plain(translation)].emplace(Plain(text.English), text.Section);
            }
            for (const auto& [translation, english] : meanings)
                if (!OneMeaning(english)) {
                    std::string sections;
                    for (const auto& [plain, section] : english)
                        sections += (sections.empty() ? "" : ", ") + section;
                    // The problem is filed under the first section in the order of the plain
                    // English texts, and the message lists every section involved.
                    problem(LanguageKeys[l], window.Name, english.begin()->second,
                            "one translation \"" + Utf8(translation) +
                                "\" for English texts that differ: " + sections);
                }
        }

    // Within a menu, no two items share an accelerator.
    for (const auto& [language, texts] : captions)
        for (const TMenuGroup& menu : menus) {
            std::map<char16_t, int> seen;
            for (const WideString& caption : menu.FixedCaptions)
                if (char16_t letter = Accelerator(caption))
                    ++seen[letter];
            for (const AnsiString& section : menu.Sections) {
                const auto found = texts.find(section);
                // An item with no caption in this language adds no letter to the count.
                if (found != texts.end())
                    if (char16_t letter = Accelerator(found->second))
                        ++seen[letter];
            }
            for (const auto& [letter, times] : seen)
                if (times > 1)
                    problem(language, menu.Menu, "",
                            "the accelerator \"" + Utf8(WideString(1, letter)) + "\" stands " +
                                std::to_string(times) + " times in one menu");
        }
    return check;
}
