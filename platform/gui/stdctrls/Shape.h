#pragma once
// TShape: a rectangle, square, rounded rectangle or square, ellipse or circle
// drawn with its own pen and brush.
#include "platform/gui/controls/GraphicControl.h"
#include "platform/gui/graphics/Brush.h"
#include "platform/gui/graphics/Pen.h"

class TShape : public TGraphicControl {
    Q_OBJECT
public:
    enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
    Q_ENUM(TShapeType)

private:
    Q_PROPERTY(TShapeType Shape READ GetShape WRITE SetShape)
    Q_PROPERTY(TPen* Pen READ GetPen)
    Q_PROPERTY(TBrush* Brush READ GetBrush)

public:
    explicit TShape(TComponent* AOwner);
    TShapeType GetShape() const { return Shape; }
    void SetShape(TShapeType Value);
    TPen* GetPen() const { return Pen; }
    TBrush* GetBrush() const { return Brush; }

protected:
    void Paint() override;
    TShapeType Shape = stRectangle;
    TPen* Pen;
    TBrush* Brush;
};
