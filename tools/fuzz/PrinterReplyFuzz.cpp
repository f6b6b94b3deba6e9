// Printer replies are outside input: the link searches them as key=value text,
// masks secrets in them before logging and shows them by the one rule.
// (PrinterLinkFuzz drives the unframing.)
#include "link/CommsLog.h"
#include "link/PrinterFraming.h"
#include "link/ReplyHelpers.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    // The first line, when there is one, is the key to look for.
    size_t end = text.find('\n');
    std::string key = end == std::string::npos ? "A" : text.substr(0, end);
    std::string reply = end == std::string::npos ? text : text.substr(end + 1);
    AnsiString value;
    if (FindReplyField(reply, key, value) && value.size() > reply.size())
        __builtin_trap();
    ReplyValue(reply);
    if (MaskSecrets(reply).size() != reply.size() || MaskReply(key, reply).size() != reply.size())
        __builtin_trap();
    // Shown on a line or in a box: within its room, no control character
    // left raw.
    for (const TShownLines lines : {TShownLines::One, TShownLines::Kept}) {
        const WideString shown = ShownText(reply, lines);
        if (shown.size() > (lines == TShownLines::One ? ShownTextLimit : ShownBoxTextLimit) + 1)
            __builtin_trap();
        for (char16_t c : shown)
            if ((c < 0x20 && !(c == '\n' && lines == TShownLines::Kept)) || (c >= 0x7F && c < 0xA0))
                __builtin_trap();
    }
    StripReplyAcknowledge(reply);
    IsErrorReply(reply);
    return 0;
}
