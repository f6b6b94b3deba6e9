// Holding the user's input while the program waits inside an event: a
// control marked to take clicks takes the clicks on it, a window marked to
// take input takes all of it, every other window lets keys and clicks pass
// by, and Escape there gives the wait up; a box that comes up during the hold
// is answered, one that was up before waits too. Input is given as the window
// system gives it (spontaneous), to widgets and to windows.
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/platform/gui/TestDialog.h"

#include "platform/gui/forms/InputHold.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/windows/WindowObject.h"

#include <QAbstractButton>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>
#include <memory>

namespace {

using guitest::GuiTest;
using guitest::When;

void AsFromTheUser(QObject* receiver, QEvent& event)
{
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(receiver, &event);
}

void UserKey(QWidget* widget, int key, const QString& text = QString())
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, text);
        AsFromTheUser(widget, event);
    }
}

// A press or release of the left button at `at` (in the coordinates of
// `widget`), given to the widget or, from the window system, to its window.
void UserButton(QWidget* widget, QEvent::Type type, QPoint at, bool toTheWindow)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QObject* receiver = widget;
    QPointF local(at);
    if (toTheWindow) {
        receiver = widget->window()->windowHandle();
        local = widget->window()->mapFromGlobal(global);
    }
    QMouseEvent event(type, local, local, global, Qt::LeftButton, held, Qt::NoModifier);
    AsFromTheUser(receiver, event);
}

void UserClick(QWidget* widget, bool toTheWindow = false)
{
    const QPoint at = widget->rect().center();
    UserButton(widget, QEvent::MouseButtonPress, at, toTheWindow);
    UserButton(widget, QEvent::MouseButtonRelease, at, toTheWindow);
}

// A window with a Stop, another button and an edit, counting what reaches them.
struct TWaitingWindow {
    explicit TWaitingWindow(int left)
    {
        Form->SetBounds(left, 10, 320, 120);
        Form->SetKeyPreview(true);
        Form->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            Keys += key == VK_ESCAPE ? "Esc" : "k";
        };
        Stop->SetParent(Form.get());
        Stop->SetBounds(10, 10, 80, 25);
        Stop->OnClick = [this](TObject*) { ++Stops; };
        Other->SetParent(Form.get());
        Other->SetBounds(100, 10, 80, 25);
        Other->OnClick = [this](TObject*) { ++Others; };
        Edit->SetParent(Form.get());
        Edit->SetBounds(10, 50, 200, 25);
        Form->Show();
        guitest::Settle();
    }
    QWidget* Widget(TWinControl* control) const { return WidgetOf(control->Handle()); }

    std::unique_ptr<TForm> Form{new TForm(Application)};
    TButton* Stop = new TButton(Form.get());
    TButton* Other = new TButton(Form.get());
    TEdit* Edit = new TEdit(Form.get());
    int Stops = 0, Others = 0;
    std::string Keys;
};

using InputHoldTest = GuiTest;

