/*
 * Loads and draws icon files through Qt's "ico" image reader. LoadFromMemory checks the header
 * itself, decodes the first image to ARGB pixels and passes them, with the raw bytes, to Decoded.
 * ToQIcon reads every image of the stored bytes again, so that a window icon can pick the size it
 * needs. Draw paints only the decoded first image.
 */
#include "platform/gui/graphics/Icon.h"

#include "platform/gui/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QImageReader>

size_t TIcon::LoadFromMemory(const uint8_t* Bytes, size_t Size)
{
    // An icon file starts with reserved 0, type 1 and a count of images.
    if (!Bytes || Size < 6 || Bytes[0] || Bytes[1] || Bytes[2] != 1 || Bytes[3] || (!Bytes[4] && !Bytes[5]))
        throw EInvalidGraphic("Icon image is not valid");
    // The bytes are copied into a QByteArray because QBuffer reads from one.
    QByteArray data(reinterpret_cast<const char*>(Bytes), qsizetype(Size));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // With no jumpToImage, read returns the file's first image.
    const QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic("Icon image is not valid");
    Decoded(Bytes, Size, image.convertToFormat(QImage::Format_ARGB32));
    return Size;
}

QIcon TIcon::ToQIcon() const
{
    QIcon icon;
    QByteArray data = Data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    // A failed image is skipped. If none decodes, the icon falls back to the single decoded
    // picture below.
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    if (icon.isNull() && !Pixels.isNull())
        icon.addPixmap(QPixmap::fromImage(Pixels));
    return icon;
}

void TIcon::Draw(TCanvas* Canvas, const TRect& Rect)
{
    if (Canvas && !Pixels.isNull())
        Canvas->DrawImage(Rect, Pixels);
}
