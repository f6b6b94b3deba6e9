/*
 * Tests how label graphics are coded. GraphicDataBytes turns a TMonoPicture into rows of whole
 * bytes, with black as a 1 bit from the top bit down. WriteGraphicData writes those bytes after "
 * DATA=", either raw or LZ-packed behind a DATA_SIZE key. ReadGraphicData and
 * ReadGraphicDataPacked read them back from a ScriptCursor into a picture. The tests cover round
 * trips across sizes and both forms, inverse text, and the result code and cursor position for
 * each kind of refused input.
 */
#include "label/GraphicData.h"
#include "label/LzCodec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using Bytes = std::vector<unsigned char>;

TMonoPicture RandomPicture(int width, int height, unsigned seed)
{
    // The generator is seeded, so each picture is the same on every run; about a third of the
    // pixels are black.
    std::mt19937 random(seed);
    TMonoPicture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.SetBlack(x, y, random() % 3 == 0);
    return p;
}

std::string Written(const TMonoPicture& p, bool keepBits, GraphicDataForm form)
{
    TLabelTextString target;
    WriteGraphicData(target, p, keepBits, form);
    return target.Text;
}

TEST(GraphicData, OnePixelWideRowsInvertAndMask)
{
    // Each one-pixel row fills a whole byte: black is 0x80, white is 0, and the seven unused bits
    // are cleared.
    TMonoPicture p(1, 3);
    p.SetBlack(0, 0, true);
    p.SetBlack(0, 2, true);
    EXPECT_EQ(GraphicDataBytes(p, false), Bytes({0x80, 0x00, 0x80}));
    EXPECT_EQ(Written(p, false, GraphicDataForm::Raw), std::string("  DATA=\x80\x00\x80", 10));
}

TEST(GraphicData, TwelvePixelsKeepOnlyTheTopFourBitsOfTheSecondByte)
{
    TMonoPicture p(12, 1); // all white: the unused bits are 1 in the bitmap
    // Black at every even x gives 1010 1010 1010, so the bytes are 0xAA and 0xA0 with the four low
    // bits cleared. The inverse form gives the bitmap's 0x55 and 0x5F, with the unused bits set.
    for (int x = 0; x < 12; x += 2)
        p.SetBlack(x, 0, true);
    EXPECT_EQ(GraphicDataBytes(p, false), Bytes({0xAA, 0xA0}));
    // Inverse text keeps the bitmap bytes as they are, unused bits and all.
    EXPECT_EQ(GraphicDataBytes(p, true), Bytes({0x55, 0x5F}));
}

TEST(GraphicData, PackedFormCarriesItsLength)
{
    TMonoPicture p(16, 4);
    p.SetBlack(3, 1, true);
    const Bytes rows = GraphicDataBytes(p, false);
    const Bytes packed = LZ_PackFast(rows);
    // The size is the decimal byte count of the LZ_PackFast output, followed by CR LF and then the
    // packed bytes.
    const std::string expected = "  DATA_SIZE=" + std::to_string(packed.size()) +
                                 "\r\n  DATA=" + std::string(packed.begin(), packed.end());
    EXPECT_EQ(Written(p, false, GraphicDataForm::Packed), expected);
}

// An empty picture still has its DATA key, so that a graphic block that
// needs one completes when it is read back.
TEST(GraphicData, EmptyPictureWritesAnEmptyDataKey)
{
    for (auto [w, h] : {std::pair{0, 5}, std::pair{7, 0}, std::pair{0, 0}}) {
        TMonoPicture p(w, h);
        EXPECT_EQ(Written(p, false, GraphicDataForm::Packed), "  DATA_SIZE=0\r\n  DATA=") << w << "x" << h;
        EXPECT_EQ(Written(p, false, GraphicDataForm::Raw), "  DATA=") << w << "x" << h;
    }
}

// Reads back what was written, from the first byte after "  DATA=".
TEST(GraphicData, RoundTripsRawAndPacked)
{
    for (int width : {1, 7, 8, 12, 16, 64, 100}) {
        for (int height : {1, 3, 40}) {
            // The seed depends on the size, so each size gets a different picture.
            const TMonoPicture original = RandomPicture(width, height, unsigned(width * 100 + height));
            for (GraphicDataForm form : {GraphicDataForm::Raw, GraphicDataForm::Packed}) {
                // The trailing CR LF shows that the readers stop at the end of the data instead of
                // running to the end of the text.
                const std::string text = Written(original, false, form) + "\r\n";
                const size_t data = text.find("  DATA=") + 7;
                ScriptCursor cursor(text.data(), int32_t(text.size()), int32_t(data));
                TMonoPicture back;
                GraphicReadResult result;
                if (form == GraphicDataForm::Raw) {
                    result = ReadGraphicData(cursor, width, height, back);
                } else {
                    // The number starts 12 characters in, after "  DATA_SIZE=", and stoi stops at
                    // the CR.
                    const int32_t packedCount = std::stoi(text.substr(12));
                    result = ReadGraphicDataPacked(cursor, packedCount, width, height, back);
                }
                ASSERT_EQ(result, GraphicReadResult::Ok) << width << "x" << height;
                EXPECT_TRUE(back.SamePixels(original)) << width << "x" << height;
                // The cursor stands on the CR LF that ends the value.
                EXPECT_EQ(text.substr(size_t(cursor.Position)), "\r\n") << width << "x" << height;
            }
        }
    }
}

