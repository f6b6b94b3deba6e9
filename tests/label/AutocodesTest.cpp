/*
 * Tests for the label text expander: ExpandAutocodes replaces @NAME@ placeholders in an object's
 * text with values from a given clock, code tables, counters and shift lists, and sets the
 * object's text field kind as it goes. A fixed clock and one helper that builds a text object
 * drive most cases, each given as text in and expected text out. Further cases cover decoding
 * counter parameters straight into a CounterRecord, errors on bad numbers, month and day names in
 * several ANSI code pages and on screen, and double-byte characters whose second byte equals "@".
 * Tests that change the code page or the message table restore them afterwards.
 */
#include "label/Autocodes.h"
#include "link/KeywordCrc.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/AnsiPageBack.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Ends each parameter of a placeholder that takes parameters, such as a code table, an advance or
// a counter field.
const std::string E = "\x1B"; // parameter separator
const std::string V = "\x0B"; // variable position

// Without hour, minute and second it gives 09:07:03, the same time of day as Fixed, so only the
// date differs from Fixed.
AutocodeClock At(int year, int month, int day, int hour = 9, int minute = 7, int second = 3)
{
    return {year, month, day, hour, minute, second};
}

// Wednesday 5 March 2014, 09:07:03: day 64 of the year, ISO week 10.
const AutocodeClock Fixed = At(2014, 3, 5);

// Gives a freshly reset object of the given type and font holding text; the font decides between
// internal and PC field kinds in the kind tests.
ObjectProperties Field(const std::string& text, int32_t type = otText, const std::string& font = "Arial")
{
    ObjectProperties object;
    object.ResetObject(false);
    object.SetType(type);
    object.SetFont(font);
    object.SetText(text);
    return object;
}

struct Case {
    std::string text;
    std::string expected;
    AutocodeClock clock = Fixed;
};

// Each case expands on a new object, so a kind or date change made while expanding one case does
// not carry into the next.
void ExpectExpansions(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        ObjectProperties object = Field(c.text);
        EXPECT_EQ(ExpandAutocodes(object, c.clock), c.expected) << c.text;
    }
}

// 2012 is a leap year, so 31 December is day 366; 1 January 2010 is a Friday and still falls in
// ISO week 53 of 2009, while Monday 4 January starts week 1.
TEST(Autocodes, DateAndTimeForms)
{
    ExpectExpansions({
        {"@CUSTOMER_ID@/@MACHINE_ID@/@LINE_ID@", "1/2/3"},
        {"@NAME_OF_DAY@ @NAME_OF_DAY_3@ @DAY_OF_WEEK@", "Wednesday Wed 3"},
        {"@NAME_OF_DAY@", "Sunday", At(2014, 3, 9)},
        {"@DAY_OF_WEEK@", "7", At(2014, 3, 9)},
        {"@DAY_OF_MONTH@ @DAY_OF_MONTH_2@", "5 05"},
        {"@DAY_OF_MONTH_2@", "31", At(2014, 12, 31)},
        {"@JULIAN@ @JULIAN_3@", "64 064"},
        {"@JULIAN_3@", "366", At(2012, 12, 31)},
        {"@MONTH@ @MONTH_2@ @MONTH_NAME@ @MONTH_NAME_3@", "3 03 March Mar"},
        {"@MONTH_2@ @MONTH_NAME@", "12 December", At(2014, 12, 1)},
        {"@YEAR@ @YEAR_2@ @YEAR_1@", "2014 14 4"},
        {"@YEAR_2@/@YEAR_1@", "05/5", At(2005, 1, 1)},
        {"@WEEK@ @WEEK_2@", "10 10"},
        {"@WEEK@", "53", At(2010, 1, 1)},
        {"@WEEK@ @WEEK_2@", "1 01", At(2010, 1, 4)},
        {"@HOUR_24@ @HOUR_24_2@ @MINUTES@ @MINUTES_2@ @SECONDS@ @SECONDS_2@", "9 09 7 07 3 03"},
        {"@HOUR_24_2@:@MINUTES_2@", "23:59", At(2014, 3, 5, 23, 59)},
    });
}

