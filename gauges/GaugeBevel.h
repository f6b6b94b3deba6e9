/*
 * Holds the settings of a gauge frame made of rings: an optional border, then an outer edge with
 * its black outline and coloured space, then an inner edge with its outline and space. Changes go
 * through SetField; the range-checked setters are defined out of line. FrameWidth and Paint read
 * the same fields, so the space kept free on each side matches what is drawn.
 */
#pragma once
// TGaugeBevel: the frame around a gauge: an optional border, an outer and an
// inner 3-D edge, each with an optional black outline and a coloured space
// inside it.
#include "gauges/GaugePersistent.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/Geometry.h"

class TCanvas;

class TGaugeBevel : public TGaugePersistent {
    Q_OBJECT
public:
    // bsNone leaves an edge undrawn and adds none of its width. bsLowered and bsRaised draw it
    // with highlight and shadow swapped.
    enum TGaugeBevelStyle { bsNone, bsLowered, bsRaised };
    Q_ENUM(TGaugeBevelStyle)
    enum TGaugeBevelOutlineStyle { osOuter, osInner, osNone };
    Q_ENUM(TGaugeBevelOutlineStyle)

private:
    Q_PROPERTY(int BorderWidth READ GetBorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(int BorderColor READ GetBorderColor WRITE SetBorderColor)
    Q_PROPERTY(int InnerShadow READ GetInnerShadow WRITE SetInnerShadow)
    Q_PROPERTY(int InnerHighlight READ GetInnerHighlight WRITE SetInnerHighlight)
    Q_PROPERTY(int InnerWidth READ GetInnerWidth WRITE SetInnerWidth)
    Q_PROPERTY(TGaugeBevelStyle InnerStyle READ GetInnerStyle WRITE SetInnerStyle)
    Q_PROPERTY(TGaugeBevelOutlineStyle InnerOutline READ GetInnerOutline WRITE SetInnerOutline)
    Q_PROPERTY(int InnerSpace READ GetInnerSpace WRITE SetInnerSpace)
    Q_PROPERTY(int InnerColor READ GetInnerColor WRITE SetInnerColor)
    Q_PROPERTY(int OuterShadow READ GetOuterShadow WRITE SetOuterShadow)
    Q_PROPERTY(int OuterHighlight READ GetOuterHighlight WRITE SetOuterHighlight)
    Q_PROPERTY(int OuterWidth READ GetOuterWidth WRITE SetOuterWidth)
    Q_PROPERTY(TGaugeBevelStyle OuterStyle READ GetOuterStyle WRITE SetOuterStyle)
    Q_PROPERTY(TGaugeBevelOutlineStyle OuterOutline READ GetOuterOutline WRITE SetOuterOutline)
    Q_PROPERTY(int OuterSpace READ GetOuterSpace WRITE SetOuterSpace)
    Q_PROPERTY(int OuterColor READ GetOuterColor WRITE SetOuterColor)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)

public:
    // The defaults give a raised outer edge with a black outline outside it, then a lowered inner
    // edge and a 1-pixel inner space.
    explicit TGaugeBevel(QObject* parent = nullptr) : TGaugePersistent(parent) {}

    int GetBorderWidth() const { return BorderWidth; }
    TColor GetBorderColor() const { return BorderColor; }
    TColor GetInnerShadow() const { return InnerShadow; }
    TColor GetInnerHighlight() const { return InnerHighlight; }
    int GetInnerWidth() const { return InnerWidth; }
    TGaugeBevelStyle GetInnerStyle() const { return InnerStyle; }
    TGaugeBevelOutlineStyle GetInnerOutline() const { return InnerOutline; }
    int GetInnerSpace() const { return InnerSpace; }
    TColor GetInnerColor() const { return InnerColor; }
    TColor GetOuterShadow() const { return OuterShadow; }
    TColor GetOuterHighlight() const { return OuterHighlight; }
    int GetOuterWidth() const { return OuterWidth; }
    TGaugeBevelStyle GetOuterStyle() const { return OuterStyle; }
    TGaugeBevelOutlineStyle GetOuterOutline() const { return OuterOutline; }
    int GetOuterSpace() const { return OuterSpace; }
    TColor GetOuterColor() const { return OuterColor; }
    // When false, FrameWidth is 0 and Paint draws nothing.
    bool GetVisible() const { return Visible; }

    // Widths and spaces keep to their ranges (widths from 1, the others from 0).
    void SetBorderWidth(int Value);
    void SetBorderColor(TColor Value) { SetField(BorderColor, Value); }
    void SetInnerShadow(TColor Value) { SetField(InnerShadow, Value); }
    void SetInnerHighlight(TColor Value) { SetField(InnerHighlight, Value); }
    void SetInnerWidth(int Value);
    void SetInnerStyle(TGaugeBevelStyle Value) { SetField(InnerStyle, Value); }
    void SetInnerOutline(TGaugeBevelOutlineStyle Value) { SetField(InnerOutline, Value); }
    void SetInnerSpace(int Value);
    void SetInnerColor(TColor Value) { SetField(InnerColor, Value); }
    void SetOuterShadow(TColor Value) { SetField(OuterShadow, Value); }
    void SetOuterHighlight(TColor Value) { SetField(OuterHighlight, Value); }
    void SetOuterWidth(int Value);
    void SetOuterStyle(TGaugeBevelStyle Value) { SetField(OuterStyle, Value); }
    void SetOuterOutline(TGaugeBevelOutlineStyle Value) { SetField(OuterOutline, Value); }
    void SetOuterSpace(int Value);
    void SetOuterColor(TColor Value) { SetField(OuterColor, Value); }
    void SetVisible(bool Value) { SetField(Visible, Value); }

    // The pixels the frame takes on each side.
    int FrameWidth() const;
    // R shrunk to the area inside the frame.
    void GetVisibleArea(TRect& R) const;
    // Draws the frame from the outside in; R ends inside it.
    void Paint(TCanvas* Canvas, TRect& R) const;

private:
    // 0 draws no border.
    int BorderWidth = 0;
    TColor BorderColor = clBtnFace;
    TColor InnerShadow = clBtnShadow;
    TColor InnerHighlight = clBtnHighlight;
    // Kept at 1 or more even when InnerStyle is bsNone; the width is then ignored.
    int InnerWidth = 1;
    TGaugeBevelStyle InnerStyle = bsLowered;
    TGaugeBevelOutlineStyle InnerOutline = osNone;
    // The coloured gap between the inner edge and the content. It counts toward FrameWidth even
    // when the inner style is bsNone.
    int InnerSpace = 1;
    TColor InnerColor = clBtnFace;
    TColor OuterShadow = clBtnShadow;
    TColor OuterHighlight = clBtnHighlight;
    int OuterWidth = 1;
    TGaugeBevelStyle OuterStyle = bsRaised;
    // The only outline on by default. It sits outside the raised outer edge.
    TGaugeBevelOutlineStyle OuterOutline = osOuter;
    // 0 leaves no gap between the two edges.
    int OuterSpace = 0;
    TColor OuterColor = clBtnFace;
    bool Visible = true;
};
