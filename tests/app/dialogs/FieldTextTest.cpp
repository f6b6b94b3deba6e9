// Field texts as the dialogs build and read them, without a window: padding,
// multi-line and variable texts, date and time fields, counters, shift codes
// and the printer's font list.
#include "app/dialogs/FieldText.h"
#include "app/dialogs/CounterSetup.h"
#include "label/Autocodes.h"
#include "label/ObjectProperties.h"
#include "link/FontList.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/AnsiPageBack.h"

#include <gtest/gtest.h>

namespace {

// These are the one-byte separators of field texts: ESC ends each part, and VT pads a variable
// field up to its width.
const std::string Esc(1, '\x1b');
const std::string Vt(1, '\x0b');

// Each pad fills one side up to the width. A longer text, such as "12345" at width 4, comes back
// whole. An empty text becomes all pad. Zeros go before a sign on the left, so "-1" at width 7
// gives "00000-1".
TEST(FieldText, PaddingNeverCuts)
{
    struct Case {
        std::string Text;
        int Width;
        char Pad;
        std::string Left, Right;
    };
    for (const Case& c : std::vector<Case>{{"7", 4, '0', "0007", "7000"},
                                           {"12345", 4, '0', "12345", "12345"},
                                           {"A", 8, ' ', "       A", "A       "},
                                           {"", 2, 'x', "xx", "xx"},
                                           {"-1", 7, '0', "00000-1", "-100000"}}) {
        EXPECT_EQ(PadLeft(c.Text, c.Width, c.Pad), c.Left) << c.Text;
        EXPECT_EQ(PadRight(c.Text, c.Width, c.Pad), c.Right) << c.Text;
    }
}

// The lines follow a "@MULTI_LINE@" marker, joined by ESC. An empty last line, left by a final CR
// LF, adds no ESC at the end.
TEST(FieldText, MultiLineTextJoinsLinesWithEscAndDropsTheLastEsc)
{
    EXPECT_EQ(MultiLineFieldText({"AB", "CD"}, "AB\r\nCD"), "@MULTI_LINE@AB" + Esc + "CD");
    EXPECT_EQ(MultiLineFieldText({"AB", "CD", ""}, "AB\r\nCD\r\n"), "@MULTI_LINE@AB" + Esc + "CD");
    // One line, or lines of nothing but blanks, stay as typed.
    EXPECT_EQ(MultiLineFieldText({"AB"}, "AB"), "AB");
    // A text of nothing but blanks keeps the typed CR LF and gets no marker.
    EXPECT_EQ(MultiLineFieldText({" ", ""}, " \r\n"), " \r\n");
    // The string is built with an explicit length of 4 so that the NUL is kept, and a NUL counts
    // as blank.
    EXPECT_TRUE(IsBlankFieldText(std::string(" \r\n\0", 4)));
    EXPECT_FALSE(IsBlankFieldText(" x "));
}

TEST(FieldText, VariableTextPadsWithVtAndSplitsBack)
{
    // For prompt "Lot", content "AB" and width 5, the field gets 5 - 2 = 3 VT bytes after the
    // content.
    const std::string text = VariableTextField("Lot", "AB", 5);
    EXPECT_EQ(text, "@VARIABLE_TEXT@Lot" + Esc + "AB" + Vt + Vt + Vt);
    TVariableTextParts parts;
    ASSERT_TRUE(SplitVariableTextField(text, parts));
    EXPECT_EQ(parts.Prompt, "Lot");
    EXPECT_EQ(parts.Content, "AB");
    EXPECT_EQ(parts.Width, 5);
    // A text without the "@VARIABLE_TEXT@" marker does not split, and the call returns false.
    EXPECT_FALSE(SplitVariableTextField("plain", parts));
}

// A variable field's width counts characters, as its edit and the printer
// do: a double-byte character takes one position, so the padding and the
// width read back agree with what the edit allows in every page.
TEST(FieldText, AVariableFieldsWidthCountsCharactersInThePage)
{
    const testsupport::TAnsiPageBack pageBack;
    struct Case {
        UINT Page;
        const char16_t* Content;
        int Characters, Width;
    };
    // The padding is Width - Characters VTs. In 932, 表示 is 4 bytes but 2 characters, so width 5
    // gives 3 VTs. ソ is double-byte and the half-width ｱ single-byte, yet both count one, so width
    // 2 gives none.
    const Case cases[] = {
        {1250, u"\u017Dlu\u0165", 4, 6},                 // Žluť
        {1251, u"\u0413\u043E\u0434\u0435\u043D", 5, 8}, // Годен
        {1252, u"\u20ACuro", 4, 6},                      // €uro
        {932, u"\u8868\u793A", 2, 5},                    // 表示
        {932, u"\u30BD\uFF71", 2, 2},                    // ソ and a half-width ｱ
        {936, u"\u4E57\u5BA2", 2, 4},                    // 乗客
        {949, u"\uC720\uD1B5", 2, 3},                    // 유통
        {950, u"\u8A31\u529F", 2, 2},                    // 許功
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        const std::string content = WideToMultiByte(c.Content, c.Page);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + content);
        EXPECT_EQ(FieldCharacters(content), c.Characters);
        const std::string text = VariableTextField("Lot", content, c.Width);
        EXPECT_EQ(text,
                  "@VARIABLE_TEXT@Lot" + Esc + content + std::string(size_t(c.Width - c.Characters), '\x0b'));
        TVariableTextParts parts;
        ASSERT_TRUE(SplitVariableTextField(text, parts));
        EXPECT_EQ(parts.Content, content);
        EXPECT_EQ(parts.Width, c.Width);
    }
}

