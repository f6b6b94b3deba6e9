/*
 * Checks how TBitmap stores its pixels: the scan-line layout of each pixel format, the conversions
 * between one-bit, palette and colour storage, size changes and the white fill they add, and the
 * BMP format read and written through memory, streams and files. Conversions are compared with
 * Qt's own conversions, or with a plain nearest-colour search written here in NearestBits.
 * MixedColours builds the pictures from fixed random seeds, so every run compares the same pixels.
 * RowBits reads a bitmap's bits back in the same packed layout that NearestBits produces. SetUp
 * makes sure the application exists before any bitmap is made.
 */
#include "platform/gui/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gui/GraphicsTestApp.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QFile>

#include <random>

namespace {

class BitmapTest : public ::testing::Test {
protected:
    void SetUp() override { graphicstest::EnsureApplication(); }

    // Reads a little-endian 32-bit value at byte offset at, the way BMP headers store numbers.
    // Each byte is first cast to uint8_t so that bytes of 0x80 and above are not sign-extended.
    // For example, the bytes 36 00 00 00 give 54.
    static uint32_t Le32(const QByteArray& b, int at)
    {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
               uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
    }
    // A picture whose every pixel differs from its neighbours.
    static void Paint(TBitmap& bmp)
    {
        // Red rises by 19 per column and green by 41 per row, while blue switches between 0 and
        // 255 like a checkerboard, so neighbouring pixels always differ in blue.
        for (int y = 0; y < bmp.GetHeight(); ++y)
            for (int x = 0; x < bmp.GetWidth(); ++x)
                bmp.Canvas->SetPixels(x, y, TColor(RGB(x * 19, y * 41, (x + y) % 2 ? 255 : 0)));
    }
};

TEST_F(BitmapTest, MonochromeScanLinesHaveTheLeftmostPixelInTheHighBit)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf1bit);
    bmp.SetSize(12, 2);
    bmp.Canvas->Brush->SetColor(clWhite);
    bmp.Canvas->FillRect(Rect(0, 0, 12, 2));
    bmp.Canvas->SetPixels(0, 0, clBlack);
    bmp.Canvas->SetPixels(9, 0, clBlack);
    const uint8_t* row = bmp.ScanLine(0);
    // Row 0 is white with black at x 0 and x 9. Byte 0 therefore has only its top bit clear
    // (0x7F). Byte 1 covers x 8 to 15, and x 9 is its second-highest bit, so the top half of the
    // byte is 1011, or 0xB0.
    EXPECT_EQ(row[0], 0x7F); // 1 = white, 0 = black (palette 0 black, 1 white)
    EXPECT_EQ(row[1] & 0xF0, 0xB0);
    EXPECT_EQ(bmp.ScanLine(1)[0], 0xFF);
    // Bits written through the scan line read back through the canvas.
    bmp.ScanLine(1)[0] = 0x80;
    EXPECT_EQ(bmp.Canvas->GetPixels(0, 1), clWhite);
    EXPECT_EQ(bmp.Canvas->GetPixels(1, 1), clBlack);
    EXPECT_TRUE(bmp.GetMonochrome());
    // Twelve bits fit in 2 bytes, but rows are padded to a multiple of 4 bytes. The bitmap has
    // rows 0 and 1 only, so asking for row 2 raises.
    EXPECT_EQ(bmp.BytesPerScanLine(), 4);
    EXPECT_THROW(bmp.ScanLine(2), EInvalidGraphicOperation);
}

TEST_F(BitmapTest, TwentyFourBitScanLinesHoldBlueGreenRed)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(3, 1);
    bmp.Canvas->SetPixels(1, 0, TColor(RGB(0x11, 0x22, 0x33)));
    const uint8_t* row = bmp.ScanLine(0);
    // In 24-bit storage pixel 1 starts at byte 3, and its bytes run blue, green, red. RGB(0x11,
    // 0x22, 0x33) therefore stores 0x33 first.
    EXPECT_EQ(row[3], 0x33);
    EXPECT_EQ(row[4], 0x22);
    EXPECT_EQ(row[5], 0x11);
}

