// A barcode on the label window as the screen shows it, at every zoom from 2
// to 18 and for printers of 8, 12 and 24 dots per millimetre: it is as wide
// as it prints, at the zoom's scale, and a real reader gets the text back
// wherever a module is two pixels or more.
#include "tests/label/LabelWindowTestSupport.h"

#include "tests/label/LabelBarcodes.h"

#include "label/ObjectImages.h"
#include "label/PrinterDotsPerMm.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Image.h"
#include "tests/platform/barcode/DecodeCases.h"
#include "tests/platform/barcode/InkPicture.h"
#include "tests/support/TempHome.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using barcodetest::Bars;
using barcodetest::TDecodeCase;
using barcodetest::TInk;
using barcodetest::WithQuietZone;
using labeltest::IsMatrixType;
using labeltest::LabelWindowTest;
using labeltest::ListIndexOf;

constexpr int Margin = 4;
constexpr float Resolutions[] = {8.0f, 12.0f, 24.0f};
constexpr int FirstZoom = 2, LastZoom = 18;
// Readers need two pixels a module.
constexpr double LeastReadableModule = 2.0;

// What a reader finds in the picture as it is drawn, with a quiet zone.
std::vector<barcodetest::TDecoded> ReadAsDrawn(barcodetest::TDecoder decoder, const QImage& picture)
{
    return barcodetest::Decode(decoder, WithQuietZone(picture, 40));
}

class BarcodeZoomTest : public LabelWindowTest, public ::testing::WithParamInterface<TDecodeCase> {
protected:
    void TearDown() override
    {
        SetPrinterDotsPerMm(DefaultPrinterDotsPerMm);
        LabelWindowTest::TearDown();
    }
};

TEST_P(BarcodeZoomTest, EveryZoomAndResolutionShowsThePrintedSizeAndReadsBack)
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
        barcode.SetWidth(IsMatrixType(c.Type) ? 30.0f : 1.0f);
        barcode.SetHeight(IsMatrixType(c.Type) ? 30.0f : height);
        const int slot = label->AddObject(0, 0, barcode);
        ASSERT_GE(slot, 0);
        ObjectProperties& object = label->Objects[size_t(slot)];
        // The printer's picture, in its dots, and the module there.
        TBitmap printed;
        ASSERT_EQ(DrawBarcodeForDevice(label, object, dotsPerMm, printed), BARCODE_OK);
        // A matrix symbol is measured above its readable line, a linear one
        // across its bars.
        const bool matrix = IsMatrixType(c.Type);
        const auto measured = [matrix](const QImage& picture) {
            const TInk ink(picture);
            return matrix ? barcodetest::Symbol(ink) : Bars(ink);
        };
        const QRect printedInk = measured(printed.ToImage());
        ASSERT_FALSE(printedInk.isEmpty());
        TBarcodeHandlePtr handle(BarcodeAlloc());
        SetupBarcode(label, handle.get(), listIndex, 1, 0, c.Text, "INTERNAL5", 10, 0, 1, c.BarWidth);
        const int columns = BarcodeGetCountModules(handle.get()), rows = BarcodeGetMatrixRows(handle.get());
        const int frameDots = int(30.0f * dotsPerMm);
        const int moduleDots = labeltest::ModuleDots(c.Type, c.BarWidth, columns, rows, frameDots);
        for (int zoom = FirstZoom; zoom <= LastZoom; ++zoom) {
            std::ostringstream where;
            where << dotsPerMm << " dots/mm, zoom " << zoom;
            SCOPED_TRACE(where.str());
            DrawBarcodeToImage(label, object.Image, object, Margin, zoom);
            const QImage picture = object.Image->GetPicture()->GetBitmap()->ToImage();
            const QRect ink = measured(picture);
            ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
            const double scale = zoom / double(dotsPerMm);
            // Within a pixel, MaxiCode's hexagons too: the screen draws the
            // printer's dots scaled, each edge rounded once.
            EXPECT_NEAR(ink.width(), printedInk.width() * scale, 1.0)
                << "printed " << printedInk.width() << " dots";
            const double module = moduleDots * scale;
            if (module < LeastReadableModule)
                continue;
            const std::vector<barcodetest::TDecoded> found = ReadAsDrawn(c.Decoder, picture);
            std::string all;
            for (const barcodetest::TDecoded& d : found)
                all += d.Format + ": " + d.Text + "\n";
            const bool read = std::any_of(found.begin(), found.end(), [&](const barcodetest::TDecoded& d) {
                return d.Text == c.Expected;
            });
            if (!read)
                picture.save(QString::fromStdString(
                    (testsupport::TestOutput() /
                     ("barcode-type" + std::to_string(c.Type) + "-" + std::to_string(int(dotsPerMm)) +
                      "-zoom" + std::to_string(zoom) + ".png"))
                        .string()));
            EXPECT_TRUE(read) << barcodetest::DecoderName(c.Decoder) << " read:\n" << all;
        }
        label->DeleteObject(slot);
    }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeZoomTest, ::testing::ValuesIn(barcodetest::DecodeCases));

} // namespace