// The printer's 12-hour clock: 0 in the first hour after midnight, 12 in the
// first after noon.
TEST(Autocodes, TwelveHourClockAsThePrinterPrintsIt)
{
    ExpectExpansions({
        {"@HOUR_12_2@ @HOUR_12@ @AM_PM@", "00 0 AM", At(2014, 3, 5, 0, 30)},
        {"@HOUR_12_2@ @HOUR_12@ @AM_PM@", "00 0 AM", At(2014, 3, 5, 0, 0)},
        {"@HOUR_12_2@ @HOUR_12@ @AM_PM@", "01 1 AM", At(2014, 3, 5, 1, 0)},
        {"@HOUR_12@ @AM_PM@", "11 AM", At(2014, 3, 5, 11, 59)},
        {"@HOUR_12_2@ @AM_PM@", "12 PM", At(2014, 3, 5, 12, 0)},
        {"@HOUR_12_2@ @AM_PM@", "12 PM", At(2014, 3, 5, 12, 30)},
        {"@HOUR_12_2@ @HOUR_12@ @AM_PM@", "01 1 PM", At(2014, 3, 5, 13, 30)},
        {"@HOUR_12@", "11", At(2014, 3, 5, 23, 0)},
    });
}

TEST(Autocodes, CodeTables)
{
    // The expected values match a table cut into equal entries, one per month, year digit,
    // weekday, day or week: 24 letters give two per month, so March shows "Cc"; 2014 ends in 4;
    // Wednesday is the third of MTWRFSU; day 5 is "e"; week 10 is the tenth character. A table of
    // 3 letters holds no March entry, and an empty one shows nothing.
    ExpectExpansions({
        {"@MONTH_CODE@ABCDEFGHIJKL" + E, "F", At(2014, 6, 1)},
        {"@MONTH_CODE@AaBbCcDdEeFfGgHhIiJjKkLl" + E + "!", "Cc!"},
        {"@YEAR_CODE@0123456789" + E, "4"},
        {"@DAY_OF_WEEK_CODE@MTWRFSU" + E + "x", "Wx"},
        {"@DAY_CODE@" + std::string("abcdefghijklmnopqrstuvwxyz01234") + E, "e"},
        {"@WEEK_OF_YEAR_CODE@" + std::string(9, '.') + "X" + std::string(43, '.') + E, "X"},
        {"@MONTH_CODE@ABC" + E + "rest", "rest"}, // too short: no entry
        {"@MONTH_CODE@ABCDEFGHIJKLM", "C"},       // up to the end when no ESC
        {"@YEAR_CODE@" + E + "@YEAR@", "2014"},   // empty table
    });
}

// An advance moves the date only for the text after it: 30 days from 5 March is 4 April, and one
// month from 31 January 2013 stops at 28 February. From 31 March 2012 a month back lands on 29
// February because 2012 is a leap year. Two advances add up, and the hour stays the same.
TEST(Autocodes, AdvancesMoveTheWorkingDate)
{
    const std::string date = "@DAY_OF_MONTH@.@MONTH@.@YEAR@";
    ExpectExpansions({
        {"Use by @DAY_OF_MONTH_2@/@MONTH_2@/@YEAR_2@", "Use by 05/03/14"},
        {"@ADVANCE_DAYS@30" + E + "Use by @DAY_OF_MONTH_2@/@MONTH_2@/@YEAR_2@", "Use by 04/04/14"},
        {"@ADVANCE_DAYS@-5" + E + date, "28.2.2014"},
        {"@ADVANCE_WEEKS@2" + E + date + " @WEEK@", "19.3.2014 12"},
        {"@ADVANCE_MONTHS@1" + E + date, "28.2.2013", At(2013, 1, 31)},
        {"@ADVANCE_MONTHS@-1" + E + date, "29.2.2012", At(2012, 3, 31)},
        {"@ADVANCE_MONTHS@-13" + E + date, "15.2.2012", At(2013, 3, 15)},
        {"@ADVANCE_MONTHS@0" + E + date, "15.3.2013", At(2013, 3, 15)},
        {"@ADVANCE_YEARS@1" + E + date, "28.2.2013", At(2012, 2, 29)},
        {"@ADVANCE_DAYS@1" + E + "@ADVANCE_DAYS@1" + E + date + " @HOUR_24@", "7.3.2014 9"},
        {date + "@ADVANCE_DAYS@1" + E + " " + date, "5.3.2014 6.3.2014"},
    });
}

