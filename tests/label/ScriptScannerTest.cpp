/*
 * Pins the byte-level behaviour of the script scanner. A ScriptCursor walks a byte string, and the
 * read functions advance its Position. ReadScriptFloat, ReadScriptInt, ReadScriptLine and
 * ReadScriptUnicodeLine report a status through an out parameter; the number readers also report
 * the violated bound as a limit. ReadScriptKey and ReadCommandWord return a ScriptWord with its
 * KeywordCrc check. The tests also cover barcode name lookup and the reply and echo texts built
 * from statuses and values.
 */
#include "label/ScriptScanner.h"
#include "label/LabelFormat.h"
#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ScriptNumbers, FloatQuirks)
{
    struct Case {
        std::string text;
        int32_t minimum, maximum;
        bool ok;
        float value;
        // positionAfter is the cursor Position after the read, showing exactly which bytes each
        // read consumes.
        int32_t status, limit, positionAfter;
    } cases[] = {
        {"12.5\r\n", -100, 999, true, 12.5f, ssOk, 0, 5},
        {"1.2.5", -100, 999, true, 1.25f, ssOk, 0, 5},
        {"-12.5", -100, 999, true, -12.5f, ssOk, 0, 5},
        {"12-.5", -100, 999, true, -12.5f, ssOk, 0, 5},
        {" 7 mm", -100, 999, true, 7.0f, ssOk, 0, 5},
        {"0.000", -100, 999, true, 0.0f, ssOk, 0, 5},
        {"3,4", -100, 999, true, 3.0f, ssOk, 0, 2},
        {"12345678901", -100, 999, false, 0, ssTooManyDigits, 0, 10},
        {"1234567890", -100, 999, false, 0, ssTooManyDigits, 0, 10},
        {"123456789", 0, 999999999, true, 123456789.0f, ssOk, 0, 9},
        {"1000", -100, 999, false, 0, ssAboveMaximum, 999, 4},
        {"-101", -100, 999, false, 0, ssBelowMinimum, -100, 4},
        {"", -100, 999, false, 0, ssMissingValue, 0, 0},
        {"\r\n", 0, 99, false, 0, ssMissingValue, 0, 1},
        {"abc", 0, 99, false, 0, ssMissingValue, 0, 3},
        {"", 100, 600, false, 0, ssBelowMinimum, 100, 0},
    };
    for (const Case& c : cases) {
        ScriptCursor cursor(c.text);
        // The -1234 sentinel shows whether the reader wrote its target.
        float value = -1234;
        int32_t status = -1, limit = 0;
        EXPECT_EQ(ReadScriptFloat(cursor, value, c.minimum, c.maximum, status, limit), c.ok) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        if (c.ok)
            EXPECT_FLOAT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -1234) << c.text << ": the target is written only on success";
        // The limit is only set for the two range statuses, so other cases leave it unchecked.
        if (c.status == ssBelowMinimum || c.status == ssAboveMaximum) {
            EXPECT_EQ(limit, c.limit) << c.text;
        }
        EXPECT_EQ(cursor.Position, c.positionAfter) << c.text;
    }
}

TEST(ScriptNumbers, IntegerQuirks)
{
    struct Case {
        std::string text;
        int32_t minimum, maximum;
        bool ok;
        int32_t value, status, limit, positionAfter;
    } cases[] = {
        {"50\r\n", 0, 100, true, 50, ssOk, 0, 3},
        {"150", 0, 100, false, 0, ssAboveMaximum, 100, 3},
        {"99", 100, 600, false, 0, ssBelowMinimum, 100, 2},
        {"600", 100, 600, true, 600, ssOk, 0, 3},
        {"", 0, 100, false, 0, ssMissingValue, 0, 0},
        {"", 100, 600, false, 0, ssBelowMinimum, 100, 0},
        {"-5", 0, 100, true, 5, ssOk, 0, 2},        // signs are passed over
        {"3.7", 0, 100, true, 37, ssOk, 0, 3},      // and so are points
        {"1a2", 0, 100, true, 12, ssOk, 0, 3},      // and letters
        {"31,2,2010", 1, 31, true, 31, ssOk, 0, 3}, // the "," is consumed
        {"9999999999", 0, 2147483647, false, 0, ssTooManyDigits, 0, 10},
        {"999999999", 0, 2147483647, true, 999999999, ssOk, 0, 9},
        {std::string("5\0"
                     "7",
                     3),
         0, 100, true, 5, ssOk, 0, 1},
    };
    for (const Case& c : cases) {
        ScriptCursor cursor(c.text);
        int32_t value = -1234, status = -1, limit = 0;
        EXPECT_EQ(ReadScriptInt(cursor, value, c.minimum, c.maximum, status, limit), c.ok) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : -1234) << c.text;
        if (c.status == ssBelowMinimum || c.status == ssAboveMaximum) {
            EXPECT_EQ(limit, c.limit) << c.text;
        }
        EXPECT_EQ(cursor.Position, c.positionAfter) << c.text;
    }
}

