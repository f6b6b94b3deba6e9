#pragma once
// The Win32 drawing calls the program makes on a canvas's device context
// (HDC is the canvas itself). 8-bit texts go through the ANSI code page.
#include "platform/gui/graphics/Canvas.h"

#include <vector>

using HBRUSH = TBrush*;

// Text.
int DrawTextA(HDC dc, const char* text, int count, TRect* rect, UINT format);
int DrawTextW(HDC dc, const WideChar* text, int count, TRect* rect, UINT format);
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const TRect* rect, const char* text, UINT count,
                 const int* dx);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const TRect* rect, const WideChar* text, UINT count,
                 const int* dx);
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
BOOL TextOutW(HDC dc, int x, int y, const WideChar* text, int count);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, TSize* size);
BOOL GetTextExtentPoint32W(HDC dc, const WideChar* text, int count, TSize* size);
// Fails (0) when the font has no glyph for one of the characters.
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* widths);
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* widths);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Blocks and fills.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
                int sheight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
int FillRect(HDC dc, const TRect* rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect* rect, HBRUSH brush);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// Clipping: SelectClipRect(dc, nullptr) removes it.
// A polygon region (the corners, alternate fill); the handle stays valid
// until DeleteObject.
struct TRegion {
    std::vector<TPoint> Points;
};
using HRGN = TRegion*;
enum : int { ALTERNATE = 1, WINDING = 2 };
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
// nullptr removes the clip region.
int SelectClipRgn(HDC dc, HRGN region);
BOOL DeleteObject(HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRect(HDC dc, const TRect* rect);
int GetClipBox(HDC dc, TRect* rect);

enum : int {
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};
int GetDeviceCaps(HDC dc, int index);

// Kept for callers; pictures are scaled by dropping or repeating pixels.
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
int SetStretchBltMode(HDC dc, int mode);

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
enum : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
