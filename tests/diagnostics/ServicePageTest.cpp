// The Service, Developer and Model pages against the printer simulator: the
// command each button sends, what the replies show (panel colours, distances,
// encoder ticks, counters, the model), typed texts with control characters
// refused, and the questions before destructive commands.
#include "tests/diagnostics/DiagnosticsTestSupport.h"

#include "diagnostics/DiagnosticsValues.h"
#include "link/PrinterLink.h"
#include "localisation/MessageTexts.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

using namespace diagtest;

namespace {

using ServicePage = DiagnosticsTest;

// One button and the exact request body the simulator must record after a single click of it;
// buttons that send several commands in one request list them joined by "\r\n".
struct TButtonCase {
    TControl* Button;
    std::string Body; // what the printer receives
};

// Clicks each button and checks what reached the printer.
void ExpectCommands(DiagnosticsTest& test, testsupport::PrinterSim& sim,
                    const std::vector<TButtonCase>& cases)
{
    // Each click must add exactly one request, with the expected body and status "ok". A button
    // that sends nothing or sends two requests fails here. A failed ASSERT ends only this helper,
    // not the calling test. Cases run in order, so each button sees the printer state left by the
    // ones before it.
    for (const TButtonCase& c : cases) {
        const size_t before = sim.Requests().size();
        c.Button->Click();
        ASSERT_TRUE(sim.WaitForRequests(before + 1)) << c.Button->GetName() << " sent nothing";
        std::vector<testsupport::SimRequest> requests = sim.Requests();
        EXPECT_EQ(requests.size(), before + 1) << c.Button->GetName();
        EXPECT_EQ(requests.back().Body, c.Body) << c.Button->GetName();
        EXPECT_EQ(requests.back().Status, "ok") << c.Button->GetName();
    }
    (void)test;
}

// The order of the cases matters for the checks at the end: REQUEST_PRINT comes before
// DELETE_LABEL and SET_DEFAULT_PRINTER, and SET_RUNNING 0 comes after SET_RUNNING 1. The fixture's
// default answer to the three questions lets those commands through.
TEST_F(ServicePage, EveryButtonSendsItsCommand)
{
    // The label is sent through the link directly rather than by a button, before any counted
    // click, so that printing and deleting have something to act on.
    TFormDiagnostics* w = Window;
    // A label in the printer, for printing and deleting.
    AnsiString reply;
    ASSERT_TRUE(PrinterLink.SendAndLookForReply(
        "LABEL_TITLE Shelf\r\nLABEL_WIDTH 300\r\nLABEL_HEIGHT 300\r\n", reply));
    ExpectCommands(*this, *Sim,
                   {
                       {w->ToolButtonTestFormat[0], "TEST_FORMAT_1"},
                       {w->ToolButtonTestFormat[1], "TEST_FORMAT_2 2"},
                       {w->ToolButtonTestFormat[2], "TEST_FORMAT_3 10"},
                       {w->ToolButtonTestFormat[3], "TEST_FORMAT_4 1"},
                       {w->ToolButtonTestFormat[4], "TEST_FORMAT_5"},
                       {w->ToolButtonTestFormat[5], "TEST_FORMAT_6"},
                       {w->SpeedButtonHeadSolenoid, "TEST_HEAD_SOLENOID"},
                       {w->SpeedButtonTestLEDs, "TEST_LEDS"},
                       {w->SpeedButtonErrorRelay, "TEST_GENERAL_ERROR_RELAY"},
                       {w->SpeedButtonHeadEnergy, "TEST_HEAD_ENERGY"},
                       {w->SpeedButtonInhibit, "TEST_INHIBIT"},
                       {w->SpeedButtonClutchSolenoid, "TEST_FOIL_SOLENOID"},
                       {w->SpeedButtonPurgeInk, "TEST_PURGE_INK"},
                       {w->SpeedButtonReverseFoilMotor, "TEST_FOIL_MOTOR_REVERSE"},
                       {w->SpeedButtonForwardFoilMotor, "TEST_FOIL_MOTOR_FORWARD"},
                       {w->SpeedButtonFoilLow, "TEST_FOIL_LOW"},
                       {w->SpeedButtonInkOut, "TEST_INK_OUT"},
                       {w->SpeedButtonAirPurgeOn, "AIR_PURGE 1"},
                       {w->SpeedButtonAirPurgeOff, "AIR_PURGE 0"},
                       {w->SpeedButtonInSolenoid, "TEST_IN_SOLENOID"},
                       {w->SpeedButtonOutSolenoid, "TEST_OUT_SOLENOID"},
                       {w->SpeedButtonReadFoilEncoder, "TEST_FOIL_ENCODER"},
                       {w->SpeedButtonReadCarriageEncoder, "TEST_CARRIAGE_ENCODER"},
                       {w->SpeedButtonReadInterruptActivity2, "READ_INTERRUPT_ACTIVITY"},
                       {w->SpeedButtonShowLevels, "READ_INK_LOW\r\nREAD_INPUT_LEVELS"},
                       {w->SpeedButtonPrintLabel, "REQUEST_PRINT"},
                       {w->SpeedButtonAutoPrintOn, "SET_AUTOPRINT 1"},
                       {w->SpeedButtonAutoPrintOff, "SET_AUTOPRINT 0"},
                       {w->SpeedButtonOpenDoor, "DOOR_OPEN"},
                       {w->SpeedButtonCloseDoor, "DOOR_CLOSE"},
                       {w->SpeedButtonTestDoor, "TEST_DOOR_OPEN"},
                       {w->SpeedButtonTestTime, "SET_TEST_TIME 2"},
                       {w->SpeedButtonServiceData, "READ_PRINTS_DONE\r\nREAD_SERVICE_TIME"},
                       {w->SpeedButtonInkUsage, "READ_PIXELS_IN_LABEL"},
                       {w->SpeedButtonDeleteLabel, "DELETE_LABEL"},
                       {w->SpeedButtonServiceReset, "RESET_SERVICE"},
                       {w->SpeedButtonDefaultPrinter, "SET_DEFAULT_PRINTER"},
                       {w->SpeedButtonRunning, "SET_RUNNING 1"},
                       {w->SpeedButtonPaused, "SET_RUNNING 0"},
                       {w->SpeedButtonResetGeneralError, "RESET_GENERAL_ERROR"},
                       {w->SpeedButtonClearErrorList, "CLEAR_ERROR_LIST"},
                   });
    // The printer did what it was told.
    EXPECT_EQ(Sim->StateValue("service.test_prints"), "6");
    EXPECT_EQ(Sim->StateValue("value.PRINT_COUNT"), "0"); // the factory defaults came after the print
    // The one label sent at the start is gone after DELETE_LABEL.
    EXPECT_EQ(Sim->StateValue("labels"), "0");
    // Paused was clicked after Running, so the last word wins.
    EXPECT_EQ(Sim->StateValue("value.RUNNING"), "0");
    // One SET_DEFAULT_PRINTER click gives one factory reset.
    EXPECT_EQ(Sim->StateValue("service.factory_resets"), "1");
    // Only the destructive commands asked first, and nothing went wrong.
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         "Set the printer's service counters (prints done and service time) back to 0?",
                         "Put every setting of the printer back to its factory default?",
                         "Clear the printer's list of errors?"}));
}