TEST_F(InputHoldTest, AMarkedControlTakesItsClicksAndTheRestOfItsWindowWaits)
{
    TWaitingWindow w(10);
    TInputHold::LetClicksThrough(w.Stop);
    int escapes = 0;
    {
        TInputHold hold([&] { ++escapes; });
        for (bool toTheWindow : {false, true}) {
            SCOPED_TRACE(toTheWindow ? "through the window" : "to the widget");
            const int stops = w.Stops;
            UserClick(w.Widget(w.Stop), toTheWindow);
            EXPECT_EQ(w.Stops, stops + 1) << "the marked Stop took no click";
            UserClick(w.Widget(w.Other), toTheWindow);
            EXPECT_EQ(w.Others, 0) << "a click reached a control that waits";
        }
        UserKey(w.Widget(w.Edit), Qt::Key_X, "x");
        EXPECT_EQ(w.Edit->GetText(), "");
        EXPECT_EQ(w.Keys, "");
        // Escape gives the wait up, and goes no further.
        UserKey(w.Widget(w.Edit), Qt::Key_Escape);
        EXPECT_EQ(escapes, 1);
        EXPECT_EQ(w.Keys, "");
    }
    // The hold over, everything reaches the window again.
    UserClick(w.Widget(w.Other));
    EXPECT_EQ(w.Others, 1);
    UserKey(w.Widget(w.Edit), Qt::Key_X, "x");
    EXPECT_EQ(w.Edit->GetText(), "x");
    UserKey(w.Widget(w.Edit), Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(w.Keys, "kEsc");
}

TEST_F(InputHoldTest, AMarkedWindowTakesEverythingAndKeepsItsEscape)
{
    TWaitingWindow held(10), marked(340);
    TInputHold::LetInputThrough(marked.Form.get());
    int escapes = 0;
    TInputHold hold([&] { ++escapes; });
    UserClick(marked.Widget(marked.Other));
    UserClick(marked.Widget(marked.Other), true);
    EXPECT_EQ(marked.Others, 2);
    UserKey(marked.Widget(marked.Edit), Qt::Key_X, "x");
    EXPECT_EQ(marked.Edit->GetText(), "x");
    UserKey(marked.Widget(marked.Edit), Qt::Key_Escape);
    EXPECT_EQ(escapes, 0) << "Escape in a window that takes input gave the wait up";
    EXPECT_EQ(marked.Keys, "kEsc");
    // The other window still waits.
    UserClick(held.Widget(held.Other));
    EXPECT_EQ(held.Others, 0);
}

// The window system gives a press to the window, then to the control under
// the pointer; the release goes to the control that took the press, wherever
// the pointer is then. A release over a control that waits must still reach
// the Stop, or the Stop stays down.
TEST_F(InputHoldTest, AReleaseGoesWhereItsPressWent)
{
    TWaitingWindow w(10);
    TInputHold::LetClicksThrough(w.Stop);
    TInputHold hold;
    QWidget* stop = w.Widget(w.Stop);
    QWidget* other = w.Widget(w.Other);
    auto* button = qobject_cast<QAbstractButton*>(stop);
    ASSERT_NE(button, nullptr);
    UserButton(stop, QEvent::MouseButtonPress, stop->rect().center(), true);
    EXPECT_TRUE(button->isDown());
    UserButton(other, QEvent::MouseButtonRelease, other->rect().center(), true);
    EXPECT_FALSE(button->isDown()) << "the release stayed away from the Stop it pressed";
    EXPECT_EQ(w.Stops, 0) << "a release away from the Stop is no click";
    EXPECT_EQ(w.Others, 0);
    UserClick(stop, true);
    EXPECT_EQ(w.Stops, 1);
}

// A box that comes up during the hold is answered; one that was up when the
// hold began waits with the rest. (A click on OK gives the box its result at
// once; a box that took no click is closed all the same, so that the test ends.)
TEST_F(InputHoldTest, ABoxThatComesUpDuringTheHoldIsAnswered)
{
    std::unique_ptr<TTestDialog> box(NewForm<TTestDialog>(Application));
    auto clickOk = [&] {
        UserClick(WidgetOf(box->ButtonOK->Handle()));
        return box->GetModalResult() == mrOk;
    };
    bool answered = false;
    {
        TInputHold hold;
        When([&] { return box->GetShowing(); },
             [&] {
                 answered = clickOk();
                 box->SetModalResult(mrOk);
             });
        box->ShowModal();
    }
    EXPECT_TRUE(answered) << "a box that came up during the hold took no click";

    bool waited = false, answeredAfter = false;
    When([&] { return box->GetShowing(); },
         [&] {
             {
                 TInputHold hold;
                 waited = !clickOk();
             }
             answeredAfter = clickOk();
             box->SetModalResult(mrOk);
         });
    box->ShowModal();
    EXPECT_TRUE(waited) << "the box that was up before the hold took a click during it";
    EXPECT_TRUE(answeredAfter);
}

} // namespace
