/*
 * Tests the format-string helpers. The canonical rewrite gives each specifier an explicit index,
 * and the argument table is built from that. Two format strings are compared by the type and count
 * of their arguments, and floating arguments are written into the format ahead of the remaining
 * formatting. Invalid specifiers raise EFormatSpecError, whose message holds the canonical text
 * from the bad specifier to the end.
 */
#include "widgets/core/FormatStrings.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/WideSysUtils.h"

#include <gtest/gtest.h>

namespace {

struct CanonicalCase {
    std::u16string Format;
    std::u16string Canonical;
};

class Canonical : public testing::TestWithParam<CanonicalCase> {};

TEST_P(Canonical, WritesOutEveryIndex)
{
    EXPECT_EQ(GetCanonicalFormatStr(GetParam().Format), GetParam().Canonical);
}

// An unnumbered specifier takes one past the highest index so far, so "%5:d %1:d %d" gives %6:d,
// while a lone "%d" stays as written. "%%" and a bare or trailing "%" are left alone, and a "*"
// takes an index of its own, so the %s after "%*d" becomes %2:s.
INSTANTIATE_TEST_SUITE_P(
    Table, Canonical,
    testing::Values(
        CanonicalCase{u"%s and %d", u"%0:s and %1:d"}, CanonicalCase{u"%d", u"%d"},
        CanonicalCase{u"%1:s %0:s", u"%1:s %0:s"}, CanonicalCase{u"%5:d %1:d %d", u"%5:d %1:d %6:d"},
        CanonicalCase{u"100%% of %d", u"100%% of %d"}, CanonicalCase{u"%d%% of %s", u"%0:d%% of %1:s"},
        CanonicalCase{u"no specifiers", u"no specifiers"}, CanonicalCase{u"a % b", u"a % b"},
        CanonicalCase{u"trailing %", u"trailing %"},
        CanonicalCase{u"%-10.3f|%8x|%S", u"%0:-10.3f|%1:8x|%2:S"}, CanonicalCase{u"%*d %s", u"%0:*d %2:s"},
        CanonicalCase{u"%.*f %s", u"%0:.*f %2:s"}, CanonicalCase{u"%123456d %d", u"%0:123456d %1:d"}));

TEST(FormatSpecifiers, InvalidOnesRaise)
{
    // Widths up to 123456 pass and 1234567 does not. The message shows the canonical text from the
    // bad specifier on, so "x %-1234567d y" reports "%0:-1234567d y".
    struct {
        std::u16string Format;
        std::string Message;
    } cases[] = {
        {u"%1234567d", "Invalid Format Specifier: %1234567d"},
        {u"x %-1234567d y", "Invalid Format Specifier: %0:-1234567d y"},
        {u"%z", "Invalid Format Specifier: %0:z"},
        {u"%5", "Invalid Format Specifier: %0:5"},
        {u"%3:", "Invalid Format Specifier: %3:"},
        {u"%.", "Invalid Format Specifier: %0:."},
    };
    for (const auto& c : cases) {
        try {
            GetCanonicalFormatStr(c.Format);
            ADD_FAILURE() << c.Message;
        } catch (const EFormatSpecError& e) {
            EXPECT_EQ(e.Message, c.Message);
        }
    }
    // An index of 123456 is still accepted.
    EXPECT_NO_THROW(GetCanonicalFormatStr(u"%123456:d"));
}

TEST(FormatSpecifiers, ArgumentTable)
{
    // Indexes 2, then 3 for the %d that follows %2:s, then 0: four entries, with index 1 unused.
    const auto table = FormatArgumentTable(u"%2:s %d %0:d");
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].Text, u"%0:d");
    EXPECT_EQ(table[1].Text, u""); // no specifier takes index 1
    EXPECT_EQ(table[2].Type, fatString);
    EXPECT_EQ(table[3].Type, fatInteger);
    try {
        FormatArgumentTable(u"%0:s %0:d");
        ADD_FAILURE();
    } catch (const EFormatSpecError& e) {
        EXPECT_EQ(e.Message, "Argument types for index 0 do not match. (%0:s <> %0:d)");
    }
}

