/*
 * DialogMessage checks that a message is meant for the dialog or one of its descendants. It then
 * asks the target control through WM_GETDLGCODE which keys it wants, and handles the others
 * itself. Tab moves focus through GetNextDlgTabItem, Enter presses the default button or IDOK, and
 * Escape presses IDCANCEL, each by sending WM_COMMAND to the dialog. Controls are ordered by a
 * depth-first walk of each window's Children list. The wide and ANSI entry points share this
 * handling.
 */
#include "platform/gui/windows/DialogMessages.h"

#include "platform/gui/windows/Input.h"

#include <algorithm>

namespace {

// The dialog's controls in the order they were made (the tab order).
std::vector<HWND> DialogControls(HWND Dlg)
{
    std::vector<HWND> controls;
    const TWindowObject* dialog = WindowFromHandle(Dlg);
    if (!dialog)
        return controls;
    // Each child comes before its own descendants, which makes the walk depth-first.
    for (HWND child : dialog->Children) {
        controls.push_back(child);
        const std::vector<HWND> inner = DialogControls(child);
        controls.insert(controls.end(), inner.begin(), inner.end());
    }
    return controls;
}

bool TakesTab(HWND Wnd)
{
    // A control takes focus by Tab only when it has WS_TABSTOP and is both visible and enabled.
    return (GetWindowLongPtr(Wnd, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd);
}

// The button that answers Enter: the default push button, else IDOK.
HWND DefaultButton(HWND Dlg)
{
    HWND ok = nullptr;
    for (HWND c : DialogControls(Dlg)) {
        // The class name is accepted in both spellings.
        if (GetWindowClassName(c) != "BUTTON" && GetWindowClassName(c) != "Button")
            continue;
        // The first default push button wins; otherwise the last button with the id IDOK is used.
        if ((GetWindowLongPtr(c, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return c;
        if (GetWindowLongPtr(c, GWL_ID) == IDOK)
            ok = c;
    }
    return ok;
}

HWND ButtonWithId(HWND Dlg, int Id)
{
    for (HWND c : DialogControls(Dlg))
        if (GetWindowLongPtr(c, GWL_ID) == Id)
            return c;
    return nullptr;
}

// Presses a button of the dialog as a click would: the dialog gets its
// WM_COMMAND. A disabled button does nothing.
void Press(HWND Dlg, HWND Button, int Id)
{
    if (Button && !IsWindowEnabled(Button))
        return;
    ::SendMessage(Dlg, WM_COMMAND, MakeWParam(WORD(Id), BN_CLICKED), LPARAM(Button));
}

BOOL DialogMessage(HWND Dlg, MSG* Msg)
{
    // Messages for windows outside the dialog are left to the normal dispatch.
    if (!Dlg || !Msg || !IsWindow(Dlg) || !Msg->hwnd || (Msg->hwnd != Dlg && !IsChild(Dlg, Msg->hwnd)))
        return false;
    // The control is asked with the message itself, so it can judge by the key.
    const LRESULT wants = ::SendMessage(Msg->hwnd, WM_GETDLGCODE, Msg->wParam, LPARAM(Msg));
    const bool all = wants & DLGC_WANTALLKEYS;
    if (Msg->message == WM_KEYDOWN) {
        switch (Msg->wParam) {
        case VK_TAB:
            if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                break;
            // A negative key state means Shift is held, which walks the tab order backward.
            if (const HWND next = GetNextDlgTabItem(Dlg, Msg->hwnd, GetKeyState(VK_SHIFT) < 0)) {
                SetFocus(next);
                // An edit is entered with its text selected.
                if (::SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                    ::SendMessage(next, EM_SETSEL, 0, -1);
            }
            // Tab is consumed even when no control takes focus.
            return true;
        case VK_RETURN:
            if (all)
                break;
            if (const HWND button = DefaultButton(Dlg))
                Press(Dlg, button, int(GetWindowLongPtr(button, GWL_ID)));
            else
                Press(Dlg, nullptr, IDOK);
            return true;
        case VK_ESCAPE:
            if (all)
                break;
            // IDCANCEL is sent even when the dialog has no such button; the button handle is then
            // null.
            Press(Dlg, ButtonWithId(Dlg, IDCANCEL), IDCANCEL);
            return true;
        default:
            break;
        }
    } else if (Msg->message == WM_CHAR && !all &&
               (Msg->wParam == '\t' || Msg->wParam == '\r' || Msg->wParam == 27)) {
        // The key did its work already.
        if (Msg->wParam != '\t' || !(wants & DLGC_WANTTAB))
            return true;
    }
    // Every other message, and any key the control wants, goes on to normal dispatch.
    return false;
}

} // namespace

HWND GetNextDlgTabItem(HWND Dlg, HWND Ctl, BOOL Previous)
{
    std::vector<HWND> controls = DialogControls(Dlg);
    // Reversing the list makes the same forward search find the previous control.
    if (Previous)
        std::reverse(controls.begin(), controls.end());
    const auto at = std::find(controls.begin(), controls.end(), Ctl);
    // From the one after Ctl round to Ctl itself.
    std::vector<HWND> order(at == controls.end() ? controls.begin() : at + 1, controls.end());
    // With controls A, B, C and Ctl B, the search order is C, A, B. When Ctl is not in the list,
    // the order is the whole list.
    order.insert(order.end(), controls.begin(), at == controls.end() ? controls.end() : at + 1);
    for (HWND c : order)
        if (TakesTab(c))
            return c;
    // When no control takes Tab, Ctl itself is returned.
    return Ctl;
}

BOOL IsDialogMessageW(HWND Dlg, MSG* Msg)
{
    return DialogMessage(Dlg, Msg);
}

BOOL IsDialogMessageA(HWND Dlg, MSG* Msg)
{
    return DialogMessage(Dlg, Msg);
}
