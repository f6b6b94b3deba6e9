#pragma once
// The arithmetic, colour, frame, shape, text, gradient and bitmap routines
// that the gauges draw with. None keeps state; each works on the canvas or
// bitmap it is given.
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/Geometry.h"

#include <span>

class TBitmap;
class TComponent;
class TControl;
class TWinControl;

enum TGaugeShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// ---------------------------------------------------------------- ranges and rectangles

// A per cent of B, exactly, truncated toward zero (60 per cent of 20 is 12).
int SolveForX(int A, int B);
// A as a percentage of B, truncated; 0 when B is 0.
int SolveForY(int A, int B);
// Trunc(A / B x 100); 0 when B is 0.
int Percent(int A, int B);
inline int MinIntVal(int A, int B)
{
    return A < B ? A : B;
}
inline int MaxIntVal(int A, int B)
{
    return A > B ? A : B;
}
inline bool InRange(int V, int Min, int Max)
{
    return Min <= V && V <= Max;
}
// V moves to Min when below it, to Max when above it.
void AdjustRange(int& V, int Min, int Max);
inline int WidthOf(const TRect& R)
{
    return R.Right - R.Left;
}
inline int HeightOf(const TRect& R)
{
    return R.Bottom - R.Top;
}
inline bool CompareRect(const TRect& A, const TRect& B)
{
    return A == B;
}
// A new bitmap in every slot; every occupied slot freed and cleared.
void AllocateBitmaps(std::span<TBitmap*> Bitmaps);
void DeallocateBitmaps(std::span<TBitmap*> Bitmaps);
TRect BitmapRect(const TBitmap* B);
// Cell Index of a strip of Count cells side by side (the whole bitmap when
// Count <= 1 or the strip is narrower than Count pixels).
TRect GlyphRect(const TBitmap* B, int Index, int Count);
// The text before the first Delim (all of S without one); S keeps what
// follows the delimiter.
AnsiString GetStrParam(AnsiString& S, const AnsiString& Delim);
// The outermost windowed control up the owner chain of C, or nullptr when
// C's owner is not windowed.
TWinControl* GetOwnerControl(TComponent* C);

// ---------------------------------------------------------------- colours

// A system colour becomes its value; other colours stay as they are.
TColor Color2RGB(TColor C);
void GetRGB(TColor C, int& R, int& G, int& B);
// Each component moved by Amount, kept within 1..254 where it would leave 0..255.
TColor AdjustColor(TColor C, int Amount);
// Every pixel of OldColor becomes NewColor.
void ChangeBitmapColor(TBitmap* Bitmap, TColor OldColor, TColor NewColor);
// Both replacements at once, decided on the original pixels, so that a new
// colour equal to the other old colour is not replaced again.
void ChangeBitmapColors(TBitmap* Bitmap, TColor OldLow, TColor NewLow, TColor OldHigh, TColor NewHigh);
// A new 8 x 8 checker of C1 (where x and y have the same parity) and C2.
TBitmap* CreateDitherPattern(TColor C1, TColor C2);

// ---------------------------------------------------------------- frames and shapes

// Width rings of TopColor (top, left) and BottomColor (bottom, right); R ends
// inside them.
void DrawFrame3D(TCanvas* Canvas, TRect& R, TColor TopColor, TColor BottomColor, int Width);
// The same, the bottom-left corner pixel keeping TopColor.
void DrawOutline3D(TCanvas* Canvas, TRect& R, TColor TopColor, TColor BottomColor, int Width);
void DrawShape(TCanvas* Canvas, TGaugeShapeType Shape, int X, int Y, int W, int H);

// ---------------------------------------------------------------- text

TSize GetTextSize(TCanvas* Canvas, const AnsiString& Text);
// TextR becomes the text's rectangle centred in R.
void CalcTextBounds(TCanvas* Canvas, const TRect& R, TRect& TextR, const AnsiString& Text);
void DrawButtonText(TCanvas* Canvas, const AnsiString& Caption, const TRect& R, bool Enabled);
void Draw3DText(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor Color1, TColor Color2);
void DrawShadowTextExt(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor ShadowColor, int DX,
                       int DY);
void DrawOutlinedText(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor OutlineColor, int Width);
// Angle in degrees, anticlockwise.
void SetCanvasTextAngle(TCanvas* Canvas, int Angle);
void CanvasTextOutAngle(TCanvas* Canvas, int X, int Y, int Angle, const AnsiString& Text);
// Text whose letters show Bitmap stretched over R; the rest of R stays.
void StretchPaintOnText(TCanvas* Canvas, const TRect& R, int X, int Y, const AnsiString& Text,
                        TBitmap* Bitmap, int Angle);
// Layout codes of CalcImageTextLayout.
enum : int { GaugeLayoutImageLeft = 1, GaugeLayoutImageRight, GaugeLayoutImageTop, GaugeLayoutImageBottom };
// An image of GlyphSize beside a caption in Client, as a button face lays them out.
void CalcImageTextLayout(TCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                         const AnsiString& Caption, int Layout, int Margin, int Spacing,
                         const TPoint& GlyphSize, TPoint& GlyphPos, TRect& TextBounds);

// ---------------------------------------------------------------- gradients

// Direction 0: bands of Step rows from the top; 1: bands of Step columns from
// the left. A Step below 1 is taken as 1.
void DrawGradient(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, int Direction,
                  int Step);
// Styles 1 (rows), 2 (columns), 3 and 4 (diagonals), 5 and 6 (mirrored rows
// and columns: the start colour at both edges); others draw nothing. All of
// them stay inside R. A Step below 1 is taken as 1.
void DrawGradientExt(TCanvas* Canvas, const TRect& R, TColor StartColor, TColor EndColor, int Style,
                     int Step);

// ---------------------------------------------------------------- bitmaps

void ClearBitmapCanvas(const TRect& R, TBitmap* Bitmap, TColor Color);
void DrawBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, const TRect& SourceR, bool Transparent,
                TColor TransparentColor);
void DrawTiledBitmap(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap);
void DrawRasterPattern(TCanvas* Canvas, const TRect& R, TColor DotColor, TColor BackColor, int DotSize,
                       int Gap);
void StretchPaintOnRasterPattern(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, TColor DotColor,
                                 TColor BackColor, int DotSize, int Gap);
// Dest becomes Source with every pixel a DotSize square and Gap pixels of
// BackColor between them.
void BitmapToLCD(TBitmap* Dest, TBitmap* Source, TColor DotColor, TColor BackColor, int DotSize, int Gap);
// What lies under Control on its parent (what the parent and the controls
// below it painted), onto Canvas at (0, 0).
void CopyParentImage(TControl* Control, TCanvas* Canvas);

// ---------------------------------------------------------------- texts of properties

// Fills the one argument into a format that a user or a layout gave: each
// "%s" (with flags, width and precision) takes Value, "%%" is a "%", and
// every other specifier stays as literal text. Widths and precisions are
// limited, so no format can make a huge text or fail.
AnsiString FormatTextWith(const AnsiString& Format, const AnsiString& Value);
// The same for one integer argument: "%d", "%u" and "%x" take Value.
AnsiString FormatTextWith(const AnsiString& Format, int Value);
