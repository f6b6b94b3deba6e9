/*
 * Checks that TBitmapScanLines lets a TBitmap take the place of a TMonoPicture when graphic data
 * is read and written. A picture is written in raw and packed form, read back into a bitmap
 * through the scan-line adapter, and compared pixel by pixel. A 24-bit bitmap and a bitmap whose
 * palette has index 1 as black are turned into black-and-white bytes. A bitmap with a zero side
 * acts as the empty picture. The fixture sets up the GUI application once for the suite, because
 * the tests build bitmaps and turn them into QImages.
 */
#include "label/BitmapScanLines.h"
#include "label/GraphicData.h"
#include "platform/gui/graphics/Bitmap.h"

#include "tests/platform/gui/GraphicsTestApp.h"

#include <gtest/gtest.h>

namespace {

class BitmapScanLines : public ::testing::Test {
protected:
    // Runs once before the first test. It picks the offscreen platform only when QT_QPA_PLATFORM
    // is unset, so a platform chosen by the environment is kept, and it makes sure an application
    // exists before any bitmap is built.
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        graphicstest::EnsureApplication();
    }
};

TEST_F(BitmapScanLines, PictureDataRoundTripsThroughABitmap)
{
    // The picture is 12 wide, which is not a multiple of 8, and black pixels sit at the opposite
    // corners (0,0) and (11,2), so both padding and the last row are covered.
    TMonoPicture original(12, 3);
    original.SetBlack(0, 0, true);
    original.SetBlack(11, 2, true);
    original.SetBlack(5, 1, true);
    for (GraphicDataForm form : {GraphicDataForm::Raw, GraphicDataForm::Packed}) {
        TLabelTextString target;
        WriteGraphicData(target, original, false, form);
        const std::string& text = target.Text;
        // Both forms write "  DATA=" last, so the data starts 7 characters past it; in packed form
        // the DATA_SIZE key comes before it.
        ScriptCursor cursor(text.data(), int32_t(text.size()), int32_t(text.find("  DATA=") + 7));
        TBitmap bitmap;
        TBitmapScanLines lines(bitmap);
        const GraphicReadResult result =
            form == GraphicDataForm::Raw
                ? ReadGraphicData(cursor, 12, 3, lines)
                : ReadGraphicDataPacked(cursor, int32_t(text.size()) - cursor.Position, 12, 3, lines);
        ASSERT_EQ(result, GraphicReadResult::Ok);
        // Reading through the scan lines leaves a one-bit bitmap as wide as the read picture.
        EXPECT_EQ(bitmap.GetPixelFormat(), pf1bit);
        EXPECT_EQ(bitmap.GetWidth(), 12);
        EXPECT_TRUE(original.SamePixels(lines));
        // What the bitmap shows: black where the picture is black.
        const QImage shown = bitmap.ToImage();
        EXPECT_EQ(qGray(shown.pixel(0, 0)), 0);
        // Pixel (1,0) was never set, so it must show pure white.
        EXPECT_EQ(qGray(shown.pixel(1, 0)), 255);
        EXPECT_EQ(qGray(shown.pixel(11, 2)), 0);
    }
}

TEST_F(BitmapScanLines, AColourBitmapIsWrittenAsBlackAndWhite)
{
    TBitmap bitmap;
    // The bitmap is 24-bit and 9 wide, so each row becomes two bytes. The only black pixel, at x 8
    // of row 1, is the top bit of that row's second byte, which gives {0, 0, 0, 0x80}.
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(9, 2);
    QImage image(9, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(8, 1, qRgb(0, 0, 0));
    bitmap.SetImage(image);
    TBitmapScanLines lines(bitmap);
    EXPECT_EQ(GraphicDataBytes(lines, false), (std::vector<unsigned char>{0, 0, 0, 0x80}));
}

TEST_F(BitmapScanLines, AReversedPaletteIsFlippedToLookTheSame)
{
    TBitmap bitmap;
    bitmap.SetMonochrome(true);
    bitmap.SetSize(8, 1);
    // With index 1 as black, the raw bits 0x81 show black at both ends. The written bytes and the
    // shown pixel must both keep that look.
    bitmap.SetColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)}); // index 1 black
    bitmap.ScanLine(0)[0] = 0x81;                               // black at both ends
    TBitmapScanLines lines(bitmap);
    EXPECT_EQ(GraphicDataBytes(lines, false), (std::vector<unsigned char>{0x81}));
    EXPECT_EQ(qGray(bitmap.ToImage().pixel(0, 0)), 0);
}

// A bitmap with one side 0 holds no pixels: it is a picture of 0 by 0, which
// is written as the empty picture and read back as one.
TEST_F(BitmapScanLines, ABitmapWithOneSideZeroIsTheEmptyPicture)
{
    // One pair has a zero width and the other a zero height.
    for (auto [w, h] : {std::pair{0, 5}, std::pair{7, 0}}) {
        TBitmap bitmap;
        bitmap.SetSize(w, h);
        TBitmapScanLines lines(bitmap);
        EXPECT_EQ(lines.GetWidth(), 0) << w << "x" << h;
        EXPECT_EQ(lines.GetHeight(), 0) << w << "x" << h;
        TLabelTextString target;
        WriteGraphicData(target, lines, false, GraphicDataForm::Packed);
        EXPECT_EQ(target.Text, "  DATA_SIZE=0\r\n  DATA=");
        // Asking for a monochrome size of 0 by 3 still leaves height 0, because a zero width gives
        // no rows.
        lines.SetMonochromeSize(0, 3);
        EXPECT_EQ(lines.GetHeight(), 0);
    }
}

} // namespace
