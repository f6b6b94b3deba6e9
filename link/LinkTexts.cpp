#include "link/LinkTexts.h"

#include "localisation/MessageTexts.h"

const char* const UnknownSerialCommsText = "Unknown serial comms message";
const char* const ReplyLengthDamagedText = "Printer reply damaged: its length is missing or not a number";

WideString LinkMessageText(int index)
{
    return MessageTexts.at(index);
}

AnsiString ReplyIncompleteText(int received, int announced)
{
    return "Printer reply incomplete: " + std::to_string(received) + " of " + std::to_string(announced) +
           " bytes came before the time-out.";
}

AnsiString MessageTooLongText(size_t limit)
{
    return "Message too long for this printer: at most " + std::to_string(limit) +
           " bytes can be sent at once.";
}

AnsiString SerialPermissionText(const AnsiString& port, const AnsiString& device)
{
    return "No permission to open " + device + " (" + port +
           "). Add your user to the 'dialout' group and log in again.";
}

AnsiString PortOutOfRangeText(const AnsiString& port)
{
    return "Port " + port + " is out of range: a TCP port is a number from 1 to 65535.";
}
