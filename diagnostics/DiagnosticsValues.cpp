/*
 * Turns the printer's reply texts and the user's entries into what the diagnostics window shows:
 * numbers, panel colours, gauge positions and status line texts. Replies are parsed strictly by
 * Decimal, which takes an optional sign and digits only. Typed entries go through TypedDecimal,
 * which trims blanks and tabs first. Bit replies pass from ReplyBits to InputActive and
 * InputColour together with the panel tables here. Status texts split a command or reply into
 * printable lines with StatusLines, then Joined and Shortened cap how many lines and characters
 * show.
 */
#include "diagnostics/DiagnosticsValues.h"

#include "label/MainWindowServices.h"
#include "link/CommsLog.h"
#include "link/ReplyHelpers.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

// Each row gives the layout panel, its caption, the reply bit that lights it, and whether a clear
// bit lights it; only the print signal row is lit by a clear bit.
const std::array<TInputPanel, 6> InterruptActivityPanels = {{
    {"_PanelPrintSignal2", "Print Signal", 0, true},
    {"_PanelCarriageEncoder", "Carriage Encoder", 3, false},
    {"_PanelFoilEncoder", "Foil Encoder", 4, false},
    {"_PanelHeadFifo", "Head FIFO", 5, false},
    {"_PanelMagazineLock", "Magazine Lock", 6, false},
    {"_PanelTriggerSignal", "Trigger Signal", 7, false},
}};

// The rows run from bit 8 down to bit 0.
const std::array<TInputPanel, 9> InputLevelPanels = {{
    {"_PanelGeneralErrorInput", "Unused 3 (J1)", 8, false},
    {"_PanelTriggerSignalInput", "Trigger Signal", 7, false},
    {"_PanelPrintSignalInput", "Print Signal", 6, false},
    {"_PanelUnused2Input", "Unused 2", 5, false},
    {"_PanelMagazineLockedInput", "Magazine / Door", 4, false},
    {"_PanelFrontButtonInput", "Front button", 3, false},
    {"_PanelFrontButtonRemoteInput", "Front button remote", 2, false},
    {"_PanelSpareInput", "Spare", 1, false},
    {"_PanelUnused1Input", "Unused 1", 0, false},
}};

namespace {

// A whole decimal number: an optional sign and digits, nothing else.
std::optional<long long> Decimal(const std::string& text)
{
    size_t at = 0;
    bool negative = false;
    // At most one leading sign; a sign alone, or empty text, is refused by the next check.
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    if (at == text.size())
        return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        // The bound is tested before each step, so value * 10 + 9 can never overflow; a number
        // that reaches it is refused, not wrapped.
        if (text[at] < '0' || text[at] > '9' || value > (LLONG_MAX - 9) / 10)
            return std::nullopt;
        value = value * 10 + (text[at] - '0');
    }
    // The value is never above LLONG_MAX, so negating it is defined.
    return negative ? -value : value;
}

// A number the user typed: blanks around it do not count.
std::optional<long long> TypedDecimal(const WideString& text)
{
    std::string narrow = WideToAnsi(text);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Only spaces and tabs are trimmed, and only at the ends: "  42\t" gives 42, while "4 2" is
    // refused.
    while (!narrow.empty() && blank(narrow.back()))
        narrow.pop_back();
    size_t first = 0;
    while (first < narrow.size() && blank(narrow[first]))
        ++first;
    return Decimal(narrow.substr(first));
}

} // namespace

std::optional<int> ReplyInteger(const AnsiString& text)
{
    std::optional<long long> value = Decimal(text);
    // Numbers outside the int range are refused, not cut down.
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return int(*value);
}

std::optional<int16_t> ReplyBits(const AnsiString& text)
{
    std::optional<int> value = ReplyInteger(text);
    if (!value)
        return std::nullopt;
    // The low 16 bits of the int are read as a signed number: "65535" gives -1, "65536" gives 0,
    // and "-1" keeps all 16 bits set.
    return int16_t(uint16_t(uint32_t(*value) & 0xFFFF));
}

bool InputActive(const TInputPanel& panel, int16_t bits)
{
    // The value is made unsigned before the shift, so bit 15 reads as a plain bit; with bits 8 and
    // Bit 3 the bit is set.
    const bool set = (uint16_t(bits) >> panel.Bit) & 1;
    return panel.ActiveWhenClear ? !set : set;
}

