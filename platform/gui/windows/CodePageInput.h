#pragma once
// Characters that reach an ANSI window which its code page cannot hold: typed,
// composed by an input method, or pasted into an edit. The system turns each
// into "?"; with a handler installed they are not taken at all, and the
// handler is told which window refused which characters, so that the user
// hears of it at once instead of finding "?" on a label.
#include "platform/os/MessageWindow.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

using TCharactersRefused = std::function<void(HWND Wnd, const WideString& Characters)>;

// Installs the handler (empty: such characters become "?" as the system makes
// them); returns the one before.
TCharactersRefused SetCharactersRefusedHandler(TCharactersRefused Handler);

// The characters of Text (a surrogate pair is one) that the ANSI code page
// cannot hold, each once, in the order met; empty when it holds them all.
WideString CharactersOutsideCodePage(const WideString& Text);
// The same for what reaches an ANSI window: empty, whatever the text, when no
// handler is installed (the characters then pass as "?").
WideString CharactersToRefuse(const WideString& Text);

// Text without the characters listed in Refused.
WideString WithoutCharacters(const WideString& Text, const WideString& Refused);

// The characters of Text one by one, a surrogate pair as one.
std::vector<WideString> TextCharacters(const WideString& Text);

// The number of characters in Text (a surrogate pair is one), and its first
// Count characters (a pair never cut in two).
size_t CharacterCount(const WideString& Text);
WideString FirstCharacters(const WideString& Text, size_t Count);

// Tells the handler that Wnd did not take Characters.
void ReportRefusedCharacters(HWND Wnd, const WideString& Characters);
