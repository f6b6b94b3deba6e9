/*
 * Turns numbered texts into the words the user sees. A text source installed through
 * SetSystemTextSource decides when present; otherwise the English table here answers, and an
 * unknown number gives empty text. Numbered placeholders are filled by WideFormat only when values
 * are passed. The file also maps socket error codes to message-table entries. It builds the
 * sentence for a module that failed to load from either the loader's reason or a
 * processor-mismatch text.
 */
#include "platform/rtl/SystemTexts.h"

#include "platform/os/ProgramModules.h"

#include <QString>

#include <utility>

namespace {

// Looked up by a linear scan that stops at the first match, so a number listed twice would only
// ever yield its first English. The order of entries does not matter otherwise.
constexpr TSystemText EnglishTexts[] = {
    {SystemTextOpenTitle, u"Open"},
    {SystemTextSaveAsTitle, u"Save As"},
    {SystemTextReplaceFile, u"%0:s already exists. Do you want to replace it?"},
    {SystemTextNoSuchFolder, u"The folder %0:s does not exist."},
    {SystemTextFileNotFound, u"%0:s was not found."},
    {SystemTextCreateFile, u"%0:s does not exist. Do you want to create it?"},
    {SystemTextFileReadOnly, u"%0:s is read-only. Choose another name."},
    {SystemTextBrowseForFolder, u"Browse For Folder"},
    {SystemTextSelectFolderTitle, u"Select Folder"},
    {SystemTextFolder, u"Folder"},
    {SystemTextPrintingNotPossible, u"Printing is not possible: %0:s"},
    {SystemTextChartsNotDrawn, u"Charts cannot be drawn: %0:s"},
    {SystemTextModuleForAnotherProcessor,
     u"%0:s is made for another kind of processor (%1:s) than this computer's (%2:s)."},
};

// The two installed callbacks. An empty std::function means no source, and the English fallback is
// used.
struct TSources {
    std::function<WideString(int)> Text;
    std::function<WideString(const WideString&)> Name;
};

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds it constructed.
TSources& Sources()
{
    static TSources sources;
    return sources;
}

// The text of each socket error, by its entry in the message table.
constexpr int SocketErrorTexts = 569;
// Pairs of a socket error code and its message-table entry, spanning 569 + 0 to 569 + 28 = 597.
// Codes 10053 and 10054 both map to 569 + 17, so they share one text.
constexpr std::pair<int, int> SocketErrorNumbers[] = {
    {10004, SocketErrorTexts + 0},  {10014, SocketErrorTexts + 1},  {10022, SocketErrorTexts + 2},
    {10024, SocketErrorTexts + 3},  {10035, SocketErrorTexts + 4},  {10036, SocketErrorTexts + 5},
    {10037, SocketErrorTexts + 6},  {10038, SocketErrorTexts + 7},  {10040, SocketErrorTexts + 8},
    {10041, SocketErrorTexts + 9},  {10043, SocketErrorTexts + 10}, {10044, SocketErrorTexts + 11},
    {10047, SocketErrorTexts + 12}, {10048, SocketErrorTexts + 13}, {10049, SocketErrorTexts + 14},
    {10050, SocketErrorTexts + 15}, {10051, SocketErrorTexts + 16}, {10053, SocketErrorTexts + 17},
    {10054, SocketErrorTexts + 17}, {10055, SocketErrorTexts + 18}, {10056, SocketErrorTexts + 19},
    {10057, SocketErrorTexts + 20}, {10058, SocketErrorTexts + 21}, {10060, SocketErrorTexts + 22},
    {10061, SocketErrorTexts + 23}, {10065, SocketErrorTexts + 24}, {10067, SocketErrorTexts + 25},
    {10091, SocketErrorTexts + 26}, {10092, SocketErrorTexts + 27}, {10093, SocketErrorTexts + 28},
};

} // namespace

// For example, Code 10061 returns 569 + 23 = 592, and an unlisted code such as 10000 returns
// SocketErrorUnknownText (598).
int SocketErrorTextNumber(int Code)
{
    for (const auto& [error, number] : SocketErrorNumbers)
        if (error == Code)
            return number;
    return SocketErrorUnknownText;
}

const char16_t* EnglishOf(std::span<const TSystemText> Texts, int Number)
{
    for (const TSystemText& text : Texts)
        if (text.Number == Number)
            return text.English;
    return nullptr;
}

const char16_t* SystemTextEnglish(int Number)
{
    return EnglishOf(EnglishTexts, Number);
}

WideString SystemText(int Number, std::initializer_list<TVarRec> Values)
{
    WideString text;
    // A set Text source answers for every number, including those in the English table; the table
    // is not consulted as a fallback. With no source and an unknown number, text stays empty.
    if (Sources().Text)
        text = Sources().Text(Number);
    else if (const char16_t* english = SystemTextEnglish(Number))
        text = english;
    // Without values the text is returned untouched, so a "%0:s" in it stays literal instead of
    // raising a missing-argument error.
    return Values.size() == 0 ? text : WideFormat(text, Values);
}

WideString SystemName(const WideString& English)
{
    // Without a Name source, the English name is returned as it came.
    return Sources().Name ? Sources().Name(English) : English;
}

void SetSystemTextSource(std::function<WideString(int Number)> Text,
                         std::function<WideString(const WideString& English)> Name)
{
    // Both callbacks are replaced together. Passing an empty function for one restores the English
    // behaviour for that one alone.
    Sources() = {std::move(Text), std::move(Name)};
}

WideString ProgramModuleFailureText(int Number, const std::string& Module, const std::string& Failure)
{
    // QString::fromStdString reads the bytes as UTF-8 before they become UTF-16.
    auto wide = [](const std::string& text) { return QString::fromStdString(text).toStdU16String(); };
    const TModuleFailure why = ProgramModuleFailure(Module);
    // An empty FileMachine means ProgramModuleFailure found no processor mismatch, so the loader's
    // own Failure text is used. Otherwise text 752 is built from the file and both processors.
    // Either reason then fills %0:s of Number; for example, 750 with reason "x" gives "Printing is
    // not possible: x" in English.
    const WideString reason =
        why.FileMachine.empty()
            ? wide(Failure)
            : SystemText(SystemTextModuleForAnotherProcessor,
                         {wide(why.File), wide(why.FileMachine), wide(why.ProgramMachine)});
    return SystemText(Number, {reason});
}
