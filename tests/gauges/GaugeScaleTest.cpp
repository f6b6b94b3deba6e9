// The stand-alone scale: label texts (signs, leading zeros, formats, the
// caller's last word), peak colours, tick marks, and turning.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeScale.h"

namespace {

using gaugetest::CountColor;
using gaugetest::GaugeTest;
using gaugetest::Is;

// Fixture adding a helper that reads the label texts the scale produces while it paints.
class GaugeScaleTest : public GaugeTest {
protected:
    // Hooks OnGetTickText for one paint only, recording each Text unchanged, then clears the hook.
    // The lambda refers to the local vector, which is gone once this returns, so a later paint or
    // FormatValue call must not reach it.
    std::vector<AnsiString> Labels(TGaugeScale* Scale)
    {
        std::vector<AnsiString> texts;
        Scale->OnGetTickText = [&](TObject*, int, int, AnsiString& Text) { texts.push_back(Text); };
        Face(Scale);
        Scale->OnGetTickText = nullptr;
        return texts;
    }
};

TEST_F(GaugeScaleTest, LabelsStepFromTheMinimumWithSignsAndThePeakColour)
{
    auto* scale = Place<TGaugeScale>();
    PlainText(scale);
    EXPECT_EQ(Labels(scale), (std::vector<AnsiString>{"0", "+20", "+40", "+60", "+80", "+100"}));
    const QImage face = Face(scale);
    const int cell = scale->GetSpacing();
    // The default width 215 splits into six cells of 35 pixels. The slices below are cut by that
    // cell width and the 11-pixel height.
    ASSERT_EQ(cell, 215 / 6);
    // Labels 0 to +60 fill the first four cells, 140 pixels, and must show only the plain colour.
    EXPECT_EQ(CountColor(face.copy(0, 0, 4 * cell, 11), clLime), 0);
    EXPECT_GT(CountColor(face.copy(0, 0, 4 * cell, 11), clGreen), 0);
    EXPECT_GT(CountColor(face.copy(4 * cell, 0, cell, 11), clLime), 0) << "+80 is at the peak level";
    EXPECT_GT(CountColor(face.copy(5 * cell, 0, cell, 11), clLime), 0);
    scale->SetTicks(3);
    // Three ticks step by 100 / 3 = 33 in integer arithmetic, so the last label is +99, not +100.
    EXPECT_EQ(Labels(scale), (std::vector<AnsiString>{"0", "+33", "+66", "+99"}));
    scale->SetMaxValue(-100);
    EXPECT_EQ(Labels(scale), (std::vector<AnsiString>{"0", "-33", "-66", "-99"}));
}

TEST_F(GaugeScaleTest, LeadingZerosAFormatAndTheCallersWordMakeTheText)
{
    auto* scale = Place<TGaugeScale>();
    // With leading zeros a value is padded to three digits and signed, except zero, which gets no
    // sign.
    scale->SetLeadingZero(true);
    EXPECT_EQ(scale->FormatValue(0, 5), "+005");
    EXPECT_EQ(scale->FormatValue(0, 0), "000");
    EXPECT_EQ(scale->FormatValue(0, -5), "-005");
    scale->SetTickTextFormat("%d V");
    EXPECT_EQ(scale->FormatValue(0, 5), "+5 V") << "a format overrides leading zeros, not the sign";
    // The handler rewrites only index 2, so FormatValue(2, 40) yields "mid 40". Other indexes keep
    // the text they were handed.
    scale->OnGetTickText = [](TObject*, int Index, int Value, AnsiString& Text) {
        if (Index == 2)
            Text = "mid " + std::to_string(Value);
    };
    EXPECT_EQ(scale->FormatValue(2, 40), "mid 40");
}

TEST_F(GaugeScaleTest, TickMarksStandInTheMiddleOfEachCell)
{
    auto* scale = Place<TGaugeScale>();
    scale->SetHeight(20);
    scale->SetTickMarks(tmBoth);
    scale->SetScaleColor(clRed);
    const QImage face = Face(scale);
    const int cell = scale->GetSpacing();
    for (int i = 0; i < 6; ++i) {
        // Each mark sits at its cell's centre: with 35-pixel cells, x is 17, 52, 87 and so on.
        // Rows 4 and 15 probe the top and bottom marks of the 20-pixel height, and x + 2 must stay
        // clear.
        const int x = i * cell + cell / 2;
        EXPECT_TRUE(Is(face, x, 4, clRed)) << i;
        EXPECT_TRUE(Is(face, x, 20 - 4 - 1, clRed)) << i;
        EXPECT_FALSE(Is(face, x + 2, 4, clRed)) << i;
    }
}

TEST_F(GaugeScaleTest, TurningExchangesWidthAndHeightAndLabelsRiseUpward)
{
    auto* scale = Place<TGaugeScale>(10, 40);
    scale->SetOrientation(voVertical);
    EXPECT_EQ(scale->GetWidth(), 11);
    EXPECT_EQ(scale->GetHeight(), 215);
    EXPECT_EQ(scale->GetLeft(), 10);
    EXPECT_EQ(scale->GetTop(), 40);
    scale->SetWidth(40);
    PlainText(scale);
    const QImage face = Face(scale);
    const int cell = scale->GetSpacing();
    // Turned, the cells run bottom to top. 0 fills the lowest 35 rows, and +100 the sixth cell up,
    // rows 5 to 39 (215 - 6 * 35 = 5).
    EXPECT_GT(CountColor(face.copy(0, 215 - cell, 40, cell), clGreen), 0) << "0 at the bottom";
    EXPECT_GT(CountColor(face.copy(0, 215 - 6 * cell, 40, cell), clLime), 0) << "+100 at the top";
}

} // namespace
