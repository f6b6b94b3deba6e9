#pragma once
// The wide drawing calls on a canvas's device context and the wide text of a
// window (see UniApi.h).
#include "platform/gui/graphics/Canvas.h"
#include "widgets/core/UniApi.h"

// The window's text, every character kept: a Unicode window takes it as it
// is, an 8-bit one as its code page holds it. FALSE for a window that is gone.
BOOL Uni_SetWindowTextW(HWND Wnd, const WideChar* String);

// Drawing on a canvas's device context. Counts of -1 mean up to the terminator.
int Uni_DrawTextW(HDC DC, const WideChar* String, int Count, TRect* Rect, UINT Format);
struct DRAWTEXTPARAMS {
    UINT cbSize = sizeof(DRAWTEXTPARAMS);
    int iTabLength = 0;
    int iLeftMargin = 0;
    int iRightMargin = 0;
    UINT uiLengthDrawn = 0;
};
int Uni_DrawTextExW(HDC DC, WideChar* String, int Count, TRect* Rect, UINT Format, DRAWTEXTPARAMS* Params);
BOOL Uni_ExtTextOutW(HDC DC, int X, int Y, UINT Options, const TRect* Rect, const WideChar* String,
                     UINT Count, const int* Dx);
