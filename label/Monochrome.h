#pragma once
// Reducing a picture to black and white for the printers, which print black
// dots only: a threshold on the sum of the three colour bytes, and
// Floyd-Steinberg error diffusion on serpentine rows with a fixed threshold.
// The pictures are 24-bit rows of blue, green and red bytes (the layout of a
// 24-bit bitmap), read and written row by row.
#include <cstddef>
#include <cstdint>

// Sums of blue + green + red run from 0 to this.
inline constexpr int MaxBrightnessSum = 765;
// The fixed threshold of error diffusion, and the default of the slider.
inline constexpr int MidBrightnessSum = 382;

// A 24-bit picture in memory: Height rows of Width pixels, Stride bytes apart.
struct TBgrPicture {
    int Width = 0;
    int Height = 0;
    uint8_t* Bits = nullptr;
    ptrdiff_t Stride = 0;
    uint8_t* Row(int y) const { return Bits + ptrdiff_t(y) * Stride; }
};

// Destination pixel black where the source's blue + green + red is below
// `threshold`, else white. Both pictures have the same size; they may be
// the same picture.
void ThresholdPicture(const TBgrPicture& source, const TBgrPicture& destination, int threshold);
// The sum of blue + green + red over all pixels divided by their number
// (integer division); 0 for a picture without pixels.
int AverageBrightnessOf(const TBgrPicture& source);
// Floyd-Steinberg error diffusion of the source into the destination (the
// same size; they may be the same picture). Rows alternate direction, the
// first left to right, and the shares below mirror with the direction;
// error that falls outside the picture is dropped.
void DiffusePicture(const TBgrPicture& source, const TBgrPicture& destination);
