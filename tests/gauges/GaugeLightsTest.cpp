// Lamps and LEDs: which lamps show where and lit or not, LED images in their
// palette, and the user LED's gradient and events.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeLeds.h"
#include "gauges/GaugeLights.h"

namespace {

using gaugetest::CountColor;
using gaugetest::GaugeTest;
using gaugetest::Is;

// The fixture adds nothing of its own; Place, Face and the pixel checks all come from GaugeTest,
// so each test starts from the shared setup.
class GaugeLightsTest : public GaugeTest {};

TEST_F(GaugeLightsTest, VisibleLampsStandSideBySideCentredAndLightWhenOn)
{
    auto* lights = Place<TGaugeLights>();
    lights->SetLedsVisible(TGaugeLights::lsGreen | TGaugeLights::lsRed);
    lights->SetLedState(TGaugeLights::lsGreen | TGaugeLights::lsRed | TGaugeLights::lsYellow);
    // The probe columns below assume 17-pixel lamps, so a different width stops the test here
    // instead of giving misleading pixel failures.
    ASSERT_EQ(lights->GetLampWidth(), 17);
    QImage face = Face(lights);
    // Every lamp probe uses the row (45 - 7) / 2 + 3 = 22.
    const int y = (45 - 7) / 2 + 3;
    // Two 17-pixel lamps 5 apart from x = (80 - 39) / 2 = 20: green, then red.
    EXPECT_TRUE(Is(face, 20 + 8, y, clLime));
    // The red lamp starts at 20 + 17 + 5 = 42, and + 8 is its middle column, as it is for the
    // green lamp at 20.
    EXPECT_TRUE(Is(face, 42 + 8, y, clRed));
    EXPECT_EQ(CountColor(face, clYellow), 0) << "a hidden lamp shows nothing, lit or not";
    // Column 10 lies left of the first lamp at 20, so it must still show the black background.
    EXPECT_TRUE(Is(face, 10, y, clBlack));
    // With red-to-green order the two visible lamps trade places: green now sits in the slot at
    // 42.
    lights->SetOrder(TGaugeLights::loRedToGreen);
    lights->SetLedState(TGaugeLights::lsGreen);
    face = Face(lights);
    EXPECT_TRUE(Is(face, 42 + 8, y, clLime));
    EXPECT_FALSE(Is(face, 20 + 8, y, clRed)) << "the red lamp is off";
}

TEST_F(GaugeLightsTest, AColumnOfLampsAndItsChangeEvent)
{
    auto* lights = Place<TGaugeLights>();
    int changes = 0;
    lights->OnChange = [&](TObject*) { ++changes; };
    lights->SetOrientation(voVertical);
    lights->SetHeight(60);
    lights->SetLedType(TGaugeLights::ltGlassRounded);
    lights->SetLedState(TGaugeLights::lsYellow);
    // Orientation, height, lamp type and two equal state calls leave the count at 1, so only the
    // first state change fires OnChange.
    lights->SetLedState(TGaugeLights::lsYellow);
    EXPECT_EQ(changes, 1);
    const QImage face = Face(lights);
    // Three 13-pixel lamps 5 apart from y = (60 - 49) / 2 = 5.
    EXPECT_TRUE(Is(face, 40, 5 + 18 + 6, clYellow));
    // Row 11 is the middle of the first slot. Only yellow is on, so green is not lit there.
    EXPECT_FALSE(Is(face, 40, 5 + 6, clLime));
}

TEST_F(GaugeLightsTest, AnLedShowsItsHalfInThePalettesColour)
{
    auto* led = Place<TGaugeLed>();
    led->GetPalette()->SetLow(clNavy);
    led->GetPalette()->SetHigh(clAqua);
    QImage face = Face(led);
    // Before SetActive the LED is drawn in the palette's Low colour only, and High never appears.
    EXPECT_GT(CountColor(face, clNavy), 20);
    EXPECT_EQ(CountColor(face, clAqua), 0);
    int changes = 0;
    led->OnChange = [&](TObject*) { ++changes; };
    led->SetActive(true);
    face = Face(led);
    EXPECT_GT(CountColor(face, clAqua), 20);
    EXPECT_EQ(CountColor(face, clNavy), 0);
    // The image stays 9 pixels wide whatever the state.
    EXPECT_EQ(led->GetImageRect().Width(), 9);
    // OnChange was attached after the palette calls, so this single count comes from SetActive
    // alone.
    EXPECT_EQ(changes, 1);
    led->SetWidth(80);
    led->SetCaption("On");
    Face(led);
    EXPECT_LT(led->GetImageRect().Right, led->GetTextRect().Left) << "the image left of the caption";
}

TEST_F(GaugeLightsTest, AUserLedPaintsAGradientOrLeavesItToItsOwner)
{
    auto* led = Place<TGaugeUserLed>();
    led->SetHeight(20);
    int changes = 0;
    led->OnChange = [&](TObject*) { ++changes; };
    // Setting false on a fresh user LED fires nothing, so a call that leaves the state as it was
    // is not a change.
    led->SetActive(false);
    EXPECT_EQ(changes, 0);
    led->SetActive(true);
    EXPECT_EQ(changes, 1);
    QImage face = Face(led);
    // Inside the bevel (3 pixels a side) 14 rows run from High1 toward High2.
    ASSERT_EQ(led->GetBevel()->FrameWidth(), 3);
    EXPECT_TRUE(Is(face, 10, 3, clRed)) << "High1 at the top";
    // Row 16 is step 13 of 14, and integer division gives red 255 - 3315 / 14 = 255 - 236 = 19.
    EXPECT_TRUE(Is(face, 10, 16, TColor(RGB(255 - 255 * 13 / 14, 0, 0)))) << "toward High2 at the bottom";
    bool drawn = false;
    led->SetDrawStyle(dsOwnerDraw);
    led->OnDraw = [&](TObject*, TCanvas* C, const TRect& R) {
        // The owner is handed the whole 20 x 20 control rectangle, not the area inside the bevel.
        drawn = R == TRect(0, 0, 20, 20);
        C->Brush->SetColor(clBlue);
        C->FillRect(TRect(0, 0, 5, 5));
    };
    face = Face(led);
    EXPECT_TRUE(drawn);
    // Pixel (2, 2) lies inside the 3-pixel frame, so blue there shows that the owner's drawing
    // replaces both the bevel and the gradient.
    EXPECT_TRUE(Is(face, 2, 2, clBlue));
}

} // namespace
