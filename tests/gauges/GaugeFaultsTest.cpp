// The places where the gauges' description, taken literally, would divide by
// zero, loop without end, run a format from a property, snap while painting,
// lose a stored value or measure time on the wall clock: one row each, with
// what the gauge does instead.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeAngularMeter.h"
#include "gauges/GaugeClock.h"
#include "gauges/GaugeDigit.h"
#include "gauges/GaugeJogMeter.h"
#include "gauges/GaugeLevelBar.h"
#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeMeter.h"
#include "gauges/GaugeNavigator.h"
#include "gauges/GaugeScale.h"
#include "gauges/GaugeScope.h"
#include "gauges/GaugeSysUtils.h"
#include "gauges/GaugeThermoMeter.h"
#include "platform/os/Clock.h"
#include "platform/rtl/LayoutText.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using gaugetest::CountColor;
using gaugetest::GaugeTest;

class GaugeFaultsTest : public GaugeTest {
protected:
    // A labelled check; RunRows puts the label on any failure and catches exceptions per row, so
    // one bad row does not stop the rows after it.
    struct Row {
        const char* What;
        std::function<void()> Check;
    };
    void RunRows(const std::vector<Row>& Rows)
    {
        for (const Row& row : Rows) {
            SCOPED_TRACE(row.What);
            EXPECT_NO_THROW(row.Check());
        }
    }
    // Writes Control's layout and reads it into a fresh control of the same class.
    template <class T> std::unique_ptr<T> RoundTrip(T* Control)
    {
        const std::string text = WriteComponentLayoutText(Control);
        auto copy = std::make_unique<T>(Form.get());
        ReadComponentLayoutText(text, copy.get());
        return copy;
    }
};

TEST_F(GaugeFaultsTest, DivisionsByZeroInRangesAndSteps)
{
    RunRows({
        {"needle meter with MinValue equal to MaxValue: the needle stays at the start",
         [&] {
             auto* m = Place<TGaugeMeter>();
             m->SetMinValue(100);
             m->SetPosition(100);
             Face(m);
             // With MinValue equal to MaxValue the range is zero, and the needle stays at 310
             // degrees, the start of its sweep.
             EXPECT_DOUBLE_EQ(m->NeedleAngle(), 310.0);
         }},
        {"needle meter with no ticks or fewer",
         [&] {
             auto* m = Place<TGaugeMeter>();
             m->GetScale()->SetTicks(0);
             Face(m);
             // A negative tick count is also painted, and the position is moved while it is in
             // effect.
             m->GetScale()->SetTicks(-5);
             m->SetPosition(50);
             Face(m);
         }},
        {"needle meter whose position times ticks passes 32 bits",
         [&] {
             auto* m = Place<TGaugeMeter>();
             m->SetMaxValue(2000000000);
             m->SetMinValue(-2000000000);
             m->SetPosition(2000000000);
             // Position times ticks does not fit in 32 bits here, yet the needle must land at 50
             // degrees, the end of the sweep that starts at 310.
             EXPECT_DOUBLE_EQ(m->NeedleAngle(), 50.0) << "the end of the sweep";
         }},
        {"line meter with a zero step and a negative small step",
         [&] {
             auto* m = Place<TGaugeLineMeter>();
             m->GetScale()->SetMax(100);
             m->GetScale()->SetStep(0);
             m->GetScale()->SetSmallStep(-1);
             Face(m);
         }},
        {"thermometer with a zero step",
         [&] {
             auto* t = Place<TGaugeThermoMeter>();
             t->GetScale()->SetStep(0);
             t->GetScale()->SetSmallStep(0);
             Face(t);
         }},
        {"level bar whose spacing cancels the segment thickness",
         [&] {
             auto* b = Place<TGaugeLevelBar>();
             b->SetSpacing(-1);
             // A spacing of -1 would cancel the segment thickness, so the step size becomes 1
             // instead of zero.
             EXPECT_EQ(b->GetStepSize(), 1);
             b->SetPosition(50);
             Face(b);
             // A spacing far below the thickness must also paint without throwing.
             b->SetSpacing(-10);
             Face(b);
         }},
        {"angular meter with an empty range, no ticks and no long ticks",
         [&] {
             auto* a = Place<TGaugeAngularMeter>();
             a->SetMinValue(100);
             // An empty range puts the needle at the start angle rather than dividing by zero.
             EXPECT_DOUBLE_EQ(a->NeedleAngle(), a->StartAngle());
             a->SetTicks(0);
             a->SetTicks(-1);
             // The ticks are set back to 100 after being disabled, so the long-tick setting of 0
             // is still in effect when the face is painted.
             a->SetTicksEnlarge(0);
             a->SetTicks(100);
             Face(a);
         }},
        {"angular meter with two thousand million decimals",
         [&] {
             auto* a = Place<TGaugeAngularMeter>();
             a->SetDecimals(2147483647);
             // A huge decimal count is stored as 18.
             EXPECT_EQ(a->GetDecimals(), 18);
             Face(a);
         }},
        {"scale with 0 and -1 ticks draws nothing",
         [&] {
             auto* s = Place<TGaugeScale>();
             s->SetTicks(0);
             // No tick is drawn, so the face has no clGreen pixels.
             EXPECT_EQ(CountColor(Face(s), clGreen), 0);
             s->SetTicks(-1);
             EXPECT_EQ(CountColor(Face(s), clGreen), 0);
         }},
        {"digit group of no digits draws nothing",
         [&] {
             auto* g = Place<TGaugeDigitGroup>();
             g->SetDigits(0);
             // Neither unlit nor lit bar colour appears anywhere on the face.
             EXPECT_EQ(CountColor(Face(g), clGreen) + CountColor(Face(g), clLime), 0);
         }},
        {"jog meter with zero steps and no aperture",
         [&] {
             auto* j = Place<TGaugeJogMeter>();
             j->GetScale()->SetStep(0);
             j->GetScale()->SetSmallStep(0);
             j->GetScale()->SetApperture(0);
             Face(j);
         }},
        {"percentages and gradients of nothing",
         [&] {
             // Both helpers return 0 when the divisor is 0.
             EXPECT_EQ(Percent(5, 0), 0);
             EXPECT_EQ(SolveForY(5, 0), 0);
             TBitmap b;
             ClearBitmapCanvas(TRect(0, 0, 10, 10), &b, clWhite);
             // Zero and negative gradient arguments must only paint without throwing; the result
             // is not checked.
             DrawGradient(b.Canvas, TRect(0, 0, 10, 10), clRed, clBlue, 0, 0);
             DrawGradientExt(b.Canvas, TRect(0, 0, 10, 10), clRed, clBlue, 1, 0);
             DrawGradientExt(b.Canvas, TRect(0, 0, 10, 10), clRed, clBlue, 3, -4);
         }},
    });
}

