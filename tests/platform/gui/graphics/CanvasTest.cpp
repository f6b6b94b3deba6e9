/*
 * Checks where TCanvas puts its pixels when it draws on a 40 by 30 white QImage. This covers
 * lines, rectangles and frames, pen and copy modes, reading and writing single pixels, text
 * placement and glyph widths, font measurement, colour values, bitmap copies and draws, clipping,
 * and curved shapes compared with a picture kept as text. The canvas keeps a painter between
 * calls, so every check calls ReleasePainter first, directly or through Row, BlackCount and Ink,
 * and only then reads the image. Later tests cover TControlCanvas and its backing image, rotated
 * text, and a canvas attached to another canvas's handle.
 */
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Bitmap.h"
#include "tests/platform/gui/GraphicsTestApp.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <functional>

namespace {

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicstest::EnsureApplication();
        image = QImage(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        canvas.SetImage(&image);
        canvas.Font->SetName("DejaVu Sans");
        // A negative height gives the character height in pixels;
        // FontSizeAndHeightFollowEachOtherAt96Dpi shows -16 becoming a 16-pixel QFont.
        canvas.Font->SetHeight(-16);
        canvas.Font->SetColor(clBlack);
    }
    void TearDown() override { canvas.SetImage(nullptr); }

    // "#" for black pixels, "." for anything else, row by row.
    std::string Row(int y, int x0, int x1)
    {
        canvas.ReleasePainter();
        std::string s;
        for (int x = x0; x < x1; ++x)
            s += image.pixel(x, y) == qRgb(0, 0, 0) ? '#' : '.';
        return s;
    }
    int BlackCount()
    {
        canvas.ReleasePainter();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    }
    // Bounding box of the pixels that differ from white.
    QRect Ink()
    {
        canvas.ReleasePainter();
        return graphicstest::InkBox(image);
    }

    QImage image;
    TCanvas canvas;
};

TEST_F(CanvasTest, LineLeavesOutItsLastPixel)
{
    canvas.MoveTo(2, 1);
    canvas.LineTo(7, 1);
    // From (2, 1) to (7, 1) the line covers x 2 to 6, five pixels, and leaves the end point blank.
    // The pen still moves to (7, 1).
    EXPECT_EQ(Row(1, 0, 10), "..#####...");
    EXPECT_EQ(canvas.PenPos, TPoint(7, 1));
    // Vertical and diagonal lines too; the next segment draws the corner.
    canvas.MoveTo(3, 5);
    canvas.LineTo(3, 8);
    // From y 5 to 8, row 7 has the pixel and row 8 is left out. On the diagonal from (10, 10) to
    // (14, 14), row 13 has x 13 and row 14 stays blank.
    EXPECT_EQ(Row(7, 0, 6) + Row(8, 0, 6), "...#........");
    canvas.MoveTo(10, 10);
    canvas.LineTo(14, 14);
    EXPECT_EQ(Row(13, 10, 15) + Row(14, 10, 15), "...#......");
}

TEST_F(CanvasTest, LinesDrawnBackwardsLeaveOutTheirLastPixelToo)
{
    canvas.MoveTo(7, 1);
    canvas.LineTo(2, 1);
    // Drawn from x 7 down to 2, the line covers x 7 to 3 and leaves out 2, its own last point.
    EXPECT_EQ(Row(1, 0, 10), "...#####..");
    canvas.MoveTo(3, 8);
    canvas.LineTo(3, 5);
    // From y 8 up to 5, rows 8, 7 and 6 get the pixel and row 5 stays blank.
    EXPECT_EQ(Row(5, 0, 5) + Row(6, 0, 5) + Row(8, 0, 5), "........#....#.");
    // A closed figure with level, upright and slanted sides, clipped.
    canvas.SetClipRect(Rect(0, 10, 40, 30));
    // The clip starts at y 10, so the top side at y 8 is hidden. Rows 10 and 14 show only the left
    // side at x 20 and the right side at x 30.
    canvas.Polygon({{20, 8}, {30, 8}, {30, 14}, {24, 20}, {20, 14}});
    canvas.RemoveClip();
    EXPECT_EQ(Row(8, 18, 32), "..............");
    EXPECT_EQ(Row(10, 18, 32), "..#.........#.");
    EXPECT_EQ(Row(14, 18, 32), "..#.........#.");
}

TEST_F(CanvasTest, PolylineDrawsEveryCornerButTheLastPoint)
{
    canvas.Polyline({{1, 1}, {5, 1}, {5, 4}});
    // The first segment draws x 1 to 4. The corner (5, 1) comes from the second segment, which
    // starts there, and the final point (5, 4) is left blank.
    EXPECT_EQ(Row(1, 0, 7), ".#####.");
    EXPECT_EQ(Row(3, 0, 7), ".....#.");
    EXPECT_EQ(Row(4, 0, 7), ".......");
}

