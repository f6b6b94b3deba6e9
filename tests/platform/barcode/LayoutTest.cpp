// Where the library puts things: modules on whole printer dots, the symbol
// refused when it does not fit, the readable line above or below and
// aligned, the dialog's example filling its picture, and the crossed-out
// picture of a failed barcode.
#include "tests/platform/barcode/BarcodeTestSupport.h"

#include "platform/barcode/BarcodePainter.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/os/CodePages.h"
#include "tests/platform/barcode/Decoders.h"
#include "tests/platform/barcode/ReadableLine.h"
#include "tests/support/AnsiPageBack.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace barcodetest;

namespace {

// "#" for a dark pixel, "." for a light one, along row y from x0 to x1.
std::string Row(const QImage& image, int y, int x0, int x1)
{
    std::string s;
    for (int x = x0; x < x1; ++x)
        s += IsDark(image.pixel(x, y)) ? '#' : '.';
    return s;
}

// The rows from y0 to y1 that hold a dark pixel.
int DarkRows(const QImage& image, int y0, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        n += Row(image, y, 0, image.width()).find('#') != std::string::npos;
    return n;
}

// The first row of the rectangle below its top row's bars that differs
// from them: where the readable line begins.
int FirstRowAfterBars(const QImage& image, const TRect& r)
{
    const std::string bars = Row(image, r.Top, r.Left, r.Right);
    for (int y = r.Top; y < r.Bottom; ++y) {
        if (Row(image, y, r.Left, r.Right) != bars)
            return y;
    }
    return r.Bottom;
}

// Dark box within the rows from y0 to y1.
QRect DarkBoxInRows(const QImage& image, int y0, int y1)
{
    return DarkBox(image.copy(0, y0, image.width(), y1 - y0)).translated(0, y0);
}

class BarcodeLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
};

// At bar width 1 each module is one dot; at bar width k every module is k
// dots, whatever the symbology.
TEST_F(BarcodeLayoutTest, ModulesTakeWholeDotsAtEveryBarWidth)
{
    for (int type : {int(btCode128), int(btEAN13), int(btCode39), int(btInterleaved2of5)}) {
        TBarcodeOptions options;
        options.Readable = false;
        options.BarWidth = 1;
        const AnsiString text = type == btEAN13 ? "400638133393" : "12345678";
        const TPrinted one = PrintBarcode(type, text, options);
        ASSERT_EQ(one.Draw, BARCODE_OK);
        const int middle = one.Rect.Top + one.Rect.Height() / 2;
        const std::string modules = Row(one.Image, middle, one.Rect.Left, one.Rect.Left + one.Modules);
        EXPECT_EQ(modules.front(), '#');
        EXPECT_EQ(modules.back(), '#');
        for (int k = 2; k <= 4; ++k) {
            options.BarWidth = k;
            const TPrinted wide = PrintBarcode(type, text, options);
            ASSERT_EQ(wide.Draw, BARCODE_OK);
            EXPECT_EQ(wide.ModuleWidth, k);
            std::string expected;
            for (char m : modules)
                expected += std::string(size_t(k), m);
            EXPECT_EQ(
                Row(wide.Image, wide.Rect.Top + 5, wide.Rect.Left - 3, wide.Rect.Left + k * one.Modules + 3),
                "..." + expected + "...")
                << "type " << type << " bar width " << k;
        }
    }
}