TEST(FieldText, DateFieldWithAdvanceRoundTrips)
{
    TDateTimeParts parts;
    parts.Elements = {"@DAY_OF_MONTH_2@", "/", "@MONTH_2@"};
    parts.Advance = daDays;
    parts.Quantity = "3";
    const std::string text = BuildDateTimeField(parts);
    // The quantity "3" is written as four digits, "0003", after "@ADVANCE_DAYS@". An ESC follows
    // it, then the elements joined without separators.
    EXPECT_EQ(text, "@DATE_TIME@@ADVANCE_DAYS@0003" + Esc + "@DAY_OF_MONTH_2@/@MONTH_2@");

    const TDateTimeParts back = ParseDateTimeField(text);
    EXPECT_EQ(back.Elements, parts.Elements);
    EXPECT_EQ(back.Advance, daDays);
    // The quantity is read back as written, "0003", and not as "3".
    EXPECT_EQ(back.Quantity, "0003");
}

TEST(FieldText, DateFieldElementsOfEveryKind)
{
    // The 31 bytes after "@DAY_CODE@" and the ESC after them form a single element with it. A
    // trailing "@" that opens no placeholder stays in the literal " @".
    const std::string table(31, 'x');
    const std::string text = "@DATE_TIME@Made @YEAR@-@DAY_CODE@" + table + Esc + "@HOUR_24_2@:@MINUTES_2@ @";
    const TDateTimeParts parts = ParseDateTimeField(text);
    EXPECT_EQ(parts.Elements, (std::vector<AnsiString>{"Made ", "@YEAR@", "-", "@DAY_CODE@" + table + Esc,
                                                       "@HOUR_24_2@", ":", "@MINUTES_2@", " @"}));
    EXPECT_EQ(parts.Advance, daNone);
    // Without elements there is no field text, advance or not.
    EXPECT_EQ(BuildDateTimeField(TDateTimeParts{{}, daWeeks, "2"}), "");
    // An advance without a quantity is left out.
    EXPECT_EQ(BuildDateTimeField(TDateTimeParts{{"@YEAR@"}, daWeeks, ""}), "@DATE_TIME@@YEAR@");
    // A five-digit quantity, "12345", is written as is and not cut to four.
    EXPECT_EQ(BuildDateTimeField(TDateTimeParts{{"@YEAR@"}, daYears, "12345"}),
              "@DATE_TIME@@ADVANCE_YEARS@12345" + Esc + "@YEAR@");
}

