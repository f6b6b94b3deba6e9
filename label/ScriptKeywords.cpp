/*
 * Holds the script vocabulary as constant tables. Commands and object keys each carry a
 * compile-time check value, the value form and range they take, and a store code. Each DRAW_ block
 * carries its object type and the completion slots it needs. FindScriptCommand and FindScriptKey
 * match a word by check value and then by spelling. ScriptKeyRuleOf decides, per block and key,
 * whether the key is accepted and which slots it fills, against the set that ScriptBlockOf gives.
 */
#include "label/ScriptKeywords.h"

#include "label/GraphicData.h"
#include "link/KeywordCrc.h"

#include <algorithm>

namespace {

using C = ScriptCommand;
using F = ScriptValueForm;
using K = ScriptKey;

// The largest label the label data dialog allows is 2000 mm wide; positions
// and widths up to it must read back.
constexpr int32_t MaxLabelWidthTenths = 20000;
// In tenths too: 10000 is a label 1000 mm high.
constexpr int32_t MaxLabelHeightTenths = 10000;
// Upper bound of the X key, against 999 for Y.
constexpr int32_t MaxPositionX = 2000;

// consteval makes each check value a compile-time constant; a command without a value form, range
// or store takes None, an empty range and 0.
consteval ScriptCommandEntry Command(std::string_view word, C command, F form = F::None,
                                     ScriptRange range = {}, int store = 0)
{
    return {word, KeywordCrcOf(word), command, form, range, store};
}

// An entry with an empty word, found by check value alone, since FindByWord has no spelling to
// compare.
consteval ScriptCommandEntry Unnamed(uint32_t check, C command, F form, ScriptRange range, int store)
{
    return {{}, check, command, form, range, store};
}

// Several words share one command and differ only in store: the SET_ and READ_ printer values
// carry their pv code, and the DRAW_ words carry their block code. FindByWord takes the first
// entry whose check matches, so the order decides between words that share a check value.
constexpr ScriptCommandEntry Commands[] = {
    Command("FIELD", C::Field, F::Integer, {0, 9999}),
    Command("LABEL_TITLE", C::LabelTitle, F::Line),
    Command("LABEL_FILENAME", C::LabelFileName, F::Line),
    Command("LABEL_AUTHOR", C::LabelAuthor, F::Line),
    Command("LABEL_DESCRIPTION", C::LabelDescription, F::Line),
    Command("LABEL_WIDTH", C::LabelWidth, F::Integer, {0, MaxLabelWidthTenths}),
    Command("LABEL_HEIGHT", C::LabelHeight, F::Integer, {0, MaxLabelHeightTenths}),
    Command("LABEL_SOFTWARE_VERSION", C::SoftwareVersion, F::Line),
    Command("LABEL_FAVOURITE", C::LabelFavourite, F::Line),
    Command("LABEL_PRINTER", C::LabelPrinter, F::Line),
    Command("LABEL_ADDRESS", C::LabelAddress, F::Line),
    Command("LABEL_SETTINGS", C::LabelSettings, F::Line),
    Command("LABEL_TIMEOUT", C::LabelTimeout, F::Line),
    Command("SET_PRINT_QUANTITY", C::SetPrintQuantity, F::Line),
    Command("SET_DENSITY", C::SetDensity, F::Integer, DensityRange),
    Command("SET_SPEED", C::SetSpeed, F::Integer, SpeedRange),
    Command("SET_PASSWORD", C::SetPassword, F::Line),
    Command("SET_PRINTHEAD_RESISTANCE", C::SetPrinterValue, F::Integer, {1000, 1500}, pvPrintheadResistance),
    Command("SET_INHIBIT_LEVEL", C::SetPrinterValue, F::Integer, {0, 1}, pvInhibitLevel),
    Command("SET_RELAY_LEVEL", C::SetPrinterValue, F::Integer, {0, 1}, pvRelayLevel),
    Command("SET_PRINT_DELAY", C::SetPrinterValue, F::Integer, {0, 3000}, pvPrintDelay),
    Command("SET_PRINT_BUFFER", C::SetPrinterValue, F::Integer, {0, 1}, pvPrintBuffer),
    Command("SET_TRAVERSE_FOIL", C::SetPrinterValue, F::Integer, {0, 1}, pvTraverseFoil),
    Command("SET_FOILSAVE", C::SetPrinterValue, F::Integer, {0, 99}, pvFoilSave),
    Command("SET_PRINT_LEVEL", C::SetPrinterValue, F::Integer, {0, 1}, pvPrintLevel),
    Command("SET_PRINTHEAD_SERIAL", C::SetPrinterValue, F::Integer, {0, 99999}, pvPrintheadSerial),
    Unnamed(FurtherValueASet, C::SetPrinterValue, F::Integer, {100, 450}, pvFurtherA),
    Unnamed(FurtherValueBSet, C::SetPrinterValue, F::Integer, {5, 50}, pvFurtherB),
    Unnamed(FurtherValueCSet, C::SetPrinterValue, F::Integer, {0, 4}, pvFurtherC),
    Command("SET_DATE", C::SetDate, F::ThreeIntegers),
    Command("SET_TIME", C::SetTime, F::ThreeIntegers),
    Command("READ_DENSITY", C::ReadDensity),
    Command("READ_SPEED", C::ReadSpeed),
    Command("READ_PASSWORD", C::ReadPassword),
    Command("READ_PRINTHEAD_RESISTANCE", C::ReadPrinterValue, F::None, {}, pvPrintheadResistance),
    Command("READ_INHIBIT_LEVEL", C::ReadPrinterValue, F::None, {}, pvInhibitLevel),
    Command("READ_RELAY_LEVEL", C::ReadPrinterValue, F::None, {}, pvRelayLevel),
    Command("READ_PRINT_DELAY", C::ReadPrinterValue, F::None, {}, pvPrintDelay),
    Command("READ_PRINT_BUFFER", C::ReadPrinterValue, F::None, {}, pvPrintBuffer),
    Command("READ_TRAVERSE_FOIL", C::ReadPrinterValue, F::None, {}, pvTraverseFoil),
    Command("READ_FOILSAVE", C::ReadPrinterValue, F::None, {}, pvFoilSave),
    Command("READ_PRINT_LEVEL", C::ReadPrinterValue, F::None, {}, pvPrintLevel),
    Command("READ_PRINTHEAD_SERIAL", C::ReadPrinterValue, F::None, {}, pvPrintheadSerial),
    Unnamed(FurtherValueARead, C::ReadPrinterValue, F::None, {}, pvFurtherA),
    Unnamed(FurtherValueBRead, C::ReadPrinterValue, F::None, {}, pvFurtherB),
    Unnamed(FurtherValueCRead, C::ReadPrinterValue, F::None, {}, pvFurtherC),
    Command("READ_DATE", C::ReadDate),
    Command("READ_TIME", C::ReadTime),
    Command("READ_PRINT_QUANTITY", C::ReadPrintQuantity),
    Command("DRAW_TEXT", C::DrawBlock, F::None, {}, sbText),
    Command("DRAW_BARCODE", C::DrawBlock, F::None, {}, sbBarcode),
    Command("DRAW_GRAPHIC", C::DrawBlock, F::None, {}, sbGraphic),
    Command("DRAW_RECTANGLE", C::DrawBlock, F::None, {}, sbRectangle),
    Command("DRAW_FILL_RECTANGLE", C::DrawBlock, F::None, {}, sbFilledRectangle),
    Command("DRAW_ROUNDED", C::DrawBlock, F::None, {}, sbRounded),
    Command("DRAW_FILL_ROUNDED", C::DrawBlock, F::None, {}, sbFilledRounded),
    Command("DRAW_ELLIPSE", C::DrawBlock, F::None, {}, sbEllipse),
    Command("DRAW_FILL_ELLIPSE", C::DrawBlock, F::None, {}, sbFilledEllipse),
    Command("DRAW_CIRCLE", C::DrawBlock, F::None, {}, sbCircle),
    Command("DRAW_FILL_CIRCLE", C::DrawBlock, F::None, {}, sbFilledCircle),
    Command("DRAW_LINE", C::DrawBlock, F::None, {}, sbLine),
};

// Builds a key entry, its check value computed at compile time like a command's.
consteval ScriptKeyEntry Key(std::string_view word, K key, F form, ScriptRange range = {},
                             bool lenient = false)
{
    return {word, KeywordCrcOf(word), key, form, range, lenient};
}

// Ranges bound the value in its form: X runs from -100 to MaxPositionX, and LINE_WIDTH from 0 to
// 99. BAR_WIDTH is the only key marked lenient, and LOCKED's form is None.
constexpr ScriptKeyEntry Keys[] = {
    Key("X", K::X, F::Float, {-100, MaxPositionX}),
    Key("Y", K::Y, F::Float, {-100, 999}),
    Key("WIDTH", K::Width, F::Float, {0, 999}),
    Key("HEIGHT", K::Height, F::Float, {0, 999}),
    Key("RADIUS", K::Radius, F::Float, {0, 999}),
    Key("X_RADIUS", K::XRadius, F::Float, {0, 999}),
    Key("Y_RADIUS", K::YRadius, F::Float, {0, 999}),
    Key("LINE_WIDTH", K::LineWidth, F::Float, {0, 99}),
    Key("ANGLE", K::Angle, F::Integer, {0, 999}),
    Key("SIZE", K::Size, F::Integer, {0, 99}),
    Key("FONT", K::Font, F::Line),
    Key("TEXT", K::Text, F::Line),
    Key("UNICODE_TEXT", K::UnicodeText, F::UnicodeLine),
    Key("BOLD", K::Bold, F::Flag),
    Key("ITALIC", K::Italic, F::Flag),
    Key("UNDERLINE", K::Underline, F::Flag),
    Key("INVERSE", K::Inverse, F::Flag),
    Key("READABLE", K::Readable, F::Flag),
    Key("TEXT_POSITION", K::TextPosition, F::Line),
    Key("ALIGNMENT", K::Alignment, F::Line),
    Key("BARTYPE", K::BarType, F::Name),
    Key("BAR_WIDTH", K::BarWidth, F::Integer, {0, 99}, true),
    Key("BITMAP_WIDTH", K::BitmapWidth, F::Integer, {0, MaxBitmapSize}),
    Key("BITMAP_HEIGHT", K::BitmapHeight, F::Integer, {0, MaxBitmapSize}),
    Key("DATA_SIZE", K::DataSize, F::Integer, {0, MaxPackedDataSize}),
    Key("DATA", K::Data, F::Picture),
    Key("LOCKED", K::Locked, F::None),
};

// Completion slots.
enum Slot : ScriptKeySet {
    sX = 1 << 0,
    sY = 1 << 1,
    sWidth = 1 << 2, // also a barcode's BARTYPE, and a line's HEIGHT
    sHeight = 1 << 3,
    sRadius = 1 << 4,
    sXRadius = 1 << 5,
    sYRadius = 1 << 6,
    sLineWidth = 1 << 7,
    sAngle = 1 << 8,
    sSize = 1 << 9,
    sFont = 1 << 10,
    sText = 1 << 11, // TEXT or UNICODE_TEXT
    sInverse = 1 << 12,
    sReadable = 1 << 13,
    sBarWidth = 1 << 14,
    sBitmapWidth = 1 << 15,
    sBitmapHeight = 1 << 16,
    sDataSize = 1 << 17,
    // The highest slot is bit 18, so ScriptKeySet must hold at least 19 bits, or the enum does not
    // compile.
    sData = 1 << 18,
};

// Indexed by ScriptBlock, so the rows must follow the order of the block enumerators. The number
// is the object type: DRAW_TEXT 7 is otText and DRAW_LINE 8 is otLine, while ellipses and circles
// alike become 0 or 3, the circle codes. A barcode's sWidth is filled by WIDTH or BARTYPE, and a
// graphic's sData and sDataSize by DATA.
constexpr ScriptBlockEntry Blocks[ScriptBlockCount] = {
    {"DRAW_TEXT", 7, sX | sY | sText | sFont | sInverse | sAngle | sSize},
    {"DRAW_BARCODE", 10, sX | sY | sHeight | sAngle | sReadable | sWidth | sText | sFont | sSize | sBarWidth},
    {"DRAW_GRAPHIC", 9,
     sX | sY | sBitmapWidth | sBitmapHeight | sWidth | sHeight | sDataSize | sData | sAngle},
    {"DRAW_RECTANGLE", 1, sX | sY | sWidth | sHeight | sLineWidth},
    {"DRAW_FILL_RECTANGLE", 4, sX | sY | sWidth | sHeight},
    {"DRAW_ROUNDED", 2, sX | sY | sWidth | sHeight | sLineWidth},
    {"DRAW_FILL_ROUNDED", 5, sX | sY | sWidth | sHeight},
    {"DRAW_ELLIPSE", 0, sX | sY | sXRadius | sYRadius | sLineWidth},
    {"DRAW_FILL_ELLIPSE", 3, sX | sY | sXRadius | sYRadius},
    {"DRAW_CIRCLE", 0, sX | sY | sRadius | sLineWidth},
    {"DRAW_FILL_CIRCLE", 3, sX | sY | sRadius},
    {"DRAW_LINE", 8, sX | sY | sWidth | sLineWidth},
};

// A rule that accepts the key and fills `slot`; Optional accepts and fills nothing, and Refused
// rejects.
constexpr ScriptKeyRule Counts(ScriptKeySet slot)
{
    return {true, slot};
}
constexpr ScriptKeyRule Optional{true, 0};
constexpr ScriptKeyRule Refused{false, 0};

// Range test: it holds only while the enumerators from sbRectangle to sbFilledCircle are exactly
// the closed shapes, which leaves sbLine out.
bool IsShape(ScriptBlock block)
{
    return block >= sbRectangle && block <= sbFilledCircle;
}

// Ellipses and circles, filled or not: the shapes that take radii instead of WIDTH and HEIGHT.
bool IsRound(ScriptBlock block)
{
    return block >= sbEllipse && block <= sbFilledCircle;
}

// Linear scan by check value. The first entry whose check matches decides: it is returned if its
// word is empty or equal to the text. Otherwise the search ends with null, and later entries with
// the same check are never tried.
template <typename Entry> const Entry* FindByWord(std::span<const Entry> table, const ScriptWord& word)
{
    for (const Entry& entry : table)
        if (entry.Check == word.Check)
            return (entry.Word.empty() || entry.Word == word.Text) ? &entry : nullptr;
    return nullptr;
}

} // namespace

