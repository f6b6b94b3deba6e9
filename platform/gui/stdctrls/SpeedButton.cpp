/*
 * Paints and drives a speed button that has no window of its own. TButtonGlyph splits its bitmap
 * into up to four pictures and calls the button's GlyphChanged, which loads them into an image
 * list. Down state is shared among buttons of the same parent with the same GroupIndex through
 * UpdateExclusive. MouseDown, MouseMove and MouseUp track Pressing and PressedInside; a left
 * release inside toggles Down for a grouped button and then runs Click. Paint chooses the face
 * colour, the edge and the glyph picture from these flags, and places glyph and caption with
 * CalcLayout.
 */
#include "platform/gui/stdctrls/SpeedButton.h"

#include "platform/gui/controls/WinControl.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/controls/Actions.h"
#include "platform/rtl/Conversions.h"

#include <algorithm>

namespace {

// Which of a glyph's pictures a state shows.
enum TGlyphPart { gpUp, gpDisabled, gpClicked, gpDown };

} // namespace

std::vector<QImage> GlyphParts(TBitmap* Glyph, int NumGlyphs)
{
    std::vector<QImage> parts;
    if (!Glyph || Glyph->Empty() || NumGlyphs < 1)
        return parts;
    QImage image = Glyph->ToImage().convertToFormat(QImage::Format_ARGB32);
    // Every pixel whose colour, alpha ignored, matches the bottom-left one becomes fully
    // transparent.
    const QRgb transparent = image.pixel(0, image.height() - 1) & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == transparent)
                line[x] = 0;
    }
    // Equal strips from the left. For example, a 64x16 glyph with NumGlyphs 4 gives four 16x16
    // pictures, and a glyph narrower than NumGlyphs gives none.
    const int width = image.width() / NumGlyphs;
    for (int i = 0; i < NumGlyphs && width > 0; ++i)
        parts.push_back(image.copy(i * width, 0, width, image.height()));
    return parts;
}

int GlyphCount(TBitmap* Glyph)
{
    // Example: 48x16 gives 3, 80x16 gives 5 clamped to 4, and 40x16, not a whole multiple, gives
    // 1.
    if (!Glyph || Glyph->Empty() || Glyph->GetHeight() == 0 || Glyph->GetWidth() % Glyph->GetHeight() != 0)
        return 1;
    return std::clamp(Glyph->GetWidth() / Glyph->GetHeight(), 1, 4);
}

TButtonGlyph::TButtonGlyph(std::function<void()> Changed)
    : Glyph(std::make_unique<TBitmap>()), Changed(std::move(Changed))
{
    // A new bitmap resets NumGlyphs from its shape, replacing any number set earlier.
    Glyph->OnChange = [this](TObject*) {
        NumGlyphs = GlyphCount(Glyph.get());
        Split();
    };
}

TButtonGlyph::~TButtonGlyph()
{
    // The handler captures this, so it is cleared before the bitmap goes.
    Glyph->OnChange = nullptr;
}

void TButtonGlyph::SetNumGlyphs(int Value)
{
    NumGlyphs = std::clamp(Value, 1, 4);
    Split();
}

void TButtonGlyph::Split()
{
    Pictures = GlyphParts(Glyph.get(), NumGlyphs);
    if (Changed)
        Changed();
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), Glyph([this] { GlyphChanged(); })
{
    // Clicks are the button's own (on release over it), not the control's.
    ControlStyle = csCaptureMouse | csDoubleClicks;
    Width = 23;
    Height = 22;
    ParentFont = true;
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetAllowAllUp(bool Value)
{
    AllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int Value)
{
    // A negative index becomes 0, and a button in no group is put up.
    GroupIndex = std::max(Value, 0);
    if (GroupIndex == 0)
        Down = false;
    UpdateExclusive();
    Invalidate();
}

void TSpeedButton::SetDown(bool Value)
{
    // A button in no group never goes down.
    if (GroupIndex == 0)
        Value = false;
    if (Value == Down)
        return;
    // The one down button of a group stays down unless all may be up.
    if (Down && !AllowAllUp)
        return;
    Down = Value;
    // Only going down needs the others put up.
    if (Value)
        UpdateExclusive();
    Invalidate();
}

void TSpeedButton::UpdateExclusive()
{
    // Groups exist only among siblings of one parent.
    if (GroupIndex == 0 || !Parent)
        return;
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        auto* other = qobject_cast<TSpeedButton*>(Parent->Controls(i));
        if (!other || other == this || other->GroupIndex != GroupIndex)
            continue;
        // AllowAllUp is copied, so the whole group shares the setting.
        other->AllowAllUp = AllowAllUp;
        // Set directly rather than through SetDown, whose guard would keep a down button down.
        if (Down && other->Down) {
            other->Down = false;
            other->Invalidate();
        }
    }
}

