// Quarter turns of pictures against pictures turned by hand.
#include "label/PictureRotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture written as letters, one per pixel, rows joined by "|"; each
// letter becomes a pixel whose three bytes are that letter.
struct Letters {
    explicit Letters(const std::string& text)
    {
        std::string row;
        for (char c : text + "|") {
            if (c != '|') {
                row += c;
                continue;
            }
            Width = int(row.size());
            for (char p : row)
                Bytes.insert(Bytes.end(), {uint8_t(p), uint8_t(p), uint8_t(p)});
            ++Height;
            row.clear();
        }
    }
    Letters(int width, int height) : Width(width), Height(height), Bytes(size_t(width * height * 3), '?') {}
    TBgrPicture View() { return TBgrPicture{Width, Height, Bytes.data(), ptrdiff_t(Width) * 3}; }
    std::string Text() const
    {
        std::string text;
        for (int y = 0; y < Height; ++y) {
            if (y)
                text += '|';
            for (int x = 0; x < Width; ++x)
                text += char(Bytes[size_t((y * Width + x) * 3)]);
        }
        return text;
    }
    int Width = 0, Height = 0;
    std::vector<uint8_t> Bytes;
};

TEST(PictureRotation, QuarterTurnsMatchPicturesTurnedByHand)
{
    Letters source("abc|def");
    Letters turned90(2, 3), turned180(3, 2), turned270(2, 3);
    RotatePicture90(source.View(), turned90.View());
    RotatePicture180(source.View(), turned180.View());
    RotatePicture270(source.View(), turned270.View());
    EXPECT_EQ(turned90.Text(), "da|eb|fc"); // clockwise
    EXPECT_EQ(turned180.Text(), "fed|cba");
    EXPECT_EQ(turned270.Text(), "cf|be|ad"); // anticlockwise

    // Four quarter turns bring a picture back.
    Letters square("abcd|efgh|ijkl");
    Letters a(3, 4), b(4, 3), c(3, 4), d(4, 3);
    RotatePicture90(square.View(), a.View());
    RotatePicture90(a.View(), b.View());
    RotatePicture90(b.View(), c.View());
    RotatePicture90(c.View(), d.View());
    EXPECT_EQ(d.Text(), square.Text());
    EXPECT_EQ(b.Text(), "lkji|hgfe|dcba");
}

TEST(PictureRotation, RowsWithPaddingKeepTheirPadding)
{
    // Stride larger than the pixels, as bitmap rows padded to 4 bytes.
    std::vector<uint8_t> bytes = {'a', 'a', 'a', 'b', 'b', 'b', 0, 0, 'c', 'c', 'c', 'd', 'd', 'd', 0, 0};
    TBgrPicture source{2, 2, bytes.data(), 8};
    std::vector<uint8_t> out(16, '.');
    TBgrPicture target{2, 2, out.data(), 8};
    RotatePicture90(source, target);
    EXPECT_EQ(std::string(out.begin(), out.end()), std::string("cccaaa..dddbbb.."));
}

} // namespace
