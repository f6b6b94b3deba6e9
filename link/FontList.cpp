/*
 * Reads the printer's font list. ReadFontList asks the printer link for "READ_FONT_LIST", turns
 * away a reply that is too long, and passes the rest to ParseFontList. ParseFontList walks the
 * text after the first "=", taking one value per NextValue call, a name and then a size for each
 * slot.
 */
#include "link/FontList.h"

#include "link/LinkTexts.h"
#include "link/PrinterLink.h"
#include "localisation/MessageNumbers.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace {

// The value after the next "=" from `position`, up to the next CR (or the
// end); `position` moves past the value's CR LF.
AnsiString NextValue(const AnsiString& text, size_t& position)
{
    const size_t equals = text.find('=', position);
    if (equals == AnsiString::npos) {
        position = text.size();
        return "";
    }
    size_t end = text.find('\r', equals + 1);
    if (end == AnsiString::npos)
        end = text.size();
    // Skips the CR LF after the value; when the value ran to the end, end is the size and min
    // keeps position there.
    position = std::min(end + 2, text.size());
    return text.substr(equals + 1, end - equals - 1);
}

} // namespace

void ParseFontList(const AnsiString& reply, TPrinterFontTexts& names, TPrinterFontTexts& sizes)
{
    const size_t first = reply.find('=');
    // A reply with no "=" gives empty text, so every slot gets "-" and "0".
    const AnsiString text = first == AnsiString::npos ? AnsiString() : reply.substr(first + 1);
    size_t position = 0;
    auto next = [&](const char* absent) {
        // Once position reaches the end or no "=" is left, the default is used; a reply holding
        // three names and two sizes leaves slot 3's size at "0".
        const bool more = position < text.size() && text.find('=', position) != AnsiString::npos;
        return more ? NextValue(text, position) : AnsiString(absent);
    };
    for (int slot = 0; slot < PrinterFontSlots; ++slot) {
        names[size_t(slot)] = next("-");
        sizes[size_t(slot)] = next("0");
    }
}

bool ReadFontList(TPrinterFontTexts& names, TPrinterFontTexts& sizes)
{
    AnsiString reply;
    if (!SendAndLookForReply("READ_FONT_LIST", reply))
        return false;
    // Checked before parsing, so a refused reply leaves names and sizes as they were.
    if (reply.size() > LongestFontListReply) {
        PrinterLink.CommsError(
            WideFormat(LinkMessageText(TextFontListTooLong), {uint64_t(reply.size()), LongestFontListReply}));
        return false;
    }
    ParseFontList(reply, names, sizes);
    return true;
}