TEST_F(BitmapTest, MonochromeReducesToBlackAndWhiteAndBack)
{
    TBitmap bmp;
    bmp.SetSize(3, 1);
    bmp.Canvas->SetPixels(0, 0, TColor(RGB(200, 200, 200)));
    bmp.Canvas->SetPixels(1, 0, TColor(RGB(40, 60, 30)));
    bmp.Canvas->SetPixels(2, 0, clWhite);
    // Grey 200 is nearer white, and (40, 60, 30) is nearer black. After going to monochrome and
    // back, only those two colours are left.
    bmp.SetMonochrome(true);
    bmp.SetMonochrome(false);
    EXPECT_EQ(bmp.Canvas->GetPixels(0, 0), clWhite);
    EXPECT_EQ(bmp.Canvas->GetPixels(1, 0), clBlack);
    EXPECT_EQ(bmp.Canvas->GetPixels(2, 0), clWhite);
}

// Colours of every kind, a third of them with blue + green + red from 380
// to 385, either side of the middle between black and white.
QImage MixedColours(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::mt19937 next(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The sum is between 380 and 385. Red is a third of it, give or take 1, and green and
            // blue split the rest, so the three always add up to the sum exactly. The squared
            // distance to white minus the distance to black is 195075 - 510 * sum, so a sum of 382
            // lies nearer black and 383 nearer white. For example, sum 383 with red 128 gives
            // green 127 and blue 128.
            const int sum = 380 + int(next() % 6), red = sum / 3 + int(next() % 3) - 1;
            const int green = (sum - red) / 2, blue = sum - red - green;
            // Pixels where x + y is a multiple of 3 get these near-middle colours. All other
            // pixels get a random colour, made opaque by forcing the top byte to 0xFF.
            picture.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(red, green, blue) : QRgb(next() | 0xFF000000u));
        }
    return picture;
}

// The bits a search of the palette gives: each pixel the nearest entry, the
// first of equals; the bits after the last pixel of a row 0.
std::vector<uint8_t> NearestBits(const QImage& picture, const QList<QRgb>& palette)
{
    // Squared distance in red, green and blue; alpha is ignored.
    auto distance = [](QRgb a, QRgb b) {
        const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
        return r * r + g * g + bl * bl;
    };
    // Rows are packed into whole bytes with no 4-byte padding, the same layout RowBits uses. For
    // example, 37 pixels take 5 bytes, and the last 3 bits of the fifth byte stay 0.
    const int rowBytes = (picture.width() + 7) / 8;
    std::vector<uint8_t> bits(size_t(rowBytes) * size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y);
            // Strict less-than sends ties to entry 0. A set bit means entry 1, and the leftmost
            // pixel goes in bit 7.
            if (distance(c, palette[1]) < distance(c, palette[0]))
                bits[size_t(y * rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    return bits;
}

std::vector<uint8_t> RowBits(TBitmap& bmp)
{
    // Only the meaningful (width + 7) / 8 bytes of each scan line are copied and the row padding
    // is dropped. The unused bits at the end of the last byte are still included, so the bitmap
    // must leave them 0.
    const int rowBytes = (bmp.GetWidth() + 7) / 8;
    std::vector<uint8_t> bits;
    for (int y = 0; y < bmp.GetHeight(); ++y)
        bits.insert(bits.end(), bmp.ScanLine(y), bmp.ScanLine(y) + rowBytes);
    return bits;
}

// One bit per pixel keeps each colour's nearest palette entry, whichever
// layout the pixels come in and whatever two colours the palette holds;
// rows of 37 pixels end inside a byte and inside a group of 16.
TEST_F(BitmapTest, OneBitConversionTakesTheNearestPaletteColourOfEveryPixel)
{
    const QImage picture = MixedColours(37, 9);
    // The same picture is given once as 32-bit and once as 24-bit BGR, and both must convert to
    // the same bits.
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888}) {
        TBitmap bmp;
        bmp.SetImage(picture.convertToFormat(format));
        bmp.SetMonochrome(true);
        // The reference search uses MonochromePalette, so both sides choose between the same two
        // colours.
        EXPECT_EQ(RowBits(bmp), NearestBits(picture, TBitmap::MonochromePalette())) << format;
    }
    const QList<QList<QRgb>> palettes = {
        {qRgb(255, 255, 255), qRgb(0, 0, 0)},
        {qRgb(200, 10, 10), qRgb(10, 10, 220)},
        {qRgb(40, 40, 40), qRgb(90, 90, 90)},
    };
    for (const QList<QRgb>& palette : palettes) {
        // Drawing on a 1-bit picture goes through colour and back with its own palette.
        TBitmap bmp;
        // SetMonochrome before SetSize makes an empty one-bit bitmap, whose palette is then
        // replaced. Each SetPixels must pick the nearer of the new entries. The reddish/bluish
        // palette and the two-grey palette test pairs other than black and white.
        bmp.SetMonochrome(true);
        bmp.SetSize(picture.width(), picture.height());
        bmp.SetColorTable(palette);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb c = picture.pixel(x, y);
                bmp.Canvas->SetPixels(x, y, TColor(RGB(qRed(c), qGreen(c), qBlue(c))));
            }
        // The message prints the red of entry 0, which tells which palette failed.
        EXPECT_EQ(RowBits(bmp), NearestBits(picture, palette)) << qRed(palette[0]);
    }
}

