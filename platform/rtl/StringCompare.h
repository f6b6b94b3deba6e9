#pragma once
// Comparison of 8-bit strings as string lists sort and search them, by the
// characters of the ANSI code page (Windows-1252 by default).
#include "platform/rtl/Types.h"

namespace listcompare {

// Case-insensitive.
int Text(const AnsiString& S1, const AnsiString& S2);
// Case-sensitive.
int Str(const AnsiString& S1, const AnsiString& S2);

} // namespace listcompare
