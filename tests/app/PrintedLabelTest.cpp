// What prints is what the editor shows. Labels go from the main window to
// the printer simulator as a Zelt 64e (the printer types shipped are all
// 11.81 dots a millimetre) and as printers of 8 and 12 dots a millimetre,
// and the picture the printer rendered is read back: every barcode a real
// reader knows decodes at bar widths 1 to 4, its bars and spaces are whole
// modules of whole dots, and it is as wide as the editor shows it; a text in
// a PC font and a graphic print at the size the editor shows.
#include "tests/app/AppTestSupport.h"
#include "tests/app/PrintedLabels.h"

#include "admin/PostviewPicture.h"
#include "app/ArrangeCommands.h"
#include "app/LabelDocuments.h"
#include "label/BitmapScanLines.h"
#include "label/LabelDrawing.h"
#include "label/ObjectImages.h"
#include "label/ObjectPainter.h"
#include "label/PrinterDotsPerMm.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/CodePages.h"
#include "tests/label/LabelBarcodes.h"
#include "tests/link/SimulatorClock.h"
#include "tests/platform/barcode/DecodeCases.h"
#include "tests/platform/barcode/InkPicture.h"
#include "tests/platform/barcode/ListTypes.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>

using namespace apptest;
using barcodetest::Bars;
using barcodetest::Symbol;
using barcodetest::TDecodeCase;
using barcodetest::TInk;

namespace {

// The printer types the labels print on: the shipped Zelt 64e, and two of
// other resolutions (203 and 305 dots an inch) added to the printers file.
struct TPrinterType {
    const char* Name;
    int DotsPerInch;
};
const TPrinterType PrinterTypes[] = {{"Zelt 64e", 300}, {"Zelt 8 dots", 203}, {"Zelt 12 dots", 305}};
const char* const AddedPrinterTypes =
    "[Printer8]\r\nName=Zelt 8 dots\r\nWidth=53.3\r\nHeight=90.0\r\nDPI=203\r\n"
    "[Printer9]\r\nName=Zelt 12 dots\r\nWidth=53.3\r\nHeight=90.0\r\nDPI=305\r\n";
// The bar widths the printed labels walk: every one in the ordinary build;
// under the sanitizer, where each print and its reading cost several times
// as much and find nothing more at the widths between, the narrowest and the
// widest.
constexpr int FirstBarWidth = 1, LastBarWidth = 4;
constexpr int BarWidthStep = testsupport::UnderSanitizer ? LastBarWidth - FirstBarWidth : 1;
// Where the objects go, in millimetres: in columns from the top left, one
// under another with a gap, a new column once one is this long.
constexpr float Left = 5, Top = 5, Gap = 4, ColumnLength = 200;
// A matrix symbol's square frame, which its modules fill.
constexpr float MatrixFrame = 15;
// The room around an object where its printed ink is looked for: less than
// the gap, so that no other object's ink is in it.
constexpr float Around = 3;
// A PC font for the readable lines and the text, so that they go to the
// printer as pictures the program draws.
const char* const PcFont = "Liberation Sans";
constexpr int BarcodeFontSize = 8;

// A printed part as a reader takes it: magnified to two pixels a dot where
// a module is one dot (readers need two pixels a module; the dots stay as
// printed), in a white quiet zone.
QImage ForReader(const QImage& part, int moduleDots)
{
    const int factor = moduleDots >= 2 ? 1 : 2;
    return barcodetest::WithQuietZone(part.scaled(part.width() * factor, part.height() * factor,
                                                  Qt::IgnoreAspectRatio, Qt::FastTransformation),
                                      40);
}

// The lengths of the runs of ink and of paper along row y of `ink`, from
// the first ink of the row within [left, right] to the last.
std::vector<int> Runs(const TInk& ink, int y, int left, int right)
{
    std::vector<int> runs;
    int first = left;
    while (first <= right && !ink.Dark(first, y))
        ++first;
    int last = right;
    while (last >= first && !ink.Dark(last, y))
        --last;
    for (int x = first; x <= last;) {
        const bool dark = ink.Dark(x, y);
        int end = x;
        while (end <= last && ink.Dark(end, y) == dark)
            ++end;
        runs.push_back(end - x);
        x = end;
    }
    return runs;
}

class PrintedLabelTest : public PrinterWiredMainWindowTest {
protected:
    void SetUp() override
    {
        PrinterWiredMainWindowTest::SetUp();
        std::ifstream shipped(testsupport::SourcePath("resources/defaults/Printers.ini"), std::ios::binary);
        std::ofstream(Home.Home() / "Printers.ini", std::ios::binary)
            << std::string(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>())
            << AddedPrinterTypes;
    }
    void TearDown() override
    {
        Clock.reset();
        Sim.reset();
        PrinterWiredMainWindowTest::TearDown();
        Forms.Delete();
        SetPrinterDotsPerMm(DefaultPrinterDotsPerMm);
    }

