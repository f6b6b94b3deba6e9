#pragma once
// UTF-16 text on the clipboard.
#include "platform/gui/graphics/Clipboard.h"
#include "platform/rtl/Types.h"

class TUniClipboard : public TClipboard {
    Q_OBJECT
public:
    using TClipboard::TClipboard;
    // The Unicode text; when there is none (or it is empty), the 8-bit text
    // converted from the system code page.
    WideString GetAsWideText();
    // Offers both the 8-bit form and the Unicode text.
    void SetAsWideText(const WideString& Value);
};

// The program's one Unicode clipboard object, made on first use.
TUniClipboard* UniClipboard();
