/*
 * Draws classic 3-D edges, push-button faces and one image of a list on a canvas, following the
 * Win32 calls of the same names. DrawEdge draws an outer and then an inner one-pixel line through
 * DrawLine, which shrinks the working rectangle after each line so that the next line lies inside
 * it. DrawFrameControl turns a button state into an edge kind and flags for DrawEdge. Every colour
 * and brush style these calls change on the canvas is saved first and put back before they return.
 */
#include "platform/gui/graphics/FrameControls.h"

namespace {

// One line of an edge: its top-left and bottom-right colours.
struct TEdgeLine {
    TColor TopLeft;
    TColor BottomRight;
};

// The right and bottom lines sit at Right - 1 and Bottom - 1 because a rectangle excludes its
// right and bottom edges. Afterwards each drawn side moves in by one pixel, so r (0,0,10,10) with
// all four sides becomes (1,1,9,9), where the next line goes.
void DrawLine(TCanvas* canvas, TRect& r, const TEdgeLine& line, UINT flags)
{
    canvas->Pen->SetStyle(psSolid);
    canvas->Pen->SetWidth(1);
    if (flags & BF_LEFT) {
        canvas->Pen->SetColor(line.TopLeft);
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Top - 1);
    }
    if (flags & BF_TOP) {
        canvas->Pen->SetColor(line.TopLeft);
        canvas->MoveTo(r.Left, r.Top);
        canvas->LineTo(r.Right, r.Top);
    }
    if (flags & BF_RIGHT) {
        canvas->Pen->SetColor(line.BottomRight);
        canvas->MoveTo(r.Right - 1, r.Top);
        canvas->LineTo(r.Right - 1, r.Bottom);
    }
    if (flags & BF_BOTTOM) {
        canvas->Pen->SetColor(line.BottomRight);
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Right, r.Bottom - 1);
    }
    if (flags & BF_LEFT)
        ++r.Left;
    if (flags & BF_TOP)
        ++r.Top;
    if (flags & BF_RIGHT)
        --r.Right;
    if (flags & BF_BOTTOM)
        --r.Bottom;
}

} // namespace

BOOL DrawEdge(HDC DC, TRect* Rect, UINT Edge, UINT Flags)
{
    if (!DC || !Rect)
        return false;
    TRect r = *Rect;
    const TColor oldPen = DC->Pen->GetColor();
    const bool mono = Flags & BF_MONO;
    const bool flat = Flags & BF_FLAT;
    // Outer line, then inner line, each with the classic system colours.
    if (Edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        TEdgeLine outer = (Edge & BDR_RAISEDOUTER) ? TEdgeLine{cl3DLight, cl3DDkShadow}
                                                   : TEdgeLine{clBtnShadow, clBtnHighlight};
        // Monochrome wins over flat when both flags are set.
        if (mono)
            outer = {clWindowFrame, clWindowFrame};
        else if (flat)
            outer = {clBtnShadow, clBtnShadow};
        DrawLine(DC, r, outer, Flags);
    }
    if (Edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        TEdgeLine inner = (Edge & BDR_RAISEDINNER) ? TEdgeLine{clBtnHighlight, clBtnShadow}
                                                   : TEdgeLine{cl3DDkShadow, cl3DLight};
        if (mono)
            inner = {clWindow, clWindow};
        else if (flat)
            inner = {clBtnFace, clBtnFace};
        DrawLine(DC, r, inner, Flags);
    }
    DC->Pen->SetColor(oldPen);
    // The fill covers r as shrunk by the lines, so only the inside of the edge is painted.
    if (Flags & BF_MIDDLE) {
        const TColor oldBrush = DC->Brush->GetColor();
        const TBrushStyle oldStyle = DC->Brush->GetStyle();
        DC->Brush->SetColor(mono ? clWindow : clBtnFace);
        DC->Brush->SetStyle(bsSolid);
        DC->FillRect(r);
        DC->Brush->SetColor(oldBrush);
        DC->Brush->SetStyle(oldStyle);
    }
    if (Flags & BF_ADJUST)
        *Rect = r;
    return true;
}

BOOL DrawFrameControl(HDC DC, TRect* Rect, UINT Type, UINT State)
{
    // The low five bits of State choose the kind of control. They must equal the push-button value
    // 0x10, so a push button with other state bits set still passes.
    if (!DC || !Rect || Type != DFC_BUTTON || (State & 0x1F) != DFCS_BUTTONPUSH)
        return false;
    TRect r = *Rect;
    UINT edge = EDGE_RAISED;
    // BF_ADJUST is always set here so that r comes back as the face inside the edge. The caller's
    // Rect gets it only with DFCS_ADJUSTRECT: for (0,0,75,23) raised, the two lines leave the face
    // (2,2,73,21).
    UINT flags = BF_RECT | BF_MIDDLE | BF_ADJUST;
    if (State & (DFCS_PUSHED | DFCS_CHECKED))
        edge = (State & DFCS_FLAT) ? BDR_SUNKENOUTER : EDGE_SUNKEN;
    if (State & DFCS_FLAT)
        flags |= BF_FLAT;
    if (State & DFCS_MONO)
        flags |= BF_MONO;
    DrawEdge(DC, &r, edge, flags);
    if (State & DFCS_ADJUSTRECT)
        *Rect = r;
    return true;
}

BOOL ImageList_DrawEx(HIMAGELIST List, int Index, HDC DC, int X, int Y, int Width, int Height, COLORREF Bk,
                      COLORREF, UINT Style)
{
    if (!List || !DC || Index < 0 || Index >= List->Count())
        return false;
    // A width or height of zero or less takes the list's image size.
    const int w = Width > 0 ? Width : List->GetWidth();
    const int h = Height > 0 ? Height : List->GetHeight();
    // The background is not filled with ILD_TRANSPARENT or when Bk is CLR_NONE. CLR_DEFAULT takes
    // the list's BkColor, or clBtnFace when the list's is clNone.
    if (!(Style & ILD_TRANSPARENT) && Bk != CLR_NONE) {
        const TColor background =
            Bk == CLR_DEFAULT ? (List->BkColor == clNone ? clBtnFace : List->BkColor) : TColor(Bk);
        const TColor oldBrush = DC->Brush->GetColor();
        const TBrushStyle oldStyle = DC->Brush->GetStyle();
        DC->Brush->SetColor(background);
        DC->Brush->SetStyle(bsSolid);
        DC->FillRect(Bounds(X, Y, w, h));
        DC->Brush->SetColor(oldBrush);
        DC->Brush->SetStyle(oldStyle);
    }
    // Only the part of the picture that fits is drawn, at its own size.
    const QImage picture = List->Picture(Index).copy(0, 0, w, h);
    DC->DrawImage(Bounds(X, Y, picture.width(), picture.height()), picture);
    return true;
}
