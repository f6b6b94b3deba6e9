#pragma once
// The printer's list of its eight font slots ("READ_FONT_LIST"): a name and a
// size for each slot, read from the reply one "=" value after another.
#include "platform/rtl/Types.h"

#include <array>

inline constexpr int PrinterFontSlots = 8;
using TPrinterFontTexts = std::array<AnsiString, PrinterFontSlots>;

// Takes the reply apart: after the first "=", each slot's name and then its
// size is the text after the next "=" up to the next CR. Slots the reply does
// not reach get the name "-" and the size "0".
void ParseFontList(const AnsiString& reply, TPrinterFontTexts& names, TPrinterFontTexts& sizes);
// Asks the current printer for its font list through the printer link; false
// (and nothing changed) when the printer did not answer.
bool ReadFontList(TPrinterFontTexts& names, TPrinterFontTexts& sizes);