void TSpeedButton::SetFlat(bool Value)
{
    Flat = Value;
    Invalidate();
}

void TSpeedButton::GlyphChanged()
{
    Pictures.Clear();
    const std::vector<QImage>& parts = Glyph.Parts();
    if (!parts.empty()) {
        // The image list takes its size from the first picture; GlyphParts cuts all pictures to
        // the same size.
        Pictures.SetWidth(parts.front().width());
        Pictures.SetHeight(parts.front().height());
        for (const QImage& part : parts)
            Pictures.AddImage(part);
    }
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value)
{
    Layout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int Value)
{
    Margin = std::max(Value, -1);
    Invalidate();
}

void TSpeedButton::SetSpacing(int Value)
{
    Spacing = Value;
    Invalidate();
}

WideString TSpeedButton::ButtonText()
{
    return AnsiToWide(GetCaption());
}

void TSpeedButton::Click()
{
    TGraphicControl::Click();
}

TControlActionLink* TSpeedButton::CreateActionLink()
{
    return new TSpeedButtonActionLink(this);
}

void TSpeedButton::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TGraphicControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    // With CheckDefaults set, the action's group and checked state are taken only where the button
    // still has its defaults: no group, not down.
    if (!CheckDefaults || GroupIndex == 0)
        SetGroupIndex(action->GetGroupIndex());
    if (!CheckDefaults || !Down)
        SetDown(action->GetChecked());
}

