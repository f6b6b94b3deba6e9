#include "link/LinkTexts.h"

#include "localisation/MessageTexts.h"

WideString LinkMessageText(int index)
{
    return MessageTexts.at(index);
}

WideString UnknownSerialCommsText()
{
    return MessageText(TextUnknownSerialComms);
}

WideString ReplyLengthDamagedText()
{
    return MessageText(TextReplyLengthDamaged);
}

WideString ReplyIncompleteText(int received, int announced)
{
    return MessageText(TextReplyIncomplete, {received, announced});
}

WideString MessageTooLongText(size_t limit)
{
    return MessageText(TextMessageTooLong, {limit});
}

WideString SerialPermissionText(const AnsiString& port, const AnsiString& device)
{
    return MessageText(TextSerialPermission, {device, port});
}

WideString PortOutOfRangeText(const AnsiString& port)
{
    return MessageText(TextPortOutOfRange, {port});
}

WideString PrinterNotReachedText(const AnsiString& name, const AnsiString& place, const WideString& reason)
{
    return MessageText(TextPrinterNotReached, {name, place, reason});
}