// An "@" that opens no known name stays as text, and the next "@" may open one, so "@@MONTH@"
// gives "@3". Names are matched case by case, so "@month@" stays.
TEST(Autocodes, UnknownNamesStayAsTheyAre)
{
    ExpectExpansions({
        {"@FOO@BAR", "@FOO@BAR"},
        {"price @", "price @"},
        {"@@MONTH@", "@3"},
        {"a@b@MONTH@", "a@b3"},
        {"@month@", "@month@"},
        {"no placeholders", "no placeholders"},
    });
    // A name with the check value of a placeholder but other letters.
    const uint32_t target = KeywordCrc("MONTH");
    std::string other;
    // Tries Z0, Z1 and so on until one has MONTH's check value, so the final case proves that a
    // matching check value alone expands nothing.
    for (int i = 0; KeywordCrc(other) != target; ++i)
        other = "Z" + std::to_string(i);
    ExpectExpansions({{"@" + other + "@", "@" + other + "@"}});
}

TEST(Autocodes, FieldKindsFollowFontAndPlaceholders)
{
    // INTERNAL fonts give the internal kind, others the PC kind. DATE_TIME is dropped and sets its
    // own kind. MULTI_LINE turns each ESC into CRLF and expands nothing after it. In VARIABLE_TEXT
    // the name before ESC is removed and each variable position shows "?" in text and "0" in a
    // barcode; with no ESC after the name nothing is left, not even "Lot ".
    struct KindCase {
        std::string text, font;
        int32_t type;
        std::string expected;
        uint16_t kind;
    } cases[] = {
        {"plain", "INTERNAL2", otText, "plain", tfInternalFont},
        {"plain", "Arial", otText, "plain", tfPcFont},
        {"@DATE_TIME@@DAY_OF_MONTH@", "Arial", otText, "5", tfDateTime},
        {"@MULTI_LINE@A" + E + "B", "INTERNAL2", otText, "A\r\nB", tfMultiLineInternal},
        {"@MULTI_LINE@A" + E + "B" + E + "@MONTH@", "Arial", otText, "A\r\nB\r\n@MONTH@", tfMultiLinePc},
        {"@VARIABLE_TEXT@Batch" + E + "B" + V + V + V, "Arial", otText, "B???", tfPcFont},
        {"@VARIABLE_TEXT@Batch" + E + "B" + V + V + V, "INTERNAL5", otBarcode, "B000", tfInternalFont},
        {"Lot @VARIABLE_TEXT@Batch", "Arial", otText, "", tfPcFont},
    };
    for (const KindCase& c : cases) {
        ObjectProperties object = Field(c.text, c.type, c.font);
        // 99 is none of the kinds the cases expect, so each passing case proves that the kind was
        // written.
        object.SetTextFieldType(99);
        EXPECT_EQ(ExpandAutocodes(object, Fixed), c.expected) << c.text;
        EXPECT_EQ(object.GetTextFieldType(), c.kind) << c.text;
    }
    // An empty text keeps whatever kind it had; tfUnicode stays.
    ObjectProperties empty = Field("");
    empty.SetTextFieldType(tfUnicode);
    EXPECT_EQ(ExpandAutocodes(empty, Fixed), "");
    EXPECT_EQ(empty.GetTextFieldType(), tfUnicode);
}

// Ten fields, each ended by ESC, in the order the counter reads them.
std::string CounterFields(const std::string& trigger, const std::string& start, const std::string& stop,
                          const std::string& step, const std::string& repeat, const std::string& reset,
                          const std::string& pad, const std::string& prefix, const std::string& suffix,
                          const std::string& base)
{
    return trigger + E + start + E + stop + E + step + E + repeat + E + reset + E + pad + E + prefix + E +
           suffix + E + base + E;
}

TEST(Autocodes, CounterShowsItsFirstValueAndReplacesTheLead)
{
    const std::string fields = CounterFields("SOFTWARE", "0000005", "0000010", "0000001", "0000001",
                                             "0000001", "0", "No.", "", "10");
    // "Lot " before the counter gives way to the prefix. The limit 10 has two decimal digits, so 5
    // shows as "05"; the limit 4095 is FFF in radix 16, so 255 shows as "0FF" before the suffix.
    ObjectProperties object = Field("Lot @COUNTER@" + fields + " end");
    EXPECT_EQ(ExpandAutocodes(object, Fixed), "No.05 end");
    EXPECT_EQ(object.GetTextFieldType(), tfCounter);

    ObjectProperties hex = Field("@COUNTER@" + CounterFields("UPDATE", "0000255", "0004095", "0000001",
                                                             "0000001", "0000000", "0", "", "h", "16"));
    EXPECT_EQ(ExpandAutocodes(hex, Fixed), "0FFh");
}

