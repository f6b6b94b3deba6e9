// Label files made to exhaust memory or time, every value inside the ranges
// the reader takes: shapes and pictures far larger than the window, more
// pictures than a label may hold, texts longer than any label. Each is read
// and drawn within bounds; memory is the peak of this very process.
#include "tests/label/LabelTextTestSupport.h"

#include "label/LabelDrawing.h"
#include "label/LzCodec.h"
#include "label/ObjectImages.h"
#include "label/ObjectPainter.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/Conversions.h"
#include "tests/support/PeakMemory.h"

#include <QImage>

#include <algorithm>
#include <string>

namespace {

using namespace labeltest;

constexpr size_t MB = size_t(1) << 20;
// What drawing may add to the memory in use, whatever the objects' sizes.
constexpr size_t DrawingBudget = 64 * MB;

const std::string LargestLabel = "LABEL_WIDTH 20000\r\nLABEL_HEIGHT 10000\r\n";

// A picture of 9999 by 9999 dots, its top 100 rows black, packed: a few
// hundred bytes that unpack to 12.5 MB.
const std::string& PackedPicture()
{
    static const std::string packed = [] {
        constexpr size_t rowBytes = (9999 + 7) / 8;
        std::vector<unsigned char> rows(rowBytes * 9999, 0);
        std::fill(rows.begin(), rows.begin() + rowBytes * 100, 0xFF);
        const std::vector<unsigned char> bytes = LZ_PackFast(rows);
        return std::string(bytes.begin(), bytes.end());
    }();
    return packed;
}

std::string GraphicBlock(int x, int y)
{
    return "DRAW_GRAPHIC\r\n  X=" + std::to_string(x) + "\r\n  Y=" + std::to_string(y) +
           "\r\n  BITMAP_WIDTH=9999\r\n  BITMAP_HEIGHT=9999\r\n  WIDTH=499\r\n  HEIGHT=499\r\n"
           "  ANGLE=0\r\n  DATA_SIZE=" +
           std::to_string(PackedPicture().size()) + "\r\n  DATA=" + PackedPicture() + "\r\n";
}

class HostileLabelTest : public LabelTextTest {
protected:
    void SetUp() override
    {
        LabelTextTest::SetUp();
        testsupport::ResetPeakMemory();
        Before = testsupport::PeakMemoryBytes();
    }

    // What the peak grew by since the test began (or the last Restart); 0
    // where the peak tells nothing (under AddressSanitizer).
    size_t Grown() const
    {
        return testsupport::PeakMemoryTells ? testsupport::PeakMemoryBytes() - Before : 0;
    }
    void Restart()
    {
        testsupport::ResetPeakMemory();
        Before = testsupport::PeakMemoryBytes();
    }

    // The window as it paints now.
    static QImage Painted(TFormLabel* label)
    {
        label->Repaint();
        return WindowFromHandle(label->WindowHandle())->Backing.copy();
    }

    // Draws a label as a user sees it: at two zoom levels, scrolled.
    static void LookAround(TFormLabel* label)
    {
        for (int zoom : {6, 18}) {
            label->Zoom = zoom;
            ResizeLabel(label);
            Painted(label);
            label->GetHorzScrollBar()->SetPosition(label->GetHorzScrollBar()->GetRange() / 2);
            label->GetVertScrollBar()->SetPosition(label->GetVertScrollBar()->GetRange() / 2);
            Painted(label);
            label->GetHorzScrollBar()->SetPosition(0);
            label->GetVertScrollBar()->SetPosition(0);
        }
        label->Zoom = 6;
        ResizeLabel(label);
    }

