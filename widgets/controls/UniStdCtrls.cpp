/*
 * Draws and measures label captions as wide text, and handles Alt+letter (CM_DIALOGCHAR) for
 * labels, buttons, check boxes, radio buttons, group boxes and static text by matching the key
 * against the hot key of the wide caption. On a match the control acts: it clicks, toggles, takes
 * the focus, selects its first child or hands the focus to its FocusControl, and sets Result to 1.
 * Other messages go to the class library's base control. Static text sizes itself to its wide
 * caption, measured on a scratch one-pixel image.
 */
#include "widgets/controls/UniStdCtrls.h"

#include "platform/gui/graphics/Gdi.h"
#include "widgets/controls/UniForms.h"
#include "widgets/core/UniApiDraw.h"
#include "widgets/core/UniGraphics.h"
#include "widgets/core/UniPlatform.h"

// ------------------------------------------------------------------ label

bool UniLabel_DoDrawText(TUniCustomLabel* Label, TRect& Rect, unsigned Flags, const WideString& Text)
{
    // When the platform is not Unicode, returning false makes the caller fall back to the class
    // library's 8-bit drawing.
    if (!Win32PlatformIsUnicode)
        return false;
    // A copy, so that padding for measurement leaves the caller's text untouched.
    WideString text = Text;
    // An empty label still measures one line.
    if ((Flags & DT_CALCRECT) && (text.empty() || (Label->GetShowAccelChar() && text == u"&")))
        text += u' ';
    // Without ShowAccelChar an ampersand is drawn as itself and does not underline the letter
    // after it.
    if (!Label->GetShowAccelChar())
        Flags |= DT_NOPREFIX;
    // Adds the reading-order flags that follow from the label's BiDiMode, after the prefix flag is
    // settled.
    Flags = Label->DrawTextBiDiModeFlags(Flags);
    TCanvas* canvas = Label->GetCanvas();
    canvas->Font->Assign(Label->GetFont());
    // A disabled label is drawn twice. The first pass is one pixel right and down in the highlight
    // colour; the second is at the true place in the shadow colour. Moving Rect back keeps the
    // second draw, and any DT_CALCRECT result, at the label's own position.
    if (!Label->GetEnabled()) {
        OffsetRect(Rect, 1, 1);
        canvas->Font->SetColor(clBtnHighlight);
        Uni_DrawTextW(canvas->GetHandle(), text.c_str(), int(text.size()), &Rect, Flags);
        OffsetRect(Rect, -1, -1);
        canvas->Font->SetColor(clBtnShadow);
    }
    // With DT_CALCRECT this call writes the measured size into Rect rather than painting.
    Uni_DrawTextW(canvas->GetHandle(), text.c_str(), int(text.size()), &Rect, Flags);
    return true;
}

void TUniCustomLabel::DoDrawText(TRect& Rect, unsigned Flags)
{
    // False only on a non-Unicode platform, where the 8-bit caption is drawn instead.
    if (!UniLabel_DoDrawText(this, Rect, Flags, GetLabelText()))
        TCustomLabel::DoDrawText(Rect, Flags);
}

void TUniCustomLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    // Result 1 tells the dialog the key was taken. With no match, or no control to focus, Result
    // is left as it came in.
    case CM_DIALOGCHAR:
        if (FocusControlByAccel(FocusControl, Enabled, ShowAccelChar,
                                IsWideCharAccel(CharCodeOf(Message), GetCaption())))
            Message.Result = 1;
        break;
    default:
        TUniWide<TCustomLabel>::Dispatch(Message);
        break;
    }
}

// ---------------------------------------------------------------- buttons

void TUniButton::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TButton::Dispatch(Message);
        return;
    }
    // Only a matching letter on a button that can take the focus clicks it. Otherwise the message
    // is broadcast.
    if (IsWideCharAccel(CharCodeOf(Message), GetCaption()) && CanFocus()) {
        Click();
        Message.Result = 1;
    } else {
        Broadcast(Message);
    }
}

void TUniCustomCheckBox::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TCustomCheckBox::Dispatch(Message);
        return;
    }
    if (IsWideCharAccel(CharCodeOf(Message), GetCaption()) && CanFocus()) {
        // SetFocus can leave the focus elsewhere, so Toggle runs only when the box did take it.
        // The key counts as handled either way.
        SetFocus();
        if (Focused())
            Toggle();
        Message.Result = 1;
    } else {
        Broadcast(Message);
    }
}

void TUniRadioButton::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TRadioButton::Dispatch(Message);
        return;
    }
    if (IsWideCharAccel(CharCodeOf(Message), GetCaption()) && CanFocus()) {
        SetFocus();
        Message.Result = 1;
    } else {
        Broadcast(Message);
    }
}

// -------------------------------------------------------------- group box

void TUniCustomGroupBox::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TCustomGroupBox::Dispatch(Message);
        return;
    }
    if (IsWideCharAccel(CharCodeOf(Message), GetCaption()) && CanFocus()) {
        // A group box has no focus of its own to take, so its hot key selects its first child
        // control.
        SelectFirst();
        Message.Result = 1;
    } else {
        Broadcast(Message);
    }
}

// ------------------------------------------------------------ static text

TUniCustomStaticText::TUniCustomStaticText(TComponent* AOwner) : TUniWinWide<TCustomStaticText>(AOwner)
{
    // Sizes the control once at construction. During reading or loading, AdjustBounds returns at
    // once.
    AdjustBounds();
}

TSize UniStaticText_Extent(TControl* Control, const WideString& Caption)
{
    // The one-pixel image gives the canvas a device to measure on. It is detached before the local
    // image is destroyed at return.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.Font->Assign(Control->GetFont());
    canvas.SetImage(&scratch);
    TSize size;
    GetTextExtentPoint32W(canvas.GetHandle(), Caption.c_str(), int(Caption.size()), &size);
    canvas.SetImage(nullptr);
    // Pads four border widths on each axis. For example, a caption measuring 50 by 13 with
    // one-pixel borders gives 54 by 17.
    return TSize(size.cx + 4 * GetSystemMetrics(SM_CXBORDER), size.cy + 4 * GetSystemMetrics(SM_CYBORDER));
}

void TUniCustomStaticText::AdjustBounds()
{
    // Skipped while streaming, when caption and font may not be final yet, and whenever AutoSize
    // is off.
    if ((ComponentState & (csReading | csLoading)) || !AutoSize)
        return;
    const TSize size = UniStaticText_Extent(this, GetCaption());
    // Keeps Left and Top and changes only the size.
    SetBounds(Left, Top, size.cx, size.cy);
}

void TUniCustomStaticText::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TCustomStaticText::Dispatch(Message);
        return;
    }
    // Unlike the buttons, a non-matching key is neither broadcast nor passed to the base class.
    if (FocusControlByAccel(FocusControl, Enabled, ShowAccelChar,
                            IsWideCharAccel(CharCodeOf(Message), GetCaption())))
        Message.Result = 1;
}