// Texts typed before the clicks feed the commands. Edit 1 gives TEST_PARAM_2 91, while the other
// parameters use what their edits already hold. The mechanical string ends up as the debug label's
// PRINT_CYCLE line, and the two voltages go into SET_BOARD_VOLTAGES.
TEST_F(ServicePage, DeveloperAndModelButtonsSendTheirCommands)
{
    TFormDiagnostics* w = Window;
    w->UniLabeledEdit[1]->SetText(u"91");
    w->LabeledEditMechanicalString->SetText(u"P[10]A[5]");
    w->_EditLowVoltage->SetText(u"104");
    w->_EditHighVoltage->SetText(u"118");
    // OnChange is called right after the index is set, so whatever the form does on a change of
    // model happens before SET_MODEL is clicked; index 2 is the number that goes out.
    w->_ComboBoxPrinters->SetItemIndex(2);
    w->_ComboBoxPrinters->OnChange(w->_ComboBoxPrinters);
    ExpectCommands(
        *this, *Sim,
        {
            {w->SpeedButtonShellMode, "SET_AUTOPRINT 0"},
            {w->SpeedButtonFaxMode, "SET_FAX_MODE 1"},
            {w->SpeedButtonFaxModeOff, "SET_FAX_MODE 0"},
            {w->_UniSpeedButton6, "SCOPE_CARRIAGE 1"},
            {w->_UniSpeedButton7, "SCOPE_CARRIAGE 0"},
            {w->_UniSpeedButton8, "SET_RIG_MODE 1"},
            {w->_ButtonParams[0], "TEST_PARAM_1 240"},
            {w->_ButtonParams[1], "TEST_PARAM_2 91"},
            {w->_ButtonParams[2], "TEST_PARAM_3 72"},
            {w->_ButtonParams[3], "TEST_PARAM_4 72"},
            {w->_SpeedButtonMechDebug,
             "LABEL_TITLE label\r\nSET_FAX_MODE 1\r\nLABEL_FILENAME label.vnl\r\nLABEL_AUTHOR\r\n"
             "LABEL_DESCRIPTION\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 1150\r\n"
             "LABEL_SOFTWARE_VERSION 1.7-28012009-BETA\r\nSET_PRINT_QUANTITY 00000\r\nFIELD 0\r\n"
             "DRAW_RECTANGLE\r\n  LINE_WIDTH=0.500\r\n  X=2.667\r\n  Y=2.333\r\n  WIDTH=48.167\r\n"
             "  HEIGHT=45.167\r\nSET_AUTOPRINT 1\r\n  PRINT_CYCLE P[10]A[5]"},
            {w->SpeedButtonSetModel, "SET_MODEL 2"},
            {w->SpeedButtonReadModel, "READ_MODEL"},
            {w->_UniSpeedButton3, "TEST_DAC_LOW_VOLTAGE"},
            {w->_UniSpeedButton5, "TEST_DAC_HIGH_VOLTAGE"},
            {w->_UniSpeedButton4, "SET_BOARD_VOLTAGES\r\n  LOW_VOLTAGE=104\r\n  HIGH_VOLTAGE=118\r\n"},
            {w->_UniSpeedButton11, "READ_LOW_VOLTAGE\r\nREAD_HIGH_VOLTAGE"},
        });
    // The debug label reached the printer whole, its profile too.
    EXPECT_EQ(Sim->StateValue("current_label"), "label");
    EXPECT_EQ(Sim->StateValue("value.PRINT_CYCLE"), "P[10]A[5]");
    EXPECT_EQ(Sim->StateValue("value.TEST_PARAM_2"), "91");
    // Set model says when it takes effect; read model chose what was set.
    EXPECT_EQ(Boxes, (std::vector<std::string>{WideToAnsi(MessageTexts[138])}));
    // READ_MODEL came after SET_MODEL 2, so the simulator reports the model just set and the list
    // stays on it.
    EXPECT_EQ(w->_ComboBoxPrinters->GetItemIndex(), 2);
    // Stage 3 shows the voltages as the printer wrote them.
    EXPECT_EQ(w->_LabelLow->GetCaption(), u"104");
    EXPECT_EQ(w->_LabelHigh->GetCaption(), u"118");
    // The hidden handlers: the red LED test goes out in its escape form.
    const size_t before = RequestCount();
    // These handlers are called directly, without a visible button, and must go out as four
    // separate requests in this order.
    w->SpeedButtonRedLEDFiveSecondsClick(w);
    w->SpeedButtonCarriageHomeClick(w);
    // The format number is passed in, so TEST_FORMAT_11 is built without a toolbar button of its
    // own.
    w->ToolButtonTestFormatClick(11);
    w->ToolButtonShellModeClick(w);
    ASSERT_TRUE(Sim->WaitForRequests(before + 4));
    std::vector<testsupport::SimRequest> requests = Sim->Requests();
    EXPECT_EQ(requests[before].Body, "\x1bR4113");
    EXPECT_EQ(requests[before + 1].Body, "TEST_MOTOR_HOME");
    EXPECT_EQ(requests[before + 2].Body, "TEST_FORMAT_11");
    EXPECT_EQ(requests[before + 3].Body, "WAKE_SHELL");
    EXPECT_EQ(Sim->StateValue("service.last_test"), "TEST_FORMAT_11");
}