TColor InputColour(const TInputPanel& panel, int16_t bits)
{
    return InputActive(panel, bits) ? InputActiveColour : InputIdleColour;
}

TColor InkLowColour(const AnsiString& reply)
{
    return reply == "1" ? InputActiveColour : InputIdleColour;
}

std::optional<WideString> SolenoidDistanceText(const AnsiString& reply)
{
    std::optional<int> twelfths = ReplyInteger(reply);
    if (!twelfths)
        return std::nullopt;
    return MessageText(TextMillimetres, {std::to_string(*twelfths / 12)});
}

std::optional<double> ReadingNumber(const AnsiString& text)
{
    try {
        // A conversion that throws EConvertError gives nothing, as does an infinite or NaN result,
        // so later arithmetic never sees one.
        const double value = AnsiStrToFloatDot(text);
        if (std::isfinite(value))
            return value;
    } catch (const EConvertError&) {
    }
    return std::nullopt;
}

AnsiString OneDecimal(double value)
{
    return FormatFloat("###.#", value);
}

TThermometerColours TemperatureColours(double celsius)
{
    // The warning temperature itself is in red: 59.9 is green, 60 is red.
    if (celsius < TemperatureWarning)
        return {clGreen, clLime};
    return {clMaroon, clRed};
}

TThermometerColours ThermometerColours(std::optional<double> celsius, double scaleMin)
{
    if (!celsius)
        return {EmptyTubeColour, NoReadingBulbColour};
    const TThermometerColours colours = TemperatureColours(*celsius);
    // A reading equal to scaleMin counts as off the bottom of the scale, and the bulb keeps the
    // colour of that temperature.
    if (*celsius <= scaleMin)
        return {EmptyTubeColour, colours.Before};
    return colours;
}

namespace {

// At most three command lines are shown, each cut at 48 characters; a reply is cut at 120
// characters in all.
constexpr size_t StatusLinesShown = 3;
constexpr size_t StatusLineRoom = 48;
constexpr size_t StatusReplyRoom = 120;
const AnsiString Ellipsis = "...";

// The lines of a text that say something, each without control characters
// (an escape form's ESC shows as "ESC ") and trimmed.
std::vector<AnsiString> StatusLines(const AnsiString& text, bool commandsOnly)
{
    std::vector<AnsiString> lines;
    size_t start = 0;
    // The test is <= so that the text after the last break is read too; empty pieces, such as the
    // one between CR and LF, are dropped below.
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == AnsiString::npos)
            end = text.size();
        const AnsiString raw = text.substr(start, end - start);
        // When end is the text's size, start moves past it and the loop ends.
        start = end + 1;
        // The indented lines of a block are its values, not commands.
        if (commandsOnly && !raw.empty() && (raw[0] == ' ' || raw[0] == '\t'))
            continue;
        AnsiString line;
        for (char c : raw)
            if (c == '\x1b')
                line += "ESC ";
            else if (static_cast<unsigned char>(c) >= ' ')
                line += c;
        line = Trim(line);
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

AnsiString Shortened(const AnsiString& text, size_t room)
{
    // A longer text keeps its first room characters and "..." after them: a 51-character line
    // shows as 48 characters and "...".
    return text.size() <= room ? text : text.substr(0, room) + Ellipsis;
}

AnsiString Joined(const std::vector<AnsiString>& lines, const char* separator, size_t shown, size_t room)
{
    AnsiString joined;
    for (size_t i = 0; i < lines.size() && i < shown; ++i)
        joined += (i == 0 ? "" : separator) + Shortened(lines[i], room);
    // A last separator and "..." mark the lines left out: four lines with shown 3 give "a, b, c,
    // ...".
    if (lines.size() > shown)
        joined += separator + Ellipsis;
    return joined;
}

} // namespace

AnsiString CommandSummary(const AnsiString& command)
{
    // Secrets are masked before the command is split, so no part of a masked value reaches the
    // status line.
    return Joined(StatusLines(MaskSecrets(command), true), ", ", StatusLinesShown, StatusLineRoom);
}