    // A printer of the type, simulated at its resolution and selected as
    // the program selects a favourite, and a new label for it at the least
    // zoom where one of the editor's pixels is no larger than a dot. Returns
    // the label's printer dots per millimetre.
    // `codePage` is the one the printer's internal fonts read text in.
    double NewLabelFor(const TPrinterType& printerType, unsigned codePage = 0)
    {
        const double dotsPerMm = GetPrinterGeometry(printerType.Name).DotsPerMm;
        EXPECT_NEAR(dotsPerMm, printerType.DotsPerInch / 25.4, 1e-4) << printerType.Name;
        Sim.reset();
        std::vector<std::string> arguments = {"--dots-per-mm", std::to_string(dotsPerMm)};
        if (codePage != 0)
            arguments.insert(arguments.end(), {"--code-page", std::to_string(codePage)});
        Sim = std::make_unique<testsupport::PrinterSim>(
            testsupport::PrinterSimOptions::ForClass(1).WithArguments(arguments));
        // The simulator takes a label of every symbology and draws its
        // picture at the printer's resolution, which on a busy machine may
        // take long before it answers: the link's clock stands still while
        // it works.
        FavouriteList.Items.clear();
        FavouriteList.SetFavourite(TFavouriteList::None, u"Simulator", printerType.Name, "127.0.0.1",
                                   std::to_string(Sim->Port()), "30");
        CurrentFavourite = u"Simulator";
        SelectPrinter(CurrentFavourite);
        Clock.reset();
        Clock = std::make_unique<linktest::TSimulatorClock>(PrinterLink,
                                                            linktest::TSimulatorClock::TWait::Program);
        Label = NewLabel();
        Label->Title = "Printed";
        Label->Zoom = std::min(MaximumZoom, int(std::ceil(dotsPerMm)));
        ResizeLabel(Label);
        return GetPrinterDotsPerMm();
    }
    // Puts an object on the label below the last one, or at the top of a new
    // column right of the others when the column is full; its slot.
    int Place(const std::function<int(float x, float y)>& create, float height)
    {
        if (NextY > Top && NextY + height > ColumnLength) {
            ColumnLeft = ColumnRight + Gap;
            NextY = Top;
        }
        const int slot = create(ColumnLeft, NextY);
        if (slot >= 0) {
            const ObjectProperties& object = Label->Objects[size_t(slot)];
            // Drawn, it takes its size: a text that of its lines, a barcode
            // its printed width.
            DrawObject(Label, object.Image, 0);
            ColumnRight = std::max(ColumnRight, object.GetX() + object.GetRotatedWidth());
            NextY += object.GetRotatedHeight() + Gap;
        }
        return slot;
    }
    void ClearLabel()
    {
        for (int slot = 0; slot < MaxLabelObjects; ++slot)
            if (Label->Objects[size_t(slot)].Image)
                Label->DeleteObject(slot);
        ColumnLeft = ColumnRight = Left;
        NextY = Top;
    }
    // Prints the label, its size made to hold every object, and reads back
    // what the printer rendered.
    QImage PrintAndReadBack() { return apptest::PrintAndReadBack(Label, Left); }
    // What the editor shows of an object, without marks.
    QImage Shown(const ObjectProperties& object)
    {
        TImage* image = object.Image;
        return ObjectPicture(Label, image, QRect(0, 0, image->GetWidth(), image->GetHeight()), false);
    }
    // The printed part where an object lies, with room around it; paper
    // beyond the label.
    static QImage PrintedPart(const QImage& printed, const ObjectProperties& object, double dotsPerMm)
    {
        return apptest::PrintedPart(printed, object, dotsPerMm, Around);
    }

