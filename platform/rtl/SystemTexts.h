#pragma once
// Texts that the layers under the message tables show a user: the file
// dialogs' titles and questions, the names of file types, why a module cannot
// work (the mail client's are its own, net/MailTexts.h). Each has its number
// in the program's message table, which the language files translate, and its
// English here, where the table takes it from. Until a source is set (a
// program made of these layers alone) the English stands.
#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <span>
#include <string>

constexpr int SystemTextOpenTitle = 521;
constexpr int SystemTextSaveAsTitle = 522;
constexpr int SystemTextReplaceFile = 523;
constexpr int SystemTextNoSuchFolder = 524;
constexpr int SystemTextFileNotFound = 525;
constexpr int SystemTextCreateFile = 526;
constexpr int SystemTextFileReadOnly = 527;
constexpr int SystemTextBrowseForFolder = 528;
constexpr int SystemTextSelectFolderTitle = 529;
// A part of the program whose module cannot be loaded, with the loader's
// reason (%0:s): printing on the system's printers, the charts.
constexpr int SystemTextPrintingNotPossible = 750;
constexpr int SystemTextChartsNotDrawn = 751;
// The reason where the module's file is made for another processor (%0:s
// the file, %1:s its processor, %2:s the program's).
constexpr int SystemTextModuleForAnotherProcessor = 752;
// The kind of a folder in the file dialogs' lists.
constexpr int SystemTextFolder = 455;

// The message table's entry of a socket error's text (the printer link's
// table, 569 .. 597), SocketErrorUnknownText ("Unknown Socket error.") for any
// other code.
constexpr int SocketErrorUnknownText = 598;
int SocketErrorTextNumber(int Code);

// The English of entry `Number` when it is one of the texts above, else null.
const char16_t* SystemTextEnglish(int Number);

// A text of a layer below the message table: its entry and its English.
struct TSystemText {
    int Number;
    const char16_t* English;
};
// The English of entry `Number` in `Texts`, else null.
const char16_t* EnglishOf(std::span<const TSystemText> Texts, int Number);

// Entry `Number` in the current language, its numbered placeholders ("%0:s")
// filled with `Values`.
WideString SystemText(int Number, std::initializer_list<TVarRec> Values = {});

// Text `Number` (SystemTextPrintingNotPossible, ...) for `Module`, which did
// not load, with the reason ProgramModuleSymbol gave (`Failure`, the
// loader's words) or, where the loader's words would mislead, ours.
WideString ProgramModuleFailureText(int Number, const std::string& Module, const std::string& Failure);

// A name that a window's layout gives in English (a file type of a file
// dialog's filter, "Varnimo Labels"), in the current language; a name the
// source does not know stays as it is.
WideString SystemName(const WideString& English);

// Where the current language's texts and names come from.
void SetSystemTextSource(std::function<WideString(int Number)> Text,
                         std::function<WideString(const WideString& English)> Name);
