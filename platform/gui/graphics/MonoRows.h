#pragma once
// Rows of colour pixels to rows of one bit per pixel (most significant bit
// leftmost), for a two-colour palette: each pixel takes the colour of the
// palette nearest to it, the first on a tie, exactly as a search of the
// palette would choose.
#include <QList>
#include <QRgb>

#include <cstdint>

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