TEST_F(CanvasTest, RectanglesCoverUpToButNotIncludingRightAndBottom)
{
    canvas.Brush->SetColor(clBlack);
    // Rect(2, 2, 6, 4) fills x 2 to 5 on rows 2 and 3.
    canvas.FillRect(Rect(2, 2, 6, 4));
    EXPECT_EQ(Row(1, 0, 8) + "|" + Row(2, 0, 8) + "|" + Row(3, 0, 8) + "|" + Row(4, 0, 8),
              "........|..####..|..####..|........");

    image.fill(Qt::white);
    canvas.Brush->SetColor(clWhite);
    // The outline runs along x 1 and x 5 on rows 10 and 13, inside the right and bottom edges.
    canvas.Rectangle(1, 10, 6, 14);
    EXPECT_EQ(Row(10, 0, 8) + "|" + Row(11, 0, 8) + "|" + Row(13, 0, 8) + "|" + Row(14, 0, 8),
              ".#####..|.#...#..|.#####..|........");

    // Without a pen the fill is one pixel smaller each way.
    image.fill(Qt::white);
    canvas.Pen->SetStyle(psClear);
    canvas.Brush->SetColor(clBlack);
    canvas.Rectangle(1, 1, 5, 4);
    EXPECT_EQ(Row(1, 0, 6) + "|" + Row(2, 0, 6) + "|" + Row(3, 0, 6), ".###..|.###..|......");
}

TEST_F(CanvasTest, FrameRectUsesTheBrush)
{
    canvas.Pen->SetColor(clRed);
    canvas.Brush->SetColor(clBlack);
    canvas.FrameRect(Rect(1, 1, 5, 4));
    // The border is black, the brush colour, and never the red pen. It lies along x 1 and 4 and
    // rows 1 and 3.
    EXPECT_EQ(Row(1, 0, 6) + "|" + Row(2, 0, 6) + "|" + Row(3, 0, 6), ".####.|.#..#.|.####.");
}

TEST_F(CanvasTest, Frame3DPaintsTopLeftAndBottomRightAndShrinksTheRectangle)
{
    TRect r(0, 0, 10, 10);
    Frame3D(&canvas, r, clWhite, clBlack, 2);
    // A width of 2 moves each side of the 10 by 10 rectangle inward by 2.
    EXPECT_EQ(r, TRect(2, 2, 8, 8));
    canvas.ReleasePainter();
    EXPECT_EQ(image.pixel(0, 5), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 0), qRgb(0, 0, 0)); // top-right corner belongs to the bottom colour
    EXPECT_EQ(image.pixel(9, 9), qRgb(0, 0, 0));
    // (8, 1) lies in the second ring of the right edge, so it takes the bottom-right colour.
    EXPECT_EQ(image.pixel(8, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(0, 9), qRgb(0, 0, 0));
}

TEST_F(CanvasTest, NotXorFiguresDrawnTwiceLeaveNoTrace)
{
    // A busy background, so that any pixel drawn an uneven number of times shows.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) & 0xFF));
    const QImage before = image.copy();
    struct Figure {
        const char* name;
        int width;
        TPenStyle style;
        std::function<void(TCanvas&)> draw;
    };
    const std::vector<Figure> figures = {
        {"frame", 1, psSolid,
         [](TCanvas& c) {
             c.Polyline({{3, 3}, {3, 20}, {30, 20}, {30, 3}, {3, 3}});
         }},
        {"thick frame", 2, psSolid,
         [](TCanvas& c) {
             c.Polyline({{3, 3}, {3, 20}, {30, 20}, {30, 3}, {3, 3}});
         }},
        {"dotted band", 1, psDot,
         [](TCanvas& c) {
             c.Polyline({{1, 1}, {1, 25}, {35, 25}, {35, 1}, {1, 1}});
         }},
        {"line", 1, psSolid,
         [](TCanvas& c) {
             c.MoveTo(0, 29);
             c.LineTo(39, 0);
         }},
        {"rectangle", 1, psSolid, [](TCanvas& c) { c.Rectangle(5, 5, 25, 18); }},
        {"ellipse", 1, psSolid, [](TCanvas& c) { c.Ellipse(2, 2, 30, 25); }},
    };
    for (const Figure& f : figures) {
        canvas.Pen->SetWidth(f.width);
        canvas.Pen->SetStyle(f.style);
        canvas.Pen->SetColor(clBlue);
        canvas.Pen->SetMode(pmNotXor);
        canvas.Brush->SetStyle(bsClear);
        f.draw(canvas);
        canvas.ReleasePainter();
        // This first check makes sure the figure actually drew something, so the equality after
        // the second drawing means something.
        EXPECT_NE(image, before) << f.name << " drew nothing";
        f.draw(canvas);
        canvas.ReleasePainter();
        EXPECT_EQ(image, before) << f.name;
        // The pen mode is reset to pmCopy for each figure, so the next one starts from a copying
        // pen.
        canvas.Pen->SetMode(pmCopy);
    }
}

