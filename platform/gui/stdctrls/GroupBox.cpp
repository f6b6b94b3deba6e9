/*
 * Draws a box with a frame and a caption on its top edge, and holds child controls inside it.
 * AdjustClientRect keeps the children below the caption and inside the frame. Dispatch repaints
 * the box when it is resized, and realigns its children when its caption or 3-D look changes. An
 * accelerator key in the caption moves focus to the first child.
 */
#include "platform/gui/stdctrls/GroupBox.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/HotKeys.h"
#include "platform/rtl/Conversions.h"


TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    ControlStyle =
        csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csReplicatable;
    Width = 185;
    Height = 105;
}

void TCustomGroupBox::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // Without whole-window redraws on resize, WM_SIZE in Dispatch invalidates the box itself.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

int TCustomGroupBox::CaptionHeight()
{
    return FontLineHeight(*Font);
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    // Children start one caption line down, one pixel inside the frame, and one more pixel in with
    // Ctl3D for its second line.
    Rect.Top += CaptionHeight();
    InflateRect(Rect, -1, -1);
    if (Ctl3D)
        InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint()
{
    TCanvas* canvas = GetCanvas();
    canvas->Font->Assign(Font);
    const int h = canvas->TextExtentW(u"0").cy;
    // With a text height of 16 the frame's top is at 7, so the caption sits across the top line.
    TRect r(0, h / 2 - 1, Width, Height);
    // The 3-D frame is a highlight frame one pixel down and right, with a shadow frame at the
    // first place.
    if (Ctl3D) {
        r.Left += 1;
        r.Top += 1;
        canvas->Brush->SetColor(clBtnHighlight);
        canvas->FrameRect(r);
        OffsetRect(r, -1, -1);
        canvas->Brush->SetColor(clBtnShadow);
    } else {
        canvas->Brush->SetColor(clWindowFrame);
    }
    canvas->FrameRect(r);
    const WideString text = CaptionText();
    if (!text.empty()) {
        r = TRect(8, 0, 0, h);
        // DT_CALCRECT only measures, making r fit the text from x = 8; the second call draws it
        // over the frame.
        canvas->DrawTextW(text, r, DT_SINGLELINE | DT_CALCRECT);
        canvas->Brush->SetColor(Color);
        canvas->DrawTextW(text, r, DT_SINGLELINE);
    }
}

WideString TCustomGroupBox::CaptionText()
{
    return AnsiToWide(GetText());
}

void TCustomGroupBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (IsAccel(CharCodeOf(Message), GetCaption()) && CanFocus()) {
            SelectFirst();
            Message.Result = 1;
        } else {
            TCustomControl::Dispatch(Message);
        }
        break;
    case CM_TEXTCHANGED:
    // The caption height or the 3-D insets may change, so the client rect moves and the children
    // are laid out again.
    case CM_CTL3DCHANGED:
        Invalidate();
        Realign();
        break;
    case WM_SIZE:
        TCustomControl::Dispatch(Message);
        Invalidate();
        break;
    default:
        TCustomControl::Dispatch(Message);
        break;
    }
}
