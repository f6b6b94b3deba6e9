/*
 * Scanners that walk a ScriptCursor over a label text, advancing Position and never reading at or
 * past Length, and turn what they read into words, lines or numbers with a ScriptStatus. ReadWord
 * serves both key and command-word readers, and ReadNumber serves both number readers, the float
 * one differing only in taking "." and "-". Barcode type keywords are matched by check value
 * against a table built on first use. The reply functions then turn a status or a read value into
 * the text lines the reader shows.
 */
#include "label/ScriptScanner.h"

#include "label/LabelFormat.h"
#include "link/KeywordCrc.h"

#include <array>
#include <string>

namespace {

constexpr char CR = '\r', LF = '\n';

// Only a CR followed by LF, both inside the text, ends a line; a lone CR is read as content.
bool AtLineEnd(const ScriptCursor& text)
{
    return text.Position + 1 < text.Length && text.Text[text.Position] == CR &&
           text.Text[text.Position + 1] == LF;
}

// Only the space byte counts as a blank here.
void SkipBlanks(ScriptCursor& text)
{
    while (!text.AtEnd() && text.Peek() == ' ')
        ++text.Position;
}

// Bytes up to one of `stops` or ScriptWordMax of them.
ScriptWord ReadWord(ScriptCursor& text, std::string_view stops)
{
    SkipBlanks(text);
    const int32_t start = text.Position;
    // A word longer than ScriptWordMax stops after 50 bytes and the rest stays unread for the next
    // reader.
    while (!text.AtEnd() && text.Position - start < ScriptWordMax &&
           stops.find(char(text.Peek())) == std::string_view::npos)
        ++text.Position;
    ScriptWord word;
    word.Text.assign(text.Text + start, size_t(text.Position - start));
    word.Check = KeywordCrc(word.Text);
    return word;
}

int32_t LineStatus(int32_t copied)
{
    // For example, 998 bytes give ssOk, 999 give ssTextTooLong and 0 gives ssMissingValue.
    return copied == 0 ? ssMissingValue : copied >= ScriptLineLimit ? ssTextTooLong : ssOk;
}

// The number scan shared by both readers; Accumulator is float or int64_t.
template <typename Accumulator, bool IsFloat>
bool ReadNumber(ScriptCursor& text, Accumulator& result, int32_t minimum, int32_t maximum, int32_t& status,
                int32_t& limit)
{
    // The status stays ssMissingValue until a digit is seen, so a field without digits never reads
    // as ssOk.
    status = ssMissingValue;
    Accumulator value = 0;
    int32_t digits = 0, decimals = 0;
    bool point = false, negative = false;
    while (!text.AtEnd() && digits < ScriptNumberDigits) {
        const char c = char(text.Peek());
        // The ending byte is left unread here; only a "," is consumed below, while LF and NUL stay
        // for the caller.
        if (c == ',' || c == LF || c == '\0')
            break;
        ++text.Position;
        if (c >= '0' && c <= '9') {
            if constexpr (IsFloat)
                value = float((long double)value * 10 + (c - '0'));
            else
                value = value * 10 + (c - '0');
            status = ssOk;
            ++digits;
            if (point)
                ++decimals;
        } else if (IsFloat && c == '.') {
            point = true;
        } else if (IsFloat && c == '-') {
            negative = true;
        }
    }
    if (!text.AtEnd() && text.Peek() == ',')
        ++text.Position;
    if constexpr (IsFloat) {
        // Scaled the way the printers do it, one tenth at a time in extended
        // precision, stored as a float after each step.
        for (int32_t i = 0; i < decimals; ++i)
            value = float((long double)value * (long double)0.1);
        if (negative)
            value = -value;
    }
    // Digits are checked before the range: ten digits report ssTooManyDigits even when a range
    // would hold them, and any later digits stay unread.
    if (digits >= ScriptNumberDigits) {
        status = ssTooManyDigits;
        return false;
    }
    if (status == ssOk && value >= Accumulator(minimum) && value <= Accumulator(maximum)) {
        result = value;
        return true;
    }
    // An empty field leaves value 0; with a range such as 100..600 it reports ssBelowMinimum with
    // limit 100, not ssMissingValue.
    if (value < Accumulator(minimum)) {
        status = ssBelowMinimum;
        limit = minimum;
    } else if (value > Accumulator(maximum)) {
        status = ssAboveMaximum;
        limit = maximum;
    }
    return false;
}

std::string Decimal(long long value)
{
    return std::to_string(value);
}

} // namespace

AnsiString ReadScriptLine(ScriptCursor& text, int32_t& status, int32_t maxBytes)
{
    const int32_t start = text.Position;
    while (!text.AtEnd() && !AtLineEnd(text) && text.Position - start < maxBytes)
        ++text.Position;
    const int32_t copied = text.Position - start;
    status = LineStatus(copied);
    return AnsiString(text.Text + start, size_t(copied));
}