TEST_F(BarcodeLayoutTest, ModuleWidthFollowsResolutionAndRounding)
{
    TBarcodeHandlePtr h(BarcodeAlloc());
    BarcodeSetType(h.get(), btCode128);
    BarcodeSetText(h.get(), "ABC", 0);
    TBitmap bitmap;
    bitmap.SetSize(10, 10);
    const TRect rect(0, 0, 500, 100);
    // 3 x 84 micrometres at 305 dots per inch are 3.03 dots: 3 when rounded.
    BarcodeSetDPI(h.get(), 305, 305);
    BarcodeSetModWidthN(h.get(), 252);
    EXPECT_NEAR(BarcodeGetModuleWidth(h.get(), bitmap.Canvas, &rect, 1), 3.026, 0.001);
    BarcodeSetOptResolution(h.get(), 1);
    EXPECT_EQ(BarcodeGetModuleWidth(h.get(), bitmap.Canvas, &rect, 1), 3.0);
    EXPECT_NEAR(BarcodeGetModuleWidth(h.get(), bitmap.Canvas, &rect, 0), 3 * 25400.0 / 305, 0.01);
    // Without a module width the symbol fills the rectangle: 500 dots over
    // 68 modules (start, three characters, check, stop).
    BarcodeSetModWidthN(h.get(), 0);
    EXPECT_EQ(BarcodeGetCountModules(h.get()), 68);
    EXPECT_EQ(BarcodeGetModuleWidth(h.get(), bitmap.Canvas, &rect, 1), 7.0);
    BarcodeSetOptResolution(h.get(), 0);
    EXPECT_NEAR(BarcodeGetModuleWidth(h.get(), bitmap.Canvas, &rect, 1), 500.0 / 68, 1e-9);
}

TEST_F(BarcodeLayoutTest, TwoDimensionalColumns)
{
    struct Case {
        int Type;
        const char* Text;
        int Columns;
    };
    const Case cases[] = {
        {btQRCode, "hello", 21},     // version 1
        {btDataMatrix, "hello", 12}, // 12 x 12, square
        {btMaxiCode, "hello", 30},   // fixed size
        {btCode128, "hello", 0},     // linear
        {btRSS14Stacked, "2001234567890", 0},
    };
    for (const Case& c : cases) {
        TBarcodeHandlePtr h(BarcodeAlloc());
        BarcodeSetType(h.get(), c.Type);
        BarcodeSetText(h.get(), c.Text, 0);
        EXPECT_EQ(BarcodeGet2DColumns(h.get()), c.Columns) << c.Text;
    }
    TBarcodeHandlePtr pdf(BarcodeAlloc());
    BarcodeSetType(pdf.get(), btPDF417);
    BarcodeSetText(pdf.get(), "Varnimo PDF417", 0);
    EXPECT_GT(BarcodeGet2DColumns(pdf.get()), 0);
    EXPECT_EQ(BarcodeGet2DColumns(pdf.get()), BarcodeGetCountModules(pdf.get()));
}

TEST_F(BarcodeLayoutTest, SegmentsPerRowSetTheWidthOfExpandedStacked)
{
    TBarcodeHandlePtr h(BarcodeAlloc());
    BarcodeSetType(h.get(), btRSSExpandedStacked);
    BarcodeSetText(h.get(), "[01]98898765432106[3103]001750[10]ABC123", 0);
    BarcodeSetRssSegmentsPerRow(h.get(), 2);
    const int narrow = BarcodeGetCountModules(h.get());
    BarcodeSetRssSegmentsPerRow(h.get(), 8);
    const int wide = BarcodeGetCountModules(h.get());
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, 2 * narrow);
}

TEST_F(BarcodeLayoutTest, MustFitRefusesASymbolWiderOrTallerThanItsRectangle)
{
    TBarcodeHandlePtr h(BarcodeAlloc());
    TBarcodeOptions options;
    options.Readable = false;
    ASSERT_EQ(SetupLikeLabel(h.get(), btEAN13, "400638133393", options), BARCODE_OK);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(300, 100);
    // 95 modules of 2 dots need 190.
    const TRect narrow(0, 0, 189, 100);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &narrow), BARCODE_E_DOES_NOT_FIT);
    EXPECT_TRUE(DarkBox(bitmap.ToImage()).isEmpty());
    const TRect exact(0, 0, 190, 100);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &exact), BARCODE_OK);
    EXPECT_EQ(DarkBox(bitmap.ToImage()), QRect(0, 0, 190, 100));

    // A QR code's square modules need its height too: 21 modules of 2 dots.
    ASSERT_EQ(SetupLikeLabel(h.get(), btQRCode, "hello", options), BARCODE_OK);
    bitmap.Canvas->Brush->SetColor(clWhite);
    bitmap.Canvas->FillRect(TRect(0, 0, 300, 100));
    const TRect low(0, 0, 100, 41);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &low), BARCODE_E_DOES_NOT_FIT);
    const TRect enough(0, 0, 100, 42);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &enough), BARCODE_OK);
    EXPECT_EQ(DarkBox(bitmap.ToImage()), QRect(0, 0, 42, 42));

    // Without must-fit the symbol is drawn, cut off by nothing but the bitmap.
    BarcodeSetMustFit(h.get(), 0);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &low), BARCODE_OK);
}

