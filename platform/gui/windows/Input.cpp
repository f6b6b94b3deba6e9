/*
 * Maps between Qt key codes and virtual keys, reports modifier and button state, and tracks the Qt
 * input event currently being turned into window messages. TRoutedInput objects form a per-thread
 * stack through Outer, with Routed pointing at the innermost. CurrentModifiers prefers that
 * event's modifiers over Qt's live ones. ForwardInput and SendKeyToWidget deliver events through
 * SendPastRouting, which keeps each event on Forwarding for the time of its delivery.
 * DeliveringPastRouting consults that list so the routing can let those events through.
 */
#include "platform/gui/windows/Input.h"

#include "platform/gui/windows/Keyboard.h"

#include "platform/gui/windows/Messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Pairs of Qt key and virtual key. Several Qt keys share one virtual key (Tab and Backtab, Return
// and Enter, Plus and Equal); going from virtual key to Qt, the first pair listed wins.
constexpr std::pair<int, WORD> KeyTable[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
};

// The events delivered past the routing now, innermost last.
thread_local std::vector<const QEvent*> Forwarding;
// The innermost TRoutedInput alive on this thread, or null.
thread_local TRoutedInput* Routed = nullptr;

// Delivers an event past the routing.
void SendPastRouting(QObject* Receiver, QEvent* Event)
{
    // Taken off again however the delivery ends, an exception included.
    struct TForwarded {
        explicit TForwarded(const QEvent* Event) { Forwarding.push_back(Event); }
        ~TForwarded() { Forwarding.pop_back(); }
    } forwarded(Event);
    QApplication::sendEvent(Receiver, Event);
}

} // namespace

WORD VirtualKeyFromQt(int QtKey)
{
    // Qt's letter and digit codes equal their upper-case ASCII values, as the virtual keys do, so
    // they pass through unchanged.
    if ((QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) || (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9))
        return WORD(QtKey);
    // The F keys are contiguous in both code sets: Qt::Key_F5 gives VK_F1 + 4.
    if (QtKey >= Qt::Key_F1 && QtKey <= Qt::Key_F24)
        return WORD(VK_F1 + (QtKey - Qt::Key_F1));
    for (const auto& [qt, vk] : KeyTable)
        if (qt == QtKey)
            return vk;
    return 0;
}

int QtKeyFromVirtualKey(WORD VirtualKey)
{
    if ((VirtualKey >= 'A' && VirtualKey <= 'Z') || (VirtualKey >= '0' && VirtualKey <= '9'))
        return int(VirtualKey);
    if (VirtualKey >= VK_F1 && VirtualKey <= VK_F24)
        return Qt::Key_F1 + (VirtualKey - VK_F1);
    // Numpad digits become the plain digit keys, so mapping the result back to a virtual key
    // yields '0' to '9', not the numpad keys.
    if (VirtualKey >= VK_NUMPAD0 && VirtualKey <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (VirtualKey - VK_NUMPAD0);
    for (const auto& [qt, vk] : KeyTable)
        if (vk == VirtualKey)
            return qt;
    return Qt::Key_unknown;
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers Modifiers, Qt::MouseButtons Buttons)
{
    TShiftState s = 0;
    if (Modifiers & Qt::ShiftModifier)
        s |= ssShift;
    if (Modifiers & Qt::AltModifier)
        s |= ssAlt;
    if (Modifiers & Qt::ControlModifier)
        s |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        s |= ssLeft;
    if (Buttons & Qt::RightButton)
        s |= ssRight;
    if (Buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

Qt::KeyboardModifiers CurrentModifiers()
{
    return Routed ? Routed->Modifiers : QApplication::keyboardModifiers();
}

TShiftState KeyboardShiftState()
{
    return ShiftStateFromQt(CurrentModifiers());
}

short GetKeyState(int VirtualKey)
{
    const Qt::KeyboardModifiers m = CurrentModifiers();
    const Qt::MouseButtons b = QApplication::mouseButtons();
    bool down = false;
    switch (VirtualKey) {
    case VK_SHIFT:
        down = m & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = m & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = m & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        down = b & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        down = b & Qt::RightButton;
        break;
    case VK_MBUTTON:
        down = b & Qt::MiddleButton;
        break;
    default:
        break;
    }
    // A key set down with SetKeyboardState counts as down even when Qt reports it up.
    if (KeyPretendedDown(VirtualKey))
        down = true;
    return down ? short(-128) : short(0);
}

// Pushes itself, keeping the previous innermost in Outer for the destructor to restore, so
// instances must end in reverse order of creation, as scoped objects do.
TRoutedInput::TRoutedInput(QEvent* event, QObject* receiver, Qt::KeyboardModifiers modifiers)
    : Event(event), Receiver(receiver), Modifiers(modifiers), Outer(Routed)
{
    Routed = this;
}

TRoutedInput::~TRoutedInput()
{
    Routed = Outer;
}

TRoutedInput* CurrentInput()
{
    return Routed;
}

bool ForwardInput()
{
    // Each routed event is forwarded at most once, and only when a receiver is known.
    if (!Routed || Routed->Forwarded || !Routed->Receiver)
        return false;
    // The flag is set before sending, so a nested ForwardInput during the delivery does not send
    // the event again.
    Routed->Forwarded = true;
    SendPastRouting(Routed->Receiver, Routed->Event);
    return true;
}

void SendKeyToWidget(QWidget* Widget, QEvent::Type Type, int QtKey, Qt::KeyboardModifiers Modifiers,
                     const QString& Text)
{
    if (!Widget)
        return;
    // The event lives on the stack; sendEvent delivers it synchronously, so it is done with before
    // this returns.
    QKeyEvent event(Type, QtKey, Modifiers, Text);
    SendPastRouting(Widget, &event);
}

bool DeliveringPastRouting(const QEvent* Event)
{
    // What the widget's own handling sends on is its business too; what the
    // window system gives meanwhile (in a modal loop the delivered click
    // opened) is the user's next input, routed as any.
    if (Forwarding.empty())
        return false;
    // During a forwarding, events Qt makes itself count as past the routing. A spontaneous event
    // counts only when it is one of those being forwarded.
    return !Event->spontaneous() ||
           std::find(Forwarding.begin(), Forwarding.end(), Event) != Forwarding.end();
}
