// Segment digits: the bars each digit lights, the decimal point, the minus
// sign, padding, and the single digit's mask, set and value.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeDigit.h"

namespace {

using gaugetest::GaugeTest;
using gaugetest::Is;
using gaugetest::SegmentsIn;

class GaugeDigitTest : public GaugeTest {
protected:
    // The bars each cell lights and whether its point is lit.
    std::vector<std::pair<int, bool>> Cells(TGaugeDigitGroup* Group)
    {
        // Each cell gets an equal share of the width; the digit's bars use five sixths of the cell
        // (60 → 50), and the rest holds the point.
        const QImage face = Face(Group);
        const int cell = Group->GetWidth() / Group->GetDigits(), h = Group->GetHeight();
        const int w = cell - cell / 6;
        std::vector<std::pair<int, bool>> seen;
        for (int i = 0; i < Group->GetDigits(); ++i) {
            // The point is sampled just past the bars' right edge and one thickness above the
            // bottom; for w = 50 and h = 60, t = min(4, 4) = 4.
            const int t = std::min(w / 12, (h - 1) / 12);
            const bool point = Is(face, i * cell + w + t, h - 1 - t, clLime);
            seen.push_back({SegmentsIn(face, QRect(i * cell, 0, w, h), clLime, clGreen).Lit, point});
        }
        return seen;
    }
};

TEST_F(GaugeDigitTest, EveryDigitLightsItsBars)
{
    auto* group = Place<TGaugeDigitGroup>();
    // 600 pixels over ten digits gives 60-pixel cells.
    group->SetBounds(10, 10, 600, 60);
    group->SetDigits(10);
    group->SetDecimals(0);
    // Nine digits in ten cells with no decimals gets one leading zero, so cell d shows digit d.
    group->SetValue(123456789);
    const auto cells = Cells(group);
    for (int d = 0; d < 10; ++d) {
        EXPECT_EQ(cells[size_t(d)].first, gaugetest::DigitBars[d]) << "digit " << d;
        EXPECT_FALSE(cells[size_t(d)].second);
    }
}

TEST_F(GaugeDigitTest, TheMinusAndTheDecimalPointTakeTheirCells)
{
    auto* group = Place<TGaugeDigitGroup>();
    group->SetBounds(10, 10, 240, 60);
    group->SetDecimals(1);
    group->SetValue(-1.5);
    // Padded to 0-1.5: 0, a minus, 1 with its point, 5.
    const std::vector<std::pair<int, bool>> expected = {{gaugetest::DigitBars[0], false},
                                                        {0x02, false},
                                                        {gaugetest::DigitBars[1], true},
                                                        {gaugetest::DigitBars[5], false}};
    EXPECT_EQ(Cells(group), expected);
    // 12.5 is padded to 0 1 2. 5, so the point belongs to the third cell.
    group->SetValue(12.5);
    EXPECT_EQ(Cells(group)[2], std::make_pair(int(gaugetest::DigitBars[2]), true));
    group->SetLeadingZero(false);
    // Without a leading zero, the padding cell is left blank instead of showing 0.
    EXPECT_EQ(Cells(group)[0].first, 0) << "a blank first cell";
    group->SetValue(0);
    group->SetDecimals(3);
    group->SetLeadingZero(true);
    // With three decimals, 0 is written as 0.000, so the first cell carries the point.
    EXPECT_EQ(Cells(group)[0], std::make_pair(int(gaugetest::DigitBars[0]), true)) << "0.000";
}

TEST_F(GaugeDigitTest, ASingleDigitFollowsItsMaskSetAndValue)
{
    auto* digit = Place<TGaugeDigit>();
    int changes = 0;
    digit->OnChange = [&](TObject*) { ++changes; };
    // seg5 and seg7 give the bits 0x50, which is the bar pattern of the digit 1, and the change is
    // reported once.
    digit->SetSegments(TGaugeDigit::seg5 | TGaugeDigit::seg7);
    EXPECT_EQ(digit->GetBinaryValue(), 0x50);
    EXPECT_EQ(changes, 1);
    QImage face = Face(digit);
    // As in Cells, a 50-pixel digit keeps 50 - 50 / 6 = 42 pixels for its bars.
    const int w = 50 - 50 / 6;
    EXPECT_EQ(SegmentsIn(face, QRect(0, 0, w, 60), clLime, clGreen).Lit, gaugetest::DigitBars[1]);
    digit->SetValue(10);
    EXPECT_EQ(digit->GetBinaryValue(), 0x50) << "not a digit: ignored";
    digit->SetShowDecimal(true);
    digit->SetValue(7);
    // With ShowDecimal on, the value's bars get the point bit 0x80 added.
    EXPECT_EQ(digit->GetBinaryValue(), gaugetest::DigitBars[7] | 0x80);
    digit->SetShowDecimal(false);
    // Only the point bit is set, so all seven bars are drawn unlit (0x7F), and the point itself is
    // not drawn while ShowDecimal is off.
    digit->SetBinaryValue(0x80);
    face = Face(digit);
    const auto seen = SegmentsIn(face, QRect(0, 0, w, 60), clLime, clGreen);
    EXPECT_EQ(seen.Lit, 0);
    EXPECT_EQ(seen.Unlit, 0x7F);
    EXPECT_EQ(gaugetest::CountColor(face, clLime), 0) << "no point without ShowDecimal";
    // ActiveOnly skips unlit bars completely, so none of their green is painted.
    digit->SetActiveOnly(true);
    EXPECT_EQ(gaugetest::CountColor(Face(digit), clGreen), 0) << "unlit bars left out";
}

} // namespace
