/*
 * Loads pictures through TPicture, which picks a graphic class by file extension, and checks that
 * JPEG, icon and bitmap files come back as TJPEGImage, TIcon and TBitmap. Broken or oversized JPEG
 * data must throw EInvalidGraphic and leave the picture already loaded in place: files of junk or
 * cut short, headers declaring huge sizes, and progressive files with thousands of scans. The
 * helpers make real JPEGs with Qt, then rewrite their bytes to build each case. The extension
 * registry, the open-dialog filter and Assign are checked too.
 */
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/graphics/Icon.h"
#include "platform/gui/graphics/JpegImage.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gui/GraphicsTestApp.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <vector>

namespace {

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { graphicstest::EnsureApplication(); }

    // Left half red, right half blue, written by Qt's own JPEG writer.
    static std::string MakeJpeg(const char* name, int width = 16, int height = 8)
    {
        // Blue is filled first and columns 0 to width / 2 - 1 are then painted red; at the default
        // 16 columns, 0 to 7 are red and 8 to 15 blue. Quality 100 keeps the colours close to
        // exact.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width / 2; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        const std::string path = (testsupport::TestOutput() / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path), "JPEG", 100));
        return path;
    }
    static std::string Write(const char* name, const QByteArray& data)
    {
        // The bytes are written as given, with no check that they form a picture, so each broken
        // case reaches the loader under the extension chosen for it.
        const std::string path = (testsupport::TestOutput() / name).string();
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    // Each channel may be off by less than 24, since JPEG is lossy and even quality 100 shifts
    // colours a little.
    static bool Near(TColor c, int r, int g, int b)
    {
        const COLORREF v = ColorToRGB(c);
        return std::abs(GetRValue(v) - r) < 24 && std::abs(GetGValue(v) - g) < 24 &&
               std::abs(GetBValue(v) - b) < 24;
    }
};

TEST_F(PictureTest, JpegFilesLoadThroughTheRegisteredClass)
{
    // Two spellings of the extension, differing in case and length, must both reach the JPEG
    // class.
    for (const char* name : {"picture.jpg", "picture.JPEG"}) {
        const std::string path = MakeJpeg(name);
        TPicture picture;
        int changes = 0;
        picture.OnChange = [&](TObject*) { ++changes; };
        picture.LoadFromFile(path);
        EXPECT_GE(changes, 1);
        auto* jpeg = qobject_cast<TJPEGImage*>(picture.GetGraphic());
        ASSERT_NE(jpeg, nullptr) << name;
        EXPECT_EQ(picture.GetWidth(), 16);
        EXPECT_EQ(picture.GetHeight(), 8);

        // Drawn on a canvas, and taken over by a bitmap as 24-bit pixels.
        TBitmap bitmap;
        // Pixel (2, 4) lies in the red half and (13, 4) in the blue half of the 16-pixel-wide
        // picture.
        bitmap.Assign(jpeg);
        EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
        EXPECT_TRUE(Near(bitmap.Canvas->GetPixels(2, 4), 255, 0, 0));
        EXPECT_TRUE(Near(bitmap.Canvas->GetPixels(13, 4), 0, 0, 255));
        TBitmap target;
        target.SetSize(32, 16);
        // Stretched to twice the size, x 30 maps back to source column 15, which is blue.
        target.Canvas->StretchDraw(Rect(0, 0, 32, 16), jpeg);
        EXPECT_TRUE(Near(target.Canvas->GetPixels(30, 8), 0, 0, 255));
        // Saving writes back the JPEG data it came from.
        QFile original(QString::fromStdString(path));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // The saved bytes must equal the file, so the loader keeps the data instead of encoding
        // the pixels again.
        EXPECT_EQ(jpeg->SaveToMemory(), original.readAll());
    }
}

TEST_F(PictureTest, BrokenFilesAreRefusedAndThePictureKept)
{
    TPicture picture;
    // A good 16 by 8 picture is loaded first; every failing load below must leave its width at 16.
    picture.LoadFromFile(MakeJpeg("good.jpg"));
    QFile good(QString::fromStdString((testsupport::TestOutput() / "good.jpg").string()));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    // Plain text, the first third of a valid file, an empty file, a bitmap signature followed by
    // junk, and text named as an icon: one broken case per registered extension.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"text.jpg", QByteArray("this is not a picture")},
        {"cut.jpg", bytes.left(bytes.size() / 3)},
        {"empty.jpeg", QByteArray()},
        {"text.bmp", QByteArray("BMxxxxxxxxxxxxxxxxxxxxxxxxxxxx")},
        {"text.ico", QByteArray("not an icon")},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(picture.LoadFromFile(Write(c.name, c.data)), EInvalidGraphic) << c.name;
        EXPECT_EQ(picture.GetWidth(), 16) << c.name;
    }
    // Valid JPEG bytes under an unregistered extension are refused, since the extension alone
    // picks the class.
    EXPECT_THROW(picture.LoadFromFile(Write("data.xyz", bytes)), EInvalidGraphic);
    // A file that does not exist throws EFOpenError, not EInvalidGraphic.
    EXPECT_THROW(picture.LoadFromFile((testsupport::TestOutput() / "missing.jpg").string()), EFOpenError);
}

