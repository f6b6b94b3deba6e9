#pragma once
// TControlCanvas: the canvas of a control. It draws on what the control
// shows: for a control with a painted window that is the window's backing
// image; for a graphic control it is its part of the parent's backing image
// (a view sharing the parent's pixels), so drawing on a graphic control lands
// on its parent's surface as on Windows. Drawing outside a paint event shows
// at the next turn of the event loop without repainting anything.
//
// Made without a control, it is a canvas with a backing image of its own
// (SetSize, PaintTo), for widgets that are not controls.
#include "platform/gui/graphics/Canvas.h"

class TControl;
class QPainter;

class TControlCanvas : public TCanvas {
    Q_OBJECT
public:
    explicit TControlCanvas(TControl* Control = nullptr);
    ~TControlCanvas() override;

    TControl* Control() const { return FControl; }
    // Lets go of the surface (it is about to be replaced or the control
    // moved); the next drawing attaches again.
    void Detach();
    // Draws on (or measures with) an image of the caller's until Detach,
    // for a control that has no surface yet.
    void AttachScratch(QImage* Image);
    // True while the control paints in its paint handler (changes then need
    // no extra update of the screen).
    bool Painting = false;

    // Without a control: sizes the backing image; the pixels that still fit
    // stay, new ones take Fill.
    void SetSize(int width, int height, TColor Fill = clBtnFace);
    QImage& Backing() { return View; }
    // Draws the part Area of the backing image at the same place on a
    // widget's painter.
    void PaintTo(QPainter& WidgetPainter, const QRect& Area);

protected:
    // Makes the control's window (or its parent's, for a graphic control), as
    // the class library makes a control's device context on demand.
    void CreateHandle() override;
    QPaintDevice* PaintDevice() override;
    QImage* PaintImage() override;

private:
    bool Attach();
    void ShowChanges();
    TControl* FControl;
    // The view into the parent's image, the image of a control partly
    // outside its parent, or the own image of a canvas without a control.
    QImage View;
    bool Attached = false;
    // The control reaches outside its parent: it draws on an image of its own.
    bool OwnImage = false;
};
