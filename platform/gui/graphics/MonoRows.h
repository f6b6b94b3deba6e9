#pragma once
// Conversions between rows of pixels of different layouts. Rows of colour
// pixels to rows of one bit per pixel (most significant bit
// leftmost), for a two-colour palette: each pixel takes the colour of the
// palette nearest to it, the first on a tie, exactly as a search of the
// palette would choose.
#include <QList>
#include <QRgb>

#include <cstdint>

// 24-bit rows (blue, green, red bytes) to 32-bit ones and back.
void Bgr24ToRgb32(const uint8_t* in, QRgb* out, int width);
void Rgb32ToBgr24(const QRgb* in, uint8_t* out, int width);

// The other way: 1-bit rows to colour rows, bit 0 the palette's first colour.
class TMonoRowColours {
public:
    explicit TMonoRowColours(const QList<QRgb>& palette);
    void ToRgb32(const uint8_t* in, QRgb* out, int width) const;
    void ToBgr24(const uint8_t* in, uint8_t* out, int width) const;

private:
    // The pixels of every half byte, leftmost first.
    QRgb Rgb32[16][4];
    uint8_t Bgr24[16][12];
};

class TMonoRowRule {
public:
    explicit TMonoRowRule(const QList<QRgb>& palette);

    // 32-bit pixels (blue, green, red, unused bytes), `width` of them.
    void FromRgb32(const QRgb* in, uint8_t* out, int width) const;
    // 24-bit pixels (blue, green, red bytes).
    void FromBgr24(const uint8_t* in, uint8_t* out, int width) const;

private:
    bool White(int red, int green, int blue) const
    {
        return 2 * (DeltaRed * red + DeltaGreen * green + DeltaBlue * blue) > Bias;
    }
    // Index 1 where 2 (c . (t1 - t0)) > |t1|^2 - |t0|^2, c the colour.
    int DeltaRed, DeltaGreen, DeltaBlue, Bias;
    // Where the palette's two colours differ alike in every channel (greys,
    // black and white): index 1 where (red + green + blue > Threshold) differs from Flip.
    bool BySum;
    int Threshold;
    bool Flip;
};