TEST(FormatCompatibility, TypesAndCounts)
{
    // Compatible means each index has the same kind of argument in both strings, whatever the
    // order of the specifiers.
    EXPECT_TRUE(FormatStringsAreCompatible(u"%0:s %1:d", u"%1:d %0:s"));
    EXPECT_TRUE(FormatStringsAreCompatible(u"%s: %d", u"%0:s - %1:d"));
    // %d, %x and %u count as one integer kind, as %f and %g count as one floating kind.
    EXPECT_TRUE(FormatStringsAreCompatible(u"%d %x %u", u"%u %d %x"));
    EXPECT_TRUE(FormatStringsAreCompatible(u"%f", u"%g"));
    EXPECT_FALSE(FormatStringsAreCompatible(u"%s %d", u"%d %s"));
    EXPECT_FALSE(FormatStringsAreCompatible(u"%s", u"%s %s"));
    EXPECT_FALSE(FormatStringsAreCompatible(u"%p", u"%d"));
    // Invalid input throws rather than giving false.
    EXPECT_THROW(FormatStringsAreCompatible(u"%0:s %0:d", u"%s"), EFormatSpecError);
    EXPECT_THROW(FormatStringsAreCompatible(u"%q", u"%s"), EFormatSpecError);

    try {
        // CompareFormatStrings throws with the reason in the cases where
        // FormatStringsAreCompatible gives false.
        CompareFormatStrings(u"%s %d", u"%d %s");
        ADD_FAILURE();
    } catch (const EFormatSpecError& e) {
        EXPECT_EQ(e.Message, "Argument types for index 0 do not match. (%0:s <> %0:d)");
    }
    try {
        CompareFormatStrings(u"%s", u"%s %s");
        ADD_FAILURE();
    } catch (const EFormatSpecError& e) {
        EXPECT_EQ(e.Message, "Number of format specifiers do not match.\r\n\r\n> %s\r\n> %s %s");
    }
    EXPECT_NO_THROW(CompareFormatStrings(u"%0:s %1:d", u"%1:d %0:s"));
}

TEST(FloatingArguments, AreFormattedAhead)
{
    const TVarRec textAndFloat[] = {"x", 1.5};
    // Only floating arguments are formatted ahead; the others stay as indexed specifiers, and "%%"
    // stays doubled for the later pass.
    EXPECT_EQ(ReplaceFloatingArgumentsInFormatString(u"%s is %.2f%%", textAndFloat), u"%0:s is 1.50%%");
    const TVarRec integerAndFloat[] = {7, 0.25};
    EXPECT_EQ(ReplaceFloatingArgumentsInFormatString(u"%1:g and %0:d", integerAndFloat), u"0.25 and %0:d");
    // A precision taken from an argument moves the following indexes on.
    const TVarRec precisionFirst[] = {1, 2.25, "z"};
    // Argument 0 gives precision 1, so 2.25 is written as 2.3, and the %s becomes %2:s because the
    // star and the value took indexes 0 and 1.
    EXPECT_EQ(ReplaceFloatingArgumentsInFormatString(u"%.*f %s", precisionFirst), u"2.3 %2:s");
    EXPECT_EQ(Uni_WideFormat(u"%s = %.1f (%d%%)", {TVarRec(u"\u4E2D"), TVarRec(2.25), TVarRec(3)}),
              u"\u4E2D = 2.3 (3%)");
    EXPECT_EQ(Uni_WideFormat(u"%.*f %s", {TVarRec(2), TVarRec(1.0), TVarRec("z")}), u"1.00 z");
}

TEST(FloatingArguments, LongResultsGrowTheBuffer)
{
    const WideString longText(5000, u'x');
    // Results and formats thousands of characters long still come out whole.
    EXPECT_EQ(Uni_WideFormat(u"[%s]", {TVarRec(longText)}), u"[" + longText + u"]");
    const WideString longFormat = WideString(4000, u'y') + u"%d";
    EXPECT_EQ(Uni_WideFormat(longFormat, {TVarRec(5)}), WideString(4000, u'y') + u"5");
    WideChar buffer[8];
    const TVarRec half[] = {0.5};
    // The format's length, 5, is passed with a buffer of 8; the return is the number of characters
    // written, 4.
    EXPECT_EQ(Uni_WideFormatBuf(buffer, 8, u"%.1f!", 5, half), 4u);
    EXPECT_EQ(WideString(buffer, 4), u"0.5!");
}

} // namespace
