/*
 * Builds and takes apart the field texts of text objects and barcodes: placeholders written as
 * "@NAME@", with parameters each ended by ESC. Lengths are counted in characters of the ANSI page
 * through FieldCharacters, so a double-byte character pads as one. ParseDateTimeField walks the
 * text character by character, so an "@" that is the second byte of a double-byte character opens
 * no placeholder. BuildDateTimeField writes back what ParseDateTimeField takes apart: the advance
 * comes first, then the elements in order.
 */
#include "app/dialogs/FieldText.h"

#include "label/Autocodes.h"
#include "label/LabelFormat.h"
#include "label/VariableText.h"
#include "platform/os/CodePages.h"

#include <algorithm>

namespace {

using LabelFormat::Esc;
using LabelFormat::VerticalTab;

constexpr std::string_view MultiLineToken = "@MULTI_LINE@";
constexpr std::string_view VariableTextToken = "@VARIABLE_TEXT@";
constexpr std::string_view DateTimeToken = "@DATE_TIME@";
// The advance quantity is written with at least this many digits.
constexpr int AdvanceQuantityWidth = 4;

std::string_view AdvanceToken(TDateAdvance advance)
{
    switch (advance) {
    case daDays:
        return "@ADVANCE_DAYS@";
    case daWeeks:
        return "@ADVANCE_WEEKS@";
    case daMonths:
        return "@ADVANCE_MONTHS@";
    case daYears:
        return "@ADVANCE_YEARS@";
    default:
        // daNone has no placeholder; BuildDateTimeField never asks for it.
        return "";
    }
}

// The text from `from` up to the next ESC (or the end); `next` is the
// position after that ESC.
AnsiString UpToEsc(const AnsiString& text, size_t from, size_t& next)
{
    const size_t esc = text.find(Esc, from);
    if (esc == AnsiString::npos) {
        next = text.size();
        // A `from` past the end gives an empty text, and `next` at the size ends the caller's
        // walk.
        return text.substr(std::min(from, text.size()));
    }
    next = esc + 1;
    return text.substr(from, esc - from);
}

} // namespace

AnsiString PadLeft(const AnsiString& text, int width, char pad)
{
    // "7" at width 4 with "0" gives "0007"; "12345" comes back whole.
    return AnsiString(size_t(std::max(0, width - FieldCharacters(text))), pad) + text;
}

AnsiString PadRight(const AnsiString& text, int width, char pad)
{
    return text + AnsiString(size_t(std::max(0, width - FieldCharacters(text))), pad);
}

TObjectFontStyle MakeFontStyle(int bold, int italic, int underline)
{
    TObjectFontStyle style = 0;
    // Only a flag of exactly 1 counts: 2 or -1 sets no style.
    if (bold == 1)
        style |= ofsBold;
    if (italic == 1)
        style |= ofsItalic;
    if (underline == 1)
        style |= ofsUnderline;
    return style;
}

bool IsBlankFieldText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\0'; });
}

AnsiString MultiLineFieldText(const std::vector<AnsiString>& lines, const AnsiString& asTyped)
{
    // A single line, or text with nothing but blanks and line ends, is stored as typed.
    if (lines.size() <= 1 || IsBlankFieldText(asTyped))
        return asTyped;
    AnsiString text(MultiLineToken);
    for (const AnsiString& line : lines)
        text += line + Esc;
    // Every trailing ESC goes, so trailing empty lines go too: lines "a", "" and "" give
    // "@MULTI_LINE@a". The token's last "@" stops the loop.
    while (!text.empty() && text.back() == Esc)
        text.pop_back();
    return text;
}

AnsiString VariableTextField(const AnsiString& prompt, const AnsiString& content, int maxLength)
{
    // Content "ab" with maximum 5 is followed by three VT, so the field keeps its width.
    return AnsiString(VariableTextToken) + prompt + Esc + PadRight(content, maxLength, VerticalTab);
}

