/*
 * Free drawing and arithmetic helpers for the gauge controls: integer percentages, glyph strips,
 * owner lookup, colour conversion and recolouring, 3D frames and shapes, text effects, glyph and
 * caption layout, gradients, dotted LCD-style pictures and the formatting of property labels. The
 * functions keep no state of their own, but several leave the canvas brush, pen or font changed,
 * so callers needing the old settings must restore them. The masked picture helpers share one XOR,
 * AND, XOR sequence, and BitmapToLCD builds on StretchPaintOnRasterPattern, which builds on
 * DrawRasterPattern. Label formatting reads each specifier with ReadSpecifier and fills only the
 * accepted kinds.
 */
#include "gauges/GaugeSysUtils.h"

#include "platform/gui/controls/WinControl.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

// ================================================================ ranges and rectangles

int SolveForX(int A, int B)
{
    // A percent of B, truncated toward zero: 25 and 200 give 50; the 64-bit product keeps large
    // operands from overflowing before the division.
    return int(int64_t(A) * B / 100);
}

int SolveForY(int A, int B)
{
    // What percent A is of B: 50 and 200 give 25; a zero B gives 0 instead of dividing.
    if (B == 0)
        return 0;
    return int(int64_t(A) * 100 / B);
}

int Percent(int A, int B)
{
    if (B == 0)
        return 0;
    // The same result as SolveForY through floating point, truncated toward zero: 1 of 3 gives 33,
    // -1 of 3 gives -33.
    return int(std::trunc(double(A) / double(B) * 100.0));
}

void AdjustRange(int& V, int Min, int Max)
{
    // Min is tested first, so when Min lies above Max a low V ends at Min.
    if (V < Min)
        V = Min;
    else if (V > Max)
        V = Max;
}

void AllocateBitmaps(std::span<TBitmap*> Bitmaps)
{
    // Every slot gets a new bitmap owned by the caller; DeallocateBitmaps deletes them and nulls
    // each slot, so a second deallocation deletes nothing.
    for (TBitmap*& slot : Bitmaps)
        slot = new TBitmap();
}

void DeallocateBitmaps(std::span<TBitmap*> Bitmaps)
{
    for (TBitmap*& slot : Bitmaps) {
        delete slot;
        slot = nullptr;
    }
}

TRect BitmapRect(const TBitmap* B)
{
    return TRect(0, 0, B->GetWidth(), B->GetHeight());
}

TRect GlyphRect(const TBitmap* B, int Index, int Count)
{
    // The bitmap is read as Count equal glyphs side by side: 64 pixels wide with Count 4 gives a
    // width of 16, so Index 2 spans 32..48. A single glyph, or a bitmap narrower than Count,
    // yields the whole bitmap.
    if (Count <= 1 || B->GetWidth() < Count)
        return BitmapRect(B);
    const int w = B->GetWidth() / Count;
    return TRect(Index * w, 0, Index * w + w, B->GetHeight());
}

AnsiString GetStrParam(AnsiString& S, const AnsiString& Delim)
{
    // Splits off the text before the first Delim and removes it and the delimiter from S: "a,b,c"
    // with "," returns "a" and leaves "b,c". With no match or an empty Delim the whole of S is
    // returned and S is emptied.
    const size_t at = Delim.empty() ? AnsiString::npos : S.find(Delim);
    if (at == AnsiString::npos) {
        AnsiString all = S;
        S.clear();
        return all;
    }
    AnsiString head = S.substr(0, at);
    S.erase(0, at + Delim.size());
    return head;
}

TWinControl* GetOwnerControl(TComponent* C)
{
    TWinControl* found = nullptr;
    // Walks up the Owner chain while owners are windowed controls and returns the outermost of
    // that unbroken run; the first owner that is not one ends the walk, and a null C or a
    // non-control first owner yields nullptr.
    for (TComponent* owner = C ? C->Owner : nullptr; owner; owner = owner->Owner) {
        auto* control = dynamic_cast<TWinControl*>(owner);
        if (!control)
            break;
        found = control;
    }
    return found;
}

// ================================================================ colours

TColor Color2RGB(TColor C)
{
    // A negative TColor is resolved through GetSysColor with the index held in its low byte; other
    // values are returned unchanged.
    if (C < 0)
        return TColor(GetSysColor(C & 0xFF));
    return C;
}

