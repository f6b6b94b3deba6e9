#pragma once
// The wide drawing calls on a canvas's device context (see UniApi.h).
#include "platform/gui/graphics/Canvas.h"
#include "widgets/core/UniApi.h"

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
