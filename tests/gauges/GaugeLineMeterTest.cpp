// The straight meters: ticks, bands and markers of the line meter where
// their values put them, peak tracking and the out-of-range report, the
// logarithmic scale's refusals, and the thermometer's column reaching the
// height of its value.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeThermoMeter.h"

namespace {

using gaugetest::CountColor;
using gaugetest::GaugeTest;
using gaugetest::Is;

// The fixture builds one standard meter, and its geometry is what every pixel row in these tests
// is computed from.
class GaugeLineMeterTest : public GaugeTest {
protected:
    // A vertical meter from 0 to 100: the axis runs from y 210 (0) up to y 20 (100).
    TGaugeLineMeter* Meter()
    {
        auto* meter = Place<TGaugeLineMeter>();
        TGaugeLineMeterScale* s = meter->GetScale();
        s->SetMin(0);
        s->SetMax(100);
        s->SetStep(20);
        s->SetSmallStep(10);
        // The offset keeps 20 pixels at each end of the axis; the 190 pixels between map 0..100,
        // so 10 units take 19 pixels.
        s->SetOffset(20);
        s->SetHeightMax(14);
        s->SetHeightMin(8);
        // The set point and both peak markers are hidden so that the value marker is the only aqua
        // on the face, which lets the tests count its pixels exactly.
        for (TGaugeLiniarIndicator* m : {meter->GetSetPoint(), meter->GetPeakMin(), meter->GetPeakMax()})
            m->SetVisible(false);
        meter->GetValue()->SetShape(voLine);
        meter->GetValue()->SetColor(clAqua);
        return meter;
    }
    // Rows of a column that show Colour.
    static std::vector<int> RowsWith(const QImage& Face, int X, TColor Colour)
    {
        // The rows are scanned top to bottom, so the vector comes back in ascending order and can
        // be compared with a literal list.
        std::vector<int> rows;
        for (int y = 0; y < Face.height(); ++y)
            if (Is(Face, X, y, Colour))
                rows.push_back(y);
        return rows;
    }
};

TEST_F(GaugeLineMeterTest, MajorAndMinorTicksStandAtTheirValues)
{
    auto* meter = Meter();
    meter->GetValue()->SetVisible(false);
    meter->SetShowRegions(false);
    const QImage face = Face(meter);
    // The axis runs down the middle column, and the tick probes are offsets from it.
    const int x0 = meter->GetWidth() / 2;
    // Left of the axis (ticks after it): minor ticks reach 8 pixels, major ones 14.
    EXPECT_EQ(RowsWith(face, x0 - 5, clNavy),
              (std::vector<int>{20, 39, 58, 77, 96, 115, 134, 153, 172, 191, 210}));
    // At 11 pixels left of the axis only the 14-pixel major ticks reach, one every 20 units, or 38
    // pixels.
    EXPECT_EQ(RowsWith(face, x0 - 11, clNavy), (std::vector<int>{20, 58, 96, 134, 172, 210}));
    EXPECT_TRUE(RowsWith(face, x0 + 5, clNavy).empty()) << "nothing on the other side";
}

TEST_F(GaugeLineMeterTest, TheValueMarkerStandsAtItsValueAndOutsideValuesAtTheNearerEnd)
{
    auto* meter = Meter();
    meter->SetShowRegions(false);
    const int x0 = meter->GetWidth() / 2;
    // Each pair is a value and its row: 50 maps to 210 - 95 = 115, and 33.3 maps to 210 - 63.27,
    // which rounds to 147. Values of 150 and -20 clamp to the ends at 20 and 210.
    const std::pair<double, int> cases[] = {{50, 115}, {0, 210},   {100, 20},
                                            {150, 20}, {-20, 210}, {33.3, 147}};
    for (const auto& [value, y] : cases) {
        meter->GetValue()->SetValue(value);
        const QImage face = Face(meter);
        EXPECT_TRUE(Is(face, x0 + 5, y, clAqua)) << value;
        EXPECT_TRUE(Is(face, x0 - 7, y, clAqua)) << value;
        // The same 16 aqua pixels at every value show that the line is drawn once and keeps its
        // length, even when clamped.
        EXPECT_EQ(CountColor(face, clAqua), 16) << value;
    }
}

TEST_F(GaugeLineMeterTest, PeaksFollowTheValueAndLeavingTheRangeIsReported)
{
    auto* meter = Meter();
    int outside = 0;
    meter->OnOutofRange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, meter);
        ++outside;
    };
    meter->GetValue()->SetValue(50);
    // The peaks are set after the value so that they start apart from it at 40 and 60.
    meter->GetPeakMin()->SetValue(40);
    meter->GetPeakMax()->SetValue(60);
    meter->GetValue()->SetValue(70);
    // A value above the peak maximum drags the peak up with it; a value below the peak minimum
    // drags that peak down.
    EXPECT_EQ(meter->GetPeakMax()->GetValue(), 70);
    meter->GetValue()->SetValue(30);
    EXPECT_EQ(meter->GetPeakMin()->GetValue(), 30);
    EXPECT_EQ(outside, 0);
    meter->GetValue()->SetValue(100);
    EXPECT_EQ(outside, 0) << "exactly the maximum is inside";
    meter->GetValue()->SetValue(120);
    meter->GetValue()->SetValue(130);
    meter->GetValue()->SetValue(130);
    EXPECT_EQ(outside, 2) << "every change outside reports; an equal value is no change";
    EXPECT_EQ(meter->GetPeakMax()->GetValue(), 130) << "peaks keep the value itself";
}

