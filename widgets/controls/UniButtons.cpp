/*
 * Paints speed buttons and bitmap buttons whose captions are wide. Each button keeps a
 * TUniGlyphList that holds one picture per state in its own image list, and remakes it when the
 * glyph's first picture changes. TButtonGlyph_Draw asks TButtonGlyph_CalcButtonLayout for the
 * glyph's point and the caption's rectangle, then draws the state's picture and the caption. The
 * speed button's PaintButton and the bit button's DrawItem draw the frame first, then pass the
 * shrunk rectangle and a pressed offset to TButtonGlyph_Draw. Both Dispatch methods click on a
 * wide accelerator character.
 */
#include "widgets/controls/UniButtons.h"

#include "platform/gui/graphics/Gdi.h"
#include "widgets/controls/UniForms.h"
#include "widgets/core/UniApiDraw.h"
#include "widgets/core/UniErrors.h"

namespace {

// Layout and drawing need the button's glyph and its list, so a control without IUniGlyphButton
// raises here and never yields null.
IUniGlyphButton* GlyphButton(TControl* Control)
{
    auto* button = dynamic_cast<IUniGlyphButton*>(Control);
    if (!button)
        throw EUniInternalError("Internal Error: Control does not support IUniGlyphButton.");
    return button;
}

// A disabled picture: the dark pixels engraved in highlight and shadow.
QImage Engraved(const QImage& Picture)
{
    // The picture goes into an image list of its own size and is drawn from there onto a fresh
    // canvas.
    TImageList one;
    one.SetWidth(Picture.width());
    one.SetHeight(Picture.height());
    one.AddImage(Picture);
    // The target is one pixel wider and taller than the picture and transparent where nothing is
    // drawn; the copy below keeps only the picture's own size.
    QImage out(Picture.size() + QSize(1, 1), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    TCanvas canvas;
    canvas.SetImage(&out);
    one.Draw(&canvas, 0, 0, 0, false);
    // The canvas lets go of out before out is copied and goes out of scope.
    canvas.SetImage(nullptr);
    return out.copy(0, 0, Picture.width(), Picture.height());
}

} // namespace

int TUniGlyphList::Index(TButtonGlyph& Glyph, TButtonState State)
{
    // A new glyph (a button whose picture follows a state) is drawn at once,
    // not the pictures of the old one.
    const std::vector<QImage>& parts = Glyph.Parts();
    // Indexes[bsUp] of -1 means the list was never made, and no check is done; the caller then
    // makes it. Otherwise a glyph that is now empty, or whose first picture has another cache key,
    // is made again before its index is read.
    if (Indexes[bsUp] != -1 && (parts.empty() || parts[0].cacheKey() != Source))
        Update(Glyph);
    return Indexes[State];
}

void TUniGlyphList::Update(TButtonGlyph& Glyph)
{
    // The list is cleared and every index set to -1 first, so an empty glyph or a null first
    // picture leaves every state at -1.
    Images.Clear();
    std::fill(std::begin(Indexes), std::end(Indexes), -1);
    const std::vector<QImage>& parts = Glyph.Parts();
    Source = parts.empty() ? 0 : parts[0].cacheKey();
    if (parts.empty() || parts[0].isNull())
        return;
    Images.SetWidth(parts[0].width());
    Images.SetHeight(parts[0].height());
    const int n = int(parts.size());
    Indexes[bsUp] = Images.AddImage(parts[0]);
    // Every state's picture is made at once: the disabled one engraved from
    // the up picture when the glyph has none of its own.
    Indexes[bsDisabled] = Images.AddImage(n >= 2 ? parts[1] : Engraved(parts[0]));
    // With fewer parts the states share pictures: for n = 1 the disabled picture is engraved and
    // down and exclusive both use the up index; for n = 3 exclusive uses the down index.
    Indexes[bsDown] = n >= 3 ? Images.AddImage(parts[2]) : Indexes[bsUp];
    Indexes[bsExclusive] = n >= 4 ? Images.AddImage(parts[3]) : Indexes[bsDown];
}

void TButtonGlyph_CalcButtonLayout(TControl* Control, HDC DC, const TRect& Client, const TPoint& Offset,
                                   const WideString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                                   TPoint& GlyphPos, TRect& TextBounds, unsigned BiDiFlags)
{
    TButtonGlyph* glyph = GlyphButton(Control)->GetButtonGlyph();
    // Right-to-left text swaps glyph-left and glyph-right; top and bottom layouts stay as they
    // are.
    if (BiDiFlags & DT_RIGHT) {
        if (Layout == blGlyphLeft)
            Layout = blGlyphRight;
        else if (Layout == blGlyphRight)
            Layout = blGlyphLeft;
    }
    const TPoint clientSize(Client.Width(), Client.Height());
    TPoint glyphSize;
    TBitmap* bitmap = glyph->GetGlyph();
    if (bitmap && !bitmap->Empty())
        glyphSize = TPoint(bitmap->GetWidth() / std::max(glyph->GetNumGlyphs(), 1), bitmap->GetHeight());
    TPoint textSize;
    if (!Caption.empty()) {
        // DT_CALCRECT measures the caption at most the client's width, filling in its height; the
        // rectangle still starts at 0,0 and is moved at the end.
        TextBounds = TRect(0, 0, Client.Width(), 0);
        Uni_DrawTextW(DC, Caption.c_str(), int(Caption.size()), &TextBounds, DT_CALCRECT | BiDiFlags);
        textSize = TPoint(TextBounds.Width(), TextBounds.Height());
    } else {
        TextBounds = TRect(0, 0, 0, 0);
    }
    TPoint textPos;
    const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
    if (horizontal) {
        // Across the layout's axis both are centred, rounding up: a client 23 high and a glyph 16
        // high gives (23 - 16 + 1) / 2 = 4.
        GlyphPos.Y = (clientSize.Y - glyphSize.Y + 1) / 2;
        textPos.Y = (clientSize.Y - textSize.Y + 1) / 2;
    } else {
        GlyphPos.X = (clientSize.X - glyphSize.X + 1) / 2;
        textPos.X = (clientSize.X - textSize.X + 1) / 2;
    }
    // With no text or no glyph there is nothing to separate, so the gap is dropped even when
    // Spacing is -1.
    if (textSize.X == 0 || glyphSize.X == 0)
        Spacing = 0;
    const int client = horizontal ? clientSize.X : clientSize.Y;
    const int g = horizontal ? glyphSize.X : glyphSize.Y;
    const int t = horizontal ? textSize.X : textSize.Y;
    // Margin -1 with Spacing -1 splits the free room into three equal parts: client 100, glyph 16
    // and text 40 give 14, so the glyph is at 14 and the text at 44. Margin -1 alone centres
    // glyph, gap and text together. Spacing -1 alone centres the text in the room after the glyph.
    if (Margin == -1) {
        if (Spacing == -1) {
            Margin = (client - (g + t)) / 3;
            Spacing = Margin;
        } else {
            Margin = (client - (g + Spacing + t) + 1) / 2;
        }
    } else if (Spacing == -1) {
        Spacing = ((client - (Margin + g)) - t) / 2;
    }
    int glyphAt = 0, textAt = 0;
    if (Layout == blGlyphLeft || Layout == blGlyphTop) {
        glyphAt = Margin;
        textAt = glyphAt + g + Spacing;
    } else {
        glyphAt = client - Margin - g;
        textAt = glyphAt - Spacing - t;
    }
    if (horizontal) {
        GlyphPos.X = glyphAt;
        textPos.X = textAt;
    } else {
        GlyphPos.Y = glyphAt;
        textPos.Y = textAt;
    }
    // Positions so far are relative to the client's origin; Offset, (1, 1) for a pressed button,
    // moves glyph and text together.
    GlyphPos.X += Client.Left + Offset.X;
    GlyphPos.Y += Client.Top + Offset.Y;
    OffsetRect(TextBounds, textPos.X + Client.Left + Offset.X, textPos.Y + Client.Top + Offset.Y);
}

TRect TButtonGlyph_Draw(TControl* Control, TCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                        const WideString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                        TButtonState State, bool Transparent, unsigned BiDiFlags)
{
    IUniGlyphButton* button = GlyphButton(Control);
    TPoint glyphPos;
    TRect textBounds;
    TButtonGlyph_CalcButtonLayout(Control, Canvas->GetHandle(), Client, Offset, Caption, Layout, Margin,
                                  Spacing, glyphPos, textBounds, BiDiFlags);
    TBitmap* bitmap = button->GetButtonGlyph()->GetGlyph();
    if (bitmap && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0) {
        // -1 means the per-state pictures are not made yet, so they are made and the index is
        // asked for again.
        if (button->GlyphIndex(State) == -1)
            button->UpdateInternalGlyphList();
        const int index = button->GlyphIndex(State);
        // A transparent or group-down button draws only the glyph's own pixels; otherwise the
        // masked area is filled with the button-face colour.
        if (Transparent || State == bsExclusive)
            ImageList_DrawEx(button->GlyphList(), index, Canvas->GetHandle(), glyphPos.X, glyphPos.Y, 0, 0,
                             CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        else
            ImageList_DrawEx(button->GlyphList(), index, Canvas->GetHandle(), glyphPos.X, glyphPos.Y, 0, 0,
                             COLORREF(clBtnFace), CLR_NONE, ILD_NORMAL);
    }
    // A clear brush keeps the caption from painting a background over the face and glyph.
    Canvas->Brush->SetStyle(bsClear);
    const unsigned flags = DT_CENTER | DT_VCENTER | BiDiFlags;
    // A disabled caption is drawn twice: in highlight one pixel down and right, then in shadow at
    // its own place.
    if (State == bsDisabled) {
        OffsetRect(textBounds, 1, 1);
        Canvas->Font->SetColor(clBtnHighlight);
        Uni_DrawTextW(Canvas->GetHandle(), Caption.c_str(), int(Caption.size()), &textBounds, flags);
        OffsetRect(textBounds, -1, -1);
        Canvas->Font->SetColor(clBtnShadow);
    }
    Uni_DrawTextW(Canvas->GetHandle(), Caption.c_str(), int(Caption.size()), &textBounds, flags);
    return textBounds;
}

// ------------------------------------------------------------ speed button

TButtonState TUniSpeedButton::DrawState()
{
    // Disabled wins over pressed, and pressed over down; a down button of a group (GroupIndex not
    // 0) is drawn exclusive.
    if (!GetEnabled())
        return bsDisabled;
    if (Pressed())
        return bsDown;
    if (GetDown())
        return GetGroupIndex() != 0 ? bsExclusive : bsDown;
    return bsUp;
}

void TUniSpeedButton::Paint()
{
    PaintButton();
}

void TUniSpeedButton::PaintButton()
{
    const TButtonState state = DrawState();
    TCanvas* canvas = GetCanvas();
    canvas->Font->Assign(GetFont());
    TRect rect = GetClientRect();
    const bool transparent = Transparent;
    TPoint offset;
    // A flat button gets an edge only while sunken or under the mouse, and enabled; a transparent
    // one never has its middle filled.
    if (GetFlat()) {
        const bool sunken = state == bsDown || state == bsExclusive;
        if ((sunken || MouseInControl()) && state != bsDisabled) {
            DrawEdge(canvas->GetHandle(), &rect, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                     transparent ? BF_RECT : BF_RECT | BF_MIDDLE);
        } else if (!transparent) {
            canvas->Brush->SetColor(GetColor());
            canvas->Brush->SetStyle(bsSolid);
            canvas->FillRect(rect);
        }
        // The flat edge takes one pixel on each side.
        InflateRect(rect, -1, -1);
    } else {
        // DFCS_ADJUSTRECT leaves rect as the area inside the drawn frame.
        UINT frame = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
        if (state == bsDown || state == bsExclusive)
            frame |= DFCS_PUSHED;
        DrawFrameControl(canvas->GetHandle(), &rect, DFC_BUTTON, frame);
    }
    if (state == bsDown || state == bsExclusive) {
        // Glyph and caption of a pressed button move by one pixel each way.
        offset = TPoint(1, 1);
        // A button held down by its group shows the dithered face.
        if (state == bsExclusive && (!GetFlat() || !MouseInControl())) {
            canvas->Brush->SetStyle(bsSolid);
            canvas->Brush->SetColor(clBtnHighlight);
            canvas->FillRect(rect);
        }
    }
    TButtonGlyph_Draw(this, canvas, rect, offset, GetCaption(), GetLayout(), GetMargin(), GetSpacing(), state,
                      transparent, DrawTextBiDiModeFlags(0));
}

void TUniSpeedButton::Dispatch(TMessage& Message)
{
    // An accelerator clicks only a button that is enabled and visible on a showing parent; Result
    // 1 marks the message handled and the inherited Dispatch is skipped.
    if (Message.Msg == CM_DIALOGCHAR && IsWideCharAccel(CharCodeOf(Message), GetCaption()) && GetEnabled() &&
        GetVisible() && GetParent() && GetParent()->GetShowing()) {
        Click();
        Message.Result = 1;
        return;
    }
    // The button paints its own caption and state, so these changes repaint it before the
    // inherited handling.
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_ENABLEDCHANGED)
        Invalidate();
    TUniWide<TSpeedButton>::Dispatch(Message);
}

// ------------------------------------------------------------- bit button

void TUniBitBtn::DrawItem(TCanvas* Canvas, const TRect& Rect, bool Down, bool Default)
{
    // Disabled wins over Down when the glyph's state is chosen.
    const TButtonState state = !GetEnabled() ? bsDisabled : Down ? bsDown : bsUp;
    Canvas->Font->Assign(GetFont());
    TRect r = Rect;
    UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (Down)
        flags |= DFCS_PUSHED;
    if (state == bsDisabled)
        flags |= DFCS_INACTIVE;
    // The default button gets a frame in the window-frame colour, one pixel wide, inside Rect.
    if (Default) {
        Canvas->Pen->SetColor(clWindowFrame);
        Canvas->Brush->SetStyle(bsClear);
        Canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        InflateRect(r, -1, -1);
    }
    // A pressed face is a shadow-bordered rectangle in the face colour, not a pushed frame
    // control.
    if (Down) {
        Canvas->Pen->SetColor(clBtnShadow);
        Canvas->Brush->SetStyle(bsSolid);
        Canvas->Brush->SetColor(clBtnFace);
        Canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        InflateRect(r, -1, -1);
    } else {
        DrawFrameControl(Canvas->GetHandle(), &r, DFC_BUTTON, flags);
    }
    if (Down)
        OffsetRect(r, 1, 1);
    TButtonGlyph_Draw(this, Canvas, r, TPoint(0, 0), GetCaption(), GetLayout(), Margin, Spacing, state, false,
                      DrawTextBiDiModeFlags(0));
    // The focus rectangle is taken from the whole Rect, four pixels in, whatever the frame took.
    if (Default) {
        TRect focus = Rect;
        InflateRect(focus, -4, -4);
        Canvas->DrawFocusRect(focus);
    }
}

void TUniBitBtn::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_DIALOGCHAR) {
        TUniWinWide<TBitBtn>::Dispatch(Message);
        return;
    }
    // A dialog character that is no accelerator of the caption, or a button that cannot take
    // focus, goes to Broadcast instead of the inherited Dispatch.
    if (IsWideCharAccel(CharCodeOf(Message), GetCaption()) && CanFocus()) {
        Click();
        Message.Result = 1;
    } else {
        Broadcast(Message);
    }
}