    size_t Before = 0;
};

// A hundred rectangles of 999 by 999 mm on a label of 2000 by 1000 mm:
// drawing them costs what the window shows, not 62 MB a rectangle.
TEST_F(HostileLabelTest, HugeShapesCostWhatTheWindowShows)
{
    TFormLabel* label = NewLabel();
    std::string text = LargestLabel;
    for (int i = 0; i < 100; ++i)
        text += "DRAW_RECTANGLE\r\n  X=" + std::to_string(i) +
                "\r\n  Y=1\r\n  WIDTH=999\r\n  HEIGHT=999\r\n  LINE_WIDTH=0.5\r\n";
    EXPECT_EQ(ReadLabelScript(*label, text, smOpen).Added, 100);
    LookAround(label);
    EXPECT_LT(Grown(), DrawingBudget);

    // And they show: the left edge of the first, 3 pixels of line at zoom 6
    // (below the label's rounded corner).
    const QImage window = Painted(label);
    const int edge = ObjectImageLeft(0, 6, label->LabelAreaLeft()) + ObjectImageMargin;
    const int y = label->LabelAreaTop() + 300;
    ASSERT_LT(y, window.height());
    for (int x = edge; x < edge + 3; ++x)
        EXPECT_EQ(window.pixel(x, y) & 0xFFFFFF, 0u) << x;
    EXPECT_EQ(window.pixel(edge + 3, y) & 0xFFFFFF, 0xFFFFFFu);
}

// Pictures of 9999 by 9999 dots stay one bit a dot and are scaled as they
// are painted: drawing them adds what the window shows.
TEST_F(HostileLabelTest, HugePicturesAreScaledAsTheyArePainted)
{
    TFormLabel* label = NewLabel();
    std::string text = LargestLabel;
    for (int i = 0; i < 6; ++i)
        text += GraphicBlock(100 + 10 * i, 1);
    bool tooLarge = true;
    EXPECT_EQ(ReadLabelScript(*label, text, smOpen, {}, &tooLarge).Added, 6);
    EXPECT_FALSE(tooLarge);
    Restart();
    LookAround(label);
    EXPECT_LT(Grown(), DrawingBudget);

    // The black rows at the picture's top show, scaled: 100 of 9999 rows of
    // 499 mm are 5 mm, 29 pixels at zoom 6.
    const QImage window = Painted(label);
    const int left = ObjectImageLeft(100, 6, label->LabelAreaLeft()) + ObjectImageMargin;
    const int top = ObjectImageTop(1, 6, label->LabelAreaTop()) + ObjectImageMargin;
    EXPECT_EQ(window.pixel(left + 10, top - 1) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(window.pixel(left + 10, top) & 0xFFFFFF, 0u);
    EXPECT_EQ(window.pixel(left + 10, top + 28) & 0xFFFFFF, 0u);
    EXPECT_EQ(window.pixel(left + 10, top + 30) & 0xFFFFFF, 0xFFFFFFu);
}

// A hundred such pictures would take 1.25 GB: the reader stops at the limit,
// says why for each one it leaves out, and the caller learns of it.
TEST_F(HostileLabelTest, PicturesBeyondTheLimitAreLeftOut)
{
    TFormLabel* label = NewLabel();
    std::string text = LargestLabel;
    for (int i = 0; i < 100; ++i)
        text += GraphicBlock(i, 1);
    std::vector<std::string> replies;
    bool tooLarge = false;
    const int added = ReadLabelScript(
                          *label, text, smOpen,
                          [&](int32_t, const AnsiString& line, bool isReply) {
                              if (isReply)
                                  replies.push_back(line);
                          },
                          &tooLarge)
                          .Added;
    EXPECT_TRUE(tooLarge);
    const int64_t each = int64_t((9999 + 7) / 8) * 9999;
    EXPECT_EQ(added, int(MaxLabelPictureBytes / each));
    EXPECT_EQ(replies, std::vector<std::string>(size_t(100 - added), "ERROR:PICTURES >128 MB: DRAW_GRAPHIC"));
    EXPECT_LT(Grown(), size_t(MaxLabelPictureBytes) + DrawingBudget);
    EXPECT_EQ(WideToAnsi(PicturesTooLargeText(u"/labels/Big.VNL")),
              "The pictures of this label would take more than 128 MB of memory together; the label is not "
              "opened: /labels/Big.VNL");

    // A paste counts the pictures the label holds already.
    Restart();
    tooLarge = false;
    ReadLabelScript(*label, GraphicBlock(1, 1), smPaste, {}, &tooLarge);
    EXPECT_TRUE(tooLarge);
}

// A text of 999 or 5,000 characters at size 99 is many metres long: no label
// holds it, and the text-generation error says so at once, without drawing.
TEST_F(HostileLabelTest, TextsLongerThanAnyLabelAreAnErrorAtOnce)
{
    TFormLabel* label = NewLabel();
    for (size_t length : {size_t(999), size_t(5000)}) {
        Boxes.clear();
        ObjectProperties object = Text(std::string(length, 'W'), "Liberation Sans", 1, 1, 99);
        const int slot = Add(label, object);
        ResizeLabel(label);
        Painted(label);
        ASSERT_FALSE(Boxes.empty()) << length;
        EXPECT_EQ(Boxes.front().Text, MessageTexts[127]);
        label->DeleteObject(slot);
    }
    EXPECT_LT(Grown(), DrawingBudget);

    // A long text that fits the longest label is drawn, as much as shows.
    Boxes.clear();
    Add(label, Text(std::string(45, 'W'), "Liberation Sans", 1, 1, 99));
    Restart();
    LookAround(label);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_LT(Grown(), DrawingBudget);
}

} // namespace
