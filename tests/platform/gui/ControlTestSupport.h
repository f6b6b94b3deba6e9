#pragma once
// What the control tests share beyond GuiTestSupport.h: forms read from
// layout text the way a window reads its layout resource, and input sent
// through the application's routing the way Qt delivers it.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/forms/Form.h"
#include "platform/rtl/LayoutText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <ostream>
#include <string>

// Qt strings in test failures as text.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace guitest {

// A form made from layout text ("object Form1: TForm ... end").
class TTextLayoutForm : public TForm {
public:
    TTextLayoutForm(TComponent* AOwner, const std::string& Text) : TForm(AOwner)
    {
        ReadFormLayout([&] { ReadComponentLayoutText(Text, this); });
    }
};

// Gives a control the focus and waits until Qt has moved it there.
inline void FocusAndWait(TWinControl* Control)
{
    Control->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == WidgetOf(Control->Handle()); }));
}

// Shows a form; making its window aligns its controls.
inline void ShowAligned(TForm* Form)
{
    Form->Show();
}

// A test whose main form is an MDI frame read from layout text.
class MdiFrameTest : public GuiTest {
protected:
    void MakeFrame(const std::string& Layout)
    {
        Frame = new TTextLayoutForm(Application, Layout);
        Frame->AfterConstruction();
        OldMain = Application->MainForm;
        Application->MainForm = Frame;
        Frame->Show();
    }
    void TearDown() override
    {
        delete Frame;
        Application->MainForm = OldMain;
        GuiTest::TearDown();
    }
    TForm* AddChild(const AnsiString& Caption)
    {
        auto* child = new TForm(Application);
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(0, 0, 200, 150);
        child->SetCaption(Caption);
        child->Show();
        Settle();
        return child;
    }
    TForm* Frame = nullptr;
    TCustomForm* OldMain = nullptr;
};

template <class T> T* Find(TComponent* Owner, const AnsiString& Name)
{
    T* found = qobject_cast<T*>(Owner->FindComponent(Name));
    EXPECT_NE(found, nullptr) << Name;
    return found;
}

// A key pressed and released on a widget, through the application's routing.
inline void PressKey(QWidget* Widget, int Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                     const QString& Text = QString())
{
    QKeyEvent press(QEvent::KeyPress, Key, Modifiers, Text);
    QCoreApplication::sendEvent(Widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Modifiers, Text);
    QCoreApplication::sendEvent(Widget, &release);
}

// A left click at a point of a widget, through the application's routing.
inline void ClickAt(QWidget* Widget, QPoint At, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                    Qt::MouseButton Button = Qt::LeftButton)
{
    const QPointF global = Widget->mapToGlobal(QPointF(At));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(At), global, Button, Button, Modifiers);
    QCoreApplication::sendEvent(Widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(At), global, Button, Qt::NoButton, Modifiers);
    QCoreApplication::sendEvent(Widget, &release);
}

} // namespace guitest
