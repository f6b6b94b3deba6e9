/*
 * Builds the widgets of windows that paint themselves. An outer TFramedWidget draws the window's
 * frame, either a sunken client edge or a plain border, and lays out an inner TPaintedWidget that
 * is the client area. When Qt asks the inner widget to paint, it makes sure the window has a
 * backing image and sends WM_PAINT if part of the window is invalid. It then copies the requested
 * area of that image to the screen and draws the caret over it. CreateFramedWidget ties the pair
 * to its TWindowObject through Client and a Relayout callback.
 */
#include "platform/gui/windows/PaintedWidget.h"

#include "platform/gui/windows/Caret.h"

#include <QPaintEvent>
#include <QPainter>

TPaintedWidget::TPaintedWidget(HWND window, QWidget* parent) : QWidget(parent), Window(window)
{
    // Everything shown comes from the backing image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TPaintedWidget::paintEvent(QPaintEvent* Event)
{
    TWindowObject* w = WindowFromHandle(Window);
    if (!w)
        return;
    w->EnsureBacking();
    if (!w->Invalid.isEmpty())
        ::SendMessage(Window, WM_PAINT, 0, 0);
    // The window is looked up again after WM_PAINT. A window destroyed while that message is
    // handled no longer resolves from its handle, so the earlier pointer is not reused.
    if ((w = WindowFromHandle(Window)) == nullptr || w->Backing.isNull())
        return;
    QPainter painter(this);
    const QRect area = Event->rect();
    const qreal ratio = w->Backing.devicePixelRatio();
    // At ratio 2, an area at (10, 10) measuring 50 x 20 takes the image's pixels at (20, 20)
    // measuring 100 x 40.
    if (ratio == 1.0)
        painter.drawImage(area, w->Backing, area);
    else // the image's pixels under the area, drawn at the screen's own resolution
        painter.drawImage(
            QRectF(area), w->Backing,
            QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio, area.height() * ratio));
    // This is drawn after the image so the caret lies on top of it.
    PaintCaret(Window, painter);
}

TFramedWidget::TFramedWidget(HWND window, QWidget* parent)
    : QWidget(parent), Window(window), Inner(new TPaintedWidget(window, this))
{
}

void TFramedWidget::paintEvent(QPaintEvent*)
{
    TWindowObject* w = WindowFromHandle(Window);
    if (!w)
        return;
    QPainter painter(this);
    const QRect r = rect();
    // A client edge takes precedence over WS_BORDER when both are set; with neither, nothing is
    // drawn.
    if (w->ExStyle & WS_EX_CLIENTEDGE) {
        // The sunken 3-D edge: shadow and dark shadow above and left, light below and right.
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        painter.setPen(QColor(0x40, 0x40, 0x40));
        painter.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
        painter.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 2);
        painter.setPen(QColor(0xFF, 0xFF, 0xFF));
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        painter.setPen(QColor(0xD4, 0xD0, 0xC8));
        painter.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
        painter.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    } else if (w->Style & WS_BORDER) {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TFramedWidget::resizeEvent(QResizeEvent*)
{
    if (TWindowObject* w = WindowFromHandle(Window))
        w->LayoutFrame(this);
}

QWidget* CreatePaintedWidget(TWindowObject* Window, QWidget* ParentWidget)
{
    // Always framed: a border or scroll bars may come later (ShowScrollBar).
    return CreateFramedWidget(Window, ParentWidget);
}

QWidget* CreateFramedWidget(TWindowObject* Window, QWidget* ParentWidget)
{
    Window->Painted = true;
    auto* framed = new TFramedWidget(Window->Handle(), ParentWidget);
    Window->Client = framed->Inner;
    // The callback holds raw pointers to the frame widget and the window, so it may only run while
    // both exist.
    Window->Relayout = [framed, Window] { Window->LayoutFrame(framed); };
    return framed;
}
