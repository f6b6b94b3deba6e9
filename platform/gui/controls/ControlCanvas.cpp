/*
 * Gives a control a surface to draw on when it is first needed, and shows what is drawn there.
 * PaintImage attaches lazily: a windowed control draws on its window's backing image, and a
 * graphic control draws on a view into its parent's backing image, or on a copy when its pixels
 * reach outside the parent. The canvas's OnChange runs ShowChanges, which copies such a copy back
 * and schedules a repaint unless a paint handler is running.
 */
#include "platform/gui/controls/ControlCanvas.h"

#include "platform/gui/controls/WinControl.h"

#include <QPainter>

#include <algorithm>

TControlCanvas::TControlCanvas(TControl* Control) : TCanvas(Control), FControl(Control)
{
    // With no control, the canvas owns View and counts as attached from the start, so PaintImage
    // never calls Attach.
    if (!Control) {
        Attached = true;
        SetImage(&View);
        return;
    }
    OnChange = [this](TObject*) { ShowChanges(); };
}

// The painter must let go of the image before the image goes.
TControlCanvas::~TControlCanvas()
{
    ReleasePainter();
}

void TControlCanvas::SetSize(int width, int height, TColor Fill)
{
    // Only a canvas without a control sets its own size, because a control's surface follows the
    // control. Negative sizes clamp to 0, and a zero size leaves View null.
    if (FControl)
        return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == View.width() && height == View.height())
        return;
    ReleasePainter();
    QImage next(width, height, QImage::Format_RGB32);
    if (!next.isNull()) {
        next.fill(ToQColor(Fill));
        if (!View.isNull()) {
            QPainter p(&next);
            // Source mode copies the old pixels exactly over the fill. Growing 10x10 to 20x5 keeps
            // the old top-left 10x5 block, and the rest takes Fill.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, View);
        }
    }
    View = next;
    SetImage(&View);
}

void TControlCanvas::PaintTo(QPainter& WidgetPainter, const QRect& Area)
{
    QImage* image = PaintImage();
    if (!image || image->isNull())
        return;
    // Pending drawing is finished before the image is read, and Area is clipped to the image.
    ReleasePainter();
    const QRect area = Area.intersected(image->rect());
    WidgetPainter.drawImage(area.topLeft(), *image, area);
}

void TControlCanvas::Detach()
{
    if (!Attached || !FControl)
        return;
    Attached = false;
    SetImage(nullptr);
    View = QImage();
}

void TControlCanvas::AttachScratch(QImage* Image)
{
    if (!FControl)
        return;
    Detach();
    Attached = true;
    // OwnImage is false, so ShowChanges never copies the scratch image onto a parent.
    OwnImage = false;
    SetImage(Image);
}

bool TControlCanvas::Attach()
{
    if (Attached)
        return true;
    if (auto* win = dynamic_cast<TWinControl*>(FControl)) {
        TWindowObject* w = WindowFromHandle(win->WindowHandle());
        // There is no surface until the window has painted once, and PaintImage returns nullptr
        // until then.
        if (!w || !w->Painted)
            return false;
        w->EnsureBacking();
        Attached = true;
        SetImage(&w->Backing);
        return true;
    }
    // A graphic control draws on its part of the parent's surface.
    TWinControl* parent = FControl->GetParent();
    TWindowObject* w = parent ? WindowFromHandle(parent->WindowHandle()) : nullptr;
    if (!w || !w->Painted || FControl->GetWidth() <= 0 || FControl->GetHeight() <= 0)
        return false;
    w->EnsureBacking();
    QImage& backing = w->Backing;
    const QRect bounds = FControl->BoundsRect().ToQRect();
    // The parent's image may have more pixels than the window has points
    // (a scaled screen): the control's part of it, in those pixels.
    const qreal ratio = backing.devicePixelRatio();
    // For example, with ratio 1.5 and bounds at (10, 4) of size 20x10, the pixels run from (15, 6)
    // to (44, 20), which is 30x15.
    const QRect pixels(
        QPoint(qRound(bounds.left() * ratio), qRound(bounds.top() * ratio)),
        QPoint(qRound((bounds.right() + 1) * ratio) - 1, qRound((bounds.bottom() + 1) * ratio) - 1));
    OwnImage = !backing.rect().contains(pixels);
    if (OwnImage) {
        // Partly outside its parent: an image of its own, copied back after each change.
        View = QImage(pixels.size(), QImage::Format_RGB32);
        View.setDevicePixelRatio(ratio);
        View.fill(Qt::white);
        QPainter p(&View);
        p.drawImage(QPointF(0, 0), backing, QRectF(pixels));
    } else {
        // The view shares the parent's pixels and row stride, so drawing on it writes straight
        // onto the parent's backing image.
        uchar* bits = backing.bits() + qsizetype(pixels.top()) * backing.bytesPerLine() + pixels.left() * 4;
        View = QImage(bits, pixels.width(), pixels.height(), backing.bytesPerLine(), backing.format());
        View.setDevicePixelRatio(ratio);
    }
    Attached = true;
    SetImage(&View);
    return true;
}

void TControlCanvas::CreateHandle()
{
    if (!FControl)
        return;
    // A graphic control's surface is its parent's window. With no parent, the plain canvas handle
    // is made.
    if (auto* win = dynamic_cast<TWinControl*>(FControl))
        win->HandleNeeded();
    else if (TWinControl* parent = FControl->GetParent())
        parent->HandleNeeded();
    else
        TCanvas::CreateHandle();
}

QPaintDevice* TControlCanvas::PaintDevice()
{
    return PaintImage();
}

QImage* TControlCanvas::PaintImage()
{
    if (!Attached && !Attach())
        return nullptr;
    return TCanvas::PaintImage();
}

void TControlCanvas::ShowChanges()
{
    if (auto* win = dynamic_cast<TWinControl*>(FControl)) {
        if (!Painting)
            if (QWidget* client = ClientWidgetOf(win->WindowHandle()))
                client->update();
        return;
    }
    TWinControl* parent = FControl->GetParent();
    TWindowObject* w = parent ? WindowFromHandle(parent->WindowHandle()) : nullptr;
    if (!w)
        return;
    const QRect bounds = FControl->BoundsRect().ToQRect();
    if (OwnImage && !View.isNull()) {
        // Both painters are ended first, so the view's drawing is complete and the parent's
        // backing image is free before the copy.
        ReleasePainter();
        parent->ClientCanvas()->ReleasePainter();
        QPainter p(&w->Backing);
        p.drawImage(bounds.topLeft(), View);
    }
    if (!Painting && w->Client)
        w->Client->update(bounds);
}
