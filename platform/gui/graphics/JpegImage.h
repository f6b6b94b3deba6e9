#pragma once
// TJPEGImage: a JPEG picture, decoded through libjpeg. Saving writes the
// JPEG data it was loaded from; nothing is encoded as JPEG.
#include "platform/gui/graphics/Graphic.h"

// The largest picture a JPEG file may hold, checked from its header before
// anything is decoded: a label is at most 2000 mm long, 24,000 dots at the
// printer's 12 dots per mm, and its pictures far smaller in area. A photo
// from a camera fits; a small file that declares a huge picture does not.
inline constexpr int JpegMaxSide = 24000;
inline constexpr qint64 JpegMaxPixels = 48'000'000;
// The most scans a progressive JPEG may have: each scan of a large picture
// takes a pass over all of it, and a camera or editor writes about ten.
inline constexpr int JpegMaxScans = 500;

class TJPEGImage : public TEncodedGraphic {
    Q_OBJECT
public:
    explicit TJPEGImage(QObject* parent = nullptr) : TEncodedGraphic(parent) {}

    // Draws the 24-bit pixels (blue, green, red bytes).
    void Draw(TCanvas* Canvas, const TRect& Rect) override;
    // Raises EInvalidGraphic, and keeps the picture it had, for data it
    // cannot decode (with libjpeg's message), for a picture larger than the
    // limits above or of more scans, and for a file that ends before its
    // picture does.
    size_t LoadFromMemory(const uint8_t* Data, size_t Size) override;
};