void GetRGB(TColor C, int& R, int& G, int& B)
{
    const COLORREF c = COLORREF(Color2RGB(C));
    R = GetRValue(c);
    G = GetGValue(c);
    B = GetBValue(c);
}

TColor AdjustColor(TColor C, int Amount)
{
    const COLORREF c = ColorToRGB(C);
    auto adjust = [Amount](int v) {
        // Each channel moves by Amount; past the limit, brightening gives 254 and darkening 1
        // rather than 255 and 0: 250 + 10 gives 254, 5 - 10 gives 1.
        v += Amount;
        if (Amount > 0)
            return v > 255 ? 254 : v;
        return v < 0 ? 1 : v;
    };
    return TColor(RGB(adjust(GetRValue(c)), adjust(GetGValue(c)), adjust(GetBValue(c))));
}

namespace {

QRgb OpaqueRgb(TColor C)
{
    // The alpha byte is forced to full so that pixel comparisons depend on the colour channels
    // alone.
    return ToQColor(TColor(ColorToRGB(C))).rgb() | 0xFF000000u;
}

} // namespace

void ChangeBitmapColors(TBitmap* Bitmap, TColor OldLow, TColor NewLow, TColor OldHigh, TColor NewHigh)
{
    if (!Bitmap || Bitmap->Empty())
        return;
    // RGB32 gives one QRgb per pixel on each scan line, read and written in place. The low pair is
    // tested first, so when OldLow equals OldHigh the pixel takes NewLow, which is how
    // ChangeBitmapColor maps a single colour.
    QImage image = Bitmap->ToImage().convertToFormat(QImage::Format_RGB32);
    const QRgb oldLow = OpaqueRgb(OldLow), newLow = OpaqueRgb(NewLow);
    const QRgb oldHigh = OpaqueRgb(OldHigh), newHigh = OpaqueRgb(NewHigh);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x] | 0xFF000000u;
            if (p == oldLow)
                line[x] = newLow;
            else if (p == oldHigh)
                line[x] = newHigh;
        }
    }
    Bitmap->SetImage(image);
}

void ChangeBitmapColor(TBitmap* Bitmap, TColor OldColor, TColor NewColor)
{
    ChangeBitmapColors(Bitmap, OldColor, NewColor, OldColor, NewColor);
}

TBitmap* CreateDitherPattern(TColor C1, TColor C2)
{
    // An 8 by 8 checkerboard: C1 where x and y are both even or both odd, C2 elsewhere. The caller
    // owns the returned bitmap.
    auto* bitmap = new TBitmap();
    bitmap->SetSize(8, 8);
    TCanvas* c = bitmap->Canvas;
    c->Brush->SetStyle(bsSolid);
    c->Brush->SetColor(C2);
    c->FillRect(TRect(0, 0, 8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = y % 2; x < 8; x += 2)
            c->SetPixels(x, y, C1);
    return bitmap;
}

// ================================================================ frames and shapes

namespace {

void Frame3DRings(TCanvas* Canvas, TRect& R, TColor TopColor, TColor BottomColor, int Width,
                  bool OutlineCorner)
{
    if (Width <= 0)
        return;
    Canvas->Pen->SetWidth(1);
    Canvas->Pen->SetStyle(psSolid);
    // Right and Bottom are made inclusive for the polylines and restored after the loop, so R
    // comes back shrunk by Width on each side: (0,0,10,10) with Width 2 returns as (2,2,8,8), the
    // area inside the frame. The outline variant ends each bottom edge at R.Left, the frame one
    // pixel further left.
    --R.Right;
    --R.Bottom;
    for (int i = 0; i < Width; ++i) {
        Canvas->Pen->SetColor(TopColor);
        Canvas->Polyline({TPoint(R.Left, R.Bottom), TPoint(R.Left, R.Top), TPoint(R.Right, R.Top)});
        Canvas->Pen->SetColor(BottomColor);
        Canvas->Polyline({TPoint(R.Right, R.Top), TPoint(R.Right, R.Bottom),
                          TPoint(OutlineCorner ? R.Left : R.Left - 1, R.Bottom)});
        InflateRect(R, -1, -1);
    }
    ++R.Right;
    ++R.Bottom;
}

} // namespace

void DrawFrame3D(TCanvas* Canvas, TRect& R, TColor TopColor, TColor BottomColor, int Width)
{
    Frame3DRings(Canvas, R, TopColor, BottomColor, Width, false);
}

void DrawOutline3D(TCanvas* Canvas, TRect& R, TColor TopColor, TColor BottomColor, int Width)
{
    Frame3DRings(Canvas, R, TopColor, BottomColor, Width, true);
}

void DrawShape(TCanvas* Canvas, TGaugeShapeType Shape, int X, int Y, int W, int H)
{
    // With a zero pen width the shape is one pixel smaller each way. Squares, round squares and
    // circles are centred on the shorter side: W 100 and H 60 give a 60 square moved 20 right,
    // with 15 by 15 corners for the round square.
    if (Canvas->Pen->GetWidth() == 0) {
        --W;
        --H;
    }
    const int s = std::min(W, H);
    if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
        X += (W - s) / 2;
        Y += (H - s) / 2;
        W = H = s;
    }
    switch (Shape) {
    case stRectangle:
    case stSquare:
        Canvas->Rectangle(X, Y, X + W, Y + H);
        break;
    case stRoundRect:
    case stRoundSquare:
        Canvas->RoundRect(X, Y, X + W, Y + H, s / 4, s / 4);
        break;
    case stEllipse:
    case stCircle:
        Canvas->Ellipse(X, Y, X + W, Y + H);
        break;
    }
}

