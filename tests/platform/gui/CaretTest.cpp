// The caret: one per program, nested show and hide, drawn inverted over its
// window, gone with the window.
#include "GuiTestSupport.h"

#include "platform/gui/windows/Caret.h"
#include "platform/gui/controls/CustomControl.h"
#include "platform/gui/forms/Form.h"

using namespace guitest;

namespace {

// Only the GuiTest set-up is needed here: an initialised application and message boxes answered
// without a screen.
class CaretTest : public GuiTest {};

TEST_F(CaretTest, ShowsNestedAndDiesWithItsWindow)
{
    auto form = std::make_unique<TForm>(nullptr);
    auto* control = new TCustomControl(form.get());
    control->SetParent(form.get());
    control->SetBounds(0, 0, 100, 50);
    form->Show();
    HWND wnd = control->Handle();
    // With no caret created, showing fails and changes nothing.
    EXPECT_FALSE(ShowCaret(wnd)) << "no caret yet";
    ASSERT_TRUE(CreateCaret(wnd, nullptr, 8, 16));
    EXPECT_EQ(CaretOwner(), wnd);
    // A new caret starts hidden, and shows and hides nest: after two shows, one hide still leaves
    // it visible and only the second hides it.
    EXPECT_FALSE(CaretVisibleNow());
    EXPECT_TRUE(ShowCaret(wnd));
    EXPECT_TRUE(ShowCaret(wnd));
    EXPECT_TRUE(CaretVisibleNow());
    EXPECT_TRUE(HideCaret(wnd));
    EXPECT_TRUE(CaretVisibleNow());
    EXPECT_TRUE(HideCaret(wnd));
    EXPECT_FALSE(CaretVisibleNow());
    // The position set reads back exactly as given.
    ASSERT_TRUE(SetCaretPos(16, 8));
    TPoint p;
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.X, 16);
    EXPECT_EQ(p.Y, 8);
    // The caret belongs to the control's window, so the form's own window is refused.
    EXPECT_FALSE(ShowCaret(form->Handle())) << "another window cannot show it";
    // Freeing the owner window takes the caret with it, so there is nothing left to destroy.
    delete control;
    EXPECT_EQ(CaretOwner(), nullptr);
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretTest, IsDrawnInvertedOverTheWindow)
{
    auto form = std::make_unique<TForm>(nullptr);
    auto* control = new TCustomControl(form.get());
    control->SetParent(form.get());
    control->SetBounds(0, 0, 100, 50);
    control->SetColor(clBlack);
    form->Show();
    // Lets the black background be painted before the caret is drawn over it.
    Settle();
    HWND wnd = control->Handle();
    ASSERT_TRUE(CreateCaret(wnd, nullptr, 8, 16));
    SetCaretPos(10, 10);
    ShowCaret(wnd);
    QWidget* widget = WindowFromHandle(wnd)->Client;
    ASSERT_NE(widget, nullptr);
    QImage shot = widget->grab().toImage();
    // The 8x16 caret at (10,10) covers x 10 to 17 and y 10 to 25, so (12,12) shows black inverted
    // to white while (30,30) lies outside and stays black.
    EXPECT_EQ(shot.pixelColor(12, 12), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(Qt::black));
    DestroyCaret();
}

} // namespace
