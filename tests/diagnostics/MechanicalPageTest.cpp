// The Mechanical page against the printer simulator: blocks built from the
// parameter controls, the profile and its temp copy, the picture bar, profile
// files, "PRINT_CYCLE" without control bytes, and the print-cycle timing
// read-out asked by escape forms.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "diagnostics/PrintCycleTimings.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "platform/gui/forms/Timer.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace diagtest;

namespace {

namespace fs = std::filesystem;

using MechanicalPage = DiagnosticsTest;

// Tag 102 is the Accelerate block. Pressing its button makes it the current block, shows its
// syntax, and shows only the parameter controls that its syntax names.
TEST_F(MechanicalPage, BlocksAreBuiltFromTheirParametersAndAddedToTheProfile)
{
    TFormDiagnostics* w = Window;
    w->PageControlService->SetActivePage(w->_TabSheet4);
    w->ToolButtonAccelerate->Click();
    EXPECT_EQ(w->CurrentBlockTag, 102);
    EXPECT_TRUE(w->ToolButtonAccelerate->GetDown());
    EXPECT_FALSE(w->ToolButtonBrakes->GetDown());
    EXPECT_EQ(w->_LabelBlockSyntax->GetCaption(),
              u"ACCELERATE - Syntax: A[Direction,Motor,Distance,Start speed,Stop speed]");
    // Exactly the block's controls show.
    EXPECT_TRUE(w->RadioGroupMotors->GetVisible() && w->RadioGroupDirection->GetVisible());
    // Switch, State and the time panel belong to other blocks, so they stay hidden while
    // Accelerate is current.
    EXPECT_FALSE(w->RadioGroupSwitch->GetVisible() || w->RadioGroupState->GetVisible());
    EXPECT_FALSE(w->_PanelTime->GetVisible());
    w->LabeledEditDistance->SetText(u"120");
    w->LabeledEditStartSpeed->SetText(u"50");
    w->LabeledEditEndSpeed->SetText(u"300");
    // The block text is rebuilt from the controls as they change, with no separate step. Direction
    // and motor come from the radio groups' current choices, and distance and speeds from the
    // edits in syntax order.
    EXPECT_EQ(w->LabeledEditMechanicalBlock->GetText(), u"A[F,C,120,50,300]");
    w->ToolButtonAddBlock->Click();
    // Each click appends the current block text to the profile string, so two clicks give the same
    // block twice, with no separator.
    w->ToolButtonAddBlock->Click();
    EXPECT_EQ(w->LabeledEditMechanicalString->GetText(), u"A[F,C,120,50,300]A[F,C,120,50,300]");
    // The picture of the pressed block is its pressed picture.
    EXPECT_EQ(w->ToolButtonAccelerate->GetImageIndex(), 3);
    EXPECT_EQ(w->ToolButtonBrakes->GetImageIndex(), 0);

    // Print on a Zelt printer takes nothing; on another, motor and speed.
    w->ToolButtonPrint->Click();
    // Print built for the default printer class has empty brackets, and the motor group is hidden
    // because the block takes no parameters there.
    EXPECT_EQ(w->LabeledEditMechanicalBlock->GetText(), u"P[]");
    EXPECT_FALSE(w->RadioGroupMotors->GetVisible());
    // PrinterModelClass is read when the block is built, so pressing Print again after the change
    // yields the motor-and-speed form. It is set back to 1 before the next block.
    PrinterModelClass = 2;
    w->ToolButtonPrint->Click();
    w->RadioGroupMotors->SetItemIndex(1);
    w->LabeledEditStartSpeed->SetText(u"0");
    // Item 1 of the motor group gives "F" here, and the start-speed edit supplies the speed. The
    // result is "P[F,0]".
    EXPECT_EQ(w->LabeledEditMechanicalBlock->GetText(), u"P[F,0]");
    PrinterModelClass = 1;
    w->ToolButtonMoveToSetPoint->Click();
    w->RadioGroupDirection->SetItemIndex(1);
    w->LabeledEditDistance->SetText(u"24");
    // The set-point block takes only a direction and a distance. Item 1 of the direction group
    // gives "R".
    EXPECT_EQ(w->LabeledEditMechanicalBlock->GetText(), u"E[R,24]");

    // The temp profile: copied, then swapped.
    w->ToolButtonCopyProfile->Click();
    // The copy must come first: New clears the profile string, and the earlier two-block profile
    // survives only in the temp copy.
    w->ToolButtonNewProfile->Click();
    EXPECT_EQ(w->LabeledEditMechanicalString->GetText(), u"");
    w->LabeledEditMechanicalString->SetText(u"W[5]");
    // Swap exchanges the profile string and the temp copy, so each ends up holding what the other
    // held.
    w->ToolButtonSwapProfile->Click();
    EXPECT_EQ(w->LabeledEditMechanicalString->GetText(), u"A[F,C,120,50,300]A[F,C,120,50,300]");
    EXPECT_EQ(w->LabeledEditMechanicalTemp->GetText(), u"W[5]");
}

TEST_F(MechanicalPage, ThePictureBarShowsEachBlockOfTheProfile)
{
    TFormDiagnostics* w = Window;
    // The timer is disabled first so that the next check proves the text change itself enabled it.
    w->_Timer1->SetEnabled(false);
    w->LabeledEditMechanicalString->SetText(u"w[10]B[C,O]");
    EXPECT_TRUE(w->_Timer1->GetEnabled()) << "a change starts the timer";
    // The timer handler is called directly instead of waiting for the timer to fire. It rebuilds
    // the picture bar and disables the timer again.
    w->_Timer1Timer(w->_Timer1);
    EXPECT_FALSE(w->_Timer1->GetEnabled());
    ASSERT_EQ(w->_ToolBar3->ButtonCount(), 2);
    // A lowercase "w" still yields a picture, and each button's caption is its block's text as
    // written.
    EXPECT_EQ(static_cast<TUniToolButton*>(w->_ToolBar3->Buttons(0))->GetCaption(), u"w[10]");
    EXPECT_EQ(static_cast<TUniToolButton*>(w->_ToolBar3->Buttons(1))->GetCaption(), u"B[C,O]");
    // The same pictures as the Wait and Brakes buttons.
    EXPECT_EQ(w->_ToolBar3->Buttons(0)->GetImageIndex(), 6);
    EXPECT_EQ(w->_ToolBar3->Buttons(1)->GetImageIndex(), 0);
    EXPECT_TRUE(w->_ToolBar3->GetShowCaptions());
    w->PageControlService->SetActivePage(w->_TabSheet4);
    Photograph("diagnostics-mechanical-pictures.png");
    // With block text unchecked the bar shows pictures only, as the captions check below confirms.
    w->CheckBoxWithBlockText->SetCheckedState(false);
    w->LabeledEditMechanicalString->SetText(u"A[F,C,1");
    w->_Timer1Timer(w->_Timer1);
    ASSERT_EQ(w->_ToolBar3->ButtonCount(), 1);
    // An unfinished last block still gets a picture. Its last unfinished parameter is dropped and
    // the bracket is closed, so "A[F,C,1" is shown as "A[F,C,]".
    EXPECT_EQ(static_cast<TUniToolButton*>(w->_ToolBar3->Buttons(0))->GetCaption(), u"A[F,C,]");
    EXPECT_FALSE(w->_ToolBar3->GetShowCaptions());
}

TEST_F(MechanicalPage, ProfilesInFilesAndOnTheirWayToThePrinter)
{
    TFormDiagnostics* w = Window;
    // The profile file lives in the test's temporary home, so each test starts without it.
    const fs::path file = Home->Home() / "cycle._PD";
    w->LabeledEditMechanicalString->SetText(u"A[F,C,120,50,300]W[10]");
    // A file name is pushed before each click that asks for a file, which is why each Save or Open
    // below has its own push.
    FileAnswers.push_back(file.string());
    w->ToolButtonSaveProfile->Click();
    EXPECT_EQ(FileBytes(file), "A[F,C,120,50,300]W[10]");
    // Up to a zero byte.
    std::ofstream(file, std::ios::binary) << std::string("W[7]\0junk", 9);
    FileAnswers.push_back(file.string());
    w->ToolButtonOpenProfile->Click();
    EXPECT_EQ(w->LabeledEditMechanicalString->GetText(), u"W[7]");
    // A file that would add printer commands is no profile: the text stays.
    std::ofstream(file, std::ios::binary) << "W[7]\r\nSET_DEFAULT_PRINTER";
    FileAnswers.push_back(file.string());
    w->ToolButtonOpenProfile->Click();
    EXPECT_EQ(w->LabeledEditMechanicalString->GetText(), u"W[7]");
    // The refused file raised exactly one message box, and the earlier profile text is kept.
    ASSERT_EQ(Boxes.size(), 1u);
    // Sent as "PRINT_CYCLE" and the profile.
    const size_t before = RequestCount();
    w->ToolButtonSendProfile->Click();
    // One request carries "PRINT_CYCLE", a space and the profile text, and the simulator then
    // holds that text as its PRINT_CYCLE value.
    EXPECT_EQ(BodiesSince(before), (std::vector<std::string>{"PRINT_CYCLE W[7]"}));
    EXPECT_EQ(Sim->StateValue("value.PRINT_CYCLE"), "W[7]");
    w->LabeledEditMechanicalString->SetText(u"W[7]\nSET_DEFAULT_PRINTER");
    w->ToolButtonSendProfile->Click();
    // A profile containing a line break is refused before anything is sent. The count stays at the
    // one earlier send, and a second box appears.
    EXPECT_EQ(RequestCount(), before + 1);
    EXPECT_EQ(Boxes.size(), 2u);
}

TEST_F(MechanicalPage, TimingsAreAskedByTheirEscapeFormsAndShownInTheirFormats)
{
    TFormDiagnostics* w = Window;
    Sim->Set("CYCLE_TIME", "01234");
    Sim->Set("ROLL_MINUTES", "250");
    Sim->Set("FOIL_PER_PRINT", "3.5");
    // Until the printer has been asked, every timing label shows the dashes.
    EXPECT_EQ(w->TimingLabels[0]->GetCaption(), u"-----");
    const size_t before = RequestCount();
    // The click handler is called directly because on this printer class the button is hidden, as
    // the last checks show.
    w->ToolButtonGetPrintcyleInformationClick(w->ToolButtonGetPrintcyleInformation);
    std::vector<std::string> asked;
    for (const TTimingRow& row : TimingRows)
        asked.push_back(row.Escape);
    // One request is made per timing row, in row order, and each body is that row's escape form.
    // The expected list is therefore built from TimingRows itself.
    EXPECT_EQ(BodiesSince(before), asked);
    // The reply "01234" is shown in milliseconds form. Its first four characters go before the
    // point and the rest after it, giving "0123.4 ms".
    EXPECT_EQ(w->TimingLabels[0]->GetCaption(), u"0123.4 ms");
    EXPECT_EQ(w->TimingLabels[1]->GetCaption(), u"0062.4 ms");
    EXPECT_EQ(w->TimingLabels[13]->GetCaption(), u"17142");
    EXPECT_EQ(w->TimingLabels[14]->GetCaption(), u"250 minutes");
    EXPECT_EQ(w->TimingLabels[17]->GetCaption(), u"3.5 mm");
    EXPECT_EQ(w->TimingLabels[18]->GetCaption(), u"32.4 per minute");
    // A full set of replies raises no message box.
    EXPECT_TRUE(Boxes.empty());
    // A Zelt printer does not show the read-out.
    EXPECT_FALSE(w->_PanelPrintCycleTimings->GetVisible());
    EXPECT_FALSE(w->ToolButtonGetPrintcyleInformation->GetVisible());
}

TEST_F(MechanicalPage, WithoutAPrinterTheTimingsKeepTheirTexts)
{
    TFormDiagnostics* w = Window;
    // With the simulator stopped, the first timing request gets no answer.
    Sim->Stop();
    w->ToolButtonGetPrintcyleInformationClick(w->ToolButtonGetPrintcyleInformation);
    for (TUniLabel* label : w->TimingLabels)
        EXPECT_EQ(label->GetCaption(), u"-----");
    EXPECT_EQ(Boxes.size(), 1u) << "one message for the first row, then nothing more is asked";
}

class MechanicalPageOtherPrinter : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        // ModelClass must be set before the base SetUp, which builds the window for a printer of
        // that class (here another kind than Zelt).
        ModelClass = 0;
        DiagnosticsTest::SetUp();
    }
};

