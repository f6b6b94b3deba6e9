// Pictures on forms (TImage), bevels, and the events of forms as they are
// activated and resized.
#include "tests/platform/gui/GuiTestSupport.h"

#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/gui/graphics/Icon.h"
#include "platform/gui/stdctrls/Bevel.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempHome.h"

#include <QIcon>

#include <memory>

namespace {

using guitest::GuiTest;

// Draws pictures and bevels on a 200x150 white form with no border and no scrolling, so the test
// reads each pixel at the same coordinates given to SetBounds. Anything not drawn reads as
// clWhite.
class ImageTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBorderStyle(bsNone);
        Form->SetAutoScroll(false);
        Form->SetBounds(0, 0, 200, 150);
        Form->SetColor(clWhite);
        Image = new TImage(Form.get());
        Image->SetParent(Form.get());
        Image->SetBounds(20, 20, 40, 30);
        Form->Show();
        Form->Repaint();
    }
    // Update runs any pending paint first; only then is the pixel read from the window's backing
    // image and turned into a TColor.
    TColor Pixel(int x, int y)
    {
        Form->Update();
        return FromQColor(QColor(WindowFromHandle(Form->Handle())->Backing.pixel(x, y)));
    }
    std::unique_ptr<TForm> Form;
    TImage* Image = nullptr;
};

// Form pixel (25,25) is image pixel (5,5), which lies inside the red 10x10 square.
TEST_F(ImageTest, DrawingOnAnEmptyImageMakesABitmapOfItsSizeAndShowsIt)
{
    TCanvas* canvas = Image->GetCanvas();
    ASSERT_NE(qobject_cast<TBitmap*>(Image->GetPicture()->GetGraphic()), nullptr);
    EXPECT_EQ(Image->GetPicture()->GetWidth(), 40);
    EXPECT_EQ(Image->GetPicture()->GetHeight(), 30);
    canvas->Brush->SetColor(clRed);
    canvas->FillRect(TRect(0, 0, 10, 10));
    EXPECT_EQ(Pixel(25, 25), clRed);
    EXPECT_EQ(Pixel(15, 15), clWhite) << "outside the image the form shows";
}

TEST_F(ImageTest, AutoSizeTakesThePicturesSizeAndStretchFillsTheControl)
{
    TBitmap bitmap;
    bitmap.SetSize(10, 8);
    bitmap.Canvas->Brush->SetColor(clBlue);
    bitmap.Canvas->FillRect(TRect(0, 0, 10, 8));
    Image->GetPicture()->SetGraphic(&bitmap);
    // The 10x8 bitmap drawn at (20,20) reaches only to (30,28). Point (45,40) is inside the 40x30
    // control but past the picture, so it shows white until Stretch fills the whole control.
    EXPECT_EQ(Pixel(25, 25), clBlue);
    EXPECT_EQ(Pixel(45, 40), clWhite);
    Image->SetStretch(true);
    EXPECT_EQ(Pixel(55, 45), clBlue);
    Image->SetStretch(false);
    Image->SetAutoSize(true);
    EXPECT_EQ(Image->GetWidth(), 10);
    EXPECT_EQ(Image->GetHeight(), 8);
}

TEST_F(ImageTest, OnlyABitmapHasACanvas)
{
    TIcon icon;
    Image->GetPicture()->SetGraphic(&icon);
    // An icon has no canvas to draw on, so asking the image for one throws.
    EXPECT_THROW(Image->GetCanvas(), EInvalidOperation);
}

TEST_F(ImageTest, ABevelIsDarkAboveAndLightBelowWhenLowered)
{
    auto* bevel = new TBevel(Form.get());
    bevel->SetParent(Form.get());
    bevel->SetBounds(100, 20, 50, 40);
    // The 50x40 bevel at (100,20) has its corners at (100,20) and (149,59). ColorToRGB turns the
    // system colours into RGB values so they compare with the pixels.
    EXPECT_EQ(ColorToRGB(Pixel(100, 20)), ColorToRGB(clBtnShadow));
    EXPECT_EQ(ColorToRGB(Pixel(149, 59)), ColorToRGB(clBtnHighlight));
    bevel->SetStyle(TBevel::bsRaised);
    EXPECT_EQ(ColorToRGB(Pixel(100, 20)), ColorToRGB(clBtnHighlight));
    bevel->SetShape(TBevel::bsTopLine);
    // A top line draws only at the top, so the middle point shows the form's white.
    EXPECT_EQ(Pixel(120, 40), clWhite);
}

TEST_F(GuiTest, FormsAreActivatedAndDeactivatedAsTheFocusMovesBetweenThem)
{
    std::vector<std::string> events;
    auto make = [&](const char* name) {
        auto* form = new TForm(Application);
        form->SetName(name);
        auto* edit = new TEdit(form);
        edit->SetParent(form);
        form->OnActivate = [&events, name](TObject*) { events.push_back(std::string(name) + " on"); };
        form->OnDeactivate = [&events, name](TObject*) { events.push_back(std::string(name) + " off"); };
        form->Show();
        return std::make_pair(std::unique_ptr<TForm>(form), edit);
    };
    auto [first, firstEdit] = make("First");
    auto [second, secondEdit] = make("Second");
    // Creating and showing the forms already ran activation events, so the list is cleared and
    // only the focus moves are counted.
    events.clear();
    firstEdit->SetFocus();
    secondEdit->SetFocus();
    firstEdit->SetFocus();
    EXPECT_EQ(events,
              (std::vector<std::string>{"First on", "First off", "Second on", "Second off", "First on"}));
    EXPECT_EQ(Screen->ActiveForm(), first.get());
}

TEST_F(GuiTest, OnResizeFollowsTheWindowsSize)
{
    std::unique_ptr<TForm> form(new TForm(Application));
    std::vector<int> widths;
    form->OnResize = [&](TObject*) { widths.push_back(form->GetClientWidth()); };
    form->SetBorderStyle(bsNone);
    form->Show();
    // Show may resize the form, so those widths are dropped. Without a border, the client width
    // equals the width set.
    widths.clear();
    form->SetBounds(0, 0, 250, 100);
    form->SetWidth(260);
    EXPECT_EQ(widths, (std::vector<int>{250, 260}));
}

TEST_F(GuiTest, TheApplicationIconBecomesTheWindowsIcon)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = QString::fromStdString((testsupport::TestOutput() / "app.ico").string());
    // The icon is written as an ICO file in the test output folder and loaded from there.
    ASSERT_TRUE(picture.save(path, "ICO"));
    Application->GetIcon()->LoadFromFile(path.toStdString());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(QApplication::windowIcon().availableSizes().isEmpty());
}

} // namespace