TEST_F(BarcodeLayoutTest, ReadableLineBelowOrAboveInTheChosenFont)
{
    TBarcodeOptions options;
    options.HeightDots = 160;
    options.Size = 10;
    const TPrinted below = PrintBarcode(btCode128, "Varnimo", options);
    ASSERT_EQ(below.Draw, BARCODE_OK);
    const QImage& b = below.Image;
    const TRect& r = below.Rect;
    // Bars from the top; the line under them, within the rectangle.
    const std::string bars = Row(b, r.Top, r.Left, r.Right);
    EXPECT_EQ(bars.front(), '#');
    const int firstTextRow = FirstRowAfterBars(b, r);
    const QRect textBelow = DarkBoxInRows(b, firstTextRow, r.Bottom);
    EXPECT_GT(firstTextRow, r.Top + r.Height() / 2);
    EXPECT_LT(firstTextRow, r.Bottom);
    EXPECT_GT(DarkRows(b, firstTextRow, r.Bottom), 10);
    EXPECT_LE(textBelow.bottom(), r.Bottom - 1);

    options.TextAbove = true;
    const TPrinted above = PrintBarcode(btCode128, "Varnimo", options);
    ASSERT_EQ(above.Draw, BARCODE_OK);
    // Bars down to the bottom, and the same bars as before.
    EXPECT_EQ(Row(above.Image, r.Bottom - 1, r.Left, r.Right), bars);
    EXPECT_NE(Row(above.Image, r.Top + 2, r.Left, r.Right), bars);

    // Twice the size: twice as tall a line (measured on its ink).
    options.TextAbove = false;
    options.Size = 5;
    const TPrinted small = PrintBarcode(btCode128, "Varnimo", options);
    options.Size = 10;
    const TPrinted large = PrintBarcode(btCode128, "Varnimo", options);
    const int largeFirst = FirstRowAfterBars(large.Image, r);
    const int smallFirst = FirstRowAfterBars(small.Image, r);
    const int smallInk = DarkRows(small.Image, smallFirst, r.Bottom);
    const int largeInk = DarkRows(large.Image, largeFirst, r.Bottom);
    EXPECT_NEAR(double(largeInk) / smallInk, 2.0, 0.25);

    // No readable line: nothing but bars, as tall as the rectangle.
    options.Readable = false;
    const TPrinted none = PrintBarcode(btCode128, "Varnimo", options);
    EXPECT_EQ(DarkBox(none.Image), none.Rect.ToQRect());
    EXPECT_EQ(Row(none.Image, r.Bottom - 1, r.Left, r.Right), bars);
}

TEST_F(BarcodeLayoutTest, ReadableLineAlignsToTheSymbol)
{
    TBarcodeOptions options;
    options.HeightDots = 120;
    options.Size = 6;
    options.BarWidth = 4;
    int lefts[3], rights[3];
    for (int alignment = 0; alignment < 3; ++alignment) {
        options.Alignment = alignment;
        const TPrinted p = PrintBarcode(btCode128, "1234567890", options);
        ASSERT_EQ(p.Draw, BARCODE_OK);
        const QRect text = DarkBoxInRows(p.Image, FirstRowAfterBars(p.Image, p.Rect), p.Rect.Bottom);
        ASSERT_FALSE(text.isEmpty());
        ASSERT_LT(text.width(), p.Rect.Width() / 2);
        lefts[alignment] = text.left() - p.Rect.Left;
        rights[alignment] = p.Rect.Right - 1 - text.right();
    }
    EXPECT_LE(lefts[0], 3);              // left
    EXPECT_NEAR(lefts[1], rights[1], 4); // centre
    EXPECT_LE(rights[2], 3);             // right
    EXPECT_GT(lefts[2], lefts[1]);
    EXPECT_GT(lefts[1], lefts[0]);
}

