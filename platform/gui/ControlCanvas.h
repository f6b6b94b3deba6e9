#pragma once
// TControlCanvas: the canvas of a control. It draws into the control's own
// backing image, so drawing outside a paint event lands there too; OnChange
// tells the control to schedule a repaint, and PaintTo puts the image on the
// widget in its paint event.
#include "platform/gui/Canvas.h"

class TControlCanvas : public TCanvas {
    Q_OBJECT
public:
    explicit TControlCanvas(QObject* parent = nullptr);
    ~TControlCanvas() override;

    // Sizes the backing image; the pixels that still fit stay, new ones
    // take Fill.
    void SetSize(int width, int height, TColor Fill = clBtnFace);
    QImage& Backing() { return Image_; }
    // Draws the part Area of the backing image at the same place on a
    // widget's painter.
    void PaintTo(QPainter& WidgetPainter, const QRect& Area);

private:
    QImage Image_;
};