TEST(Autocodes, DecodeCounterParametersFillsTheRecord)
{
    const std::string text = "@COUNTER@" +
                             CounterFields("RESET_TO", "0000003", "00000-1", "000-001", "0000002", "0000009",
                                           "*", "LOT-", "A-B", "26") +
                             "tail";
    CounterRecord c;
    // Reading starts at 9, just after "@COUNTER@", and the result is the index just past the last
    // field's ESC. A "-" starts a field again, so "00000-1" and "000-001" both give -1 and "LOT-"
    // gives the prefix "-". The trigger is kept by its first letter, 'R' for RESET_TO.
    const int32_t end = DecodeCounterParameters(text, 9, c);
    EXPECT_EQ(text.substr(size_t(end)), "tail");
    EXPECT_EQ(c.TriggerMode, 'R');
    EXPECT_EQ(c.StartValue, 3);
    EXPECT_EQ(c.Value, 3);
    EXPECT_EQ(c.Limit, -1);
    EXPECT_EQ(c.Step, -1);
    EXPECT_EQ(c.RepeatCount, 2);
    EXPECT_EQ(c.RepeatsLeft, 2);
    EXPECT_EQ(c.ResetValue, 9);
    EXPECT_EQ(c.FillChar, '*');
    EXPECT_EQ(c.Prefix, "-");
    EXPECT_EQ(c.Suffix, "-B");
    EXPECT_EQ(c.Radix, 26);

    CounterRecord other;
    // SOFTWARE gives no trigger letter and an empty pad field gives no fill character.
    DecodeCounterParameters(
        "@COUNTER@" + CounterFields("SOFTWARE", "1", "2", "1", "1", "1", "", "", "", "10"), 9, other);
    EXPECT_EQ(other.TriggerMode, 0);
    EXPECT_EQ(other.FillChar, 0);
}

// The printer reads every field the same way: a "-" starts the field again
// from the "-".
TEST(Autocodes, AMinusStartsAnyCounterFieldAgain)
{
    struct MinusCase {
        std::string trigger, pad, prefix, suffix;
        char triggerMode, fillChar;
        std::string shownPrefix, shownSuffix, shown;
    } cases[] = {
        {"SOFTWARE", "0", "LOT-", "", 0, '0', "-", "", "-05"},
        {"SOFTWARE", "0", "A-B", "x-", 0, '0', "-B", "-", "-B05-"},
        {"SOFTWARE", "0", "No.", "-kg", 0, '0', "No.", "-kg", "No.05-kg"},
        {"SOFTWARE", "x-", "", "", 0, '-', "", "", "-5"},
        {"XRESET_TO-", "0", "", "", 0, '0', "", "", "05"},
        {"UPDATE", "0", "a-b-c", "--", 'U', '0', "-c", "-", "-c05-"},
    };
    // "x-" leaves "-" as the fill, so 5 shows as "-5". "XRESET_TO-" is left as "-", which names no
    // trigger. "a-b-c" keeps only "-c", the text after its last "-".
    for (const MinusCase& c : cases) {
        const std::string text =
            "@COUNTER@" + CounterFields(c.trigger, "0000005", "0000010", "0000001", "0000001", "0000001",
                                        c.pad, c.prefix, c.suffix, "10");
        CounterRecord record;
        DecodeCounterParameters(text, 9, record);
        EXPECT_EQ(record.TriggerMode, c.triggerMode) << c.trigger;
        EXPECT_EQ(record.FillChar, c.fillChar) << c.pad;
        EXPECT_EQ(record.Prefix, c.shownPrefix) << c.prefix;
        EXPECT_EQ(record.Suffix, c.shownSuffix) << c.suffix;
        ObjectProperties object = Field(text);
        EXPECT_EQ(ExpandAutocodes(object, Fixed), c.shown) << c.prefix << " " << c.suffix;
    }
}

