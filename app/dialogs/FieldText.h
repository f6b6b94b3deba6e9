#pragma once
// The field text of a text object or a barcode as the object dialogs build it
// from their controls and take it apart again: plain text, multi-line text,
// variable text, and date and time fields with their elements and advance.
// Placeholder expansion reads what these functions write; none of them needs
// a window.
#include "label/ObjectProperties.h"
#include "label/VariableText.h" // FieldCharacters
#include "platform/rtl/Types.h"

#include <string_view>
#include <vector>

// While the text is shorter than `width` characters of the ANSI page (a
// double-byte character is one), one `pad` goes before it (PadLeft) or after
// it (PadRight). A text as long as the width or longer comes back whole.
AnsiString PadLeft(const AnsiString& text, int width, char pad);
AnsiString PadRight(const AnsiString& text, int width, char pad);

// The font style with bold, italic and underline for the flags that are 1.
TObjectFontStyle MakeFontStyle(int bold, int italic, int underline);

// True when the text has no character but CR, LF, blank and NUL.
bool IsBlankFieldText(std::string_view text);

// The text of the editor's text area for the lines it holds: more than one
// line with some real character becomes "@MULTI_LINE@" followed by the lines,
// each ended by ESC, less the ESC at the end; anything else stays as it is.
AnsiString MultiLineFieldText(const std::vector<AnsiString>& lines, const AnsiString& asTyped);

// "@VARIABLE_TEXT@", the prompt, ESC and the content padded with VT to the
// content's maximum length in characters.
AnsiString VariableTextField(const AnsiString& prompt, const AnsiString& content, int maxLength);
struct TVariableTextParts {
    AnsiString Prompt;
    // The content without its trailing VT.
    AnsiString Content;
    // The whole content's length in characters, VT included: the field's width.
    int Width = 0;
};
// The parts of a field text that holds "@VARIABLE_TEXT@"; false for any other text.
bool SplitVariableTextField(const AnsiString& text, TVariableTextParts& parts);

// Advance choices of a date and time field, in the order of the editor's list.
enum TDateAdvance { daNone = 0, daDays = 1, daWeeks = 2, daMonths = 3, daYears = 4 };

struct TDateTimeParts {
    // Placeholders, code-table elements (token, table and ESC) and literal texts, in order.
    std::vector<AnsiString> Elements;
    TDateAdvance Advance = daNone;
    // As stored ("0003").
    AnsiString Quantity;
};
// "@DATE_TIME@", the advance (its placeholder, the quantity padded with "0" to
// four characters and ESC) when one is chosen and a quantity given, then the
// elements; empty without elements.
AnsiString BuildDateTimeField(const TDateTimeParts& parts);
// The elements, advance and quantity of a "@DATE_TIME@" text. A placeholder
// opens at an "@" that begins a character, never at the second byte of a
// double-byte one.
TDateTimeParts ParseDateTimeField(const AnsiString& text);
// True when an advance quantity is fit for the printer: empty, or digits only.
bool IsValidAdvanceQuantity(const AnsiString& quantity);

// The code tables of date codes: their placeholders and number of entries.
struct TCodeTable {
    std::string_view Token;
    int Entries;
};
inline constexpr TCodeTable DayCodeTable{"@DAY_CODE@", 31};
inline constexpr TCodeTable MonthCodeTable{"@MONTH_CODE@", 12};
inline constexpr TCodeTable YearCodeTable{"@YEAR_CODE@", 10};
inline constexpr TCodeTable DayOfWeekCodeTable{"@DAY_OF_WEEK_CODE@", 7};
inline constexpr TCodeTable WeekOfYearCodeTable{"@WEEK_OF_YEAR_CODE@", 53};
// The element of a code table: its placeholder, the table and ESC.
AnsiString CodeTableElement(const TCodeTable& table, const AnsiString& codes);
