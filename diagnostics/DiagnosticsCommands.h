#pragma once
// The printer commands of the diagnostics window: each button's command in
// its escape and keyword forms, and the commands built from what the user
// typed (test time, test parameters, board voltages, the model, the debug
// label). Typed text never carries a control character into a command, so it
// can never add a command of its own.
#include "platform/rtl/Types.h"

#include <optional>

// One printer command in the forms the command chooser takes: the escape form
// (ESC and letters and digits, or empty) and the keyword form (empty when
// the printer knows the command only by its escape form).
struct TDiagnosticsCommand {
    const char* Escape;
    const char* Keyword;
};

namespace DiagnosticsCommands {

// Diagnostics mode.
inline constexpr TDiagnosticsCommand EnterDiagnosticsMode{"\x1bR4199", ""};
inline constexpr TDiagnosticsCommand ExitDiagnosticsMode{"\x1bR4100", ""};

// Actuator tests.
inline constexpr TDiagnosticsCommand HeadSolenoid{"\x1bR4106", "TEST_HEAD_SOLENOID"};
inline constexpr TDiagnosticsCommand HeadSolenoidUp{"\x1bR4107", "TEST_HEAD_SOLENOID"};
inline constexpr TDiagnosticsCommand Leds{"\x1bR4112", "TEST_LEDS"};
inline constexpr TDiagnosticsCommand RedLed{"\x1bR4113", ""};
inline constexpr TDiagnosticsCommand GeneralErrorRelay{"\x1bR4111", "TEST_GENERAL_ERROR_RELAY"};
inline constexpr TDiagnosticsCommand HeadEnergy{"\x1bR4109", "TEST_HEAD_ENERGY"};
inline constexpr TDiagnosticsCommand Inhibit{"\x1bR4110", "TEST_INHIBIT"};
inline constexpr TDiagnosticsCommand ClutchSolenoid{"", "TEST_FOIL_SOLENOID"};
inline constexpr TDiagnosticsCommand PurgeInk{"", "TEST_PURGE_INK"};
inline constexpr TDiagnosticsCommand FoilMotorReverse{"\x1bR4101", "TEST_FOIL_MOTOR_REVERSE"};
inline constexpr TDiagnosticsCommand FoilMotorForward{"\x1bR4102", "TEST_FOIL_MOTOR_FORWARD"};
inline constexpr TDiagnosticsCommand FoilLow{"", "TEST_FOIL_LOW"};
inline constexpr TDiagnosticsCommand InkOut{"", "TEST_INK_OUT"};
inline constexpr TDiagnosticsCommand CarriageHome{"\x1bR4103", "TEST_MOTOR_HOME"};
inline constexpr TDiagnosticsCommand FoilAntiClockwise{"", "TEST_MOTOR_ANTICLOCKWISE"};
inline constexpr TDiagnosticsCommand FoilClockwise{"", "TEST_MOTOR_CLOCKWISE"};
// Sent directly, without the chooser.
inline constexpr const char* AirPurgeOn = "AIR_PURGE 1";
inline constexpr const char* AirPurgeOff = "AIR_PURGE 0";

// Tests that read something back.
inline constexpr TDiagnosticsCommand InSolenoid{"\x1bR4115", "TEST_IN_SOLENOID"};
inline constexpr TDiagnosticsCommand OutSolenoid{"\x1bR4114", "TEST_OUT_SOLENOID"};
inline constexpr TDiagnosticsCommand FoilEncoder{"\x1bR4114", "TEST_FOIL_ENCODER"};
inline constexpr TDiagnosticsCommand CarriageEncoder{"\x1bR4114", "TEST_CARRIAGE_ENCODER"};
inline constexpr TDiagnosticsCommand InterruptActivity{"\x1bR4116", "READ_INTERRUPT_ACTIVITY"};
inline constexpr TDiagnosticsCommand InputLevels{"\x1bR4116", "READ_INK_LOW\r\nREAD_INPUT_LEVELS"};

// Single commands of the Service page.
inline constexpr TDiagnosticsCommand PrintLabel{"\x1bX12", "REQUEST_PRINT"};
inline constexpr TDiagnosticsCommand DeleteLabel{"\x1bX13", "DELETE_LABEL"};
inline constexpr TDiagnosticsCommand AutoPrintOn{"\x1bX091", "SET_AUTOPRINT 1"};
inline constexpr TDiagnosticsCommand AutoPrintOff{"\x1bX090", "SET_AUTOPRINT 0"};
inline constexpr TDiagnosticsCommand OpenDoor{"", "DOOR_OPEN"};
inline constexpr TDiagnosticsCommand CloseDoor{"", "DOOR_CLOSE"};
inline constexpr TDiagnosticsCommand TestDoor{"", "TEST_DOOR_OPEN"};
inline constexpr const char* TestTimeWord = "SET_TEST_TIME";
inline constexpr const char* ServiceData = "READ_PRINTS_DONE\r\nREAD_SERVICE_TIME";
inline constexpr const char* ServiceReset = "RESET_SERVICE";
inline constexpr const char* InkUsage = "READ_PIXELS_IN_LABEL";
inline constexpr const char* DefaultPrinter = "SET_DEFAULT_PRINTER";
inline constexpr const char* Running = "SET_RUNNING 1";
inline constexpr const char* Paused = "SET_RUNNING 0";
inline constexpr const char* ResetGeneralError = "RESET_GENERAL_ERROR";
inline constexpr const char* ClearErrorList = "CLEAR_ERROR_LIST";

// Developer page.
inline constexpr const char* FaxModeOn = "SET_FAX_MODE 1";
inline constexpr const char* FaxModeOff = "SET_FAX_MODE 0";
inline constexpr const char* ScopeCarriageOn = "SCOPE_CARRIAGE 1";
inline constexpr const char* ScopeCarriageOff = "SCOPE_CARRIAGE 0";
inline constexpr const char* RigMode = "SET_RIG_MODE 1";
inline constexpr const char* WakeShell = "WAKE_SHELL";

// Model page.
inline constexpr const char* ReadModel = "READ_MODEL";
// Ends in CR LF, as the printer knows it: the frame's length and check value count them.
inline constexpr const char* ReadPrintheadSetup = "READ_PRINTHEAD_SETUP\r\n";
inline constexpr const char* DacLowVoltage = "TEST_DAC_LOW_VOLTAGE";
inline constexpr const char* DacHighVoltage = "TEST_DAC_HIGH_VOLTAGE";
inline constexpr const char* ReadBoardVoltages = "READ_LOW_VOLTAGE\r\nREAD_HIGH_VOLTAGE";

// The A-to-D reading: the printhead type first, then the channels.
inline constexpr const char* AToD = "READ_PRINTHEAD_TYPE\r\nREAD_A_TO_D";

// Test formats 1 to 16.
inline constexpr int TestFormatCount = 16;
// The command of test format n (1..16); the formats 2, 3 and 4 carry a value.
TDiagnosticsCommand TestFormat(int n);

} // namespace DiagnosticsCommands

