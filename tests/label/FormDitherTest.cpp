// The monochrome conversion window: the method chosen, the default
// threshold, the slider, and the panes sized for the picture.
#include "tests/platform/gui/GuiTestSupport.h"

#include "label/FormDither.h"
#include "platform/gui/comctrls/TrackBar.h"
#include "platform/gui/controls/ScrollingWinControl.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/windows/WindowObject.h"
#include "widgets/controls/UniRadioGroup.h"

#include <memory>

namespace {

// Creates the dither window before each test and fills its source picture with a 6 by 3 grey ramp.
class FormDitherTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Dither.reset(NewForm<TFormDither>(Application));
        // A grey ramp: sums 0, 150, 300, ... across, the same on every row.
        TBitmap* source = Dither->_ImageSource->GetPicture()->GetBitmap();
        // The pixel format is set before the size, so the rows are 24-bit and pixel x starts at
        // byte 3*x; all three channels get x*50.
        source->SetPixelFormat(pf24bit);
        source->SetSize(6, 3);
        for (int y = 0; y < 3; ++y) {
            uint8_t* row = source->ScanLine(y);
            for (int x = 0; x < 6; ++x)
                row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = uint8_t(x * 50);
        }
    }
    // Reads one row of the converted picture as text: '#' for pixels darker than grey 128 and '.'
    // for the rest, so rows can be compared as strings.
    std::string Row(int y)
    {
        const QImage image = Dither->_ImageDestination->GetPicture()->GetBitmap()->ToImage();
        std::string text;
        for (int x = 0; x < image.width(); ++x)
            text += qGray(image.pixel(x, y)) < 128 ? '#' : '.';
        return text;
    }
    std::unique_ptr<TFormDither> Dither;
};

TEST_F(FormDitherTest, GrayscaleAtTheAverageThenBySliderThenErrorDiffusion)
{
    // Showing the window runs the first conversion, grayscale at the default threshold.
    Dither->FormShow(Dither.get());
    // Sums 0..750 average 375: the three darkest go black.
    EXPECT_EQ(Dither->_TrackBarGrayScaleThreshold->GetPosition(), 375);
    EXPECT_EQ(Row(0), "###...");
    EXPECT_TRUE(Dither->CheckBoxDefaultThreshold->GetVisible());
    EXPECT_FALSE(Dither->_TrackBarGrayScaleThreshold->GetVisible());

    // Unticking the default threshold shows the slider. At 700 only the last pixel, with sum 750,
    // stays white.
    Dither->CheckBoxDefaultThreshold->SetCheckedState(false);
    EXPECT_TRUE(Dither->_TrackBarGrayScaleThreshold->GetVisible());
    Dither->_TrackBarGrayScaleThreshold->SetPosition(700);
    EXPECT_EQ(Row(1), "#####.");

    // Error diffusion hides both threshold controls; on this ramp its row 0 matches the
    // average-threshold result.
    Dither->RadioGroupConversionAlgorithm->SetItemIndex(TFormDither::AlgorithmFloydSteinberg);
    EXPECT_FALSE(Dither->CheckBoxDefaultThreshold->GetVisible());
    EXPECT_FALSE(Dither->_TrackBarGrayScaleThreshold->GetVisible());
    EXPECT_EQ(Row(0), "###...");

    // The panes fit the picture and stand side by side.
    EXPECT_EQ(Dither->_ScrollBoxSource->GetWidth(), 6 + 25);
    EXPECT_EQ(Dither->_ScrollBoxDestination->GetWidth(), Dither->_ScrollBoxSource->GetWidth());
    EXPECT_GT(Dither->_ScrollBoxDestination->GetLeft(),
              Dither->_ScrollBoxSource->GetLeft() + Dither->_ScrollBoxSource->GetWidth());
    EXPECT_EQ(Dither->ButtonOk->GetCaption(), u"&Ok");
    EXPECT_EQ(Dither->GetCaption(), u"Choose method to convert image to monochrome");
}

TEST_F(FormDitherTest, TheCaptionIsShownWholeInAnyScript)
{
    // No single ANSI code page holds this mix of scripts, so the caption must come back whole from
    // both the form and the native window title.
    const WideString caption = u"Монохром · 单色 · Μονόχρωμο";
    SetFormCaption(Dither.get(), caption);
    Dither->HandleNeeded();
    EXPECT_EQ(GetFormCaption(Dither.get()), caption);
    EXPECT_EQ(WidgetOf(Dither->Handle())->windowTitle().toStdU16String(), caption);
}

} // namespace
