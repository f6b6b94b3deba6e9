/*
 * Reads and writes UTF-16 clipboard text within one Open/Close bracket, closing again before an
 * exception goes on. UniClipboard hands out a single instance made on first call.
 */
#include "widgets/core/UniClipboard.h"

#include "widgets/core/WideConversions.h"

#include <memory>

WideString TUniClipboard::GetAsWideText()
{
    Open();
    WideString text;
    try {
        if (HasFormat(CF_UNICODETEXT))
            text = GetUnicodeText();
    } catch (...) {
        Close();
        throw;
    }
    Close();
    // This fallback runs after Close, and only when no Unicode text was found or it was empty.
    if (text.empty())
        text = StringToWideStringEx(GetAsText(), DefaultSystemCodePage());
    return text;
}

void TUniClipboard::SetAsWideText(const WideString& Value)
{
    Open();
    try {
        // Both forms are placed during the same open session, the 8-bit one first.
        SetAsText(WideStringToStringEx(Value, DefaultSystemCodePage()));
        SetUnicodeText(Value);
    } catch (...) {
        Close();
        throw;
    }
    Close();
}

TUniClipboard* UniClipboard()
{
    static const std::unique_ptr<TUniClipboard> clipboard = std::make_unique<TUniClipboard>();
    return clipboard.get();
}