static QImage NoiseImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed start state makes the sequence, and so the image and its JPEG bytes, the same on
    // every call; each pixel takes the top 24 bits of the state.
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    return image;
}

// A JPEG of noise, whose scan data is most of the file.
static QByteArray NoiseJpeg(int width, int height)
{
    const QImage image = NoiseImage(width, height);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", 90));
    return bytes;
}

// The same file with another size in its frame header.
static QByteArray WithDeclaredSize(QByteArray jpeg, int width, int height)
{
    // The first frame header marker cannot sit at offset 0, where the file's start marker is.
    // Bytes 5 to 8 after it hold height then width, high byte first: 30000 is written as 0x75,
    // 0x30. The scan data stays that of a 16 by 8 picture, so only the header can show the size.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    EXPECT_GT(frame, 0);
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

TEST_F(PictureTest, JpegPicturesLargerThanALabelCanUseAreRefusedFromTheHeader)
{
    const QByteArray small = NoiseJpeg(16, 8);
    const struct {
        int width, height;
    } refused[] = {
        {15717, 16746}, {JpegMaxSide + 1, 8}, {8, JpegMaxSide + 1}, {8000, 6001}, {30000, 30000},
    };
    // The entries include each side just past JpegMaxSide on its own; for every entry the message
    // must name the size as declared, for example "30000 x 30000".
    for (const auto& size : refused) {
        TJPEGImage jpeg;
        // The real 16 by 8 file is loaded first, so after each refusal the object must still
        // report 16 by 8 and save the same bytes.
        jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(small.data()), size_t(small.size()));
        const QByteArray declared = WithDeclaredSize(small, size.width, size.height);
        try {
            jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(declared.data()), size_t(declared.size()));
            ADD_FAILURE() << size.width << " x " << size.height << " was read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message.find(std::to_string(size.width) + " x " + std::to_string(size.height)),
                      std::string::npos)
                << e.Message;
        }
        EXPECT_EQ(jpeg.GetWidth(), 16);
        EXPECT_EQ(jpeg.GetHeight(), 8);
        EXPECT_EQ(jpeg.SaveToMemory(), small);
    }
    // A photo as a camera takes it still loads.
    const QByteArray photo = NoiseJpeg(4000, 3000);
    TJPEGImage jpeg;
    // 4000 by 3000, twelve million pixels, is below every limit these refusals rely on.
    jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(photo.data()), size_t(photo.size()));
    EXPECT_EQ(jpeg.GetWidth(), 4000);
}

// A progressive JPEG of noise with its last scan repeated until the file
// has `scans` scans: every scan is a pass over the whole picture, so a few
// kilobytes of repeated scans cost minutes.
static QByteArray ScanBomb(int width, int height, int scans)
{
    const QImage image = NoiseImage(width, height);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    // Progressive mode splits the picture into several scans; the two checks below need at least
    // two of them.
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    // Where each scan (its SOS marker) starts; the last one ends at EOI.
    std::vector<qsizetype> starts;
    // Each search starts two bytes past the last match, so every scan marker is found once.
    for (qsizetype at = bytes.indexOf("\xFF\xDA"); at >= 0; at = bytes.indexOf("\xFF\xDA", at + 2))
        starts.push_back(at);
    const qsizetype end = bytes.lastIndexOf("\xFF\xD9");
    EXPECT_GE(starts.size(), 2u);
    EXPECT_GT(end, starts.back());
    const QByteArray last = bytes.mid(starts.back(), end - starts.back());
    QByteArray bomb = bytes.left(end);
    // Copies of the last scan are appended until the total reaches scans: a file written with 10
    // scans gets 490 copies for 500. With scans 0 or fewer nothing is added, giving a plain
    // progressive file.
    for (int n = int(starts.size()); n < scans; ++n)
        bomb += last;
    // The end marker cut off before the copies is put back after them.
    return bomb + "\xFF\xD9";
}

TEST_F(PictureTest, JpegScanBombsAreRefused)
{
    // An ordinary progressive picture loads.
    const QByteArray plain = ScanBomb(512, 512, 0);
    TJPEGImage jpeg;
    jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(plain.data()), size_t(plain.size()));
    EXPECT_EQ(jpeg.GetWidth(), 512);
    // A file of exactly JpegMaxScans scans is still accepted; the limit refuses only counts above
    // it.
    const QByteArray atTheLimit = ScanBomb(64, 64, JpegMaxScans);
    TJPEGImage limit;
    limit.LoadFromMemory(reinterpret_cast<const uint8_t*>(atTheLimit.data()), size_t(atTheLimit.size()));
    EXPECT_EQ(limit.GetWidth(), 64);
    // One of 20,000 scans is refused early, and the picture before stays.
    const QByteArray bomb = ScanBomb(512, 512, 20000);
    try {
        jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(bomb.data()), size_t(bomb.size()));
        ADD_FAILURE() << "a picture of 20,000 scans was read";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message, "JPEG error: the picture has more than 500 scans");
    }
    // The failed load left the earlier plain file in place, byte for byte.
    EXPECT_EQ(jpeg.SaveToMemory(), plain);
}