TEST_F(GaugeLineMeterTest, BandsFillTheirSpanBesideTheAxis)
{
    auto* meter = Meter();
    meter->GetValue()->SetVisible(false);
    meter->GetRegion1()->SetFromValue(50);
    // The band is given from 50 to 0, and the test expects it to fill the same span either way,
    // rows 115 to 210.
    meter->GetRegion1()->SetToValue(0);
    meter->GetRegion2()->SetVisible(false);
    meter->GetRegion3()->SetFromValue(80);
    meter->GetRegion3()->SetToValue(100);
    const QImage face = Face(meter);
    // The probes sit at left + 2, 6 pixels before the axis, inside the band strip.
    const int left = meter->GetWidth() / 2 - 8;
    EXPECT_TRUE(Is(face, left + 2, 200, clYellow));
    EXPECT_TRUE(Is(face, left + 2, 120, clYellow));
    // Row 110 is above value 50, which sits at row 115, so the band stops short of it.
    EXPECT_FALSE(Is(face, left + 2, 110, clYellow));
    // Region3 covers 80..100, rows 58 up to 20, so row 30 is inside it.
    EXPECT_TRUE(Is(face, left + 2, 30, clRed));
    EXPECT_EQ(CountColor(face, clGreen), 0);
    meter->SetShowRegions(false);
    // Turning the regions off removes every band, even though the regions themselves keep their
    // values.
    EXPECT_EQ(CountColor(Face(meter), clYellow), 0);
}

TEST_F(GaugeLineMeterTest, BitmapMarkersAfterTheAxisAreMirroredToPointAtIt)
{
    auto* meter = Meter();
    meter->SetShowRegions(false);
    meter->GetValue()->SetShape(voBitmap);
    meter->GetValue()->SetValue(50);
    QImage face = Face(meter);
    const int x0 = meter->GetWidth() / 2, h = 8;
    // The arrow's point (its fifth column) lands nearest the axis.
    EXPECT_TRUE(Is(face, x0 + h - 5, 115, clBlue));
    EXPECT_FALSE(Is(face, x0 + h - 6, 115, clBlue));
    meter->GetScale()->SetPosition(voBefore);
    face = Face(meter);
    // With the scale before the axis the image flips, and the point lands at x0 - 4 while x0 - 3
    // stays clear.
    EXPECT_TRUE(Is(face, x0 - h + 4, 115, clBlue));
    EXPECT_FALSE(Is(face, x0 - h + 5, 115, clBlue));
}

