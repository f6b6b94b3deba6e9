// The wide drawing and window-text calls.
#include "widgets/core/UniApiDraw.h"

#include "platform/gui/graphics/Gdi.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/core/WStrUtils.h"

BOOL Uni_SetWindowTextW(HWND Wnd, const WideChar* String)
{
    return SetWindowTextW(Wnd, String);
}

int Uni_DrawTextW(HDC DC, const WideChar* String, int Count, TRect* Rect, UINT Format)
{
    return DrawTextW(DC, String, Count, Rect, Format);
}

// A missing Rect draws nothing and returns 0.
int Uni_DrawTextExW(HDC DC, WideChar* String, int Count, TRect* Rect, UINT Format, DRAWTEXTPARAMS* Params)
{
    if (!Rect)
        return 0;
    // The margins from Params narrow the rectangle that DrawTextW sees.
    const int left = Params ? Params->iLeftMargin : 0, right = Params ? Params->iRightMargin : 0;
    TRect inner = *Rect;
    inner.Left += left;
    inner.Right -= right;
    const int height = DrawTextW(DC, String, Count, &inner, Format);
    // With DT_CALCRECT the measured right edge gets the right margin back; Left and Top stay as
    // passed.
    if (Format & DT_CALCRECT) {
        Rect->Right = inner.Right + right;
        Rect->Bottom = inner.Bottom;
    }
    // Reports the whole count as drawn, whatever DrawTextW clipped; a negative Count is measured
    // up to the terminator.
    if (Params)
        Params->uiLengthDrawn = UINT(Count < 0 ? WStrLen(String) : size_t(Count));
    return height;
}

BOOL Uni_ExtTextOutW(HDC DC, int X, int Y, UINT Options, const TRect* Rect, const WideChar* String,
                     UINT Count, const int* Dx)
{
    return ExtTextOutW(DC, X, Y, Options, Rect, String, Count, Dx);
}
