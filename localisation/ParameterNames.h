#pragma once
// The program-wide table of translatable printer-parameter names that the
// diagnostics window prints in its settings report. It starts with the
// English names; a language change overwrites the entries. An entry's number
// is its key in the diagnostics window's language file and must never change.
#include "platform/rtl/Types.h"

#include <array>

constexpr int ParameterNameCount = 90;

extern std::array<WideString, ParameterNameCount> ParameterNames;

// The English name of entry `index`; empty outside the table and for the
// entries that have none (0 and 79 to 89).
WideString EnglishParameterName(int index);
// Puts every entry back to its English name.
void LoadEnglishParameterNames();
