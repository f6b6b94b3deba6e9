/*
 * Carries out the developer window's three jobs on one window's language file: writing its current
 * English texts, copying one language's texts between folders, and listing the texts a language
 * lacks. Each job asks WalkLanguageTexts for the window's texts with its own tool, so all three
 * use the same section names. Components of classes the walk does not know come back in Others and
 * go to the report. None of the jobs saves its file more than once.
 */
#include "localisation/LanguageTools.h"

#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Conversions.h"

const std::vector<const char*> ComparedLanguages = {
    "FRENCH", "GERMAN",  "SPANISH",    "ITALIAN",   "DUTCH",  "SWEDISH", "POLISH",  "TURKISH",
    "DANISH", "RUSSIAN", "PORTUGUESE", "HUNGARIAN", "KOREAN", "CHINESE", "JAPANESE"};

// The table is chosen by the window's name alone. Any other window gets an empty table (no
// entries, count 0), so a walk gives it no " Extra Text" sections.
TMessageTable MessageTableOf(TComponent* form)
{
    const AnsiString name = form->GetName();
    if (name == MessageTextsWindow)
        return {MessageTexts.data(), MessageTextCount};
    if (name == ParameterNamesWindow)
        return {ParameterNames.data(), ParameterNameCount};
    return {};
}

WideString PrefixLine(TComponent* form, TComponent* component)
{
    return AnsiToWide("Prefix name with '_' to prevent language inclusion. " + form->GetName() + " - " +
                      component->GetName());
}

void WriteLanguageFile(TComponent* form, WideString* table, int count, bool fillWithEnglish,
                       const TLanguageReport& report, const AnsiString& folder)
{
    // The writer starts from the window's existing file, or from a new UTF-16 LE document if none
    // loads, so the other languages' texts are kept.
    const std::string path = LanguageFilePath(form->GetName(), folder);
    TIniDocument file = LoadLanguageDocument(path).value_or(TIniDocument(TIniEncoding::Utf16LE));
    file.IndexSections();
    const TLanguageWalk walk = WalkLanguageTexts(form, table, count, TLanguageTool::Writer);
    for (const TLanguageText& text : walk.Texts) {
        const WideString english = text.Get();
        SetLanguageValue(file, text.Section, EnglishLanguage, english);
        // Keys from index 1 on are only filled where their value is empty, so an existing
        // translation is never overwritten. With fillWithEnglish false, an empty key stays empty.
        for (size_t i = 1; i < LanguageKeys.size(); ++i)
            if (LanguageValue(file, text.Section, LanguageKeys[i]).empty())
                SetLanguageValue(file, text.Section, LanguageKeys[i],
                                 fillWithEnglish ? english : WideString());
    }
    for (TComponent* other : walk.Others)
        report(PrefixLine(form, other));
    SaveLanguageDocument(path, file);
}

void CopyLanguageFile(TComponent* form, WideString* table, const AnsiString& destinationLanguage,
                      const AnsiString& destinationFolder, const AnsiString& sourceLanguage,
                      const AnsiString& sourceFolder, int count, const TLanguageReport& report)
{
    const AnsiString name = form->GetName();
    const TLanguageWalk walk = WalkLanguageTexts(form, table, count, TLanguageTool::Copier);
    // Unknown components are reported before the source file is looked for, so they are listed
    // even when the copy does nothing.
    for (TComponent* other : walk.Others)
        report(PrefixLine(form, other));
    const std::optional<TIniDocument> source = LoadLanguageDocument(LanguageFilePath(name, sourceFolder));
    // Without a source file, nothing is copied and the destination file is neither created nor
    // changed.
    if (!source)
        return;
    const std::string destinationPath = LanguageFilePath(name, destinationFolder);
    TIniDocument destination =
        LoadLanguageDocument(destinationPath).value_or(TIniDocument(TIniEncoding::Utf16LE));
    bool copied = false;
    for (const TLanguageText& text : walk.Texts) {
        const WideString value = LanguageValue(*source, text.Section, sourceLanguage.c_str());
        // An empty source text is skipped, so it can never blank a destination text.
        if (value.empty())
            continue;
        SetLanguageValue(destination, text.Section, destinationLanguage.c_str(), value);
        copied = true;
    }
    // The destination is saved only if at least one text was copied, so a new empty file is never
    // written.
    if (copied)
        SaveLanguageDocument(destinationPath, destination);
}

void CompareLanguageFile(TComponent* form, WideString* table, const AnsiString& language, int count,
                         const TLanguageReport& report, const AnsiString& folder)
{
    const AnsiString name = form->GetName();
    const std::optional<TIniDocument> file = LoadLanguageDocument(LanguageFilePath(name, folder));
    // A window without a file returns here, before its unknown components could be reported.
    if (!file)
        return;
    const TLanguageWalk walk = WalkLanguageTexts(form, table, count, TLanguageTool::Comparer);
    // Every section the writer writes, the edits' texts among them.
    for (const TLanguageText& text : walk.Texts) {
        const WideString english = LanguageValue(*file, text.Section, EnglishLanguage);
        // A section is reported only when English has a text and the language has none, for
        // example "FormMain  ,  ButtonOk Caption  =  OK".
        if (!english.empty() && LanguageValue(*file, text.Section, language.c_str()).empty())
            report(AnsiToWide(name + "  ,  " + text.Section + "  =  ") + english);
    }
    for (TComponent* other : walk.Others)
        report(AnsiToWide(" ? " + other->GetName()));
}
