/*
 * Gives the window classes of the Qt-based common controls a procedure that turns window messages
 * into input for the widget behind the window. Key messages become key events for the focused
 * widget inside it, printable characters become typed text, and mouse messages are passed on as
 * they came. Registration adds each class once, with that procedure unless the class supplies its
 * own. The rest maps points between a scroll area's client area and its viewport, and counts
 * nested item updates so that the view draws only after the outermost one ends.
 */
#include "platform/gui/controls/CommonControls.h"

#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/ListWindows.h"
#include "platform/gui/windows/SystemClasses.h"

#include <QAbstractScrollArea>
#include <QApplication>

namespace {

// The widget inside the window that should take a key: the focused one,
// else the one the key came to when it takes keys (an item's editor).
QWidget* KeyTarget(QWidget* widget)
{
    // The focused widget is chosen only if it is this window's widget or lies inside it, so a key
    // never reaches a widget of another window.
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == widget || widget->isAncestorOf(focus)))
        return focus;
    // Otherwise the widget that routed input reached is used, but only if it lies inside this
    // widget and can take focus.
    if (TRoutedInput* input = CurrentInput(); input && input->Receiver && input->Receiver->isWidgetType()) {
        auto* receiver = static_cast<QWidget*>(input->Receiver);
        if (widget->isAncestorOf(receiver) && receiver->focusPolicy() != Qt::NoFocus)
            return receiver;
    }
    return widget;
}

} // namespace

LRESULT CommonControlWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    QWidget* widget = w ? w->Widget.data() : nullptr;
    if (!widget)
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    switch (Msg) {
    case WM_GETDLGCODE:
        // Asking for arrows and characters stops dialog key handling from taking them before the
        // widget sees them.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
    case WM_KEYUP:
        SendKeyToWidget(KeyTarget(widget), Msg == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease,
                        QtKeyFromVirtualKey(WORD(wParam)), CurrentModifiers());
        return 0;
    case WM_CHAR: {
        const QString text = TypedTextOfMessage(Wnd, wParam);
        // Control characters below 32 are not sent as text; their keys already reached the widget
        // as key presses through WM_KEYDOWN.
        if (!text.isEmpty() && text[0].unicode() >= 32)
            SendKeyToWidget(KeyTarget(widget), QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        ForwardInput();
        return 0;
    default:
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    }
}

void RegisterCommonControlClass(const AnsiString& ClassName, TWidgetFactory Factory, WNDPROC Proc)
{
    WNDCLASS existing;
    // A class that is already registered keeps its first factory and procedure, and later calls
    // for that name change nothing.
    if (GetClassInfo(ClassName, &existing))
        return;
    RegisterSystemClasses();
    WNDCLASS wc;
    wc.lpszClassName = ClassName;
    wc.lpfnWndProc = Proc ? std::move(Proc) : WNDPROC(CommonControlWndProc);
    wc.style = CS_DBLCLKS;
    wc.hbrBackground = 15 + 1;
    wc.CreateWidget = std::move(Factory);
    RegisterSystemClass(wc);
}

QPoint ClientToViewport(QAbstractScrollArea* View, const TPoint& Point)
{
    // The offset is where the viewport sits inside the contents rect: with a 20-pixel header the
    // viewport starts at y 20, so client point (5,30) becomes viewport point (5,10).
    return QPoint(Point.X, Point.Y) -
           (View->viewport()->geometry().topLeft() - View->contentsRect().topLeft());
}

TRect ViewportToClient(QAbstractScrollArea* View, const QRect& Rect)
{
    const QRect r = Rect.translated(View->viewport()->geometry().topLeft() - View->contentsRect().topLeft());
    // QRect's right and bottom are inclusive while TRect's are exclusive, so QRect(0,0,10,5),
    // whose right() is 9, becomes TRect(0,0,10,5).
    return TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

void BeginViewUpdate(int& UpdateCount, QAbstractScrollArea* View)
{
    // Only the first of nested calls turns drawing off.
    if (UpdateCount++ == 0 && View)
        View->setUpdatesEnabled(false);
}

void EndViewUpdate(int& UpdateCount, QAbstractScrollArea* View)
{
    // An End without a matching Begin is ignored; only the call that brings the count back to zero
    // turns drawing on and repaints the viewport.
    if (UpdateCount == 0 || --UpdateCount > 0 || !View)
        return;
    View->setUpdatesEnabled(true);
    View->viewport()->update();
}
