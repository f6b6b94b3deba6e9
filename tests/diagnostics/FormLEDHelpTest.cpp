// The LED help window: each sequence's frames drawn from the shared frame
// counter, the timer's interval and stop, and the window's own controls.
#include "tests/platform/gui/GuiTestSupport.h"

#include "diagnostics/FormLEDHelp.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Image.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets a fresh FormLEDHelp, plus an image and timer created with the form as their
// owner, so sequences can be drawn without the form's own timer.
class LEDHelpTest : public guitest::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Application->CreateForm(FormLEDHelp);
        Image = new TImage(FormLEDHelp);
        Timer = new TTimer(FormLEDHelp);
        // The timer starts off, so each test shows whether a sequence starts, stops or leaves it
        // alone.
        Timer->SetEnabled(false);
        // LEDFrameCounter is shared and outlives a test, so it is zeroed here to make every
        // sequence begin at its first frame.
        LEDFrameCounter = 0;
    }
    void TearDown() override
    {
        delete FormLEDHelp;
        // Nulled so the next SetUp's CreateForm starts from no form.
        FormLEDHelp = nullptr;
        GuiTest::TearDown();
    }
    // The lamp's colour near its lower edge, where its glow has faded: "green", "amber" or "off".
    std::string Lamp(TImage* image)
    {
        const TColor colour = image->GetPicture()->GetBitmap()->Canvas->GetPixels(28, 41);
        // TColor keeps red in the low byte, then green, then blue: for example 0x00A5FF gives
        // r=255, g=165, b=0, which the second test calls amber.
        const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        // Green is checked first; its r<120 rules out the amber test's r>200, so no colour matches
        // both.
        if (g > 120 && r < 120)
            return "green";
        if (r > 200 && g > 100 && b < 100)
            return "amber";
        if (std::abs(r - g) < 20 && std::abs(g - b) < 20)
            return "off";
        // A frame matching none of the three shows as "?", so it fails the vector comparison
        // instead of passing for a colour.
        return "?";
    }
    std::vector<std::string> Frames(int sequence, int count)
    {
        std::vector<std::string> frames;
        for (int i = 0; i < count; ++i) {
            // The expected frames below alternate, so each call draws the frame at the shared
            // counter and moves it on.
            FormLEDHelp->ShowLEDSequence(sequence, Image, Timer);
            frames.push_back(Lamp(Image));
        }
        return frames;
    }
    TImage* Image = nullptr;
    TTimer* Timer = nullptr;
};

TEST_F(LEDHelpTest, CyclesAndBlinksFollowTheSharedCounter)
{
    using Frames_ = std::vector<std::string>;
    Timer->SetEnabled(true);
    EXPECT_EQ(Frames(0, 4), (Frames_{"amber", "green", "amber", "green"}));
    EXPECT_EQ(Timer->GetInterval(), 400u);
    LEDFrameCounter = 0;
    EXPECT_EQ(Frames(3, 5), (Frames_{"amber", "off", "green", "amber", "off"}));
    LEDFrameCounter = 0;
    EXPECT_EQ(Frames(2, 4), (Frames_{"off", "green", "off", "green"}));
    EXPECT_EQ(Timer->GetInterval(), 70u);
    // The counter is not reset, so sequence 4 begins where sequence 2 left it.
    EXPECT_EQ(Frames(4, 2), (Frames_{"off", "amber"}));
    EXPECT_EQ(Timer->GetInterval(), 400u);
    EXPECT_TRUE(Timer->GetEnabled());
    // A new sequence goes on from the counter where the last one left it.
    LEDFrameCounter = 1;
    // A counter of 1 picks the second frame of sequence 6.
    EXPECT_EQ(Frames(6, 1), (Frames_{"green"}));
}

TEST_F(LEDHelpTest, SteadySequencesDrawOnceAndStopTheTimer)
{
    const struct {
        int sequence;
        const char* lamp;
    } cases[] = {{1, "amber"}, {5, "green"}, {7, "off"}};
    for (const auto& c : cases) {
        Timer->SetEnabled(true);
        FormLEDHelp->ShowLEDSequence(c.sequence, Image, Timer);
        EXPECT_EQ(Lamp(Image), c.lamp) << c.sequence;
        EXPECT_FALSE(Timer->GetEnabled()) << c.sequence;
    }
    // Anything else draws nothing and leaves the timer alone.
    Timer->SetEnabled(true);
    // Kept to prove sequences 8 and -1 leave the counter untouched.
    const uint16_t counter = LEDFrameCounter;
    FormLEDHelp->ShowLEDSequence(8, Image, Timer);
    FormLEDHelp->ShowLEDSequence(-1, Image, Timer);
    // Still sequence 7's grey frame, as 8 and -1 draw nothing over it.
    EXPECT_EQ(Lamp(Image), "off");
    EXPECT_TRUE(Timer->GetEnabled());
    EXPECT_EQ(LEDFrameCounter, counter);
}

TEST_F(LEDHelpTest, TheWindowAnimatesTheChosenItemUntilOk)
{
    EXPECT_EQ(FormLEDHelp->GetCaption(), u"Printer front LED help");
    EXPECT_EQ(FormLEDHelp->RadioGroupTroubleShootLEDSequences->GetItems()->GetCount(), 8);
    EXPECT_EQ(FormLEDHelp->RadioGroupTroubleShootLEDSequences->GetItemIndex(), -1);
    EXPECT_FALSE(FormLEDHelp->_TimerLED->GetEnabled());
    FormLEDHelp->RadioGroupTroubleShootLEDSequences->SetItemIndex(1);
    EXPECT_TRUE(FormLEDHelp->_TimerLED->GetEnabled());
    // Calling the handler directly draws item 1, a steady amber, which also switches the timer
    // off.
    FormLEDHelp->_TimerLEDTimer(FormLEDHelp->_TimerLED);
    EXPECT_EQ(Lamp(FormLEDHelp->_ImageLEDSimulation), "amber");
    EXPECT_FALSE(FormLEDHelp->_TimerLED->GetEnabled());
    // Turned on again so the OK click is seen stopping it.
    FormLEDHelp->_TimerLED->SetEnabled(true);
    FormLEDHelp->ButtonLEDHelpOKClick(FormLEDHelp->ButtonLEDHelpOK);
    EXPECT_FALSE(FormLEDHelp->_TimerLED->GetEnabled());
    EXPECT_EQ(FormLEDHelp->GetModalResult(), mrOk);
}

} // namespace