// One-bit pixels back to colour take their palette colours, as Qt's own
// conversion gives them, on rows that end inside a byte and a half byte.
TEST_F(BitmapTest, OneBitPixelsSpreadToTheirPaletteColours)
{
    // 43 pixels per row: Qt pads these rows to 8 bytes, and the random fill also writes the
    // padding, which the conversion must ignore.
    QImage mono(43, 5, QImage::Format_Mono);
    mono.setColorTable({qRgb(10, 20, 30), qRgb(250, 240, 230)});
    std::mt19937 random(9);
    for (int y = 0; y < mono.height(); ++y)
        for (int i = 0; i < mono.bytesPerLine(); ++i)
            mono.scanLine(y)[i] = uint8_t(random());
    for (const TPixelFormat format : {pf24bit, pf32bit}) {
        TBitmap bmp;
        bmp.SetImage(mono);
        // The bitmap must give Qt's colours both before and after it is stored as 24 or 32 bits.
        EXPECT_EQ(bmp.ToImage(), mono.convertToFormat(QImage::Format_RGB32)) << format;
        bmp.SetPixelFormat(format);
        EXPECT_EQ(bmp.ToImage(), mono.convertToFormat(QImage::Format_RGB32)) << format;
    }
}

// 32-bit pixels to 24 bits and back keep every colour, as Qt's own
// conversions do.
TEST_F(BitmapTest, ColourLayoutsConvertAsQtConvertsThem)
{
    const QImage picture = MixedColours(29, 6);
    TBitmap bmp;
    bmp.SetImage(picture);
    bmp.SetPixelFormat(pf24bit);
    // Stored as 24 bits, the bytes must match Qt's BGR888 conversion exactly. Going back to 32
    // bits must give the original picture, because no colour is lost.
    EXPECT_EQ(bmp.Image(), picture.convertToFormat(QImage::Format_BGR888));
    EXPECT_EQ(bmp.ToImage(), picture);
}

// A 24-bit picture drawn at its size and stretched lands as its 32-bit copy does.
TEST_F(BitmapTest, TwentyFourBitPicturesDrawAsTheirColourCopy)
{
    const QImage picture = MixedColours(21, 11);
    TBitmap deep, shallow;
    deep.SetImage(picture);
    shallow.SetImage(picture.convertToFormat(QImage::Format_BGR888));
    // A BGR888 image passed to SetImage is kept as pf24bit, so the drawing below really reads from
    // 24-bit storage.
    ASSERT_EQ(shallow.GetPixelFormat(), pf24bit);
    // The first place draws the 21 by 11 picture at its own size, offset from the corner; the
    // second stretches it to 50 by 31.
    for (const TRect& place : {TRect(3, 2, 24, 13), TRect(0, 0, 50, 31)}) {
        TBitmap fromDeep, fromShallow;
        for (TBitmap* target : {&fromDeep, &fromShallow}) {
            target->SetSize(60, 40);
            target->Canvas->Brush->SetColor(clWhite);
            target->Canvas->FillRect(TRect(0, 0, 60, 40));
        }
        fromDeep.Canvas->StretchDraw(place, &deep);
        fromShallow.Canvas->StretchDraw(place, &shallow);
        EXPECT_EQ(fromShallow.ToImage(), fromDeep.ToImage()) << place.Right;
    }
}

