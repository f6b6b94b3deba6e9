#pragma once
// TBrush: the fill colour and style of a canvas, or a pattern bitmap.
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/GraphicsObject.h"

#include <memory>

class TBitmap;

class TBrush : public TGraphicsObject {
    Q_OBJECT
public:
    enum TBrushStyle {
        bsSolid,
        bsClear,
        bsHorizontal,
        bsVertical,
        bsFDiagonal,
        bsBDiagonal,
        bsCross,
        bsDiagCross
    };
    Q_ENUM(TBrushStyle)

private:
    Q_PROPERTY(int Color READ GetColor WRITE SetColor)
    Q_PROPERTY(TBrushStyle Style READ GetStyle WRITE SetStyle)

public:
    explicit TBrush(QObject* parent = nullptr);
    ~TBrush() override;

    TColor GetColor() const { return Color; }
    // A colour of clNone clears the brush, as on the class library.
    void SetColor(TColor value);
    TBrushStyle GetStyle() const { return Style; }
    void SetStyle(TBrushStyle value);
    // A pattern brush: the bitmap is copied; nullptr removes the pattern.
    TBitmap* GetBitmap() const { return Bitmap.get(); }
    void SetBitmap(TBitmap* value);

    void Assign(TPersistent* Source) override;

private:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    std::unique_ptr<TBitmap> Bitmap;
};

using TBrushStyle = TBrush::TBrushStyle;
inline constexpr TBrushStyle bsSolid = TBrush::bsSolid, bsClear = TBrush::bsClear,
                             bsHorizontal = TBrush::bsHorizontal, bsVertical = TBrush::bsVertical,
                             bsFDiagonal = TBrush::bsFDiagonal, bsBDiagonal = TBrush::bsBDiagonal,
                             bsCross = TBrush::bsCross, bsDiagCross = TBrush::bsDiagCross;
