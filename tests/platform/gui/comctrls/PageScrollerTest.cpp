/*
 * Tests a page scroller that holds one control and moves it with two arrow buttons. The fixture
 * puts a 150×40 scroller on a form and makes a 400×30 panel that has not yet been given to it.
 * Each test hands the panel over with SetControl. It then checks the panel's bounds, the scroll
 * position and its limits, the button states, and the Qt tool buttons named "First" and "Last"
 * under the scroller's window.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/PageScroller.h"
#include "platform/gui/stdctrls/Panel.h"

#include <QToolButton>

namespace {

using guitest::GuiTest;

class PageScrollerTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 400, 300);
        Pager = new TPageScroller(Form);
        Pager->SetParent(Form);
        Pager->SetBounds(10, 10, 150, 40);
        Strip = new TPanel(Form);
        Strip->SetBounds(0, 0, 400, 30);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    // The buttons are found by object name, "First" or "Last".
    QToolButton* Button(const char* Name) { return WidgetOf(Pager->Handle())->findChild<QToolButton*>(Name); }
    TForm* Form = nullptr;
    TPageScroller* Pager = nullptr;
    TPanel* Strip = nullptr;
};

TEST_F(PageScrollerTest, ButtonsScrollAWideControlBetweenItsEnds)
{
    Pager->SetControl(Strip);
    Form->Show();
    // SetControl reparents the panel onto the scroller.
    EXPECT_EQ(Strip->GetParent(), Pager);
    // The strip's own width stays; its height is the scroller's.
    EXPECT_EQ(Strip->GetWidth(), 400);
    EXPECT_EQ(Strip->GetHeight(), Pager->GetClientHeight());
    // 400 wide in 150 less two 12-pixel buttons.
    EXPECT_EQ(Pager->MaxPosition(), 400 - (150 - 24));
    // At position 0 the strip starts just right of the 12-pixel first button.
    EXPECT_EQ(Strip->GetLeft(), 12);
    EXPECT_EQ(Pager->GetButtonState(TPageScroller::sbFirst), TPageScroller::bsGrayed);
    EXPECT_EQ(Pager->GetButtonState(TPageScroller::sbLast), TPageScroller::bsNormal);
    ASSERT_NE(Button("Last"), nullptr);
    EXPECT_TRUE(Button("Last")->isVisibleTo(WidgetOf(Pager->Handle())));
    EXPECT_FALSE(Button("First")->isEnabled());

    Button("Last")->click();
    // With no OnScroll handler one press moves 12, so the strip's left becomes 12 - 12 = 0.
    EXPECT_EQ(Pager->GetPosition(), 12);
    EXPECT_EQ(Strip->GetLeft(), 0);
    EXPECT_TRUE(Button("First")->isEnabled());
    // OnScroll decides how far a press goes.
    std::vector<TPageScroller::TPageScrollerOrientation> seen;
    Pager->OnScroll = [&](TObject*, TShiftState, int, int, TPageScroller::TPageScrollerOrientation O,
                          int& Delta) {
        seen.push_back(O);
        // The Delta set here replaces the step: 12 + 100 = 112.
        Delta = 100;
    };
    Pager->ScrollBy(TPageScroller::sbLast);
    EXPECT_EQ(Pager->GetPosition(), 112);
    EXPECT_EQ(seen, std::vector{TPageScroller::soHorizontal});
    // Never past either end.
    Pager->ScrollBy(TPageScroller::sbLast);
    Pager->ScrollBy(TPageScroller::sbLast);
    // Two more steps would reach 312, so the position is clamped at 274. The left edge is 12 - 274
    // = -262, and the right edge is -262 + 400 = 138.
    EXPECT_EQ(Pager->GetPosition(), 274);
    EXPECT_EQ(Strip->GetLeft() + Strip->GetWidth(), 150 - 12);
    EXPECT_EQ(Pager->GetButtonState(TPageScroller::sbLast), TPageScroller::bsGrayed);
    Pager->SetPosition(-30);
    // A negative position is clamped up to 0.
    EXPECT_EQ(Pager->GetPosition(), 0);
}

TEST_F(PageScrollerTest, AControlThatFitsHasNoButtonsUntilItGrows)
{
    Strip->SetWidth(100);
    Pager->SetControl(Strip);
    Pager->SetMargin(3);
    Form->Show();
    EXPECT_EQ(Pager->GetButtonState(TPageScroller::sbFirst), TPageScroller::bsInvisible);
    EXPECT_FALSE(Button("First")->isVisibleTo(WidgetOf(Pager->Handle())));
    EXPECT_EQ(Strip->GetLeft(), 3);
    EXPECT_EQ(Strip->GetTop(), 3);
    // A margin of 3 insets the left and top by 3 and takes 6 off the height.
    EXPECT_EQ(Strip->GetHeight(), Pager->GetClientHeight() - 6);
    Pager->SetPosition(50);
    // The 100-wide strip fits, so the maximum is 0 and 50 is clamped to it.
    EXPECT_EQ(Pager->GetPosition(), 0);
    // Growing the control brings the buttons.
    Strip->SetWidth(300);
    EXPECT_EQ(Pager->GetButtonState(TPageScroller::sbLast), TPageScroller::bsNormal);
    EXPECT_TRUE(Button("Last")->isVisibleTo(WidgetOf(Pager->Handle())));
    // Resizing the strip alone brings the buttons back, with no call on the scroller.
    EXPECT_EQ(Strip->GetLeft(), 3 + 12);
    // And a control that goes leaves the scroller empty.
    delete Strip;
    Strip = nullptr;
    EXPECT_EQ(Pager->GetControl(), nullptr);
    EXPECT_EQ(Pager->GetButtonState(TPageScroller::sbLast), TPageScroller::bsInvisible);
}

TEST_F(PageScrollerTest, AVerticalScrollerMovesATallControl)
{
    Pager->SetBounds(10, 10, 40, 150);
    Pager->SetOrientation(TPageScroller::soVertical);
    Strip->SetBounds(0, 0, 30, 500);
    Pager->SetControl(Strip);
    Form->Show();
    EXPECT_EQ(Strip->GetWidth(), Pager->GetClientWidth());
    EXPECT_EQ(Strip->GetHeight(), 500);
    EXPECT_EQ(Strip->GetTop(), 12);
    EXPECT_EQ(Button("First")->arrowType(), Qt::UpArrow);
    Pager->SetButtonSize(20);
    Pager->ScrollBy(TPageScroller::sbLast);
    // After SetButtonSize(20) one step is 20, so the top is 20 - 20 = 0.
    EXPECT_EQ(Pager->GetPosition(), 20);
    EXPECT_EQ(Strip->GetTop(), 0);
    // 500 - (150 - 40) = 390, with the two buttons now 20 pixels each.
    EXPECT_EQ(Pager->MaxPosition(), 500 - (150 - 40));
}

} // namespace