TEST_F(CanvasTest, PenModesCombineWithTheDestination)
{
    image.fill(QColor(0x10, 0x20, 0x30));
    canvas.Pen->SetColor(TColor(RGB(0xF0, 0x0F, 0x33)));
    const struct {
        TPenMode mode;
        QRgb expected;
    } cases[] = {
        {pmCopy, qRgb(0xF0, 0x0F, 0x33)},   {pmXor, qRgb(0xE0, 0x2F, 0x03)},
        {pmNotXor, qRgb(0x1F, 0xD0, 0xFC)}, {pmNot, qRgb(0xEF, 0xDF, 0xCF)},
        {pmMerge, qRgb(0xF0, 0x2F, 0x33)},  {pmMask, qRgb(0x10, 0x00, 0x30)},
    };
    for (const auto& c : cases) {
        image.fill(QColor(0x10, 0x20, 0x30));
        canvas.Pen->SetMode(c.mode);
        canvas.MoveTo(0, 0);
        canvas.LineTo(3, 0);
        canvas.ReleasePainter();
        // (1, 0) lies inside the line from x 0 to 3, away from its left-out end point.
        EXPECT_EQ(image.pixel(1, 0), c.expected) << int(c.mode);
    }
}

TEST_F(CanvasTest, PixelsReadAndWriteColoursAndIgnoreOutsidePoints)
{
    canvas.SetPixels(3, 4, clRed);
    EXPECT_EQ(canvas.GetPixels(3, 4), clRed);
    EXPECT_EQ(image.pixel(3, 4), qRgb(255, 0, 0));
    // Reading a point outside the image gives -1, and writing one changes nothing.
    EXPECT_EQ(canvas.GetPixels(-1, 0), -1);
    EXPECT_EQ(canvas.GetPixels(40, 0), -1);
    canvas.SetPixels(100, 100, clRed); // nothing happens
}

TEST_F(CanvasTest, TextIsPlacedByTheTopOfItsCell)
{
    canvas.Brush->SetStyle(bsClear);
    canvas.TextOut(5, 6, "X");
    const QRect ink = Ink();
    const TSize extent = canvas.TextExtent("X");
    EXPECT_GE(ink.top(), 6);
    EXPECT_LE(ink.bottom(), 6 + extent.cy);
    EXPECT_GE(ink.left(), 5);
    EXPECT_LE(ink.right(), 5 + extent.cx);
    // The y given to TextOut is the top of the text cell. After drawing, the pen moves along by
    // the text's width.
    EXPECT_EQ(canvas.PenPos, TPoint(5 + extent.cx, 6));
}

TEST_F(CanvasTest, OpaqueTextFillsItsCellWithTheBrushColour)
{
    canvas.Brush->SetColor(clRed);
    canvas.TextOut(2, 2, "i");
    canvas.ReleasePainter();
    const TSize extent = canvas.TextExtent("i");
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    // The default brush fills the whole cell. The corners (2, 2) and (2 + cx - 1, 2 + cy - 1) are
    // red, and the first pixel past the cell is white.
    EXPECT_EQ(image.pixel(2 + extent.cx - 1, 2 + extent.cy - 1), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(2 + extent.cx, 2), qRgb(255, 255, 255));
}

TEST_F(CanvasTest, GlyphWidthsAddUpToTheTextWidth)
{
    ABC abc[3];
    ASSERT_TRUE(canvas.CharABCWidths(U'A', U'C', abc));
    int sum = 0;
    for (const ABC& w : abc)
        sum += w.abcA + int(w.abcB) + w.abcC;
    EXPECT_EQ(sum, canvas.TextWidth("ABC"));
    EXPECT_GT(abc[0].abcB, 0u);
    // A character of another script takes the widths of the glyph another
    // font gives it, as wide as it is measured; one no font has (a private
    // use character) reports none.
    ABC han;
    ASSERT_TRUE(canvas.CharABCWidths(U'\u4E2D', U'\u4E2D', &han));
    EXPECT_EQ(han.abcA + int(han.abcB) + han.abcC, canvas.TextExtentOf(QString(QChar(0x4E2D))).cx);
    EXPECT_GT(han.abcB, 0u);
    ABC none;
    EXPECT_FALSE(canvas.CharABCWidths(U'\uE000', U'\uE000', &none));
}

