// The jog meter: the graduation scrolling past a fixed marker.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeJogMeter.h"

namespace {

using gaugetest::GaugeTest;
using gaugetest::Is;

class GaugeJogMeterTest : public GaugeTest {
protected:
    TGaugeJogMeter* Meter()
    {
        auto* meter = Place<TGaugeJogMeter>();
        // Equal gradient ends give a plain white ground, so black tick and red marker pixels are
        // the only ones that stand out.
        meter->SetFromColor(clWhite);
        meter->SetToColor(clWhite);
        return meter;
    }
    // The columns where long ticks (longer than the short ones) hang from the top.
    static std::vector<int> LongTicks(const QImage& Face)
    {
        // Row 12 is below the short ticks' reach, so only long ticks have black pixels there.
        std::vector<int> xs;
        for (int x = 0; x < Face.width(); ++x)
            if (Is(Face, x, 12, clBlack))
                xs.push_back(x);
        return xs;
    }
};

TEST_F(GaugeJogMeterTest, LongTicksFallOnWholeStepsAroundTheValue)
{
    auto* meter = Meter();
    meter->SetWidth(160);
    QImage face = Face(meter);
    // On a 160-pixel face the marker is the red line at x = 80, running from the top to at least
    // row 39.
    EXPECT_TRUE(Is(face, 80, 39, clRed)) << "the marker line in the middle";
    EXPECT_TRUE(Is(face, 80, 0, clRed));
    meter->GetValue()->SetVisible(false);
    face = Face(meter);
    // A window of 60 from -30 to 30: ticks at -30, -20 ... 30 (the last on the edge).
    EXPECT_EQ(LongTicks(face), (std::vector<int>{0, 27, 53, 80, 107, 133}));
    meter->GetValue()->SetValue(5);
    face = Face(meter);
    // Value 5 shifts the graduation by 5 units, about 13 pixels, so the tick for -25 lands at 13
    // and the others follow 26.67 pixels apart.
    EXPECT_EQ(LongTicks(face), (std::vector<int>{13, 40, 67, 93, 120, 147}));
}

TEST_F(GaugeJogMeterTest, NoApertureOrStepDrawsNoGraduation)
{
    auto* meter = Meter();
    meter->GetValue()->SetVisible(false);
    meter->GetScale()->SetStep(0);
    meter->GetScale()->SetSmallStep(-1);
    QImage face = Face(meter);
    EXPECT_EQ(gaugetest::CountColor(face, clBlack), 0);
    meter->GetScale()->SetStep(10);
    meter->GetScale()->SetApperture(0);
    face = Face(meter);
    // With a zero aperture, a single long tick at x = 0 is drawn.
    EXPECT_EQ(LongTicks(face), (std::vector<int>{0}));
}

TEST_F(GaugeJogMeterTest, TurningExchangesWidthAndHeight)
{
    // Placed at (20, 30); turning it vertical exchanges width and height (40 × 160) but keeps
    // Left.
    auto* meter = Place<TGaugeJogMeter>(20, 30);
    meter->SetDirection(voVertical);
    EXPECT_EQ(meter->GetWidth(), 40);
    EXPECT_EQ(meter->GetHeight(), 160);
    EXPECT_EQ(meter->GetLeft(), 20);
    const QImage face = Face(meter);
    // When vertical, the marker runs across at y = 80, half of the 160-pixel height.
    EXPECT_TRUE(Is(face, 20, 80, clRed)) << "the marker across the middle";
}

} // namespace
