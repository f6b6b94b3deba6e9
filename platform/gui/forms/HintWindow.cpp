/*
 * A hint popup: a frameless tool-tip widget that shows without activation, registered by class at
 * startup so layouts can name it. ActivateHint sets the text, keeps the rectangle on the screen
 * and shows the window without activating it. While it runs, the Activating flag stops the
 * text-change handler from resizing the window to its text, so the caller's rectangle holds.
 * CalcHintRect measures the wrapped text for the caller, and ReleaseHandle only hides the window.
 */
#include "platform/gui/forms/HintWindow.h"

#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/windows/PaintedWidget.h"
#include "platform/rtl/ClassRegistry.h"

namespace {

const bool Registered = [] {
    RegisterClass<THintWindow>();
    return true;
}();

} // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    Color = clInfoBk;
    ParentColor = false;
    ParentFont = false;
    Font->SetColor(clInfoText);
    Visible = false;
}

void THintWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    // The callback builds the widget: the ToolTip flag keeps it above other windows, and
    // WA_ShowWithoutActivating leaves the focus where it was.
    Params.WindowClass.CreateWidget = [](TWindowObject* w, QWidget*) -> QWidget* {
        auto* widget = new TPaintedWidget(w->Handle(), nullptr);
        widget->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        widget->setAttribute(Qt::WA_ShowWithoutActivating);
        w->Painted = true;
        return widget;
    };
}

void THintWindow::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect r = GetClientRect();
    // Our window has no frame of its own: the border is painted here.
    canvas->Brush->SetColor(clBlack);
    canvas->FrameRect(r);
    InflateRect(r, -1, -1);
    // The text sits one pixel in for the frame, plus two more on the left and top; CalcHintRect's
    // extra 6 in width and 2 in height leave room for this.
    r.Left += 2;
    r.Top += 2;
    canvas->Brush->SetStyle(bsClear);
    canvas->Font->Assign(Font);
    canvas->DrawText(GetText(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
    canvas->Brush->SetStyle(bsSolid);
}

void THintWindow::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_TEXTCHANGED) {
        if (!Activating) {
            TCanvas* canvas = GetCanvas();
            canvas->Font->Assign(Font);
            const AnsiString caption = GetText();
            // Outside ActivateHint a new caption resizes the window to its text plus 6 pixels each
            // way; this message never reaches the base class.
            SetWidth(canvas->TextWidth(caption) + 6);
            SetHeight(canvas->TextHeight(caption) + 6);
        }
        return;
    }
    TCustomControl::Dispatch(Message);
}

void THintWindow::ActivateHint(TRect Rect, const AnsiString& Hint)
{
    Activating = true;
    try {
        SetText(Hint);
        // Adds four rows below the text. For example, on a 768-high screen a rectangle at top 760
        // with bottom 776 becomes 20 high and moves up to top 748. A negative left or top is then
        // clamped to 0.
        Rect.Bottom += 4;
        const int w = Rect.Width(), h = Rect.Height();
        // With no Screen, a 1024 by 768 screen is assumed.
        const int screenW = Screen ? Screen->Width() : 1024, screenH = Screen ? Screen->Height() : 768;
        if (Rect.Top + h > screenH)
            Rect.Top = screenH - h;
        if (Rect.Left + w > screenW)
            Rect.Left = screenW - w;
        Rect.Left = std::max(Rect.Left, 0);
        Rect.Top = std::max(Rect.Top, 0);
        SetBounds(Rect.Left, Rect.Top, w, h);
        HandleNeeded();
        SetWindowPos(Handle(), HWND_TOP, Rect.Left, Rect.Top, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        FShowing = true;
        Visible = true;
        Invalidate();
    } catch (...) {
        // Activating is also cleared when an exception passes through, so later text changes
        // resize the window again.
        Activating = false;
        throw;
    }
    Activating = false;
}

void THintWindow::ActivateHintData(TRect Rect, const AnsiString& Hint, void*)
{
    ActivateHint(Rect, Hint);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const AnsiString& Hint, void*)
{
    TCanvas* canvas = GetCanvas();
    canvas->Font->Assign(Font);
    TRect r(0, 0, MaxWidth, 0);
    canvas->DrawText(Hint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::ReleaseHandle()
{
    // The handle stays allocated: the window is only hidden and marked as not showing.
    if (HandleAllocated())
        ShowWindow(WindowHandle(), SW_HIDE);
    FShowing = false;
    Visible = false;
}
