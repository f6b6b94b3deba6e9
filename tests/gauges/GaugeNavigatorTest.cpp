// The navigator bar and the media button: layout, clicks by mouse and
// Space, what disabled buttons and moving off a button do, and the focus
// moving with the arrow keys.
#include "tests/gauges/GaugeTestSupport.h"

#include "gauges/GaugeNavigator.h"

namespace {

using gaugetest::CountColor;
using gaugetest::GaugeTest;

// The fixture records every button click in order, so tests compare the whole click history at
// once.
class GaugeNavigatorTest : public GaugeTest {
protected:
    TGaugeNavigator* Bar()
    {
        auto* bar = Place<TGaugeNavigator>();
        bar->OnButtonClick = [this](TObject*, TGaugeButtonType Button) { Clicked.push_back(Button); };
        return bar;
    }
    // The result holds the centre of R, moved dx to the right, as a mouse message's x (low word)
    // and y (high word).
    static LPARAM At(const TRect& R, int dx = 0)
    {
        return MakeLParam(WORD((R.Left + R.Right) / 2 + dx), WORD((R.Top + R.Bottom) / 2));
    }
    // The key message goes straight to the control through Perform, so keyboard focus plays no
    // part.
    void Key(TWinControl* Control, WORD Key, bool Down)
    {
        Control->Perform(Down ? WM_KEYDOWN : WM_KEYUP, Key, 0);
    }
    std::vector<TGaugeButtonType> Clicked;
};

TEST_F(GaugeNavigatorTest, TwoButtonsShareTheRowAndTheBarDropsTheRemainder)
{
    auto* bar = Bar();
    bar->GetBevel()->SetVisible(false);
    // Without the bevel the bar shrinks by 6 rows, so the buttons keep their own height.
    EXPECT_EQ(bar->GetHeight(), 25 - 6) << "the buttons keep their size when the bevel goes";
    bar->SetBounds(10, 10, 340, 25);
    bar->SetVisibleButtons(ButtonSetOf(btPlay) | ButtonSetOf(btStop));
    // Two buttons with a 1-pixel gap in 340 pixels get (340 - 1) / 2 = 169 each, and the bar trims
    // itself to 2 * 169 + 1 = 339.
    EXPECT_EQ(bar->GetButtonWidth(), 169);
    EXPECT_EQ(bar->GetWidth(), 339);
    EXPECT_EQ(bar->GetButtonRect(btStop), Bounds(170, 0, 169, 25));
    bar->SetOrientation(voVertical);
    EXPECT_EQ(bar->GetButtonHeight(), 25);
    // Stacked vertically, stop starts after play's 25 rows plus the 1-pixel gap.
    EXPECT_EQ(bar->GetButtonRect(btStop).Top, 26);
}

TEST_F(GaugeNavigatorTest, AClickNamesTheButtonOnlyWhenReleasedOnIt)
{
    auto* bar = Bar();
    const TRect play = bar->GetButtonRect(btPlay), stop = bar->GetButtonRect(btStop);
    bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(play));
    EXPECT_TRUE(bar->ButtonDown(btPlay));
    bar->Perform(WM_LBUTTONUP, 0, At(play));
    EXPECT_EQ(Clicked, (std::vector<TGaugeButtonType>{btPlay}));
    // A click also moves the keyboard focus to the clicked button.
    EXPECT_EQ(bar->GetFocusedButton(), btPlay);

    bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(play));
    bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(stop));
    // Dragging off a held button raises it while the mouse stays down.
    EXPECT_FALSE(bar->ButtonDown(btPlay));
    bar->Perform(WM_LBUTTONUP, 0, At(stop));
    EXPECT_EQ(Clicked.size(), 1u) << "released off the button: no click";

    bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(play));
    bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(stop));
    // Moving back onto play, 2 pixels off its centre, presses it again, so releasing there clicks.
    bar->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(play, 2));
    bar->Perform(WM_LBUTTONUP, 0, At(play, 2));
    EXPECT_EQ(Clicked, (std::vector<TGaugeButtonType>{btPlay, btPlay})) << "moved back on: a click";
}

TEST_F(GaugeNavigatorTest, DisabledButtonsShowGreyAndCannotBeClicked)
{
    auto* bar = Bar();
    bar->SetVisibleButtons(ButtonSetOf(btStop));
    bar->SetWidth(60);
    // The black count with stop enabled is the baseline that the disabled glyph is compared
    // against.
    const int inkEnabled = CountColor(Face(bar), clBlack);
    bar->SetEnabledButtons(AllGaugeButtons & ~ButtonSetOf(btStop));
    const QImage face = Face(bar);
    EXPECT_LT(CountColor(face, clBlack), inkEnabled) << "the stop glyph is no longer black";
    EXPECT_GT(CountColor(face, clGray), 0);
    bar->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At(bar->GetButtonRect(btStop)));
    EXPECT_FALSE(bar->ButtonDown(btStop));
    // A press on a disabled button neither holds it down nor captures the mouse, so the release
    // that follows is ignored too.
    EXPECT_FALSE(bar->MouseCapture()) << "no capture";
    bar->Perform(WM_LBUTTONUP, 0, At(bar->GetButtonRect(btStop)));
    bar->SetFocusedButton(btStop);
    Key(bar, VK_SPACE, true);
    Key(bar, VK_SPACE, false);
    EXPECT_TRUE(Clicked.empty());
}

TEST_F(GaugeNavigatorTest, ArrowsMoveTheFocusAmongVisibleButtonsAndSpaceClicks)
{
    auto* bar = Bar();
    bar->SetVisibleButtons(ButtonSetOf(btPlay) | ButtonSetOf(btStop) | ButtonSetOf(btEject));
    // After loading, the focus rests on the first visible button.
    bar->Loaded();
    EXPECT_EQ(bar->GetFocusedButton(), btPlay);
    Key(bar, VK_RIGHT, true);
    EXPECT_EQ(bar->GetFocusedButton(), btStop);
    Key(bar, VK_RIGHT, true);
    Key(bar, VK_RIGHT, true);
    EXPECT_EQ(bar->GetFocusedButton(), btEject) << "the last one keeps the focus";
    Key(bar, VK_SPACE, true);
    EXPECT_TRUE(bar->ButtonDown(btEject));
    Key(bar, VK_LEFT, true);
    // Arrows are ignored while Space holds a button down, so the focus cannot leave a pressed
    // button.
    EXPECT_EQ(bar->GetFocusedButton(), btEject) << "no move while a button is held";
    Key(bar, VK_SPACE, false);
    EXPECT_EQ(Clicked, (std::vector<TGaugeButtonType>{btEject}));
    // The bar asks for arrow keys so that dialog navigation does not take them.
    EXPECT_EQ(bar->Perform(WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(GaugeNavigatorTest, AMediaButtonClicksOnReleaseInsideAndOnSpace)
{
    // The media button follows the same rules as a bar button: release on it to click, drag off to
    // cancel, or use Space.
    auto* button = Place<TGaugeMediaButton>();
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 5));
    EXPECT_TRUE(button->GetPressed());
    button->Perform(WM_LBUTTONUP, 0, MakeLParam(10, 5));
    EXPECT_FALSE(button->GetPressed());
    EXPECT_EQ(clicks, 1);
    button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 5));
    button->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(100, 5));
    EXPECT_FALSE(button->GetPressed());
    button->Perform(WM_LBUTTONUP, 0, MakeLParam(100, 5));
    EXPECT_EQ(clicks, 1);
    button->Perform(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(button->GetPressed());
    button->Perform(WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(clicks, 2);
}

} // namespace
