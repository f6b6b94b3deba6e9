// The angular meter: the needle on the angle of its position, the colour
// zones of the dial, range rules and the dial's geometry.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeAngularMeter.h"
#include "gauges/GaugeException.h"

#include <cmath>

namespace {

using gaugetest::GaugeTest;
using gaugetest::Is;
using gaugetest::ShareAlong;

// Each test gets a fresh meter from Meter(); NeedleOn and RingAt read its drawn face at an angle
// in degrees, 0 straight up and growing clockwise, and angles past 360 work because only sin and
// cos of them are used.
class GaugeAngularMeterTest : public GaugeTest {
protected:
    TGaugeAngularMeter* Meter()
    {
        auto* meter = Place<TGaugeAngularMeter>();
        // A fuchsia needle lets NeedleOn find it by colour alone on the face.
        meter->SetNeedleColor(clFuchsia);
        return meter;
    }
    double NeedleOn(TGaugeAngularMeter* Meter, const QImage& Face, double Angle)
    {
        // The point at Angle on the scale radius is (cx + sin·r, cy − cos·r), since screen y grows
        // downward; for example, 90 degrees gives (cx + r, cy), the right end of the horizontal.
        const double r = Meter->GetScaleRadius(), a = Angle * M_PI / 180;
        const double cx = Meter->WDiv2(), cy = Meter->HDiv2();
        // The line runs from the hub out to the scale radius; the tests read the result as the
        // share of it that is needle-coloured, expecting at least 0.95 on the needle and at most
        // 0.2 beside it.
        return ShareAlong(Face, cx, cy, cx + std::sin(a) * r, cy - std::cos(a) * r, clFuchsia, 0.3, 0.9);
    }
    // The colour of the ring at Angle, between two tick marks.
    TColor RingAt(TGaugeAngularMeter* Meter, const QImage& Face, double Angle)
    {
        // The point is sampled 10 pixels outside the scale radius, on the colour ring rather than
        // the ticks.
        const TPoint p = Meter->PointAt(Angle, Meter->GetScaleRadius() + 10);
        return FromQColor(QColor(Face.pixel(p.X, p.Y)));
    }
};

TEST_F(GaugeAngularMeterTest, TheNeedleLiesOnTheAngleOfItsPosition)
{
    auto* meter = Meter();
    // The arc runs clockwise from 220 degrees (lower left) over the top to 140 (lower right).
    const std::pair<double, double> cases[] = {{0, 220}, {50, 0}, {100, 140}, {25, 290}, {150, 140}};
    // The range 0 to 100 spans 280 degrees, so one unit is 2.8 degrees: 25 gives 220 + 70 = 290,
    // and 100 gives 500, which is 140. A position of 150 is clamped to 100.
    for (const auto& [position, angle] : cases) {
        meter->SetPosition(position);
        const QImage face = Face(meter);
        EXPECT_GE(NeedleOn(meter, face, angle), 0.95) << "position " << position;
        // Fifteen degrees to either side, almost no needle may show, so the needle is a thin line.
        EXPECT_LE(NeedleOn(meter, face, angle + 15), 0.2) << "position " << position;
        EXPECT_LE(NeedleOn(meter, face, angle - 15), 0.2) << "position " << position;
    }
}

TEST_F(GaugeAngularMeterTest, TheZonesShareTheArcByTheirPercentages)
{
    auto* meter = Meter();
    QImage face = Face(meter);
    // 280 degrees: green to 168 degrees along it, blue for 70 more, red for the last 42.
    EXPECT_EQ(RingAt(meter, face, 220 + 1.4), clGreen);
    // Each sample lies 1.4 degrees (0.5% of the arc) inside a zone's end. The green zone ends at
    // 168 = 60%, the blue zone at 238 = 85%, and red runs to 280.
    EXPECT_EQ(RingAt(meter, face, 220 + 165.2), clGreen);
    EXPECT_EQ(RingAt(meter, face, 220 + 170.8), clBlue);
    EXPECT_EQ(RingAt(meter, face, 220 + 235.2), clBlue);
    EXPECT_EQ(RingAt(meter, face, 220 + 240.8), clRed);
    EXPECT_EQ(RingAt(meter, face, 220 + 278.6), clRed);
    meter->SetPercent2(50);
    // Green already holds 60%, so a second percentage of 50 is cut to 40, leaving nothing for red.
    EXPECT_EQ(meter->GetPercent2(), 40);
    face = Face(meter);
    EXPECT_EQ(RingAt(meter, face, 220 + 278.6), clBlue) << "no third zone";
}

TEST_F(GaugeAngularMeterTest, TheRangeKeepsItsOrderAndMovesThePositionSilently)
{
    auto* meter = Meter();
    int changes = 0;
    meter->OnChange = [&](TObject*) { ++changes; };
    meter->SetPosition(150);
    EXPECT_EQ(meter->GetPosition(), 100);
    meter->SetPosition(150);
    // The second SetPosition(150) finds the position already at 100 and reports nothing.
    EXPECT_EQ(changes, 1);
    try {
        // A minimum above the maximum of 100 is refused with this message.
        meter->SetMinValue(120);
        FAIL();
    } catch (const EGaugeException& e) {
        EXPECT_STREQ(e.what(), "Value out of range.");
    }
    meter->SetPosition(80);
    changes = 0;
    meter->SetMaxValue(50);
    // Lowering the maximum below the position 80 pulls it to 50 without firing OnChange.
    EXPECT_EQ(meter->GetPosition(), 50);
    EXPECT_EQ(changes, 0);
}

TEST_F(GaugeAngularMeterTest, AnExplicitRadiusFixesTheCentre)
{
    auto* meter = Meter();
    meter->SetRadius(50);
    meter->SetSpacing(45);
    // With an explicit radius, the scale radius is 50 − 45 = 5, and the centre sits at (radius,
    // radius) instead of at the middle of the control.
    EXPECT_EQ(meter->GetScaleRadius(), 5);
    EXPECT_EQ(meter->WDiv2(), 50);
    EXPECT_EQ(meter->HDiv2(), 50);
    const QImage face = Face(meter);
    EXPECT_TRUE(Is(face, 50, 50, clWhite)) << "the centre dot";
}

TEST_F(GaugeAngularMeterTest, CaptionLinesFollowOneAnother)
{
    auto* meter = Meter();
    meter->GetFont()->SetColor(clAqua);
    PlainText(meter);
    // Each '|' starts a new line, so the first line is empty.
    meter->SetCaption("|A|B");
    const QImage face = Face(meter);
    // An empty first line, then A, then B, centred under the hub.
    int top = -1, bottom = -1;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (Is(face, x, y, clAqua)) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    const int lineHeight = meter->GetCanvas()->TextHeight("gW");
    // The topmost aqua pixel must lie at least one line height (with 2 pixels of slack) below the
    // point 8 pixels under 250/2. This proves the empty first line took its height.
    EXPECT_GE(top, 250 / 2 + 8 + lineHeight - 2);
    // The ink spans at least one line, so B is drawn below A and not on top of it.
    EXPECT_GE(bottom - top, lineHeight - 2);
}

} // namespace