// ================================================================ text

TSize GetTextSize(TCanvas* Canvas, const AnsiString& Text)
{
    TRect r;
    // DT_CALCRECT measures the text into r without drawing it.
    Canvas->DrawText(Text, r, DT_CALCRECT);
    return TSize(r.Width(), r.Height());
}

void CalcTextBounds(TCanvas* Canvas, const TRect& R, TRect& TextR, const AnsiString& Text)
{
    // The text is measured against R's width and then centred in R, the +1 rounding odd leftovers
    // up: with R 100 wide and text 41 wide it starts 30 pixels in.
    TextR = TRect(0, 0, R.Width(), 0);
    Canvas->DrawText(Text, TextR, DT_CALCRECT);
    OffsetRect(TextR, R.Left + (R.Width() - TextR.Width() + 1) / 2,
               R.Top + (R.Height() - TextR.Height() + 1) / 2);
}

void DrawButtonText(TCanvas* Canvas, const AnsiString& Caption, const TRect& R, bool Enabled)
{
    Canvas->Brush->SetStyle(bsClear);
    TRect r = R;
    if (Enabled) {
        Canvas->DrawText(Caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    // Disabled text is embossed: a highlight copy one pixel down and right, then the shadow colour
    // at R, both aligned top-left rather than centred. The shadow font colour and the clear brush
    // stay set afterwards.
    OffsetRect(r, 1, 1);
    Canvas->Font->SetColor(clBtnHighlight);
    Canvas->DrawText(Caption, r, 0);
    r = R;
    Canvas->Font->SetColor(clBtnShadow);
    Canvas->DrawText(Caption, r, 0);
}

namespace {

// Text in Color at (X, Y), the font's colour kept.
void TextInColor(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor Color)
{
    const TColor own = Canvas->Font->GetColor();
    Canvas->Font->SetColor(Color);
    Canvas->TextOut(X, Y, Text);
    Canvas->Font->SetColor(own);
}

} // namespace

void Draw3DText(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor Color1, TColor Color2)
{
    Canvas->Brush->SetStyle(bsClear);
    // Color2 sits one pixel below right and Color1 one pixel above left, then the text in the
    // font's own colour covers the middle.
    TextInColor(Canvas, X + 1, Y + 1, Text, Color2);
    TextInColor(Canvas, X - 1, Y - 1, Text, Color1);
    Canvas->TextOut(X, Y, Text);
}

void DrawShadowTextExt(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor ShadowColor, int DX,
                       int DY)
{
    Canvas->Brush->SetStyle(bsClear);
    TextInColor(Canvas, X + DX, Y + DY, Text, ShadowColor);
    Canvas->TextOut(X, Y, Text);
}

void DrawOutlinedText(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor OutlineColor, int Width)
{
    Canvas->Brush->SetStyle(bsClear);
    // Each distance from 1 to Width adds four diagonal copies, so Width 2 draws eight outline
    // copies before the text.
    for (int i = 1; i <= Width; ++i) {
        TextInColor(Canvas, X + i, Y + i, Text, OutlineColor);
        TextInColor(Canvas, X - i, Y + i, Text, OutlineColor);
        TextInColor(Canvas, X - i, Y - i, Text, OutlineColor);
        TextInColor(Canvas, X + i, Y - i, Text, OutlineColor);
    }
    Canvas->TextOut(X, Y, Text);
}

void SetCanvasTextAngle(TCanvas* Canvas, int Angle)
{
    // Orientation is in tenths of a degree: 90 becomes 900.
    Canvas->Font->SetOrientation(Angle * 10);
}

void CanvasTextOutAngle(TCanvas* Canvas, int X, int Y, int Angle, const AnsiString& Text)
{
    const int old = Canvas->Font->GetOrientation();
    Canvas->Font->SetOrientation(Angle * 10);
    Canvas->TextOut(X, Y, Text);
    Canvas->Font->SetOrientation(old);
}

void StretchPaintOnText(TCanvas* Canvas, const TRect& R, int X, int Y, const AnsiString& Text,
                        TBitmap* Bitmap, int Angle)
{
    if (R.IsEmpty() || !Bitmap || Bitmap->Empty())
        return;
    const TRect local(0, 0, R.Width(), R.Height());
    // Black letters on white: where the picture shows.
    TBitmap mask;
    mask.SetSize(local.Right, local.Bottom);
    mask.Canvas->Brush->SetColor(clWhite);
    mask.Canvas->FillRect(local);
    mask.Canvas->Font->Assign(Canvas->Font);
    mask.Canvas->Font->SetColor(clBlack);
    mask.Canvas->Brush->SetStyle(bsClear);
    CanvasTextOutAngle(mask.Canvas, X - R.Left, Y - R.Top, Angle, Text);
    TBitmap work;
    work.SetSize(local.Right, local.Bottom);
    // work starts as the canvas area under R. XOR with the stretched picture, AND with the mask,
    // XOR again: where the mask is white the two XORs cancel and the background returns; where it
    // is black the AND clears the pixel and the second XOR leaves the picture. X and Y are canvas
    // coordinates, shifted by R's corner for the mask.
    work.Canvas->CopyRect(local, Canvas, R);
    const TRect source = BitmapRect(Bitmap);
    work.Canvas->StretchBlt(local, Bitmap->Canvas, source, SRCINVERT);
    work.Canvas->StretchBlt(local, mask.Canvas, local, SRCAND);
    work.Canvas->StretchBlt(local, Bitmap->Canvas, source, SRCINVERT);
    Canvas->Draw(R.Left, R.Top, &work);
}

void CalcImageTextLayout(TCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                         const AnsiString& Caption, int Layout, int Margin, int Spacing,
                         const TPoint& GlyphSize, TPoint& GlyphPos, TRect& TextBounds)
{
    const TPoint clientSize(Client.Width(), Client.Height());
    TPoint textSize;
    if (!Caption.empty()) {
        TRect r(0, 0, clientSize.X, 0);
        Canvas->DrawText(Caption, r, DT_CALCRECT);
        textSize = TPoint(r.Width(), r.Height());
    }
    const bool horizontal = Layout == GaugeLayoutImageLeft || Layout == GaugeLayoutImageRight;
    TPoint textPos;
    if (horizontal) {
        GlyphPos.Y = (clientSize.Y - GlyphSize.Y + 1) / 2;
        textPos.Y = (clientSize.Y - textSize.Y + 1) / 2;
    } else {
        GlyphPos.X = (clientSize.X - GlyphSize.X + 1) / 2;
        textPos.X = (clientSize.X - textSize.X + 1) / 2;
    }
    // Spacing is dropped when caption or glyph has no width, measured on X whatever the layout.
    if (textSize.X == 0 || GlyphSize.X == 0)
        Spacing = 0;
    const int room = horizontal ? clientSize.X : clientSize.Y;
    const int glyph = horizontal ? GlyphSize.X : GlyphSize.Y;
    const int text = horizontal ? textSize.X : textSize.Y;
    // Margin and Spacing both -1 split the free room three ways: room 100, glyph 16 and text 44
    // give 13 each. Margin -1 alone centres glyph, spacing and text together; Spacing -1 alone
    // splits what is left after the margin between the gap and the far side.
    if (Margin == -1) {
        if (Spacing == -1) {
            Margin = (room - (glyph + text)) / 3;
            Spacing = Margin;
        } else {
            Margin = (room - (glyph + Spacing + text) + 1) / 2;
        }
    } else if (Spacing == -1) {
        Spacing = (room - (Margin + glyph) - text) / 2;
    }
    // Any layout other than image left, right or top is laid out as image bottom. The cross-axis
    // position was centred above; Client's corner and Offset are added last.
    switch (Layout) {
    case GaugeLayoutImageLeft:
        GlyphPos.X = Margin;
        textPos.X = GlyphPos.X + GlyphSize.X + Spacing;
        break;
    case GaugeLayoutImageRight:
        GlyphPos.X = clientSize.X - Margin - GlyphSize.X;
        textPos.X = GlyphPos.X - Spacing - textSize.X;
        break;
    case GaugeLayoutImageTop:
        GlyphPos.Y = Margin;
        textPos.Y = GlyphPos.Y + GlyphSize.Y + Spacing;
        break;
    default:
        GlyphPos.Y = clientSize.Y - Margin - GlyphSize.Y;
        textPos.Y = GlyphPos.Y - Spacing - textSize.Y;
        break;
    }
    const int dx = Client.Left + Offset.X, dy = Client.Top + Offset.Y;
    GlyphPos = TPoint(GlyphPos.X + dx, GlyphPos.Y + dy);
    TextBounds = Bounds(textPos.X + dx, textPos.Y + dy, textSize.X, textSize.Y);
}

// ================================================================ gradients

namespace {

// A band of the gradient, cut to the rectangle it belongs to.
void FillBand(TCanvas* Canvas, const TRect& Band, const TRect& Within, TColor Color)
{
    TRect r;
    if (!IntersectRect(r, Band, Within))
        return;
    Canvas->Brush->SetColor(Color);
    Canvas->FillRect(r);
}

int ClampByte(double v)
{
    // Rounds to the nearest integer and limits the result to 0..255.
    return std::clamp(int(std::lround(v)), 0, 255);
}

} // namespace

void DrawGradient(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, int Direction,
                  int Step)
{
    // Direction 0 fills rows from top to bottom, 1 columns from left to right; other values draw
    // nothing. Each band of Step pixels takes the colour at its start: a channel going from 0 to
    // 255 over 100 pixels is 128 at pixel 50. FillBand cuts a last band that runs past R.
    if (Direction != 0 && Direction != 1)
        return;
    Step = std::max(Step, 1);
    int r1, g1, b1, r2, g2, b2;
    GetRGB(StartColor, r1, g1, b1);
    GetRGB(EndColor, r2, g2, b2);
    const int L = std::max(Direction == 0 ? R.Height() : R.Width(), 1);
    Canvas->Brush->SetStyle(bsSolid);
    for (int i = 0; i <= L; i += Step) {
        const double f = double(i) / L;
        const TColor c = TColor(
            RGB(ClampByte(r1 + (r2 - r1) * f), ClampByte(g1 + (g2 - g1) * f), ClampByte(b1 + (b2 - b1) * f)));
        const TRect band = Direction == 0 ? TRect(R.Left, R.Top + i, R.Right, R.Top + i + Step)
                                          : TRect(R.Left + i, R.Top, R.Left + i + Step, R.Bottom);
        FillBand(Canvas, band, R, c);
    }
}

void DrawGradientExt(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, int Style, int Step)
{
    if (Style < 1 || Style > 6 || R.IsEmpty())
        return;
    Step = std::max(Step, 1);
    int r1, g1, b1, r2, g2, b2;
    GetRGB(StartColor, r1, g1, b1);
    GetRGB(EndColor, r2, g2, b2);
    // Integer interpolation: from 0 to 200 over 100 pixels, pixel 25 gets 50. An empty span takes
    // the start colour.
    auto colorAt = [&](int i, int total) {
        if (total <= 0)
            return TColor(RGB(r1, g1, b1));
        auto part = [&](int a, int b) { return (a + (b - a) * i / total) & 0xFF; };
        return TColor(RGB(part(r1, r2), part(g1, g2), part(b1, b2)));
    };
    const int W = R.Width(), H = R.Height();
    Canvas->Brush->SetStyle(bsSolid);
    auto row = [&](int y, TColor c) {
        FillBand(Canvas, TRect(R.Left, R.Top + y, R.Right, R.Top + y + Step), R, c);
    };
    auto column = [&](int x, TColor c) {
        FillBand(Canvas, TRect(R.Left + x, R.Top, R.Left + x + Step, R.Bottom), R, c);
    };
    // Style 1 is rows, 2 columns, 3 and 4 diagonals, 5 rows and 6 columns that reach the end
    // colour at the middle and return.
    switch (Style) {
    case 1:
        for (int i = 0; i < H; i += Step)
            row(i, colorAt(i, H));
        break;
    case 2:
        for (int i = 0; i <= W; i += Step)
            column(i, colorAt(i, W));
        break;
    case 3:
    case 4: {
        // Diagonal lines, drawn on the rectangle's own coordinates and kept inside it.
        const TRect oldClip = Canvas->GetClipRect();
        Canvas->IntersectClipRect(R);
        Canvas->Pen->SetWidth(Step);
        Canvas->Pen->SetStyle(psSolid);
        // Style 3 sweeps lines out from the top-left corner, style 4 from the bottom-left, each
        // Step wide, over W + H steps so the far corner is reached. The old clip is restored; the
        // pen width is left at 1.
        for (int i = 0; i <= W + H; i += Step) {
            Canvas->Pen->SetColor(colorAt(i, W + H));
            if (Style == 3) {
                Canvas->MoveTo(R.Left + i, R.Top);
                Canvas->LineTo(R.Left - 1, R.Top + i);
            } else {
                Canvas->MoveTo(R.Left, R.Top + H - i);
                Canvas->LineTo(R.Left + i, R.Top + H);
            }
        }
        Canvas->SetClipRect(oldClip);
        Canvas->Pen->SetWidth(1);
        break;
    }
    case 5:
    case 6: {
        // T is half the span. With H 100 and Step 10 the first loop lays five bands for i 0..40,
        // the second six for i 50 down to 0, placed from row 50 on, so the end colour falls at the
        // middle; bands beyond R are clipped.
        const int T = (Style == 5 ? H : W) / 2;
        int at = 0, i = 0;
        auto band = [&](TColor c) {
            if (Style == 5)
                row(at, c);
            else
                column(at, c);
            at += Step;
        };
        for (; i < T; i += Step)
            band(colorAt(i, T));
        for (i = std::min(i, T); i >= 0; i -= Step)
            band(colorAt(i, T));
        break;
    }
    }
}

// ================================================================ bitmaps

void ClearBitmapCanvas(const TRect& R, TBitmap* Bitmap, TColor Color)
{
    // Only R's size is used: the bitmap is resized to it and filled from its own origin.
    Bitmap->SetSize(R.Width(), R.Height());
    Bitmap->Canvas->Brush->SetStyle(bsSolid);
    Bitmap->Canvas->Brush->SetColor(Color);
    Bitmap->Canvas->FillRect(TRect(0, 0, R.Width(), R.Height()));
}

void DrawBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, const TRect& SourceR, bool Transparent,
                TColor TransparentColor)
{
    // Transparent drawing hands SourceR and TransparentColor to BrushCopy with a clear brush;
    // opaque drawing stretches the whole bitmap into R and does not use SourceR.
    if (Transparent) {
        Canvas->Brush->SetStyle(bsClear);
        Canvas->BrushCopy(R, Bitmap, SourceR, TransparentColor);
    } else {
        Canvas->Brush->SetStyle(bsSolid);
        Canvas->StretchDraw(R, Bitmap);
    }
}

void DrawTiledBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap)
{
    const int w = Bitmap->GetWidth(), h = Bitmap->GetHeight();
    // A zero-sized bitmap returns here, since a step of 0 would never end the loops.
    if (w <= 0 || h <= 0)
        return;
    for (int x = R.Left; x < R.Right; x += w)
        for (int y = R.Top; y < R.Bottom; y += h)
            Canvas->Draw(x, y, Bitmap);
}

