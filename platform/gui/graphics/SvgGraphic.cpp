/*
 * Renders the SVG once, at load, into an image of fixed size that Draw then stretches onto the
 * canvas; the loaded bytes are passed to Decoded with that image.
 */
#include "platform/gui/graphics/SvgGraphic.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"

#include <QPainter>
#include <QSvgRenderer>

void TSvgGraphic::Draw(TCanvas* Canvas, const TRect& Rect)
{
    if (!Canvas || Pixels.isNull())
        return;
    Canvas->StretchBltImage(Rect, Pixels, TRect(0, 0, Pixels.width(), Pixels.height()), Canvas->CopyMode);
}

size_t TSvgGraphic::LoadFromMemory(const uint8_t* Data, size_t Size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(Data), qsizetype(Size));
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid())
        throw EInvalidGraphic("The picture is no SVG picture that can be drawn");
    QSize size = renderer.defaultSize();
    // A picture that gives no size is drawn at 256 by 256.
    if (size.isEmpty())
        size = QSize(256, 256);
    // For example 8000 by 2000 is scaled to 4000 by 1000.
    if (size.width() > MaxSide || size.height() > MaxSide)
        size.scale(MaxSide, MaxSide, Qt::KeepAspectRatio);
    QImage pixels(size, QImage::Format_ARGB32_Premultiplied);
    // White goes under the picture because the image is then converted to RGB32, which drops
    // alpha.
    pixels.fill(Qt::white);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    Decoded(Data, Size, pixels.convertToFormat(QImage::Format_RGB32));
    return Size;
}

void RegisterSvgFileFormat()
{
    // An "svg" format registered earlier is kept, not replaced.
    if (!TPicture::IsRegistered("svg"))
        TPicture::RegisterFileFormat("svg", "SVG pictures", [] { return std::make_unique<TSvgGraphic>(); });
}
