// The rendered picture of the current label and the read-back reply that
// carries it, checked on small hand-made dot patterns.
#include "tools/printer-sim/Postview.h"
#include "tools/printer-sim/Printer.h"

#include "link/KeywordCrc.h"

#include <gtest/gtest.h>

using namespace printersim;
using namespace std::string_literals;

namespace {

TDots Dots(const std::vector<std::string>& rows)
{
    TDots dots{int(rows[0].size()), int(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row)
            dots.Ink.push_back(c == '#');
    return dots;
}

struct EncodeCase {
    const char* Name;
    std::vector<std::string> Rows;
    int Factor;
    std::string Reply;
    size_t MaxBody = 999999;
};

const EncodeCase EncodeCases[] = {
    // The read-back example of width 16, height 2: FF 00 / 00 81.
    {"OneToOne", {"########........", "........#......#"}, 1, "00160002\xFF\x00\x00\x81"s},
    {"OneToOneWidthPaddedToEight", {"#.........#"}, 1, "00160001\x80\x20"s},
    // 2 by 2 blocks of 4, 1, 2 and 0 dots: 3, 1, 2, 0 in two bits each.
    {"TwoToOne", {"###.##..", "##......"}, 2, "00080001\xD8\x00"s},
    // 4 by 4 blocks of 16 and 8 dots: 15 and 8 in four bits each.
    {"FourToOne", {"######..", "######..", "######..", "######.."}, 4, "00080001\xF8\x00\x00\x00"s},
    // 8 by 8 blocks of 0 and 64 dots: the read-back shows them as 1 and 255.
    {"EightToOne",
     {"........########", "........########", "........########", "........########", "........########",
      "........########", "........########", "........########"},
     8,
     "00080001\x00\x40\x00\x00\x00\x00\x00\x00"s},
    {"RowsThatDoNotFitAreLeftOut",
     {"#.......", ".#......", "..#.....", "...#...."},
     1,
     "00080002\x80\x40"s,
     10},
};

class Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Encode, CountsTheDotsOfEachBlock)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(EncodePostview(Dots(c.Rows), c.Factor, c.MaxBody), c.Reply);
}

