#pragma once
// The label script's vocabulary, as data the reader dispatches on: the
// command words that open a line, the DRAW_ blocks with the keys each accepts
// and the keys that complete it, and the form and range of every value. Words
// are looked up by their check value; where the word itself is known it must
// match too, so that another word with the same check value is not taken for
// a keyword.
#include "label/ScriptScanner.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

enum class ScriptValueForm {
    Integer,       // ReadScriptInt within the range
    Float,         // ReadScriptFloat within the range
    Line,          // ReadScriptLine
    UnicodeLine,   // ReadScriptUnicodeLine
    Flag,          // a line; exactly "TRUE" is on
    Name,          // a word up to "=" or the line end (ReadScriptKey)
    ThreeIntegers, // day, month, year or hour, minute, second
    Picture,       // picture rows (GraphicData)
    None,          // nothing; the rest of the line is skipped
};

// Values the reader keeps for the printer commands of a label script, for the
// rest of the program's run. SET_ words store them, READ_ words answer them.
enum PrinterValue {
    pvPrintheadResistance,
    pvInhibitLevel,
    pvRelayLevel,
    pvPrintDelay,
    pvPrintBuffer,
    pvTraverseFoil,
    pvFoilSave,
    pvPrintLevel,
    pvPrintheadSerial,
    pvFurtherA,
    pvFurtherB,
    pvFurtherC,
    PrinterValueCount
};

enum class ScriptCommand {
    Field,             // read and not used
    LabelTitle,        // the label's Title, also when the line reports an error
    LabelFileName,     // read and not used
    LabelAuthor,       // as LabelTitle
    LabelDescription,  // as LabelTitle
    LabelWidth,        // tenths of a millimetre, only when read without error
    LabelHeight,       // as LabelWidth
    SoftwareVersion,   // read and not used
    LabelFavourite,    // the label's favourite printer (asks for an unknown one)
    LabelPrinter,      // the label's printer connection: printer type,
    LabelAddress,      //   address,
    LabelSettings,     //   link settings
    LabelTimeout,      //   and time-out
    SetPrintQuantity,  // the label's PrintQuantity text, as LabelTitle
    SetDensity,        // the label's Density; also HasLinkSettings
    SetSpeed,          // the label's Speed; also HasLinkSettings
    SetPassword,       // not kept and never echoed
    SetPrinterValue,   // Store: the PrinterValue
    SetDate,           // validated only
    SetTime,           // validated only
    ReadDensity,       // "%s=%ld" with the label's Density
    ReadSpeed,         // "%s=%ld" with the label's Speed
    ReadPassword,      // answered without the password
    ReadPrinterValue,  // "%s=%ld" with the stored value (0 until set)
    ReadDate,          // "%s=NOT YET"
    ReadTime,          // "%s=NOT YET"
    ReadPrintQuantity, // "%s=%ld" with the number in the PrintQuantity text
    DrawBlock,         // Store: the ScriptBlock
};

struct ScriptRange {
    int32_t Minimum = 0, Maximum = 0;
    constexpr bool Holds(int32_t value) const { return value >= Minimum && value <= Maximum; }
};

// What SET_DENSITY and SET_SPEED take: the label's own print settings.
inline constexpr ScriptRange DensityRange{0, 100};
inline constexpr ScriptRange SpeedRange{100, 600};

struct ScriptCommandEntry {
    std::string_view Word; // empty where only the check value is known
    uint32_t Check;
    ScriptCommand Command;
    ScriptValueForm Form;
    ScriptRange Range;
    int Store; // PrinterValue or ScriptBlock, else 0
};

enum ScriptBlock {
    sbText,
    sbBarcode,
    sbGraphic,
    sbRectangle,
    sbFilledRectangle,
    sbRounded,
    sbFilledRounded,
    sbEllipse,
    sbFilledEllipse,
    sbCircle,
    sbFilledCircle,
    sbLine,
    ScriptBlockCount
};

enum class ScriptKey {
    X,
    Y,
    Width,
    Height,
    Radius,
    XRadius,
    YRadius,
    LineWidth,
    Angle,
    Size,
    Font,
    Text,
    UnicodeText,
    Bold,
    Italic,
    Underline,
    Inverse,
    Readable,
    TextPosition,
    Alignment,
    BarType,
    BarWidth,
    BitmapWidth,
    BitmapHeight,
    DataSize,
    Data,
    Locked,
};

struct ScriptKeyEntry {
    std::string_view Word;
    uint32_t Check;
    ScriptKey Key;
    ScriptValueForm Form;
    ScriptRange Range;
    // A value that fails is no error: the target keeps its value and the key
    // still counts toward completion.
    bool Lenient = false;
};

// The keys read without error in one block, as bits of completion slots. Keys
// that share one slot (TEXT and UNICODE_TEXT; a barcode's WIDTH and BARTYPE; a
// line's WIDTH and HEIGHT) count once between them.
using ScriptKeySet = uint32_t;

struct ScriptBlockEntry {
    std::string_view Word;
    int32_t Type; // object type code
    // The block ends at the key that makes the set read so far equal this.
    ScriptKeySet Complete;
};

// How a block takes a key.
struct ScriptKeyRule {
    bool Accepted = false;
    // The slot the key fills; 0 for keys that are optional (they do not count
    // toward completion and are taken only before the completing key).
    ScriptKeySet Slot = 0;
};

std::span<const ScriptCommandEntry> ScriptCommands();
std::span<const ScriptKeyEntry> ScriptKeys();
const ScriptBlockEntry& ScriptBlockOf(ScriptBlock block);

// nullptr for a word that is not a command word.
const ScriptCommandEntry* FindScriptCommand(const ScriptWord& word);
// nullptr for a word that is not a block key.
const ScriptKeyEntry* FindScriptKey(const ScriptWord& word);
// Whether `block` accepts `key`, and the slot it fills there. A key that is
// not accepted ends the block with ssWrongName.
ScriptKeyRule ScriptKeyRuleOf(ScriptBlock block, ScriptKey key);

// The check values of the three further printer values, whose words are
// known to the printers only.
constexpr uint32_t FurtherValueASet = 0x4A92, FurtherValueARead = 0xBC43;
constexpr uint32_t FurtherValueBSet = 0x6DD8, FurtherValueBRead = 0xF282;
constexpr uint32_t FurtherValueCSet = 0x6F09, FurtherValueCRead = 0xF053;

// SET_DATE and SET_TIME: each number is only checked against its own range.
extern const std::array<ScriptRange, 3> SetDateRanges;
extern const std::array<ScriptRange, 3> SetTimeRanges;