TEST_F(CanvasTest, ExplicitAdvancesPlaceEachCharacter)
{
    canvas.Brush->SetStyle(bsClear);
    const int dx[2] = {25, 5};
    canvas.ExtTextOut(0, 0, 0, nullptr, QStringLiteral("ll"), dx);
    canvas.ReleasePainter();
    ABC l;
    ASSERT_TRUE(canvas.CharABCWidths(U'l', U'l', &l));
    // Ink of the second "l" starts 25 pixels after the first one's.
    const QRect ink = Ink();
    // dx gives each character's advance. The first l advances 25, so the ink reaches 25 + A + B -
    // 1. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(ink.left(), l.abcA, 1);
    EXPECT_NEAR(ink.right(), 25 + l.abcA + int(l.abcB) - 1, 1);
}

TEST_F(CanvasTest, FontSizeAndHeightFollowEachOtherAt96Dpi)
{
    TFont font;
    font.SetSize(8);
    // The height is minus the point size scaled by 96 / 72 and rounded. 8 points is 10.67, giving
    // -11; 10 points is 13.33, giving -13; and -16 gives back 12 points.
    EXPECT_EQ(font.GetHeight(), -11);
    font.SetSize(10);
    EXPECT_EQ(font.GetHeight(), -13);
    font.SetHeight(-16);
    EXPECT_EQ(font.GetSize(), 12);
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetStyle(fsBold | fsItalic);
    font.SetStyle(fsBold | fsItalic);
    // Setting the same style twice fires OnChange only once.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(font.ToQFont().bold());
    EXPECT_TRUE(font.ToQFont().italic());
    EXPECT_EQ(font.ToQFont().pixelSize(), 16);
}

// What a canvas measures with a font, from a canvas that has only ever had
// that font.
struct TFontMeasure {
    TSize Extent;
    TEXTMETRIC Metrics;
    // Only the extent and these six metric fields are compared; all other TEXTMETRIC fields are
    // ignored.
    bool operator==(const TFontMeasure& o) const
    {
        return Extent == o.Extent && Metrics.tmHeight == o.Metrics.tmHeight &&
               Metrics.tmAscent == o.Metrics.tmAscent && Metrics.tmAveCharWidth == o.Metrics.tmAveCharWidth &&
               Metrics.tmMaxCharWidth == o.Metrics.tmMaxCharWidth && Metrics.tmWeight == o.Metrics.tmWeight &&
               Metrics.tmItalic == o.Metrics.tmItalic;
    }
};

TFontMeasure Measure(TCanvas& canvas)
{
    return {canvas.TextExtent("Wide glyphs, 0-9"), canvas.TextMetrics()};
}

// Measures with a new canvas that has only ever held this font, so nothing from earlier measuring
// can affect the result.
TFontMeasure MeasureFresh(TFont* font)
{
    TCanvas fresh;
    fresh.Font->Assign(font);
    return Measure(fresh);
}