TEST_F(ServicePage, InterruptAndInputPanelsFollowTheBits)
{
    TFormDiagnostics* w = Window;
    // Reads the panels in array order as one letter each: 'R' for red, 'm' for maroon and '?' for
    // any other colour. This lets a whole row be compared as one string such as "Rmmmmm".
    auto colours = [w](const auto& panels) {
        std::string text;
        for (const TInputPanel& panel : panels) {
            auto* control = qobject_cast<TUniPanel*>(w->FindComponent(panel.Name));
            text += control->GetColor() == clRed ? 'R' : control->GetColor() == clMaroon ? 'm' : '?';
        }
        return text;
    };
    auto inkLow = [w] { return qobject_cast<TUniPanel*>(w->FindComponent(InkLowPanel))->GetColor(); };
    // Interrupt activity: print signal, carriage and foil encoders, head FIFO,
    // magazine lock, trigger signal (print signal is active on a clear bit).
    const std::pair<const char*, const char*> activity[] = {{"0", "Rmmmmm"},   {"1", "mmmmmm"},
                                                            {"255", "mRRRRR"}, {"6", "Rmmmmm"},
                                                            {"40", "RRmRmm"},  {"-1", "mRRRRR"}};
    // The first panel is lit on a clear bit, the other five on set bits. "0" lights only the
    // first, and "1" lights none. "6" also lights only the first, so bits 1 and 2 light no other
    // panel. "40" (bits 3 and 5) lights the second and fourth. "-1" reads like "255", with every
    // bit set.
    for (auto [value, expected] : activity) {
        Sim->Set("INTERRUPT_ACTIVITY", value);
        w->SpeedButtonReadInterruptActivity2->Click();
        EXPECT_EQ(colours(InterruptActivityPanels), expected) << value;
    }
    // Input levels, bit 8 down to bit 0; the ink panel reads its own reply.
    const std::tuple<const char*, const char*, const char*, TColor> levels[] = {
        {"511", "1", "RRRRRRRRR", clRed},
        {"0", "0", "mmmmmmmmm", clMaroon},
        {"256", "01", "Rmmmmmmmm", clMaroon},
        {"65", " 1", "mmRmmmmmR", clMaroon},
        {"66047", "1", "RRRRRRRRR", clRed}};
    // The nine panels read bit 8 first. "256" lights only the first. "65" (bits 6 and 0) lights
    // the third and the last. "66047" is 65536 + 511, so bits above 8 are ignored and all nine
    // light. The ink panel goes red only for the reply "1"; "01" and " 1" leave it maroon.
    for (auto [value, ink, expected, inkColour] : levels) {
        Sim->Set("INPUT_LEVELS", value);
        Sim->Set("INK_LOW", ink);
        w->SpeedButtonShowLevels->Click();
        EXPECT_EQ(colours(InputLevelPanels), expected) << value;
        EXPECT_EQ(inkLow(), inkColour) << "ink low \"" << ink << "\"";
    }
    EXPECT_TRUE(Boxes.empty());
    // A value that is no number changes nothing and says so.
    Sim->Set("INPUT_LEVELS", "lots");
    w->SpeedButtonShowLevels->Click();
    EXPECT_EQ(colours(InputLevelPanels), "RRRRRRRRR");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "The printer's input level is not a whole number: \"lots\".");
}

