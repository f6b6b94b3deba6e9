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
        uint8_t* out = target.Bits + 3 * ptrdiff_t(target.Width - 1 - y);
        for (int x = 0; x < source.Width; ++x, in += 3, out += target.Stride)
            CopyPixel(in, out);
    }
}

void RotatePicture180(const TBgrPicture& source, const TBgrPicture& target)
{
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        uint8_t* out = target.Row(source.Height - 1 - y) + 3 * ptrdiff_t(source.Width - 1);
        for (int x = 0; x < source.Width; ++x, in += 3, out -= 3)
            CopyPixel(in, out);
    }
}

void RotatePicture270(const TBgrPicture& source, const TBgrPicture& target)
{
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        // Row y of the source becomes column y, bottom up.
        uint8_t* out = target.Row(target.Height - 1) + 3 * ptrdiff_t(y);
        for (int x = 0; x < source.Width; ++x, in += 3, out -= target.Stride)
            CopyPixel(in, out);
    }
}