TEST_F(MechanicalPageOtherPrinter, ShowsTheTimingsAndReadsThem)
{
    TFormDiagnostics* w = Window;
    EXPECT_TRUE(w->_PanelPrintCycleTimings->GetVisible());
    EXPECT_TRUE(w->ToolButtonGetPrintcyleInformation->GetVisible());
    // On this class the button is visible, so a real Click runs the read-out.
    w->ToolButtonGetPrintcyleInformation->Click();
    EXPECT_EQ(w->TimingLabels[0]->GetCaption(), u"0185.0 ms");
    EXPECT_EQ(w->TimingLabels[15]->GetCaption(), u"15980");
    w->PageControlService->SetActivePage(w->_TabSheet4);
    guitest::Settle();
    // The Mechanical page is laid out with the timing panel visible, and every control must fit
    // inside its parent.
    guitest::ExpectControlsInsideParents(w, "Mechanical");
    Photograph("diagnostics-mechanical-timings.png");
}

TEST_F(MechanicalPageOtherPrinter, KeepsTheTimingsAfterAZeltPrinterWasShown)
{
    TFormDiagnostics* w = Window;
    // The Print button's caption is kept as the layout reference, to check it is unchanged after
    // switching printer class and back.
    const WideString laidOut = w->ToolButtonPrint->GetCaption();
    // A Zelt printer hides the timings and the set point block ...
    PrinterModelClass = 1;
    // Hiding and showing the window makes it apply the new PrinterModelClass.
    w->Hide();
    w->Show();
    EXPECT_FALSE(w->_PanelPrintCycleTimings->GetVisible());
    EXPECT_FALSE(w->ToolButtonMoveToSetPoint->GetVisible());
    // ... and the next printer of another kind has them again.
    PrinterModelClass = 0;
    w->Hide();
    w->Show();
    EXPECT_TRUE(w->_PanelPrintCycleTimings->GetVisible());
    EXPECT_TRUE(w->ToolButtonGetPrintcyleInformation->GetVisible());
    EXPECT_TRUE(w->ToolButtonMoveToSetPoint->GetVisible());
    EXPECT_EQ(w->ToolButtonPrint->GetCaption(), laidOut);
}

} // namespace
