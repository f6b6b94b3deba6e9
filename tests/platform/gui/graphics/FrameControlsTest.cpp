// Edges, push-button faces and image-list pictures drawn as the system
// draws them, checked pixel by pixel on a canvas over an image.
#include "platform/gui/graphics/FrameControls.h"

#include "platform/gui/graphics/Bitmap.h"
#include "tests/platform/gui/GraphicsTestApp.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Each test draws on a 12 by 10 image filled with RGB (1, 2, 3), so a pixel still of that colour
// was left untouched by the call under test.
class FrameControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        graphicstest::EnsureApplication();
        Image = QImage(12, 10, QImage::Format_RGB32);
        Image.fill(qRgb(1, 2, 3));
        Canvas.SetImage(&Image);
    }
    void TearDown() override { Canvas.SetImage(nullptr); }
    // At drops the alpha byte and Rgb turns any TColor, system colours included, into the same
    // 24-bit form, so the two compare directly.
    QRgb At(int x, int y) const { return Image.pixel(x, y) & 0xFFFFFF; }
    static QRgb Rgb(TColor Color)
    {
        const COLORREF c = ColorToRGB(Color);
        return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF;
    }
    QImage Image;
    TCanvas Canvas;
};

TEST_F(FrameControlsTest, ASunkenEdgeIsDarkAboveAndLightBelowAndAdjustsTheRectangle)
{
    TRect r(0, 0, 12, 10);
    // The sunken edge is two rings: shadow on top and left and highlight on bottom and right
    // outside, dark shadow above and light below inside. BF_ADJUST shrinks the rectangle by those
    // two pixels on every side, so (0, 0, 12, 10) becomes (2, 2, 10, 8).
    ASSERT_TRUE(DrawEdge(Canvas.GetHandle(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    Canvas.SetImage(nullptr);
    EXPECT_EQ(At(5, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(0, 5), Rgb(clBtnShadow));
    EXPECT_EQ(At(5, 9), Rgb(clBtnHighlight));
    EXPECT_EQ(At(11, 5), Rgb(clBtnHighlight));
    EXPECT_EQ(At(5, 1), Rgb(cl3DDkShadow));
    EXPECT_EQ(At(5, 8), Rgb(cl3DLight));
    // Inside the two lines nothing was drawn; the rectangle is what is left.
    EXPECT_EQ(At(5, 5), qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(r, TRect(2, 2, 10, 8));
}

TEST_F(FrameControlsTest, OnlyTheNamedSidesAreDrawnAndTheMiddleFilledOnRequest)
{
    TRect r(0, 0, 12, 10);
    // Only the top is drawn as an edge; BF_MIDDLE fills the rest with the button face, including
    // the left column and the far corner, where no side was drawn.
    DrawEdge(Canvas.GetHandle(), &r, BDR_RAISEDOUTER, BF_TOP | BF_MIDDLE);
    Canvas.SetImage(nullptr);
    EXPECT_EQ(At(5, 0), Rgb(cl3DLight));
    EXPECT_EQ(At(0, 5), Rgb(clBtnFace));
    EXPECT_EQ(At(11, 9), Rgb(clBtnFace));
    // Without BF_ADJUST the caller's rectangle stays.
    EXPECT_EQ(r, TRect(0, 0, 12, 10));
}

TEST_F(FrameControlsTest, APushedButtonFaceIsSunkenAndOtherKindsFail)
{
    TRect up(0, 0, 12, 10);
    // An unpushed push button with DFCS_ADJUSTRECT shrinks the rectangle by two per side, as the
    // sunken edge does.
    ASSERT_TRUE(DrawFrameControl(Canvas.GetHandle(), &up, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT));
    EXPECT_EQ(up, TRect(2, 2, 10, 8));
    TRect down(0, 0, 12, 10);
    // Pushed and without DFCS_ADJUSTRECT, the rectangle is left as given. This face is drawn after
    // the first one over the same pixels, so the checks below see the pushed, sunken form.
    ASSERT_TRUE(DrawFrameControl(Canvas.GetHandle(), &down, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED));
    EXPECT_EQ(down, TRect(0, 0, 12, 10));
    TRect check(0, 0, 12, 10);
    // Of the button kinds this test tries, only the push button draws; a check box returns false.
    EXPECT_FALSE(DrawFrameControl(Canvas.GetHandle(), &check, DFC_BUTTON, DFCS_BUTTONCHECK));
    Canvas.SetImage(nullptr);
    EXPECT_EQ(At(5, 0), Rgb(clBtnShadow));
    EXPECT_EQ(At(5, 5), Rgb(clBtnFace));
}

TEST_F(FrameControlsTest, ImageListPicturesDrawWithOrWithoutTheirBackground)
{
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(4);
    // A picture with a red opaque top half and a see-through bottom half.
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    list.AddImage(picture);

    // ILD_TRANSPARENT at (0, 0): the red top half is drawn and the see-through bottom half leaves
    // the fill showing at (1, 3).
    ASSERT_TRUE(
        ImageList_DrawEx(&list, 0, Canvas.GetHandle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT));
    // Drawn at x 6 with ILD_NORMAL, the see-through half takes the lime background colour; the
    // picture covers columns 6 to 9, so column 11 keeps the fill.
    ASSERT_TRUE(
        ImageList_DrawEx(&list, 0, Canvas.GetHandle(), 6, 0, 0, 0, ColorToRGB(clLime), CLR_NONE, ILD_NORMAL));
    // Index 1 is past the list's only picture, so the call fails.
    EXPECT_FALSE(ImageList_DrawEx(&list, 1, Canvas.GetHandle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL));
    Canvas.SetImage(nullptr);
    EXPECT_EQ(At(1, 0), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(At(1, 3), qRgb(1, 2, 3) & 0xFFFFFF);
    EXPECT_EQ(At(7, 0), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(At(7, 3), Rgb(clLime));
    EXPECT_EQ(At(11, 3), qRgb(1, 2, 3) & 0xFFFFFF);
}

} // namespace
