// Where a window opens: wholly on the screen it opens on, whatever a layout,
// a stored setting or a layout grown for its texts asked for. The
// diagnostics window once reopened 1439 pixels wide at x = -79, its close
// button off the screen.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "platform/gui/forms/Form.h"
#include "platform/gui/forms/Screen.h"

#include <climits>

using namespace diagtest;

namespace {

TEST(WindowPlacement, StoredPlacesAndSizesAreKeptWithinTheArea)
{
    const TRect area(0, 0, 1280, 1000);
    struct TCase {
        long long Left, Top, Width, Height;
        TRect Placed;
    };
    const TCase cases[] = {
        {100, 50, 800, 600, {100, 50, 900, 650}},  // fits: stays
        {-79, 20, 1439, 700, {0, 20, 1280, 720}},  // wider than the screen
        {-79, 0, 2147483647, -5, {0, 0, 1280, 1}}, // stored nonsense
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, {0, 0, 1280, 1000}},
        {INT_MIN, INT_MIN, 0, 0, {0, 0, 1, 1}},
        {1200, 900, 300, 200, {980, 800, 1280, 1000}}, // runs off the right and bottom
        {-5000, -5000, 300, 200, {0, 0, 300, 200}},    // off the left and top
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(KeepWithinArea(c.Left, c.Top, c.Width, c.Height, area), c.Placed)
            << c.Left << "," << c.Top << " " << c.Width << "x" << c.Height;
    }
    // An area that does not start at 0 (a second screen, a panel on top).
    EXPECT_EQ(KeepWithinArea(0, 0, 500, 400, TRect(1280, 30, 2560, 1000)), TRect(1280, 30, 1780, 430));
}

class PlacedWindow : public DiagnosticsTest {};

TEST_F(PlacedWindow, EveryKindOfFormOpensWithinItsScreen)
{
    // Stored places and sizes as absurd as an INI file can hold them.
    struct TStored {
        int Left, Top, Width, Height;
        TPosition Position;
    };
    const TStored stored[] = {{-79, 0, 2147483647, -5, poDesigned},
                              {-79, 10, 1439, 640, poScreenCenter},
                              {5000, 5000, 300, 200, poDesigned},
                              {0, 0, 100000, 100000, poMainFormCenter},
                              {-2147483647, -2147483647, 400, 300, poDefault}};
    for (const TStored& s : stored) {
        TForm form(nullptr);
        form.SetPosition(s.Position);
        form.SetBounds(s.Left, s.Top, s.Width, s.Height);
        form.Show();
        guitest::Settle();
        const TRect area = ScreenAreaFor(form.GetLeft(), form.GetTop(), form.GetWidth(), form.GetHeight());
        EXPECT_GE(form.GetLeft(), area.Left) << s.Left;
        EXPECT_GE(form.GetTop(), area.Top) << s.Top;
        EXPECT_GT(form.GetWidth(), 0);
        EXPECT_GT(form.GetHeight(), 0);
        EXPECT_LE(form.GetLeft() + form.GetWidth(), area.Right) << s.Width;
        EXPECT_LE(form.GetTop() + form.GetHeight(), area.Bottom) << s.Height;
        form.Hide();
    }

    // The diagnostics window grown wider than the screen comes back whole.
    Window->Hide();
    Window->SetBounds(-79, 0, 1439, 628);
    Window->Show();
    guitest::Settle();
    const TRect area =
        ScreenAreaFor(Window->GetLeft(), Window->GetTop(), Window->GetWidth(), Window->GetHeight());
    EXPECT_GE(Window->GetLeft(), area.Left);
    EXPECT_LE(Window->GetLeft() + Window->GetWidth(), area.Right);
    EXPECT_LE(Window->GetTop() + Window->GetHeight(), area.Bottom);
}

} // namespace