// A date field's placeholders open at an "@" that begins a character: the
// second byte of ァ (83 40), 丂 (81 40) or 一 (A4 40) is that of "@" but
// belongs to its character and stays in the literal beside it. In a
// single-byte page 83 is a character of its own.
TEST(FieldText, DateFieldLiteralsKeepTheirDoubleByteCharacters)
{
    const testsupport::TAnsiPageBack pageBack;
    struct Case {
        UINT Page;
        std::u16string Text;
        std::vector<std::u16string> Elements;
    };
    const Case cases[] = {
        {932, u"\u30A1 @YEAR@\u30A1", {u"\u30A1 ", u"@YEAR@", u"\u30A1"}},
        {932, u"@HOUR_24_2@\u30A1\u8868@MINUTES_2@", {u"@HOUR_24_2@", u"\u30A1\u8868", u"@MINUTES_2@"}},
        {936, u"\u4E02-@MONTH_2@", {u"\u4E02-", u"@MONTH_2@"}},
        {950, u"\u4E00@DAY_OF_MONTH_2@", {u"\u4E00", u"@DAY_OF_MONTH_2@"}},
        {949, u"\uC720\uD1B5 @YEAR_2@", {u"\uC720\uD1B5 ", u"@YEAR_2@"}},
        {1252, u"\u0192@YEAR@", {u"\u0192", u"@YEAR@"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        bool lost = false;
        // The lost flag must stay false, so that the text holds the page's real bytes for each
        // character and no replacement.
        const std::string text = "@DATE_TIME@" + WideToMultiByte(c.Text, c.Page, &lost);
        ASSERT_FALSE(lost);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + text);
        std::vector<AnsiString> elements;
        for (const std::u16string& element : c.Elements)
            elements.push_back(WideToMultiByte(element, c.Page));
        const TDateTimeParts parts = ParseDateTimeField(text);
        EXPECT_EQ(parts.Elements, elements);
        // Building from the parsed parts must give back the same bytes. This proves the literals
        // around double-byte characters were split without loss.
        EXPECT_EQ(BuildDateTimeField(parts), text);
    }
}

TEST(FieldText, AdvanceQuantityTakesDigitsOnly)
{
    // An empty quantity is valid; as shown above, it means the advance is left out. A sign, a
    // decimal point and a leading blank are all refused.
    EXPECT_TRUE(IsValidAdvanceQuantity(""));
    EXPECT_TRUE(IsValidAdvanceQuantity("0003"));
    EXPECT_FALSE(IsValidAdvanceQuantity("-1"));
    EXPECT_FALSE(IsValidAdvanceQuantity("1.5"));
    EXPECT_FALSE(IsValidAdvanceQuantity(" 3"));
}

TEST(CounterField, DefaultsAndTheirFieldText)
{
    TCounterControls controls;
    // By default the mode is SOFTWARE, and the numbers are seven-character fields separated by
    // ESC. The pad is a blank, followed by two empty fields, and the base "10" comes last.
    EXPECT_EQ(EncodeCounterField(controls), "@COUNTER@SOFTWARE" + Esc + "0000000" + Esc + "0000010" + Esc +
                                                "0000001" + Esc + "0000001" + Esc + "0000010" + Esc + " " +
                                                Esc + Esc + Esc + "10" + Esc);
}

TEST(CounterField, CountingDownSignsTheIncrement)
{
    TCounterControls controls;
    controls.Start = "10";
    controls.Stop = "0";
    const std::string text = EncodeCounterField(controls);
    // A start above the stop makes EncodeCounterField write "-1" back into the controls'
    // increment. The field then holds "00000-1", zero-padded in front of the sign.
    EXPECT_EQ(controls.Increment, "-1");
    EXPECT_NE(text.find(Esc + "00000-1" + Esc), std::string::npos) << text;
}

TEST(CounterField, ModesBasesAndPadRoundTrip)
{
    struct Case {
        int BaseItem;
        std::string CustomBase;
        bool Trigger;
        int TriggerItem;
        std::string Pad;
        std::string Mode, Base;
    };
    for (const Case& c : std::vector<Case>{{cbBinary, "10", false, 0, " ", "SOFTWARE", "02"},
                                           {cbHexadecimal, "10", true, 0, "0", "UPDATE", "16"},
                                           {cbAlphabetical, "10", true, 1, "", "RESET_TO", "26"},
                                           {cbOther, "5", false, 0, "*", "SOFTWARE", "5"}}) {
        TCounterControls controls;
        controls.BaseItem = c.BaseItem;
        controls.CustomBase = c.CustomBase;
        controls.ExternalTrigger = c.Trigger;
        controls.TriggerItem = c.TriggerItem;
        controls.PadCharacter = c.Pad;
        controls.Prefix = "LOT";
        controls.Suffix = "X";
        const std::string text = EncodeCounterField(controls);
        // The mode follows the nine characters of "@COUNTER@": no trigger gives SOFTWARE, trigger
        // item 0 gives UPDATE and item 1 gives RESET_TO. The base ends the text before its last
        // ESC: "02", "16", "26" or the custom "5".
        EXPECT_EQ(text.substr(0, 9 + c.Mode.size()), "@COUNTER@" + c.Mode);
        EXPECT_EQ(text.substr(text.size() - c.Base.size() - 1), c.Base + Esc);

        // Decoding takes the text after "@COUNTER@". A fixed base reads back as its number without
        // a leading zero, so "02" gives "2".
        const TCounterControls back = DecodeCounterField(text.substr(9));
        EXPECT_EQ(back.BaseItem, c.BaseItem) << c.Base;
        EXPECT_EQ(back.CustomBase, c.BaseItem == cbOther ? c.CustomBase : std::to_string(std::stoi(c.Base)));
        EXPECT_EQ(back.ExternalTrigger, c.Trigger);
        if (c.Trigger) {
            EXPECT_EQ(back.TriggerItem, c.TriggerItem);
        }
        EXPECT_EQ(back.PadCharacter, c.Pad.empty() ? " " : c.Pad) << "an empty pad is written as a blank";
        EXPECT_EQ(back.Start, "0");
        EXPECT_EQ(back.Stop, "10");
        EXPECT_EQ(back.Prefix, "LOT");
        EXPECT_EQ(back.Suffix, "X");
    }
}

TEST(CounterField, ExampleStopsWhenTheCounterRestsAtItsStop)
{
    TCounterControls controls;
    controls.Start = "0";
    controls.Stop = "3";
    controls.ResetTo = "3";
    // With start 0, stop 3 and reset to 3, the counter rests at its stop. The example ends after 4
    // rows, though 99 were asked for.
    const auto rows = CounterExample(controls, 99);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Value, "0");
    EXPECT_EQ(rows[3].Value, "3");
    EXPECT_EQ(rows[1].IncrementedBy, "1");
    EXPECT_EQ(rows[1].Repetition, "1");

    controls.ResetTo = "0";
    // With reset to 0, the value after the stop wraps to 0 (row 4), and all 99 rows are made.
    const auto wrapping = CounterExample(controls, 99);
    ASSERT_EQ(wrapping.size(), 99u);
    EXPECT_EQ(wrapping[4].Value, "0") << "after the stop it wraps to the reset value";
}

