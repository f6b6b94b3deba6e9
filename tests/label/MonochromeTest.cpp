// Black-and-white reduction: the threshold on the colour sum, the average
// brightness, and Floyd-Steinberg error diffusion on serpentine rows, on
// small pictures whose results were worked out by hand.
#include "label/Monochrome.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A 24-bit picture in memory, written as rows of colour sums ("grey" pixels
// whose three bytes add up to the sum as nearly as they can).
struct Picture {
    Picture(int width, int height) : Width(width), Height(height), Bytes(size_t(width * height * 3 + 1), 0xEE)
    {
    }
    TBgrPicture View() { return TBgrPicture{Width, Height, Bytes.data(), ptrdiff_t(Width) * 3}; }
    void SetBgr(int x, int y, uint8_t b, uint8_t g, uint8_t r)
    {
        uint8_t* p = &Bytes[size_t((y * Width + x) * 3)];
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
    void Fill(uint8_t value)
    {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                SetBgr(x, y, value, value, value);
    }
    // "#" black, "." white, "?" anything else; rows joined by "|".
    std::string Text() const
    {
        std::string text;
        for (int y = 0; y < Height; ++y) {
            if (y)
                text += '|';
            for (int x = 0; x < Width; ++x) {
                const uint8_t* p = &Bytes[size_t((y * Width + x) * 3)];
                text += p[0] == 0 && p[1] == 0 && p[2] == 0         ? '#'
                        : p[0] == 255 && p[1] == 255 && p[2] == 255 ? '.'
                                                                    : '?';
            }
        }
        return text;
    }
    int Width, Height;
    // One byte more than the pixels: a guard that no conversion may touch.
    std::vector<uint8_t> Bytes;
};

TEST(Monochrome, ThresholdComparesTheSumOfTheThreeBytes)
{
    Picture source(4, 2);
    source.SetBgr(0, 0, 0, 0, 0);       // 0
    source.SetBgr(1, 0, 100, 100, 99);  // 299
    source.SetBgr(2, 0, 100, 100, 100); // 300: not below 300
    source.SetBgr(3, 0, 255, 0, 0);     // 255: pure blue
    source.SetBgr(0, 1, 0, 255, 255);   // 510
    source.SetBgr(1, 1, 255, 255, 255); // 765
    source.SetBgr(2, 1, 0, 0, 1);       // 1
    source.SetBgr(3, 1, 150, 150, 0);   // 300
    Picture destination(4, 2);
    ThresholdPicture(source.View(), destination.View(), 300);
    EXPECT_EQ(destination.Text(), "##.#|..#.");
    EXPECT_EQ(destination.Bytes.back(), 0xEE);

    // In place, with the picture's own average as the threshold.
    const int average = AverageBrightnessOf(source.View());
    EXPECT_EQ(average, (0 + 299 + 300 + 255 + 510 + 765 + 1 + 300) / 8);
    ThresholdPicture(source.View(), source.View(), average);
    EXPECT_EQ(source.Text(), "####|..##");
}

TEST(Monochrome, DefaultThresholdEdgeCases)
{
    // Every byte 128 sums to 384, which is not below its own average: white.
    Picture grey(3, 3);
    grey.Fill(128);
    EXPECT_EQ(AverageBrightnessOf(grey.View()), 384);
    ThresholdPicture(grey.View(), grey.View(), AverageBrightnessOf(grey.View()));
    EXPECT_EQ(grey.Text(), "...|...|...");

    // All black: the average is 0, nothing is below it, all white.
    Picture black(2, 2);
    black.Fill(0);
    EXPECT_EQ(AverageBrightnessOf(black.View()), 0);
    ThresholdPicture(black.View(), black.View(), 0);
    EXPECT_EQ(black.Text(), "..|..");

    Picture none(0, 0);
    EXPECT_EQ(AverageBrightnessOf(none.View()), 0);
}

TEST(Monochrome, AverageOfALargePictureDoesNotOverflow)
{
    // 3 million white pixels sum to 2.3 billion: beyond a 32-bit sum.
    Picture white(2000, 1500);
    white.Fill(255);
    EXPECT_EQ(AverageBrightnessOf(white.View()), 765);
}

TEST(Monochrome, ErrorDiffusionOfMidGreyAlternatesOnSerpentineRows)
{
    // Worked by hand: the first pixel (384) is white and leaves -381, of
    // which -166 is carried, so the second (218) is black; the second row
    // runs right to left with the error of the first below it.
    Picture grey(4, 2);
    grey.Fill(128);
    Picture destination(4, 2);
    DiffusePicture(grey.View(), destination.View());
    EXPECT_EQ(destination.Text(), ".#.#|#.#.");
    EXPECT_EQ(destination.Bytes.back(), 0xEE);
}

TEST(Monochrome, ErrorDiffusionFixedThresholdAndEdges)
{
    struct Case {
        const char* name;
        int width, height;
        uint8_t value;
        std::string expected;
    } cases[] = {
        // 382 is not below 382: the first pixel is white, and its error
        // (-383) makes the next one black.
        {"sum 382", 4, 1, 127, ".#.#"},
        {"white stays white", 3, 2, 255, "...|..."},
        {"black stays black", 3, 2, 0, "###|###"},
        // One column: each row alternates direction without leaving it.
        {"one column", 1, 4, 128, ".|#|.|#"},
        // Only 7/16 of the last error is carried along a row, not a sum.
        {"one row", 5, 1, 100, "#.##."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture source(c.width, c.height);
        if (std::string(c.name) == "sum 382") {
            for (int x = 0; x < c.width; ++x)
                source.SetBgr(x, 0, 127, 127, 128);
        } else {
            source.Fill(c.value);
        }
        DiffusePicture(source.View(), source.View());
        EXPECT_EQ(source.Text(), c.expected);
        EXPECT_EQ(source.Bytes.back(), 0xEE);
    }
}

TEST(Monochrome, ErrorDiffusionMirrorsTheSharesBelowAndKeepsTheCarriedErrorOverAZeroError)
{
    struct Case {
        const char* name;
        int width, height;
        std::vector<uint8_t> bytes; // one grey byte per pixel, row by row
        std::string expected;
    } cases[] = {
        // Sums 150. The second row runs right to left: its right pixel (227,
        // error 227) gives 15 to the left below, the left one (335) gives 62
        // to the right below, so the third row reads 150 + 119 and then
        // 150 + 132 + 117 = 399, which is white. Shares that did not mirror
        // would leave the third row all black.
        {"right-to-left row", 2, 3, {50, 50, 50, 50, 50, 50}, "##|##|#."},
        // Sums 300, 634, 300: the first leaves 131 to carry; the second
        // reaches 765 exactly, white with no error, and the 131 is carried
        // on, so the third (431) is white too.
        {"zero error", 3, 1, {100, 211, 100}, "#.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture source(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint8_t v = c.bytes[size_t(y * c.width + x)];
                // 634 is 211 + 211 + 212.
                source.SetBgr(x, y, v, v, v == 211 ? 212 : v);
            }
        Picture destination(c.width, c.height);
        DiffusePicture(source.View(), destination.View());
        EXPECT_EQ(destination.Text(), c.expected);
    }
}

// Error diffusion written out step by step, one pixel at a time, as the
// reference the fast conversion must match exactly.
std::string ReferenceDiffusion(const Picture& source)
{
    const int w = source.Width;
    // Error rows for columns -1 .. w.
    std::vector<int> current(size_t(w) + 2), next(size_t(w) + 2, 0);
    std::string text;
    for (int y = 0; y < source.Height; ++y) {
        current = next;
        std::fill(next.begin(), next.end(), 0);
        int carried = 0;
        const bool leftToRight = y % 2 == 0;
        std::string row(size_t(w), '?');
        for (int i = 0; i < w; ++i) {
            const int x = leftToRight ? i : w - 1 - i;
            const uint8_t* p = &source.Bytes[size_t((y * w + x) * 3)];
            const int v = p[0] + p[1] + p[2] + current[size_t(x + 1)] + carried;
            const bool black = v < 382;
            row[size_t(x)] = black ? '#' : '.';
            const int e = black ? v : v - 765;
            if (e == 0)
                continue;
            carried = 7 * e / 16;
            next[size_t(x + 1)] += 5 * e / 16;
            const int behind = leftToRight ? x : x + 2, ahead = leftToRight ? x + 2 : x;
            next[size_t(behind)] += 3 * e / 16;
            next[size_t(ahead)] += e - 15 * e / 16;
        }
        text += (y ? "|" : "") + row;
    }
    return text;
}

TEST(Monochrome, ErrorDiffusionMatchesTheStepByStepReference)
{
    std::mt19937 random(20261213);
    // Noise, with patches of pure white and black where errors of 0 and
    // the largest errors occur; widths around the fast loops' steps.
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {9, 1}, {15, 4}, {16, 5}, {17, 6}, {203, 61}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        Picture source(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned kind = random() % 8;
                if (kind == 0)
                    source.SetBgr(x, y, 255, 255, 255);
                else if (kind == 1)
                    source.SetBgr(x, y, 0, 0, 0);
                else
                    source.SetBgr(x, y, uint8_t(random()), uint8_t(random()), uint8_t(random()));
            }
        const std::string expected = ReferenceDiffusion(source);
        Picture destination(width, height);
        DiffusePicture(source.View(), destination.View());
        EXPECT_EQ(destination.Text(), expected);
        EXPECT_EQ(destination.Bytes.back(), 0xEE);
        // In place gives the same.
        DiffusePicture(source.View(), source.View());
        EXPECT_EQ(source.Text(), expected);
    }
}

} // namespace
