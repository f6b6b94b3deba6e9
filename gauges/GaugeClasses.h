#pragma once
// Small sub-objects of the gauge library: a value range with a position,
// text outline and 3-D text settings, a strip of glyphs and a rectangle.
// Each reports its changes through OnChange.
#include "gauges/GaugePersistent.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/Geometry.h"

#include <memory>

class TCanvas;

// A range with a position kept inside it; the minimum stays below the maximum.
class TGaugeMinMax : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ GetMinValue WRITE SetMinValue)
    Q_PROPERTY(int MaxValue READ GetMaxValue WRITE SetMaxValue)
    Q_PROPERTY(int Position READ GetPosition WRITE SetPosition)
public:
    explicit TGaugeMinMax(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    int GetMinValue() const { return MinValue; }
    int GetMaxValue() const { return MaxValue; }
    int GetPosition() const { return Position; }
    // Ignored unless below MaxValue; a position below it is raised to it.
    void SetMinValue(int Value);
    // Ignored unless above MinValue; a position above it is lowered to it.
    void SetMaxValue(int Value);
    // Clamped into the range.
    void SetPosition(int Value);
    void Assign(TPersistent* Source) override;

private:
    int MinValue = 0;
    int MaxValue = 100;
    int Position = 0;
};

class TGaugeTextOutline : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
public:
    explicit TGaugeTextOutline(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TColor GetColor() const { return Color; }
    void SetColor(TColor Value) { SetField(Color, Value); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value) { SetField(Visible, Value); }
    int GetWidth() const { return Width; }
    void SetWidth(int Value) { SetField(Width, Value); }

private:
    TColor Color = clNavy;
    bool Visible = true;
    int Width = 1;
};

class TGaugeFont3D : public TGaugePersistent {
    Q_OBJECT
public:
    enum TGaugeFont3DStyle { f3dNone, f3dRaised, f3dSunken, f3dShadow };
    Q_ENUM(TGaugeFont3DStyle)

private:
    Q_PROPERTY(TGaugeFont3DStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(int HighlightColor READ GetHighlightColor WRITE SetHighlightColor)
    Q_PROPERTY(int ShadowColor READ GetShadowColor WRITE SetShadowColor)
    Q_PROPERTY(int HighlightDepth READ GetHighlightDepth WRITE SetHighlightDepth)
    Q_PROPERTY(int ShadowDepth READ GetShadowDepth WRITE SetShadowDepth)

public:
    explicit TGaugeFont3D(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    TGaugeFont3DStyle GetStyle() const { return Style; }
    void SetStyle(TGaugeFont3DStyle Value) { SetField(Style, Value); }
    TColor GetHighlightColor() const { return HighlightColor; }
    void SetHighlightColor(TColor Value) { SetField(HighlightColor, Value); }
    TColor GetShadowColor() const { return ShadowColor; }
    void SetShadowColor(TColor Value) { SetField(ShadowColor, Value); }
    int GetHighlightDepth() const { return HighlightDepth; }
    void SetHighlightDepth(int Value) { SetField(HighlightDepth, Value); }
    int GetShadowDepth() const { return ShadowDepth; }
    void SetShadowDepth(int Value) { SetField(ShadowDepth, Value); }

    // Draws Text into Rect (DrawText with Flags) with the style's shadows,
    // on a clear brush, in the canvas font's colour on top.
    void Paint(TCanvas* Canvas, const TRect& Rect, const AnsiString& Text, unsigned Flags) const;

private:
    TGaugeFont3DStyle Style = f3dNone;
    TColor HighlightColor = clBtnHighlight;
    TColor ShadowColor = clBtnShadow;
    int HighlightDepth = 1;
    int ShadowDepth = 1;
};

// A bitmap of 1 to 4 glyphs side by side.
class TGaugeGlyphs : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(TBitmap* Bitmap READ GetBitmap WRITE SetBitmap)
    Q_PROPERTY(int NumGlyphs READ GetNumGlyphs WRITE SetNumGlyphs)
public:
    explicit TGaugeGlyphs(QObject* parent = nullptr);
    ~TGaugeGlyphs() override;

    TBitmap* GetBitmap() const { return Bitmap.get(); }
    // Copies Value in; always reports a change.
    void SetBitmap(TBitmap* Value);
    int GetNumGlyphs() const { return NumGlyphs; }
    // Kept within 1..4.
    void SetNumGlyphs(int Value);

private:
    std::unique_ptr<TBitmap> Bitmap;
    int NumGlyphs = 2;
};

class TGaugeRect : public TGaugePersistent {
    Q_OBJECT
    Q_PROPERTY(int Left READ GetLeft WRITE SetLeft)
    Q_PROPERTY(int Top READ GetTop WRITE SetTop)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(int Height READ GetHeight WRITE SetHeight)
public:
    explicit TGaugeRect(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    int GetLeft() const { return Left; }
    int GetTop() const { return Top; }
    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    void SetLeft(int Value) { SetBounds(Value, Top, Width, Height); }
    void SetTop(int Value) { SetBounds(Left, Value, Width, Height); }
    void SetWidth(int Value) { SetBounds(Left, Top, Value, Height); }
    void SetHeight(int Value) { SetBounds(Left, Top, Width, Value); }
    // Stores all four; one report when any differs.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect GetBoundsRect() const { return TRect(Left, Top, Left + Width, Top + Height); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }

private:
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