TEST_F(BitmapTest, SizeChangesKeepThePixelsThatFit)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf1bit);
    bmp.SetSize(10, 2);
    // Ten pixels need 2 bytes per row. 0xC0 sets x 8 and x 9. After shrinking to 9 pixels, x 8,
    // the top bit of byte 1, must survive.
    bmp.ScanLine(0)[0] = 0xA5;
    bmp.ScanLine(0)[1] = 0xC0;
    bmp.SetSize(9, 3);
    EXPECT_EQ(bmp.ScanLine(0)[0], 0xA5);
    EXPECT_EQ(bmp.ScanLine(0)[1] & 0x80, 0x80);
    EXPECT_EQ(bmp.ScanLine(2)[0], 0xFF) << "a new row is white (1 bits)";
}

// An empty bitmap is given its sides one at a time, in either order, as
// layouts and callers do: the first side waits for the second.
TEST_F(BitmapTest, SidesGivenOneAtATimeMakeTheWholeSize)
{
    TBitmap widthFirst;
    widthFirst.SetWidth(7);
    EXPECT_EQ(widthFirst.GetWidth(), 7);
    EXPECT_EQ(widthFirst.GetHeight(), 0);
    EXPECT_TRUE(widthFirst.Empty());
    widthFirst.SetHeight(5);
    EXPECT_EQ(widthFirst.GetWidth(), 7);
    EXPECT_EQ(widthFirst.GetHeight(), 5);
    EXPECT_FALSE(widthFirst.Empty());
    EXPECT_EQ(widthFirst.Image().size(), QSize(7, 5));

    TBitmap heightFirst;
    heightFirst.SetHeight(3);
    heightFirst.SetWidth(4);
    EXPECT_EQ(heightFirst.Image().size(), QSize(4, 3));

    // A copy keeps the waiting side; emptying forgets it.
    TBitmap waiting;
    waiting.SetWidth(9);
    TBitmap copy;
    copy.Assign(&waiting);
    copy.SetHeight(2);
    EXPECT_EQ(copy.Image().size(), QSize(9, 2));
    // Assigning null empties the bitmap and also forgets the width that was waiting for a height.
    waiting.Assign(nullptr);
    EXPECT_EQ(waiting.GetWidth(), 0);
}

TEST_F(BitmapTest, NewBitmapsAndNewAreaAreWhite)
{
    for (TPixelFormat format : {pf1bit, pf8bit, pf24bit, pf32bit}) {
        TBitmap bmp;
        bmp.SetPixelFormat(format);
        bmp.SetSize(5, 4);
        bmp.Canvas->SetPixels(0, 0, clBlack);
        bmp.SetSize(8, 6);
        EXPECT_EQ(bmp.Canvas->GetPixels(0, 0), clBlack) << "format " << int(format);
        // (4, 3) is the last pixel of the original 5 by 4 area, so it checks the first fill. (7,
        // 5) lies in the area the resize added.
        EXPECT_EQ(bmp.Canvas->GetPixels(4, 3), clWhite) << "format " << int(format);
        EXPECT_EQ(bmp.Canvas->GetPixels(7, 5), clWhite) << "format " << int(format);
    }
}