TEST(GraphicData, InverseTextComesBackAsItsNegative)
{
    const TMonoPicture original = RandomPicture(24, 5, 3);
    // substr(7) drops "  DATA=" so the cursor starts on the data. Read back without the inverse
    // flag, every pixel comes out reversed.
    const std::string text = Written(original, true, GraphicDataForm::Raw).substr(7);
    ScriptCursor cursor(text);
    TMonoPicture back;
    ASSERT_EQ(ReadGraphicData(cursor, 24, 5, back), GraphicReadResult::Ok);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_NE(back.IsBlack(x, y), original.IsBlack(x, y));
}

TEST(GraphicData, ReadersRefuseDataThatDoesNotFitItsSize)
{
    const TMonoPicture picture = RandomPicture(20, 10, 4); // 3 bytes a row, 30 in all
    const Bytes rows = GraphicDataBytes(picture, false);
    const Bytes packed = LZ_PackFast(rows);
    const std::string raw(rows.begin(), rows.end());
    const std::string pack(packed.begin(), packed.end());
    // A size out of range is refused before any byte is read, so the position stays 0. Raw rows
    // cut short stop at the end of the text (29). Packed bytes that do not unpack to exactly width
    // by height are refused after the counted bytes are taken.
    struct Case {
        std::string name;
        std::string text;
        bool isPacked;
        int32_t packedCount;
        int width, height;
        GraphicReadResult result;
        int32_t positionAfter;
    } cases[] = {
        {"raw rows cut short", raw.substr(0, 29), false, 0, 20, 10, GraphicReadResult::DataPastEnd, 29},
        {"raw height beyond the limit", raw, false, 0, 20, MaxBitmapSize + 1,
         GraphicReadResult::SizeOutOfRange, 0},
        {"negative width", raw, false, 0, -8, 10, GraphicReadResult::SizeOutOfRange, 0},
        {"packed count past the text", pack, true, int32_t(pack.size()) + 1, 20, 10,
         GraphicReadResult::DataPastEnd, int32_t(pack.size())},
        {"packed rows for a smaller picture", pack, true, int32_t(pack.size()), 20, 11,
         GraphicReadResult::BadPackedData, int32_t(pack.size())},
        {"packed rows for a larger picture", pack, true, int32_t(pack.size()), 20, 9,
         GraphicReadResult::BadPackedData, int32_t(pack.size())},
        {"packed stream cut short", pack + "tail", true, int32_t(pack.size()) - 1, 20, 10,
         GraphicReadResult::BadPackedData, int32_t(pack.size()) - 1},
        {"packed count below zero", pack, true, -1, 20, 10, GraphicReadResult::SizeOutOfRange, 0},
        {"packed count above the limit", pack, true, MaxPackedDataSize + 1, 20, 10,
         GraphicReadResult::SizeOutOfRange, 0},
        {"huge picture from a tiny stream", std::string("\x00\x41", 2), true, 2, MaxBitmapSize, MaxBitmapSize,
         GraphicReadResult::BadPackedData, 2},
    };
    for (const Case& c : cases) {
        ScriptCursor cursor(c.text);
        TMonoPicture back(2, 2);
        const GraphicReadResult result =
            c.isPacked ? ReadGraphicDataPacked(cursor, c.packedCount, c.width, c.height, back)
                       : ReadGraphicData(cursor, c.width, c.height, back);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(cursor.Position, c.positionAfter) << c.name;
    }
}

TEST(GraphicData, PicturesOfNoRowsReadFromNothing)
{
    // An empty text is enough when the picture has no rows.
    ScriptCursor cursor("");
    TMonoPicture back(3, 3);
    EXPECT_EQ(ReadGraphicData(cursor, 0, 0, back), GraphicReadResult::Ok);
    EXPECT_EQ(back.GetWidth(), 0);
    // A packed count of 0 reads a 16 by 0 picture.
    EXPECT_EQ(ReadGraphicDataPacked(cursor, 0, 16, 0, back), GraphicReadResult::Ok);
    // Rows without bytes have nowhere to be kept.
    EXPECT_EQ(ReadGraphicData(cursor, 0, 2, back), GraphicReadResult::SizeOutOfRange);
    EXPECT_EQ(ReadGraphicDataPacked(cursor, 0, 0, 2, back), GraphicReadResult::SizeOutOfRange);
}

} // namespace