void DrawRasterPattern(TCanvas* Canvas, const TRect& R, TColor DotColor, TColor BackColor, int DotSize,
                       int Gap)
{
    const int cell = DotSize + Gap;
    if (cell <= 0 || DotSize <= 0 || R.IsEmpty())
        return;
    // The tile holds 20 cells per side: DotSize 2 and Gap 1 give cells of 3 and a 60-pixel tile.
    // Only the part that gets copied needs the back colour, hence the fill limited to R's size.
    // Each cell has a DotSize square at its top-left corner.
    const int side = 20 * cell;
    TBitmap tile;
    tile.SetSize(side, side);
    TCanvas* t = tile.Canvas;
    t->Brush->SetStyle(bsSolid);
    t->Brush->SetColor(BackColor);
    t->FillRect(TRect(0, 0, std::min(side, R.Width()), std::min(side, R.Height())));
    t->Brush->SetColor(DotColor);
    for (int y = 0; y <= side; y += cell)
        for (int x = 0; x <= side; x += cell)
            t->FillRect(TRect(x, y, x + DotSize, y + DotSize));
    // The tile is copied across R, cut to what is left at the right and bottom: R 130 wide with a
    // 60 tile copies 60, 60 and 10.
    for (int y = R.Top; y < R.Bottom; y += side)
        for (int x = R.Left; x < R.Right; x += side) {
            const int w = std::min(side, R.Right - x), h = std::min(side, R.Bottom - y);
            Canvas->CopyRect(Bounds(x, y, w, h), t, TRect(0, 0, w, h));
        }
}