TEST(ScriptNumbers, ThreeNumbersOnOneLine)
{
    // Each comma is consumed by the read before it, so three calls take day, month and year in
    // turn, and the last stops after CR.
    const std::string text = "31,2,2010\r\nNEXT";
    ScriptCursor cursor(text);
    int32_t day = 0, month = 0, year = 0, status = 0, limit = 0;
    EXPECT_TRUE(ReadScriptInt(cursor, day, 1, 31, status, limit));
    EXPECT_TRUE(ReadScriptInt(cursor, month, 1, 12, status, limit));
    EXPECT_TRUE(ReadScriptInt(cursor, year, 1970, 2040, status, limit));
    EXPECT_EQ(day * 10000 + month * 1000 + year, 31 * 10000 + 2 * 1000 + 2010);
    // Only the LF of the line break is left for the next reader.
    EXPECT_EQ(text.substr(size_t(cursor.Position)), "\nNEXT");
}

TEST(ScriptLines, StatusAndLength)
{
    struct Case {
        std::string name, text, value;
        int32_t status;
    } cases[] = {
        {"value to CR LF", "Shelf A\r\nNEXT", "Shelf A", ssOk},
        {"empty", "\r\nNEXT", "", ssMissingValue},
        {"lone CR kept", "A\rB\r\n", "A\rB", ssOk},
        {"lone LF kept", "A\nB\r\n", "A\nB", ssOk},
        {"to the end of the text", "last", "last", ssOk},
        {"998 bytes", std::string(998, 'x') + "\r\n", std::string(998, 'x'), ssOk},
        {"999 bytes stored whole but reported", std::string(999, 'x') + "\r\n", std::string(999, 'x'),
         ssTextTooLong},
        {"cut at 1000 bytes", std::string(1500, 'x'), std::string(1000, 'x'), ssTextTooLong},
        {"NUL bytes are text", std::string("a\0b\r\n", 5), std::string("a\0b", 3), ssOk},
    };
    for (const Case& c : cases) {
        ScriptCursor cursor(c.text);
        int32_t status = -1;
        EXPECT_EQ(ReadScriptLine(cursor, status), c.value) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        // The line reader never consumes the CR LF, so Position equals the value length, even when
        // the text is cut.
        EXPECT_EQ(cursor.Position, int32_t(c.value.size())) << c.name;
    }
}

TEST(ScriptLines, LongerLimitForLongTexts)
{
    const std::string text = std::string(3000, 'y') + "\r\n";
    ScriptCursor cursor(text);
    int32_t status = -1;
    // The third argument raises the length cut, here letting all 3000 bytes through.
    EXPECT_EQ(ReadScriptLine(cursor, status, 5000).size(), 3000u);
}

std::string Utf16(const std::u16string& units)
{
    // Writes each UTF-16 unit as two bytes, low byte first, which is the layout
    // ReadScriptUnicodeLine expects.
    std::string bytes;
    for (char16_t u : units) {
        bytes += char(u & 0xFF);
        bytes += char(u >> 8);
    }
    return bytes;
}

