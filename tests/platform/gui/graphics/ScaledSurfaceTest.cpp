// Surfaces with more pixels than points, as on a screen scaled by 2: the
// canvas keeps its own coordinates (sizes, pixel reads and writes, copies,
// raster operations) while lines, text and pictures use every pixel, so
// they stay sharp. Pictures (bitmaps) keep one pixel per point.
//
// ScaledCanvas runs everywhere on an image of its own; ScaledSurface needs
// the screen scaled (the CTest run test_gui_scale2 sets QT_SCALE_FACTOR=2)
// and is skipped otherwise.
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/support/SharpSquares.h"

#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Gdi.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/Shape.h"

#include <QGuiApplication>
#include <QPainter>

#include <memory>

namespace {

using guitest::GuiTest;

using testsupport::SharpSquares;

class ScaledCanvas : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Surface = QImage(200, 100, QImage::Format_RGB32);
        Surface.setDevicePixelRatio(2);
        Surface.fill(Qt::white);
        Canvas.SetImage(&Surface);
    }
    void TearDown() override
    {
        Canvas.SetImage(nullptr);
        GuiTest::TearDown();
    }
    // A pixel of the surface itself.
    TColor Pixel(int x, int y)
    {
        Canvas.ReleasePainter();
        return FromQColor(QColor(Surface.pixel(x, y)));
    }
    QImage Surface;
    TCanvas Canvas;
};

TEST_F(ScaledCanvas, PointsAreTheCanvasOwnAndEachIsFourPixels)
{
    EXPECT_EQ(Canvas.SurfaceSize(), QSize(100, 50));
    EXPECT_EQ(Canvas.GetClipRect(), TRect(0, 0, 100, 50));
    Canvas.Brush->SetColor(clBlue);
    Canvas.FillRect(TRect(10, 10, 20, 20));
    EXPECT_EQ(Canvas.GetPixels(10, 10), clBlue);
    EXPECT_EQ(Canvas.GetPixels(19, 19), clBlue);
    EXPECT_EQ(Canvas.GetPixels(20, 20), clWhite);
    EXPECT_EQ(Pixel(20, 20), clBlue);
    EXPECT_EQ(Pixel(39, 39), clBlue);
    EXPECT_EQ(Pixel(40, 40), clWhite);

    Canvas.SetPixels(5, 5, clRed);
    for (const auto& [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}})
        EXPECT_EQ(Pixel(x, y), clRed) << x << "," << y;
    EXPECT_EQ(Pixel(12, 12), clWhite);
    EXPECT_EQ(Canvas.GetPixels(5, 5), clRed);
    EXPECT_EQ(Canvas.GetPixels(100, 10), -1) << "past the surface's points";
}

// A one-point line is two pixels wide, and a text's strokes end between
// the pixels of a point.
TEST_F(ScaledCanvas, LinesAndTextUseEveryPixel)
{
    Canvas.Pen->SetColor(clBlack);
    Canvas.MoveTo(0, 30);
    Canvas.LineTo(100, 30);
    EXPECT_EQ(Pixel(50, 60), clBlack);
    EXPECT_EQ(Pixel(50, 61), clBlack);
    EXPECT_EQ(Pixel(50, 59), clWhite);
    EXPECT_EQ(Pixel(50, 62), clWhite);

    Canvas.Font->SetName("DejaVu Sans");
    Canvas.Font->SetSize(11);
    Canvas.Font->SetColor(clBlack);
    Canvas.Brush->SetStyle(bsClear);
    Canvas.TextOut(2, 2, "Wavy Ag&%");
    Canvas.ReleasePainter();
    EXPECT_GT(SharpSquares(Surface, QRect(0, 0, 200, 56)), 20);
}

TEST_F(ScaledCanvas, CopiesAndRasterOperationsWorkInPoints)
{
    Canvas.Brush->SetColor(clBlue);
    Canvas.FillRect(TRect(10, 10, 30, 20));
    // Into a picture of one pixel per point, and back.
    TBitmap picture;
    picture.SetSize(40, 20);
    picture.Canvas->CopyRect(TRect(0, 0, 40, 20), &Canvas, TRect(0, 0, 40, 20));
    EXPECT_EQ(picture.GetWidth(), 40);
    EXPECT_EQ(picture.Canvas->GetPixels(10, 10), clBlue);
    EXPECT_EQ(picture.Canvas->GetPixels(29, 19), clBlue);
    EXPECT_EQ(picture.Canvas->GetPixels(30, 10), clWhite);
    EXPECT_EQ(picture.Canvas->GetPixels(9, 9), clWhite);
    Canvas.CopyRect(TRect(50, 0, 90, 20), picture.Canvas, TRect(0, 0, 40, 20));
    EXPECT_EQ(Canvas.GetPixels(60, 10), clBlue);
    EXPECT_EQ(Pixel(120, 20), clBlue);
    EXPECT_EQ(Pixel(119, 19), clWhite);
    // From one part of the surface to another.
    Canvas.CopyRect(TRect(0, 30, 40, 50), &Canvas, TRect(0, 0, 40, 20));
    EXPECT_EQ(Canvas.GetPixels(10, 40), clBlue);
    EXPECT_EQ(Pixel(20, 80), clBlue);

    // An inversion turns every pixel of its points.
    BitBlt(&Canvas, 15, 15, 10, 10, nullptr, 0, 0, DSTINVERT);
    EXPECT_EQ(Canvas.GetPixels(16, 16), ColorToRGB(clBlue) ^ 0xFFFFFF);
    EXPECT_EQ(Pixel(33, 33), ColorToRGB(clBlue) ^ 0xFFFFFF);
    EXPECT_EQ(Canvas.GetPixels(24, 24), clBlack);
    EXPECT_EQ(Pixel(49, 49), clBlack);
    EXPECT_EQ(Pixel(50, 50), clWhite);

    // A not-xor figure drawn twice leaves every pixel as it was.
    Canvas.ReleasePainter();
    const QImage before = Surface.copy();
    Canvas.Pen->SetMode(pmNotXor);
    Canvas.Brush->SetStyle(bsClear);
    for (int i = 0; i < 2; ++i)
        Canvas.Rectangle(TRect(5, 5, 60, 45));
    Canvas.ReleasePainter();
    EXPECT_EQ(Surface, before);
}

