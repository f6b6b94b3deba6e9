#pragma once
// What the edit windows ("EDIT" and the rich edits) answer alike: the keys
// they act on at key-down, the control characters that reach the
// clipboard, the selection of EM_GETSEL and the line of EM_GETLINE.
#include "platform/gui/windows/WindowObject.h"

class QWidget;

// WM_KEYDOWN: keys that move the caret or delete are acted on now, given to
// the edit's widget with Shift and Ctrl as they are; the rest arrive as
// characters.
void EditKeyDown(QWidget* Widget, WORD VirtualKey);
// Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z typed: WM_COPY, WM_PASTE, WM_CUT or
// WM_UNDO to the window; false for any other character.
bool EditClipboardChar(HWND Wnd, char16_t Ch);
// EM_GETSEL: the two ends into the DWORDs wParam and lParam point to (when
// given) and, as the result, packed into a word each.
LRESULT AnswerGetSel(int Start, int Stop, WPARAM wParam, LPARAM lParam);
// EM_GETLINE: the line into the buffer (whose first word holds its size in
// characters) in the window's character set; returns the count copied.
LRESULT AnswerGetLine(HWND Wnd, const WideString& Line, LPARAM Buffer);
