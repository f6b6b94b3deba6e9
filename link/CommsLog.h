#pragma once
// The communications log "log.txt" in the program's data folder: the bytes
// written to a serial printer and every reply, while the communications
// window's "Log data (log.txt)" box is ticked. The file is private to the user
// (mode 0600), and secrets never reach it in clear.
#include "platform/rtl/ShownText.h"
#include "platform/rtl/Types.h"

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
