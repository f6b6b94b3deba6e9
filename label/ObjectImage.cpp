#include "label/ObjectImage.h"

#include "label/FormLabel.h"
#include "label/ObjectPainter.h"

void TObjectImage::Paint()
{
    auto* label = dynamic_cast<TFormLabel*>(GetParent());
    const ObjectProperties* object = label ? label->ObjectOf(this) : nullptr;
    if (!object) {
        TImage::Paint();
        return;
    }
    // The window's own canvas, clipped to what it paints now: the part of
    // this image in it is all that is drawn.
    TCanvas* surface = label->GetCanvas();
    const TRect update = surface->GetClipRect();
    TRect part;
    if (!IntersectRect(part, update, BoundsRect()))
        return;
    PaintObject(label, *object, this, surface, TPoint(Left, Top), part);
    surface->SetClipRect(update);
    surface->ReleasePainter();
}