TEST_F(GaugeLineMeterTest, ALogarithmicScaleRefusesNegativeBoundsAndPlacesByLogarithm)
{
    auto* meter = Meter();
    TGaugeLineMeterScale* s = meter->GetScale();
    s->SetMin(-10);
    s->SetScaleType(voLogarithmic);
    // The minimum is still -10, so the logarithmic type is refused and the scale stays linear.
    EXPECT_EQ(s->GetScaleType(), voLinear);
    s->SetMin(1);
    s->SetMax(1000);
    s->SetScaleType(voLogarithmic);
    EXPECT_EQ(s->GetScaleType(), voLogarithmic);
    // While the scale is logarithmic, non-positive bounds are refused and the old 1 and 1000 stay.
    s->SetMax(-1);
    s->SetMin(-1);
    EXPECT_EQ(s->GetMax(), 1000);
    EXPECT_EQ(s->GetMin(), 1);
    Face(meter);
    // log10(10) is 1 of log10(1000) = 3, so the value sits a third of the 190-pixel span in: 20 +
    // 63 = 83.
    EXPECT_EQ(meter->ValueToPixels(10), 20 + 190 / 3);
    // Two thirds of 190 is 126.67; the expected result 147 is 20 + 126 + 1, so the position rounds
    // up here.
    EXPECT_EQ(meter->ValueToPixels(100), 20 + 2 * 190 / 3 + 1);
}

TEST_F(GaugeLineMeterTest, TurningTheMeterExchangesItsWidthAndHeight)
{
    auto* meter = Meter();
    meter->SetDirection(voHorizontal);
    // Turning swaps the sides: the vertical meter was 90 x 230, and the horizontal one is 230 x
    // 90.
    EXPECT_EQ(meter->GetWidth(), 230);
    EXPECT_EQ(meter->GetHeight(), 90);
    meter->GetValue()->SetValue(50);
    const QImage face = Face(meter);
    // Value 50 is mid-span at x = 230 / 2 = 115, and the marker is probed 5 rows past the middle
    // row 45.
    EXPECT_TRUE(Is(face, 115, 45 + 5, clAqua));
    // Setting the same direction again must not swap the sides a second time.
    meter->SetDirection(voHorizontal);
    EXPECT_EQ(meter->GetWidth(), 230);
}

TEST_F(GaugeLineMeterTest, AMeterMadeWithoutAnOwnerStartsWithItsSampleGraduation)
{
    // A meter made with a null owner starts with a sample graduation up to 150, while one made
    // through Place starts at a maximum of 0.
    std::unique_ptr<TGaugeLineMeter> loose(new TGaugeLineMeter(nullptr));
    EXPECT_EQ(loose->GetScale()->GetMax(), 150);
    EXPECT_EQ(loose->GetRegion3()->GetToValue(), 150);
    auto* owned = Place<TGaugeLineMeter>();
    EXPECT_EQ(owned->GetScale()->GetMax(), 0);
}

class GaugeThermoMeterTest : public GaugeTest {
protected:
    TGaugeThermoMeter* Thermometer()
    {
        auto* t = Place<TGaugeThermoMeter>();
        // An offset of 21 leaves 230 - 42 = 188 pixels of tube for the scale span, and hiding the
        // value marker leaves only the column colours to probe.
        t->GetScale()->SetOffset(21);
        t->GetValue()->SetVisible(false);
        return t;
    }
};

