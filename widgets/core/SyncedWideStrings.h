#pragma once
// Keeping a wide copy of a control's 8-bit property (caption, hint, text) in
// step with it: the wide copy holds characters the code page cannot, and is
// dropped as soon as the 8-bit property is changed behind its back.
#include "platform/rtl/Types.h"

#include <functional>

// Wide, unless its 8-bit form is no longer Ansi: then Ansi, widened (and
// stored in Wide).
WideString GetSyncedWideString(WideString& Wide, const AnsiString& Ansi);

// Sets the wide copy to Value and the 8-bit property (through SetAnsi) to its
// 8-bit form. When Value holds characters the code page cannot and its
// 8-bit form equals the current one, the 8-bit property is first set empty
// so that it really changes (and tells its observers).
void SetSyncedWideString(const WideString& Value, WideString& Wide, const AnsiString& Ansi,
                         const std::function<void(const AnsiString&)>& SetAnsi);

// Whether a COM class is registered with an existing in-process server.
// There is no such registry here: always false.
bool ClassIsRegistered(const WideString& ClassId);
