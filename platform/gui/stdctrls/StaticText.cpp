/*
 * A STATIC system window shows the caption. CreateParams turns Alignment, ShowAccelChar and
 * BorderStyle into window styles, so the setters for these rebuild the window through RecreateWnd.
 * When AutoSize is on, AdjustBounds sizes the control to the measured caption, and runs again on
 * text, font and accelerator changes and after loading. The dialog-character message can hand
 * focus to FocusControl, which a free notification clears when that control is removed.
 */
#include "platform/gui/stdctrls/StaticText.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Gdi.h"
#include "platform/gui/graphics/HotKeys.h"

TCustomStaticText::TCustomStaticText(TComponent* AOwner) : TWinControl(AOwner)
{
    ControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csReplicatable | csDoubleClicks;
    Width = 65;
    Height = 17;
    AutoSize = true;
    // The control is measured once at construction, when its caption is empty and measures as a
    // single space.
    AdjustBounds();
}

void TCustomStaticText::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "STATIC");
    // SS_NOTIFY makes the static window report clicks to its parent.
    Params.Style |= SS_NOTIFY;
    Params.Style |= Alignment == taRightJustify ? SS_RIGHT : Alignment == taCenter ? SS_CENTER : SS_LEFT;
    // With SS_NOPREFIX the window shows "&" literally instead of underlining the next letter.
    if (!ShowAccelChar)
        Params.Style |= SS_NOPREFIX;
    if (BorderStyle == sbsSingle)
        Params.Style |= WS_BORDER;
    else if (BorderStyle == sbsSunken)
        Params.Style |= SS_SUNKEN;
}

void TCustomStaticText::AdjustBounds()
{
    // Measuring is skipped while streaming; Loaded measures again once loading ends.
    if ((ComponentState & (csReading | csLoading)) || !AutoSize)
        return;
    // Measured on a surface of its own, as on the screen's device context.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas;
    canvas.Font->Assign(Font);
    canvas.SetImage(&scratch);
    const AnsiString caption = GetText();
    // An empty caption keeps the height of a line.
    const AnsiString text = caption.empty() ? AnsiString(" ")
                            : ShowAccelChar ? StripHotkey(caption)
                                            : caption;
    const TSize size = canvas.TextExtent(text);
    // The canvas lets go of the scratch image before the image goes out of scope.
    canvas.SetImage(nullptr);
    // Four border widths are added on each axis. For text of 40 by 13 with a border metric of 1,
    // the bounds become 44 by 17.
    SetBounds(Left, Top, size.cx + 4 * GetSystemMetrics(SM_CXBORDER),
              size.cy + 4 * GetSystemMetrics(SM_CYBORDER));
}

void TCustomStaticText::Loaded()
{
    TWinControl::Loaded();
    AdjustBounds();
}

void TCustomStaticText::SetAutoSize(bool Value)
{
    if (AutoSize == Value)
        return;
    AutoSize = Value;
    AdjustBounds();
}

void TCustomStaticText::SetAlignment(TAlignment Value)
{
    if (Alignment == Value)
        return;
    Alignment = Value;
    // Alignment is a window style fixed when the window is made, so the window has to be rebuilt.
    RecreateWnd();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    RecreateWnd();
}

void TCustomStaticText::SetShowAccelChar(bool Value)
{
    if (ShowAccelChar == Value)
        return;
    ShowAccelChar = Value;
    RecreateWnd();
    // The measured width depends on whether "&" is stripped, so the bounds are recomputed after
    // the rebuild.
    AdjustBounds();
}

void TCustomStaticText::SetFocusControl(TWinControl* Value)
{
    FocusControl = Value;
    // FreeNotification makes Notification clear the pointer when the focus control is removed.
    if (Value)
        Value->FreeNotification(this);
}

void TCustomStaticText::Notification(TComponent* AComponent, TOperation Operation)
{
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FocusControl)
        FocusControl = nullptr;
}

void TCustomStaticText::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        TWinControl::Dispatch(Message);
        Invalidate();
        AdjustBounds();
        break;
    case CM_FONTCHANGED:
        TWinControl::Dispatch(Message);
        AdjustBounds();
        break;
    case CM_DIALOGCHAR:
        // When the key is the caption's hot key and FocusControlByAccel handles it, Result 1 marks
        // the message as handled; otherwise the message goes on to the base class.
        if (FocusControlByAccel(FocusControl, Enabled, ShowAccelChar,
                                IsAccel(CharCodeOf(Message), GetCaption())))
            Message.Result = 1;
        else
            TWinControl::Dispatch(Message);
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}
