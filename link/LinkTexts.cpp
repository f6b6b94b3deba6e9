#include "link/LinkTexts.h"

#include "localisation/MessageTexts.h"

const char* const UnknownSerialCommsText = "Unknown serial comms message";
const char* const ReplyCheckValueWrongText = "Printer reply damaged: its check value is wrong";

WideString LinkMessageText(int index)
{
    return MessageTexts.at(index);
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
