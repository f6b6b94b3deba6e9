#include "label/Monochrome.h"

#include <cstring>
#include <vector>

namespace {

inline int Sum(const uint8_t* pixel)
{
    return pixel[0] + pixel[1] + pixel[2];
}

inline void Put(uint8_t* pixel, bool black)
{
    const uint8_t value = black ? 0 : 255;
    pixel[0] = value;
    pixel[1] = value;
    pixel[2] = value;
}

} // namespace

void ThresholdPicture(const TBgrPicture& source, const TBgrPicture& destination, int threshold)
{
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        uint8_t* out = destination.Row(y);
        for (int x = 0; x < source.Width; ++x, in += 3, out += 3)
            Put(out, Sum(in) < threshold);
    }
}

int AverageBrightnessOf(const TBgrPicture& source)
{
    const int64_t pixels = int64_t(source.Width) * source.Height;
    if (pixels <= 0)
        return 0;
    // Wide enough for any picture: a 32-bit sum overflows near 2.8 million pixels.
    int64_t total = 0;
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        uint32_t row = 0;
        for (int x = 0; x < source.Width; ++x, in += 3)
            row += uint32_t(Sum(in));
        total += row;
    }
    return int(total / pixels);
}

namespace {

// One row of error diffusion in direction Step (+1 left to right, -1 right
// to left), from the row's colour sums to black (1) and white (0) flags.
// The pixel behind in the row's direction gains 3e/16 below, the pixel ahead
// e - 15e/16, the pixel itself 5e/16; the next pixel 7e/16. An error of 0
// spreads nothing and leaves the carried error as it was. The two entries
// of `next` still being added to are kept in registers and each is written
// once, when the pixel after it is done, so `next` needs no clearing.
template <int Step>
void DiffuseRow(const int* sums, uint8_t* blacks, const int* current, int* next, int width)
{
    const int first = Step > 0 ? 0 : width - 1;
    // What the entries at x - Step ("behind") and x ("here") have so far.
    int behind = 0, here = 0;
    int carried = 0;
    for (int i = 0, x = first; i < width; ++i, x += Step) {
        const int v = sums[x] + current[x] + carried;
        const bool black = v < MidBrightnessSum;
        blacks[x] = black;
        const int e = black ? v : v - MaxBrightnessSum;
        // Every share of a zero error is 0, so only the carried error needs
        // the test; a branch that photographs take at random costs more.
        if (e != 0)
            carried = 7 * e / 16;
        here += 5 * e / 16;
        behind += 3 * e / 16;
        const int ahead = e - 15 * e / 16;
        next[x - Step] = behind;
        behind = here;
        here = ahead;
    }
    next[first + Step * (width - 1)] = behind;
    next[first + Step * width] = here;
}

// Writes a row of black (1) and white (0) flags as 24-bit pixels, four
// pixels (twelve bytes) at a time.
void PutRow(const uint8_t* blacks, uint8_t* out, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, out += 12) {
        const uint32_t p0 = blacks[x] ? 0 : 0xFF, p1 = blacks[x + 1] ? 0 : 0xFF;
        const uint32_t p2 = blacks[x + 2] ? 0 : 0xFF, p3 = blacks[x + 3] ? 0 : 0xFF;
        const uint32_t words[3] = {p0 | p0 << 8 | p0 << 16 | p1 << 24, p1 | p1 << 8 | p2 << 16 | p2 << 24,
                                   p2 | p3 << 8 | p3 << 16 | p3 << 24};
        std::memcpy(out, words, sizeof words);
    }
    for (; x < width; ++x, out += 3)
        Put(out, blacks[x]);
}

} // namespace

void DiffusePicture(const TBgrPicture& source, const TBgrPicture& destination)
{
    const int width = source.Width;
    if (width <= 0)
        return;
    // Error rows for columns -1 .. width: index column + 1. Error that falls
    // in column -1 or width is written there and never read.
    std::vector<int> currentRow(size_t(width) + 2, 0), nextRow(size_t(width) + 2, 0);
    // The pixel loop only follows the error; sums and output are done in
    // plain passes over the row around it.
    std::vector<int> sums(static_cast<size_t>(width));
    std::vector<uint8_t> blacks(static_cast<size_t>(width));
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        for (int x = 0; x < width; ++x)
            sums[size_t(x)] = Sum(in + 3 * x);
        currentRow.swap(nextRow);
        if (y % 2 == 0)
            DiffuseRow<1>(sums.data(), blacks.data(), currentRow.data() + 1, nextRow.data() + 1, width);
        else
            DiffuseRow<-1>(sums.data(), blacks.data(), currentRow.data() + 1, nextRow.data() + 1, width);
        PutRow(blacks.data(), destination.Row(y), width);
    }
}