WideString ReplySummary(const AnsiString& command, const AnsiString& reply)
{
    // Any byte below a blank other than CR, LF and tab makes the reply binary; its size is then
    // capped at INT_MAX for the message.
    const bool binary = std::any_of(reply.begin(), reply.end(), [](char c) {
        return static_cast<unsigned char>(c) < ' ' && c != '\r' && c != '\n' && c != '\t';
    });
    if (binary)
        return MessageText(TextReplyBytes, {int(std::min<size_t>(reply.size(), INT_MAX))});
    const std::vector<AnsiString> lines = StatusLines(MaskReply(command, reply), false);
    // Each line is cut to 120 characters, and then the joined text is cut to 120, so the reply
    // part is never longer than 120 characters and "...".
    return AnsiToWide(Shortened(Joined(lines, "; ", lines.size(), StatusReplyRoom), StatusReplyRoom));
}

WideString SendingStatusText(const AnsiString& command, const WideString& printer)
{
    return MessageText(TextSending, {AnsiToWide(CommandSummary(command)), ShownText(printer)});
}

WideString ExchangeStatusText(bool succeeded, const AnsiString& command, const WideString& printer,
                              const AnsiString& reply, const WideString& failure)
{
    const WideString what = AnsiToWide(CommandSummary(command)), to = ShownText(printer);
    if (succeeded) {
        const WideString answer = ReplySummary(command, reply);
        // A reply with no printable line, CR LF alone for one, reads as no answer.
        return answer.empty() ? MessageText(TextSentNoAnswer, {what, to})
                              : MessageText(TextSentAnswered, {what, to, answer});
    }
    // An empty failure text means the exchange did not finish.
    return failure.empty() ? MessageText(TextSendingUnfinished, {what, to})
                           : MessageText(TextSendingFailed, {what, to, failure});
}

WideString StoppedStatusText(const AnsiString& command, const WideString& printer)
{
    return MessageText(TextSendingStopped, {AnsiToWide(CommandSummary(command)), ShownText(printer)});
}

int HeadVoltageNeedle(double volts)
{
    // The value is rounded to float first so the needle follows the single-precision value; a
    // result that is not finite sets the needle at 0.
    const float single = float(volts);
    if (!std::isfinite(single))
        return 0;
    // Far beyond any scale; clamped so that the conversion stays defined.
    return int(std::trunc(std::clamp(single, -1e6f, 1e6f)));
}

int HeadVoltageScaleMax(const AnsiString& printheadType)
{
    // Only the exact text "0" picks the 30 V scale.
    return printheadType == "0" ? 30 : 45;
}

WideString CableText(int rawValue)
{
    // 29 shows the cable text, and 30 shows "-".
    return rawValue < 30 ? MessageText(TextCableTight) : WideString(u"-");
}

int BandGaugeValue(int rawValue)
{
    // The C++ % keeps the sign of the raw value: 120 gives 20, and -70 gives -20.
    return rawValue % 50;
}

std::optional<int> ModelListPosition(const AnsiString& reply, int listCount)
{
    // The value that ReplyValue takes from the reply must be a plain decimal; if it is not, the
    // result is nothing.
    std::optional<long long> model = Decimal(ReplyValue(reply));
    if (!model)
        return std::nullopt;
    if (*model <= 0)
        return -1;
    // The model is limited to the list's length: with 5 entries, model 7 gives 4 and model 3 gives
    // 2; with an empty list every model gives -1.
    return int(std::min<long long>(*model, listCount) - 1);
}

std::optional<int> RepeatCount(int choice, const WideString& number)
{
    // Choices 0 to 2 are fixed counts, choice 3 reads the typed number, and any other choice gives
    // nothing.
    switch (choice) {
    case 0:
        return 1;
    case 1:
        return 10;
    case 2:
        return 100;
    case 3:
        break;
    default:
        return std::nullopt;
    }
    std::optional<long long> count = TypedDecimal(number);
    // " 250 " gives 250; 0, a negative number and anything above MaxRepeat give nothing.
    if (!count || *count < 1 || *count > MaxRepeat)
        return std::nullopt;
    return int(*count);
}

std::optional<uint8_t> CharacterCode(const WideString& text)
{
    std::optional<long long> code = TypedDecimal(text);
    // "65" gives 65, while "256" and "-1" give nothing.
    if (!code || *code < 0 || *code > 255)
        return std::nullopt;
    return uint8_t(*code);
}
