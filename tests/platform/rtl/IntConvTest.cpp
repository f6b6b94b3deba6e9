/*
 * Checks the text-to-integer readers and integer-to-text writers of IntConv.h against tables of
 * inputs. Each IntRow gives a text, whether it must be accepted and the value expected when it is.
 * For each row the Try form and either the raising form or the default-value form are checked, so
 * they must agree on what is valid. Bad text must raise EConvertError with the class library's
 * message.
 */
#include "platform/rtl/IntConv.h"
#include "platform/rtl/Exceptions.h"

#include "tests/platform/rtl/Raises.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One case: valid says whether the text must parse, and value is only compared when it does.
struct IntRow {
    const char* text;
    bool valid;
    int64_t value;
};

} // namespace

TEST(IntConv, StrToIntReadsTheClassLibrarysForms)
{
    // Hexadecimal takes up to 32 bits and stores them as an int bit pattern, so $FFFFFFFF is -1
    // and $80000000 is INT_MIN. $100000000, with a ninth digit, is refused. Decimal text must fit
    // the signed range.
    const IntRow rows[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"+5", true, 5},
        {"-17", true, -17},
        {"007", true, 7},
        {"  12", true, 12}, // leading blanks are skipped
        {"12 ", false, 0},  // trailing ones are not
        {"\t12", false, 0},
        {"$1F", true, 31},
        {"$1f", true, 31},
        {"0x1F", true, 31},
        {"x1F", true, 31},
        {"-$10", true, -16},
        {"$FFFFFFFF", true, -1}, // hexadecimal fills the whole width
        {"$80000000", true, INT_MIN},
        {"$100000000", false, 0},
        {"2147483647", true, INT_MAX},
        {"2147483648", false, 0},
        {"-2147483648", true, INT_MIN},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"1e3", false, 0},
        {"12a", false, 0},
        {"1.0", false, 0},
        {"00000-1", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const IntRow& r : rows) {
        SCOPED_TRACE(r.text);
        // 12345 is a sentinel that no row expects, so a failing TryStrToInt that writes to v shows
        // up.
        int v = 12345;
        EXPECT_EQ(TryStrToInt(r.text, v), r.valid);
        if (r.valid) {
            EXPECT_EQ(v, r.value);
            // StrToInt must give the same value as TryStrToInt on each accepted row.
            EXPECT_EQ(StrToInt(r.text), r.value);
        } else {
            EXPECT_EQ(v, 12345) << "a failed conversion leaves the value alone";
            // StrToIntDef returns its default for each text TryStrToInt refuses.
            EXPECT_EQ(StrToIntDef(r.text, -99), -99);
        }
    }
}

TEST(IntConv, StrToInt64CoversTheWholeRange)
{
    // The same rules in 64 bits. $FFFFFFFF is now the positive 4294967295, since only sixteen hex
    // digits wrap to -1, and a seventeenth digit is refused.
    const IntRow rows[] = {
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},
        {"$FFFFFFFFFFFFFFFF", true, -1},
        {"$FFFFFFFF", true, 0xFFFFFFFFLL},
        {"$10000000000000000", false, 0},
        {"4294967296", true, 4294967296LL},
        {" -1", true, -1},
        {"", false, 0},
    };
    for (const IntRow& r : rows) {
        SCOPED_TRACE(r.text);
        int64_t v = 0;
        // ASSERT ends the test at the first mismatch, so a wrongly refused text does not go on to
        // compare an unset v.
        ASSERT_EQ(TryStrToInt64(r.text, v), r.valid);
        if (r.valid) {
            EXPECT_EQ(v, r.value);
        }
        // The default-value form is checked for every row, valid or not.
        EXPECT_EQ(StrToInt64Def(r.text, 77), r.valid ? r.value : 77);
    }
}

TEST(IntConv, BadTextRaisesTheClassLibrarysMessage)
{
    // The message quotes the text in single quotes, even when the text is empty.
    EXPECT_TRUE(Raises<EConvertError>([&] { StrToInt("12a"); }, "'12a' is not a valid integer value"));
    EXPECT_TRUE(Raises<EConvertError>([&] { StrToInt64(""); }, "'' is not a valid integer value"));
    // A percent sign in the text is not taken for a format.
    EXPECT_THROW(StrToInt("%s%d"), EConvertError);
}

TEST(IntConv, IntToStrAndIntToHex)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    // UINT64_MAX prints unsigned, so IntToStr follows the signedness of its argument's type.
    EXPECT_EQ(IntToStr(UINT64_MAX), "18446744073709551615");
    EXPECT_EQ(IntToStr(uint8_t(200)), "200");

    // The second argument is a minimum digit count. Shorter results are zero-padded and longer
    // ones are never cut, as 0xABCDEF with 2 shows.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(255, 1), "FF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
    // Negative values print every digit of their type's width: 8 for int, 16 for int64_t.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t(-1), 2), "FFFFFFFFFFFFFFFF");
    // A short gives eight digits for -1, not four, the same as an int.
    EXPECT_EQ(IntToHex(short(-1), 2), "FFFFFFFF");
    // uint8_t is unsigned, so 10 pads to "0A".
    EXPECT_EQ(IntToHex(uint8_t(10), 2), "0A");
}