void StretchPaintOnRasterPattern(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, TColor DotColor,
                                 TColor BackColor, int DotSize, int Gap)
{
    if (R.IsEmpty() || !Bitmap || Bitmap->Empty())
        return;
    const TRect local(0, 0, R.Width(), R.Height());
    TBitmap mask, pattern;
    mask.SetSize(local.Right, local.Bottom);
    pattern.SetSize(local.Right, local.Bottom);
    // The mask has black dots on white in the pattern's layout, so the XOR, AND, XOR sequence
    // leaves the stretched picture in the dots and BackColor in the gaps. The result is drawn at
    // the canvas origin.
    DrawRasterPattern(mask.Canvas, local, clBlack, clWhite, DotSize, Gap);
    DrawRasterPattern(pattern.Canvas, local, DotColor, BackColor, DotSize, Gap);
    const TRect source = BitmapRect(Bitmap);
    pattern.Canvas->StretchBlt(local, Bitmap->Canvas, source, SRCINVERT);
    pattern.Canvas->StretchBlt(local, mask.Canvas, local, SRCAND);
    pattern.Canvas->StretchBlt(local, Bitmap->Canvas, source, SRCINVERT);
    Canvas->Draw(0, 0, &pattern);
}

void BitmapToLCD(TBitmap* Dest, TBitmap* Source, TColor DotColor, TColor BackColor, int DotSize, int Gap)
{
    if (!Dest || !Source || Source->Empty() || DotSize + Gap <= 0)
        return;
    const int cell = DotSize + Gap;
    // Dest gets one cell per source pixel: a 10 by 10 source with DotSize 3 and Gap 1 gives a 40
    // by 40 bitmap.
    ClearBitmapCanvas(TRect(0, 0, Source->GetWidth() * cell, Source->GetHeight() * cell), Dest, BackColor);
    StretchPaintOnRasterPattern(Dest->Canvas, BitmapRect(Dest), Source, DotColor, BackColor, DotSize, Gap);
}

