#pragma once
// What the window and control tests share: the application object made
// once, message boxes answered without a screen, and pumping the event
// loop until something has happened.
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Application.h"
#include "tests/support/EventPump.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace guitest {

// Runs `open`, which shows a modal window and waits in its loop; once a
// window of class Window is up, `act` plays the user in it (and closes it).
template <class Window>
void InModalWindow(const std::function<void()>& open, const std::function<void(Window*)>& act)
{
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        watch.stop();
        act(window);
    });
    watch.start();
    open();
}

// Chooses `name` in a file window as a user types it into the name box, and
// accepts. QFileDialog::selectFile leaves that box as it is once the box has
// the input focus, which the window takes at a moment of its own: the window
// would then stay open with nothing chosen.
inline void ChooseInFileWindow(QFileDialog* window, const QString& name)
{
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr) << "the file window has no name box";
    box->setText(name);
    static_cast<QDialog*>(window)->accept();
}

// Runs the event loop until Done holds; a failure when it does not within
// the tests' bound against a hang.
inline ::testing::AssertionResult PumpUntil(const std::function<bool()>& Done)
{
    return testsupport::PumpUntil(Done);
}

// Runs Action once Ready holds, from inside the event loop that is running
// then (a modal window's, a wait's).
inline void When(std::function<bool()> Ready, std::function<void()> Action)
{
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [Ready, timer, Action] {
        if (!Ready())
            return;
        timer->stop();
        timer->deleteLater();
        Action();
    });
    timer->start();
}

// Lets queued work (posted messages, deferred deletes, repaints) happen.
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Real input, as Qt would deliver it from the window system: the press and
// the release of a mouse button at a point of a widget.
inline void Click(QWidget* Widget, QPoint Pos = QPoint(-1, -1), Qt::MouseButton Button = Qt::LeftButton)
{
    if (Pos == QPoint(-1, -1))
        Pos = Widget->rect().center();
    const QPointF global = Widget->mapToGlobal(QPointF(Pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(Pos), global, Button, Button, Qt::NoModifier);
    QApplication::sendEvent(Widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(Pos), global, Button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(Widget, &release);
}

inline void MouseEvent(QWidget* Widget, QEvent::Type Type, QPoint Pos, Qt::MouseButtons Buttons,
                       Qt::MouseButton Button = Qt::NoButton)
{
    const QPointF global = Widget->mapToGlobal(QPointF(Pos));
    QMouseEvent event(Type, QPointF(Pos), global, Button, Buttons, Qt::NoModifier);
    QApplication::sendEvent(Widget, &event);
}

// A key pressed and released on the widget that has the keyboard focus (or
// on Widget when given), with the text the key types.
inline void Key(int QtKey, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, const QString& Text = QString(),
                QWidget* Widget = nullptr)
{
    QWidget* target = Widget ? Widget : QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no widget has the keyboard focus";
    QKeyEvent press(QEvent::KeyPress, QtKey, Modifiers, Text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, QtKey, Modifiers, Text);
    QApplication::sendEvent(target, &release);
}

// Types the characters of Text, one key each.
inline void Type(const QString& Text, QWidget* Widget = nullptr)
{
    for (QChar c : Text) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : int(c.unicode());
        Key(c.isLetter() && c.unicode() < 128 ? key : Qt::Key_unknown, Qt::NoModifier, QString(c), Widget);
    }
}

// Every visible control that `owner` owns and whose parent shows lies inside
// its parent's client area.
inline void ExpectControlsInsideParents(TComponent* owner, const std::string& name)
{
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        auto* control = qobject_cast<TControl*>(owner->Components(i));
        if (!control || !control->GetParent() || !control->GetVisible() ||
            !control->GetParent()->GetShowing())
            continue;
        TWinControl* parent = control->GetParent();
        EXPECT_LE(control->GetLeft() + control->GetWidth(), parent->GetClientWidth())
            << name << "." << control->GetName();
        EXPECT_LE(control->GetTop() + control->GetHeight(), parent->GetClientHeight())
            << name << "." << control->GetName();
    }
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->Initialize();
        Boxes.clear();
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Boxes.push_back(request);
            return Answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxAnswerer({});
        Settle();
    }
    // Every box the code under test showed, and the answer each one gets.
    std::vector<TMessageBoxRequest> Boxes;
    int Answer = IDOK;
};

} // namespace guitest
