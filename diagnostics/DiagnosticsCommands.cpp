/*
 * Builds the command texts the diagnostics window sends to the printer: a fixed table of test
 * formats, and commands that join a keyword with a value the user typed. Each builder that takes
 * typed text first runs HasControlCharacters over it and gives nothing on a hit, so no CR, LF or
 * other control can end the command early. Only after that check is the text converted with
 * WideToAnsi and appended. SettingCommand sends the model setting through SetModelCommand and
 * every other setting through CommandWithValue.
 */
#include "diagnostics/DiagnosticsCommands.h"

#include "platform/rtl/Conversions.h"

#include <array>

namespace DiagnosticsCommands {

TDiagnosticsCommand TestFormat(int n)
{
    // The table counts from 0 while formats count from 1, so format n is formats[n - 1]:
    // TestFormat(3) gives the third entry.
    static const std::array<TDiagnosticsCommand, TestFormatCount> formats = {{
        {"\x1bR4000", "TEST_FORMAT_1"},
        {"\x1bR4001", "TEST_FORMAT_2 2"},
        {"\x1bR4002", "TEST_FORMAT_3 10"},
        {"\x1bR4003", "TEST_FORMAT_4 1"},
        {"\x1bR4004", "TEST_FORMAT_5"},
        {"\x1bR4005", "TEST_FORMAT_6"},
        {"\x1bR4006", "TEST_FORMAT_7"},
        {"\x1bR4007", "TEST_FORMAT_8"},
        {"\x1bR4008", "TEST_FORMAT_9"},
        {"\x1bR4009", "TEST_FORMAT_10"},
        {"\x1bR401020", "TEST_FORMAT_11"},
        {"\x1bR4011", "TEST_FORMAT_12"},
        {"\x1bR4012", "TEST_FORMAT_13"},
        {"\x1bR401310", "TEST_FORMAT_14"},
        {"\x1bR4014", "TEST_FORMAT_15"},
        {"\x1bR4015", "TEST_FORMAT_16"},
    }};
    // A number outside 1..TestFormatCount, 0 and negatives included, gives a command with both
    // forms empty instead of indexing the array.
    return n >= 1 && n <= TestFormatCount ? formats[size_t(n - 1)] : TDiagnosticsCommand{"", ""};
}

} // namespace DiagnosticsCommands

bool HasControlCharacters(const WideString& text)
{
    // The Unicode line and paragraph separators, U+2028 and U+2029, are refused as well as the C0
    // controls, DEL and the C1 controls.
    for (WideChar c : text)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return true;
    return false;
}

std::optional<AnsiString> CommandWithValue(const char* word, const WideString& value)
{
    if (HasControlCharacters(value))
        return std::nullopt;
    return AnsiString(word) + " " + WideToAnsi(value);
}

std::optional<AnsiString> BoardVoltagesCommand(const WideString& low, const WideString& high)
{
    if (HasControlCharacters(low) || HasControlCharacters(high))
        return std::nullopt;
    // With low "120" and high "240" the text is the SET_BOARD_VOLTAGES line, then "
    // LOW_VOLTAGE=120" and "  HIGH_VOLTAGE=240", each line ended by CR LF.
    return AnsiString("SET_BOARD_VOLTAGES\r\n  LOW_VOLTAGE=") + WideToAnsi(low) +
           "\r\n  HIGH_VOLTAGE=" + WideToAnsi(high) + "\r\n";
}

std::optional<AnsiString> SetModelCommand(int position)
{
    // Position 0 is the first model of the list; a negative position stands for no choice.
    if (position < 0)
        return std::nullopt;
    return AnsiString(SetModelWord) + " " + std::to_string(position);
}

std::optional<AnsiString> SettingCommand(const AnsiString& setCommand, const WideString& value)
{
    if (setCommand != SetModelWord)
        return CommandWithValue(setCommand.c_str(), value);
    // The row holds the model as the printer reads it, counted from 1; the
    // printer sets it by its place in the list, counted from 0.
    if (HasControlCharacters(value))
        return std::nullopt;
    const AnsiString text = WideToAnsi(value);
    // Only digits, and at most nine of them, so std::stoi never leaves the int range; a sign, a
    // blank or empty text is refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != AnsiString::npos)
        return std::nullopt;
    // Text "3" sends position 2; text "0" gives -1, which SetModelCommand refuses.
    return SetModelCommand(std::stoi(text) - 1);
}

std::optional<TDebugLabel> DebugLabelCommand(const WideString& profile)
{
    if (HasControlCharacters(profile))
        return std::nullopt;
    // Fixed lines of the label, each ended by CR LF when they are joined below.
    static const char* const lines[] = {
        "LABEL_TITLE label",
        "SET_FAX_MODE 1",
        "LABEL_FILENAME label.vnl",
        "LABEL_AUTHOR",
        "LABEL_DESCRIPTION",
        "LABEL_WIDTH 533",
        "LABEL_HEIGHT 1150",
        "LABEL_SOFTWARE_VERSION 1.7-28012009-BETA",
        "SET_PRINT_QUANTITY 00000",
        "FIELD 0",
        "DRAW_RECTANGLE",
        "  LINE_WIDTH=0.500",
        "  X=2.667",
        "  Y=2.333",
        "  WIDTH=48.167",
        "  HEIGHT=45.167",
        "SET_AUTOPRINT 1",
    };
    const AnsiString text = WideToAnsi(profile);
    TDebugLabel label;
    for (const char* line : lines)
        label.Keyword += AnsiString(line) + "\r\n";
    // The profile comes last and has no CR LF after it.
    label.Keyword += "  PRINT_CYCLE " + text;
    // The escape form is built here without an ESC character in front of "R43".
    label.Escape = "R43" + text;
    return label;
}
