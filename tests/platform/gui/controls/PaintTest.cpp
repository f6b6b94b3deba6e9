// Painting: a form paints in OnPaint, graphic controls are painted by their
// parent on its surface, drawing outside a paint event stays until
// something paints over it, and a not-xor figure drawn twice is gone.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/stdctrls/PaintBox.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/Shape.h"

#include <QPainter>

#include <memory>

namespace {

using guitest::GuiTest;

// Each test gets a 200x120 white form that is not yet shown, so tests can add controls before the
// first paint. OnPaint counts its calls and fills 0..10 square in red, and it touches nothing
// else.
class PaintTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetAutoScroll(false);
        Form->SetBounds(0, 0, 200, 120);
        Form->SetColor(clWhite);
        Form->OnPaint = [this](TObject*) {
            ++Paints;
            TCanvas* c = Form->GetCanvas();
            c->Brush->SetColor(clRed);
            c->FillRect(TRect(0, 0, 10, 10));
        };
    }
    void ShowAndPaint()
    {
        Form->Show();
        Form->Repaint();
    }
    // A pixel of what the form shows, as the class library's colour.
    TColor Pixel(int x, int y)
    {
        // This reads the form's stored backing image, not the screen. Screen() below is used where
        // what actually appears is checked.
        TWindowObject* w = WindowFromHandle(Form->Handle());
        return FromQColor(QColor(w->Backing.pixel(x, y)));
    }
    // What reaches the screen: the form's widget drawn into an image.
    QImage Screen()
    {
        QWidget* client = ClientWidgetOf(Form->Handle());
        QImage image(client->size(), QImage::Format_RGB32);
        client->render(&image);
        return image;
    }
    std::unique_ptr<TForm> Form;
    int Paints = 0;
};

