#pragma once
// What an object image shows, painted onto the label's surface when the
// window paints, and only the part being painted: memory and time go with
// what is visible, not with the objects' sizes. Shapes and lines keep no
// picture at all and are drawn as they are painted; a graphic keeps its
// picture at one bit per pixel and is scaled as it is painted; texts and
// barcodes keep the pictures their renderers make (ObjectImages.h), of which
// only the visible part is painted. The selection marks are painted over
// them.
#include "platform/gui/graphics/Canvas.h"

#include <QRect>

class QImage;
class TFormLabel;
class TImage;
class ObjectProperties;

// True for the objects that keep no picture in their image control: shapes,
// lines and graphics.
bool PaintsItself(int type);

// Paints an object's image on `canvas`, its top-left corner at `origin`
// (canvas pixels), within `clip` (canvas pixels): the object, then, with
// `withMarks`, its selection marks (as DrawSelectionMarks describes them).
void PaintObject(TFormLabel* label, const ObjectProperties& object, TImage* image, TCanvas* canvas,
                 const TPoint& origin, const TRect& clip, bool withMarks = true);

// What `area` (image pixels) of an object image shows over white, or over
// nothing (an image with an alpha channel) with `overNothing`.
QImage ObjectPicture(TFormLabel* label, TImage* image, const QRect& area, bool withMarks = true,
                     bool overNothing = false);
// The whole image.
QImage ObjectPicture(TFormLabel* label, TImage* image);

// A graphic's quarter turns still pending are taken into its one-bit
// picture: its Width and Height are exchanged for an odd number of turns and
// its Angle becomes 0.
void TurnGraphicPicture(ObjectProperties& object);
