#pragma once
// TJPEGImage: a JPEG picture, decoded through libjpeg. Saving writes the
// JPEG data it was loaded from; nothing is encoded as JPEG.
#include "platform/gui/graphics/Graphic.h"

class TJPEGImage : public TEncodedGraphic {
    Q_OBJECT
public:
    explicit TJPEGImage(QObject* parent = nullptr) : TEncodedGraphic(parent) {}

    // Draws the 24-bit pixels (blue, green, red bytes).
    void Draw(TCanvas* Canvas, const TRect& Rect) override;
    // Raises EInvalidGraphic with libjpeg's message for data it cannot decode.
    size_t LoadFromMemory(const uint8_t* Data, size_t Size) override;
};
