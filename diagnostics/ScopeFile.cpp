/*
 * Writes a scope capture as text and splits such text back into lines. ScopeRecordAt reads one
 * binary record from the printer's reply. ScopeFileText writes the five header lines and one
 * "time,signal,value" line per record, and ScopeLines gives the lines that AnalyseScope reads.
 */
#include "diagnostics/ScopeFile.h"

#include "link/PrinterFraming.h"

#include <charconv>

namespace {

void AppendNumber(AnsiString& text, int64_t number)
{
    char digits[24];
    // 24 characters hold any 64-bit integer with its sign.
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

// "-16777215,255,65535" and CR LF: a time before the first record's, the
// highest signal and value.
constexpr size_t LongestRecordLine = 21;
// Five header lines, their texts typed by the user or read from the printer.
constexpr size_t LongestHeader = 64 * 1024;
// Only printers of the Zelt family record a scope trace.
constexpr int ScopeModelClass = 1;

} // namespace

size_t MaxScopeFileSize()
{
    // The header allowance plus the most records the largest reply can carry, each at its longest
    // line.
    return LongestHeader + ScopeRecordCount(MaxFrameBody(ScopeModelClass)) * LongestRecordLine;
}

size_t ScopeRecordCount(size_t replyLength)
{
    // Offsets o = 6k with o + 8 < length.
    return replyLength < 9 ? 0 : (replyLength - 9) / ScopeRecordSize + 1;
}

TScopeRecord ScopeRecordAt(std::string_view reply, size_t index)
{
    const auto byte = [&](size_t at) { return uint32_t(uint8_t(reply[index * ScopeRecordSize + at])); };
    // The time is three bytes, high first; the signal one byte; the value two bytes, high first:
    // bytes 00 01 00 05 00 03 give time 256, signal 5, value 3.
    return {(byte(0) << 16) | (byte(1) << 8) | byte(2), uint8_t(byte(3)), uint16_t((byte(4) << 8) | byte(5))};
}

AnsiString ScopeFileText(const TScopeHeader& header, std::string_view reply)
{
    AnsiString text = "TITLE=" + header.Title + "\r\nPRINTHEAD=" + header.PrintheadSerial +
                      "\r\nCONTROLLER=" + header.ControllerSerial + "\r\nENCODER1=" + header.Encoder1 +
                      "\r\nENCODER2=" + header.Encoder2 + "\r\n";
    const size_t count = ScopeRecordCount(reply.size());
    text.reserve(text.size() + count * 16);
    // Times are written relative to the first record, so the first line's time is 0 and any later,
    // smaller time comes out negative.
    const int64_t base = count > 0 ? ScopeRecordAt(reply, 0).Time : 0;
    for (size_t i = 0; i < count; ++i) {
        const TScopeRecord record = ScopeRecordAt(reply, i);
        AppendNumber(text, int64_t(record.Time) - base);
        text += ',';
        AppendNumber(text, record.Signal);
        text += ',';
        AppendNumber(text, record.Value);
        text += "\r\n";
    }
    return text;
}

std::vector<std::string_view> ScopeLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Both LF and CR LF end a line; text after the last LF still forms a line, a final LF adds
        // no empty one, and an empty line inside stays as an empty view.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}