TEST_F(CanvasTest, MeasuringFollowsEveryChangeOfTheFont)
{
    // Canvases share what they learnt of a font; each change must still be
    // seen by the canvas that had measured with the font before.
    const TFontMeasure first = Measure(canvas);
    const struct {
        const char* Change;
        std::function<void(TFont*)> Apply;
    } changes[] = {
        {"height", [](TFont* f) { f->SetHeight(-24); }},
        {"cell height", [](TFont* f) { f->SetHeight(20); }},
        {"bold", [](TFont* f) { f->SetStyle(fsBold); }},
        {"italic", [](TFont* f) { f->SetStyle(fsItalic); }},
        {"name", [](TFont* f) { f->SetName("DejaVu Sans Mono"); }},
        {"assigned",
         [](TFont* f) {
             TFont other;
             other.SetName("DejaVu Serif");
             other.SetHeight(-9);
             f->Assign(&other);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.Change);
        // Each round first restores the starting font and checks it measures as at the start, so
        // every change is measured from the same state.
        canvas.Font->SetName("DejaVu Sans");
        canvas.Font->SetHeight(-16);
        canvas.Font->SetStyle({});
        EXPECT_TRUE(Measure(canvas) == first);
        change.Apply(canvas.Font);
        const TFontMeasure changed = Measure(canvas);
        EXPECT_TRUE(changed == MeasureFresh(canvas.Font));
        EXPECT_FALSE(changed == first);
        // FontLineHeight must agree with Qt's own line height for the changed font.
        EXPECT_EQ(FontLineHeight(*canvas.Font), QFontMetrics(canvas.Font->ToQFont()).height());
    }
    // The colour alone changes nothing measured; two canvases with
    // different fonts keep their own.
    canvas.Font->SetName("DejaVu Sans");
    canvas.Font->SetHeight(-16);
    canvas.Font->SetStyle({});
    canvas.Font->SetColor(clRed);
    EXPECT_TRUE(Measure(canvas) == first);
    TCanvas other;
    other.Font->SetName("DejaVu Sans");
    other.Font->SetHeight(-30);
    const TFontMeasure big = Measure(other);
    EXPECT_TRUE(Measure(canvas) == first);
    EXPECT_GT(big.Extent.cx, first.Extent.cx);
    EXPECT_TRUE(Measure(other) == big);
}

TEST_F(CanvasTest, ColoursAreBgrValuesAndSystemColoursResolve)
{
    // RGB puts red in the low byte, so (12, 34, 56) packs to 0x563412. clNavy, 0x800000, is blue
    // 128.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(ColorToRGB(clNavy), 0x800000u);
    EXPECT_EQ(ToQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    // System colours are negative values that GetSysColor resolves. IdentToColor reads both names
    // and $-prefixed hex.
    EXPECT_LT(clBtnFace, 0);
    TColor c = 0;
    EXPECT_TRUE(IdentToColor("clCream", c));
    EXPECT_EQ(c, clCream);
    EXPECT_TRUE(IdentToColor("$00FF953D", c));
    EXPECT_EQ(c, 0xFF953D);
    EXPECT_STREQ(ColorToIdent(clBtnShadow), "clBtnShadow");
}

TEST_F(CanvasTest, CopyRectWithInvertingModeTwiceRestores)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 5, y * 7, 99));
    const QImage before = image.copy();
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(8, 6);
    source.Canvas->Brush->SetColor(TColor(RGB(0x55, 0xAA, 0x0F)));
    source.Canvas->FillRect(Rect(0, 0, 8, 6));
    canvas.CopyMode = cmSrcInvert;
    canvas.CopyRect(Rect(4, 4, 20, 16), source.Canvas, Rect(0, 0, 8, 6));
    canvas.ReleasePainter();
    // Pixel (5, 5) was (25, 35, 99), and cmSrcInvert XORs it with the source (55, AA, 0F). Doing
    // the same copy a second time restores the image.
    EXPECT_EQ(image.pixel(5, 5), qRgb((25) ^ 0x55, (35) ^ 0xAA, 99 ^ 0x0F));
    canvas.CopyRect(Rect(4, 4, 20, 16), source.Canvas, Rect(0, 0, 8, 6));
    canvas.ReleasePainter();
    EXPECT_EQ(image, before);
}

TEST_F(CanvasTest, BrushCopyPaintsTheKeyColourWithTheBrushOrLeavesIt)
{
    TBitmap cell;
    cell.SetSize(4, 1);
    cell.Canvas->SetPixels(0, 0, clBlack);
    cell.Canvas->SetPixels(1, 0, clRed);
    cell.Canvas->SetPixels(2, 0, clBlack);
    cell.Canvas->SetPixels(3, 0, clLime);
    image.fill(QColor(0, 0, 255));
    canvas.Brush->SetStyle(bsClear);
    canvas.BrushCopy(Rect(0, 0, 4, 1), &cell, Rect(0, 0, 4, 1), clBlack);
    canvas.ReleasePainter();
    // Black is the key colour. With a clear brush, key pixels leave the blue destination as it
    // was, and all other pixels are copied.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 255, 0));
    canvas.Brush->SetColor(clYellow);
    canvas.BrushCopy(Rect(0, 1, 4, 2), &cell, Rect(0, 0, 4, 1), clBlack);
    canvas.ReleasePainter();
    // After the brush is given a colour, the key pixels take that colour: (2, 0) of the cell is
    // black, so (2, 1) becomes yellow.
    EXPECT_EQ(image.pixel(2, 1), qRgb(255, 255, 0));
}

