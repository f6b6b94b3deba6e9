#pragma once
// The canvas of a control: it draws on what the control shows. For a control
// with a painted window that is the window's backing image; for a graphic
// control it is its part of the parent's backing image (a view sharing the
// parent's pixels), so drawing on a graphic control lands on its parent's
// surface as on Windows. Drawing outside a paint event shows at the next
// turn of the event loop without repainting anything.
#include "platform/gui/Canvas.h"

class TControl;

class TControlCanvas : public TCanvas {
    Q_OBJECT
public:
    explicit TControlCanvas(TControl* Control);
    ~TControlCanvas() override;

    TControl* Control() const { return FControl; }
    // Lets go of the surface (it is about to be replaced or the control
    // moved); the next drawing attaches again.
    void Detach();
    // True while the control paints in its paint handler (changes then need
    // no extra update of the screen).
    bool Painting = false;

protected:
    QPaintDevice* PaintDevice() override;
    QImage* PaintImage() override;

private:
    bool Attach();
    void ShowChanges();
    TControl* FControl;
    QImage View;
    bool Attached = false;
    // The control reaches outside its parent: it draws on an image of its own.
    bool OwnImage = false;
};
