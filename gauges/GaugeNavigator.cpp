/*
 * Implements the media button bar and the single media button, which both paint through
 * DrawMediaButton: each button is composed in a scratch bitmap and then copied onto the control's
 * canvas. The bar derives ButtonArea and one button size from the bevel's visible area in
 * CalcPaintParams, trims its own bounds through Snap inside SetBounds, and lays the visible
 * buttons out in type order with GetButtonRect. Mouse and keyboard handlers share Tracking,
 * Pressed, CurrentButton and FocusedButton, and Paint reads them back through ButtonDown. A click
 * fires on mouse-up over the pressed button or on Space release: the bar raises OnButtonClick, the
 * single button calls Click.
 */
#include "gauges/GaugeNavigator.h"

#include "gauges/GaugeResources.h"
#include "gauges/GaugeSysUtils.h"
#include "platform/gui/graphics/Gdi.h"

#include <algorithm>

namespace {

// Draws one button into Scratch and puts it at Where on Dest: a gradient
// face, its glyph (moved when down), a frame in FrameColor and a raised or
// sunken edge.
void DrawMediaButton(TCanvas* Dest, TBitmap* Scratch, const TRect& Where, TBitmap* Glyphs, int Index,
                     bool Down, TColor FrameColor, bool GlyphDownRight)
{
    // A button with no width or height, for example when the spacing uses up the whole area, draws
    // nothing.
    const int w = Where.Width(), h = Where.Height();
    if (w <= 0 || h <= 0)
        return;
    // Scratch is reused for every button, so only this button's w by h corner of it is cleared.
    ClearBitmapCanvas(TRect(0, 0, w, h), Scratch, clBtnFace);
    TCanvas* c = Scratch->Canvas;
    // The up face runs from cl3DLight to clBtnShadow and the down face from clBtnFace to
    // cl3DLight; the same pair is reused for the raised edge.
    const TColor c1 = Down ? clBtnFace : cl3DLight, c2 = Down ? cl3DLight : clBtnShadow;
    // The gradient is inset 2 pixels so that the frame and the edge drawn afterwards stay around
    // it.
    DrawGradient(c, TRect(2, 2, w - 2, h - 2), c1, c2, 0, std::max(h / 10, 2));
    // GlyphRect picks cell Index from a strip of GaugeButtonCount cells, and the glyph is centred
    // in the button.
    const TRect cell = GlyphRect(Glyphs, Index, GaugeButtonCount);
    int gx = w / 2 - cell.Width() / 2, gy = h / 2 - cell.Height() / 2;
    // When down, the glyph moves one pixel down, and one pixel right only if GlyphDownRight is
    // set: the bar passes true, the single button false.
    if (Down) {
        gx += GlyphDownRight ? 1 : 0;
        gy += 1;
    }
    c->Brush->SetStyle(bsClear);
    // clOlive is given to BrushCopy as the key colour, with a clear brush.
    c->BrushCopy(Bounds(gx, gy, cell.Width(), cell.Height()), Glyphs, cell, clOlive);
    TRect r(0, 0, w, h);
    DrawFrame3D(c, r, FrameColor, FrameColor, 1);
    if (Down)
        DrawFrame3D(c, r, clBtnShadow, clBtnFace, 1);
    else
        DrawOutline3D(c, r, c1, c2, 1);
    Dest->Draw(Where.Left, Where.Top, Scratch);
}

// Both strips are loaded together so that Paint can choose between them for each button; Numeric
// selects the figure strips.
void LoadButtonGlyphs(TBitmap* Enabled, TBitmap* Disabled, bool Numeric)
{
    LoadGaugeBitmap(Enabled, Numeric ? "EN_NUMERIC" : "EN_IMAGES");
    LoadGaugeBitmap(Disabled, Numeric ? "DI_NUMERIC" : "DI_IMAGES");
}

} // namespace

// ================================================================ TGaugeNavigator

