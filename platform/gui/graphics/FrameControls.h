#pragma once
// The system's drawing of edges and frame controls (3-D borders, push-button
// faces) and of one image of an image list, on a canvas's device context,
// in the classic colours of the system.
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/ImageList.h"

// DrawEdge edges: an outer and an inner line, each raised or sunken.
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
// DrawEdge flags: the sides drawn, the middle filled, the rectangle made
// smaller by what was drawn, flat or monochrome lines.
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;
BOOL DrawEdge(HDC DC, TRect* Rect, UINT Edge, UINT Flags);

// DrawFrameControl: a push button's face (raised, or pushed in).
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_ADJUSTRECT = 0x2000;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;
// Draws into Rect; with DFCS_ADJUSTRECT, Rect becomes the face inside the
// frame. Only DFC_BUTTON with DFCS_BUTTONPUSH is drawn; other kinds fail.
BOOL DrawFrameControl(HDC DC, TRect* Rect, UINT Type, UINT State);

// ImageList_DrawEx styles and colours.
using HIMAGELIST = TImageList*;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_MASK = 0x0010;
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
// Image Index at (X, Y); Width and Height 0 mean the list's size. Normal
// drawing fills the image's background with Bk (CLR_DEFAULT: the list's
// background colour, CLR_NONE: none); ILD_TRANSPARENT draws through the mask.
BOOL ImageList_DrawEx(HIMAGELIST List, int Index, HDC DC, int X, int Y, int Width, int Height, COLORREF Bk,
                      COLORREF Fg, UINT Style);
