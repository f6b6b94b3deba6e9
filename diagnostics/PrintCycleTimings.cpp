/*
 * Holds the nineteen timing rows and turns a printer's reply into the text a value label shows.
 * Each row pairs a caption and value label with the escape form sent to ask for the value and the
 * format its reply is shown in. The window walks TimingRows in order, sends each Escape and passes
 * the reply with the row's Format to TimingText.
 */
#include "diagnostics/PrintCycleTimings.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"

#include <algorithm>

// Only the two "Prints per new roll" and "Prints left in roll" rows show the reply unchanged;
// every other row adds a unit through a message text.
const std::array<TTimingRow, TimingRowCount> TimingRows = {{
    {"Print cycle (1-9)", "_Label23", "\x1bR48", TTimingFormat::Milliseconds},
    {"Print time (2-3)", "_Label24", "\x1bR49", TTimingFormat::Milliseconds},
    {"Inhibit time (1-4)", "_Label25", "\x1bR50", TTimingFormat::Milliseconds},
    {"Carriage time (5-8)", "_Label26", "\x1bR51", TTimingFormat::Milliseconds},
    {"Head down wait", "_Label27", "\x1bR9800", TTimingFormat::Milliseconds},
    {"Acceleration (1-2)", "_Label28", "\x1bR9801", TTimingFormat::Milliseconds},
    {"Print", "_Label29", "\x1bR9802", TTimingFormat::Milliseconds},
    {"Deceleration (3-4)", "_Label30", "\x1bR9803", TTimingFormat::Milliseconds},
    {"Half way wait (4-5)", "_Label31", "\x1bR9804", TTimingFormat::Milliseconds},
    {"Reverse Acceleration (5-6)", "_Label32", "\x1bR9805", TTimingFormat::Milliseconds},
    {"Travel Back (6-7)", "_Label33", "\x1bR9806", TTimingFormat::Milliseconds},
    {"Reverse Deceleration (7-8)", "_Label35", "\x1bR9807", TTimingFormat::Milliseconds},
    {"Carriage home (5-8)", "_Label36", "\x1bR9808", TTimingFormat::Milliseconds},
    {"Prints per new roll", "_Label37", "\x1bR9809", TTimingFormat::Text},
    {"New roll exhausted in", "_Label38", "\x1bR4201", TTimingFormat::Minutes},
    {"Prints left in roll", "_Label39", "\x1bR4202", TTimingFormat::Text},
    {"Current roll exhausted in", "_Label40", "\x1bR4203", TTimingFormat::Minutes},
    {"Foil per print", "_Label41", "\x1bR4204", TTimingFormat::Millimetres},
    {"Prints per minute", "_Label42", "\x1bR4205", TTimingFormat::PerMinute},
}};

WideString TimingText(TTimingFormat format, const AnsiString& reply)
{
    switch (format) {
    case TTimingFormat::Milliseconds:
        // The first four characters, a point, then the fifth: "01234" gives "0123.4". A shorter
        // reply gives no fifth character, so "12" gives "12.", and the min keeps the second substr
        // from starting past the end.
        return MessageText(TextMilliseconds, {ShownText(reply.substr(0, 4) + "." +
                                                        reply.substr(std::min<size_t>(4, reply.size()), 1))});
    case TTimingFormat::Minutes:
        return MessageText(TextMinutes, {ShownText(reply)});
    case TTimingFormat::Millimetres:
        return MessageText(TextMillimetres, {ShownText(reply)});
    case TTimingFormat::PerMinute:
        return MessageText(TextPerMinute, {ShownText(reply)});
    case TTimingFormat::Text:
        break;
    }
    // Text, and any value outside the enumeration, shows the reply unchanged.
    return ShownText(reply);
}