TEST_F(BitmapTest, BmpRoundTripsKeepFormatAndPixels)
{
    struct Case {
        TPixelFormat format;
        int width, height;
        int bitCount;
    };
    for (const Case& c : {Case{pf1bit, 13, 5, 1}, Case{pf8bit, 7, 3, 8}, Case{pf24bit, 5, 4, 24},
                          Case{pf32bit, 3, 2, 32}, Case{pf24bit, 1, 1, 24}, Case{pf4bit, 9, 2, 4}}) {
        SCOPED_TRACE(c.bitCount);
        TBitmap bmp;
        bmp.SetPixelFormat(c.format);
        bmp.SetSize(c.width, c.height);
        Paint(bmp);
        const QByteArray file = bmp.SaveToMemory();
        // Bits per row are rounded up to 32 and turned into bytes. For example, 13 pixels at 1 bit
        // is 13 bits, so 4 bytes. The file is then 54 + 4 * 2 + 4 * 5 = 82 bytes.
        const int stride = (c.width * c.bitCount + 31) / 32 * 4;
        // Only formats of 8 bits or fewer carry a palette, with 2 to the power bitCount entries of
        // 4 bytes each. 24-bit and 32-bit files have none.
        const int colours = c.bitCount <= 8 ? 1 << c.bitCount : 0;
        ASSERT_EQ(file.size(), 54 + 4 * colours + stride * c.height);
        EXPECT_EQ(file.left(2), QByteArray("BM"));
        // Header fields by offset: 2 is the file size, 10 the start of the pixels, 18 the width,
        // 22 the height and 28 the bits per pixel.
        EXPECT_EQ(Le32(file, 2), uint32_t(file.size()));
        EXPECT_EQ(Le32(file, 10), uint32_t(54 + 4 * colours));
        EXPECT_EQ(Le32(file, 18), uint32_t(c.width));
        EXPECT_EQ(Le32(file, 22), uint32_t(c.height));
        EXPECT_EQ(uint8_t(file[28]), c.bitCount);

        TBitmap back;
        EXPECT_EQ(
            back.LoadFromMemory(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size())),
            size_t(file.size()));
        EXPECT_EQ(back.GetPixelFormat(), c.format);
        EXPECT_EQ(back.GetWidth(), c.width);
        EXPECT_EQ(back.GetHeight(), c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(back.Canvas->GetPixels(x, y), bmp.Canvas->GetPixels(x, y)) << x << "," << y;
        // Saving the loaded copy again must give exactly the same bytes.
        EXPECT_EQ(back.SaveToMemory(), file);
    }
}

TEST_F(BitmapTest, MonochromeBmpHasATwoColourPaletteAndBottomUpRows)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf1bit);
    bmp.SetSize(3, 2);
    bmp.Canvas->Brush->SetColor(clWhite);
    bmp.Canvas->FillRect(Rect(0, 0, 3, 2));
    bmp.Canvas->SetPixels(0, 0, clBlack); // top row, leftmost pixel
    const QByteArray file = bmp.SaveToMemory();
    // The 54-byte header plus two 4-byte palette entries makes 62. Each 3-pixel row is padded to 4
    // bytes, so the pixels take 8.
    ASSERT_EQ(file.size(), 62 + 8);
    EXPECT_EQ(Le32(file, 46), 2u); // colours used
    EXPECT_EQ(Le32(file, 54), 0x000000u);
    EXPECT_EQ(Le32(file, 58), 0xFFFFFFu);
    EXPECT_EQ(uint8_t(file[62]), 0xE0); // bottom row first: all white, unused bits 0
    EXPECT_EQ(uint8_t(file[66]), 0x60); // top row: black, white, white
}

TEST_F(BitmapTest, BitmapsFollowEachOtherInOneStream)
{
    TBitmap a, b;
    a.SetSize(2, 2);
    b.SetPixelFormat(pf8bit);
    b.SetSize(5, 1);
    const QByteArray both = a.SaveToMemory() + b.SaveToMemory();
    TBitmap first, second;
    const auto* data = reinterpret_cast<const uint8_t*>(both.constData());
    // The returned count is where the next bitmap in the buffer begins.
    const size_t used = first.LoadFromMemory(data, size_t(both.size()));
    EXPECT_EQ(used, size_t(a.SaveToMemory().size()));
    second.LoadFromMemory(data + used, size_t(both.size()) - used);
    EXPECT_EQ(second.GetWidth(), 5);
    EXPECT_EQ(second.GetPixelFormat(), pf8bit);
}

