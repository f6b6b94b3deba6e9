// The needle meter: the needle on the angle of its position at the ends and
// in the middle, whole steps, range rules with their error text, the tick
// zones and the labels.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeException.h"
#include "gauges/GaugeMeter.h"

#include <cmath>

namespace {

using gaugetest::CountColor;
using gaugetest::GaugeTest;
using gaugetest::ShareAlong;

class GaugeMeterTest : public GaugeTest {
protected:
    TGaugeMeter* Meter()
    {
        auto* meter = Place<TGaugeMeter>();
        meter->SetNeedleColor(clFuchsia);
        return meter;
    }
    // The share of points along the ray from the pivot at Angle (degrees
    // clockwise from up) that show the needle, over its visible part.
    double NeedleOn(TGaugeMeter* Meter, const QImage& Face, double Angle)
    {
        const TPoint c = Meter->GetCenter();
        const double r = Meter->GetRadius(), a = Angle * M_PI / 180;
        return ShareAlong(Face, c.X, c.Y, c.X + std::sin(a) * r, c.Y - std::cos(a) * r, clFuchsia, 0.4, 0.95);
    }
};

TEST_F(GaugeMeterTest, TheNeedleLiesOnTheAngleOfItsPosition)
{
    auto* meter = Meter();
    // Angle 40: the sweep runs from 50 degrees left of up to 50 degrees right, in 61 steps.
    const double step = 100.0 / 61;
    const std::pair<int, double> cases[] = {
        {0, -50}, {50, -50 + 30 * step}, {100, 50}, {25, -50 + 15 * step}};
    for (const auto& [position, angle] : cases) {
        meter->SetPosition(position);
        const QImage face = Face(meter);
        EXPECT_GE(NeedleOn(meter, face, angle), 0.95) << "position " << position;
        EXPECT_LE(NeedleOn(meter, face, angle + 8), 0.2) << "position " << position;
        EXPECT_LE(NeedleOn(meter, face, angle - 8), 0.2) << "position " << position;
    }
}

TEST_F(GaugeMeterTest, TheNeedleMovesInWholeSteps)
{
    auto* meter = Meter();
    meter->GetScale()->SetTicks(10);
    meter->SetPosition(14);
    const double a14 = meter->NeedleAngle();
    meter->SetPosition(10);
    EXPECT_EQ(meter->NeedleAngle(), a14);
    meter->SetPosition(20);
    EXPECT_NEAR(std::fmod(meter->NeedleAngle() - a14 + 360, 360), 10.0, 1e-9);
}

TEST_F(GaugeMeterTest, TheRangeKeepsItsOrderWithItsErrorTextAndClampsThePosition)
{
    auto* meter = Meter();
    int changes = 0;
    meter->OnChange = [&](TObject*) { ++changes; };
    meter->SetPosition(150);
    EXPECT_EQ(meter->GetPosition(), 100);
    meter->SetPosition(150);
    EXPECT_EQ(changes, 1);
    try {
        meter->SetMinValue(120);
        FAIL() << "no error";
    } catch (const EGaugeException& e) {
        EXPECT_STREQ(e.what(), "Value out of range.");
    }
    EXPECT_THROW(meter->SetMaxValue(-1), EGaugeException);
    EXPECT_EQ(meter->GetMinValue(), 0);
    EXPECT_EQ(meter->GetMaxValue(), 100);
    meter->SetPosition(50);
    changes = 0;
    meter->SetMaxValue(20);
    EXPECT_EQ(meter->GetPosition(), 20);
    EXPECT_EQ(changes, 0) << "the range moves the position without OnChange";
    meter->SetMinValue(20);
    EXPECT_EQ(meter->GetMinValue(), 20) << "equal to the maximum is accepted";
    EXPECT_NO_THROW(Face(meter));
}

TEST_F(GaugeMeterTest, TicksFallIntoTheirColourZones)
{
    auto* meter = Meter();
    meter->SetLabels(0);
    meter->SetPosition(0);
    TGaugeMeterScale* s = meter->GetScale();
    s->SetPercent1(45);
    s->SetPercent2(42);
    // 61 marks: 27 green, 25 yellow, 9 red; the long ones a little longer.
    const QImage face = Face(meter);
    EXPECT_GT(CountColor(face, clGreen), 0);
    EXPECT_GT(CountColor(face, clYellow), 0);
    EXPECT_GT(CountColor(face, clRed), 0);
    EXPECT_GT(CountColor(face, clYellow), CountColor(face, clRed) * 2);
    s->SetPercent2(25);
    s->SetPercent1(60);
    s->SetPercent2(50);
    EXPECT_EQ(s->GetPercent2(), 25) << "60 + 50 is over 100: ignored";
    s->SetPercent1(90);
    EXPECT_EQ(s->GetPercent1(), 75);
    s->SetVisible(false);
    const QImage bare = Face(meter);
    EXPECT_EQ(CountColor(bare, clGreen) + CountColor(bare, clYellow) + CountColor(bare, clRed), 0);
}

TEST_F(GaugeMeterTest, LabelsAndACaptionAreWrittenInTheFont)
{
    auto* meter = Meter();
    meter->GetFont()->SetColor(clAqua);
    PlainText(meter);
    meter->SetLabels(0);
    EXPECT_EQ(CountColor(Face(meter), clAqua), 0);
    meter->SetLabels(6);
    const int labels = CountColor(Face(meter), clAqua);
    EXPECT_GT(labels, 0);
    meter->SetCaption("bar");
    EXPECT_GT(CountColor(Face(meter), clAqua), labels);
}

} // namespace
