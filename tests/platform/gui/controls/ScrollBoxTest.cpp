// Scrolling controls: scroll bars appear when the children reach past the
// client area, and scrolling moves the children.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/forms/Form.h"
#include "platform/gui/stdctrls/Panel.h"

#include <QWheelEvent>

#include <memory>

namespace {

using guitest::GuiTest;

// Each test gets a borderless 200x100 scroll box on a 400x300 form, shown before any child is
// added. Child() adds a 50x20 panel to the box, owned by the form.
class ScrollBoxTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 400, 300);
        Box = new TScrollBox(Form.get());
        Box->SetParent(Form.get());
        Box->SetBorderStyle(bsNone);
        Box->SetBounds(0, 0, 200, 100);
        Form->Show();
    }
    TPanel* Child(int left, int top)
    {
        auto* p = new TPanel(Form.get());
        p->SetParent(Box);
        p->SetBounds(left, top, 50, 20);
        return p;
    }
    // The window style bits show whether a scroll bar is currently on.
    DWORD Style() { return DWORD(GetWindowLongPtr(Box->Handle(), GWL_STYLE)); }
    std::unique_ptr<TForm> Form;
    TScrollBox* Box = nullptr;
};

TEST_F(ScrollBoxTest, AChildBelowTheClientAreaBringsAVerticalScrollBar)
{
    EXPECT_FALSE(Style() & WS_VSCROLL);
    TPanel* below = Child(0, 150);
    // The range reaches the child's bottom, 150+20 = 170, which is past the 100-pixel height. The
    // vertical bar takes its width from the client area, and 50 of width still fits, so no
    // horizontal bar appears.
    EXPECT_EQ(Box->GetVertScrollBar()->GetRange(), 170);
    EXPECT_TRUE(Style() & WS_VSCROLL);
    EXPECT_FALSE(Style() & WS_HSCROLL);
    EXPECT_EQ(Box->GetClientRect(), TRect(0, 0, 200 - GetSystemMetrics(SM_CXVSCROLL), 100));
    // With the child gone, nothing reaches past 100, so the bar and its width go away.
    delete below;
    EXPECT_FALSE(Style() & WS_VSCROLL);
    EXPECT_EQ(Box->GetClientRect(), TRect(0, 0, 200, 100));
}

TEST_F(ScrollBoxTest, ScrollingMovesTheChildrenWithinTheRange)
{
    TPanel* top = Child(0, 0);
    TPanel* below = Child(0, 150);
    Box->GetVertScrollBar()->SetPosition(50);
    // Scrolling by 50 moves every child up by 50: 0 becomes -50 and 150 becomes 100.
    EXPECT_EQ(top->GetTop(), -50);
    EXPECT_EQ(below->GetTop(), 100);
    // No further than the last page.
    Box->GetVertScrollBar()->SetPosition(500);
    // The furthest position is the range less one page: 170-100 = 70. That puts the lower child at
    // 150-70 = 80.
    EXPECT_EQ(Box->GetVertScrollBar()->GetPosition(), 70);
    EXPECT_EQ(below->GetTop(), 80);
    // The user moves the scroll bar.
    SendMessageA(Box->Handle(), WM_VSCROLL, MakeWParam(SB_THUMBPOSITION, 30), 0);
    EXPECT_EQ(Box->GetVertScrollBar()->GetPosition(), 30);
    EXPECT_EQ(below->GetTop(), 120);
    SendMessageA(Box->Handle(), WM_VSCROLL, MakeWParam(SB_LINEUP, 0), 0);
    EXPECT_EQ(Box->GetVertScrollBar()->GetPosition(), 30 - Box->GetVertScrollBar()->GetIncrement());
}

TEST_F(ScrollBoxTest, ScrollInViewBringsAControlIntoTheClientArea)
{
    Child(0, 0);
    TPanel* far = Child(0, 260);
    // The far panel spans 260..280, well below the 100-pixel client area, until ScrollInView
    // scrolls it up into view.
    Box->ScrollInView(far);
    EXPECT_GE(far->GetTop(), 0);
    EXPECT_LE(far->GetTop() + far->GetHeight(), Box->GetClientRect().Bottom);
}