TEST(Autocodes, BadNumbersRaiseTheConversionError)
{
    // A letter where a number belongs raises EConvertError: in an advance, in a counter's start,
    // and in a shift's hour. So does a counter whose trigger is followed by no further fields.
    for (const std::string& text :
         {"@ADVANCE_DAYS@x" + E,
          "@COUNTER@" + CounterFields("SOFTWARE", "abc", "2", "1", "1", "1", "", "", "", "10"),
          "@COUNTER@SOFTWARE" + E, "@SHIFT_CODE@xx" + E + "00" + E + "EARLY" + E}) {
        ObjectProperties object = Field(text);
        EXPECT_THROW(ExpandAutocodes(object, Fixed), EConvertError) << text;
    }
}

TEST(Autocodes, ShiftCodeIsTheShiftRunningNow)
{
    // Each entry is an hour, a minute and a code, every one ended by ESC; the spaces padding each
    // code do not show.
    const std::string shifts = "@SHIFT_CODE@06" + E + "00" + E + "EARLY   " + E + "14" + E + "00" + E +
                               "LATE    " + E + "22" + E + "00" + E + "NIGHT   " + E;
    struct ShiftCase {
        int hour, minute;
        std::string code;
    } cases[] = {
        // Before the first shift of the day the printer shows the first shift's code.
        {0, 0, "EARLY"}, {5, 0, "EARLY"},  {5, 59, "EARLY"}, {6, 0, "EARLY"},   {13, 59, "EARLY"},
        {14, 0, "LATE"}, {21, 59, "LATE"}, {22, 0, "NIGHT"}, {23, 30, "NIGHT"},
    };
    for (const ShiftCase& c : cases) {
        ObjectProperties object = Field("Shift " + shifts);
        EXPECT_EQ(ExpandAutocodes(object, At(2014, 3, 5, c.hour, c.minute)), c.code)
            << c.hour << ":" << c.minute;
        EXPECT_EQ(object.GetTextFieldType(), tfShiftCode);
    }
    // Minutes count within the hour; a shift may be longer than eight characters.
    const std::string half =
        "@SHIFT_CODE@07" + E + "15" + E + "A" + E + "14" + E + "30" + E + "AFTERNOON SHIFT" + E;
    ObjectProperties object = Field(half);
    // At 14:29 the 14:30 entry has not begun, so "A" still runs.
    EXPECT_EQ(ExpandAutocodes(object, At(2014, 3, 5, 14, 29)), "A");
    EXPECT_EQ(ExpandAutocodes(object, At(2014, 3, 5, 14, 30)), "AFTERNOON SHIFT");
    ObjectProperties none = Field("@SHIFT_CODE@");
    // With no entries the placeholder shows nothing.
    EXPECT_EQ(ExpandAutocodes(none, Fixed), "");
}

// The printer walks the entries in the order listed: an entry of an earlier
// hour always replaces the code so far (its minute is not looked at), an
// entry of this hour only once its minute has come.
TEST(Autocodes, ShiftEntriesAreTakenInListOrder)
{
    // Builds one entry as hour, minute and code, each ended by ESC, so the cases read as lists of
    // shifts.
    auto entry = [](const std::string& hour, const std::string& minute, const std::string& code) {
        return hour + E + minute + E + code + E;
    };
    struct OrderCase {
        std::string entries;
        int hour, minute;
        std::string code;
    } cases[] = {
        {entry("14", "00", "LATE") + entry("06", "00", "EARLY"), 10, 0, "EARLY"},
        {entry("14", "00", "LATE") + entry("06", "00", "EARLY"), 15, 0, "EARLY"},
        {entry("14", "00", "LATE") + entry("06", "00", "EARLY"), 5, 0, "LATE"},
        {entry("14", "00", "LATE"), 9, 0, "LATE"},
        {entry("06", "45", "A") + entry("09", "10", "B"), 9, 5, "A"},
        {entry("06", "45", "A") + entry("09", "10", "B"), 10, 5, "B"},
        {entry("06", "00", "        ") + entry("22", "00", "NIGHT"), 7, 0, "NIGHT"},
    };
    for (const OrderCase& c : cases) {
        // At 15:00 the later-listed 06 entry still replaces LATE. At 05:00 neither entry has come,
        // so the first listed, LATE, shows. At 09:05 the 09:10 entry waits for its minute. An
        // entry whose code is only spaces is passed over, so NIGHT shows.
        ObjectProperties object = Field("@SHIFT_CODE@" + c.entries);
        EXPECT_EQ(ExpandAutocodes(object, At(2014, 3, 5, c.hour, c.minute)), c.code)
            << c.entries << " at " << c.hour << ":" << c.minute;
    }
}

