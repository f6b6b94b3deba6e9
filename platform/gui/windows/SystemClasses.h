#pragma once
// The window classes the system provides: "EDIT" (an edit line, or a text
// box with ES_MULTILINE), "BUTTON" (push button, check box or radio button by
// style), "STATIC" (a text, "&" underlining its hot key) and "MDICLIENT" (the client area of a
// multiple-document frame). Their windows are Qt widgets; their window procedures answer the EM_ and BM_
// messages and tell the parent about changes with WM_COMMAND, as the system's classes do.
#include "platform/gui/windows/WindowObject.h"

// Registers the classes once; the registry calls it before any look-up.
void RegisterSystemClasses();

// Sends WM_COMMAND with a notification code to the parent of a child window.
void NotifyParent(HWND Child, WORD Code);
