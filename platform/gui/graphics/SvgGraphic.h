#pragma once
// TSvgGraphic: a picture drawn as SVG, shown at the size its file gives
// (pictures of service notes, for one). Saving writes the SVG it was loaded
// from. Registered for ".svg" with RegisterSvgFileFormat.
#include "platform/gui/graphics/Graphic.h"

class TSvgGraphic : public TEncodedGraphic {
    Q_OBJECT
public:
    explicit TSvgGraphic(QObject* parent = nullptr) : TEncodedGraphic(parent) {}

    // The largest side a picture is drawn at; larger ones are scaled down.
    static constexpr int MaxSide = 4000;

    void Draw(TCanvas* Canvas, const TRect& Rect) override;
    // Raises EInvalidGraphic, keeping the picture it had, for data that is
    // no SVG picture.
    size_t LoadFromMemory(const uint8_t* Data, size_t Size) override;
};

// Lets pictures load ".svg" files (once; later calls do nothing).
void RegisterSvgFileFormat();
