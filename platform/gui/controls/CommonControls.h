#pragma once
// What the common controls built on Qt widgets share: a window class whose
// procedure hands the user's input on to the widget (the mouse as it came,
// keys as key events), and a safe way for the widget to tell its control
// about a change.
#include "platform/gui/controls/WinControl.h"

class QAbstractScrollArea;

// Registers a window class once; its windows are Factory's widgets. A class
// with messages of its own gives its procedure, which leaves the rest to
// CommonControlWndProc.
void RegisterCommonControlClass(const AnsiString& ClassName, TWidgetFactory Factory, WNDPROC Proc = {});
LRESULT CommonControlWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Runs F(control) for the control of a window when it is a T that is not
// on its way out; what F raises is shown by the application.
template <class T, class F> void WithControl(HWND Window, F&& f)
{
    auto* control = dynamic_cast<T*>(FindControl(Window));
    if (!control || (control->ComponentState & csDestroying))
        return;
    try {
        f(control);
    } catch (...) {
        ApplicationHandleException(control);
    }
}

// A client point of a scrolling view (its header, if any, is inside its
// client area) in the coordinates of its rows, and back.
QPoint ClientToViewport(QAbstractScrollArea* View, const TPoint& Point);
TRect ViewportToClient(QAbstractScrollArea* View, const QRect& Rect);

// Updates of a view's items: the view draws nothing until the last ends.
void BeginViewUpdate(int& UpdateCount, QAbstractScrollArea* View);
void EndViewUpdate(int& UpdateCount, QAbstractScrollArea* View);

// What an event handler that may refuse says (true without a handler).
template <class E, class... A> bool AskAllowed(const E& Event, A... Args)
{
    bool allow = true;
    if (Event)
        Event(Args..., allow);
    return allow;
}