TEST_F(PictureTest, CutJpegDataIsRefusedNotPadded)
{
    const QByteArray whole = NoiseJpeg(64, 64), before = NoiseJpeg(16, 8);
    // Cut to 70 percent, 100 bytes short, and only the last two bytes short; each must be refused
    // rather than decoded with the missing part filled in.
    for (const qsizetype length : {whole.size() * 7 / 10, whole.size() - 100, whole.size() - 2}) {
        TJPEGImage jpeg;
        // A fresh object holding the 16 by 8 picture each time, so the width and saved-byte checks
        // show the earlier picture survives.
        jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(before.data()), size_t(before.size()));
        try {
            jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(whole.data()), size_t(length));
            ADD_FAILURE() << "cut to " << length << " of " << whole.size() << " bytes was read";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message.find("ends before the picture"), std::string::npos) << e.Message;
        }
        EXPECT_EQ(jpeg.GetWidth(), 16) << length;
        EXPECT_EQ(jpeg.SaveToMemory(), before) << length;
    }
    TJPEGImage jpeg;
    jpeg.LoadFromMemory(reinterpret_cast<const uint8_t*>(whole.data()), size_t(whole.size()));
    EXPECT_EQ(jpeg.GetWidth(), 64);
}

TEST_F(PictureTest, IconsLoadWithTransparency)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Only row 8 is opaque green; the rest is fully transparent, so drawing over yellow must leave
    // yellow everywhere off that row.
    for (int x = 0; x < 16; ++x)
        image.setPixel(x, 8, qRgb(0, 128, 0));
    const std::string path = (testsupport::TestOutput() / "logo.ico").string();
    ASSERT_TRUE(image.save(QString::fromStdString(path), "ICO"));
    TPicture picture;
    picture.LoadFromFile(path);
    auto* icon = qobject_cast<TIcon*>(picture.GetGraphic());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetWidth(), 16);
    EXPECT_FALSE(icon->ToQIcon().isNull());
    TBitmap target;
    target.SetSize(16, 16);
    target.Canvas->Brush->SetColor(clYellow);
    target.Canvas->FillRect(Rect(0, 0, 16, 16));
    target.Canvas->Draw(0, 0, icon);
    EXPECT_EQ(target.Canvas->GetPixels(3, 3), clYellow);
    EXPECT_EQ(target.Canvas->GetPixels(3, 8), clGreen);
}

TEST_F(PictureTest, BitmapsRoundTripThroughThePicture)
{
    TPicture picture;
    TBitmap* bmp = picture.GetBitmap();
    bmp->SetPixelFormat(pf8bit);
    bmp->SetSize(5, 5);
    const std::string path = (testsupport::TestOutput() / "PostTemp.bmp").string();
    // An empty 8-bit bitmap is saved and read back, checking that its pixel format survives the
    // file.
    picture.SaveToFile(path);
    TPicture back;
    back.LoadFromFile(path);
    ASSERT_NE(qobject_cast<TBitmap*>(back.GetGraphic()), nullptr);
    EXPECT_EQ(back.GetBitmap()->GetPixelFormat(), pf8bit);
    // Asking a picture that holds a JPEG for its bitmap replaces it.
    back.LoadFromFile(MakeJpeg("x.jpg"));
    // GetBitmap on a picture that holds a JPEG swaps in a new, empty bitmap rather than converting
    // the JPEG.
    EXPECT_EQ(back.GetBitmap()->Empty(), true);
}

TEST_F(PictureTest, FormatsAreRegisteredByExtension)
{
    // Extensions are matched regardless of case; PNG is not registered.
    EXPECT_TRUE(TPicture::IsRegistered("JPG"));
    EXPECT_TRUE(TPicture::IsRegistered("jpeg"));
    EXPECT_FALSE(TPicture::IsRegistered("png"));
    const AnsiString filter = TPicture::GraphicFilter();
    // rfind with position 0 matches only at the start, so this checks that the filter begins with
    // the combined entry.
    EXPECT_EQ(filter.rfind("All (*.bmp;*.ico;*.jpg;*.jpeg)|*.bmp;*.ico;*.jpg;*.jpeg|", 0), 0u) << filter;
    EXPECT_NE(filter.find("|JPEG Image File (*.jpeg)|*.jpeg"), AnsiString::npos);
}

TEST_F(PictureTest, AssignCopiesTheGraphic)
{
    TPicture a, b;
    a.LoadFromFile(MakeJpeg("copy.jpg"));
    // Assign gives b its own graphic object, so clearing b with Assign(nullptr) leaves a's picture
    // intact.
    b.Assign(&a);
    ASSERT_NE(b.GetGraphic(), a.GetGraphic());
    EXPECT_EQ(b.GetWidth(), 16);
    b.Assign(nullptr);
    EXPECT_EQ(b.GetGraphic(), nullptr);
    EXPECT_EQ(a.GetWidth(), 16);
}

} // namespace
