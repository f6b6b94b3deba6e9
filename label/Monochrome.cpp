#include "label/Monochrome.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

inline int Sum(const uint8_t* pixel)
{
    return pixel[0] + pixel[1] + pixel[2];
}

// Writes a row of white (0xFF) and black (0) bytes as 24-bit pixels, four
// pixels (twelve bytes) at a time, without a branch on the colours.
void PutRow(const uint8_t* whites, uint8_t* out, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, out += 12) {
        const uint32_t p0 = whites[x], p1 = whites[x + 1], p2 = whites[x + 2], p3 = whites[x + 3];
        const uint32_t w0 = p0 * 0x010101u | p1 << 24, w1 = p1 * 0x0101u | p2 * 0x01010000u,
                       w2 = p2 | p3 * 0x01010100u;
        std::memcpy(out, &w0, 4);
        std::memcpy(out + 4, &w1, 4);
        std::memcpy(out + 8, &w2, 4);
    }
    for (; x < width; ++x, out += 3)
        out[0] = out[1] = out[2] = whites[x];
}

} // namespace

void ThresholdPicture(const TBgrPicture& source, const TBgrPicture& destination, int threshold)
{
    std::vector<uint8_t> whites(size_t(std::max(source.Width, 0)));
    for (int y = 0; y < source.Height; ++y) {
        const uint8_t* in = source.Row(y);
        for (int x = 0; x < source.Width; ++x, in += 3)
            whites[size_t(x)] = Sum(in) < threshold ? 0 : 0xFF;
        PutRow(whites.data(), destination.Row(y), source.Width);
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

// Every error stays within [-383, 382]: a pixel gains at most the shares
// 7/16, 5/16, 3/16 and 1/16 (rounded up) of four such errors, 381 either
// way, so its value v lies in [-381, 765 + 381], and its error (v below 382,
// else v - 765) within the bounds again. The shares of an error are
// therefore looked up by v in tables of this range instead of computed:
// the lookup is the short step the next pixel waits for.
constexpr int LowestValue = -381, HighestValue = MaxBrightnessSum + 381;
constexpr int ValueCount = HighestValue - LowestValue + 1;

// What a pixel of value v gives, indexed by v - LowestValue: white (0xFF)
// or black (0), and the shares of its error e rounded toward zero.
struct TShareTables {
    uint8_t White[ValueCount];
    int16_t Carried[ValueCount]; // 7e/16, to the next pixel in the row
    int16_t Below[ValueCount];   // 5e/16
    int16_t Behind[ValueCount];  // 3e/16, below the pixel before in the row
    int16_t Ahead[ValueCount];   // e - 15e/16, below the pixel after
};

const TShareTables& ShareTables()
{
    static const TShareTables tables = [] {
        TShareTables t{};
        for (int v = LowestValue; v <= HighestValue; ++v) {
            const size_t i = size_t(v - LowestValue);
            const bool black = v < MidBrightnessSum;
            const int e = black ? v : v - MaxBrightnessSum;
            t.White[i] = black ? 0 : 0xFF;
            t.Carried[i] = int16_t(7 * e / 16);
            t.Below[i] = int16_t(5 * e / 16);
            t.Behind[i] = int16_t(3 * e / 16);
            t.Ahead[i] = int16_t(e - 15 * e / 16);
        }
        return t;
    }();
    return tables;
}

// One row of error diffusion in direction Step (+1 left to right, -1 right
// to left), from the row's 24-bit pixels to white and black bytes. The pixel
// behind in the row's direction gains 3e/16 below, the pixel ahead
// e - 15e/16, the pixel itself 5e/16; the next pixel 7e/16. An error of 0
// (v of 0 or 765) spreads nothing and leaves the carried error as it was.
// The two entries of `next` still being added to are kept in registers and
// each is written once, when the pixel after it is done, so `next` needs no
// clearing.
template <int Step>
void DiffuseRow(const uint8_t* in, uint8_t* whites, const int16_t* current, int16_t* next, int width)
{
    const TShareTables& tables = ShareTables();
    // The tables indexed by v itself.
    const uint8_t* white = tables.White - LowestValue;
    const int16_t* carriedShare = tables.Carried - LowestValue;
    const int16_t* below = tables.Below - LowestValue;
    const int16_t* behindShare = tables.Behind - LowestValue;
    const int16_t* aheadShare = tables.Ahead - LowestValue;
    const int first = Step > 0 ? 0 : width - 1;
    // What the entries at x - Step ("behind") and x ("here") have so far.
    int behind = 0, here = 0;
    // Pointer-sized, so that the value indexes the tables as it is.
    ptrdiff_t carried = 0;
    for (int i = 0, x = first; i < width; ++i, x += Step) {
        const ptrdiff_t v = Sum(in + 3 * x) + current[x] + carried;
        whites[x] = white[v];
        if (v != 0 && v != MaxBrightnessSum) [[likely]]
            carried = carriedShare[v];
        here += below[v];
        behind += behindShare[v];
        next[x - Step] = int16_t(behind);
        behind = here;
        here = aheadShare[v];
    }
    next[first + Step * (width - 1)] = int16_t(behind);
    next[first + Step * width] = int16_t(here);
}

} // namespace

void DiffusePicture(const TBgrPicture& source, const TBgrPicture& destination)
{
    const int width = source.Width;
    if (width <= 0)
        return;
    // Error rows for columns -1 .. width: index column + 1. Error that falls
    // in column -1 or width is written there and never read.
    std::vector<int16_t> currentRow(size_t(width) + 2, 0), nextRow(size_t(width) + 2, 0);
    // The pixel loop follows the error; the output is written in a plain
    // pass over the row after it.
    std::vector<uint8_t> whites(static_cast<size_t>(width));
    for (int y = 0; y < source.Height; ++y) {
        currentRow.swap(nextRow);
        if (y % 2 == 0)
            DiffuseRow<1>(source.Row(y), whites.data(), currentRow.data() + 1, nextRow.data() + 1, width);
        else
            DiffuseRow<-1>(source.Row(y), whites.data(), currentRow.data() + 1, nextRow.data() + 1, width);
        PutRow(whites.data(), destination.Row(y), width);
    }
}
