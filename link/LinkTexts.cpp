/*
 * Builds the link's texts when they are asked for. LinkMessageText takes a table entry by index.
 * The others fill the placeholders of a numbered text through MessageText.
 */
#include "link/LinkTexts.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/ShownText.h"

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

WideString ReplyTooLongText(int announced, int limit)
{
    return MessageText(TextReplyTooLong, {announced, limit});
}

WideString MessageTooLongText(size_t limit)
{
    return MessageText(TextMessageTooLong, {limit});
}

WideString SerialPermissionText(const AnsiString& port, const AnsiString& device)
{
    // The device is passed before the port, the reverse of the parameter order.
    return MessageText(TextSerialPermission, {device, port});
}

WideString PortOutOfRangeText(const AnsiString& port)
{
    // Unlike the other AnsiString arguments, the port goes through ShownText before it fills the
    // text.
    return MessageText(TextPortOutOfRange, {ShownText(port)});
}

WideString PrinterNotReachedText(const WideString& name, const WideString& place, const WideString& reason)
{
    return MessageText(TextPrinterNotReached, {name, place, reason});
}