TEST_F(CanvasTest, BrushCopyToANegativeSizeMirrorsTheCopy)
{
    TBitmap cell;
    cell.SetSize(3, 2);
    cell.Canvas->Brush->SetColor(clBlack);
    cell.Canvas->FillRect(Rect(0, 0, 3, 2));
    cell.Canvas->SetPixels(0, 0, clRed);
    cell.Canvas->SetPixels(2, 1, clLime);
    image.fill(QColor(0, 0, 255));
    canvas.Brush->SetStyle(bsClear);
    // Width -3 from x = 13: the columns 10 to 12, right to left.
    canvas.BrushCopy(Rect(13, 0, 10, 2), &cell, Rect(0, 0, 3, 2), clBlack);
    canvas.ReleasePainter();
    EXPECT_EQ(image.pixel(12, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(10, 1), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(11, 0), qRgb(0, 0, 255)) << "the key colour stays out";
    // Height -2 from y = 7: the rows 5 and 6, bottom to top.
    canvas.BrushCopy(Rect(20, 7, 23, 5), &cell, Rect(0, 0, 3, 2), clBlack);
    canvas.ReleasePainter();
    EXPECT_EQ(image.pixel(20, 6), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(22, 5), qRgb(0, 255, 0));
}

TEST_F(CanvasTest, TransparentBitmapLeavesItsKeyColourOut)
{
    TBitmap bmp;
    bmp.SetSize(3, 2);
    bmp.Canvas->Brush->SetColor(clFuchsia);
    bmp.Canvas->FillRect(Rect(0, 0, 3, 2));
    bmp.Canvas->SetPixels(1, 0, clBlack);
    bmp.SetTransparent(true);
    // The key colour, masked to 24 bits, is fuchsia, the colour that fills the bitmap.
    EXPECT_EQ(bmp.GetTransparentColor() & 0xFFFFFF, clFuchsia);
    canvas.Draw(10, 10, &bmp);
    canvas.ReleasePainter();
    // (10, 10) gets the bitmap's fuchsia pixel (0, 0), which is left out, so the white below
    // stays.
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(11, 10), qRgb(0, 0, 0));
    bmp.SetTransparent(false);
    canvas.Draw(10, 10, &bmp);
    canvas.ReleasePainter();
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 255));
}

// Where a bitmap drawn with Draw at (X, Y) must leave each pixel: its own
// pixel inside the bitmap, the clip and the surface, the old one elsewhere.
QImage ExpectedDraw(const QImage& before, const QImage& pixels, int X, int Y, const QRect& clip)
{
    QImage expected = before.copy();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (clip.contains(x, y) && QRect(X, Y, pixels.width(), pixels.height()).contains(x, y))
                expected.setPixel(x, y, pixels.pixel(x - X, y - Y));
    return expected;
}

// A canvas whose painter is left as other drawing might leave it: turned,
// blending another way, smoothing, clipped by hand.
struct TurnedCanvas : TCanvas {
    // Opens a painter if there is none. It then rotates by 30 degrees on odd rounds, switches to
    // XOR composition unless the round is a multiple of 3, turns smooth scaling on every fourth
    // round, and clips to 5 by 5. Draw must give the same pixels whatever this leaves behind.
    void LeavePainterTurned(int round)
    {
        if (!ActivePainter)
            ActivePainter = OpenPainter();
        ActivePainter->rotate(round % 2 ? 30 : 0);
        ActivePainter->setCompositionMode(round % 3 ? QPainter::RasterOp_SourceXorDestination
                                                    : QPainter::CompositionMode_SourceOver);
        ActivePainter->setRenderHint(QPainter::SmoothPixmapTransform, round % 4 == 0);
        ActivePainter->setClipRect(QRect(0, 0, 5, 5));
    }
};

TEST(CanvasDrawTest, DrawCopiesABitmapsPixelsWhateverCameBefore)
{
    // Every stored format, at places half outside the surface, with and
    // without a clip, after drawing that left its own state on the painter.
    graphicstest::EnsureApplication();
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 5, y * 7, 99));
    TurnedCanvas canvas;
    canvas.SetImage(&image);
    int round = 0;
    for (TPixelFormat format : {pf32bit, pfDevice, pf24bit, pf8bit, pf1bit}) {
        TBitmap bmp;
        bmp.SetPixelFormat(format);
        bmp.SetSize(9, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 9; ++x)
                bmp.Canvas->SetPixels(x, y, TColor(RGB(x * 28, y * 36, (x + y) % 2 ? 255 : 0)));
        // (-4, -3) hangs over the top-left corner of the image and (35, 26) over the bottom-right.
        for (const QPoint at : {QPoint(3, 2), QPoint(-4, -3), QPoint(35, 26), QPoint(0, 0)}) {
            for (bool clipped : {false, true}) {
                SCOPED_TRACE(testing::Message() << "format " << format << " at " << at.x() << "," << at.y()
                                                << (clipped ? " clipped" : ""));
                canvas.RemoveClip();
                if (clipped)
                    canvas.SetClipRect(Rect(2, 1, 20, 12));
                // The painter is released so that before includes all earlier drawing.
                // LeavePainterTurned then opens a fresh painter and leaves it in one of these
                // states.
                canvas.ReleasePainter();
                const QImage before = image.copy();
                canvas.LeavePainterTurned(round++);
                canvas.Draw(at.x(), at.y(), &bmp);
                canvas.ReleasePainter();
                // Rect takes left, top, right and bottom, so (2, 1, 20, 12) is QRect(2, 1, 18, 11)
                // in x, y, width and height.
                const QRect clip = clipped ? QRect(2, 1, 18, 11) : image.rect();
                ASSERT_EQ(image, ExpectedDraw(before, bmp.ToImage(), at.x(), at.y(), clip));
            }
        }
    }
    canvas.SetImage(nullptr);
}

