#pragma once
// The conversions the filer makes between ANSI strings (Windows-1252) and
// UTF-16 when a layout holds one kind of string and a property the other.
#include "platform/rtl/Types.h"

WideString FilerAnsiToWide(const AnsiString& Ansi);
// Characters outside the code page become "?".
AnsiString FilerWideToAnsi(const WideString& Wide);
