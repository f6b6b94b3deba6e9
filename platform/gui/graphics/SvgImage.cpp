/*
 * Renders an SVG resource into a transparent image, scaled to fit and centred.
 */
#include "platform/gui/graphics/SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

QImage SvgImage(const AnsiString& resourcePath, int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromStdString(resourcePath));
    if (!renderer.isValid())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF size = renderer.defaultSize();
    // For example a 100 by 100 picture in a 64 by 32 image is drawn 32 by 32 at x 16, y 0.
    size.scale(image.width(), image.height(), Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF((image.width() - size.width()) / 2, (image.height() - size.height()) / 2,
                                     size.width(), size.height()));
    return image;
}