TEST(ScriptLines, UnicodeTextEndsOnlyAtAWholeCrLfUnit)
{
    struct Case {
        std::string name;
        std::string text;
        std::u16string value;
        int32_t status;
        int32_t positionAfter;
    } cases[] = {
        {"plain", Utf16(u"Wörter") + "\r\nX", u"Wörter", ssOk, 12},
        // U+0D15 then U+4E0A: the bytes 15 0D 0A 4E hold a CR LF across the two units.
        {"CR LF across two units", Utf16(u"\u0D15\u4E0A") + "\r\n", u"\u0D15\u4E0A", ssOk, 4},
        {"a real line break inside", Utf16(u"a\r\nb") + "\r\n", u"a\r\nb", ssOk, 8},
        {"up to the first zero unit", Utf16(std::u16string(u"ab\0cd", 5)) + "\r\n", u"ab", ssOk, 10},
        {"empty", "\r\nX", u"", ssMissingValue, 0},
        {"odd byte at the end", Utf16(u"ab") + "c", u"ab", ssOk, 5},
        {"to the end", Utf16(u"xyz"), u"xyz", ssOk, 6},
        {"long text cut, line read to its end", Utf16(std::u16string(600, u'é')) + "\r\n",
         std::u16string(500, u'é'), ssTextTooLong, 1200},
    };
    for (const Case& c : cases) {
        ScriptCursor cursor(c.text);
        int32_t status = -1;
        EXPECT_EQ(ReadScriptUnicodeLine(cursor, status), c.value) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(cursor.Position, c.positionAfter) << c.name;
    }
}

TEST(ScriptWords, KeysAndCommandWords)
{
    struct Case {
        std::string name;
        bool isKey;
        std::string text, word, rest;
    } cases[] = {
        {"indented key", true, "  X=12.500\r\n", "X", "12.500\r\n"},
        {"flag key", true, "  LOCKED\r\n", "LOCKED", "\r\n"},
        {"key at the end of the text", true, "  Y", "Y", ""},
        {"key cut at 50 bytes", true, std::string(60, 'K') + "=1", std::string(50, 'K'),
         std::string(10, 'K') + "=1"},
        {"key up to NUL", true, std::string("AB\0=1", 5), "AB", std::string("\0=1", 3)},
        {"word and its blank", false, "SET_DENSITY 150\r\n", "SET_DENSITY", "150\r\n"},
        {"word and its CR", false, "READ_DATE\r\n", "READ_DATE", "\n"},
        {"word and its comma", false, "A,B", "A", "B"},
        {"empty line", false, "\r\nNEXT", "", "\nNEXT"},
        {"blanks first", false, "   FIELD 3", "FIELD", "3"},
        {"word cut at 50 bytes", false, std::string(55, 'W') + " 1", std::string(50, 'W'), "WWWWW 1"},
        {"word at the end of the text", false, "DRAW_LINE", "DRAW_LINE", ""},
    };
    for (const Case& c : cases) {
        ScriptCursor cursor(c.text);
        const ScriptWord w = c.isKey ? ReadScriptKey(cursor) : ReadCommandWord(cursor);
        EXPECT_EQ(w.Text, c.word) << c.name;
        EXPECT_EQ(w.Check, KeywordCrc(c.word)) << c.name;
        EXPECT_EQ(c.text.substr(size_t(cursor.Position)), c.rest) << c.name;
    }
}

TEST(ScriptWords, EmptyWordHasCheckValue65535)
{
    ScriptCursor cursor("\r\n");
    EXPECT_EQ(ReadCommandWord(cursor).Check, 65535u);
}

TEST(ScriptWords, AccentedWordsDoNotMatchTheirPlainForm)
{
    ScriptCursor cursor("LABEL_TITL\xC9 x");
    // A non-ASCII byte gives a different check value, so no accent folding happens before hashing.
    EXPECT_NE(ReadCommandWord(cursor).Check, KeywordCrc("LABEL_TITLE"));
}

TEST(ScriptLines, SkipToTheNextLine)
{
    struct Case {
        std::string text;
        int32_t from, after;
    } cases[] = {
        {"abc\r\ndef", 0, 5}, {"abc\r\ndef", 4, 5}, {"abc", 1, 3}, {std::string("ab\0cd", 5), 0, 3},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // This constructor starts the cursor at a given offset, here 4 to begin at the LF itself.
        ScriptCursor cursor(c.text.data(), int32_t(c.text.size()), c.from);
        SkipScriptLine(cursor);
        EXPECT_EQ(cursor.Position, c.after) << c.text;
    }
}

