// A barcode on the label window as the screen shows it, at every zoom from 1
// to 20 and for printers of 8, 12 and 24 dots per millimetre: every bar is a
// whole number of screen pixels per module, matrix symbols fill the frame
// as far as whole modules allow, and a real reader gets the text back.
#include "tests/label/LabelWindowTestSupport.h"

#include "label/ObjectImages.h"
#include "label/PrinterDotsPerMm.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "tests/platform/barcode/DecodeCases.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <sstream>

namespace {

using barcodetest::TDecodeCase;
using labeltest::LabelWindowTest;

constexpr int Margin = 4;
constexpr float Resolutions[] = {8.0f, 12.0f, 24.0f};
constexpr int FirstZoom = 1, LastZoom = 20;

// The barcode dialog's list position of a library type.
int ListIndexOf(int libraryType)
{
    for (int index = 1; index <= 76; ++index)
        if (MapBarcodeType(index) == libraryType)
            return index;
    return 0;
}

bool Matrix(int libraryType)
{
    return libraryType == btQRCode || libraryType == btDataMatrix || libraryType == btMaxiCode;
}

// Which pixels are dark, a byte per pixel: read row by row, as QImage::pixel
// would be far slower for pictures of a zoom of 20.
class TInk {
public:
    explicit TInk(const QImage& image) : Grey(image.convertToFormat(QImage::Format_Grayscale8)) {}
    int Width() const { return Grey.width(); }
    int Height() const { return Grey.height(); }
    bool Dark(int x, int y) const { return Grey.constScanLine(y)[x] < 128; }
    // The smallest rectangle that holds every dark pixel.
    QRect Box() const
    {
        QRect box;
        for (int y = 0; y < Height(); ++y) {
            const uchar* row = Grey.constScanLine(y);
            int first = -1, last = -1;
            for (int x = 0, width = Width(); x < width; ++x)
                if (row[x] < 128) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            if (first >= 0)
                box |= QRect(first, y, last - first + 1, 1);
        }
        return box;
    }

private:
    QImage Grey;
};

// The picture with a wide white border, the quiet zone a reader looks for.
QImage WithQuietZone(const QImage& picture, int border)
{
    QImage framed(picture.width() + 2 * border, picture.height() + 2 * border, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(border, border, picture);
    return framed;
}

// The widths of the dark and light runs across a row, from the first dark
// pixel to the last.
std::vector<int> Runs(const TInk& ink, int y)
{
    std::vector<int> runs;
    int first = -1, last = -1;
    for (int x = 0; x < ink.Width(); ++x)
        if (ink.Dark(x, y)) {
            if (first < 0)
                first = x;
            last = x;
        }
    if (first < 0)
        return runs;
    bool dark = true;
    int length = 0;
    for (int x = first; x <= last; ++x) {
        if (ink.Dark(x, y) == dark) {
            ++length;
            continue;
        }
        runs.push_back(length);
        dark = !dark;
        length = 1;
    }
    runs.push_back(length);
    return runs;
}

// What a reader finds in the picture as it is drawn, or failing that in the
// picture magnified by a whole number (each pixel a square of pixels, so
// every bar keeps its exact proportion): readers want two or three pixels a
// module, and at small zooms the screen's modules are one pixel, as wide as
// the printer's bars are there. The first reading that gives the expected
// text is the answer (an add-on is read only once the main code is large
// enough); else the last one.
std::vector<barcodetest::TDecoded> ReadAsDrawnOrMagnified(barcodetest::TDecoder decoder,
                                                          const QImage& picture, const std::string& expected)
{
    std::vector<barcodetest::TDecoded> found;
    for (int times = 1; times <= 4; ++times) {
        const QImage magnified =
            picture.scaled(picture.size() * times, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        found = barcodetest::Decode(decoder, WithQuietZone(magnified, 40));
        for (const barcodetest::TDecoded& d : found)
            if (d.Text == expected)
                return {d};
    }
    return found;
}

class BarcodeZoomTest : public LabelWindowTest, public ::testing::WithParamInterface<TDecodeCase> {
protected:
    void TearDown() override
    {
        SetPrinterDotsPerMm(DefaultPrinterDotsPerMm);
        LabelWindowTest::TearDown();
    }
};

TEST_P(BarcodeZoomTest, EveryZoomAndResolutionDrawsWholePixelModulesThatReadBack)
{
    const TDecodeCase& c = GetParam();
    const int listIndex = ListIndexOf(c.Type);
    ASSERT_GT(listIndex, 0);
    TFormLabel* label = NewLabel();
    for (const float dotsPerMm : Resolutions) {
        SetPrinterDotsPerMm(dotsPerMm);
        ObjectProperties barcode;
        barcode.ResetObject(false);
        barcode.SetType(otBarcode);
        barcode.SetBarType(uint16_t(listIndex));
        barcode.SetText(c.Text);
        barcode.SetBarWidth(c.BarWidth);
        barcode.SetFont("INTERNAL5");
        barcode.SetReadable(1);
        // A linear symbol widens its narrow frame to its printed width; a
        // matrix symbol gets a square frame to fill.
        const float height = float(c.HeightDots / double(DefaultPrinterDotsPerMm));
        barcode.SetWidth(Matrix(c.Type) ? 30.0f : 1.0f);
        barcode.SetHeight(Matrix(c.Type) ? 30.0f : height);
        const int slot = label->AddObject(0, 0, barcode);
        ASSERT_GE(slot, 0);
        ObjectProperties& object = label->Objects[size_t(slot)];
        // The symbol's size in modules, as the label sets the library up.
        TBarcodeHandlePtr handle(BarcodeAlloc());
        SetupBarcode(label, handle.get(), listIndex, 1, 0, c.Text, "INTERNAL5", 10, 0, 1, c.BarWidth);
        const int columns = BarcodeGetCountModules(handle.get()), rows = BarcodeGetMatrixRows(handle.get());
        for (int zoom = FirstZoom; zoom <= LastZoom; ++zoom) {
            std::ostringstream where;
            where << dotsPerMm << " dots/mm, zoom " << zoom;
            SCOPED_TRACE(where.str());
            DrawBarcodeToImage(label, object.Image, object, Margin, zoom);
            const QImage picture = object.Image->GetPicture()->GetBitmap()->ToImage();
            const TInk dark(picture);
            const QRect ink = dark.Box();
            ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
            const double scale = zoom / double(dotsPerMm);
            if (Matrix(c.Type) && c.Type != btMaxiCode) {
                // As large as whole modules allow in the frame, in its middle.
                const int frame = int(30.0f * zoom);
                const int module = std::max(1, std::min(frame / columns, frame / rows));
                EXPECT_EQ(ink.width(), columns * module) << "columns " << columns << ", frame " << frame;
                EXPECT_EQ(ink.height(), rows * module);
                EXPECT_NEAR(ink.left() - Margin, (std::max(frame, columns * module) - columns * module) / 2,
                            1);
                EXPECT_NEAR(ink.top() - Margin, (std::max(frame, rows * module) - rows * module) / 2, 1);
            } else if (c.Type != btMaxiCode && c.Type != btRSS14Stacked && c.Type != btRSS14StackedOmni &&
                       c.Type != btRSSExpandedStacked && c.Type != btPDF417 && c.Type != btPDF417Truncated) {
                // Across the bars, every run a whole number of modules.
                const int module = std::max(1, int(c.BarWidth * scale + 1e-6));
                for (int run : Runs(dark, ink.top() + 1))
                    ASSERT_EQ(run % module, 0)
                        << "a bar or space of " << run << " pixels, modules of " << module;
            }
            const std::vector<barcodetest::TDecoded> found =
                ReadAsDrawnOrMagnified(c.Decoder, picture, c.Expected);
            std::string all;
            for (const barcodetest::TDecoded& d : found)
                all += d.Format + ": " + d.Text + "\n";
            if (found.empty() || found.front().Text != c.Expected)
                picture.save(QString::fromStdString(
                    (testsupport::TestOutput() /
                     ("barcode-type" + std::to_string(c.Type) + "-" + std::to_string(int(dotsPerMm)) +
                      "-zoom" + std::to_string(zoom) + ".png"))
                        .string()));
            EXPECT_FALSE(found.empty()) << barcodetest::DecoderName(c.Decoder) << " read nothing";
            if (found.empty())
                continue;
            EXPECT_EQ(found.front().Text, c.Expected) << all;
        }
        label->DeleteObject(slot);
    }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeZoomTest, ::testing::ValuesIn(barcodetest::DecodeCases));

} // namespace