TEST(CounterField, ExampleShowsRepeatsAndPadding)
{
    TCounterControls controls;
    controls.Start = "8";
    controls.Stop = "12";
    controls.Repeat = "2";
    controls.PadCharacter = "0";
    controls.Prefix = "N";
    // Repeat 2 shows each value twice, and the first row has no IncrementedBy. The zero pad gives
    // "N08" here and "N0100" below: stop 12 has two digits and stop 2000 has four.
    const auto rows = CounterExample(controls, 5);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Value, "N08");
    EXPECT_EQ(rows[0].Repetition, "2");
    EXPECT_EQ(rows[0].IncrementedBy, "");
    EXPECT_EQ(rows[1].Value, "N08");
    EXPECT_EQ(rows[1].IncrementedBy, "1");
    EXPECT_EQ(rows[2].Value, "N09");
}

// The example shows what the label, and so the printer, shows for the field
// the page makes: a "-" inside a prefix or suffix starts it again, and an
// empty pad box pads with blanks.
TEST(CounterField, ExampleAgreesWithTheLabel)
{
    struct TCase {
        const char* Prefix;
        const char* Suffix;
        const char* Pad;
        const char* First;
    };
    // A "-" in the prefix "N-" drops the "N" before it, giving "-0100". The suffix "A-B" prints as
    // "-B", and an empty pad gives " 100".
    for (const TCase& c : {TCase{"N-", "", "0", "-0100"}, TCase{"LOT", "A-B", "", "LOT 100-B"},
                           TCase{"", "", " ", " 100"}, TCase{"N", "", "0", "N0100"}}) {
        SCOPED_TRACE(std::string(c.Prefix) + "|" + c.Suffix + "|" + c.Pad);
        TCounterControls controls;
        controls.Start = "100";
        controls.Stop = "2000";
        controls.Prefix = c.Prefix;
        controls.Suffix = c.Suffix;
        controls.PadCharacter = c.Pad;
        const auto rows = CounterExample(controls, 2);
        ObjectProperties object;
        object.SetText(EncodeCounterField(controls));
        ASSERT_EQ(rows.size(), 2u);
        // The example's first row must equal ExpandAutocodes of the encoded field, so the dialog
        // shows what the label prints.
        EXPECT_EQ(rows[0].Value, ExpandAutocodes(object));
        EXPECT_EQ(rows[0].Value, c.First);
    }
}