TEST(ScriptWords, BarcodeNamesMapToTheirTypes)
{
    struct Case {
        std::string name;
        int type;
    } cases[] = {{"CODE11", 1}, {"EAN13", 13}, {"MICROPDF417", 76}, {"QRCODE", 51}, {"EAN 13", 0}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BarcodeTypeFromName(KeywordCrc(c.name)), c.type) << c.name;
        // The check-only overload matches by check value; the ScriptWord overload also compares
        // the text, which makes a difference only for colliding words.
        EXPECT_EQ(BarcodeTypeFromName(ScriptWord{KeywordCrc(c.name), c.name}), c.type) << c.name;
    }
    // Every name is told apart by its check value alone, and reads back to its number.
    std::set<uint32_t> checks;
    for (int type = 1; type <= BarcodeTypeCount; ++type) {
        const std::string_view name = BarcodeTypeName(type);
        checks.insert(KeywordCrc(name));
        EXPECT_EQ(BarcodeTypeFromName(KeywordCrc(name)), type) << name;
    }
    EXPECT_EQ(checks.size(), size_t(BarcodeTypeCount));
    EXPECT_EQ(BarcodeTypeName(0), "");
    // Type numbers outside 1 to BarcodeTypeCount have an empty name.
    EXPECT_EQ(BarcodeTypeName(77), "");
}

TEST(ScriptWords, ACollidingWordIsNotTakenForABarcodeName)
{
    // Any word with the check value of "EAN13" but other letters.
    const uint32_t target = KeywordCrc("EAN13");
    std::string word = "AAAA";
    for (int i = 0; KeywordCrc(word) != target; ++i)
        word = "X" + std::to_string(i);
    // Looked up by check alone, the colliding word is taken for EAN13 (13); with its text compared
    // it is refused and gives 0.
    EXPECT_EQ(BarcodeTypeFromName(KeywordCrc(word)), 13);
    EXPECT_EQ(BarcodeTypeFromName(ScriptWord{target, word}), 0);
}

TEST(ScriptReplies, Texts)
{
    struct Case {
        AnsiString reply, expected;
    } cases[] = {
        {ScriptStatusReply(ssOk, "X", 0), ""},
        {ScriptStatusReply(ssBelowMinimum, "SET_SPEED", 100), "ERROR:SET_SPEED MINIMUM IS 100"},
        {ScriptStatusReply(ssAboveMaximum, "SET_DENSITY", 100), "ERROR:SET_DENSITY MAXIMUM IS 100"},
        {ScriptStatusReply(ssAboveMaximum, "DRAW_TEXT", -5), "ERROR:DRAW_TEXT MAXIMUM IS -5"},
        {ScriptStatusReply(ssMissingValue, "SET_DENSITY", 0), "ERROR:MISSING VALUE: SET_DENSITY"},
        {ScriptStatusReply(ssTooManyDigits, "DRAW_CIRCLE", 0), "ERROR:NUMBER >10 DIGITS: DRAW_CIRCLE"},
        {ScriptStatusReply(ssTextTooLong, "LABEL_TITLE", 0), "ERROR:TEXT >1000 CHARACTERS: LABEL_TITLE"},
        {ScriptStatusReply(ssWrongName, "DRAW_TEXT", 0), "ERROR:WRONG NAME OR MISSING VARIABLE"},
        {ScriptStatusReply(ssBadPicture, "DRAW_GRAPHIC", 0), "ERROR:BAD PICTURE DATA: DRAW_GRAPHIC"},
        {UnknownCommandReply(65535), "ERROR:65535 NOT KNOWN COMMAND"},
        {ReadReply("READ_DENSITY", 50L), "READ_DENSITY=50"},
        {ReadReply("READ_PASSWORD", "secret"), "READ_PASSWORD=secret"},
        {ReadReplyNotYet("READ_DATE"), "READ_DATE=NOT YET"},
        {CommandEchoLine(1, UnknownCommandReply(65535)), "Command 1 ERROR:65535 NOT KNOWN COMMAND"},
        {CommandEchoLine(12, "DRAW_TEXT"), "Command 12 DRAW_TEXT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.reply, c.expected);
}

} // namespace