TEST_F(BarcodeLayoutTest, ALineWiderThanTheSymbolIsSetSmaller)
{
    TBarcodeOptions options;
    options.Size = 40;
    options.HeightDots = 200;
    const TPrinted p = PrintBarcode(btEAN13, "400638133393", options);
    ASSERT_EQ(p.Draw, BARCODE_OK);
    EXPECT_TRUE(p.Rect.ToQRect().contains(DarkBox(p.Image)));
}

// The dialog's example: no module width, the symbol fills the picture's width.
TEST_F(BarcodeLayoutTest, DialogExampleFillsThePicture)
{
    TBarcodeHandlePtr h(BarcodeAlloc());
    TBarcodeOptions options;
    options.Readable = false;
    ASSERT_EQ(SetupLikeLabel(h.get(), btCode128, "Varnimo", options, true), BARCODE_OK);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(301, 120);
    const TRect client(0, 0, 301, 120);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &client), BARCODE_OK);
    EXPECT_EQ(DarkBox(bitmap.ToImage()), QRect(0, 0, 301, 120));

    // A code of more modules than the picture has pixels is still shown.
    ASSERT_EQ(SetupLikeLabel(h.get(), btCode128, AnsiString(40, 'x'), options, true), BARCODE_OK);
    ASSERT_GT(BarcodeGetCountModules(h.get()), 301);
    bitmap.Canvas->Brush->SetColor(clWhite);
    bitmap.Canvas->FillRect(client);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &client), BARCODE_OK);
    EXPECT_EQ(DarkBox(bitmap.ToImage()).left(), 0);
    // Whole pixels asked for: then it does not fit.
    BarcodeSetOptResolution(h.get(), 1);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &client), BARCODE_E_DOES_NOT_FIT);
    BarcodeSetOptResolution(h.get(), 0);

    // A square symbol fills the smaller side.
    ASSERT_EQ(SetupLikeLabel(h.get(), btQRCode, "Varnimo", options, true), BARCODE_OK);
    bitmap.Canvas->Brush->SetColor(clWhite);
    bitmap.Canvas->FillRect(client);
    EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &client), BARCODE_OK);
    const QRect qr = DarkBox(bitmap.ToImage());
    EXPECT_EQ(qr.width(), qr.height());
    EXPECT_GE(qr.height(), 120 - 120 / 21);
    EXPECT_LE(qr.height(), 120);
}

TEST_F(BarcodeLayoutTest, DrawingLeavesTheCanvasAsItWas)
{
    TBitmap bitmap;
    bitmap.SetSize(200, 100);
    TCanvas* c = bitmap.Canvas;
    c->Brush->SetColor(clRed);
    c->Pen->SetColor(clBlue);
    c->Pen->SetWidth(3);
    c->Font->SetName("DejaVu Serif");
    c->Font->SetHeight(-17);
    TBarcodeHandlePtr h(BarcodeAlloc());
    BarcodeSetType(h.get(), btCode128);
    BarcodeSetText(h.get(), "abc", 0);
    const TRect rect(0, 0, 200, 100);
    ASSERT_EQ(BarcodeDraw(h.get(), c, &rect), BARCODE_OK);
    EXPECT_EQ(c->Brush->GetColor(), clRed);
    EXPECT_EQ(c->Pen->GetColor(), clBlue);
    EXPECT_EQ(c->Pen->GetWidth(), 3);
    EXPECT_EQ(c->Font->GetName(), "DejaVu Serif");
    EXPECT_EQ(c->Font->GetHeight(), -17);
}