TEST_F(ServicePage, DistancesTicksCountersAndTheModel)
{
    TFormDiagnostics* w = Window;
    // Each reading comes from the simulator's default state, so no Set call is needed first.
    const std::tuple<const char*, TUniSpeedButton*, TUniLabel*, const char*> readings[] = {
        {"TEST_IN_SOLENOID", w->SpeedButtonInSolenoid, w->_LabelSolenoidInDistance, "12 mm"},
        {"TEST_OUT_SOLENOID", w->SpeedButtonOutSolenoid, w->_LabelSolenoidOutDistance, "11 mm"},
        {"TEST_FOIL_ENCODER", w->SpeedButtonReadFoilEncoder, w->_LabelFoilEncoderReading, "480"},
        {"TEST_CARRIAGE_ENCODER", w->SpeedButtonReadCarriageEncoder, w->_LabelCarriageEncoderReading, "-96"},
    };
    for (auto [name, button, label, shown] : readings) {
        button->Click();
        EXPECT_EQ(WideToAnsi(label->GetCaption()), shown) << name;
    }
    const std::pair<const char*, const char*> distances[] = {
        {"150", "12 mm"}, {"-13", "-1 mm"}, {"11", "0 mm"}, {"12", "1 mm"}, {"-12", "-1 mm"}, {"0", "0 mm"}};
    // The shown millimetres match dividing by 12 and dropping the fraction toward zero. For
    // example, 150 gives 12, -13 gives -1, 11 gives 0 and -12 gives -1.
    for (auto [value, shown] : distances) {
        Sim->Set("TEST_IN_SOLENOID", value);
        w->SpeedButtonInSolenoid->Click();
        EXPECT_EQ(WideToAnsi(w->_LabelSolenoidInDistance->GetCaption()), shown) << value;
    }
    // A fraction is refused. The label is emptied rather than left at the last distance, and the
    // box quotes the reply. Boxes is cleared so later counts start from zero.
    Sim->Set("TEST_IN_SOLENOID", "12.5");
    w->SpeedButtonInSolenoid->Click();
    EXPECT_EQ(w->_LabelSolenoidInDistance->GetCaption(), u"");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0], "The printer's solenoid distance is not a whole number: \"12.5\".");
    Boxes.clear();

    // Both counters come from the simulator's defaults. The ink usage caption gets " Pixels" added
    // to the raw number.
    w->SpeedButtonServiceData->Click();
    EXPECT_EQ(w->_LabelPrintCycles->GetCaption(), u"12480");
    EXPECT_EQ(w->_LabelServiceTimes->GetCaption(), u"312");
    Sim->Set("PIXELS_IN_LABEL", "777");
    w->SpeedButtonInkUsage->Click();
    EXPECT_EQ(w->_LabelInkUsage->GetCaption(), u"777 Pixels");

    // The printer counts models from 1, the list from 0; beyond the list
    // the last model is chosen, 0 chooses none.
    const int count = w->_ComboBoxPrinters->GetItems()->GetCount();
    ASSERT_GE(count, 4);
    // "1" picks index 0 and "4" picks 3. "999" is clamped to the last entry, while "0" and "-3"
    // leave no entry chosen. SET_MODEL is enabled exactly when an entry is chosen.
    const std::pair<const char*, int> models[] = {
        {"1", 0}, {"4", 3}, {"999", count - 1}, {"0", -1}, {"-3", -1}};
    for (auto [value, index] : models) {
        Sim->Set("MODEL", value);
        w->SpeedButtonReadModel->Click();
        EXPECT_EQ(w->_ComboBoxPrinters->GetItemIndex(), index) << value;
        EXPECT_EQ(w->SpeedButtonSetModel->GetEnabled(), index >= 0) << value;
    }
    EXPECT_TRUE(Boxes.empty());

    // A printer that does not answer: the counters show nothing, the model
    // stays, and no model is set without one chosen.
    w->_ComboBoxPrinters->SetItemIndex(1);
    // The next two exchanges fail with the connection closed, one for the service data click and
    // one for the read model click.
    Sim->Misbehave("times=2 * close");
    w->SpeedButtonServiceData->Click();
    EXPECT_EQ(w->_LabelPrintCycles->GetCaption(), u"");
    EXPECT_EQ(w->_LabelServiceTimes->GetCaption(), u"");
    w->SpeedButtonReadModel->Click();
    EXPECT_EQ(w->_ComboBoxPrinters->GetItemIndex(), 1);
    EXPECT_EQ(Boxes.size(), 2u); // the link said so, once for each
    // The handler is called directly, so the check inside it, not the button's enabled state, is
    // what stops SET_MODEL going out with no model chosen.
    w->_ComboBoxPrinters->SetItemIndex(-1);
    const size_t before = RequestCount();
    w->SpeedButtonSetModelClick(w);
    EXPECT_EQ(RequestCount(), before);
    EXPECT_EQ(Boxes.back(), "Please choose the printer model first.");
}

