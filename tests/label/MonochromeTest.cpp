// Black-and-white reduction: the threshold on the colour sum, the average
// brightness, and Floyd-Steinberg error diffusion on serpentine rows, on
// small pictures whose results were worked out by hand.
#include "label/Monochrome.h"

#include <gtest/gtest.h>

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

} // namespace