TGaugeNavigator::TGaugeNavigator(TComponent* AOwner)
    : TGaugeCustomImageControl(AOwner), Bevel(std::make_unique<TGaugeBevel>()),
      EnabledGlyphs(std::make_unique<TBitmap>()), DisabledGlyphs(std::make_unique<TBitmap>()),
      ButtonBitmap(std::make_unique<TBitmap>())
{
    // The bar captures the mouse itself, and only for an enabled button.
    ControlStyle = (ControlStyle | csOpaque) & ~unsigned(csSetCaption | csCaptureMouse);
    Bevel->SetInnerSpace(0);
    // A bevel change resizes the bar around its buttons through BevelChanged.
    Bevel->OnChange = [this](TObject*) { BevelChanged(); };
    TabStop = true;
    LoadBitmaps();
    // Because Bevel already exists here, this default 340 by 25 size is snapped unless the control
    // is loading.
    SetBounds(Left, Top, 340, 25);
}

TGaugeNavigator::~TGaugeNavigator() = default;

void TGaugeNavigator::LoadBitmaps()
{
    LoadButtonGlyphs(EnabledGlyphs.get(), DisabledGlyphs.get(), Numeric);
}

void TGaugeNavigator::SetSpacing(int Value)
{
    if (Value == Spacing)
        return;
    Spacing = Value;
    // Calling SetBounds with the current size re-snaps the length for the new gaps.
    if (!Loading())
        SetBounds(Left, Top, Width, Height);
    UpdateControlCanvas();
}

void TGaugeNavigator::SetFocusColor(TColor Value)
{
    if (Value == FocusColor)
        return;
    FocusColor = Value;
    UpdateControlCanvas();
}

void TGaugeNavigator::SetBorderColor(TColor Value)
{
    if (Value == BorderColor)
        return;
    BorderColor = Value;
    UpdateControlCanvas();
}

void TGaugeNavigator::SetVisibleButtons(TGaugeButtonSet Value)
{
    // Masking keeps only the ten defined button bits. Visibility changes the layout, so the bar is
    // re-snapped.
    VisibleButtons = Value & AllGaugeButtons;
    if (!Loading())
        SetBounds(Left, Top, Width, Height);
    UpdateControlCanvas();
}

void TGaugeNavigator::SetEnabledButtons(TGaugeButtonSet Value)
{
    // Enabled buttons do not affect the size, so this setter only redraws.
    EnabledButtons = Value & AllGaugeButtons;
    UpdateControlCanvas();
}

void TGaugeNavigator::SetNumeric(bool Value)
{
    if (Value == Numeric)
        return;
    Numeric = Value;
    LoadBitmaps();
    UpdateControlCanvas();
}

int TGaugeNavigator::VisibleButtonCount() const
{
    int n = 0;
    for (int b = 0; b < GaugeButtonCount; ++b)
        n += IsVisible(TGaugeButtonType(b));
    // The minimum of 1 keeps the divisions in CalcPaintParams from dividing by zero, and a bar
    // with no visible buttons is sized as one button.
    return std::max(n, 1);
}

void TGaugeNavigator::CalcPaintParams(int AWidth, int AHeight)
{
    ButtonArea = TRect(0, 0, AWidth, AHeight);
    Bevel->GetVisibleArea(ButtonArea);
    // For example, a 340-wide area with 10 buttons and Spacing 1 has 9 gaps, which gives a button
    // width of (340 - 9) / 10 = 33.
    const int n = VisibleButtonCount(), gaps = (n - 1) * Spacing;
    if (Orientation == voHorizontal) {
        ButtonWidth = std::max((ButtonArea.Width() - gaps) / n, 0);
        ButtonHeight = std::max(ButtonArea.Height(), 0);
    } else {
        ButtonWidth = std::max(ButtonArea.Width(), 0);
        ButtonHeight = std::max((ButtonArea.Height() - gaps) / n, 0);
    }
}

void TGaugeNavigator::Snap(int& AWidth, int& AHeight)
{
    CalcPaintParams(AWidth, AHeight);
    // Continuing that example with no bevel margin, the width becomes 10 * 33 + 9 = 339, so the
    // remainder of 1 is dropped.
    const int n = VisibleButtonCount(), gaps = (n - 1) * Spacing;
    // The remainder of dividing the room among the buttons is cut off.
    if (n > 1) {
        if (Orientation == voHorizontal)
            AWidth = 2 * ButtonArea.Left + n * ButtonWidth + gaps;
        else
            AHeight = 2 * ButtonArea.Top + n * ButtonHeight + gaps;
    }
}