TEST_F(ServicePage, TypedTextWithControlCharactersNeverReachesThePrinter)
{
    TFormDiagnostics* w = Window;
    // Each entry types a text and then presses the button that sends it. The control characters
    // include CR/LF, a bare LF, ESC, a trailing CR and U+0085. The last one is a control character
    // outside ASCII and must be caught too.
    const std::vector<std::pair<std::function<void()>, std::function<void()>>> entries = {
        {[w] { w->LabeledEditTestTime->SetText(u"2\r\nSET_DEFAULT_PRINTER"); },
         [w] { w->SpeedButtonTestTime->Click(); }},
        {[w] { w->UniLabeledEdit[0]->SetText(u"240\nRESET_SERVICE"); },
         [w] { w->_ButtonParams[0]->Click(); }},
        {[w] { w->UniLabeledEdit[3]->SetText(u"7\x1b"); }, [w] { w->_ButtonParams[3]->Click(); }},
        {[w] { w->_EditHighVoltage->SetText(u"118\r"); }, [w] { w->_UniSpeedButton4->Click(); }},
        {[w] { w->LabeledEditMechanicalString->SetText(u"P[1]\r\nDELETE_LABEL"); },
         [w] { w->_SpeedButtonMechDebug->Click(); }},
        {[w] { w->LabeledEditMechanicalString->SetText(u"P[1]\u0085"); },
         [w] { w->_SpeedButtonMechDebug->Click(); }},
    };
    const size_t before = RequestCount();
    for (const auto& [type, press] : entries) {
        type();
        press();
    }
    // All six are refused before sending, with one box each; the box names the field that was
    // typed.
    EXPECT_EQ(RequestCount(), before);
    ASSERT_EQ(Boxes.size(), entries.size());
    EXPECT_EQ(Boxes[0],
              "The test time holds a line break or another control character, which cannot go to the "
              "printer. Please type it again.");
    // An empty test time goes out as the printer's own word with its blank.
    w->LabeledEditTestTime->SetText(u"");
    w->SpeedButtonTestTime->Click();
    ASSERT_TRUE(Sim->WaitForRequests(before + 1));
    EXPECT_EQ(LastBody(), "SET_TEST_TIME ");
}

