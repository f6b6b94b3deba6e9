#include "link/LinkTexts.h"

namespace {

std::function<WideString(int)> Lookup;

WideString EnglishText(int index)
{
    switch (index) {
    case TextPrinterDidNotRespond:
        return u"Printer did not respond";
    case TextSerialPortAlreadyOpen:
        return u"Serial port already open";
    case TextPrinterMustBeSelected:
        return u"Printer must be added/selected from favourites";
    case TextPortDoesNotExist:
        return u"Specified port does not exist";
    case TextPrinterNotReady:
        return u"Printer not ready to receive. Check the cable is connected";
    default:
        return {};
    }
}

} // namespace

const char* const UnknownSerialCommsText = "Unknown serial comms message";
const char* const ReplyCheckValueWrongText = "Printer reply damaged: its check value is wrong";

WideString LinkMessageText(int index)
{
    return Lookup ? Lookup(index) : EnglishText(index);
}

void SetLinkMessageTexts(std::function<WideString(int)> lookup)
{
    Lookup = std::move(lookup);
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