bool SplitVariableTextField(const AnsiString& text, TVariableTextParts& parts)
{
    const std::optional<TVariableText> pieces = SplitVariableText(text);
    if (!pieces)
        return false;
    parts.Prompt = pieces->Prompt;
    AnsiString content = pieces->Default;
    // The width is counted before the VT are stripped: "ab" and three VT give width 5 and content
    // "ab".
    parts.Width = FieldCharacters(content);
    while (!content.empty() && content.back() == VerticalTab)
        content.pop_back();
    parts.Content = content;
    return true;
}

AnsiString BuildDateTimeField(const TDateTimeParts& parts)
{
    if (parts.Elements.empty())
        return "";
    AnsiString text(DateTimeToken);
    // An advance is written only with a quantity too, padded to four digits: "3" becomes "0003".
    if (!parts.Quantity.empty() && parts.Advance != daNone)
        text += AnsiString(AdvanceToken(parts.Advance)) + PadLeft(parts.Quantity, AdvanceQuantityWidth, '0') +
                Esc;
    for (const AnsiString& element : parts.Elements)
        text += element;
    return text;
}

TDateTimeParts ParseDateTimeField(const AnsiString& text)
{
    TDateTimeParts parts;
    AnsiString literal;
    auto flushLiteral = [&] {
        if (!literal.empty())
            parts.Elements.push_back(literal);
        literal.clear();
    };
    size_t position = 0;
    while (position < text.size()) {
        // The character's size comes from the ANSI page, so a lead byte and its trail byte move
        // together.
        const size_t bytes = CharacterSize(CP_ACP, text, position);
        if (bytes > 1 || text[position] != '@') {
            literal += text.substr(position, bytes);
            position += bytes;
            continue;
        }
        // FindCharacter gives the text's size when no closing "@" follows.
        const size_t close = FindCharacter(text, position + 1, "@");
        if (close == text.size()) {
            // A lone "@" opens no placeholder: it is text like any other.
            literal += text.substr(position);
            break;
        }
        flushLiteral();
        const AnsiString name = text.substr(position + 1, close - position - 1);
        const AnsiString token = text.substr(position, close - position + 1);
        position = close + 1;
        const AutocodeEntry* entry = FindAutocode(name);
        // An unknown name fails every test below, since each one checks `entry` first, and is kept
        // whole as a placeholder element.
        const Autocode code = entry ? entry->Code : Autocode::CustomerId;
        // "@DATE_TIME@" itself is dropped; BuildDateTimeField writes it again.
        if (entry && code == Autocode::DateTime)
            continue;
        if (entry && (code == Autocode::AdvanceDays || code == Autocode::AdvanceWeeks ||
                      code == Autocode::AdvanceMonths || code == Autocode::AdvanceYears)) {
            parts.Advance = code == Autocode::AdvanceDays     ? daDays
                            : code == Autocode::AdvanceWeeks  ? daWeeks
                            : code == Autocode::AdvanceMonths ? daMonths
                                                              : daYears;
            // The quantity up to its ESC is consumed here and becomes no element.
            parts.Quantity = UpToEsc(text, position, position);
            continue;
        }
        if (entry &&
            (code == Autocode::DayCode || code == Autocode::MonthCode || code == Autocode::YearCode ||
             code == Autocode::DayOfWeekCode || code == Autocode::WeekOfYearCode)) {
            // A code table stays one element (token, table and ESC), the shape CodeTableElement
            // writes.
            const AnsiString table = UpToEsc(text, position, position);
            parts.Elements.push_back(token + table + Esc);
            continue;
        }
        parts.Elements.push_back(token);
    }
    flushLiteral();
    return parts;
}

bool IsValidAdvanceQuantity(const AnsiString& quantity)
{
    // An empty quantity passes, since all_of holds over no characters.
    return std::all_of(quantity.begin(), quantity.end(), [](char c) { return c >= '0' && c <= '9'; });
}

AnsiString CodeTableElement(const TCodeTable& table, const AnsiString& codes)
{
    return AnsiString(table.Token) + codes + Esc;
}
