#pragma once
// The run-time language reader: puts the texts of the current language from
// a window's language file into its controls, and into its message table
// when it carries one. A missing key or an empty value blanks the text: the
// language files the program ships hold every text of every language it
// offers.
#include "platform/rtl/Types.h"

#include <functional>

class TComponent;

// Applies the language CurrentLanguage names to one window: its caption,
// entries 0 .. count - 1 of table (none when null), and the texts of its
// controls. A window without a language file keeps its texts. Any error
// stops the walk where it is (texts set so far stay), shows message 82
// ("Problem reading language files") once and redraws the active label
// window.
void ReadLanguageFile(TComponent* form, WideString* table, int count);

// Applies the current language to entries 0 .. count - 1 of the message
// table that the language file of window `windowName` carries, while that
// window has not been made; errors as ReadLanguageFile.
void ReadLanguageTable(const AnsiString& windowName, WideString* table, int count);

// Redraws the active label window after a message about a language file
// (the main window installs it; nothing until then).
extern std::function<void()> RedrawActiveLabel;