TEST(Autocodes, NamesComeFromTheMessageTableInTheAnsiCodePage)
{
    // Index 2 counts from 0, so these slots hold March and Wednesday; the test expects "\xE4" for
    // "ä", its byte in the default page.
    MessageTexts[MessageMonthNames + 2] = u"M\u00E4rz";
    MessageTexts[MessageDayNames + 2] = u"Mittwoch";
    ObjectProperties object = Field("@MONTH_NAME@ @MONTH_NAME_3@ @NAME_OF_DAY_3@");
    const AnsiString text = ExpandAutocodes(object, Fixed);
    // Puts the English texts back before the check, so the changed names never reach later tests.
    LoadEnglishMessageTexts();
    EXPECT_EQ(text, "M\xE4rz M\xE4r Mit");
}

// Month and day names in the label's code page: a name the page holds is its
// bytes (the three-letter forms are three letters, not three bytes, in a
// double-byte page), and the screen's form shows what prints. Names the page
// cannot hold never print as "?": labels print the English ones (where no
// language switch kept others, LabelDateNames.h), and so does the screen.
TEST(Autocodes, NamesInEachLanguagesCodePageAndOnScreenAsTheyPrint)
{
    struct TNamesCase {
        UINT Page;
        const char16_t* March;
        const char16_t* Wednesday;
        const char16_t* Shown; // "@MONTH_NAME@ @MONTH_NAME_3@ @NAME_OF_DAY_3@" on screen
    } cases[] = {
        {1251, u"\u041C\u0430\u0440\u0442", u"\u0421\u0440\u0435\u0434\u0430",
         u"\u041C\u0430\u0440\u0442 \u041C\u0430\u0440 \u0421\u0440\u0435"},
        {1250, u"Marzec", u"\u015Aroda", u"Marzec Mar \u015Aro"},
        {1254, u"Mart", u"\u00C7ar\u015Famba", u"Mart Mar \u00C7ar"},
        {932, u"3\u6708", u"\u6C34\u66DC\u65E5", u"3\u6708 3\u6708 \u6C34\u66DC\u65E5"},
        {1252, u"\u041C\u0430\u0440\u0442", u"\u0421\u0440\u0435\u0434\u0430", u"March Mar Wed"},
    };
    // Page 1252 cannot hold the Cyrillic names, so the English ones show and print. In 932, "3月"
    // has only two letters, so its three-letter form is the whole name.
    for (const TNamesCase& c : cases) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        MessageTexts[MessageMonthNames + 2] = c.March;
        MessageTexts[MessageDayNames + 2] = c.Wednesday;
        ObjectProperties object = Field("Use by @MONTH_NAME@ @MONTH_NAME_3@ @NAME_OF_DAY_3@");
        const AnsiString text = ExpandAutocodes(object, Fixed);
        const WideString shown = ExpandAutocodesForScreen(object, Fixed);
        LoadEnglishMessageTexts();
        EXPECT_EQ(shown, u"Use by " + WideString(c.Shown));
        // What prints must be exactly the screen text converted to the page, with no "?" for a
        // character the page lacks.
        EXPECT_EQ(text, WideToMultiByte(shown, c.Page));
        EXPECT_EQ(text.find('?'), std::string::npos);
    }
    // Page 0 is passed to end the test-only page set in the loop.
    SetAnsiCodePageForTesting(0);
}

