/*
 * Keeps a wide copy only as long as narrowing it still gives the current 8-bit text; a read
 * rebuilds the copy from that text otherwise, and a write goes through SetAnsi.
 */
#include "widgets/core/SyncedWideStrings.h"

#include "platform/rtl/Conversions.h"

WideString GetSyncedWideString(WideString& Wide, const AnsiString& Ansi)
{
    if (WideToAnsi(Wide) != Ansi)
        Wide = AnsiToWide(Ansi);
    return Wide;
}

void SetSyncedWideString(const WideString& Value, WideString& Wide, const AnsiString& Ansi,
                         const std::function<void(const AnsiString&)>& SetAnsi)
{
    if (Value == GetSyncedWideString(Wide, Ansi))
        return;
    const AnsiString narrowed = WideToAnsi(Value);
    const bool lossy = AnsiToWide(narrowed) != Value;
    // If Value's lossy narrowing equals the current text, setting it would not change the
    // property, hence the empty step first.
    if (lossy && narrowed == Ansi)
        SetAnsi(AnsiString());
    // Wide is set before SetAnsi, so observers that SetAnsi notifies and that read through
    // GetSyncedWideString already see Value.
    Wide = Value;
    SetAnsi(narrowed);
}

bool ClassIsRegistered(const WideString&)
{
    return false;
}
