#pragma once
// A message as the message loop takes it from the queue, and the keyboard
// navigation of dialog windows: IsDialogMessage gives a message addressed to
// a dialog or to one of its controls the dialog's keys (Tab and Shift+Tab
// move between the controls that are tab stops, Enter presses the default
// button, Escape the one with IDCANCEL). A control that asks for those keys
// (WM_GETDLGCODE) keeps them.
#include "platform/gui/windows/WindowObject.h"

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    TPoint pt;
};

// The command identifiers of a dialog's default and cancel buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// True when the message was one of the dialog's keys and has been dealt
// with; false, doing nothing, for any other message (a letter typed in one
// of its edits, a message of another window), which the caller then
// dispatches as usual and whose characters follow as usual.
BOOL IsDialogMessageW(HWND Dlg, MSG* Msg);
BOOL IsDialogMessageA(HWND Dlg, MSG* Msg);
inline BOOL IsDialogMessage(HWND Dlg, MSG* Msg)
{
    return IsDialogMessageA(Dlg, Msg);
}
// The next (or, with Previous, the one before) control of the dialog that
// takes the focus by Tab: visible, enabled and a tab stop; Ctl itself when
// there is no other.
HWND GetNextDlgTabItem(HWND Dlg, HWND Ctl, BOOL Previous);