// A sideways wheel (a tilt wheel, a touchpad swiped across) as the window
// system delivers it scrolls three steps of the bar a notch, to the right
// for the toolkit's negative delta, also over a child that does not scroll
// itself; a wheel turned mostly up or down does not scroll across.
TEST_F(ScrollBoxTest, ASidewaysWheelScrollsAcross)
{
    TPanel* first = Child(0, 0);
    TPanel* far = Child(500, 0);
    // One notch of 120 scrolls three increments. The far child at x 500 gives the box a horizontal
    // range.
    const int step = 3 * Box->GetHorzScrollBar()->GetIncrement();
    const auto wheel = [](HWND window, QPoint angle) {
        QWidget* widget = ClientWidgetOf(window);
        const QPointF pos(5, 5);
        // Only the angle delta is given; the pixel delta stays empty.
        QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    };
    const auto position = [this] { return Box->GetHorzScrollBar()->GetPosition(); };
    wheel(Box->Handle(), QPoint(-120, 0));
    EXPECT_EQ(position(), step);
    EXPECT_EQ(far->GetLeft(), 500 - step);
    // (-120, 20) is mostly sideways, so it scrolls a further step; (-20, -120) is mostly vertical
    // and leaves the horizontal position alone.
    wheel(Box->Handle(), QPoint(-120, 20));
    EXPECT_EQ(position(), 2 * step);
    wheel(Box->Handle(), QPoint(-20, -120));
    EXPECT_EQ(position(), 2 * step);
    // A positive delta over the child panel scrolls left by one step, which shows that the wheel
    // reaches the box through a child that does not scroll.
    wheel(first->Handle(), QPoint(120, 0));
    EXPECT_EQ(position(), step);
    EXPECT_EQ(far->GetLeft(), 500 - step);
}

TEST_F(ScrollBoxTest, WithoutAutoScrollNoScrollBarAppears)
{
    // With auto scroll off, a child at 300,300, far outside the 200x100 box, brings no scroll bar.
    Box->SetAutoScroll(false);
    Child(300, 300);
    EXPECT_FALSE(Style() & (WS_VSCROLL | WS_HSCROLL));
}

} // namespace

#include "platform/gui/controls/CustomControl.h"

#include <QScrollBar>

namespace {

// A control that scrolls by itself, as a terminal does.
class TScrolled : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // The scroll code, the low word of wParam, of each WM_VSCROLL this control receives, in the
    // order received.
    std::vector<WORD> Codes;

protected:
    // WM_VSCROLL is caught before the base class, which never sees it; every other message goes on
    // unchanged.
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == WM_VSCROLL) {
            Codes.push_back(Message.WParamLo());
            return;
        }
        TCustomControl::Dispatch(Message);
    }
};

TEST_F(ScrollBoxTest, AWindowShowsAScrollBarOnRequestAndHearsItMove)
{
    auto* control = new TScrolled(Form.get());
    control->SetParent(Form.get());
    control->SetBounds(0, 120, 150, 80);
    const HWND h = control->Handle();
    ShowScrollBar(h, SB_VERT, true);
    // Showing the bar takes its width from the control's client area.
    EXPECT_EQ(control->GetClientRect(), TRect(0, 0, 150 - GetSystemMetrics(SM_CXVSCROLL), 80));
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMax = 99;
    info.nPage = 10;
    info.nPos = 5;
    // SIF_ALL sets the range, page and position together, and the GetScrollInfo call below reads
    // back what was stored.
    SetScrollInfo(h, SB_VERT, &info, true);
    SCROLLINFO back;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &back));
    EXPECT_EQ(back.nPos, 5);
    EXPECT_EQ(back.nMax, 99);
    EXPECT_EQ(back.nPage, 10u);
    auto* bar = WidgetOf(h)->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // Acting on the toolkit's own scroll bar reaches the control as WM_VSCROLL codes: a single
    // step down gives SB_LINEDOWN, and a page up gives SB_PAGEUP.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(control->Codes, (std::vector<WORD>{SB_LINEDOWN, SB_PAGEUP}));
    ShowScrollBar(h, SB_VERT, false);
    EXPECT_EQ(control->GetClientRect(), TRect(0, 0, 150, 80));
}

} // namespace
