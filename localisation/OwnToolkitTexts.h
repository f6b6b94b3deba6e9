#pragma once
// The toolkit's own words (the buttons of message boxes, the file dialogs'
// labels and columns, the edit boxes' menu) for a language the system holds
// no translation of the toolkit for: our own, small, for what the program's
// windows show.
#include "platform/rtl/Types.h"

#include <memory>

class QTranslator;

// A translator of the toolkit's words into `language` (one of the sixteen
// keys), or null when we have none of our own for it.
std::unique_ptr<QTranslator> OwnToolkitTranslator(const AnsiString& language);
