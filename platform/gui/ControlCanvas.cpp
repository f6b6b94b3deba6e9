/*
 * Backs a canvas with a QImage the object holds: the constructor hands it to TCanvas, SetSize
 * swaps in an image of the new size that keeps the old pixels over the fill colour, and PaintTo
 * copies a part of it to a widget's painter. ReleasePainter runs before the image is replaced,
 * read or destroyed.
 */
#include "platform/gui/ControlCanvas.h"

#include <QPainter>

TControlCanvas::TControlCanvas(QObject* parent) : TCanvas(parent)
{
    SetImage(&Image_);
}

// The painter must let go of the image before the image goes.
TControlCanvas::~TControlCanvas()
{
    ReleasePainter();
}

void TControlCanvas::SetSize(int width, int height, TColor Fill)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Image_.width() && height == Image_.height())
        return;
    ReleasePainter();
    QImage next(width, height, QImage::Format_RGB32);
    // A zero width or height gives a null image, which is kept without fill or copy and which
    // PaintTo skips.
    if (!next.isNull()) {
        next.fill(ToQColor(Fill));
        if (!Image_.isNull()) {
            QPainter p(&next);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, Image_);
        }
    }
    Image_ = next;
    SetImage(&Image_);
}

void TControlCanvas::PaintTo(QPainter& WidgetPainter, const QRect& Area)
{
    if (Image_.isNull())
        return;
    ReleasePainter();
    const QRect area = Area.intersected(Image_.rect());
    WidgetPainter.drawImage(area.topLeft(), Image_, area);
}