TEST(CounterField, NumbersThatAreNoNumbersRaise)
{
    TCounterControls controls;
    controls.Start = "abc";
    // A start that is no number raises EConvertError, both in encoding and in building the
    // example.
    EXPECT_THROW(EncodeCounterField(controls), EConvertError);
    EXPECT_THROW(CounterExample(controls, 5), EConvertError);
}

TEST(ShiftCodeField, TwoShiftsAndBack)
{
    // Hours and minutes get two digits with leading zeros, so "6" gives "06". Each code is padded
    // on the right with blanks to eight characters.
    const std::string text = EncodeShiftCodeField({{"6", "0", "X"}, {"18", "30", "YZ"}});
    EXPECT_EQ(text, "@SHIFT_CODE@06" + Esc + "00" + Esc + "X       " + Esc + "18" + Esc + "30" + Esc +
                        "YZ      " + Esc);
    // substr(12) skips the twelve characters of "@SHIFT_CODE@".
    const auto fields = SplitShiftCodeFields(text.substr(12));
    EXPECT_EQ(fields, (std::vector<AnsiString>{"06", "00", "X       ", "18", "30", "YZ      "}));
    EXPECT_EQ(ShiftCountOf(int(fields.size())), 2);
    // A long code stays whole; more than six shifts' fields are ignored.
    EXPECT_NE(EncodeShiftCodeField({{"0", "0", "ABCDEFGHIJ"}}).find("ABCDEFGHIJ" + Esc), std::string::npos);
    std::string many;
    for (int i = 0; i < 8; ++i)
        many += "01" + Esc + "02" + Esc + "C" + Esc;
    // Eight shifts make 24 fields, but only 18 are kept (six shifts of three). ShiftCountOf is
    // fields / 3, at least 1: 18 gives 6, while 3 and 0 give 1.
    EXPECT_EQ(SplitShiftCodeFields(many).size(), 18u);
    EXPECT_EQ(ShiftCountOf(18), 6);
    EXPECT_EQ(ShiftCountOf(3), 1);
    EXPECT_EQ(ShiftCountOf(0), 1);
}