// A bad text: the library's code and text, nothing drawn by BarcodeDraw,
// and the crossed-out picture the label shows in its place.
TEST_F(BarcodeLayoutTest, LettersInAnEanGiveTheCrossedOutPicture)
{
    TBarcodeHandlePtr h(BarcodeAlloc());
    const BarcodeResult setup = SetupLikeLabel(h.get(), btEAN13, "40063813339A", TBarcodeOptions());
    EXPECT_EQ(setup, 0x8007000Du);
    EXPECT_EQ(BarcodeErrorText(setup), "Wrong character");

    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(320, 160);
    const TRect rect(0, 0, 320, 160);
    const BarcodeResult drawn = BarcodeDraw(h.get(), bitmap.Canvas, &rect);
    EXPECT_EQ(drawn, BARCODE_E_WRONG_CHARACTER);
    EXPECT_TRUE(DarkBox(bitmap.ToImage()).isEmpty());

    BarcodeDrawError(bitmap.Canvas, &rect, BarcodeErrorText(drawn));
    const QImage image = bitmap.ToImage();
    // Both diagonals, ten pixels wide, away from the text in the corner.
    for (int x : {40, 60, 80, 100, 120, 200, 220, 240, 260}) {
        const int y = x * 160 / 320;
        EXPECT_TRUE(IsDark(image.pixel(x, y))) << x;
        EXPECT_TRUE(IsDark(image.pixel(x, y + 3))) << x;
        EXPECT_TRUE(IsDark(image.pixel(x, 159 - y))) << x;
        EXPECT_FALSE(IsDark(image.pixel(x, y + 20))) << x;
    }
    // The text at the top left, in a font of 320 / 32 + 5 = 15 points (20 pixels).
    const QRect text = DarkBox(image.copy(0, 0, 320, 30).copy(60, 0, 260, 30));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(
        image.save(QString::fromStdString((testsupport::TestOutput() / "barcode-error.png").string())));
}

} // namespace

namespace {

// A row of modules from the widths of its elements, a bar first.
std::vector<uint8_t> ModuleRow(std::initializer_list<int> elements)
{
    std::vector<uint8_t> row;
    uint8_t dark = 1;
    for (int width : elements) {
        row.insert(row.end(), size_t(width), dark);
        dark = !dark;
    }
    return row;
}

} // namespace