TEST_F(GaugeFaultsTest, GraduationsTooFineToDrawAreBoundedByWork)
{
    // A scale of 10,000 ticks: only labels that fit a pixel are formatted.
    auto* scale = Place<TGaugeScale>();
    int formatted = 0;
    scale->OnGetTickText = [&](TObject*, int, int, AnsiString&) { ++formatted; };
    // 10,000 ticks on the default width leave no cell a pixel wide, so OnGetTickText is never
    // asked for a label.
    scale->SetTicks(10000);
    Face(scale);
    EXPECT_EQ(formatted, 0) << "at 215 pixels no cell is a pixel wide";
    // 20,002 pixels gives each of the 10,000 cells at least two pixels, and all 10,001 labels are
    // formatted, one per tick including both ends.
    scale->SetWidth(20002);
    formatted = 0;
    Face(scale);
    EXPECT_EQ(formatted, 10001) << "at two pixels a cell every label is drawn";
    scale->SetWidth(600);
    // 299 ticks over 600 pixels are also coarse enough, giving 300 labels.
    scale->SetTicks(299);
    formatted = 0;
    Face(scale);
    EXPECT_EQ(formatted, 300);

    // A line meter over a thousand million with a step of one: the fine
    // graduation is left out, the rest is drawn.
    auto* meter = Place<TGaugeLineMeter>();
    meter->GetScale()->SetMin(0);
    meter->GetScale()->SetMax(1e9);
    meter->GetScale()->SetStep(1);
    meter->GetScale()->SetSmallStep(1e-3);
    meter->GetValue()->SetVisible(false);
    meter->SetShowRegions(false);
    const QImage fine = Face(meter);
    // Steps larger than the 1e9 range leave only the end ticks, so an equal image means both the
    // step-1 and the 1e-3 graduations were left out as too dense.
    meter->GetScale()->SetStep(2e9);
    meter->GetScale()->SetSmallStep(2e9);
    EXPECT_EQ(Face(meter), fine) << "the same as no interior ticks at all";
}

TEST_F(GaugeFaultsTest, FormatsFromPropertiesCannotMisbehave)
{
    // Each string is set as a format text on three kinds of gauge; painting must not throw, and
    // formatted values must stay at most 200 characters.
    const char* hostile[] = {"%s%s%s%n%p", "%999999999s", "%d%f%x%e", "%*.*s", "%", "%-%", "%0:s %1:s %2:d"};
    for (const char* format : hostile) {
        SCOPED_TRACE(format);
        auto* meter = Place<TGaugeLineMeter>();
        meter->GetScale()->SetMax(100);
        meter->GetScale()->SetFormatText(format);
        EXPECT_NO_THROW(Face(meter));
        EXPECT_LE(meter->GetScale()->DisplayValue(50).size(), 200u);
        auto* scale = Place<TGaugeScale>();
        scale->SetTickTextFormat(format);
        EXPECT_NO_THROW(Face(scale));
        EXPECT_LE(scale->FormatValue(0, 50).size(), 200u);
        auto* jog = Place<TGaugeJogMeter>();
        jog->GetScale()->SetFormatText(format);
        EXPECT_NO_THROW(Face(jog));
    }
}

