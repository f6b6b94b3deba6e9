#pragma once
// The label text: keyword lines ended by CR LF, a header of "KEYWORD value"
// lines, then per object a "FIELD n" line and a block that opens with a DRAW_
// word and holds indented "  KEY=value" lines. Label files, the print file and
// the copy buffer all use it, and so do the printers.
#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace LabelFormat {

inline constexpr std::string_view LineEnd = "\r\n";
// Key lines inside a block start with this.
inline constexpr std::string_view KeyIndent = "  ";
// The one key line without a value.
inline constexpr std::string_view LockedLine = "  LOCKED";
// The file name written for a label that has none yet (lower-cased on writing).
inline constexpr std::string_view UntitledFileName = "Untitled.vnl";
// What a new label's title goes to printers as, followed by its number, when
// the code page cannot hold the interface language's word for "Untitled".
inline constexpr std::string_view UntitledTitle = "Untitled";
// A printer-internal font name begins with this, followed by the font's digit.
inline constexpr std::string_view InternalFontPrefix = "INTERNAL";
// Separates placeholder parameters in field texts, and an internal font name
// from its display name.
inline constexpr char Esc = 27;
// Marks a variable position in a variable-text pattern.
inline constexpr char VerticalTab = 11;

// Header words in the order they are written; each is followed by one blank.
inline constexpr std::array<std::string_view, 15> HeaderWords = {
    "LABEL_TITLE",    "LABEL_FILENAME",         "LABEL_AUTHOR",       "LABEL_DESCRIPTION", "LABEL_WIDTH",
    "LABEL_HEIGHT",   "LABEL_SOFTWARE_VERSION", "LABEL_FAVOURITE",    "LABEL_PRINTER",     "LABEL_ADDRESS",
    "LABEL_SETTINGS", "LABEL_TIMEOUT",          "SET_PRINT_QUANTITY", "SET_DENSITY",       "SET_SPEED"};
inline constexpr std::string_view FieldWord = "FIELD";

// A millimetre value as label texts hold it: three decimals and "." whatever
// the decimal separator of the runtime's settings ("12.500").
AnsiString FormatMm(float value);

// "  KEY=" as it opens a key line.
AnsiString KeyPrefix(std::string_view key);
// "WORD " as it opens a header line.
AnsiString HeaderPrefix(std::string_view word);

// Value forms.
inline std::string_view FlagText(bool on)
{
    return on ? "TRUE" : "FALSE";
}
// A barcode's readable line above (non-zero) or below.
inline std::string_view TextPositionText(uint8_t textPosition)
{
    return textPosition != 0 ? "ABOVE" : "BELOW";
}
// 0 left, 2 right, anything else centre.
inline std::string_view AlignmentText(uint16_t alignment)
{
    return alignment == 0 ? "LEFT" : alignment == 2 ? "RIGHT" : "CENTRE";
}
// Only exactly "TRUE" is on.
inline bool FlagFromText(std::string_view text)
{
    return text == "TRUE";
}
inline uint8_t TextPositionFromText(std::string_view text)
{
    return text == "ABOVE" ? 1 : 0;
}
inline uint16_t AlignmentFromText(std::string_view text)
{
    return text == "LEFT" ? 0 : text == "RIGHT" ? 2 : 1;
}

// True when a font name names a printer-internal font.
inline bool IsInternalFont(std::string_view font)
{
    return font.substr(0, InternalFontPrefix.size()) == InternalFontPrefix;
}

} // namespace LabelFormat

// Barcode type numbers 1..76 (the barcode dialog's list) and their keywords.
inline constexpr int BarcodeTypeCount = 76;
extern const std::array<std::string_view, BarcodeTypeCount + 1> BarcodeTypeNames; // [0] is ""
// The keyword of a type number; "" for 0 or anything outside 1..76.
std::string_view BarcodeTypeName(int type);
