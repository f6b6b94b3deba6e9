#include "label/Monochrome.h"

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

void DiffusePicture(const TBgrPicture& source, const TBgrPicture& destination)
{
    const int width = source.Width;
    if (width <= 0)
        return;
    // Error rows for columns -1 .. width: index column + 1.
    std::vector<int> currentRow(size_t(width) + 2, 0), nextRow(size_t(width) + 2, 0);
    for (int y = 0; y < source.Height; ++y) {
        currentRow.swap(nextRow);
        std::fill(nextRow.begin(), nextRow.end(), 0);
        int* current = currentRow.data() + 1;
        int* next = nextRow.data() + 1;
        const uint8_t* in = source.Row(y);
        uint8_t* out = destination.Row(y);
        int carried = 0;
        if (y % 2 == 0) {
            for (int x = 0; x < width; ++x) {
                const int v = Sum(in + 3 * x) + current[x] + carried;
                const bool black = v < MidBrightnessSum;
                Put(out + 3 * x, black);
                const int e = black ? v : v - MaxBrightnessSum;
                if (e != 0) {
                    carried = 7 * e / 16;
                    next[x] += 5 * e / 16;
                    next[x - 1] += 3 * e / 16;
                    next[x + 1] += e - 15 * e / 16;
                }
            }
        } else {
            for (int x = width - 1; x >= 0; --x) {
                const int v = Sum(in + 3 * x) + current[x] + carried;
                const bool black = v < MidBrightnessSum;
                Put(out + 3 * x, black);
                const int e = black ? v : v - MaxBrightnessSum;
                if (e != 0) {
                    carried = 7 * e / 16;
                    next[x] += 5 * e / 16;
                    next[x - 1] += e - 15 * e / 16;
                    next[x + 1] += 3 * e / 16;
                }
            }
        }
    }
}
