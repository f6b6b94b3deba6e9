#pragma once
// What the folders below forms/ ask of the application and its screen. The
// application (forms/) installs these hooks when it is made; before that (a
// test without an application) each does nothing or answers nothing.
#include "platform/gui/controls/Control.h"

#include <functional>
#include <vector>

struct TApplicationHooks {
    // Shows an exception that escaped an event handler; the program goes on.
    std::function<void(TObject* Sender)> HandleException;
    // A control goes: it may be under the mouse, showing a hint or focused.
    std::function<void(TControl* Control)> ControlDestroyed;
    // The application's title (the caption of a message box without one).
    std::function<AnsiString()> Title;
    // Shows the long part of a hint ("short|long") where the application
    // shows hints (a menu item hovered).
    std::function<void(const AnsiString& Hint)> ShowLongHint;
    // Where an action without handlers of its own looks for a target: the
    // focused control and the active form, then the main form (and its
    // active MDI child).
    std::function<std::vector<TObject*>()> ActionTargets;
    // The application's dialog handle: the modeless dialog whose keys the
    // message loop gives IsDialogMessage (0: none).
    std::function<HWND()> DialogHandle;
    std::function<void(HWND Dialog)> SetDialogHandle;
    // The application window sees an action before its targets do
    // (CM_ACTIONEXECUTE or CM_ACTIONUPDATE); true when it was taken there.
    std::function<bool(UINT Msg, TObject* Action)> ActionMessage;
};

// A function, so that the application may install them while the program's
// globals are still being made.
TApplicationHooks& ApplicationHooks();
