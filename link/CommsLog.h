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

constexpr const char* WriteRecordMark = "\r\n[WRITE] = ";
constexpr const char* ReadRecordMark = "\r\n[READ] = ";

// Appends one record (its mark and its bytes, as given) to the log, creating
// the file when it does not exist. False when it cannot be written.
bool AppendCommsLog(const AnsiString& mark, const AnsiString& bytes);
// Where the log is.
std::string CommsLogPath();
