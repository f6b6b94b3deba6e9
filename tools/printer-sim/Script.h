#pragma once
// Reading the printer's command language: command lines, key lines below a
// command, raw values read by length, and numbers with the printers' own
// rules and error texts.
#include <optional>
#include <string>
#include <string_view>

namespace printersim {

class TScriptCursor {
public:
    explicit TScriptCursor(std::string_view text) : Text(text) {}

    bool AtEnd() const { return Pos >= Text.size(); }
    size_t Left() const { return Text.size() - Pos; }

    // True when the next line belongs to the command above it: it is indented
    // or it is a KEY=value line (no blank before its "=").
    bool AtKeyLine() const;

    // At the start of a line: blanks, then the command word up to a blank,
    // ",", CR, LF or NUL ("X=1" is one word); one blank or "," after it is
    // passed over.
    std::string_view Word();

    // At the start of a key line: the blanks, then the key up to "=" (which
    // is passed over), CR, LF or NUL.
    std::string_view Key();

    // The rest of the line; the CR LF that ends it is passed over.
    std::string_view RestOfLine();

    // A UTF-16LE value: pairs of bytes up to the pair CR LF (or the end);
    // that CR LF is passed over.
    std::string_view UnicodeLine();

    // Exactly n bytes, or what is left when fewer are.
    std::string_view Bytes(size_t n);

    // Passes over a CR LF when one stands here.
    void SkipLineEnd();

    // Passes over the rest of a command: its line and the key lines below it.
    void SkipCommand();

private:
    size_t LineEnd() const;

    std::string_view Text;
    size_t Pos = 0;
};

// Whole numbers as printers read them: digits only (other bytes passed over),
// fewer than ten of them, inside [minimum, maximum]. The result is the error
// line for `word` when the value fails, nothing when `value` was set.
std::optional<std::string> ParseInt(std::string_view text, long minimum, long maximum, std::string_view word,
                                    long& value);

// Millimetre values: digits, a "." (every digit after the first "." is a
// decimal) and a "-" anywhere.
std::optional<std::string> ParseFloat(std::string_view text, double minimum, double maximum,
                                      std::string_view word, double& value);

// "ERROR:%d NOT KNOWN COMMAND" with the word's check value.
std::string UnknownCommand(std::string_view word);

// "ERROR:MISSING VALUE: %s".
std::string MissingValue(std::string_view word);

// "ERROR:WRONG NAME OR MISSING VARIABLE": a key a block does not take, or a
// block that is not complete.
std::string WrongName();

} // namespace printersim
