/*
 * Sets up a bordered, bevelled panel. CreateParams picks the window border, AdjustClientRect
 * shrinks the area children align in by the border and the bevels, and Paint draws those same
 * layers from the outside in before the caption. Setters that change that area realign the
 * children and repaint; a border style change recreates the window.
 */
#include "platform/gui/stdctrls/Panel.h"

#include "platform/rtl/Conversions.h"

#include "platform/gui/graphics/Canvas.h"

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque |
                   csDoubleClicks | csReplicatable;
    Width = 185;
    Height = 41;
    Color = clBtnFace;
    ParentColor = false;
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // A single border becomes a sunken client edge under Ctl3D and a thin line otherwise.
    if (BorderStyle == bsSingle) {
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    // Clearing the class redraw styles stops a resize from repainting the whole window on its own.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    InflateRect(Rect, -BorderWidth, -BorderWidth);
    // Each bevel that is not bvNone takes BevelWidth per side. BorderWidth 2 with both bevels at
    // width 1 leaves the children 4 pixels in from each edge.
    int bevel = 0;
    if (BevelOuter != bvNone)
        bevel += BevelWidth;
    if (BevelInner != bvNone)
        bevel += BevelWidth;
    InflateRect(Rect, -bevel, -bevel);
}

void TCustomPanel::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect rect = GetClientRect();
    auto bevel = [&](TBevelCut cut) {
        const TColor top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
        Frame3D(canvas, rect, top, bottom, BevelWidth);
    };
    if (BevelOuter != bvNone)
        bevel(BevelOuter);
    // The border is drawn in the panel's color, between the outer and the inner bevel.
    Frame3D(canvas, rect, Color, Color, BorderWidth);
    if (BevelInner != bvNone)
        bevel(BevelInner);
    canvas->Brush->SetColor(Color);
    canvas->Brush->SetStyle(bsSolid);
    canvas->FillRect(rect);
    canvas->Brush->SetStyle(bsClear);
    canvas->Font->Assign(Font);
    const int fontHeight = canvas->TextExtentW(u"W").cy;
    // Centers one line vertically: with rect.Top 0, rect.Bottom 41 and a 13-pixel font, the line
    // runs from 14 to 27.
    rect.Top = (rect.Bottom + rect.Top - fontHeight) / 2;
    rect.Bottom = rect.Top + fontHeight;
    const unsigned align = Alignment == taRightJustify ? DT_RIGHT
                           : Alignment == taCenter     ? DT_CENTER
                                                       : DT_LEFT;
    canvas->DrawTextW(CaptionText(), rect, DrawTextBiDiModeFlags(DT_EXPANDTABS | DT_VCENTER | align));
    // Restores the solid brush after the clear one used for the caption.
    canvas->Brush->SetStyle(bsSolid);
}

WideString TCustomPanel::CaptionText()
{
    return AnsiToWide(GetCaption());
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    Alignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    BevelInner = Value;
    // Realign is needed because the bevel changes the client area the children fill.
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    BevelOuter = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int Value)
{
    BevelWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int Value)
{
    BorderWidth = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    // The border bits are read only in CreateParams, so the window has to be rebuilt.
    RecreateWnd();
}

void TCustomPanel::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_TEXTCHANGED) {
        // A caption change only repaints and is not passed on to TCustomControl.
        Invalidate();
        return;
    }
    TCustomControl::Dispatch(Message);
}