// Day, month and year of SET_DATE, in that order; SetTimeRanges gives hour, minute and second.
const std::array<ScriptRange, 3> SetDateRanges = {{{1, 31}, {1, 12}, {1970, 2040}}};
const std::array<ScriptRange, 3> SetTimeRanges = {{{0, 23}, {0, 59}, {0, 59}}};

std::span<const ScriptCommandEntry> ScriptCommands()
{
    return Commands;
}

std::span<const ScriptKeyEntry> ScriptKeys()
{
    return Keys;
}

// No bounds check: `block` must lie below ScriptBlockCount.
const ScriptBlockEntry& ScriptBlockOf(ScriptBlock block)
{
    return Blocks[block];
}

const ScriptCommandEntry* FindScriptCommand(const ScriptWord& word)
{
    return FindByWord(ScriptCommands(), word);
}

const ScriptKeyEntry* FindScriptKey(const ScriptWord& word)
{
    return FindByWord(ScriptKeys(), word);
}

// Decides from the block's kind alone; the same key may count toward different slots in different
// blocks, as HEIGHT does for a line.
ScriptKeyRule ScriptKeyRuleOf(ScriptBlock block, ScriptKey key)
{
    const bool text = block == sbText, barcode = block == sbBarcode, graphic = block == sbGraphic;
    const bool line = block == sbLine, shape = IsShape(block), round = IsRound(block);
    switch (key) {
    case K::X:
        return Counts(sX);
    case K::Y:
        return Counts(sY);
    case K::Width:
        // `shape && !round` picks rectangles and roundeds; WIDTH in a DRAW_CIRCLE is refused.
        return (barcode || graphic || line || (shape && !round)) ? Counts(sWidth) : Refused;
    case K::Height:
        if (line)
            return Counts(sWidth); // a line has one extent, either way
        // Round shapes take radii instead, so HEIGHT is refused there.
        return (barcode || graphic || (shape && !round)) ? Counts(sHeight) : Refused;
    case K::Radius:
        return (block == sbCircle || block == sbFilledCircle) ? Counts(sRadius) : Refused;
    case K::XRadius:
        return (block == sbEllipse || block == sbFilledEllipse) ? Counts(sXRadius) : Refused;
    case K::YRadius:
        return (block == sbEllipse || block == sbFilledEllipse) ? Counts(sYRadius) : Refused;
    case K::LineWidth:
        // Filled shapes accept it too, and then never complete.
        return (shape || line) ? Counts(sLineWidth) : Refused;
    case K::Angle:
        return (text || barcode || graphic) ? Counts(sAngle) : Refused;
    case K::Size:
        return (text || barcode) ? Counts(sSize) : Refused;
    case K::Font:
        return (text || barcode) ? Counts(sFont) : Refused;
    case K::Text:
        return (text || barcode) ? Counts(sText) : Refused;
    case K::UnicodeText:
        // A barcode takes only TEXT; in a text block, both text keys fill the same slot.
        return text ? Counts(sText) : Refused;
    case K::Bold:
    case K::Italic:
    case K::Underline:
        // Style flags are accepted only in text blocks and fill no slot.
        return text ? Optional : Refused;
    case K::Inverse:
        return text ? Counts(sInverse) : Refused;
    case K::Readable:
        return barcode ? Counts(sReadable) : Refused;
    case K::TextPosition:
    case K::Alignment:
        return barcode ? Optional : Refused;
    case K::BarType:
        // Shares sWidth with WIDTH, so either one completes that slot of a barcode.
        return barcode ? Counts(sWidth) : Refused;
    case K::BarWidth:
        return barcode ? Counts(sBarWidth) : Refused;
    case K::BitmapWidth:
        // Text and barcode blocks accept the picture keys without needing them; other blocks
        // refuse them.
        return graphic ? Counts(sBitmapWidth) : (text || barcode) ? Optional : Refused;
    case K::BitmapHeight:
        return graphic ? Counts(sBitmapHeight) : (text || barcode) ? Optional : Refused;
    case K::DataSize:
        return graphic ? Counts(sDataSize) : (text || barcode) ? Optional : Refused;
    case K::Data:
        // A graphic's raw DATA (the copy buffer has no DATA_SIZE) fills both.
        return graphic ? Counts(sData | sDataSize) : (text || barcode) ? Optional : Refused;
    case K::Locked:
        // Accepted in every block, line and shapes included.
        return Optional;
    }
    // Reached only by a key value outside the enumerators listed.
    return Refused;
}