// In Japanese and both Chinese pages the second byte of many characters is
// that of "@" (ァ 83 40, 丂 81 40, 一 A4 40): it belongs to its character
// and opens no placeholder, in the text and in a shift's code, while the
// placeholders beside such characters are expanded. Korean has no such
// pairs, and in a single-byte page every byte is a character of its own.
TEST(Autocodes, ADoubleByteCharacterNeverOpensAPlaceholder)
{
    const testsupport::TAnsiPageBack pageBack;
    struct TPageCase {
        UINT Page;
        std::u16string Text;
        std::u16string Shown; // on 5 March 2014 at 09:07
    };
    const std::u16string e = u"\x1B";
    const std::u16string shifts =
        u"@SHIFT_CODE@06" + e + u"00" + e + u"\u30A1\u65E9" + e + u"14" + e + u"00" + e + u"\u30A1\u9045" + e;
    const TPageCase cases[] = {
        {932, u"\u30A1YEAR@", u"\u30A1YEAR@"},                                // ァYEAR@
        {932, u"\u30A1MONTH_2@ \u30A1@MONTH_2@", u"\u30A1MONTH_2@ \u30A103"}, // ァ before a placeholder
        {932, u"\u8868DAY_OF_MONTH_2@\u30A1", u"\u8868DAY_OF_MONTH_2@\u30A1"},
        {932, shifts, u"\u30A1\u65E9"},                              // ァ早: a shift's code holds ァ
        {936, u"\u4E02YEAR_2@/@YEAR_2@", u"\u4E02YEAR_2@/14"},       // 丂
        {950, u"\u4E00MONTH@\u4E00@MONTH@", u"\u4E00MONTH@\u4E003"}, // 一
        {949, u"\uC720\uD1B5\uAE30\uD55C @DAY_OF_MONTH_2@", u"\uC720\uD1B5\uAE30\uD55C 05"},
        {1250, u"\u017Dlu\u0165ou\u010Dk\u00FD @YEAR@", u"\u017Dlu\u0165ou\u010Dk\u00FD 2014"},
        {1251, u"\u0413\u043E\u0434\u0435\u043D @MONTH_2@", u"\u0413\u043E\u0434\u0435\u043D 03"},
        {1252, u"\u0192YEAR@ \u0192@YEAR@", u"\u0192YEAR@ \u01922014"}, // ƒ is 83 here
    };
    for (const TPageCase& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        bool lost = false;
        // The flag must stay false, so every case's text is fully held by its page before
        // expansion.
        const std::string text = WideToMultiByte(c.Text, c.Page, &lost);
        ASSERT_FALSE(lost);
        SCOPED_TRACE(std::to_string(c.Page) + ": " + text);
        ObjectProperties object = Field(text);
        EXPECT_EQ(ExpandAutocodes(object, Fixed), WideToMultiByte(c.Shown, c.Page));
        // The screen form must equal the expected text, and the printed form its bytes in the same
        // page.
        EXPECT_EQ(ExpandAutocodesForScreen(object, Fixed), c.Shown);
    }
    // The cases stand for what they say: these second bytes are those of "@".
    EXPECT_EQ(WideToMultiByte(u"\u30A1", 932), "\x83@");
    EXPECT_EQ(WideToMultiByte(u"\u4E02", 936), "\x81@");
    EXPECT_EQ(WideToMultiByte(u"\u4E00", 950), "\xA4@");
    EXPECT_EQ(WideToMultiByte(u"\u0192", 1252), "\x83");
}

TEST(Autocodes, TheClockIsReadOncePerCallFromTheRuntime)
{
    // Called without a clock, ExpandAutocodes reads the time from the runtime; the fake sets
    // 13:30, which shows as "1:30 PM".
    TFakeNow clock(EncodeDate(2014, 3, 5) + EncodeTime(13, 30, 0, 0));
    ObjectProperties object = Field("@DAY_OF_MONTH_2@.@MONTH_2@ @HOUR_12@:@MINUTES_2@ @AM_PM@");
    EXPECT_EQ(ExpandAutocodes(object), "05.03 1:30 PM");
}

TEST(Autocodes, FortyTwoPlaceholdersWithDistinctCheckValues)
{
    std::set<uint32_t> checks;
    // Every entry's check must equal KeywordCrc of its name, and FindAutocode must return that
    // same entry; the set being as large as the table proves that no two checks collide.
    for (const AutocodeEntry& entry : Autocodes()) {
        EXPECT_EQ(entry.Check, KeywordCrc(entry.Name));
        EXPECT_EQ(FindAutocode(entry.Name), &entry);
        checks.insert(entry.Check);
    }
    EXPECT_EQ(checks.size(), Autocodes().size());
    EXPECT_EQ(Autocodes().size(), 42u);
}

TEST(Autocodes, EscBecomesALineBreak)
{
    // Each ESC becomes CRLF on its own, so two ESCs in a row give an empty line.
    EXPECT_EQ(EscToLineBreaks("a" + E + E + "b"), "a\r\n\r\nb");
    EXPECT_EQ(EscToLineBreaks(""), "");
}

} // namespace
