#pragma once
// Files dragged from the desktop or a file manager onto a window. A window
// that accepts them (DragAcceptFiles) gets WM_DROPFILES with a drop handle
// in wParam; DragQueryFile reads the file names (and their count),
// DragQueryPoint the point of the drop, and DragFinish frees the handle. A
// handle the window leaves unfinished is freed once the message is done.
#include "platform/gui/graphics/Geometry.h"
#include "platform/gui/windows/WindowObject.h"

struct HDROP__;
using HDROP = HDROP__*;

// Whether the window (and its children that do not accept files themselves)
// takes dropped files.
void DragAcceptFiles(HWND Wnd, BOOL Accept);
// With File 0xFFFFFFFF the number of files; with no buffer the length of
// file File's name; else copies the name (at most Size - 1 characters and
// a terminating zero) and returns the characters copied. 0 for a handle
// that is not (or no longer) a drop's.
UINT DragQueryFileA(HDROP Drop, UINT File, char* Buffer, UINT Size);
UINT DragQueryFileW(HDROP Drop, UINT File, WideChar* Buffer, UINT Size);
inline UINT DragQueryFile(HDROP Drop, UINT File, char* Buffer, UINT Size)
{
    return DragQueryFileA(Drop, File, Buffer, Size);
}
// The point of the drop in the window's client coordinates; true when it
// lies in the client area.
BOOL DragQueryPoint(HDROP Drop, TPoint* Point);
void DragFinish(HDROP Drop);
