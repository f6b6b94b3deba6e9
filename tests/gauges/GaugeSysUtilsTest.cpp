// The gauges' arithmetic, colour, frame, gradient and format routines.
#include "tests/platform/gui/GraphicsTestApp.h"

#include "gauges/GaugeSysUtils.h"
#include "platform/gui/graphics/Bitmap.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Fixture for the free drawing and arithmetic routines. Each test draws on its own bitmaps, and
// the application is set up first.
class GaugeSysUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { graphicstest::EnsureApplication(); }
    // A white bitmap to draw on.
    static std::unique_ptr<TBitmap> Sheet(int w, int h)
    {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf32bit);
        ClearBitmapCanvas(TRect(0, 0, w, h), b.get(), clWhite);
        return b;
    }
};

TEST_F(GaugeSysUtilsTest, PercentagesTruncateTowardZeroAndNeverDivideByZero)
{
    // A function pointer per row lets SolveForX, SolveForY and Percent share one table of inputs
    // and expected results.
    struct Row {
        int (*f)(int, int);
        int a, b, expected;
    };
    // SolveForX(50, 7) is half of 7, 3.5, truncated to 3, and -3 for -50. SolveForY(3, 8) is 37.5
    // percent cut to 37. A zero divisor gives 0, and the INT_MAX rows must come out whole.
    const Row rows[] = {
        {SolveForX, 50, 7, 3},   {SolveForX, -50, 7, -3},
        {SolveForX, 60, 20, 12}, {SolveForX, 100, 2147483647, 2147483647},
        {SolveForY, 7, 0, 0},    {SolveForY, 3, 8, 37},
        {SolveForY, -3, 8, -37}, {SolveForY, 2147483647, 2147483647, 100},
        {Percent, 1, 3, 33},     {Percent, 5, 0, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.f(r.a, r.b), r.expected) << r.a << ", " << r.b;
}

TEST_F(GaugeSysUtilsTest, AdjustColorSaturatesAt254And1)
{
    // Each channel moves by the delta and is held to 1..254: 250 + 10 stops at 254 and 10 - 20
    // stops at 1, while 128 moves freely.
    EXPECT_EQ(AdjustColor(TColor(RGB(250, 10, 128)), 10), TColor(RGB(254, 20, 138)));
    EXPECT_EQ(AdjustColor(TColor(RGB(250, 10, 128)), -20), TColor(RGB(230, 1, 108)));
}

TEST_F(GaugeSysUtilsTest, GetStrParamTakesTheTextUpToTheDelimiter)
{
    // GetStrParam returns the text before the first delimiter and strips that text and the
    // delimiter from its argument. Without a delimiter it returns everything and empties the
    // argument.
    AnsiString s = "a;b;c";
    EXPECT_EQ(GetStrParam(s, ";"), "a");
    EXPECT_EQ(s, "b;c");
    s = "abc";
    EXPECT_EQ(GetStrParam(s, ";"), "abc");
    EXPECT_EQ(s, "");
}

TEST_F(GaugeSysUtilsTest, AFrameLeavesTheRectangleInsideItAndColoursItsSides)
{
    auto sheet = Sheet(10, 10);
    TRect r(0, 0, 10, 10);
    // DrawFrame3D shrinks r in place by the frame width, 2 on each side. The left and top lines
    // take the first colour and the right and bottom lines the second, and the bottom line covers
    // the bottom-left corner.
    DrawFrame3D(sheet->Canvas, r, clRed, clBlue, 2);
    EXPECT_EQ(r, TRect(2, 2, 8, 8));
    TCanvas* c = sheet->Canvas;
    EXPECT_EQ(c->GetPixels(0, 5), clRed);
    EXPECT_EQ(c->GetPixels(5, 0), clRed);
    EXPECT_EQ(c->GetPixels(9, 5), clBlue);
    EXPECT_EQ(c->GetPixels(5, 9), clBlue);
    EXPECT_EQ(c->GetPixels(0, 9), clBlue) << "the bottom line runs to the left edge";
    EXPECT_EQ(c->GetPixels(5, 5), clWhite);

    auto outline = Sheet(10, 10);
    TRect o(0, 0, 10, 10);
    DrawOutline3D(outline->Canvas, o, clRed, clBlue, 1);
    EXPECT_EQ(outline->Canvas->GetPixels(0, 9), clRed) << "an outline keeps the corner in the top colour";
}

TEST_F(GaugeSysUtilsTest, ACircleShapeIsCentredInItsArea)
{
    auto sheet = Sheet(40, 20);
    sheet->Canvas->Brush->SetColor(clRed);
    sheet->Canvas->Pen->SetColor(clRed);
    DrawShape(sheet->Canvas, stCircle, 0, 0, 40, 20);
    const QRect box = graphicstest::InkBox(sheet->ToImage());
    // A 20-pixel circle in a 40 by 20 area starts at x 10, which is (40 - 20) / 2.
    EXPECT_EQ(box, QRect(10, 0, 20, 20));
}

TEST_F(GaugeSysUtilsTest, ADitherPatternAlternatesItsColours)
{
    // The test owns the returned bitmap. Its pixels alternate along a row and shift by one on the
    // next row.
    std::unique_ptr<TBitmap> dither(CreateDitherPattern(clBlack, clWhite));
    EXPECT_EQ(dither->GetWidth(), 8);
    EXPECT_EQ(dither->Canvas->GetPixels(0, 0), clBlack);
    EXPECT_EQ(dither->Canvas->GetPixels(1, 0), clWhite);
    EXPECT_EQ(dither->Canvas->GetPixels(1, 1), clBlack);
}

TEST_F(GaugeSysUtilsTest, GradientsRunFromStartToEndAndStayInsideTheirRectangle)
{
    // Style 2 over 10 columns with step 1: eleven bands, the last in the end colour.
    auto sheet = Sheet(20, 4);
    DrawGradientExt(sheet->Canvas, TRect(0, 0, 10, 4), clBlack, TColor(RGB(100, 0, 0)), 2, 1);
    std::set<TColor> seen;
    for (int x = 0; x < 10; ++x)
        seen.insert(sheet->Canvas->GetPixels(x, 1));
    // Black to red 100 in steps of 10 gives columns 0 to 9 ten distinct reds, with column 9 at 90.
    // The eleventh band, in the full end colour, would fall at column 10 and must not be drawn.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(sheet->Canvas->GetPixels(0, 0), clBlack);
    EXPECT_EQ(sheet->Canvas->GetPixels(9, 0), TColor(RGB(90, 0, 0)));
    EXPECT_EQ(sheet->Canvas->GetPixels(10, 0), clWhite) << "the band at the end stays inside";

    // Every style, including the diagonal ones, on a rectangle away from the origin.
    for (int style = 1; style <= 6; ++style) {
        auto s = Sheet(60, 60);
        // For each style the ink box must equal the 20 by 20 rectangle exactly, so no band spills
        // past it or falls short of it.
        DrawGradientExt(s->Canvas, TRect(20, 20, 40, 40), clRed, clBlue, style, 3);
        EXPECT_EQ(graphicstest::InkBox(s->ToImage()), QRect(20, 20, 20, 20)) << "style " << style;
    }
    auto g = Sheet(30, 30);
    DrawGradient(g->Canvas, TRect(5, 5, 25, 25), clRed, clBlue, 0, 7);
    EXPECT_EQ(graphicstest::InkBox(g->ToImage()), QRect(5, 5, 20, 20));
    // Row 5, the rectangle's first row, shows the start colour at x 10.
    EXPECT_EQ(g->Canvas->GetPixels(10, 5), clRed);
}

TEST_F(GaugeSysUtilsTest, AMirroredGradientHasTheStartColourAtBothEdges)
{
    auto sheet = Sheet(21, 2);
    // Style 6 runs black to white and back: over 21 columns it puts black at 0 and 20 and white at
    // the middle, 10.
    DrawGradientExt(sheet->Canvas, TRect(0, 0, 21, 2), clBlack, clWhite, 6, 1);
    EXPECT_EQ(sheet->Canvas->GetPixels(0, 0), clBlack);
    EXPECT_EQ(sheet->Canvas->GetPixels(20, 0), clBlack);
    EXPECT_EQ(sheet->Canvas->GetPixels(10, 0), clWhite);
}

TEST_F(GaugeSysUtilsTest, AnImageBesideACaptionIsLaidOutByMarginAndSpacing)
{
    auto sheet = Sheet(10, 10);
    TPoint glyph;
    TRect text;
    // No caption: the image alone is centred.
    CalcImageTextLayout(sheet->Canvas, TRect(0, 0, 40, 20), TPoint(0, 0), "", GaugeLayoutImageLeft, -1, 5,
                        TPoint(10, 8), glyph, text);
    // With an empty caption the 10 by 8 image is centred: (40 - 10) / 2 = 15 and (20 - 8) / 2 = 6.
    EXPECT_EQ(glyph, TPoint(15, 6));
    CalcImageTextLayout(sheet->Canvas, TRect(100, 0, 200, 20), TPoint(0, 0), "Go", GaugeLayoutImageLeft, 3, 4,
                        TPoint(10, 8), glyph, text);
    // Image on the left: x = 100 + margin 3 = 103, and the text starts after the image and the
    // spacing, 103 + 10 + 4 = 117.
    EXPECT_EQ(glyph.X, 103);
    EXPECT_EQ(text.Left, 117);
    CalcImageTextLayout(sheet->Canvas, TRect(0, 0, 100, 20), TPoint(0, 0), "Go", GaugeLayoutImageRight, 3, 4,
                        TPoint(10, 8), glyph, text);
    // Image on the right mirrors this: 100 - 3 - 10 = 87, and the text ends the spacing of 4
    // before the image, at 83.
    EXPECT_EQ(glyph.X, 87);
    EXPECT_EQ(text.Right, 83);
}

TEST_F(GaugeSysUtilsTest, FormatsFromPropertiesFillOnlyTheirOneArgument)
{
    struct Row {
        const char* format;
        const char* expected;
    };
    // Only s conversions, plain or as %0:s, take the one string, and both %s in "%s %s" get it.
    // Width and left alignment apply and %% becomes %. Other conversions, argument index 1, a star
    // width and a dangling % stay as written.
    const Row strings[] = {
        {"%s", "12.5"},
        {"%s V", "12.5 V"},
        {"[%6s]", "[  12.5]"},
        {"%-6s|", "12.5  |"},
        {"%%%s", "%12.5"},
        {"%d", "%d"},
        {"%s %s", "12.5 12.5"},
        {"%n%p%x", "%n%p%x"},
        {"%0:s", "12.5"},
        {"%1:s", "%1:s"},
        {"%", "%"},
        {"%.", "%."},
        {"%*s", "%*s"},
        {"no specifier", "no specifier"},
    };
    for (const Row& r : strings)
        EXPECT_EQ(FormatTextWith(r.format, AnsiString("12.5")), r.expected) << r.format;
    // A huge width is limited, not honoured.
    EXPECT_LE(FormatTextWith("%999999999s", AnsiString("x")).size(), 64u);
    // The integer overload fills d and x conversions, honours precision, prints hex in upper case
    // and leaves %s as written.
    EXPECT_EQ(FormatTextWith("%d%%", 42), "42%");
    EXPECT_EQ(FormatTextWith("%.3d", 7), "007");
    EXPECT_EQ(FormatTextWith("%s", 7), "%s");
    EXPECT_EQ(FormatTextWith("%x", 255), "FF");
}

} // namespace