// True when the text holds a character that is no printable text: the C0
// controls (CR and LF among them), DEL and the C1 controls.
bool HasControlCharacters(const WideString& text);

// `word`, a blank and the typed value in the ANSI code page ("SET_TEST_TIME 2",
// "TEST_PARAM_1 240"; an empty value leaves the blank); nothing when the
// value holds a control character.
std::optional<AnsiString> CommandWithValue(const char* word, const WideString& value);

// "SET_BOARD_VOLTAGES" and the two values, in tenths of a volt, on lines of
// their own indented by two blanks, each line ended by CR LF; nothing when a
// value holds a control character.
std::optional<AnsiString> BoardVoltagesCommand(const WideString& low, const WideString& high);

// "SET_MODEL" and the position of the chosen model in the model list,
// counted from 0; nothing when no model is chosen.
inline constexpr const char* SetModelWord = "SET_MODEL";
std::optional<AnsiString> SetModelCommand(int position);

// A setting's set command with the value as its row shows it. The model row
// shows the printer's reading (counted from 1) and sends the setter's number
// (counted from 0). Nothing for a value that cannot go to the printer: a
// control character, or a model that is no number from 1 on.
std::optional<AnsiString> SettingCommand(const AnsiString& setCommand, const WideString& value);

// The debug label: a fixed label of one rectangle, in fax mode, auto print on,
// whose print cycle is the profile (keyword form); its escape form is "R43"
// and the profile. Nothing when the profile holds a control character.
struct TDebugLabel {
    AnsiString Escape;
    AnsiString Keyword;
};
std::optional<TDebugLabel> DebugLabelCommand(const WideString& profile);