// Modules of two to three pixels, as the screen shows a label at most zooms.
// Under every rule the row ends on the pixel nearest its true end. Nearest
// puts every edge on its nearest pixel; under the other rules, where they
// apply, every one-module element is drawn alike and every wider element
// but the last ends on its nearest pixel (the last one leaves room for the
// narrow ones after it). A whole number of pixels a module puts every edge
// on its place under every rule, as a printer's picture needs.
TEST(BarcodeElementEdges, FractionalModulesKeepTheWholeTrue)
{
    // Narrow and wide elements, with runs of narrow ones at both ends.
    const std::vector<uint8_t> row = ModuleRow({1, 1, 1, 2, 2, 1, 4, 1, 1, 3, 1, 1, 2, 1, 1, 1, 1, 1, 1});
    const struct {
        TEdgeRule Rule;
        double Module;
        int Narrow; // the width of every one-module element; 0: each edge on its nearest pixel
    } cases[] = {
        {TEdgeRule::Nearest, 2.5, 0},    {TEdgeRule::Nearest, 2.167, 0},  {TEdgeRule::EvenNarrow, 2.167, 2},
        {TEdgeRule::EvenNarrow, 2.1, 2}, {TEdgeRule::EvenNarrow, 2.5, 0}, {TEdgeRule::EvenNarrow, 2.833, 0},
        {TEdgeRule::TwoWidths, 2.25, 2}, {TEdgeRule::TwoWidths, 2.5, 2},  {TEdgeRule::TwoWidths, 2.917, 2},
        {TEdgeRule::EvenNarrow, 1.5, 0}, {TEdgeRule::TwoWidths, 3.5, 0},  {TEdgeRule::Nearest, 3.0, 3},
        {TEdgeRule::EvenNarrow, 2.0, 2}, {TEdgeRule::TwoWidths, 3.0, 3},
    };
    // Each element's first module and the row's end; the last wide element.
    std::vector<int> starts;
    size_t lastWide = 0;
    for (size_t c = 0; c < row.size(); ++c)
        if (c == 0 || row[c] != row[c - 1])
            starts.push_back(int(c));
    starts.push_back(int(row.size()));
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        if (starts[i + 1] - starts[i] > 1)
            lastWide = i;
    const auto nearest = [](double x) { return int(std::lround(x)); };
    for (const auto& c : cases) {
        SCOPED_TRACE("rule " + std::to_string(int(c.Rule)) + ", module " + std::to_string(c.Module));
        const std::vector<int> edges = ElementEdges(row, c.Module, c.Rule);
        ASSERT_EQ(edges.size(), starts.size());
        EXPECT_EQ(edges.front(), 0);
        EXPECT_EQ(edges.back(), nearest(double(row.size()) * c.Module));
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            const int modules = starts[i + 1] - starts[i];
            const int end = nearest(starts[i + 1] * c.Module);
            if (c.Narrow == 0)
                EXPECT_EQ(edges[i + 1], end) << "element " << i;
            else if (modules == 1)
                EXPECT_EQ(edges[i + 1] - edges[i], c.Narrow) << "element " << i;
            else if (i != lastWide)
                EXPECT_EQ(edges[i + 1], end) << "element " << i;
        }
    }
}

// A row framed by a narrow space at each end, as some symbologies' rows
// are: under the rules that draw narrow elements alike, where the first bar
// begins and where the last one ends still lie on their nearest pixels, so
// that the bars are as wide as their modules within a pixel.
TEST(BarcodeElementEdges, TheOuterBarsOfARowFramedBySpacesKeepTheirPlaces)
{
    // A space first: the row of bars and spaces below, then a last space.
    std::vector<uint8_t> row = {0};
    for (uint8_t module : ModuleRow({1, 1, 3, 1, 1, 2, 1, 1, 1}))
        row.push_back(module);
    row.push_back(0);
    const int firstBar = 1, inkEnd = int(row.size()) - 1;
    for (const auto rule : {TEdgeRule::EvenNarrow, TEdgeRule::TwoWidths})
        for (const double module : {2.1, 2.167, 2.5, 2.917, 2.998}) {
            SCOPED_TRACE("rule " + std::to_string(int(rule)) + ", module " + std::to_string(module));
            const std::vector<int> edges = ElementEdges(row, module, rule);
            ASSERT_GE(edges.size(), 3u);
            EXPECT_EQ(edges[1], std::lround(firstBar * module)) << "where the first bar begins";
            EXPECT_EQ(edges[edges.size() - 2], std::lround(inkEnd * module)) << "where the last bar ends";
            EXPECT_EQ(edges.back(), std::lround(double(row.size()) * module));
        }
}