void CopyParentImage(TControl* Control, TCanvas* Canvas)
{
    if (!Control || !Control->GetParent())
        return;
    // While a control paints, its parent has just painted its background and
    // the controls below this one where this one's canvas shows them.
    auto* canvas =
        dynamic_cast<TCanvas*>(Control->findChild<TCanvas*>(QString(), Qt::FindDirectChildrenOnly));
    if (!canvas)
        return;
    const TRect area(0, 0, Control->GetWidth(), Control->GetHeight());
    // The whole control area is copied at the same coordinates from the control's direct TCanvas
    // child; with no parent or no such child nothing is copied.
    Canvas->CopyRect(area, canvas, area);
}

// ================================================================ texts of properties

namespace {

// The widest field a format may ask for: enough for any label.
constexpr int FormatFieldLimit = 64;

// Reads one specifier at Fmt[i] == '%'. Kind is its type letter (lower
// case), or 0 when it is malformed; Spec is the specifier with its width and
// precision limited; End is the position after it.
void ReadSpecifier(const AnsiString& Fmt, size_t i, char& Kind, AnsiString& Spec, size_t& End)
{
    size_t j = i + 1;
    Kind = 0;
    auto number = [&](int& value) {
        // The value is capped at 1000000 as digits are read, so a long digit run cannot overflow
        // an int.
        const size_t start = j;
        value = 0;
        while (j < Fmt.size() && Fmt[j] >= '0' && Fmt[j] <= '9') {
            value = std::min(value * 10 + (Fmt[j] - '0'), 1000000);
            ++j;
        }
        return j > start;
    };
    int index = 0, width = 0, precision = 0;
    bool hasWidth = false, hasPrecision = false, left = false;
    const size_t save = j;
    // A leading number followed by ':' is an argument index and only 0 is allowed, so "%1:d" ends
    // here as malformed. Digits without ':' are rewound and read again as the width: "%5d" has
    // width 5.
    if (number(index) && j < Fmt.size() && Fmt[j] == ':') {
        ++j;
        if (index != 0) {
            End = j;
            return;
        }
    } else {
        j = save;
    }
    if (j < Fmt.size() && Fmt[j] == '-') {
        left = true;
        ++j;
    }
    hasWidth = number(width);
    if (j < Fmt.size() && Fmt[j] == '.') {
        ++j;
        hasPrecision = number(precision);
        // A '.' with no digits after it makes the specifier malformed.
        if (!hasPrecision) {
            End = j;
            return;
        }
    }
    End = j;
    // A specifier that reaches the end of the text before its type letter is malformed and covers
    // the rest.
    if (j >= Fmt.size())
        return;
    const char type = char(std::tolower(static_cast<unsigned char>(Fmt[j])));
    End = j + 1;
    // The index is dropped, and width and precision are capped: "%-120.3D" becomes "%-64.3d" with
    // Kind 'd'.
    Spec = "%";
    if (left)
        Spec += "-";
    if (hasWidth)
        Spec += std::to_string(std::min(width, FormatFieldLimit));
    if (hasPrecision)
        Spec += "." + std::to_string(std::min(precision, FormatFieldLimit));
    Spec += type;
    Kind = type;
}

template <class Accepts> AnsiString FillOne(const AnsiString& Fmt, const TVarRec& Value, Accepts accepts)
{
    AnsiString out;
    size_t i = 0;
    while (i < Fmt.size()) {
        if (Fmt[i] != '%') {
            out += Fmt[i++];
            continue;
        }
        // "%%" gives a literal percent. Any other specifier takes Value only when its kind is
        // accepted; a rejected or malformed one, or one that makes Format throw, is copied as
        // written.
        if (i + 1 < Fmt.size() && Fmt[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        char kind;
        AnsiString spec;
        size_t end;
        ReadSpecifier(Fmt, i, kind, spec, end);
        if (kind && accepts(kind)) {
            try {
                out += Format(spec, {Value});
            } catch (const Exception&) {
                out += Fmt.substr(i, end - i);
            }
        } else {
            out += Fmt.substr(i, end - i);
        }
        i = end;
    }
    return out;
}

} // namespace

AnsiString FormatTextWith(const AnsiString& Fmt, const AnsiString& Value)
{
    // Only %s specifiers take the text.
    return FillOne(Fmt, TVarRec(Value), [](char kind) { return kind == 's'; });
}

AnsiString FormatTextWith(const AnsiString& Fmt, int Value)
{
    // %d, %u and %x take the number, so "Speed %d km/h" with 80 gives "Speed 80 km/h", while a %s
    // stays as written. Every accepted specifier gets the same Value.
    return FillOne(Fmt, TVarRec(Value), [](char kind) { return kind == 'd' || kind == 'u' || kind == 'x'; });
}
