/*
 * Checks the LabelFormat helpers that turn label values into the words and numbers of the label
 * text and back: millimetres, flags, text positions, alignments, key and header prefixes, the
 * internal-font test and barcode type keywords. The millimetre case runs under both decimal
 * separators and puts the default format settings back afterwards.
 */
#include "label/LabelFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace LabelFormat;

TEST(LabelFormat, MillimetresHaveThreeDecimalsAndAPoint)
{
    struct Case {
        float value;
        std::string text;
    } cases[] = {
        {12.5f, "12.500"}, {0.0f, "0.000"},     {-3.14159f, "-3.142"}, {1000.25f, "1000.250"},
        {0.1f, "0.100"},   {500.0f, "500.000"}, {-5.0f, "-5.000"},     {26.6667f, "26.667"},
    };
    for (char separator : {'.', ','}) {
        // Set to '.' and then to ',', so every case must come out with a point whichever separator
        // the settings hold.
        FormatSettings.DecimalSeparator = separator;
        for (const Case& c : cases)
            EXPECT_EQ(FormatMm(c.value), c.text) << c.value << " with '" << separator << "'";
        const AnsiString tiny = FormatMm(-0.0004f);
        // -0.0004 rounds to zero at three decimals, and a kept minus sign is allowed.
        EXPECT_TRUE(tiny == "-0.000" || tiny == "0.000") << tiny;
    }
    // Back to the default settings, so later tests see the default separator.
    FormatSettings = TFormatSettings();
}

TEST(LabelFormat, ValueForms)
{
    EXPECT_EQ(FlagText(true), "TRUE");
    EXPECT_EQ(FlagText(false), "FALSE");
    EXPECT_TRUE(FlagFromText("TRUE"));
    // Matching is exact, so lower case reads as false.
    EXPECT_FALSE(FlagFromText("true"));
    EXPECT_FALSE(FlagFromText(""));
    EXPECT_EQ(TextPositionText(0), "BELOW");
    EXPECT_EQ(TextPositionText(7), "ABOVE");
    EXPECT_EQ(TextPositionFromText("ABOVE"), 1);
    EXPECT_EQ(TextPositionFromText("above"), 0);
    // Only 0 and 2 have words of their own; 1 and every other value, up to 65535, give CENTRE.
    for (auto [alignment, text] : {std::pair<uint16_t, std::string>{0, "LEFT"},
                                   {1, "CENTRE"},
                                   {2, "RIGHT"},
                                   {3, "CENTRE"},
                                   {65535, "CENTRE"}})
        EXPECT_EQ(AlignmentText(alignment), text) << alignment;
    EXPECT_EQ(AlignmentFromText("LEFT"), 0);
    EXPECT_EQ(AlignmentFromText("RIGHT"), 2);
    EXPECT_EQ(AlignmentFromText("MIDDLE"), 1);
    EXPECT_EQ(KeyPrefix("X"), "  X=");
    EXPECT_EQ(HeaderPrefix("LABEL_TITLE"), "LABEL_TITLE ");
    EXPECT_TRUE(IsInternalFont("INTERNAL5\x1BTitle"));
    EXPECT_FALSE(IsInternalFont("Internal5"));
}

TEST(LabelFormat, BarcodeTypeKeywords)
{
    struct Case {
        int type;
        std::string name;
    } cases[] = {{0, ""},        {1, "CODE11"},      {13, "EAN13"},       {19, "CODE128"},
                 {51, "QRCODE"}, {64, "DATAMATRIX"}, {76, "MICROPDF417"}, {77, ""},
                 {-1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(BarcodeTypeName(c.type), c.name) << c.type;
}

} // namespace