TEST_F(PaintTest, TheFormPaintsItsBackgroundAndOnPaint)
{
    ShowAndPaint();
    EXPECT_GE(Paints, 1);
    // The point 5,5 is inside the red square 0..10 drawn by OnPaint, and 50,50 shows only the
    // white background.
    EXPECT_EQ(Pixel(5, 5), clRed);
    EXPECT_EQ(Pixel(50, 50), clWhite);
    EXPECT_EQ(Screen().pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(PaintTest, GraphicControlsArePaintedByTheirParentInTheirOrder)
{
    // The shapes overlap from 40 to 60. The one created first is painted first, so the lime one
    // covers 50,50 until BringToFront moves the blue one last in the order.
    auto* back = new TShape(Form.get());
    back->SetParent(Form.get());
    back->SetBounds(20, 20, 40, 40);
    back->GetBrush()->SetColor(clBlue);
    auto* front = new TShape(Form.get());
    front->SetParent(Form.get());
    front->SetBounds(40, 40, 40, 40);
    front->GetBrush()->SetColor(clLime);
    ShowAndPaint();
    EXPECT_EQ(Pixel(30, 30), clBlue);
    EXPECT_EQ(Pixel(50, 50), clLime);
    back->BringToFront();
    // Update repaints the invalidated area at once, before the pixel is read.
    Form->Update();
    EXPECT_EQ(Pixel(50, 50), clBlue);
    // A graphic control has no window of its own.
    EXPECT_EQ(ClientWidgetOf(Form->Handle())->findChildren<QWidget*>().size(), 0);
}

// The green square is drawn straight into the backing image, outside any paint event. It shows on
// screen with no paint call, and the next Repaint, whose OnPaint only draws the corner, covers it
// with white.
TEST_F(PaintTest, DrawingOutsideAPaintEventStaysUntilThePartIsPaintedAgain)
{
    ShowAndPaint();
    const int paints = Paints;
    TCanvas* c = Form->GetCanvas();
    c->Brush->SetColor(clGreen);
    c->FillRect(TRect(100, 50, 120, 70));
    guitest::Settle();
    EXPECT_EQ(Pixel(110, 60), clGreen);
    EXPECT_EQ(Screen().pixel(110, 60), QColor(ToQColor(clGreen)).rgb());
    EXPECT_EQ(Paints, paints) << "showing a drawing repaints nothing";
    Form->Repaint();
    EXPECT_EQ(Pixel(110, 60), clWhite);
}

TEST_F(PaintTest, ANotXorFigureDrawnTwiceLeavesThePixelsAsTheyWere)
{
    ShowAndPaint();
    TCanvas* c = Form->GetCanvas();
    const TColor before = Pixel(5, 5);
    // With pmNotXor each outline pixel is inverted, so drawing the same rectangle twice restores
    // it. bsClear leaves the inside, where 5,5 lies, untouched by either pass.
    c->Pen->SetMode(pmNotXor);
    c->Pen->SetColor(clBlack);
    c->Brush->SetStyle(bsClear);
    c->Rectangle(2, 2, 60, 60);
    // The point 2,30 lies on the rectangle's left edge (x = 2), so after one pass it is not white.
    EXPECT_NE(Pixel(2, 30), clWhite);
    c->Rectangle(2, 2, 60, 60);
    // The pen mode is set back so later drawing on this canvas copies again.
    c->Pen->SetMode(pmCopy);
    EXPECT_EQ(Pixel(2, 30), clWhite);
    EXPECT_EQ(Pixel(5, 5), before);
}

TEST_F(PaintTest, AGraphicControlsCanvasDrawsOnItsParent)
{
    auto* box = new TPaintBox(Form.get());
    box->SetParent(Form.get());
    box->SetBounds(50, 30, 40, 40);
    ShowAndPaint();
    box->GetCanvas()->SetPixels(0, 0, clBlue);
    box->GetCanvas()->SetPixels(39, 39, clBlue);
    // The paint box's canvas is offset to the box's place on the form: its 0,0 is the form's
    // 50,30, and its 39,39 is 89,69.
    EXPECT_EQ(Pixel(50, 30), clBlue);
    EXPECT_EQ(Pixel(89, 69), clBlue);
    // Outside the control nothing is drawn.
    box->GetCanvas()->SetPixels(45, 0, clBlue);
    EXPECT_EQ(Pixel(95, 30), clWhite);
}

TEST_F(PaintTest, APanelsRaisedBevelIsLightAboveAndDarkBelow)
{
    auto* panel = new TPanel(Form.get());
    panel->SetParent(Form.get());
    panel->SetBounds(10, 10, 100, 50);
    ShowAndPaint();
    // A panel has its own window, so its pixels come from its own backing, in panel coordinates.
    TWindowObject* w = WindowFromHandle(panel->Handle());
    panel->Repaint();
    auto at = [&](int x, int y) { return FromQColor(QColor(w->Backing.pixel(x, y))); };
    // The colours are compared through ColorToRGB because the expected values are system colours,
    // not RGB values.
    EXPECT_EQ(ColorToRGB(at(0, 0)), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(ColorToRGB(at(99, 49)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(at(50, 5)), ColorToRGB(clBtnFace));
    panel->SetBevelOuter(bvLowered);
    panel->Repaint();
    // A lowered bevel swaps the two colours, so the top-left corner is dark.
    EXPECT_EQ(ColorToRGB(at(0, 0)), ColorToRGB(clBtnShadow));
}

TEST_F(PaintTest, AClickOnAGraphicControlIsItsOwn)
{
    auto* box = new TPaintBox(Form.get());
    box->SetParent(Form.get());
    box->SetBounds(50, 30, 40, 40);
    int clicks = 0;
    TPoint down(-1, -1);
    box->OnClick = [&](TObject*) { ++clicks; };
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { down = TPoint(x, y); };
    int formClicks = 0;
    Form->OnClick = [&](TObject*) { ++formClicks; };
    ShowAndPaint();
    QWidget* surface = ClientWidgetOf(Form->Handle());
    // The point 55,40 is inside the box (50..90, 30..70). The box gets the click and sees it at
    // 5,10, and the form's OnClick does not run.
    guitest::Click(surface, QPoint(55, 40));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(down, TPoint(5, 10));
    EXPECT_EQ(formClicks, 0);
    // The point 150,100 is outside the box, so the click goes to the form.
    guitest::Click(surface, QPoint(150, 100));
    EXPECT_EQ(formClicks, 1);
    EXPECT_EQ(clicks, 1);
}

} // namespace

namespace {

TEST_F(PaintTest, AGraphicControlKeepsTheMouseFromPressUntilRelease)
{
    auto* box = new TPaintBox(Form.get());
    box->SetParent(Form.get());
    box->SetBounds(50, 30, 40, 40);
    std::vector<std::string> events;
    box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    };
    box->OnMouseMove = [&](TObject*, TShiftState shift, int x, int y) {
        if (shift & ssLeft)
            events.push_back("drag " + std::to_string(x) + "," + std::to_string(y));
    };
    box->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
        events.push_back("up " + std::to_string(x) + "," + std::to_string(y));
    };
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    ShowAndPaint();
    QWidget* surface = ClientWidgetOf(Form->Handle());
    using guitest::MouseEvent;
    // The press at 60,40 is box 10,10. The move and release at 150,100 lie outside the box but
    // still reach it, as 100,70, because the box holds the mouse since the press.
    MouseEvent(surface, QEvent::MouseButtonPress, QPoint(60, 40), Qt::LeftButton, Qt::LeftButton);
    MouseEvent(surface, QEvent::MouseMove, QPoint(150, 100), Qt::LeftButton);
    MouseEvent(surface, QEvent::MouseButtonRelease, QPoint(150, 100), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(events, (std::vector<std::string>{"down 10,10", "drag 100,70", "up 100,70"}));
    EXPECT_EQ(clicks, 0) << "released outside the control: no click";
    // After the release, no control holds the mouse.
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

} // namespace