void TGaugeNavigator::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    if (!Loading() && Bevel)
        Snap(AWidth, AHeight);
    // Paint parameters are recomputed from the Width and Height the base call actually set.
    TGaugeCustomImageControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Bevel)
        CalcPaintParams(Width, Height);
}

void TGaugeNavigator::SetOrientation(TGaugeOrientation Value)
{
    if (Value == Orientation)
        return;
    Orientation = Value;
    if (!Loading()) {
        const int n = VisibleButtonCount();
        int w, h;
        // The new bounds are built from the current button size; SetBounds then snaps them. For
        // example, with 10 buttons of 33 by 25 and Spacing 1, the request is 33 by 260, which
        // snaps to a height of 10 * 25 + 9 = 259.
        if (Value == voVertical) {
            w = ButtonWidth;
            h = n * (ButtonHeight + Spacing);
        } else {
            w = n * (ButtonWidth + Spacing);
            h = ButtonHeight;
        }
        const int mx = ButtonArea.Left, my = ButtonArea.Top;
        SetBounds(Left, Top, w + 2 * mx, h + 2 * my);
    }
    UpdateControlCanvas();
}

void TGaugeNavigator::BevelChanged()
{
    if (!Loading()) {
        TRect inner(0, 0, Width, Height);
        Bevel->GetVisibleArea(inner);
        // The current button area is kept, and the new bevel margin is placed around it on each
        // side.
        SetBounds(Left, Top, ButtonArea.Width() + 2 * inner.Left, ButtonArea.Height() + 2 * inner.Top);
    }
    UpdateControlCanvas();
}

TRect TGaugeNavigator::GetButtonRect(TGaugeButtonType Button) const
{
    int x = ButtonArea.Left, y = ButtonArea.Top;
    // The position advances past each visible button that comes before Button in type order.
    for (int b = 0; b < int(Button); ++b) {
        if (!IsVisible(TGaugeButtonType(b)))
            continue;
        if (Orientation == voHorizontal)
            x += ButtonWidth + Spacing;
        else
            y += ButtonHeight + Spacing;
    }
    return Bounds(x, y, ButtonWidth, ButtonHeight);
}

void TGaugeNavigator::SetFocusedButton(TGaugeButtonType Button)
{
    if (Button == FocusedButton)
        return;
    FocusedButton = Button;
    UpdateControlCanvas();
}

void TGaugeNavigator::ButtonClick(TGaugeButtonType Button)
{
    if (OnButtonClick)
        OnButtonClick(this, Button);
}

void TGaugeNavigator::Loaded()
{
    TGaugeCustomImageControl::Loaded();
    // Snapping is skipped while loading, so it is done once here. Focus and the current button
    // then go to the first visible button; if none is visible, both stay as they were.
    SetBounds(Left, Top, Width, Height);
    for (int b = 0; b < GaugeButtonCount; ++b)
        if (IsVisible(TGaugeButtonType(b))) {
            FocusedButton = CurrentButton = TGaugeButtonType(b);
            break;
        }
}

void TGaugeNavigator::Paint()
{
    // The layout is recomputed for the current size before drawing.
    CalcPaintParams(Width, Height);
    ClearBitmapCanvas();
    TCanvas* c = GetBitmapCanvas();
    TRect client(0, 0, Width, Height);
    Bevel->Paint(c, client);
    const bool focused = Focused();
    for (int i = 0; i < GaugeButtonCount; ++i) {
        const auto b = TGaugeButtonType(i);
        if (!IsVisible(b))
            continue;
        // The focus colour frames FocusedButton only while the bar has the keyboard focus;
        // disabled buttons use the disabled glyph strip.
        DrawMediaButton(c, ButtonBitmap.get(), GetButtonRect(b),
                        IsEnabled(b) ? EnabledGlyphs.get() : DisabledGlyphs.get(), i, ButtonDown(b),
                        focused && b == FocusedButton ? FocusColor : BorderColor, true);
    }
    TGaugeCustomImageControl::Paint();
}

