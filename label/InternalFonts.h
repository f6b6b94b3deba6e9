#pragma once
// The eight fonts inside a model class 1 printer ("INTERNAL0" to
// "INTERNAL7") and the PC fonts that stand for them on screen. The pairing
// lives in "InternalFonts.ini" in the program's data folder, section "Fonts",
// keys "Internal0" to "Internal7"; it is read whenever a model class 1
// printer is selected.
#include "platform/rtl/Types.h"

#include <array>
#include <string>

inline constexpr int InternalFontCount = 8;
using TInternalFontNames = std::array<AnsiString, InternalFontCount>;

// The full path of "InternalFonts.ini".
std::string InternalFontsPath();
// The eight names in the file; a missing file or key gives an empty name.
TInternalFontNames ReadInternalFontNames();
// Writes the eight names, key by key from slot 0; false when a write failed.
bool WriteInternalFontNames(const TInternalFontNames& names);

// The screen font of each slot as the program knows it now: "-" until a
// model class 1 printer has been selected (the text field editor's list).
extern TInternalFontNames InternalFontNames;
// The name of slot `slot` in InternalFontNames; empty outside 0..7.
AnsiString InternalFontSlotName(int slot);
// For a printer of model class 1, reads the file into InternalFontNames;
// other classes change nothing.
void ApplyInternalFonts(int modelClass);

// The slot of a font name "INTERNAL" followed by a digit (and anything
// after it), or -1 for any other name.
int InternalFontSlot(const AnsiString& font);
