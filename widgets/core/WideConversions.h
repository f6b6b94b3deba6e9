#pragma once
// Exact conversions between UTF-16 (WideString) and 8-bit strings
// (AnsiString): the system code page, any code page, UTF-8, UTF-7 and raw
// UCS-2 bytes; code pages of character sets, locales and the keyboard.
#include "platform/rtl/Types.h"
#include "widgets/core/UniTypes.h"

#include <string_view>

// The code page every conversion without one uses: 0, the system's ANSI
// code page (Windows-1252 unless configured otherwise).
UINT DefaultSystemCodePage();

// UTF-8 by the runtime's rules: every UTF-16 text survives the round trip.
AnsiString WideStringToUTF8(const WideString& S);
WideString UTF8ToWideString(const AnsiString& S);

// UTF-7. The encoder sends the direct, white-space and optional direct
// characters as themselves and closes a shift with "-" only where the next
// byte would otherwise be read as part of it. The decoder raises
// EUniGeneralError "Invalid UTF7" for malformed input (after decoding all
// of it; nothing is returned then).
AnsiString WideStringToUTF7(const WideString& S);
WideString UTF7ToWideString(const AnsiString& S);
// The encoder with its two other modes: the optional direct characters
// encoded as well, and every shift closed with "-".
AnsiString WideStringToUTF7Ex(std::u16string_view S, bool EncodeOptionalDirect, bool AlwaysCloseShift);

// 65000 is UTF-7 and 65001 UTF-8 by the rules above; any other code page
// goes through the system's conversion (characters the page cannot hold
// become its default character).
WideString StringToWideStringEx(const AnsiString& S, UINT CodePage);
AnsiString WideStringToStringEx(const WideString& WS, UINT CodePage);

// The bytes as little-endian UTF-16 (an odd last byte is ignored), and back.
WideString UCS2ToWideString(const AnsiString& Value);
AnsiString WideStringToUCS2(const WideString& Value);

// The ANSI code page of a font character set; raises EOSError for a set
// that has none.
UINT CharSetToCodePage(DWORD CharSet);
// The ANSI code page of a locale (0 for a Unicode-only locale), or the
// system's when the locale is unknown.
UINT LCIDToCodePage(LCID ALcid);
// The code page of the keyboard's layout: the one 8-bit key characters are in.
UINT KeyboardCodePage();
// A key character below 256 converted from the keyboard code page (0 when it
// stands for no character on its own); others are returned as they are.
WORD KeyUnicode(WORD CharCode);

// Swaps the bytes of every code unit in place, up to the terminating 0.
void StrSwapByteOrder(WideChar* Str);
