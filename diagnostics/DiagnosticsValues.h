#pragma once
// What the diagnostics window makes of the printer's replies and of the
// user's entries: the input and interrupt bits and their panel colours,
// solenoid distances, temperatures, pressures and voltages as texts, gauge
// positions and colours, the printhead set-up, the model list position, and
// the repeat count and character code of the serial page. A reply or entry
// that is not what it should be gives nothing, and the window says so.
#include "platform/gui/graphics/Color.h"
#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>
#include <optional>

// One coloured input panel and the bit of a reply value that lights it.
struct TInputPanel {
    const char* Name;     // the panel of the layout
    const char* Caption;  // its caption label
    int Bit;              // 0..15
    bool ActiveWhenClear; // lit while the bit is clear
};

// The interrupts seen since the last request (READ_INTERRUPT_ACTIVITY); bits
// 1 and 2 are not shown.
extern const std::array<TInputPanel, 6> InterruptActivityPanels;
// The input levels now (READ_INPUT_LEVELS); the ink-low panel goes by its own reply.
extern const std::array<TInputPanel, 9> InputLevelPanels;
inline constexpr const char* InkLowPanel = "_PanelInkLow";

// An input panel is red while its signal is active, maroon while it is not.
inline constexpr TColor InputActiveColour = clRed;
inline constexpr TColor InputIdleColour = clMaroon;

// A reply value that is a whole decimal number of the int range.
std::optional<int> ReplyInteger(const AnsiString& text);
// A reply value of bits: a decimal integer, taken as a 16-bit signed number.
std::optional<int16_t> ReplyBits(const AnsiString& text);
bool InputActive(const TInputPanel& panel, int16_t bits);
TColor InputColour(const TInputPanel& panel, int16_t bits);
// Ink low is active only for the reply text "1" exactly.
TColor InkLowColour(const AnsiString& reply);

// A solenoid distance: a count of 1/12 mm shown in whole millimetres, the
// fraction dropped towards zero ("150" gives "12 mm", "-13" gives "-1 mm").
std::optional<WideString> SolenoidDistanceText(const AnsiString& reply);

// A reading with "." as its decimal separator whatever the locale.
std::optional<double> ReadingNumber(const AnsiString& text);
// At most one decimal, rounded, without trailing zeros ("24.96" gives "25",
// "59.94" gives "59.9").
AnsiString OneDecimal(double value);

// A thermometer's column: green below the warning temperature, red from it on.
inline constexpr double TemperatureWarning = 60;
struct TThermometerColours {
    TColor After;  // above the value
    TColor Before; // the column up to the value
};
TThermometerColours TemperatureColours(double celsius);
// A thermometer with no reading shows an empty tube and a grey bulb; one
// whose reading is at or below the bottom of its scale an empty tube above
// its coloured bulb. The tube above the value is never the column's colour
// then, which would read as a full scale.
inline constexpr TColor EmptyTubeColour = clWhite;
inline constexpr TColor NoReadingBulbColour = clGray;
TThermometerColours ThermometerColours(std::optional<double> celsius, double scaleMin);

// The head voltage meter: the needle at the voltage, as a single-precision
// float, truncated towards zero; the scale by printhead type ("0" foil: up to
// 30 V, other types up to 45 V).
int HeadVoltageNeedle(double volts);
int HeadVoltageScaleMax(const AnsiString& printheadType);

// The printhead set-up: "Cable Tight" below a raw value of 30, else "-"; the
// band gauge shows the raw value modulo 50 (a negative value stays negative).
WideString CableText(int rawValue);
int BandGaugeValue(int rawValue);

// The model list position for a READ_MODEL reply: the printer counts from 1,
// the list from 0; 0 or less clears the choice, and a model beyond the list
// chooses the last one.
std::optional<int> ModelListPosition(const AnsiString& reply, int listCount);

// What the status line says of an exchange: the command's lines (not the
// indented values of a block) and the reply's, secrets masked, shortened to
// a line's room; a reply of binary data (a scope trace) by its size.
AnsiString CommandSummary(const AnsiString& command);
WideString ReplySummary(const AnsiString& command, const AnsiString& reply);
// While an exchange with the printer of that name waits, and how it ended:
// what the printer answered, or why it failed (the link's message; empty
// when it did not finish).
WideString SendingStatusText(const AnsiString& command, const WideString& printer);
WideString ExchangeStatusText(bool succeeded, const AnsiString& command, const WideString& printer,
                              const AnsiString& reply, const WideString& failure);
// An exchange the user stopped: its answer was not waited for.
WideString StoppedStatusText(const AnsiString& command, const WideString& printer);

// The serial page: how often a message goes out ("Once", "x 10", "x 100" or
// the typed number), from 1 to MaxRepeat; nothing for any other number.
inline constexpr int MaxRepeat = 100000;
std::optional<int> RepeatCount(int choice, const WideString& number);
// A character code typed in decimal, 0..255; nothing for other text.
std::optional<uint8_t> CharacterCode(const WideString& text);