// A symbol laid out in a printer's whole dots and shown at another scale
// (the label on the screen at a zoom) is its printed picture scaled: its ink
// as wide as the print's at that scale within a pixel, MaxiCode's hexagons
// and rings too, at every scale from a fifth of a dot a pixel to two pixels
// a dot.
TEST_F(BarcodeLayoutTest, ASymbolOnAPrintersDotsScalesWithinAPixel)
{
    const struct {
        int Type;
        const char* Text;
        int ModuleDots;
    } cases[] = {
        {btMaxiCode, "Varnimo MaxiCode", 5}, {btCodabar, "A40156B", 2},
        {btRSSLimited, "1501234567890", 1},  {btRSSExpanded, "[01]98898765432106[3103]001750", 3},
        {btCode128, "Varnimo 128", 2},
    };
    // The ink's width when drawn at scale pixels a dot (1: the print).
    const auto inkWidth = [](const auto& c, double scale) {
        TBarcodeHandlePtr h(BarcodeAlloc());
        BarcodeSetType(h.get(), c.Type);
        BarcodeSetText(h.get(), c.Text, 0);
        BarcodeSetPrintText(h.get(), 0, 0);
        BarcodeSetModulePixels(h.get(), c.ModuleDots * scale);
        BarcodeSetDotPixels(h.get(), scale);
        const int columns = BarcodeGetCountModules(h.get());
        const int width = int(std::lround(columns * c.ModuleDots * scale)) + 20;
        const int height = int(std::lround(40 * c.ModuleDots * scale)) + 20;
        TBitmap bitmap;
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(width, height);
        bitmap.Canvas->Brush->SetColor(clWhite);
        bitmap.Canvas->FillRect(TRect(0, 0, width, height));
        const TRect rect(10, 10, width - 10, height - 10);
        EXPECT_EQ(BarcodeDraw(h.get(), bitmap.Canvas, &rect), BARCODE_OK);
        bitmap.Canvas->ReleasePainter();
        return DarkBox(bitmap.ToImage()).width();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const int printed = inkWidth(c, 1.0);
        ASSERT_GT(printed, 0);
        for (int tenths = 2; tenths <= 20; ++tenths) {
            const double scale = tenths / 10.0 + 0.0167 * (tenths % 3);
            EXPECT_NEAR(inkWidth(c, scale), printed * scale, 1.0) << "at " << scale << " pixels a dot";
        }
    }
}

// Code 128 carries any byte: its readable line shows the characters the
// bytes are in the session's code page, a double-byte character as one,
// while the bars keep the bytes. The line is judged by its ink, which must
// be the ink of those characters written in the object's font.
TEST_F(BarcodeLayoutTest, TheReadableLineShowsTheCharactersOfTheCodePage)
{
    const testsupport::TAnsiPageBack pageBack;
    struct Case {
        UINT Page;
        const char16_t* Text;
    };
    const Case cases[] = {
        {1250, u"\u017Dlu\u0165ou\u010Dk\u00FD"},    // Žluťoučký
        {1251, u"\u0413\u043E\u0434\u0435\u043D 5"}, // Годен 5
        {1252, u"\u20ACuro \u00C9t\u00E9"},          // €uro Été
        {932, u"\u8868\u793A A1"},                   // 表示 A1
        {932, u"\u30BD\u30D5\u30C8\u30A1"},          // ソフトァ
        {936, u"\u4E57\u5BA2 \u4EF7"},               // 乗客 价
        {949, u"\uC720\uD1B5\uAE30\uD55C"},          // 유통기한
        {950, u"\u8A31\u529F \u50F9"},               // 許功 價
    };
    TBarcodeOptions options;
    options.HeightDots = 200;
    options.Size = 10;
    for (const Case& c : cases) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        bool lost = false;
        const AnsiString bytes = WideToMultiByte(c.Text, c.Page, &lost);
        ASSERT_FALSE(lost);
        for (int type : {btCode128, btCode128SubsetB}) {
            SCOPED_TRACE(std::to_string(c.Page) + " type " + std::to_string(type) + ": " + bytes);
            TBarcodeSymbol symbol;
            AnsiString detail;
            ASSERT_EQ(EncodeBarcodeSymbol(*FindBarcodeType(type), bytes, 8, symbol, detail, c.Page),
                      BARCODE_OK)
                << detail;
            EXPECT_EQ(symbol.Text, WideString(c.Text));

            const TPrinted p = PrintBarcode(type, bytes, options);
            ASSERT_EQ(p.Draw, BARCODE_OK) << p.Detail;
            const std::vector<TDecoded> read = DecodeBytes(p.Image, TDecoder::Zxing);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(read[0].Text, bytes);
            EXPECT_EQ(TextMismatch(ReadableLineInk(p.Image), c.Text, options.Font), 0.0);
        }
    }
}