// A shift's code is padded to eight characters, a double-byte character
// counting one as in the code box; the printer reads the code up to its ESC
// and trims it, so the padding is never a byte count it relies on. Read back,
// the second byte of ァ, 丂 or 一 (that of "@") ends no field.
TEST(ShiftCodeField, DoubleByteCodesArePaddedInCharactersAndReadBackWhole)
{
    const testsupport::TAnsiPageBack pageBack;
    struct Case {
        UINT Page;
        std::u16string Code;
        int Characters;
    };
    const Case cases[] = {
        {932, u"\u30A1\u65E9", 2},              // ァ早
        {932, u"\u8868\uFF71", 2},              // 表 and a half-width ｱ
        {936, u"\u4E02\u73ED", 2},              // 丂班
        {950, u"\u4E00\u73ED", 2},              // 一班
        {949, u"\uC8FC\uAC04", 2},              // 주간
        {1251, u"\u041D\u043E\u0447\u044C", 4}, // Ночь
        {1252, u"\u0192", 1},                   // ƒ, 83 here
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        bool lost = false;
        const std::string code = WideToMultiByte(c.Code, c.Page, &lost);
        ASSERT_FALSE(lost);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + code);
        // The blanks number 8 minus the characters. In 932, 表ｱ is 3 bytes and 2 characters, so it
        // gets six blanks, not five.
        const std::string padded = code + std::string(size_t(8 - c.Characters), ' ');
        // The second shift checks that the fields after a double-byte code still split at the
        // right ESC.
        const std::string text = EncodeShiftCodeField({{"6", "0", code}, {"22", "0", "N"}});
        EXPECT_EQ(text, "@SHIFT_CODE@06" + Esc + "00" + Esc + padded + Esc + "22" + Esc + "00" + Esc +
                            "N       " + Esc);
        const auto fields = SplitShiftCodeFields(text.substr(12));
        EXPECT_EQ(fields, (std::vector<AnsiString>{"06", "00", padded, "22", "00", "N       "}));
        EXPECT_EQ(ShiftCountOf(int(fields.size())), 2);
    }
}

TEST(FontList, SlotsTheReplyDoesNotReachAreEmpty)
{
    TPrinterFontTexts names, sizes;
    ParseFontList(
        "FONT_LIST=3\r\nFONT_NAME_0=Arial\r\nFONT_SIZE_0=1200\r\nFONT_NAME_1=Courier\r\nFONT_SIZE_1=900\r\n"
        "FONT_NAME_2=Gothic\r\nFONT_SIZE_2=77\r\n",
        names, sizes);
    EXPECT_EQ(names[0], "Arial");
    EXPECT_EQ(sizes[0], "1200");
    EXPECT_EQ(names[2], "Gothic");
    EXPECT_EQ(sizes[2], "77");
    // Slots past the FONT_LIST count hold "-" for the name and "0" for the size.
    for (int slot = 3; slot < PrinterFontSlots; ++slot) {
        EXPECT_EQ(names[size_t(slot)], "-");
        EXPECT_EQ(sizes[size_t(slot)], "0");
    }
    // A reply cut short in the middle of a value keeps what arrived.
    ParseFontList("FONT_LIST=1\r\nFONT_NAME_0=Ari", names, sizes);
    EXPECT_EQ(names[0], "Ari");
    EXPECT_EQ(sizes[0], "0");
    // A reply with no FONT_LIST leaves every slot reset, so names[0] is "-".
    ParseFontList("garbage", names, sizes);
    EXPECT_EQ(names[0], "-");
}

} // namespace
