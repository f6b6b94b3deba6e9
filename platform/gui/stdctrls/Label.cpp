/*
 * TCustomLabel paints its caption through DoDrawText. The same routine measures text when
 * DT_CALCRECT is in the flags. Paint fills the background unless Transparent, runs a measuring
 * pass to offset the text for the bottom or centre layout, and then draws. AdjustBounds measures
 * on a scratch image and resizes the control to the text. Loaded, AutoSize, WordWrap and the text
 * and font messages call it. FocusControl is held under free notification, and a matching dialog
 * character moves focus to it.
 */
#include "platform/gui/stdctrls/Label.h"
#include "platform/rtl/Conversions.h"

#include "platform/gui/controls/ControlCanvas.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/graphics/HotKeys.h"
#include "platform/rtl/Conversions.h"

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    ControlStyle |= csOpaque | csReplicatable;
    Width = 65;
    Height = 17;
    AutoSize = true;
}

WideString TCustomLabel::GetLabelText()
{
    return AnsiToWide(GetCaption());
}

void TCustomLabel::DoDrawText(TRect& Rect, unsigned Flags)
{
    WideString text = GetLabelText();
    // An empty label still measures one line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (ShowAccelChar && text == u"&")))
        text += u' ';
    if (!ShowAccelChar)
        Flags |= DT_NOPREFIX;
    TCanvas* canvas = GetCanvas();
    canvas->Font->Assign(Font);
    // A disabled label is drawn twice: a highlight copy moved 1,1 and then a shadow copy in place.
    // Rect is moved back, so the caller gets it at its original position, measured size included.
    if (!Enabled) {
        OffsetRect(Rect, 1, 1);
        canvas->Font->SetColor(clBtnHighlight);
        canvas->DrawTextW(text, Rect, Flags);
        OffsetRect(Rect, -1, -1);
        canvas->Font->SetColor(clBtnShadow);
        canvas->DrawTextW(text, Rect, Flags);
    } else {
        canvas->DrawTextW(text, Rect, Flags);
    }
}

void TCustomLabel::Paint()
{
    TCanvas* canvas = GetCanvas();
    if (!Transparent) {
        canvas->Brush->SetColor(Color);
        canvas->Brush->SetStyle(bsSolid);
        canvas->FillRect(GetClientRect());
    }
    canvas->Brush->SetStyle(bsClear);
    TRect rect = GetClientRect();
    unsigned style = DT_EXPANDTABS | (WordWrap ? unsigned(DT_WORDBREAK) : 0u);
    style |= Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : DT_LEFT;
    // Example: Height 40 and a measured bottom of 14 move the text down 26 for tlBottom and 13 for
    // tlCenter.
    if (Layout != tlTop) {
        TRect calc = rect;
        DoDrawText(calc, style | DT_CALCRECT);
        OffsetRect(rect, 0, Layout == tlBottom ? Height - calc.Bottom : (Height - calc.Bottom) / 2);
    }
    DoDrawText(rect, style);
}

void TCustomLabel::AdjustBounds()
{
    // During reading, caption and font arrive one by one, so measuring waits for Loaded.
    if ((ComponentState & csReading) || !AutoSize)
        return;
    TRect rect = GetClientRect();
    // Measured on a surface of its own, as on the screen's device context.
    QImage scratch(1, 1, QImage::Format_RGB32);
    // The measuring canvas is pointed at a 1x1 image for this call. Detach runs on every path so
    // the canvas never keeps the local image after it goes away.
    Canvas->AttachScratch(&scratch);
    try {
        DoDrawText(rect, DT_EXPANDTABS | DT_CALCRECT | (WordWrap ? unsigned(DT_WORDBREAK) : 0u));
    } catch (...) {
        Canvas->Detach();
        throw;
    }
    // A line as wide as its text's ink, which may reach past its advance
    // (the edge of its last glyph; a disabled label's second, offset copy):
    // the label's own edge would cut it.
    if (!WordWrap) {
        const WideString text = ShowAccelChar ? StripHotkeyMarks(GetLabelText()) : GetLabelText();
        if (!text.empty())
            rect.Right = std::max(int(rect.Right), rect.Left + Canvas->TextInkEndW(text) + (Enabled ? 0 : 1));
    }
    Canvas->Detach();
    // A right-justified label keeps its right edge. Example: Left 10, Width 100 and a new width of
    // 60 give x=50, so the right edge stays at 110.
    int x = Left;
    if (Alignment == taRightJustify)
        x += Width - rect.Right;
    SetBounds(x, Top, rect.Right, rect.Bottom);
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool Value)
{
    if (AutoSize == Value)
        return;
    AutoSize = Value;
    AdjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (Alignment == Value)
        return;
    Alignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (Layout == Value)
        return;
    Layout = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (WordWrap == Value)
        return;
    WordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value)
{
    if (Transparent == Value)
        return;
    Transparent = Value;
    // csOpaque follows Transparent, so the parent paints beneath the label only when it is
    // transparent.
    if (Value)
        ControlStyle &= ~unsigned(csOpaque);
    else
        ControlStyle |= csOpaque;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (ShowAccelChar == Value)
        return;
    ShowAccelChar = Value;
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value)
{
    FocusControl = Value;
    // Free notification lets Notification clear FocusControl when that control is removed, so no
    // dangling pointer is kept.
    if (Value)
        Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FocusControl)
        FocusControl = nullptr;
}

void TCustomLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        // A new caption both repaints and, with AutoSize, resizes the label.
        Invalidate();
        AdjustBounds();
        break;
    case CM_FONTCHANGED:
        // The base class handles the font message first, and then the label is measured again.
        TGraphicControl::Dispatch(Message);
        AdjustBounds();
        break;
    case CM_DIALOGCHAR:
        // Result 1 marks the character as handled, but only when the caption's accelerator matched
        // and focus moved.
        if (FocusControlByAccel(FocusControl, Enabled, ShowAccelChar,
                                IsAccel(CharCodeOf(Message), GetCaption())))
            Message.Result = 1;
        break;
    default:
        TGraphicControl::Dispatch(Message);
        break;
    }
}