void TGaugeNavigator::MouseDownAt(int X, int Y)
{
    for (int i = 0; i < GaugeButtonCount; ++i) {
        const auto b = TGaugeButtonType(i);
        // The first visible button under the point wins. A click on a disabled button returns
        // without tracking or focusing.
        if (!IsVisible(b) || !PtInRect(GetButtonRect(b), TPoint(X, Y)))
            continue;
        if (!IsEnabled(b))
            return;
        CurrentButton = b;
        if (TabStop && CanFocus())
            SetFocus();
        FocusedButton = b;
        Tracking = true;
        Pressed = true;
        UpdateControlCanvas();
        // Capture is taken explicitly, since the constructor removed csCaptureMouse.
        SetMouseCapture(true);
        return;
    }
}

void TGaugeNavigator::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        TGaugeCustomImageControl::Dispatch(Message);
        MouseDownAt(MouseX(Message), MouseY(Message));
        return;
    case WM_MOUSEMOVE:
        TGaugeCustomImageControl::Dispatch(Message);
        // While tracking, the pressed look follows whether the pointer is over CurrentButton.
        if (Tracking) {
            const bool inside =
                PtInRect(GetButtonRect(CurrentButton), TPoint(MouseX(Message), MouseY(Message)));
            if (inside != Pressed) {
                Pressed = inside;
                UpdateControlCanvas();
            }
        }
        return;
    case WM_LBUTTONUP: {
        TGaugeCustomImageControl::Dispatch(Message);
        // Capture is always released. The click fires only if the button is still shown pressed,
        // which means the pointer was released over it.
        SetMouseCapture(false);
        if (!Tracking)
            return;
        Tracking = false;
        if (Pressed) {
            Pressed = false;
            UpdateControlCanvas();
            ButtonClick(CurrentButton);
        }
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TGaugeCustomImageControl::Dispatch(Message);
        UpdateControlCanvas();
        return;
    case WM_GETDLGCODE:
        // This asks for the arrow keys to reach KeyDown instead of moving between dialog controls;
        // the base handler is not called.
        Message.Result = DLGC_WANTARROWS;
        return;
    default:
        TGaugeCustomImageControl::Dispatch(Message);
    }
}

void TGaugeNavigator::KeyDown(WORD& Key, TShiftState Shift)
{
    // Space presses the focused button only if it is enabled; the click comes on release in KeyUp.
    if (Key == VK_SPACE) {
        if (IsEnabled(FocusedButton)) {
            CurrentButton = FocusedButton;
            Pressed = true;
            UpdateControlCanvas();
        }
    } else if ((Key == VK_LEFT || Key == VK_RIGHT) && !Pressed) {
        const int step = Key == VK_LEFT ? -1 : 1;
        // The arrow keys move focus to the nearest visible button in that direction and stop at
        // either end without wrapping. They are ignored while a button is pressed, so focus cannot
        // leave the pressed button.
        for (int b = int(FocusedButton) + step; b >= 0 && b < GaugeButtonCount; b += step)
            if (IsVisible(TGaugeButtonType(b))) {
                SetFocusedButton(TGaugeButtonType(b));
                break;
            }
    }
    TGaugeCustomImageControl::KeyDown(Key, Shift);
}

void TGaugeNavigator::KeyUp(WORD& Key, TShiftState Shift)
{
    // The click is raised only if the Space press was registered and the focused button is still
    // enabled.
    if (Key == VK_SPACE && Pressed && IsEnabled(FocusedButton)) {
        Pressed = false;
        UpdateControlCanvas();
        ButtonClick(CurrentButton);
    }
    TGaugeCustomImageControl::KeyUp(Key, Shift);
}

// ================================================================ TGaugeMediaButton