TEST_F(BitmapTest, BadBmpDataIsRefusedAndTheBitmapKept)
{
    TBitmap bmp;
    bmp.SetSize(4, 4);
    QByteArray file = bmp.SaveToMemory();
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"not a bitmap", QByteArray("GIF89a.........................")},
        {"truncated pixels", file.left(file.size() - 3)},
        {"header only", file.left(20)},
        {"huge size",
         [&] {
             QByteArray b = file;
             // Sets the width field at bytes 18 to 21 to 0x7FFFFFFF.
             b[18] = char(0xFF), b[19] = char(0xFF), b[20] = char(0xFF), b[21] = char(0x7F);
             return b;
         }()},
        {"zero width",
         [&] {
             QByteArray b = file;
             b[18] = b[19] = b[20] = b[21] = 0;
             return b;
         }()},
        {"pixels before the palette",
         [&] {
             TBitmap m;
             m.SetPixelFormat(pf8bit);
             m.SetSize(2, 2);
             QByteArray b = m.SaveToMemory();
             // An 8-bit file's pixels come after 54 + 1024 bytes of palette, so a pixel offset of
             // 60 would overlap the palette.
             b[10] = 60, b[11] = 0;
             return b;
         }()},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(
            bmp.LoadFromMemory(reinterpret_cast<const uint8_t*>(c.data.constData()), size_t(c.data.size())),
            EInvalidGraphic)
            << c.name;
        // Every refused load must raise EInvalidGraphic and leave the 4 by 4 bitmap as it was.
        EXPECT_EQ(bmp.GetWidth(), 4) << c.name;
    }
}

TEST_F(BitmapTest, FilesRoundTripAndMissingFilesRaise)
{
    const std::string path = (testsupport::TestOutput() / "roundtrip.bmp").string();
    TBitmap bmp;
    bmp.SetPixelFormat(pf8bit);
    bmp.SetSize(6, 3);
    Paint(bmp);
    bmp.SaveToFile(path);
    TBitmap back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.SaveToMemory(), bmp.SaveToMemory());
    EXPECT_THROW(back.LoadFromFile(path + ".missing"), EFOpenError);
    EXPECT_THROW(bmp.SaveToFile("/nonexistent-folder/x.bmp"), EFCreateError);
}

TEST_F(BitmapTest, AssignCopiesPixelsAndFormat)
{
    TBitmap a;
    a.SetPixelFormat(pf24bit);
    a.SetSize(4, 3);
    Paint(a);
    TBitmap b;
    b.Assign(&a);
    EXPECT_EQ(b.GetPixelFormat(), pf24bit);
    EXPECT_EQ(b.SaveToMemory(), a.SaveToMemory());
    // Changing a after the copy must not change b, so b must hold pixels of its own.
    a.Canvas->SetPixels(0, 0, clRed);
    EXPECT_NE(b.Canvas->GetPixels(0, 0), clRed);
}

TEST_F(BitmapTest, EightBitBitmapsDrawThroughTheirPalette)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf8bit);
    bmp.SetSize(2, 1);
    QList<QRgb> grey;
    // Entry i is the grey 255 - i, so index 0 is white and index 255 is black.
    for (int i = 0; i < 256; ++i)
        grey << qRgb(255 - i, 255 - i, 255 - i);
    bmp.SetColorTable(grey);
    bmp.ScanLine(0)[0] = 0;
    bmp.ScanLine(0)[1] = 255;
    EXPECT_EQ(bmp.Canvas->GetPixels(0, 0), clWhite);
    EXPECT_EQ(bmp.Canvas->GetPixels(1, 0), clBlack);
    // Drawing on it keeps it 8-bit, with the nearest palette entries.
    bmp.Canvas->SetPixels(0, 0, TColor(RGB(100, 100, 100)));
    // Grey 100 matches entry 155 exactly, because 255 - 155 = 100.
    EXPECT_EQ(bmp.ScanLine(0)[0], 155);
}

} // namespace

#include "platform/rtl/Streams.h"

namespace {

TEST(BitmapStreamTest, BitmapsFollowEachOtherInAStream)
{
    graphicstest::EnsureApplication();
    TBitmap a, b;
    a.SetSize(3, 2);
    b.SetPixelFormat(pf1bit);
    b.SetSize(9, 4);
    TMemoryStream stream;
    a.SaveToStream(&stream);
    b.SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap first, second;
    first.LoadFromStream(&stream);
    // After the first load the stream sits just past the first bitmap. After the second it is at
    // the end, and a third load on the used-up stream raises.
    EXPECT_EQ(stream.GetPosition(), int64_t(a.SaveToMemory().size()));
    second.LoadFromStream(&stream);
    EXPECT_EQ(stream.GetPosition(), stream.GetSize());
    EXPECT_EQ(first.GetWidth(), 3);
    EXPECT_EQ(second.GetPixelFormat(), pf1bit);
    EXPECT_THROW(second.LoadFromStream(&stream), EInvalidGraphic);
}

} // namespace