INSTANTIATE_TEST_SUITE_P(Postview, Encode, ::testing::ValuesIn(EncodeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

size_t Ink(const TDots& dots, int left = 0, int top = 0, int right = 1 << 30, int bottom = 1 << 30)
{
    size_t count = 0;
    for (int y = std::max(0, top); y < std::min(dots.Height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(dots.Width, right); ++x)
            count += dots.At(x, y);
    return count;
}

TLabelObject FilledRectangle(double x, double y, double width, double height)
{
    TLabelObject object;
    object.Kind = "DRAW_FILL_RECTANGLE";
    object.X = x;
    object.Y = y;
    object.Width = width;
    object.Height = height;
    return object;
}

TLabel SmallLabel()
{
    TLabel label;
    label.Width = 100; // 10 mm: 120 dots at 12 dots per mm
    label.Height = 50; // 5 mm: 60 dots
    return label;
}

TEST(PostviewRender, DrawsAFilledRectangleOnItsDots)
{
    TLabel label = SmallLabel();
    label.Objects.push_back(FilledRectangle(1, 1, 2, 1));
    TDots dots = RenderLabel(label, 12, 0);
    EXPECT_EQ(dots.Width, 120);
    EXPECT_EQ(dots.Height, 60);
    EXPECT_EQ(Ink(dots), 24u * 12u);
    EXPECT_EQ(Ink(dots, 12, 12, 36, 24), 24u * 12u);
}

TEST(PostviewRender, MirrorsAndTurnsByTheLabelOrientation)
{
    TLabel label = SmallLabel();
    label.Objects.push_back(FilledRectangle(0, 0, 1, 1));
    EXPECT_EQ(Ink(RenderLabel(label, 12, 1), 108, 0, 120, 12), 144u);  // mirror: top right
    EXPECT_EQ(Ink(RenderLabel(label, 12, 2), 108, 48, 120, 60), 144u); // 180: bottom right
    EXPECT_EQ(Ink(RenderLabel(label, 12, 3), 0, 48, 12, 60), 144u);    // both: bottom left
}

TEST(PostviewRender, StretchesAGraphicIntoItsBox)
{
    TLabel label = SmallLabel();
    TLabelObject graphic;
    graphic.Kind = "DRAW_GRAPHIC";
    graphic.Width = 4; // 48 dots for 8 pixels: 6 dots each
    graphic.Height = 1;
    graphic.Picture = {8, 2, "\xFF\x81"};
    label.Objects.push_back(graphic);
    TDots dots = RenderLabel(label, 12, 0);
    EXPECT_EQ(Ink(dots, 0, 0, 48, 6), 48u * 6u);
    EXPECT_EQ(Ink(dots, 0, 6, 6, 12), 36u);
    EXPECT_EQ(Ink(dots, 6, 6, 42, 12), 0u);
    EXPECT_EQ(Ink(dots, 42, 6, 48, 12), 36u);
    EXPECT_EQ(Ink(dots), 48u * 6u + 72u);
}

// A text in an internal font at (x, y) mm, of 10 points.
TLabelObject InternalFontText(double x, double y, const std::string& bytes, const std::u16string& wide = u"")
{
    TLabelObject text;
    text.Kind = "DRAW_TEXT";
    text.X = x;
    text.Y = y;
    text.Size = 10;
    text.Font = "INTERNAL1";
    text.Text = bytes;
    text.UnicodeText = wide;
    return text;
}

TEST(PostviewRender, DrawsTextInAnInternalFontWhereItStands)
{
    TLabel label = SmallLabel();
    label.Objects.push_back(InternalFontText(5, 1, "IH"));
    TDots dots = RenderLabel(label, 12, 0);
    EXPECT_GT(Ink(dots), 20u);
    EXPECT_EQ(Ink(dots, 0, 0, 60, 60), 0u);  // nothing left of X
    EXPECT_EQ(Ink(dots, 0, 0, 120, 12), 0u); // nothing above Y
}

// A printer set to a double-byte code page reads an internal-font text's
// bytes in it: "漢字" in code page 932 prints as the two characters (as their
// wide text does), not as four characters of one byte each.
TEST(PostviewRender, ReadsAnInternalFontTextInItsCodePage)
{
    auto render = [](const std::string& bytes, const std::u16string& wide, unsigned codePage) {
        TLabel label = SmallLabel();
        label.Objects.push_back(InternalFontText(1, 1, bytes, wide));
        return RenderLabel(label, 12, 0, codePage).Ink;
    };
    const std::string kanji = "\x8A\xBF\x8E\x9A";
    const std::vector<uint8_t> wide = render("", u"\u6F22\u5B57", 0);
    EXPECT_EQ(render(kanji, u"", 932), wide);
    EXPECT_NE(render(kanji, u"", 0), wide);
    // Bytes that are no text of the page print as one character each.
    EXPECT_EQ(render("\x8A", u"", 932), render("\x8A", u"", 0));
}

TEST(PostviewRender, KeepsAHugeLabelToABoundedPicture)
{
    TLabel label;
    label.Width = 20000;
    label.Height = 5000;
    TDots dots = RenderLabel(label, 12, 0);
    EXPECT_EQ(dots.Width, 8000);
    EXPECT_EQ(dots.Height, 6000);
}

TEST(PostviewPrinter, AnswersTheReadBackOfItsCurrentLabel)
{
    TPrinterConfig config;
    config.ModelClass = 0;
    TPrinter printer(config);
    EXPECT_EQ(printer.Execute("READ_POSTVIEW_1TO1").Body, "ERROR:NO LABEL LOADED\r\n");
    EXPECT_EQ(printer
                  .Execute("LABEL_TITLE P\r\nLABEL_WIDTH 100\r\nLABEL_HEIGHT 50\r\nFIELD 0\r\n"
                           "DRAW_FILL_RECTANGLE\r\n  X=0\r\n  Y=0\r\n  WIDTH=10\r\n  HEIGHT=5\r\n")
                  .Body,
              "");
    std::string full = printer.Execute("READ_POSTVIEW_1TO1").Body;
    ASSERT_EQ(full.substr(0, 8), "01200060");
    EXPECT_EQ(full.size(), 8u + 15u * 60u);
    EXPECT_EQ(full.substr(8), std::string(15 * 60, '\xFF'));
    std::string eighth = printer.Execute("READ_POSTVIEW_8TO1").Body;
    EXPECT_EQ(eighth.substr(0, 8), "00160008");
    EXPECT_EQ(eighth.substr(8, 15), std::string(15, '\x40')); // 64 dots of 64 in each inked block
    EXPECT_EQ(printer.Execute("READ_POSTVIEW_3TO1").Body,
              "ERROR:" + std::to_string(KeywordCrc("READ_POSTVIEW_3TO1")) + " NOT KNOWN COMMAND\r\n");
}

} // namespace