TGaugeMediaButton::TGaugeMediaButton(TComponent* AOwner)
    : TGaugeCustomImageControl(AOwner), EnabledGlyphs(std::make_unique<TBitmap>()),
      DisabledGlyphs(std::make_unique<TBitmap>()), ButtonBitmap(std::make_unique<TBitmap>())
{
    ControlStyle = (ControlStyle | csOpaque) & ~unsigned(csSetCaption | csCaptureMouse);
    // The single button has no bevel or snapping, so this size is used as given.
    SetBounds(Left, Top, 40, 15);
    TabStop = false;
    LoadButtonGlyphs(EnabledGlyphs.get(), DisabledGlyphs.get(), false);
}

TGaugeMediaButton::~TGaugeMediaButton() = default;

void TGaugeMediaButton::SetButtonType(TGaugeButtonType Value)
{
    if (Value == ButtonType)
        return;
    ButtonType = Value;
    UpdateControlCanvas();
}

void TGaugeMediaButton::SetFocusColor(TColor Value)
{
    if (Value == FocusColor)
        return;
    FocusColor = Value;
    UpdateControlCanvas();
}

void TGaugeMediaButton::SetBorderColor(TColor Value)
{
    if (Value == BorderColor)
        return;
    BorderColor = Value;
    UpdateControlCanvas();
}

void TGaugeMediaButton::Paint()
{
    ClearBitmapCanvas();
    DrawMediaButton(GetBitmapCanvas(), ButtonBitmap.get(), TRect(0, 0, Width, Height),
                    GetEnabled() ? EnabledGlyphs.get() : DisabledGlyphs.get(), int(ButtonType), Pressed,
                    HasFocus ? FocusColor : BorderColor, false);
    TGaugeCustomImageControl::Paint();
}

void TGaugeMediaButton::Press(int X, int Y)
{
    // A press outside the client rectangle is ignored.
    if (!PtInRect(GetClientRect(), TPoint(X, Y)))
        return;
    Tracking = true;
    Pressed = true;
    SetMouseCapture(true);
    UpdateControlCanvas();
}

void TGaugeMediaButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        TGaugeCustomImageControl::Dispatch(Message);
        Press(MouseX(Message), MouseY(Message));
        // Focus is taken on a single click only, not on a double click.
        if (Message.Msg == WM_LBUTTONDOWN && TabStop && CanFocus())
            SetFocus();
        return;
    case WM_MOUSEMOVE:
        TGaugeCustomImageControl::Dispatch(Message);
        if (Tracking) {
            const bool inside = PtInRect(GetClientRect(), TPoint(MouseX(Message), MouseY(Message)));
            if (inside != Pressed) {
                Pressed = inside;
                UpdateControlCanvas();
            }
        }
        return;
    case WM_LBUTTONUP: {
        SetMouseCapture(false);
        // The button is redrawn only if it was being shown pressed; no click is raised on this
        // path.
        const bool redraw = Pressed && Tracking;
        Pressed = false;
        Tracking = false;
        if (redraw)
            UpdateControlCanvas();
        TGaugeCustomImageControl::Dispatch(Message);
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        TGaugeCustomImageControl::Dispatch(Message);
        // HasFocus is the only focus state Paint reads for the frame colour.
        HasFocus = Message.Msg == WM_SETFOCUS;
        UpdateControlCanvas();
        return;
    case CM_ENABLEDCHANGED:
        TGaugeCustomImageControl::Dispatch(Message);
        UpdateControlCanvas();
        return;
    default:
        TGaugeCustomImageControl::Dispatch(Message);
    }
}

void TGaugeMediaButton::KeyDown(WORD& Key, TShiftState Shift)
{
    if (Key == VK_SPACE && !Pressed)
        Press(0, 0);
    TGaugeCustomImageControl::KeyDown(Key, Shift);
}

void TGaugeMediaButton::KeyUp(WORD& Key, TShiftState Shift)
{
    if (Key == VK_SPACE) {
        SetMouseCapture(false);
        // The click fires only if the button is still shown pressed when Space is released.
        if (Tracking && Pressed) {
            Pressed = false;
            UpdateControlCanvas();
            Click();
        }
        Tracking = false;
    }
    TGaugeCustomImageControl::KeyUp(Key, Shift);
}
