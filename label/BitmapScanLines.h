#pragma once
// The label code's view of a class-library bitmap as 1-bit rows.
#include "label/MonoPicture.h"

class TBitmap;

class TBitmapScanLines final : public TMonoScanLines {
public:
    // Makes the bitmap one bit per pixel, black and white, with a 1 bit white
    // (a bitmap whose palette has them the other way round is flipped, so
    // that it looks the same).
    explicit TBitmapScanLines(TBitmap& bitmap);

    int GetWidth() const override;
    int GetHeight() const override;
    void SetMonochromeSize(int width, int height) override;
    unsigned char* ScanLine(int row) override;
    const unsigned char* ScanLine(int row) const override;

private:
    TBitmap& Bitmap;
};