    testsupport::TempHome Home;
    std::unique_ptr<testsupport::PrinterSim> Sim;
    std::unique_ptr<linktest::TSimulatorClock> Clock;
    TFormLabel* Label = nullptr;
    float ColumnLeft = Left, ColumnRight = Left, NextY = Top;
    TFormsMadeByTheTest Forms;
};

// Every symbology a reader knows, a row of the table each, printed on each
// printer type at each bar width (a label of every row a bar width) and read
// back from the printer: its bars and spaces are whole modules of whole
// dots, it is as wide as the editor shows it, its readable line stays under
// the bars, and the reader gets the text back. Which bar widths read is kept
// in the test output as printed-barcodes.txt.
TEST_F(PrintedLabelTest, EveryBarcodeReadsBackAtItsEditorWidthInWholeDots)
{
    const std::vector<TDecodeCase> rows(std::begin(barcodetest::DecodeCases),
                                        std::end(barcodetest::DecodeCases));
    std::ostringstream summary;
    for (const TPrinterType& printerType : PrinterTypes) {
        SCOPED_TRACE(printerType.Name);
        const double dotsPerMm = NewLabelFor(printerType);
        ASSERT_GT(dotsPerMm, 0);
        const double pixelsPerDot = Label->Zoom / dotsPerMm;
        std::vector<std::string> readAt(rows.size());
        for (int barWidth = FirstBarWidth; barWidth <= LastBarWidth; barWidth += BarWidthStep) {
            SCOPED_TRACE("bar width " + std::to_string(barWidth));
            ClearLabel();
            std::vector<int> slots;
            for (const TDecodeCase& c : rows) {
                // A linear symbol widens its narrow frame to its printed
                // width; a matrix symbol fills a square frame.
                const bool matrix = labeltest::IsMatrixType(c.Type);
                const float height =
                    matrix ? MatrixFrame : float(c.HeightDots / double(DefaultPrinterDotsPerMm));
                const int slot = Place(
                    [&](float x, float y) {
                        return Label->CreateImageObject(
                            0, 0, x, y, matrix ? MatrixFrame : 1.0f, height, otBarcode, PcFont,
                            BarcodeFontSize, c.Text, 0, nullptr, 0.5f, 0,
                            uint16_t(labeltest::ListIndexOf(c.Type)), 1, 0, barWidth, 0, 0, 1, WideString());
                    },
                    height);
                ASSERT_GE(slot, 0) << c.Text;
                slots.push_back(slot);
            }
            const QImage printed = PrintAndReadBack();
            ASSERT_FALSE(printed.isNull());
            for (size_t row = 0; row < rows.size(); ++row) {
                const TDecodeCase& c = rows[row];
                std::ostringstream named;
                named << "row " << row << ", type " << c.Type << " \"" << c.Text << "\"";
                SCOPED_TRACE(named.str());
                const ObjectProperties& object = Label->Objects[size_t(slots[row])];
                const QImage part = PrintedPart(printed, object, dotsPerMm);
                const TInk ink(part);
                const QRect bars = Bars(ink);
                ASSERT_FALSE(bars.isEmpty()) << "nothing printed";

                // The module the printer prints: the bar width in its dots,
                // or for a matrix symbol as many whole dots as its frame
                // holds.
                TBarcodeHandlePtr handle(BarcodeAlloc());
                SetupBarcode(Label, handle.get(), object.GetBarType(), 1, 0, c.Text, PcFont, BarcodeFontSize,
                             0, 1, barWidth);
                const int columns = BarcodeGetCountModules(handle.get());
                const int module =
                    labeltest::ModuleDots(c.Type, barWidth, columns, BarcodeGetMatrixRows(handle.get()),
                                          int(MatrixFrame * dotsPerMm));

                // Bars and spaces of whole modules in every row of the bars
                // (MaxiCode's hexagons are no bars), the symbol no wider than
                // its modules.
                if (c.Type != btMaxiCode) {
                    int uneven = 0;
                    std::string firstUneven;
                    for (int y = bars.top(); y <= bars.bottom(); ++y)
                        for (int run : Runs(ink, y, bars.left(), bars.right()))
                            if (run % module != 0 && uneven++ == 0)
                                firstUneven =
                                    "row " + std::to_string(y) + ": a run of " + std::to_string(run);
                    EXPECT_EQ(uneven, 0)
                        << "bars or spaces not whole modules of " << module << " dots; " << firstUneven;
                }
                const QRect symbol = Symbol(ink);
                EXPECT_LE(symbol.width(), columns * module) << "wider than its " << columns << " modules";

                // As wide as the editor shows it, within one of its pixels: a
                // matrix symbol above its readable line, a linear one across
                // its bars.
                const bool matrix = labeltest::IsMatrixType(c.Type);
                const TInk shownInk(Shown(object));
                const QRect shown = matrix ? Symbol(shownInk) : Bars(shownInk);
                const QRect printedInk = matrix ? symbol : bars;
                ASSERT_FALSE(shown.isEmpty()) << "the editor shows nothing";
                EXPECT_NEAR(shown.width(), printedInk.width() * pixelsPerDot, 1.0)
                    << "the editor shows " << shown.width() << " pixels at zoom " << Label->Zoom;

                // A linear symbol's readable line under the symbol, no
                // wider than it.
                if (!labeltest::IsMatrixType(c.Type)) {
                    const QRect all = ink.Box();
                    EXPECT_GE(all.left(), symbol.left() - 1) << "the readable line sticks out on the left";
                    EXPECT_LE(all.right(), symbol.right() + 1) << "the readable line sticks out on the right";
                }

                // A reader gets the text back: a symbol of bars across its
                // bars first (a linear one reads there), else from the whole.
                std::string texts;
                const auto reads = [&](const QImage& picture) {
                    for (const barcodetest::TDecoded& d :
                         barcodetest::Decode(c.Decoder, ForReader(picture, module))) {
                        texts += d.Format + ": " + d.Text + "\n";
                        if (d.Text == c.Expected)
                            return true;
                    }
                    return false;
                };
                const bool ofBars =
                    c.Decoder == barcodetest::TDecoder::Zbar && !labeltest::IsMatrixType(c.Type);
                const bool read =
                    (ofBars && reads(part.copy(0, bars.top(), part.width(), bars.height()))) || reads(part);
                if (read)
                    readAt[row] += std::to_string(barWidth);
                else
                    part.save(QString::fromStdString(
                        (testsupport::TestOutput() / ("printed-row" + std::to_string(row) + "-" +
                                                      std::to_string(std::lround(dotsPerMm * 100)) +
                                                      "-width" + std::to_string(barWidth) + ".png"))
                            .string()));
                EXPECT_TRUE(read) << barcodetest::DecoderName(c.Decoder) << " read:\n" << texts;
            }
        }
        summary << printerType.Name << " (" << dotsPerMm << " dots/mm), the bar widths that read:\n";
        for (size_t row = 0; row < rows.size(); ++row)
            summary << "  type " << rows[row].Type << " \"" << rows[row].Text
                    << "\": " << (readAt[row].empty() ? "none" : readAt[row]) << "\n";
    }
    std::ofstream(testsupport::TestOutput() / "printed-barcodes.txt") << summary.str();
}

// Every type of the barcode dialog's list, printed on each printer type at
// each bar width without its readable line and read back from the printer,
// is shown as wide as it prints at every zoom of the editor, within one of
// the editor's pixels. A printer type a test, so that the test programs'
// shards share them.
class ShownAsPrintedAtEveryZoom : public PrintedLabelTest,
                                  public ::testing::WithParamInterface<TPrinterType> {};

TEST_P(ShownAsPrintedAtEveryZoom, EveryTypeIsShownWithinAPixelOfItsPrint)
{
    const TPrinterType& printerType = GetParam();
    const double dotsPerMm = NewLabelFor(printerType);
    ASSERT_GT(dotsPerMm, 0);
    for (int barWidth = FirstBarWidth; barWidth <= LastBarWidth; barWidth += BarWidthStep) {
        SCOPED_TRACE("bar width " + std::to_string(barWidth));
        ClearLabel();
        Label->Zoom = std::min(MaximumZoom, int(std::ceil(dotsPerMm)));
        std::vector<int> slots;
        for (const barcodetest::TListType& t : barcodetest::ListTypes) {
            const bool matrix = labeltest::IsMatrixType(t.Code);
            const float height = matrix ? MatrixFrame : 12.0f;
            const int slot = Place(
                [&](float x, float y) {
                    return Label->CreateImageObject(0, 0, x, y, matrix ? MatrixFrame : 1.0f, height,
                                                    otBarcode, PcFont, BarcodeFontSize, t.Sample, 0, nullptr,
                                                    0.5f, 0, uint16_t(t.ListIndex), 0, 0, barWidth, 0, 0, 1,
                                                    WideString());
                },
                height);
            ASSERT_GE(slot, 0) << t.ListName;
            slots.push_back(slot);
        }
        const QImage printed = PrintAndReadBack();
        ASSERT_FALSE(printed.isNull());
        std::vector<int> printedWidth;
        for (const int slot : slots) {
            const QRect ink = TInk(PrintedPart(printed, Label->Objects[size_t(slot)], dotsPerMm)).Box();
            printedWidth.push_back(ink.width());
        }
        for (int zoom = MinimumZoom; zoom <= MaximumZoom; zoom += SweptZoomStep) {
            Label->Zoom = zoom;
            ResizeLabel(Label);
            const double pixelsPerDot = zoom / dotsPerMm;
            for (size_t row = 0; row < slots.size(); ++row) {
                const barcodetest::TListType& t = barcodetest::ListTypes[row];
                const QRect shown = TInk(Shown(Label->Objects[size_t(slots[row])])).Box();
                EXPECT_GT(printedWidth[row], 0) << t.ListName << ": nothing printed";
                EXPECT_NEAR(shown.width(), printedWidth[row] * pixelsPerDot, 1.0)
                    << t.ListName << " at zoom " << zoom << ": printed " << printedWidth[row] << " dots";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PrinterTypes, ShownAsPrintedAtEveryZoom, ::testing::ValuesIn(PrinterTypes),
                         [](const ::testing::TestParamInfo<TPrinterType>& info) {
                             return "Dpi" + std::to_string(info.param.DotsPerInch);
                         });

// A graphic's picture: a frame three dots wide round a diagonal, ink on
// all four sides, so that its ink is as large as the picture.
std::unique_ptr<TImage> FramedPicture(int width, int height)
{
    auto image = std::make_unique<TImage>(nullptr);
    TBitmapScanLines rows(*image->GetPicture()->GetBitmap());
    rows.SetMonochromeSize(width, height);
    constexpr int Frame = 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < Frame || y < Frame || x >= width - Frame || y >= height - Frame ||
                x == y * width / height)
                rows.ScanLine(y)[x / 8] &= (unsigned char)~(0x80 >> (x % 8));
    return image;
}

// A text in a PC font and a graphic print as large as the editor shows
// them at its largest zoom, within a dot. The editor draws the text with
// the font at its own size, whose glyphs may each end a pixel off the
// printer's: a pixel more is allowed at each edge of the text's ink.
TEST_F(PrintedLabelTest, TextAndGraphicPrintAtTheirEditorSize)
{
    constexpr int PictureWidth = 97, PictureHeight = 61;
    const std::unique_ptr<TImage> picture = FramedPicture(PictureWidth, PictureHeight);
    for (const TPrinterType& printerType : PrinterTypes) {
        SCOPED_TRACE(printerType.Name);
        const double dotsPerMm = NewLabelFor(printerType);
        ASSERT_GT(dotsPerMm, 0);
        const double pixelsPerDot = Label->Zoom / dotsPerMm;
        ClearLabel();
        const int text = Place(
            [&](float x, float y) {
                return Label->CreateImageObject(0, 0, x, y, 1, 1, otText, PcFont, 20, "PC font Qg", 0,
                                                nullptr, 0.5f, 0, 0, 0, 0, 1, 0, 0, 1, WideString());
            },
            10);
        const int graphic = Place(
            [&](float x, float y) {
                return Label->CreateImageObject(0, 0, x, y, float(PictureWidth / dotsPerMm),
                                                float(PictureHeight / dotsPerMm), otGraphic, "", 3, "", 0,
                                                picture.get(), 0.5f, 0, 0, 0, 0, 1, 0, 0, 1, WideString());
            },
            float(PictureHeight / dotsPerMm));
        ASSERT_GE(text, 0);
        ASSERT_GE(graphic, 0);
        const QImage printed = PrintAndReadBack();
        ASSERT_FALSE(printed.isNull());
        for (const int slot : {text, graphic}) {
            SCOPED_TRACE(slot == text ? "text" : "graphic");
            const ObjectProperties& object = Label->Objects[size_t(slot)];
            const QRect ink = TInk(PrintedPart(printed, object, dotsPerMm)).Box();
            const QRect shown = TInk(Shown(object)).Box();
            ASSERT_FALSE(ink.isEmpty()) << "nothing printed";
            ASSERT_FALSE(shown.isEmpty()) << "the editor shows nothing";
            const double tolerance = 1.0 + (slot == text ? 2.0 / pixelsPerDot : 0.0);
            EXPECT_NEAR(ink.width(), shown.width() / pixelsPerDot, tolerance)
                << "the editor shows " << shown.width() << " pixels at zoom " << Label->Zoom;
            EXPECT_NEAR(ink.height(), shown.height() / pixelsPerDot, tolerance)
                << "the editor shows " << shown.height() << " pixels at zoom " << Label->Zoom;
        }
    }
}

// The middle of each blank between characters of a text's ink (at least
// `gap` columns without ink), from the ink's left edge, in the text's pixels
// divided by `scale`.
std::vector<double> Blanks(const QImage& picture, double scale, int gap)
{
    const TInk ink(picture);
    const QRect box = ink.Box();
    std::vector<double> middles;
    int run = 0;
    for (int x = box.left(); x <= box.right(); ++x) {
        bool blank = true;
        for (int y = box.top(); y <= box.bottom() && blank; ++y)
            blank = !ink.Dark(x, y);
        if (blank) {
            ++run;
        } else {
            if (run >= gap)
                middles.push_back((x - run / 2.0 - box.left()) / scale);
            run = 0;
        }
    }
    return middles;
}

// A text in a printer's internal font whose characters take two bytes of the
// code page (Japanese, Chinese, Korean under their pages) is shown as the
// printer prints it: each character at its own width, so the blank between
// its words lies where the printer leaves it and the text is as wide. (Drawn
// one byte's width apart, the characters ran into each other and the rest of
// the line was spread out to make up the width.)
TEST_F(PrintedLabelTest, AnInternalFontDoubleByteTextIsShownAsWideAsItPrints)
{
    struct TCase {
        UINT Page;
        const char16_t* Text;
    };
    const TCase cases[] = {
        {932, u"\u8CDE\u5473\u671F\u9650 2026"},
        {936, u"\u4FDD\u8D28 \u671F\u81F3"},
        {949, u"\uC720\uD1B5 \uAE30\uD55C"},
    };
    const TPrinterType& printerType = PrinterTypes[0];
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        const double dotsPerMm = NewLabelFor(printerType, c.Page);
        ASSERT_GT(dotsPerMm, 0);
        const double pixelsPerDot = Label->Zoom / dotsPerMm;
        ClearLabel();
        const AnsiString text = WideToAnsi(c.Text);
        ASSERT_EQ(AnsiToWide(text), c.Text);
        // The fourth slot stands for a font of the family the simulator
        // prints internal fonts in.
        const int slot = Place(
            [&](float x, float y) {
                return Label->CreateImageObject(0, 0, x, y, 1, 1, otText, "INTERNAL4", 20, text, 0, nullptr,
                                                0.5f, 0, 0, 0, 0, 1, 0, 0, 1, WideString());
            },
            10);
        ASSERT_GE(slot, 0);
        const QImage printed = PrintAndReadBack();
        SetAnsiCodePageForTesting(0);
        ASSERT_FALSE(printed.isNull());
        const ObjectProperties& object = Label->Objects[size_t(slot)];
        const QImage printedPart = PrintedPart(printed, object, dotsPerMm);
        const QImage shownPicture = Shown(object);
        const QRect ink = TInk(printedPart).Box();
        const QRect shown = TInk(shownPicture).Box();
        ASSERT_FALSE(ink.isEmpty()) << "nothing printed";
        ASSERT_FALSE(shown.isEmpty()) << "the editor shows nothing";
        const std::string page = std::to_string(c.Page);
        shownPicture.save(QString::fromStdString(
            (testsupport::TestOutput() / ("double-byte-shown-" + page + ".png")).string()));
        printedPart.save(QString::fromStdString(
            (testsupport::TestOutput() / ("double-byte-printed-" + page + ".png")).string()));
        // The editor fills the line's whole advance with ink, the printer
        // leaves the outer side bearings of its first and last glyph blank:
        // a fifth of the characters' height apart at most (a character is
        // about as wide as high).
        const double tolerance = ink.height() / 5.0;
        EXPECT_NEAR(ink.width(), shown.width() / pixelsPerDot, tolerance)
            << "the editor shows " << shown.width() << " pixels at zoom " << Label->Zoom;
        // A blank as wide as a third of the characters' height parts words:
        // the printer's and the editor's lie in the same places.
        const int gap = ink.height() / 3;
        const std::vector<double> printedBlanks = Blanks(printedPart, 1.0, gap);
        const std::vector<double> shownBlanks = Blanks(shownPicture, pixelsPerDot, gap);
        ASSERT_EQ(printedBlanks.size(), 1u);
        ASSERT_EQ(shownBlanks.size(), printedBlanks.size()) << "the editor's words are not the printer's";
        for (size_t i = 0; i < printedBlanks.size(); ++i)
            EXPECT_NEAR(shownBlanks[i], printedBlanks[i], tolerance) << "blank " << i;
        Label->LabelModified = 0;
    }
}

} // namespace
