#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Gdi.h"
#include "tests/platform/gui/GraphicsTestApp.h"

#include <gtest/gtest.h>

namespace {

class DrawTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicstest::EnsureApplication();
        image = QImage(200, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        canvas.SetImage(&image);
        canvas.Font->SetName("DejaVu Sans");
        canvas.Font->SetHeight(-13);
        canvas.Font->SetColor(clBlack);
        canvas.Brush->SetStyle(bsClear);
        h = canvas.TextHeight("X");
    }
    void TearDown() override { canvas.SetImage(nullptr); }

    TRect Calc(const char* text, unsigned flags, int width = 0)
    {
        TRect r(10, 20, 10 + width, 20);
        DrawTextA(&canvas, text, -1, &r, flags | DT_CALCRECT);
        return r;
    }
    QRect Ink()
    {
        canvas.ReleasePainter();
        return graphicstest::InkBox(image);
    }

    QImage image;
    TCanvas canvas;
    int h = 0;
};

TEST_F(DrawTextTest, MeasuringGivesTheTextRectangle)
{
    const int ave = canvas.TextMetrics().tmAveCharWidth;
    const struct {
        const char* text;
        unsigned flags;
        int width; // of the box given
        int expectWidth, expectLines;
    } cases[] = {
        {"Hello", DT_SINGLELINE, 0, canvas.TextWidth("Hello"), 1},
        {"&File", 0, 0, canvas.TextWidth("File"), 1},
        {"&File", DT_NOPREFIX, 0, canvas.TextWidth("&File"), 1},
        {"Fish && chips", 0, 0, canvas.TextWidth("Fish & chips"), 1},
        {"one\r\ntwo\nthree", 0, 0, canvas.TextWidth("three"), 3},
        {"one\r\ntwo", DT_SINGLELINE, 0, canvas.TextWidth("onetwo"), 1},
        {"aaa bbb ccc", DT_WORDBREAK, canvas.TextWidth("aaa bbb") + 1, canvas.TextWidth("aaa bbb"), 2},
        {"aaa bbb ccc", DT_WORDBREAK, 1, canvas.TextWidth("aaa"), 3},
        {"aaa bbb ccc", DT_WORDBREAK | DT_SINGLELINE, 1, canvas.TextWidth("aaa bbb ccc"), 1},
        {"a\tb", DT_EXPANDTABS, 0, 8 * ave + canvas.TextWidth("b"), 1},
        {"", 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const TRect r = Calc(c.text, c.flags, c.width);
        EXPECT_EQ(r.Left, 10) << c.text;
        EXPECT_EQ(r.Top, 20) << c.text;
        EXPECT_EQ(r.Width(), c.expectWidth) << c.text << " flags " << c.flags;
        EXPECT_EQ(r.Height(), c.expectLines * h) << c.text << " flags " << c.flags;
    }
}

// Chinese and Japanese put no blanks between words: a line ends between two
// of their characters (never before a closing mark); Korean, written with
// blanks, keeps its words whole as Latin text does.
TEST_F(DrawTextTest, TextWithoutBlanksBreaksBetweenItsCharacters)
{
    const struct {
        const char16_t* text;
        const char16_t* room;   // the box is as wide as this text
        const char16_t* widest; // the widest line
        int expectLines;
    } cases[] = {
        {u"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E", u"\u65E5\u672C\u8A9E",
         u"\u65E5\u672C\u8A9E", 3},
        {u"\u4FDD\u7BA1\u3055\u308C\u3001ini", u"\u4FDD\u7BA1\u3055\u308C\u3001",
         u"\u4FDD\u7BA1\u3055\u308C\u3001", 2},
        {u"\u4FDD\u7BA1\u3055\u308C\u3001", u"\u4FDD\u7BA1\u3055\u308C", u"\u4FDD\u7BA1\u3055", 2},
        {u"\uC554\uD638\uB294 \uC800\uC7A5\uC18C", u"\uC554\uD638\uB294 \uC800", u"\uC800\uC7A5\uC18C", 2},
    };
    for (const auto& c : cases) {
        const int room = canvas.TextExtentW(c.room).cx + 1;
        TRect r(0, 0, room, 0);
        canvas.DrawTextW(c.text, r, DT_WORDBREAK | DT_CALCRECT);
        const std::string text = QString::fromStdU16String(c.text).toStdString();
        EXPECT_EQ(r.Width(), canvas.TextExtentW(c.widest).cx) << text;
        EXPECT_EQ(r.Height(), c.expectLines * h) << text;
    }
}

TEST_F(DrawTextTest, AlignmentPlacesTheLineInTheRectangle)
{
    const TRect box(20, 10, 180, 60);
    const int w = canvas.TextWidth("Mid");
    const struct {
        unsigned flags;
        int left, top; // expected text cell origin
    } cases[] = {
        {DT_LEFT | DT_SINGLELINE, 20, 10},
        {DT_CENTER | DT_SINGLELINE, 20 + (160 - w) / 2, 10},
        {DT_RIGHT | DT_SINGLELINE, 180 - w, 10},
        {DT_VCENTER | DT_SINGLELINE, 20, 10 + (50 - h) / 2},
        {DT_BOTTOM | DT_SINGLELINE | DT_RIGHT, 180 - w, 60 - h},
        {DT_VCENTER, 20, 10}, // only single lines are centred vertically
    };
    for (const auto& c : cases) {
        image.fill(Qt::white);
        TRect r = box;
        DrawTextA(&canvas, "Mid", -1, &r, c.flags);
        const QRect ink = Ink();
        image.fill(Qt::white);
        canvas.TextOut(c.left, c.top, "Mid");
        EXPECT_EQ(ink, Ink()) << "flags " << c.flags;
    }
}

TEST_F(DrawTextTest, PrefixUnderlinesTheMarkedCharacterUnlessHidden)
{
    TRect r(10, 10, 190, 70);
    DrawTextA(&canvas, "File", -1, &r, DT_SINGLELINE);
    const QRect plain = Ink();
    image.fill(Qt::white);
    DrawTextA(&canvas, "&File", -1, &r, DT_SINGLELINE);
    const QRect marked = Ink();
    EXPECT_GT(marked.bottom(), plain.bottom());
    EXPECT_LE(marked.right(), plain.right()); // only under the "F"
    image.fill(Qt::white);
    DrawTextA(&canvas, "&File", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
    EXPECT_EQ(Ink(), plain);
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessNoClip)
{
    TRect r(10, 10, 20, 30);
    DrawTextA(&canvas, "Wide text here", -1, &r, DT_SINGLELINE);
    EXPECT_LE(Ink().right(), 19);
    image.fill(Qt::white);
    DrawTextA(&canvas, "Wide text here", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right(), 40);
}

// A text's ink may reach past its advance (the antialiased or slanted edge
// of a glyph): its ink end says how far, so that a label leaves room for it,
// and a line that breaks ends before its ink would pass the rectangle.
TEST_F(DrawTextTest, TheInkEndIsWhereTheDrawnTextEndsAndALineBreaksBeforeIt)
{
    canvas.Font->SetStyle(TFont::TFontStyles(TFont::fsItalic));
    WideString overhanging;
    for (const char16_t* word : {u"Lot", u"Wk", u"f", u"ff", u"Tf", u"bbb", u"y", u"r", u"w", u"A"}) {
        image.fill(Qt::white);
        canvas.TextOutW(0, 0, word);
        const QRect ink = Ink();
        const int end = canvas.TextInkEndW(word), advance = canvas.TextExtentW(word).cx;
        EXPECT_GE(end, advance) << QString::fromStdU16String(word).toStdString();
        // Nothing is drawn past the ink end, and it is no more than a pixel
        // of faint edge past the last pixel drawn.
        EXPECT_LE(ink.right() + 1, end) << QString::fromStdU16String(word).toStdString();
        EXPECT_LE(end - (ink.right() + 1), 1) << QString::fromStdU16String(word).toStdString();
        if (end > advance && overhanging.empty())
            overhanging = word;
    }
    ASSERT_FALSE(overhanging.empty()) << "no slanted word reaches past its advance";
    // Two such words fit their rectangle by their advance, not by their ink:
    // they go on two lines, each whole inside it.
    const WideString two = overhanging + u" " + overhanging;
    const int width = canvas.TextExtentW(two).cx;
    ASSERT_GT(canvas.TextInkEndW(two), width);
    TRect r(10, 10, 10 + width, 10);
    canvas.DrawTextW(two, r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(r.Height(), 2 * h);
    image.fill(Qt::white);
    r = TRect(10, 10, 10 + width, 70);
    canvas.DrawTextW(two, r, DT_WORDBREAK | DT_NOCLIP);
    EXPECT_LE(Ink().right(), 10 + width - 1);
    // With room for its ink the text stays on one line.
    r = TRect(10, 10, 10 + canvas.TextInkEndW(two), 10);
    canvas.DrawTextW(two, r, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(r.Height(), h);
}

TEST_F(DrawTextTest, AnsiCallsReadTheCodePage)
{
    ABC a, w;
    ASSERT_TRUE(GetCharABCWidthsA(&canvas, 0xE9, 0xE9, &a)); // é in Windows-1252
    ASSERT_TRUE(GetCharABCWidthsW(&canvas, 0xE9, 0xE9, &w));
    EXPECT_EQ(a.abcB, w.abcB);
    ASSERT_TRUE(GetCharABCWidthsA(&canvas, 0x80, 0x80, &a)); // the euro sign
    ASSERT_TRUE(GetCharABCWidthsW(&canvas, 0x20AC, 0x20AC, &w));
    EXPECT_EQ(a.abcB, w.abcB);
    TSize s1, s2;
    const WideChar euro[] = {0x20AC, 0};
    ASSERT_TRUE(GetTextExtentPoint32A(&canvas, "\x80", 1, &s1));
    ASSERT_TRUE(GetTextExtentPoint32W(&canvas, euro, 1, &s2));
    EXPECT_EQ(s1, s2);
}

TEST_F(DrawTextTest, DeviceContextColoursFollowFontAndBrush)
{
    canvas.Font->SetColor(clRed);
    EXPECT_EQ(GetTextColor(&canvas), 0x0000FFu);
    canvas.Brush->SetColor(clNavy);
    EXPECT_EQ(GetBkColor(&canvas), 0x800000u);
    EXPECT_EQ(GetBkMode(&canvas), OPAQUE);
    canvas.Brush->SetStyle(bsClear);
    EXPECT_EQ(GetBkMode(&canvas), TRANSPARENT);
    EXPECT_EQ(SetTextColor(&canvas, 0x00FF00), 0x0000FFu);
    EXPECT_EQ(canvas.Font->GetColor(), clRed); // the font keeps its own colour
    EXPECT_EQ(GetDeviceCaps(&canvas, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(&canvas, HORZRES), 200);
}

TEST_F(DrawTextTest, BitBltCopiesBetweenCanvases)
{
    TBitmap src;
    src.SetSize(4, 4);
    src.Canvas->Brush->SetColor(clGreen);
    src.Canvas->FillRect(Rect(0, 0, 4, 4));
    ASSERT_TRUE(BitBlt(&canvas, 5, 5, 4, 4, src.Canvas, 0, 0, SRCCOPY));
    canvas.ReleasePainter();
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(8, 8), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 255, 255));
    // A source larger than the picture reads black past its edge.
    ASSERT_TRUE(BitBlt(&canvas, 20, 5, 6, 1, src.Canvas, 0, 0, SRCCOPY));
    canvas.ReleasePainter();
    EXPECT_EQ(image.pixel(25, 5), qRgb(0, 0, 0));
}

} // namespace

namespace {

TEST(ClipRegionTest, APolygonRegionLimitsDrawingUntilRemoved)
{
    graphicstest::EnsureApplication();
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas;
    canvas.SetImage(&image);
    const TPoint triangle[3] = {{0, 0}, {0, 10}, {10, 0}};
    HRGN region = CreatePolygonRgn(triangle, 3, ALTERNATE);
    ASSERT_NE(region, nullptr);
    SelectClipRgn(&canvas, region);
    canvas.Brush->SetColor(clBlack);
    canvas.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(canvas.GetPixels(1, 1), clBlack);
    EXPECT_EQ(canvas.GetPixels(8, 8), clWhite);
    SelectClipRgn(&canvas, nullptr);
    canvas.FillRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(canvas.GetPixels(8, 8), clBlack);
    EXPECT_TRUE(DeleteObject(region));
    EXPECT_FALSE(DeleteObject(region));
    canvas.SetImage(nullptr);
}

} // namespace
