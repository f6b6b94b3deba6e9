#pragma once
// The scope trace the printer records of its own signals, as it arrives and
// as the scope file "scope.txt" keeps it: five header lines (title, printhead
// and controller serials, the two encoders' counts per millimetre), then one
// line "time,signal,value" per record, times counted from the first record in
// tenths of a millisecond. Every line ends with CR LF.
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

inline constexpr const char* ScopeFileName = "scope.txt";
inline constexpr size_t ScopeRecordSize = 6;

// A record: 24-bit time stamp, signal number, 16-bit value, high bytes first.
struct TScopeRecord {
    uint32_t Time;
    uint8_t Signal;
    uint16_t Value;
};

// The records of a reply: taken at offsets 0, 6, 12 ... while the offset plus
// 8 is below the reply's length, so the printer's end mark (at least three
// bytes after the last record) is never read as one.
size_t ScopeRecordCount(size_t replyLength);
TScopeRecord ScopeRecordAt(std::string_view reply, size_t index);

struct TScopeHeader {
    AnsiString Title;
    AnsiString PrintheadSerial;
    AnsiString ControllerSerial;
    AnsiString Encoder1; // counts per mm of the carriage encoder, as the printer said
    AnsiString Encoder2; // of the foil encoder
};

// The scope file of a capture.
AnsiString ScopeFileText(const TScopeHeader& header, std::string_view reply);

// The largest scope file a capture can make: the records of the longest reply
// a printer can send, each on the longest line a record takes, after the
// header lines. A larger file is none of a printer's, and reading it would
// only cost time and memory for points no chart can show (about 35 MB).
size_t MaxScopeFileSize();

// The lines of a scope file text (CR LF or LF; a last line without an end
// counts, an empty text has none).
std::vector<std::string_view> ScopeLines(std::string_view text);