TEST_F(GaugeFaultsTest, BarsSnapOnlyOutsidePainting)
{
    auto* bar = Place<TGaugeLevelBar>();
    // An aligned bar is laid out before it is painted, so any difference in bounds after Face must
    // come from painting.
    bar->SetAlign(alLeft);
    const TRect level = bar->BoundsRect();
    Face(bar);
    EXPECT_EQ(bar->BoundsRect(), level);
    auto* nav = Place<TGaugeNavigator>();
    const TRect navigator = nav->BoundsRect();
    Face(nav);
    EXPECT_EQ(nav->BoundsRect(), navigator);
}

TEST_F(GaugeFaultsTest, ElapsedTimeUsesTheMonotonicClockAndCountsPastTheHour)
{
    TFakeClock clock(5000);
    auto* gauge = Place<TGaugeClock>();
    gauge->SetClockType(TGaugeClock::ctElapsed);
    gauge->SetActive(true);
    // 75 minutes after start: the display's minute shows 15, while GetElapsedMinutes keeps 75,
    // which lets a poll period of an hour or more be compared.
    clock.Advance(75 * 60 * 1000);
    gauge->OnTimerEvent(nullptr);
    EXPECT_EQ(gauge->GetMinutes(), 15) << "the display's minute runs within the hour";
    EXPECT_EQ(gauge->GetElapsedMinutes(), 75) << "what a poll interval of an hour or more compares against";
    gauge->SetActive(false);
}

TEST_F(GaugeFaultsTest, ScopeSamplesStayInsideWhateverTheRange)
{
    auto* scope = Place<TGaugeScope>();
    scope->GetChannels()->Add();
    scope->SetMinValue(-999999999);
    scope->SetMaxValue(999999999);
    scope->SetHeight(2000);
    // With a height of 2000 the top value maps to row 0, the bottom value to row 1999, and zero to
    // row 999, halfway down and rounded down.
    EXPECT_EQ(scope->SampleToY(999999999), 0);
    EXPECT_EQ(scope->SampleToY(-999999999), 1999);
    EXPECT_EQ(scope->SampleToY(0), 1000 - 1);
}

TEST_F(GaugeFaultsTest, ValuesEqualToTheOldStreamedDefaultsSurviveALayout)
{
    auto* line = Place<TGaugeLineMeter>();
    // Each value set here must reach the copy through RoundTrip, so the writer must not leave it
    // out as if it were a default.
    line->GetScale()->SetOffset(5);
    line->GetScale()->SetHeightMax(8);
    line->GetScale()->SetHeightMin(5);
    auto lineCopy = RoundTrip(line);
    EXPECT_EQ(lineCopy->GetScale()->GetOffset(), 5);
    EXPECT_EQ(lineCopy->GetScale()->GetHeightMax(), 8);
    EXPECT_EQ(lineCopy->GetScale()->GetHeightMin(), 5);

    auto* needle = Place<TGaugeMeter>();
    needle->GetScale()->SetPercent1(61);
    needle->GetScale()->SetPercent2(20);
    needle->GetScale()->SetTicks(60);
    auto needleCopy = RoundTrip(needle);
    EXPECT_EQ(needleCopy->GetScale()->GetPercent1(), 61);
    EXPECT_EQ(needleCopy->GetScale()->GetTicks(), 60);

    auto* jog = Place<TGaugeJogMeter>();
    jog->GetScale()->SetHeightMax(8);
    EXPECT_EQ(RoundTrip(jog)->GetScale()->GetHeightMax(), 8);

    auto* scope = Place<TGaugeScope>();
    scope->SetFrequency(2);
    EXPECT_EQ(RoundTrip(scope)->GetFrequency(), 2);

    auto* digit = Place<TGaugeDigit>();
    // All eight bits, including the point bit 0x80, must come back.
    digit->SetSegments(TGaugeDigit::TGaugeDigitSegments(0xFF));
    EXPECT_EQ(RoundTrip(digit)->GetBinaryValue(), 0xFF);
    auto* point = Place<TGaugeDigit>();
    point->SetShowDecimal(true);
    EXPECT_TRUE(RoundTrip(point)->GetShowDecimal());
}

} // namespace
