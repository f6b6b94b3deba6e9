#pragma once
// What the developer window does with language files, without the window:
// write a window's English texts into its file, copy one language's texts
// between two folders of files, list the texts a language still lacks. Each
// reads its file once and writes it once; errors are raised to the caller.
#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

class TComponent;

// A line of the developer window's report.
using TLanguageReport = std::function<void(const WideString& line)>;

// The window's message table and its size: MessageTexts for the printer
// settings window, ParameterNames for the diagnostics window, none otherwise.
struct TMessageTable {
    WideString* Entries = nullptr;
    int Count = 0;
};
TMessageTable MessageTableOf(TComponent* form);

// The line for a component of no class the tools know.
WideString PrefixLine(TComponent* form, TComponent* component);

// Writes the window's current texts under "ENGLISH" into its file in
// `folder` ("" for the data folder's "language"). Every other language keeps
// what it has; where it has nothing it gets "" (or the English text when
// `fillWithEnglish`), so that a translator sees every key.
void WriteLanguageFile(TComponent* form, WideString* table, int count, bool fillWithEnglish,
                       const TLanguageReport& report, const AnsiString& folder = "");

// Copies the source language's texts of the window's file in the source
// folder into the destination language of its file in the destination
// folder. An empty source text never erases a destination text.
void CopyLanguageFile(TComponent* form, WideString* table, const AnsiString& destinationLanguage,
                      const AnsiString& destinationFolder, const AnsiString& sourceLanguage,
                      const AnsiString& sourceFolder, int count, const TLanguageReport& report);

// Reports each text of the window's file that has an English text but none
// in `language`: window name, section and the English text. A window
// without a file is passed over.
void CompareLanguageFile(TComponent* form, WideString* table, const AnsiString& language, int count,
                         const TLanguageReport& report, const AnsiString& folder = "");

// The languages the comparer looks at, in its order (all fifteen besides English).
extern const std::vector<const char*> ComparedLanguages;
