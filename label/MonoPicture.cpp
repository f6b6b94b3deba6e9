/*
 * Keeps a one-bit picture as a byte vector of unpadded rows, a cleared bit for black.
 */
#include "label/MonoPicture.h"

void TMonoPicture::SetMonochromeSize(int width, int height)
{
    Width = width > 0 ? width : 0;
    Height = height > 0 ? height : 0;
    // Every byte is 0xFF, so a resized picture starts all white, including the unused bits at each
    // row's end.
    Bits.assign(size_t(RowBytes(Width)) * size_t(Height), 0xFF);
}

void TMonoPicture::SetBlack(int x, int y, bool black)
{
    unsigned char& byte = ScanLine(y)[x / 8];
    // Pixel x sits in byte x / 8 under mask 0x80 >> x % 8; x = 10 gives byte 1, mask 0x20.
    const unsigned char bit = (unsigned char)(0x80 >> (x % 8));
    byte = black ? (unsigned char)(byte & ~bit) : (unsigned char)(byte | bit);
}

bool TMonoPicture::SamePixels(const TMonoScanLines& other) const
{
    if (other.GetWidth() != Width || other.GetHeight() != Height)
        return false;
    // Pixel by pixel, so bits past Width never count.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const bool otherBlack = (other.ScanLine(y)[x / 8] & (0x80 >> (x % 8))) == 0;
            if (otherBlack != IsBlack(x, y))
                return false;
        }
    return true;
}
