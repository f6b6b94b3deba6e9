// The liquid-crystal number: which segments each cell lights, the sign cell,
// blanking and padding, range rules, and its repaint while a caller waits in
// a nested event loop.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeNum.h"

#include <QEventLoop>
#include <QTimer>

namespace {

using gaugetest::GaugeTest;
using gaugetest::SegmentsIn;

// Cells rebuilds the drawn layout from the number's own getters, so the tests can read each cell's
// segments without knowing the layout rules.
class GaugeNumTest : public GaugeTest {
protected:
    // The cells of the display as drawn, left to right.
    std::vector<QRect> Cells(TGaugeNum* Num)
    {
        // A sign takes one extra cell in front of the digits.
        const int n = Num->GetDigits() + (Num->GetHasSign() ? 1 : 0);
        const int w = Num->GetDigitWidth(), h = Num->GetDigitHeight(), step = w + Num->GetSpacing();
        const int width = n * w + (n - 1) * Num->GetSpacing();
        // The row of cells is centred in the control both across and down, and cell i starts i *
        // (width + spacing) to the right.
        const int x0 = (Num->GetWidth() - width) / 2, y = (Num->GetHeight() - h) / 2;
        std::vector<QRect> cells;
        for (int i = 0; i < n; ++i)
            cells.push_back(QRect(x0 + i * step, y, w, h));
        return cells;
    }
};

TEST_F(GaugeNumTest, EachCellLightsTheSegmentsOfItsDigit)
{
    for (auto style : {TGaugeNum::ns13x24, TGaugeNum::ns11x20, TGaugeNum::ns7x13, TGaugeNum::ns12x17}) {
        SCOPED_TRACE(int(style));
        // Each style gets a fresh number, deleted at the end of the pass.
        auto* num = Place<TGaugeNum>();
        num->SetStyle(style);
        num->SetMax(2147483647);
        num->SetDigits(10);
        num->SetLeadingZero(true);
        num->SetSpacing(3);
        num->SetWidth(10 * (num->GetDigitWidth() + 3) + 10);
        num->SetHeight(num->GetDigitHeight() + 4);
        // With ten digits and leading zeros the value shows as 0123456789, so cell i must light
        // digit i.
        num->SetValue(123456789);
        const QImage face = Face(num);
        const std::vector<QRect> cells = Cells(num);
        for (int digit = 0; digit < 10; ++digit) {
            const auto seen = SegmentsIn(face, cells[size_t(digit)], clLime, clGreen);
            // Only the 7 segment bits of the table entry are compared.
            EXPECT_EQ(seen.Lit, gaugetest::DigitBars[digit] & 0x7F) << "digit " << digit;
            EXPECT_EQ(seen.Lit | seen.Unlit, 0x7F) << "digit " << digit << ": every bar shows, lit or not";
        }
        delete num;
    }
}

TEST_F(GaugeNumTest, ANegativeMinimumAddsASignCellThatShowsTheMinus)
{
    auto* num = Place<TGaugeNum>();
    num->SetMin(-50);
    num->SetDigits(2);
    ASSERT_TRUE(num->GetHasSign());
    num->SetValue(-7);
    QImage face = Face(num);
    std::vector<QRect> cells = Cells(num);
    // The two digits plus the sign cell make three cells.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(SegmentsIn(face, cells[0], clLime, clGreen).Lit, 0x02) << "the lit minus";
    EXPECT_EQ(SegmentsIn(face, cells[1], clLime, clGreen).Lit, 0) << "a blank digit";
    // The tens cell of -7 is blank, yet all seven of its bars are drawn unlit.
    EXPECT_EQ(SegmentsIn(face, cells[1], clLime, clGreen).Unlit, 0x7F);
    EXPECT_EQ(SegmentsIn(face, cells[2], clLime, clGreen).Lit, gaugetest::DigitBars[7]);

    num->SetValue(7);
    face = Face(num);
    const auto sign = SegmentsIn(face, cells[0], clLime, clGreen);
    EXPECT_EQ(sign.Lit, 0);
    EXPECT_EQ(sign.Unlit, 0x02) << "the sign place shows only its unlit minus";
}

TEST_F(GaugeNumTest, ValuesAreClampedAndTheRangeKeepsItsOrder)
{
    auto* num = Place<TGaugeNum>();
    int changes = 0;
    num->OnChange = [&](TObject*) { ++changes; };
    num->SetValue(12345);
    // The default range stops at 9999, so 12345 is clamped to it.
    EXPECT_EQ(num->GetValue(), 9999);
    EXPECT_EQ(changes, 1);
    num->SetValue(20000);
    EXPECT_EQ(changes, 1) << "clamped to the same value: no change";
    num->SetMin(10);
    EXPECT_EQ(num->GetMin(), 10);
    num->SetMin(9999);
    EXPECT_EQ(num->GetMin(), 10) << "a minimum not below the maximum is ignored";
    num->SetMax(10);
    EXPECT_EQ(num->GetMax(), 9999) << "a maximum not above the minimum is ignored";
    num->SetMax(99999);
    num->SetValue(12345);
    EXPECT_EQ(num->GetValue(), 12345) << "more digits than cells are drawn, not cut";
    // The display width still follows the 4 default cells, not the 5 digits of the value.
    EXPECT_EQ(num->DisplayWidth(), 4 * num->GetDigitWidth() + 3 * num->GetSpacing());
}

TEST_F(GaugeNumTest, ZeroBlankShowsBlankCellsOrZerosWithLeadingZero)
{
    auto* num = Place<TGaugeNum>();
    num->SetDigits(2);
    num->SetZeroBlank(true);
    num->SetValue(5);
    // The value first goes to 5 so that 0 is a real change that gets drawn.
    num->SetValue(0);
    QImage face = Face(num);
    for (const QRect& cell : Cells(num))
        EXPECT_EQ(SegmentsIn(face, cell, clLime, clGreen).Lit, 0);
    num->SetLeadingZero(true);
    face = Face(num);
    for (const QRect& cell : Cells(num))
        EXPECT_EQ(SegmentsIn(face, cell, clLime, clGreen).Lit, gaugetest::DigitBars[0]);
}

TEST_F(GaugeNumTest, APaletteWhoseLowIsTheStripsLitGreyStillShowsUnlitSegmentsInLow)
{
    // The countdown sets Low to the button face, which may be the strip's own silver.
    auto* num = Place<TGaugeNum>();
    // Silver Low is what this test expects to show as the unlit colour, so lit red and unlit
    // silver must stay apart.
    num->GetPalette()->SetLow(clSilver);
    num->GetPalette()->SetHigh(clRed);
    num->SetDigits(1);
    num->SetValue(1);
    const QImage face = Face(num);
    const auto seen = SegmentsIn(face, Cells(num)[0], clRed, clSilver);
    EXPECT_EQ(seen.Lit, gaugetest::DigitBars[1]);
    EXPECT_EQ(seen.Unlit, 0x7F & ~gaugetest::DigitBars[1]);
}

TEST_F(GaugeNumTest, TheCountdownRepaintsWhileItsCallerWaitsInANestedEventLoop)
{
    auto* num = Place<TGaugeNum>();
    num->SetDigits(2);
    num->SetStyle(TGaugeNum::ns7x13);
    num->SetZeroBlank(true);
    num->GetPalette()->SetHigh(clRed);
    num->SetValue(3);
    // The first paint shows 3 before the countdown starts.
    Face(num);
    // A waiting caller: a nested loop that a timer steps once per "second".
    std::vector<int> shown;
    QEventLoop loop;
    QTimer step;
    int remaining = 3;
    // Each tick lowers the value and reads the form's backing store directly, without calling
    // Face, so it sees only what repainted during the nested loop. Cell 1 is the units cell.
    QObject::connect(&step, &QTimer::timeout, [&] {
        num->SetValue(--remaining);
        TWindowObject* w = WindowFromHandle(Form->Handle());
        const QImage face = w->Backing.copy(num->GetLeft(), num->GetTop(), num->GetWidth(), num->GetHeight());
        shown.push_back(SegmentsIn(face, Cells(num)[1], clRed, clGreen).Lit);
        if (remaining == 0)
            loop.quit();
    });
    // The 5 ms interval stands in for each second of the countdown.
    step.start(5);
    // The nested loop blocks here until the third tick reaches 0 and quits it.
    loop.exec();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], gaugetest::DigitBars[2]);
    EXPECT_EQ(shown[1], gaugetest::DigitBars[1]);
    // At 0 the blanked units cell lights nothing.
    EXPECT_EQ(shown[2], 0) << "the countdown vanishes at zero";
}

} // namespace
