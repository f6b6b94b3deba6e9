#pragma once
// The printer's list of its eight font slots ("READ_FONT_LIST"): a name and a
// size for each slot, read from the reply one "=" value after another.
#include "platform/rtl/Types.h"

#include <array>

inline constexpr int PrinterFontSlots = 8;
// A printer keeps font names of at most this many characters; its list of
// eight names and sizes ("FONT_NAME_7=", the name, CR LF, "FONT_SIZE_7=",
// ten digits, CR LF each, after "FONT_LIST=8") is no longer than this. A
// longer reply is none a printer gives, and is not shown.
inline constexpr size_t LongestPrinterFontName = 255;
inline constexpr size_t LongestFontListReply =
    32 + size_t(PrinterFontSlots) * (2 * (16 + 2) + LongestPrinterFontName + 10);
using TPrinterFontTexts = std::array<AnsiString, PrinterFontSlots>;

// Takes the reply apart: after the first "=", each slot's name and then its
// size is the text after the next "=" up to the next CR. Slots the reply does
// not reach get the name "-" and the size "0".
void ParseFontList(const AnsiString& reply, TPrinterFontTexts& names, TPrinterFontTexts& sizes);
// Asks the current printer for its font list through the printer link; false
// (and nothing changed) when the printer did not answer, or answered with a
// list longer than LongestFontListReply (the link says so).
bool ReadFontList(TPrinterFontTexts& names, TPrinterFontTexts& sizes);