WideString ReadScriptUnicodeLine(ScriptCursor& text, int32_t& status, int32_t maxBytes)
{
    WideString units;
    // The zero unit and any units after it are dropped, but their bytes still count in `copied`,
    // so status follows bytes read.
    bool ended = false; // a zero unit ends the text, not the value
    int32_t copied = 0;
    while (text.Left() >= 2) {
        const unsigned char low = text.Peek(),
                            high = static_cast<unsigned char>(text.Text[text.Position + 1]);
        if (low == CR && high == LF)
            break;
        text.Position += 2;
        // Units past maxBytes are skipped but still consumed, so the cursor still reaches the CR
        // LF.
        if (copied >= maxBytes)
            continue; // read on to the line's end, so that the next line starts right
        copied += 2;
        const char16_t unit = char16_t(low | high << 8);
        ended = ended || unit == 0;
        if (!ended)
            units += unit;
    }
    // An odd last byte cannot form a unit; it is stepped over so the cursor ends at Length.
    if (text.Left() == 1)
        ++text.Position;
    status = LineStatus(copied);
    return units;
}

bool ReadScriptFloat(ScriptCursor& text, float& value, int32_t minimum, int32_t maximum, int32_t& status,
                     int32_t& limit)
{
    return ReadNumber<float, true>(text, value, minimum, maximum, status, limit);
}

bool ReadScriptInt(ScriptCursor& text, int32_t& value, int32_t minimum, int32_t maximum, int32_t& status,
                   int32_t& limit)
{
    // A 64-bit accumulator holds up to nine digits without overflow, and a successful value lies
    // in the int32 range, so the narrowing below keeps it.
    int64_t wide = 0;
    if (!ReadNumber<int64_t, false>(text, wide, minimum, maximum, status, limit))
        return false;
    value = int32_t(wide);
    return true;
}

ScriptWord ReadScriptKey(ScriptCursor& text)
{
    // The view is given its length so that the NUL is one of the stops.
    ScriptWord key = ReadWord(text, std::string_view("=\r\n\0", 4));
    if (!text.AtEnd() && text.Peek() == '=')
        ++text.Position;
    return key;
}

ScriptWord ReadCommandWord(ScriptCursor& text)
{
    ScriptWord word = ReadWord(text, std::string_view(", \r\n\0", 5));
    // A CR is consumed but the LF after it stays unread, while an LF that stops the word is not
    // consumed at all.
    if (!text.AtEnd() && (text.Peek() == CR || text.Peek() == ',' || text.Peek() == ' '))
        ++text.Position;
    return word;
}

void SkipScriptLine(ScriptCursor& text)
{
    while (!text.AtEnd()) {
        const char c = char(text.Peek());
        // The ending LF or NUL is consumed, so the cursor starts the next line.
        ++text.Position;
        if (c == LF || c == '\0')
            return;
    }
}

namespace {

struct BarcodeCheck {
    uint32_t Check;
    int Type;
};

std::array<BarcodeCheck, BarcodeTypeCount> MakeBarcodeChecks()
{
    std::array<BarcodeCheck, BarcodeTypeCount> checks{};
    // Entry i holds the keyword of type i+1, so slot 0 of BarcodeTypeNames is never read here.
    for (int type = 1; type <= BarcodeTypeCount; ++type)
        checks[size_t(type - 1)] = {KeywordCrc(BarcodeTypeNames[size_t(type)]), type};
    return checks;
}

} // namespace

int BarcodeTypeFromName(uint32_t check)
{
    // Built once, on the first call, and shared by both overloads.
    static const std::array<BarcodeCheck, BarcodeTypeCount> checks = MakeBarcodeChecks();
    for (const BarcodeCheck& entry : checks)
        if (entry.Check == check)
            return entry.Type;
    return 0;
}

int BarcodeTypeFromName(const ScriptWord& name)
{
    const int type = BarcodeTypeFromName(name.Check);
    // A word whose check value matches but whose text differs is refused, giving 0.
    return type != 0 && BarcodeTypeName(type) == name.Text ? type : 0;
}

AnsiString ScriptStatusReply(int32_t status, std::string_view word, int32_t limit)
{
    const std::string w(word);
    switch (status) {
    case ssOk:
        return "";
    case ssBelowMinimum:
        return "ERROR:" + w + " MINIMUM IS " + Decimal(limit);
    case ssAboveMaximum:
        return "ERROR:" + w + " MAXIMUM IS " + Decimal(limit);
    case ssMissingValue:
        return "ERROR:MISSING VALUE: " + w;
    case ssTooManyDigits:
        return "ERROR:NUMBER >" + Decimal(ScriptNumberDigits) + " DIGITS: " + w;
    case ssTextTooLong:
        return "ERROR:TEXT >" + Decimal(ScriptLineMax) + " CHARACTERS: " + w;
    case ssBadPicture:
        return "ERROR:BAD PICTURE DATA: " + w;
    case ssPicturesTooLarge:
        return "ERROR:PICTURES >" + Decimal(limit) + " MB: " + w;
    // ssWrongName and any other status fall here.
    default:
        return "ERROR:WRONG NAME OR MISSING VARIABLE";
    }
}

AnsiString UnknownCommandReply(uint32_t check)
{
    // The check value is shown in decimal.
    return "ERROR:" + Decimal(check) + " NOT KNOWN COMMAND";
}

AnsiString ReadReply(std::string_view word, std::string_view value)
{
    return std::string(word) + "=" + std::string(value);
}

AnsiString ReadReply(std::string_view word, long value)
{
    return ReadReply(word, Decimal(value));
}

AnsiString ReadReplyNotYet(std::string_view word)
{
    return ReadReply(word, "NOT YET");
}

AnsiString CommandEchoLine(int32_t number, std::string_view wordOrReply)
{
    return "Command " + Decimal(number) + " " + std::string(wordOrReply);
}