TEST_F(GaugeThermoMeterTest, TheColumnReachesTheHeightOfTheValue)
{
    auto* t = Thermometer();
    // The probes assume an 8-pixel tube, so a different width ends the test here.
    ASSERT_EQ(t->TubeWidth(), 8);
    t->GetValue()->SetValue(0);
    // At value 0 the tube shows its empty colour, maroon, near the bottom.
    EXPECT_TRUE(Is(Face(t), t->TubeCentre(), 200, clMaroon)) << "an empty tube";
    for (double value : {30.0, 50.0, 100.0, 130.0}) {
        t->GetValue()->SetValue(value);
        const QImage face = Face(t);
        const int x = t->TubeCentre();
        // The axis runs from y 209 (0) up to y 21 (100).
        const int top = 230 - (21 + int(std::nearbyint(std::min(value, 100.0) * 188 / 100)));
        EXPECT_TRUE(Is(face, x, top + 1, clRed)) << value;
        EXPECT_TRUE(Is(face, x, 230 - 21 - 1, clRed)) << value;
        if (value < 100) {
            // A full tube has no empty part above the column, so the check runs only below 100.
            EXPECT_TRUE(Is(face, x, top - 5, clMaroon)) << value;
        }
        // The column is solid from its top down to the bulb.
        int firstRed = -1;
        // The scan from the top of the axis stops at the first red row, which must be within 4 of
        // the computed top.
        for (int y = 21; y < 209 && firstRed < 0; ++y)
            if (Is(face, x, y, clRed))
                firstRed = y;
        EXPECT_NEAR(firstRed, top, 4) << value;
    }
}

TEST_F(GaugeThermoMeterTest, AValueBelowTheScaleFillsNothingAndOneAboveItFillsTheWholeTube)
{
    // The scale and the value of the diagnostics window before its first reading.
    auto* t = Thermometer();
    t->GetScale()->SetMin(-10);
    t->GetScale()->SetMax(70);
    const int x = t->TubeCentre(), top = 21, bottom = 230 - 21;
    // The tube's pixels of each colour, from the Max end down to the Min end.
    auto tube = [&](TColor colour) {
        const QImage face = Face(t);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            n += Is(face, x, y, colour);
        return n;
    };
    // A value at the minimum, -10, counts as empty just like values below it. The maroon check
    // allows 2 rows short of the full 188.
    for (double below : {-20.0, -10.0, -1e9}) {
        t->GetValue()->SetValue(below);
        EXPECT_EQ(tube(clRed), 0) << below;
        EXPECT_GE(tube(clMaroon), bottom - top - 2) << below;
    }
    // A value at the maximum, 70, already fills the whole tube, and larger values fill no more.
    for (double above : {70.0, 85.0, 1e9}) {
        t->GetValue()->SetValue(above);
        EXPECT_EQ(tube(clMaroon), 0) << above;
        EXPECT_GE(tube(clRed), bottom - top - 2) << above;
    }
}

TEST_F(GaugeThermoMeterTest, AHorizontalColumnGrowsFromTheLeft)
{
    auto* t = Thermometer();
    t->SetDirection(voHorizontal);
    t->GetValue()->SetValue(50);
    const QImage face = Face(t);
    const int y = t->TubeCentre();
    // Horizontally the column grows from x = 21, and value 50 ends at 21 + 94 = 115. The probes
    // sit 6 pixels on either side of that end.
    const int end = 21 + int(std::nearbyint(50 * (230 - 42) / 100.0));
    EXPECT_TRUE(Is(face, end - 6, y, clRed));
    EXPECT_TRUE(Is(face, end + 6, y, clMaroon));
}

TEST_F(GaugeThermoMeterTest, TheBulbIsDrawnEvenWithoutTheScale)
{
    auto* t = Thermometer();
    t->GetScale()->SetVisible(false);
    const QImage face = Face(t);
    // The bulb sits near the bottom at (50, 220) and is still drawn red, even though the tube with
    // its maroon is gone.
    EXPECT_TRUE(Is(face, 50, 230 - 10, clRed)) << "the bulb";
    EXPECT_FALSE(Is(face, t->TubeCentre(), 100, clMaroon)) << "no tube";
}

} // namespace
