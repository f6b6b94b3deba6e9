#pragma once
// The label script reader's scanners: lines, numbers, keys and command words
// taken from a label text, the status each leaves, and the reply lines the
// reader shows for them (in the printers' own words). Every scanner stops at
// the end of the text, whatever bytes it holds.
#include "label/ScriptText.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <string_view>

// The status a scanner leaves; 0 when its value was read.
enum ScriptStatus : int32_t {
    ssOk = 0,
    ssBelowMinimum = 1,      // the limit is the minimum
    ssAboveMaximum = 2,      // the limit is the maximum
    ssMissingValue = 3,      // no digit, or an empty line
    ssTooManyDigits = 4,     // ten or more digits
    ssTextTooLong = 5,       // a line of ScriptLineLimit bytes or more
    ssWrongName = 8,         // an unknown key in a block, or an empty text or font
    ssBadPicture = 9,        // picture bytes that do not fit their sizes
    ssPicturesTooLarge = 10, // the label's pictures together above their limit (the limit in MB)
};

// A line value holds at most this many bytes.
constexpr int32_t ScriptLineMax = 1000;
// From this many bytes on a line reports ssTextTooLong.
constexpr int32_t ScriptLineLimit = 999;
// Keys and command words hold at most this many bytes.
constexpr int32_t ScriptWordMax = 50;
// Numbers of this many digits report ssTooManyDigits.
constexpr int32_t ScriptNumberDigits = 10;

// The rest of the line: bytes up to a CR that is followed by LF, or the end
// of the text, at most `maxBytes` of them; the CR LF stays unread. Status
// ssMissingValue for an empty line, ssTextTooLong from ScriptLineLimit bytes
// on, else ssOk.
AnsiString ReadScriptLine(ScriptCursor& text, int32_t& status, int32_t maxBytes = ScriptLineMax);

// A UNICODE_TEXT value: UTF-16LE code units up to the unit whose two bytes are
// CR and LF, or the end of the text; the code units up to the first zero unit
// are returned, at most `maxBytes` bytes of them. Pairs of bytes are taken
// from the value's first byte on, so a CR LF formed across two code units
// does not end the text. The cursor stops on the ending CR (past an odd last
// byte at the end). Status as ReadScriptLine.
WideString ReadScriptUnicodeLine(ScriptCursor& text, int32_t& status, int32_t maxBytes = ScriptLineMax);

// Number readers. Digits build the value, up to ScriptNumberDigits of them;
// the number ends at ",", LF, NUL or the end of the text, and a "," ending it
// is consumed. Every other byte is passed over; the float reader takes every
// digit after the first "." as a decimal and a "-" anywhere as the sign. On
// success (true) `value` is set; otherwise `status` says why and `limit`
// holds the bound that was broken. An empty field whose 0 lies in the range
// gives ssMissingValue.
bool ReadScriptFloat(ScriptCursor& text, float& value, int32_t minimum, int32_t maximum, int32_t& status,
                     int32_t& limit);
bool ReadScriptInt(ScriptCursor& text, int32_t& value, int32_t minimum, int32_t maximum, int32_t& status,
                   int32_t& limit);

// A key or word as read, with its check value.
struct ScriptWord {
    uint32_t Check = 0;
    AnsiString Text;
};

// A block key: blanks skipped, then bytes up to "=", CR, LF or NUL (at most
// ScriptWordMax); a "=" after it is consumed.
ScriptWord ReadScriptKey(ScriptCursor& text);
// A command word: blanks skipped, then bytes up to ",", blank, CR, LF or NUL
// (at most ScriptWordMax); one CR, "," or blank after it is consumed.
ScriptWord ReadCommandWord(ScriptCursor& text);
// Past the next LF or NUL, or to the end of the text.
void SkipScriptLine(ScriptCursor& text);

// The barcode type number (1..76) of a barcode type keyword, 0 for any other.
int BarcodeTypeFromName(uint32_t check);
// The same, accepting the check value only when it comes from the keyword itself.
int BarcodeTypeFromName(const ScriptWord& name);

// Reply lines.
// The line for a failed status (`word` is the command or block word): "" for ssOk.
AnsiString ScriptStatusReply(int32_t status, std::string_view word, int32_t limit);
// "ERROR:<check> NOT KNOWN COMMAND".
AnsiString UnknownCommandReply(uint32_t check);
// "<word>=<value>" and "<word>=NOT YET" answers to READ_ commands.
AnsiString ReadReply(std::string_view word, std::string_view value);
AnsiString ReadReply(std::string_view word, long value);
AnsiString ReadReplyNotYet(std::string_view word);
// The debug panel's line for command `number`: the reply, or the word when
// there was none.
AnsiString CommandEchoLine(int32_t number, std::string_view wordOrReply);
