/*
 * Moves a cursor through a request body line by line, where only CR LF ends a line, and pulls out
 * command words, keys, the rest of a line, UTF-16LE values and counted bytes. A command is read
 * with Word and then its values, and SkipCommand passes over its own line and any key lines below
 * it. ParseInt and ParseFloat gather the digits and hand them to Check, which returns the error
 * text of the first rule the number breaks.
 */
#include "tools/printer-sim/Script.h"

#include "link/KeywordCrc.h"

#include <algorithm>
#include <cmath>

namespace printersim {

size_t TScriptCursor::LineEnd() const
{
    // A bare LF stays inside the line; with no CR LF left, the line runs to the end of the text.
    size_t end = Text.find("\r\n", Pos);
    return end == std::string_view::npos ? Text.size() : end;
}

bool TScriptCursor::AtKeyLine() const
{
    if (AtEnd())
        return false;
    // An indented line belongs to the command above even without an "=".
    if (Text[Pos] == ' ')
        return true;
    std::string_view line = Text.substr(Pos, LineEnd() - Pos);
    size_t equals = line.find('=');
    // "X=1" is a key line; "PRINT A=1" is not, because a blank stands before its "=".
    return equals != std::string_view::npos && line.substr(0, equals).find(' ') == std::string_view::npos;
}

std::string_view TScriptCursor::Word()
{
    while (Pos < Text.size() && Text[Pos] == ' ')
        ++Pos;
    size_t start = Pos;
    while (Pos < Text.size() && Text[Pos] != ' ' && Text[Pos] != ',' && Text[Pos] != '\r' &&
           Text[Pos] != '\n' && Text[Pos] != '\0')
        ++Pos;
    std::string_view word = Text.substr(start, Pos - start);
    if (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == ','))
        ++Pos;
    return word;
}

std::string_view TScriptCursor::Key()
{
    while (Pos < Text.size() && Text[Pos] == ' ')
        ++Pos;
    size_t start = Pos;
    while (Pos < Text.size() && Text[Pos] != '=' && Text[Pos] != '\r' && Text[Pos] != '\n' &&
           Text[Pos] != '\0')
        ++Pos;
    std::string_view key = Text.substr(start, Pos - start);
    if (Pos < Text.size() && Text[Pos] == '=')
        ++Pos;
    return key;
}

std::string_view TScriptCursor::RestOfLine()
{
    size_t end = LineEnd();
    std::string_view rest = Text.substr(Pos, end - Pos);
    Pos = end;
    SkipLineEnd();
    return rest;
}

std::string_view TScriptCursor::UnicodeLine()
{
    size_t end = Pos;
    // Stepping by two finds CR LF only at even offsets from Pos, so a CR LF split across two code
    // units does not end the value.
    while (end + 1 < Text.size() && !(Text[end] == '\r' && Text[end + 1] == '\n'))
        end += 2;
    // An odd byte at the very end belongs to no code unit.
    const bool lineEnd = end + 1 < Text.size();
    std::string_view value = Text.substr(Pos, std::min(end, Text.size()) - Pos);
    // Without a closing CR LF the cursor goes to the end, and a trailing odd byte is passed over,
    // not returned.
    Pos = lineEnd ? end + 2 : Text.size();
    return value;
}

std::string_view TScriptCursor::Bytes(size_t n)
{
    std::string_view bytes = Text.substr(Pos, n);
    Pos += bytes.size();
    return bytes;
}

void TScriptCursor::SkipLineEnd()
{
    if (Text.substr(Pos, 2) == "\r\n")
        Pos += 2;
}

void TScriptCursor::SkipCommand()
{
    // The command's own line is always passed over, even when it looks like a key line.
    RestOfLine();
    while (AtKeyLine())
        RestOfLine();
}

namespace {

std::string Limit(std::string_view word, const char* which, long limit)
{
    return "ERROR:" + std::string(word) + " " + which + " IS " + std::to_string(limit);
}

std::string TooManyDigits(std::string_view word)
{
    return "ERROR:NUMBER >10 DIGITS: " + std::string(word);
}

// The checks both number readers make once the digits are taken.
template <typename T>
std::optional<std::string> Check(int digits, T number, T minimum, T maximum, std::string_view word, T& value)
{
    // Ten digits report as too many digits before any range check.
    if (digits >= 10)
        return TooManyDigits(word);
    // Fractional limits are shown as whole numbers inside the range: a maximum of 99.9 shows as
    // 99.
    if (number < minimum)
        return Limit(word, "MINIMUM", long(std::ceil(double(minimum))));
    if (number > maximum)
        return Limit(word, "MAXIMUM", long(std::floor(double(maximum))));
    // With no digits the number is 0, so MINIMUM is reported instead whenever 0 lies below the
    // minimum.
    if (digits == 0)
        return MissingValue(word);
    value = number;
    return std::nullopt;
}

} // namespace

std::optional<std::string> ParseInt(std::string_view text, long minimum, long maximum, std::string_view word,
                                    long& value)
{
    long number = 0;
    int digits = 0;
    // A minus sign counts only for values that may be negative (the offsets).
    bool negative = false;
    for (char c : text) {
        if (c == ',')
            break;
        // A minus counts only before the first digit: "12-3" reads as 123.
        if (c == '-' && digits == 0 && minimum < 0)
            negative = true;
        if (c >= '0' && c <= '9') {
            // The tenth digit stops the reading unadded, so at most nine digits are kept and a
            // long cannot overflow.
            if (++digits >= 10)
                break;
            number = number * 10 + (c - '0');
        }
    }
    return Check(digits, negative ? -number : number, minimum, maximum, word, value);
}

std::optional<std::string> ParseFloat(std::string_view text, double minimum, double maximum,
                                      std::string_view word, double& value)
{
    double number = 0;
    int digits = 0, decimals = 0;
    bool point = false, negative = false;
    for (char c : text) {
        if (c == ',')
            break;
        if (c == '.')
            point = true;
        else if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9') {
            if (++digits >= 10)
                break;
            number = number * 10 + (c - '0');
            // Every digit after the first "." is a decimal: "1.2.5" gives 125 with two decimals,
            // which is 1.25.
            if (point)
                ++decimals;
        }
    }
    number /= std::pow(10.0, decimals);
    if (negative)
        number = -number;
    return Check(digits, number, minimum, maximum, word, value);
}

std::string UnknownCommand(std::string_view word)
{
    // The error names the word's KeywordCrc number, not the word itself.
    return "ERROR:" + std::to_string(KeywordCrc(word)) + " NOT KNOWN COMMAND";
}

std::string MissingValue(std::string_view word)
{
    return "ERROR:MISSING VALUE: " + std::string(word);
}

std::string WrongName()
{
    return "ERROR:WRONG NAME OR MISSING VARIABLE";
}

} // namespace printersim