// An icon of the image list drawn on a scaled surface comes from its
// vector, at the surface's pixels.
TEST_F(ScaledCanvas, IconsAreDrawnAtTheSurfacesPixels)
{
    TImageList images(nullptr);
    images.SetWidth(16);
    images.SetHeight(16);
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(Qt::transparent);
    // A diagonal whose edge, at 32 pixels, falls inside points.
    QIcon icon;
    for (int size : {16, 32}) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(size, 0), QPoint(0, size)}));
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    images.AddIcon(icon);
    images.Draw(&Canvas, 10, 10, 0);
    Canvas.ReleasePainter();
    EXPECT_GT(SharpSquares(Surface, QRect(20, 20, 32, 32)), 8);
}

// ------------------------------------------------------------ on a scaled screen

class ScaledSurface : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (qGuiApp->devicePixelRatio() < 2)
            GTEST_SKIP() << "the screen is not scaled (run with QT_SCALE_FACTOR=2)";
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetAutoScroll(false);
        Form->SetBounds(0, 0, 200, 120);
        Form->SetColor(clWhite);
    }
    void TearDown() override
    {
        Form.reset();
        GuiTest::TearDown();
    }
    std::unique_ptr<TForm> Form;
};

// The window's image has the screen's pixels; controls and graphic controls
// draw on it in points, and what reaches the screen keeps every pixel.
TEST_F(ScaledSurface, ControlsDrawOnTheScreensPixels)
{
    auto* panel = new TPanel(Form.get());
    panel->SetParent(Form.get());
    panel->SetBounds(10, 10, 100, 50);
    panel->SetCaption("Wavy Ag");
    auto* shape = new TShape(Form.get());
    shape->SetParent(Form.get());
    shape->SetBounds(120, 10, 40, 40);
    shape->GetBrush()->SetColor(clBlue);
    Form->Show();
    Form->Repaint();
    panel->Repaint();

    TWindowObject* w = WindowFromHandle(panel->Handle());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Backing.devicePixelRatio(), 2.0);
    EXPECT_EQ(w->Backing.size(), QSize(200, 100));
    // The bevel: one point wide, two pixels.
    TCanvas* canvas = panel->GetCanvas();
    EXPECT_EQ(canvas->SurfaceSize(), QSize(100, 50));
    EXPECT_EQ(ColorToRGB(canvas->GetPixels(0, 0)), ColorToRGB(clBtnHighlight));
    const auto at = [&](int x, int y) { return ColorToRGB(FromQColor(QColor(w->Backing.pixel(x, y)))); };
    EXPECT_EQ(at(1, 1), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(at(2, 2), ColorToRGB(clBtnFace));
    EXPECT_EQ(at(198, 98), ColorToRGB(clBtnShadow));
    // The caption's strokes end between the pixels of a point.
    EXPECT_GT(SharpSquares(w->Backing, QRect(20, 30, 160, 40)), 20);

    // The shape on its part of the form's image, at the right pixels.
    TWindowObject* form = WindowFromHandle(Form->Handle());
    const auto onForm = [&](int x, int y) {
        return ColorToRGB(FromQColor(QColor(form->Backing.pixel(x, y))));
    };
    EXPECT_EQ(onForm(2 * 140, 2 * 30), ColorToRGB(clBlue));
    EXPECT_EQ(onForm(2 * 165, 2 * 30), ColorToRGB(clWhite));
    EXPECT_EQ(Form->GetCanvas()->GetPixels(140, 30), clBlue);

    // On the screen: the widget shows the image pixel for pixel.
    QWidget* client = ClientWidgetOf(panel->Handle());
    const QImage shown = client->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(200, 100));
    EXPECT_GT(SharpSquares(shown, QRect(20, 30, 160, 40)), 20);
}

} // namespace
