// The level bar: how many segments light for a value, in which zone colour,
// from which end, its snapping to whole segments, and its events.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeLevelBar.h"

namespace {

using gaugetest::GaugeTest;
using gaugetest::Is;

class GaugeLevelBarTest : public GaugeTest {
protected:
    // A bar of 20 segments, 4 pixels thick with 1-pixel gaps.
    TGaugeLevelBar* TwentySegments(TGaugeOrientation Orientation = voVertical)
    {
        // The size along the bar is 10 pixels of frame plus 20 steps of 4 + 1, so exactly 20
        // segments fit.
        auto* bar = Place<TGaugeLevelBar>();
        bar->SetTickHeight(4);
        bar->SetSpacing(1);
        bar->SetOrientation(Orientation);
        if (Orientation == voVertical)
            bar->SetHeight(10 + 20 * 5);
        else
            bar->SetWidth(10 + 20 * 5);
        EXPECT_EQ(bar->GetSegmentCount(), 20);
        return bar;
    }
    // The colour of each segment, counted from the bottom (vertical) or the left.
    std::vector<TColor> Segments(TGaugeLevelBar* Bar)
    {
        const QImage face = Face(Bar);
        const TRect area = Bar->GetSegmentArea();
        std::vector<TColor> colours;
        for (int k = 0; k < Bar->GetSegmentCount(); ++k) {
            // Samples each segment at its middle: segment k starts k steps from the near end, e.g.
            // k = 3 at 3 × 5 + 2 = 17 pixels.
            const int along = k * Bar->GetStepSize() + Bar->GetTickHeight() / 2;
            const QRgb p = Bar->GetOrientation() == voVertical
                               ? face.pixel((area.Left + area.Right) / 2, area.Bottom - 1 - along)
                               : face.pixel(area.Left + along, (area.Top + area.Bottom) / 2);
            colours.push_back(FromQColor(QColor(p)));
        }
        return colours;
    }
    static std::vector<TColor> Expected(int Lit, bool FromTop = false)
    {
        // Zones of 20 segments with 60 and 25 per cent: 12, 5 and 3 segments.
        std::vector<TColor> v;
        for (int k = 1; k <= 20; ++k) {
            const bool on = k <= Lit;
            // Segments 1–12 are lime when lit and green when not, 13–17 yellow or olive, and 18–20
            // red or maroon.
            v.push_back(k <= 12   ? (on ? clLime : clGreen)
                        : k <= 17 ? (on ? clYellow : clOlive)
                                  : (on ? clRed : clMaroon));
        }
        if (FromTop)
            std::reverse(v.begin(), v.end());
        return v;
    }
};

TEST_F(GaugeLevelBarTest, TheSegmentsFromTheBottomLightInProportionToThePosition)
{
    auto* bar = TwentySegments();
    // Lit count is position × 20 / 100 rounded down: 99 → 19.8 → 19, 61 → 12.2 → 12, 86 → 17.2 →
    // 17.
    const std::pair<int, int> cases[] = {{0, 0}, {50, 10}, {99, 19}, {100, 20}, {61, 12}, {86, 17}};
    for (const auto& [position, lit] : cases) {
        bar->SetPosition(position);
        EXPECT_EQ(Segments(bar), Expected(lit)) << "position " << position;
    }
}

TEST_F(GaugeLevelBarTest, TopRightBarsFillFromTheOtherEndInBothDirections)
{
    auto* bar = TwentySegments();
    // A vertical top-right bar fills downwards, so its colour list is the bottom-up list reversed.
    bar->SetStyle(psTopRight);
    bar->SetPosition(50);
    EXPECT_EQ(Segments(bar), Expected(10, true));
    auto* row = TwentySegments(voHorizontal);
    row->SetPosition(50);
    // A horizontal bar fills from the left by default, and top-right turns it to fill from the
    // right.
    EXPECT_EQ(Segments(row), Expected(10));
    row->SetStyle(psTopRight);
    EXPECT_EQ(Segments(row), Expected(10, true));
}

TEST_F(GaugeLevelBarTest, TheBarSnapsToWholeSegmentsWhenItsSizeOrLayoutChanges)
{
    auto* bar = Place<TGaugeLevelBar>();
    EXPECT_EQ(bar->GetHeight(), 169) << "the frame takes 5 pixels a side, segments 2 pixels apart";
    bar->SetTickHeight(4);
    // n segments take n × 5 - 1 pixels (no gap after the last) plus the 10-pixel frame; this size
    // holds 32 of the new 5-pixel steps.
    EXPECT_EQ(bar->GetHeight(), 10 + 32 * 5 - 1);
    bar->SetHeight(200);
    // Requested sizes snap down: (200 - 10 + 1) / 5 = 38.2 gives 38 segments, 199 pixels; 113
    // gives 20 segments, 109 pixels.
    EXPECT_EQ(bar->GetHeight(), 10 + 38 * 5 - 1);
    bar->SetHeight(113);
    EXPECT_EQ(bar->GetHeight(), 109);
    const TRect before = bar->GetSegmentArea();
    // Widening the inner bevel grows the bar by the extra 4 pixels instead of taking room from the
    // segments.
    bar->GetBevel()->SetInnerWidth(4);
    EXPECT_EQ(bar->GetSegmentArea().Height(), before.Height()) << "the segments keep their room";
    EXPECT_EQ(bar->GetHeight(), 109 + 4);
    bar->SetOrientation(voHorizontal);
    EXPECT_EQ(bar->GetHeight(), 24) << "turned: width and height exchanged";
}

TEST_F(GaugeLevelBarTest, PositionsAreClampedAndTheEndsAreReported)
{
    auto* bar = TwentySegments();
    std::vector<std::string> events;
    bar->OnChange = [&](TObject*) { events.push_back("change"); };
    bar->OnMinValue = [&](TObject*) { events.push_back("min"); };
    bar->OnMaxValue = [&](TObject*) { events.push_back("max"); };
    bar->SetPosition(150);
    // Out-of-range positions are clamped; reaching an end fires OnChange followed by that end's
    // event, and setting the same value again fires nothing.
    EXPECT_EQ(bar->GetPosition(), 100);
    bar->SetPosition(150);
    bar->SetPosition(-5);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "max", "change", "min"}));
    bar->SetPosition(60);
    events.clear();
    bar->SetMaxValue(40);
    // Lowering the maximum below the position pulls the position down, which fires OnChange and
    // OnMaxValue.
    EXPECT_EQ(bar->GetPosition(), 40);
    EXPECT_EQ(events, (std::vector<std::string>{"change", "max"}));
    bar->SetMinValue(40);
    EXPECT_EQ(bar->GetMinValue(), 0) << "a minimum not below the maximum is ignored";
    bar->SetPercent1(90);
    // Out-of-bound zone percentages are reduced rather than rejected: 90 becomes 75 and then 50
    // becomes 25.
    EXPECT_EQ(bar->GetPercent1(), 75);
    bar->SetPercent2(50);
    EXPECT_EQ(bar->GetPercent2(), 25);
    bar->SetStep(15);
    bar->SetPosition(0);
    // StepIt moves the position on by one Step, from 0 to 15.
    bar->StepIt();
    EXPECT_EQ(bar->GetPosition(), 15);
}

} // namespace
