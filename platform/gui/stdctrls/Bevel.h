/*
 * Declares the bevel control, whose Shape picks which edges are drawn and whose Style picks which
 * of the two edge colors goes on the top and left.
 */
#pragma once
// TBevel: a sunken or raised box, frame or line, painted by its parent.
#include "platform/gui/controls/GraphicControl.h"

class TBevel : public TGraphicControl {
    Q_OBJECT
public:
    enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
    Q_ENUM(TBevelShape)
    enum TBevelStyle { bsLowered, bsRaised };
    Q_ENUM(TBevelStyle)

private:
    Q_PROPERTY(TBevelShape Shape READ GetShape WRITE SetShape)
    Q_PROPERTY(TBevelStyle Style READ GetStyle WRITE SetStyle)

public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape GetShape() const { return Shape; }
    void SetShape(TBevelShape Value);
    TBevelStyle GetStyle() const { return Style; }
    void SetStyle(TBevelStyle Value);

protected:
    void Paint() override;
    // A new bevel is a lowered box.
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
};
