#pragma once
// The texts the printer link shows. Entries of the program's message table are
// read when shown, so that a language change reaches them.
#include "platform/rtl/Types.h"

WideString LinkMessageText(int index);

// Texts of the link's own, in the current language.
WideString UnknownSerialCommsText();
// A framed reply whose length field is not a number, or never comes whole.
WideString ReplyLengthDamagedText();
// A framed reply that stopped, or fell too far behind, before its end.
WideString ReplyIncompleteText(int received, int announced);
// A framed reply that announces more than the command's reply can hold.
WideString ReplyTooLongText(int announced, int limit);
// A port number that is no TCP port (below 1 or above 65535).
WideString PortOutOfRangeText(const AnsiString& port);
// A command longer than the frame's length field can say.
WideString MessageTooLongText(size_t limit);
// "No permission to open <device> (<port>)..." naming the dialout group.
WideString SerialPermissionText(const AnsiString& port, const AnsiString& device);
// "The printer "<name>" at <place> could not be reached: <reason>", where the
// place is "address:port" or the serial port with its device.
WideString PrinterNotReachedText(const WideString& name, const WideString& place, const WideString& reason);
