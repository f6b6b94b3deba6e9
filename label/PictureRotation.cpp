/*
 * Rotates a 24-bit picture by a quarter, half or three-quarter turn. Each source row is read left
 * to right, and each pixel's three bytes are written to its turned place in the target through
 * Row.
 */
#include "label/PictureRotation.h"

namespace {

inline void CopyPixel(const uint8_t* from, uint8_t* to)
{
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

} // namespace

void RotatePicture90(const TBgrPicture& source, const TBgrPicture& target)
{
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        // Row y of the source becomes column (target width - 1 - y), top down.
        const ptrdiff_t column = 3 * ptrdiff_t(target.Width - 1 - y);
        for (int x = 0; x < source.Width; ++x, in += 3)
            CopyPixel(in, target.Row(x) + column);
    }
}

void RotatePicture180(const TBgrPicture& source, const TBgrPicture& target)
{
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        // With a source 4 wide and 2 high, pixel (0, 0) lands in target row 1 at byte 9.
        uint8_t* out = target.Row(source.Height - 1 - y);
        for (int x = 0; x < source.Width; ++x, in += 3)
            CopyPixel(in, out + 3 * ptrdiff_t(source.Width - 1 - x));
    }
}

void RotatePicture270(const TBgrPicture& source, const TBgrPicture& target)
{
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        // Row y of the source becomes column y, bottom up.
        const ptrdiff_t column = 3 * ptrdiff_t(y);
        // Pixel x goes to target row Height - 1 - x, so x = 0 ends on the bottom row.
        for (int x = 0; x < source.Width; ++x, in += 3)
            CopyPixel(in, target.Row(target.Height - 1 - x) + column);
    }
}