TEST_F(CanvasTest, StretchedMirroredAndOverhangingCopiesTakeEachSourcePixel)
{
    TBitmap source;
    source.SetSize(3, 2);
    const TColor colours[2][3] = {{clRed, clLime, clBlue}, {clYellow, clAqua, clFuchsia}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            source.Canvas->SetPixels(x, y, colours[y][x]);
    auto rgb = [&](int x, int y) { return ToQColor(colours[y][x]).rgb(); };
    canvas.CopyMode = cmSrcCopy;
    // Twice the size: each source pixel becomes a 2 x 2 block.
    canvas.CopyRect(Rect(10, 10, 16, 14), source.Canvas, Rect(0, 0, 3, 2));
    // Right to left: the columns in the opposite order.
    canvas.CopyRect(Rect(26, 20, 20, 22), source.Canvas, Rect(0, 0, 3, 2));
    // Two columns beyond the source's right edge read as black.
    canvas.CopyRect(Rect(0, 20, 4, 22), source.Canvas, Rect(1, 0, 5, 2));
    canvas.ReleasePainter();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image.pixel(10 + x, 10 + y), rgb(x / 2, y / 2)) << x << "," << y;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(image.pixel(20 + x, 20 + y), rgb(2 - x / 2, y)) << x << "," << y;
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, 20 + y), x < 2 ? rgb(x + 1, y) : qRgb(0, 0, 0)) << x << "," << y;
    }
}

TEST_F(CanvasTest, ABitmapDrawnOntoItselfMovesItsOwnPixels)
{
    TBitmap bmp;
    bmp.SetSize(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            bmp.Canvas->SetPixels(x, y, TColor(RGB(x * 20, y * 25, 7)));
    const QImage before = bmp.ToImage();
    bmp.Canvas->Draw(3, 2, &bmp);
    bmp.Canvas->ReleasePainter();
    // The expected picture is built from the snapshot, so the copy must read the old pixels. A
    // copy shifted by (3, 2) that read pixels it had already written would repeat them.
    EXPECT_EQ(bmp.ToImage(), ExpectedDraw(before, before, 3, 2, before.rect()));
}

TEST_F(CanvasTest, DrawingOutsideAPaintEventTellsTheOwner)
{
    int changes = 0;
    canvas.OnChange = [&](TObject*) { ++changes; };
    canvas.FillRect(Rect(0, 0, 2, 2));
    canvas.TextOut(0, 0, "a");
    // Each drawing call made outside a paint event fires OnChange once, so two calls give 2.
    EXPECT_EQ(changes, 2);
}

TEST_F(CanvasTest, ClipRectLimitsDrawing)
{
    canvas.SetClipRect(Rect(0, 0, 5, 5));
    canvas.Brush->SetColor(clBlack);
    canvas.FillRect(Rect(0, 0, 10, 10));
    // Only the 5 by 5 clip is filled, which makes 25 black pixels. After RemoveClip the clip
    // rectangle is the whole image again.
    EXPECT_EQ(BlackCount(), 25);
    EXPECT_EQ(canvas.GetClipRect(), Rect(0, 0, 5, 5));
    canvas.RemoveClip();
    EXPECT_EQ(canvas.GetClipRect(), Rect(0, 0, 40, 30));
}

} // namespace

#include "platform/gui/controls/ControlCanvas.h"

#include <QPainter>

