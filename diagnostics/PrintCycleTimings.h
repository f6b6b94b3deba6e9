#pragma once
// The print-cycle timings a printer measured over its last cycle: nineteen
// values, each asked for by its escape form alone, and how each is shown.
#include "platform/rtl/Types.h"

#include <array>

enum class TTimingFormat {
    Milliseconds, // five digits in tenths of a millisecond: "01234" shows "0123.4 ms"
    Text,         // the reply as it is
    Minutes,      // the reply and " minutes"
    Millimetres,  // the reply and " mm"
    PerMinute,    // the reply and " per minute"
};

struct TTimingRow {
    const char* Caption;
    const char* Label; // the value label of the read-out
    const char* Escape;
    TTimingFormat Format;
};

inline constexpr int TimingRowCount = 19;
// In the order they are asked; rows 1 to 10 form the left column.
extern const std::array<TTimingRow, TimingRowCount> TimingRows;
// What a value label shows before the first read-out.
inline constexpr const char* TimingUnread = "-----";

WideString TimingText(TTimingFormat format, const AnsiString& reply);