TSpeedButton::TFaceLayout TSpeedButton::CalcLayout(const TRect& Face, const QSize& GlyphSize,
                                                   const QSize& TextSize) const
{
    const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    const bool hasGlyph = !GlyphSize.isEmpty();
    const bool hasText = !TextSize.isEmpty();
    const int spacing = hasGlyph && hasText ? Spacing : 0;
    const int glyphAlong = horizontal ? GlyphSize.width() : GlyphSize.height();
    const int textAlong = horizontal ? TextSize.width() : TextSize.height();
    const int faceAlong = horizontal ? Face.Width() : Face.Height();
    // With Margin -1 glyph and text stand together in the middle.
    int margin = Margin;
    // Example: face width 100, glyph 16, spacing 4 and text 40 give margin 20, so the glyph starts
    // at 20 and the text at 40.
    if (margin < 0)
        margin = (faceAlong - glyphAlong - spacing - textAlong) / 2;
    const bool glyphFirst = Layout == blGlyphLeft || Layout == blGlyphTop;
    const int start = horizontal ? Face.Left : Face.Top;
    int glyphPos, textPos;
    if (glyphFirst) {
        glyphPos = start + margin;
        textPos = glyphPos + glyphAlong + spacing;
    } else {
        // Glyph-after-text layouts count back from the far edge. With the same numbers and Margin
        // -1, the glyph goes to 100-20-16 = 64 and the text to 20, which ends 4 before the glyph.
        const int end = (horizontal ? Face.Right : Face.Bottom) - (Margin < 0 ? margin : Margin);
        glyphPos = end - glyphAlong;
        textPos = Margin < 0 ? start + margin : glyphPos - spacing - textAlong;
    }
    TFaceLayout result;
    // Across the layout direction, both glyph and text are centred in the face.
    if (horizontal) {
        result.Glyph = Bounds(glyphPos, Face.Top + (Face.Height() - GlyphSize.height()) / 2,
                              GlyphSize.width(), GlyphSize.height());
        result.Text = Bounds(textPos, Face.Top + (Face.Height() - TextSize.height()) / 2, TextSize.width(),
                             TextSize.height());
    } else {
        result.Glyph = Bounds(Face.Left + (Face.Width() - GlyphSize.width()) / 2, glyphPos, GlyphSize.width(),
                              GlyphSize.height());
        result.Text = Bounds(Face.Left + (Face.Width() - TextSize.width()) / 2, textPos, TextSize.width(),
                             TextSize.height());
    }
    return result;
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = GetCanvas();
    TRect face(0, 0, Width, Height);
    // Sunken while down, or while held with the mouse still over it.
    const bool sunken = Down || (Pressing && PressedInside);
    // A transparent flat button leaves its background unpainted.
    if (!Transparent || !Flat) {
        canvas->Brush->SetStyle(bsSolid);
        // Down and not being pressed gives the highlight colour.
        canvas->Brush->SetColor(Down && !Pressing ? clBtnHighlight : clBtnFace);
        canvas->FillRect(face);
    }
    // A flat button shows an edge only when sunken, or when it is enabled and under the mouse.
    if (!Flat || sunken || (Hot && Enabled)) {
        TRect edge = face;
        if (sunken)
            Frame3D(canvas, edge, clBtnShadow, clBtnHighlight, 1);
        else
            Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
    }
    // The face leaves 2 pixels for the edge, and a sunken face's contents shift one pixel right
    // and down.
    InflateRect(face, -2, -2);
    if (sunken)
        OffsetRect(face, 1, 1);
    const WideString text = ButtonText();
    canvas->Font->Assign(GetFont());
    const TSize extent = canvas->TextExtentW(text);
    // An empty caption gives an empty size, so CalcLayout adds no spacing.
    const QSize textSize = text.empty() ? QSize() : QSize(extent.cx, extent.cy);
    const bool hasGlyph = Pictures.Count() > 0;
    const QSize glyphSize = hasGlyph ? QSize(Pictures.GetWidth(), Pictures.GetHeight()) : QSize();
    const TFaceLayout layout = CalcLayout(face, glyphSize, textSize);
    if (hasGlyph) {
        int part = gpUp;
        if (!Enabled)
            part = gpDisabled;
        else if (Pressing && PressedInside)
            part = gpClicked;
        else if (Down)
            part = gpDown;
        // Missing pictures: the up one, engraved when disabled.
        const bool own = part < Pictures.Count();
        // Example: with two pictures, gpClicked (2) is not the button's own, so picture gpUp is
        // drawn.
        Pictures.Draw(canvas, layout.Glyph.Left, layout.Glyph.Top, own ? part : gpUp, Enabled || own);
    }
    if (!text.empty()) {
        canvas->Brush->SetStyle(bsClear);
        TRect r = layout.Text;
        // Disabled text is drawn twice, highlight one pixel down-right and then shadow on top,
        // which gives an engraved look.
        if (!Enabled) {
            OffsetRect(r, 1, 1);
            canvas->Font->SetColor(clBtnHighlight);
            canvas->DrawTextW(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            OffsetRect(r, -1, -1);
            canvas->Font->SetColor(clBtnShadow);
        }
        canvas->DrawTextW(text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void TSpeedButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Hot is kept for every button, but only a flat one repaints, since only its edge depends
        // on the mouse.
        Hot = Message.Msg == CM_MOUSEENTER;
        if (Flat)
            Invalidate();
        break;
    case CM_TEXTCHANGED:
    case CM_ENABLEDCHANGED:
        Invalidate();
        break;
    default:
        break;
    }
    TGraphicControl::Dispatch(Message);
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // Only a left press on an enabled button starts a press.
    if (Button != mbLeft || !Enabled)
        return;
    Pressing = true;
    PressedInside = true;
    Invalidate();
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!Pressing)
        return;
    // The face pops up when the mouse is dragged off and sinks again when it comes back.
    const bool inside = X >= 0 && Y >= 0 && X < Width && Y < Height;
    if (inside != PressedInside) {
        PressedInside = inside;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || !Pressing)
        return;
    Pressing = false;
    const bool inside = X >= 0 && Y >= 0 && X < Width && Y < Height;
    Invalidate();
    // A release outside the button neither toggles nor clicks.
    if (!inside)
        return;
    // SetDown keeps the group's down button down unless AllowAllUp is set.
    if (GroupIndex != 0)
        SetDown(!Down);
    Click();
}
