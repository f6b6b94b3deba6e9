#pragma once
// The caret: one blinking text cursor per program, owned by one window,
// drawn inverted over that window's painted image. Hidden as often as it was
// shown it goes away; a window loses it when it is destroyed.
#include "platform/gui/windows/WindowObject.h"

class QPainter;

// A solid caret of Width by Height pixels for Wnd, in place of any other;
// starts hidden at (0, 0).
BOOL CreateCaret(HWND Wnd, void* Bitmap, int Width, int Height);
BOOL DestroyCaret();
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(TPoint* Point);
// Show and hide nest: the caret shows while shown more often than hidden.
BOOL ShowCaret(HWND Wnd);
BOOL HideCaret(HWND Wnd);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT Milliseconds);
// The window that owns the caret (null when none), and whether it is drawn now.
HWND CaretOwner();
bool CaretVisibleNow();

// Draws the caret over a painted window's image (the window's widget calls it).
void PaintCaret(HWND Wnd, QPainter& Painter);