namespace {

TEST(ControlCanvasTest, DrawingLandsInTheBackingImageAndReachesTheWidget)
{
    graphicstest::EnsureApplication();
    TControlCanvas canvas;
    canvas.SetSize(20, 10, clWhite);
    int repaints = 0;
    canvas.OnChange = [&](TObject*) { ++repaints; };
    canvas.Brush->SetColor(clRed);
    canvas.FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(repaints, 1);
    // Growing the canvas keeps what was drawn and fills the new area with the colour given.
    canvas.SetSize(30, 10, clWhite); // keeps what was drawn
    EXPECT_EQ(canvas.GetPixels(2, 2), clRed);
    EXPECT_EQ(canvas.GetPixels(25, 2), clWhite);

    QImage screen(30, 10, QImage::Format_RGB32);
    screen.fill(Qt::black);
    QPainter p(&screen);
    // PaintTo copies only the rectangle given, so x 15, outside it, stays black.
    canvas.PaintTo(p, QRect(0, 0, 10, 10));
    p.end();
    EXPECT_EQ(screen.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(screen.pixel(7, 2), qRgb(255, 255, 255));
    EXPECT_EQ(screen.pixel(15, 2), qRgb(0, 0, 0)); // outside the area painted
}

TEST(RotatedTextTest, EscapementTurnsTheLineAnticlockwise)
{
    graphicstest::EnsureApplication();
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas;
    canvas.SetImage(&image);
    canvas.Font->SetName("DejaVu Sans");
    canvas.Font->SetHeight(-14);
    canvas.Font->SetColor(clBlack);
    canvas.Brush->SetStyle(bsClear);
    // Orientation is in tenths of a degree, so 900 turns the text a quarter turn.
    canvas.Font->SetOrientation(900);
    canvas.TextOut(20, 70, "WWWWW");
    canvas.ReleasePainter();
    // Turned a quarter anticlockwise about (20, 70): the line runs upwards,
    // its cell to the right of x = 20.
    const QRect ink = graphicstest::InkBox(image);
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_LE(ink.bottom(), 70);
    EXPECT_GE(ink.left(), 20);
    // The ink reaches at least four W widths above the starting point.
    EXPECT_LE(ink.top(), 70 - canvas.TextWidth("WWWW"));
}

} // namespace

namespace {

TEST(CanvasHandleTest, AnAttachedDeviceContextReceivesTheDrawing)
{
    graphicstest::EnsureApplication();
    TControlCanvas window;
    window.SetSize(10, 10, clWhite);
    TCanvas control;
    EXPECT_FALSE(control.HandleAllocated());
    control.SetHandle(window.GetHandle());
    // The handle is the window canvas itself. The control canvas draws into it until it is
    // detached with null, and the pixels stay after detaching.
    EXPECT_EQ(control.GetHandle(), &window);
    control.Brush->SetColor(clRed);
    control.FillRect(Rect(0, 0, 3, 3));
    window.SetPixels(5, 5, clBlue);
    control.SetHandle(nullptr);
    EXPECT_FALSE(control.HandleAllocated());
    EXPECT_EQ(window.GetPixels(1, 1), clRed);
    EXPECT_EQ(window.GetPixels(5, 5), clBlue);
}

} // namespace

#include <QFile>

namespace {

// Curved shapes: their pixels are the behaviour, so they are compared with a
// small picture kept as text. Set VARNIMO_REGENERATE_GOLDEN=1 to write it
// anew after a deliberate change, and look at the result before committing.
TEST(ShapeGoldenTest, CurvedShapesKeepTheirPixels)
{
    graphicstest::EnsureApplication();
    QImage image(40, 14, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas;
    canvas.SetImage(&image);
    canvas.Brush->SetStyle(bsClear);
    canvas.Ellipse(0, 0, 9, 7);
    canvas.RoundRect(10, 0, 19, 7, 4, 4);
    canvas.Arc(20, 0, 29, 7, 29, 3, 20, 3);
    canvas.Pie(30, 0, 39, 7, 39, 3, 34, 0);
    canvas.Brush->SetStyle(bsSolid);
    canvas.Brush->SetColor(clBlack);
    canvas.Chord(0, 7, 9, 14, 0, 10, 9, 10);
    canvas.Ellipse(10, 7, 19, 14);
    canvas.Polygon({{20, 8}, {28, 8}, {24, 13}});
    canvas.ReleasePainter();
    canvas.SetImage(nullptr);

    std::string picture;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            picture += image.pixel(x, y) == qRgb(255, 255, 255) ? '.' : '#';
        picture += '\n';
    }
    // Every shape stays inside its box, right and bottom edges excluded.
    const QRect ellipse = graphicstest::InkBox(image.copy(0, 0, 10, 7));
    // QRect(0, 0, 9, 7) is 9 wide and 7 high, so it covers x 0 to 8 and y 0 to 6, the same as
    // Ellipse(0, 0, 9, 7) without its right and bottom edges.
    EXPECT_EQ(ellipse, QRect(0, 0, 9, 7));

    const QString path =
        QString::fromStdString(testsupport::SourcePath("tests/platform/gui/data/shapes.golden.txt"));
    // When regenerating, the file is written and then read back, so that run always passes.
    if (qEnvironmentVariableIsSet("VARNIMO_REGENERATE_GOLDEN")) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(picture.c_str());
    }
    QFile golden(path);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "missing " << path.toStdString();
    EXPECT_EQ(picture, golden.readAll().toStdString());
}

} // namespace