TEST_F(ServicePage, DestructiveCommandsWaitForYes)
{
    TFormDiagnostics* w = Window;
    // Every question is answered No: all three are asked, no request goes out, and the simulator's
    // print counter keeps its default.
    Answer = IDNO;
    const size_t before = RequestCount();
    for (TUniSpeedButton* button :
         {w->SpeedButtonDefaultPrinter, w->SpeedButtonServiceReset, w->SpeedButtonClearErrorList})
        button->Click();
    EXPECT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(RequestCount(), before);
    EXPECT_EQ(Sim->StateValue("value.PRINTS_DONE"), "12480");
}

// The window's status line while an exchange waits and after it, as the
// user sees it (photographed into the test output).
TEST_F(ServicePage, TheStatusLineSaysWhatWentToThePrinterAndHowItEnded)
{
    TFormDiagnostics* w = Window;
    auto status = [w] { return WideToAnsi(w->_StatusBarDiagnostics->GetSimpleText()); };
    // A freshly shown window starts with an empty status line.
    EXPECT_EQ(status(), "");

    // Each line names the commands sent, joined by ", ". It ends with either "The printer took
    // it." or the printer's answers, joined by "; ".
    const struct {
        TControl* Button;
        std::string Shown;
    } cases[] = {
        {w->SpeedButtonTestLEDs, "Sent TEST_LEDS to Bench. The printer took it."},
        {w->SpeedButtonReadFoilEncoder,
         "Sent TEST_FOIL_ENCODER to Bench. The printer answered: TEST_FOIL_ENCODER=480"},
        {w->SpeedButtonShowLevels,
         "Sent READ_INK_LOW, READ_INPUT_LEVELS to Bench. The printer answered: READ_INK_LOW=0; "
         "READ_INPUT_LEVELS=24"},
        {w->SpeedButtonRunning, "Sent SET_RUNNING 1 to Bench. The printer took it."},
    };
    for (const auto& c : cases) {
        const size_t before = RequestCount();
        c.Button->Click();
        ASSERT_TRUE(Sim->WaitForRequests(before + 1)) << c.Button->GetName();
        EXPECT_EQ(status(), c.Shown) << c.Button->GetName();
    }
    w->ToolButtonTestFormat[2]->Click();
    EXPECT_EQ(status(), "Sent TEST_FORMAT_3 10 to Bench. The printer took it.");
    Photograph("diagnostics-status-sent.png");
    EXPECT_TRUE(Boxes.empty());

    // A silent printer: while the link waits the line says what is being
    // sent and the cursor is busy (the main window shows it for every
    // window); when the link gives up, its message and the line say why.
    struct TBusyDisplay : TLinkDisplay {
        bool Busy = false;
        void SetBusyCursor(bool busy) override { Busy = busy; }
    } display;
    TLinkDisplay* const mainWindow = PrinterLink.Display;
    PrinterLink.Display = &display;
    std::string whileWaiting;
    bool busyWhileWaiting = false;
    // The answerer captures the status line and cursor at the moment the link's message is shown.
    // At that moment the line still says "Sending ..." and the cursor is busy; both change only
    // after the box is closed.
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        Boxes.push_back(WideToAnsi(request.Text));
        whileWaiting = status();
        busyWhileWaiting = display.Busy;
        return IDOK;
    });
    // Only the next TEST_LEDS goes unanswered, so the earlier and later exchanges are unaffected.
    Sim->Misbehave("times=1 TEST_LEDS noreply");
    w->SpeedButtonTestLEDs->Click();
    PrinterLink.Display = mainWindow;
    EXPECT_EQ(Boxes, std::vector<std::string>{"Printer did not respond"});
    EXPECT_EQ(whileWaiting, "Sending TEST_LEDS to Bench ...");
    EXPECT_TRUE(busyWhileWaiting);
    EXPECT_FALSE(display.Busy);
    EXPECT_EQ(status(), "Sending TEST_LEDS to Bench failed: Printer did not respond");
    Photograph("diagnostics-status-silent.png");

    // A printer that is off.
    Sim.reset();
    Boxes.clear();
    w->SpeedButtonTestLEDs->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    // The box names the printer and where it was looked for; the line, which
    // names the printer already, gives the reason.
    EXPECT_NE(Boxes[0].find("could not be reached: The attempt to connect was rejected"), std::string::npos)
        << Boxes[0];
    EXPECT_EQ(status(), "Sending TEST_LEDS to Bench failed: The attempt to connect was rejected");

    // The next showing starts with an empty line.
    w->Hide();
    w->Show();
    EXPECT_EQ(status(), "");
}

} // namespace
