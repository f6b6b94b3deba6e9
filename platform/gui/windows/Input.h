#pragma once
// Keyboard and mouse input between Qt and the window messages: Qt keys and
// virtual-key codes both ways, the shift state, and handing an input event
// that went through the window messages on to the Qt widget showing the
// window (an edit line types the character, a button goes down).
#include "platform/os/WinTypes.h"

#include <QEvent>
#include <QString>
#include <Qt>

class QWidget;

// The virtual key of a Qt key (letters and digits are their upper-case
// ASCII codes); 0 when there is none.
WORD VirtualKeyFromQt(int QtKey);
// The Qt key of a virtual key; Qt::Key_unknown when there is none.
int QtKeyFromVirtualKey(WORD VirtualKey);

// The shift state of the class library.
enum TShiftStateFlag : unsigned {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};
using TShiftState = unsigned;

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons = Qt::NoButton);
// The modifiers of the input event being routed (else what Qt reports now).
Qt::KeyboardModifiers CurrentModifiers();
TShiftState KeyboardShiftState();
// GetKeyState for the modifier keys and mouse buttons: negative while down.
short GetKeyState(int VirtualKey);

// The Qt input event being turned into window messages right now, and where
// Qt meant to deliver it. A window procedure that lets such a message pass to
// the widget calls ForwardInput.
class TRoutedInput {
public:
    TRoutedInput(QEvent* Event, QObject* Receiver, Qt::KeyboardModifiers Modifiers);
    ~TRoutedInput();
    TRoutedInput(const TRoutedInput&) = delete;
    TRoutedInput& operator=(const TRoutedInput&) = delete;

    QEvent* Event;
    QObject* Receiver;
    Qt::KeyboardModifiers Modifiers;
    bool Forwarded = false;

private:
    TRoutedInput* Outer;
};
TRoutedInput* CurrentInput();
// Delivers the routed mouse event to its receiver once; false when there is
// none or it went already.
bool ForwardInput();

// Sends a synthetic key event to a widget, bypassing the routing.
void SendKeyToWidget(QWidget* Widget, QEvent::Type Type, int QtKey, Qt::KeyboardModifiers Modifiers,
                     const QString& Text = QString());
// Whether the event is delivered past the routing: forwarded or synthetic,
// or sent on by a widget while it handles one. Input from the window system
// while one is delivered (a modal window opened by a forwarded click) is not.
bool DeliveringPastRouting(const QEvent* Event);
