#pragma once
// The communications log "log.txt" in the program's data folder: the bytes
// written to a serial printer and every reply, while the communications
// window's "Log data (log.txt)" box is ticked. The file is private to the user
// (mode 0600), and secrets never reach it in clear.
#include "platform/rtl/Types.h"

// The text with every secret masked, one '*' per byte so that the text keeps
// its length: what follows SET_PASSWORD, and the values of PASSWORD=,
// NAME_CRC= and PASSWORD_CRC= (which also covers READ_PASSWORD replies and
// user lists), each up to the end of its line.
AnsiString MaskSecrets(const AnsiString& text);

// How much of a text from outside the program (what a printer sent, a name
// read from a file) is shown.
enum class TShownLines {
    One,  // a caption, a status line, a log line: line breaks shown as "\r", "\n"
    Kept, // a message box: its lines kept, up to ShownLineLimit of them
};
constexpr size_t ShownTextLimit = 200;     // characters of one line
constexpr size_t ShownBoxTextLimit = 1000; // characters of a box
constexpr size_t ShownLineLimit = 12;

// Such a text as it may be shown: secrets masked as in the log (MaskSecrets),
// line breaks at its end dropped, every other control character shown as an
// escape ("\x1B", "\t"; direction marks that would turn the text around as
// "\u202E"), and cut to its room with "…" at the cut. However large the text,
// the work done is bounded by the room.
WideString ShownText(const AnsiString& text, TShownLines lines = TShownLines::One);

// True when one of the command's lines reads or sets a secret: READ_PASSWORD,
// SET_PASSWORD, LOGIN or SET_USER.
bool HandlesSecret(const AnsiString& command);

// The reply to a command as it may be logged. The reply of a command that
// reads or sets a secret is masked whatever it holds (the printer answers
// READ_PASSWORD with the bare password): every value after a line's first
// "=", or the whole line when it has none. Other replies as MaskSecrets.
AnsiString MaskReply(const AnsiString& command, const AnsiString& reply);

constexpr const char* WriteRecordMark = "\r\n[WRITE] = ";
constexpr const char* ReadRecordMark = "\r\n[READ] = ";
// A class 1 reply taken although its check value did not fit.
constexpr const char* CheckValueRecordMark = "\r\n[CHECK VALUE] = ";

// "received 0x1234, expected 0xABCD".
AnsiString CheckValueMismatchText(uint32_t received, uint32_t expected);

// Appends one record (its mark and its bytes, as given) to the log, creating
// the file when it does not exist. False when it cannot be written.
bool AppendCommsLog(const AnsiString& mark, const AnsiString& bytes);
// Where the log is.
std::string CommsLogPath();
