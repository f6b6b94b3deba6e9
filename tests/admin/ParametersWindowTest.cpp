// The parameters window against the printer simulator: what a read of an ink
// and of a foil printer fills and shows, values the printer garbles, an update's
// commands in their order and forms and what the printer then holds, the
// refusals that send nothing, a printer that stops answering, and around them
// the help strip, the track bars, the clock buttons and the LED mirror.
#include "localisation/MessageNumbers.h"
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "admin/FormParameters.h"
#include "link/CommsLog.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/TrackBar.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/rtl/ShownText.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/support/PrinterSim.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <filesystem>
#include <set>

using namespace admintest;

namespace {

using S = TPrinterSetting;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

// Returns the edit's wide text as an AnsiString, so each check can compare against a plain narrow
// literal.
AnsiString Text(TUniLabeledEdit* edit)
{
    return WideToAnsi(edit->GetText());
}

// Returns the label's wide caption as an AnsiString, for the same narrow comparisons as Text.
AnsiString Caption(TUniLabel* label)
{
    return WideToAnsi(label->GetCaption());
}

// What the user types into an edit (the window sees the change as from typing).
void Enter(TUniLabeledEdit* edit, const AnsiString& text)
{
    // The tests check Marked() right after Enter, so each Enter is expected to mark the setting
    // that owns the edit, just as a keystroke would.
    edit->SetText(AnsiToWide(text));
}

// Gives the whole file as one string, used to search the communications log after the windows are
// closed.
std::string ReadAll(const std::filesystem::path& path)
{
    // Opened in binary mode so line ends reach the string as written; a file that cannot be opened
    // yields an empty string, because a failed stream gives an empty iterator range.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Fixture shared by every test: it binds W to the application's one parameters form, records each
// LED sequence and message box instead of showing them, and owns the printer simulator that a test
// starts with Start.
class ParametersWindow : public PrinterWindowsTest {
protected:
    void SetUp() override
    {
        PrinterWindowsTest::SetUp();
        // W points at a form that outlives each test, so each test reaches the same window; the
        // assertion stops a test before any dereference of a null form.
        W = FormParameters;
        ASSERT_NE(W, nullptr);
        // LED painting is replaced by recording the sequence number, so a test reads which
        // sequence the mirror chose from Sequences.back(); the image and timer arguments are
        // ignored.
        W->ShowLEDSequence = [this](int sequence, TImage*, TTimer*) { Sequences.push_back(sequence); };
        // Every message box is answered here and its text kept in Boxes, in the order shown, so a
        // test can check both the count and the wording.
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Boxes.push_back(WideToAnsi(request.Text));
            // MB_TYPEMASK keeps only the button bits of the flags: a yes/no box gets YesNoAnswer,
            // and any other box is taken as confirmed with IDOK.
            return (request.Flags & MB_TYPEMASK) == MB_YESNO ? YesNoAnswer : IDOK;
        });
    }
    void TearDown() override
    {
        // The form outlives the fixture, so both hooks are cleared here; otherwise the next test's
        // window would call a lambda that still holds this destroyed fixture.
        W->ShowLEDSequence = nullptr;
        W->Now = nullptr;
        // The simulator is stopped before the base fixture tears down the shared printer state.
        Sim.reset();
        PrinterWindowsTest::TearDown();
    }

    // A simulated Zelt printer on TCP (or on a serial line, when the options
    // ask for its pseudo-terminal), chosen as the current printer.
    void Start(PrinterSimOptions options = PrinterSimOptions::ForClass(1), const char* type = "Zelt 64e")
    {
        // The options decide the line: Tcp gives a loopback favourite on the simulator's port, and
        // otherwise the simulator's pseudo-terminal is made the only serial port.
        Sim = std::make_unique<PrinterSim>(options);
        if (options.Tcp) {
            AddFavourite("Sim", type, "127.0.0.1", std::to_string(Sim->Port()), "5");
        } else {
            // Port 2 is mapped to the pseudo-terminal path, so the COM2 favourite below reaches
            // the simulator.
            OnlyPortIs(2, Sim->PtyPath());
            AddFavourite("Sim", type, "COM2", "115200,N,8,1", "5");
        }
        // Both the current favourite and the selection are set, so the parameters dialog reads
        // this printer and no other.
        CurrentFavourite = u"Sim";
        SelectPrinter(u"Sim");
    }
    // Opens the window as the tool button does and runs `inside` once the
    // read that its showing starts is over; then closes it.
    void Open(const std::function<void()>& inside)
    {
        // ran proves that the body actually executed; if the window were never shown, the check
        // after the dialog fails.
        bool ran = false;
        WhenShown(W, [&] {
            // ParametersLoaded turns true once the read started by showing is over; PumpUntil
            // processes events until then, and the body still runs if it times out, with this
            // check failed.
            EXPECT_TRUE(testsupport::PumpUntil([&] { return W->ParametersLoaded; }));
            inside();
            ran = true;
            // Closing through the button ends the modal dialog; the checks that follow the dialog
            // call hold only if that call returns after the close.
            W->ButtonClose->Click();
        });
        PrinterParametersDialog();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(W->GetShowing());
    }
    // Request bodies from index first to the end; tests keep Sent() from before an action and pass
    // it here. For example, after a three-batch read, BodiesSince(3) holds only what an update
    // sent.
    std::vector<std::string> BodiesSince(size_t first) const
    {
        std::vector<std::string> bodies;
        const std::vector<testsupport::SimRequest> requests = Sim->Requests();
        for (size_t i = first; i < requests.size(); ++i)
            bodies.push_back(requests[i].Body);
        return bodies;
    }
    // Counts every request the simulator received on this connection, the read batches included.
    size_t Sent() const { return Sim->Requests().size(); }
    void EnterPasswords(const AnsiString& old, const AnsiString& typed, const AnsiString& confirmed)
    {
        Enter(W->LabeledEditOldPassword, old);
        Enter(W->LabeledEditNewPassword, typed);
        Enter(W->LabeledEditConfirmPassword, confirmed);
    }
    bool PagesShown() const
    {
        // The pages count as shown only when both the page control and the Update button are
        // visible; a failed first batch or another model class hides both.
        return W->PageControlParameters->GetVisible() && W->ButtonParametersUpdate->GetVisible();
    }
    std::set<S> Shown() const
    {
        // Walks every setting by index and keeps those whose panel is visible, for comparison with
        // Always plus a printhead's own panels.
        std::set<S> shown;
        for (int i = 0; i < PrinterSettingCount; ++i)
            if (W->SettingPanel(SettingAt(i))->GetVisible())
                shown.insert(SettingAt(i));
        return shown;
    }
    std::set<S> Marked() const
    {
        // The settings the window holds as changed and not yet taken by the printer, which is what
        // an update would send.
        std::set<S> marked;
        for (int i = 0; i < PrinterSettingCount; ++i)
            if (W->IsMarked(SettingAt(i)))
                marked.insert(SettingAt(i));
        return marked;
    }
    // Keeps a picture of the window in the test output.
    void Shoot(const char* name)
    {
        // Pending events are processed first so the grab sees the window fully painted.
        testsupport::PumpReady();
        QPixmap picture = WidgetOf(W->Handle())->grab();
        // The picture is written under the test output directory, and a failed save fails the
        // test.
        EXPECT_TRUE(picture.save(QString::fromStdString((testsupport::TestOutput() / name).string())));
    }

    // Non-owning: the form belongs to the application, and only the hooks set in SetUp are undone
    // in TearDown.
    TFormParameters* W = nullptr;
    std::unique_ptr<PrinterSim> Sim;
    // LED sequence numbers in the order the mirror asked for them.
    std::vector<int> Sequences;
    // The answer every yes/no box gets; it stays IDYES unless a test changes it for one step.
    int YesNoAnswer = IDYES;
};

// The panels every read of a Zelt printer shows.
const std::set<S> Always = {
    S::PrintQuantity, S::PrintDelay,    S::LabelOrientation, S::Time,       S::Date,         S::PrintCount,
    S::SerialNumber,  S::DateLanguage,  S::PrintLevel,       S::RelayLevel, S::InhibitLevel, S::PrintBuffer,
    S::Network,       S::PrintDebounce, S::XOffset,          S::YOffset,    S::LowInkLevel};

// One printhead configuration: simulator values set before opening, the panels it adds to Always,
// and the read batches expected in order.
struct PrintheadCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Values;
    std::set<S> Shown; // beyond Always
    std::vector<TReadBatch> Batches;
};

// Runs AReadShowsThePanelsOfItsPrintheadOnly once per PrintheadCase below.
class PrintheadPanels : public ParametersWindow, public ::testing::WithParamInterface<PrintheadCase> {};

TEST_P(PrintheadPanels, AReadShowsThePanelsOfItsPrintheadOnly)
{
    Start();
    // Values are set before the window opens, so the read made on showing already sees them.
    for (const auto& [name, value] : GetParam().Values)
        Sim->Set(name, value);
    Open([&] {
        EXPECT_TRUE(PagesShown());
        std::set<S> expected = Always;
        expected.insert(GetParam().Shown.begin(), GetParam().Shown.end());
        EXPECT_EQ(Shown(), expected);
        // The foil-count label and its caption are visible exactly when the case shows the
        // FoilLength panel, so ink and other printheads hide them.
        EXPECT_EQ(W->_Label131->GetVisible(), GetParam().Shown.count(S::FoilLength) == 1);
        EXPECT_EQ(W->LabelFoilCount->GetVisible(), GetParam().Shown.count(S::FoilLength) == 1);
        EXPECT_TRUE(W->_PanelErrorSlots->GetVisible());
        // The streamed Boxes.front() is evaluated only when the check fails, and then Boxes is not
        // empty, so front() always has an element.
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    });
    std::vector<std::string> expected;
    // From request zero, every request of the test must be one read batch command in the case's
    // order: foil printheads read A, B, D; ink printheads read A, B, C; the other printhead reads
    // only A and B.
    for (TReadBatch batch : GetParam().Batches)
        expected.push_back(ReadBatchCommand(batch));
    EXPECT_EQ(BodiesSince(0), expected);
}

// The panels every foil printhead adds; the continuous case adds two more through With.
const std::set<S> FoilPanels = {S::Density, S::FoilLength, S::WarningLength, S::Resistance};
// The panels every ink printhead adds; the case that does not set POROUS adds the closing and spit
// panels too.
const std::set<S> InkPanels = {S::InkOutLevel, S::Encoder, S::PrintStretch, S::InkLowPrints, S::Speed};

std::set<S> With(std::set<S> panels, std::initializer_list<S> more)
{
    // panels is a copy taken by value, so the shared sets above stay unchanged; With(FoilPanels,
    // {ContinuousRewind, Indexing}) gives six panels.
    panels.insert(more);
    return panels;
}

// The first case sets nothing, so the simulator's defaults give a foil printhead with the two
// continuous panels; setting MOTION to 0 drops those two, PRINTHEAD_TYPE 1 gives the ink panels,
// and PRINTHEAD_TYPE 2 adds none beyond Always.
INSTANTIATE_TEST_SUITE_P(
    EachPrinthead, PrintheadPanels,
    ::testing::Values(
        PrintheadCase{"FoilContinuous",
                      {},
                      With(FoilPanels, {S::ContinuousRewind, S::Indexing}),
                      {TReadBatch::A, TReadBatch::B, TReadBatch::D}},
        PrintheadCase{
            "FoilIntermittent", {{"MOTION", "0"}}, FoilPanels, {TReadBatch::A, TReadBatch::B, TReadBatch::D}},
        PrintheadCase{"InkNotPorous",
                      {{"PRINTHEAD_TYPE", "1"}},
                      With(InkPanels, {S::PrintheadClosing, S::SpitDelay, S::SpitInterval}),
                      {TReadBatch::A, TReadBatch::B, TReadBatch::C}},
        PrintheadCase{"InkPorous",
                      {{"PRINTHEAD_TYPE", "1"}, {"POROUS", "1"}, {"CONTINUOUSLY_PRINT", "1"}},
                      InkPanels,
                      {TReadBatch::A, TReadBatch::B, TReadBatch::C}},
        PrintheadCase{"OtherPrinthead", {{"PRINTHEAD_TYPE", "2"}}, {}, {TReadBatch::A, TReadBatch::B}}),
    [](const ::testing::TestParamInfo<PrintheadCase>& info) { return std::string(info.param.Name); });

// A foil printer with almost every value set away from the simulator's defaults, checked control
// by control after the read on showing.
TEST_F(ParametersWindow, AFoilPrinterFillsItsPanelsWithWhatThePrinterHolds)
{
    Start();
    const std::pair<const char*, const char*> values[] = {{"PRINT_DELAY", "250"},
                                                          {"PRINT_DEBOUNCE", "12"},
                                                          {"PRINT_LEVEL", "1"},
                                                          {"RELAY_LEVEL", "1"},
                                                          {"PRINT_BUFFER", "1"},
                                                          {"LABEL_ORIENTATION", "3"},
                                                          {"LED_STATUS", "5"},
                                                          {"PRINT_QUANTITY", "500"},
                                                          {"PRINT_COUNT", "42"},
                                                          {"TIME", "09:05:03"},
                                                          {"DATE", "24/12/2023"},
                                                          {"DATE_LANGUAGE", "3"},
                                                          {"PRINTHEAD_SERIAL", "4711"},
                                                          {"X_OFFSET", "12"},
                                                          {"Y_OFFSET", "-7"},
                                                          {"ON_TIME", "2048"},
                                                          {"ERROR_SLOT_0", "E12 FOIL BREAK"},
                                                          {"ERROR_SLOT_9", "E3 HEAD"},
                                                          {"LOW_INK_LEVEL", "1"},
                                                          {"REWIND", "1"},
                                                          {"FOIL_INDEX", "8"},
                                                          {"TRAVERSE_FOIL", "1"},
                                                          {"FOILSAVE", "30"},
                                                          {"FOIL_LEFT", "321"},
                                                          {"PRINTHEAD_RESISTANCE", "1310"},
                                                          {"DENSITY", "120"},
                                                          {"FOIL_LENGTH", "750"},
                                                          {"LOW_FOIL_LENGTH", "40"},
                                                          {"IP_ADDRESS", "10.0.0.9"}};
    // Set one by one before Open, so the read on showing returns these values.
    for (auto [name, value] : values)
        Sim->Set(name, value);
    Open([&] {
        // The caption joins the window's own caption and the printer type read from the simulator.
        EXPECT_EQ(W->GetCaption(), u"Parameters.   Printer - Zelt 64e");
        EXPECT_EQ(Text(W->LabeledEditPrintDelay), "250");
        EXPECT_EQ(Text(W->LabeledEditPrintDebounce), "12");
        // PRINT_LEVEL and RELAY_LEVEL 1 select the High buttons; INHIBIT_LEVEL is not set, so its
        // Low button stays selected.
        EXPECT_TRUE(W->RadioButtonPrintLevelHigh->IsChecked());
        EXPECT_TRUE(W->RadioButtonRelayLevelHigh->IsChecked());
        EXPECT_TRUE(W->RadioButtonInhibitLevelLow->IsChecked());
        EXPECT_TRUE(W->RadioButtonPrintBufferOn->IsChecked());
        // LABEL_ORIENTATION 3 selects the 180-degree mirror button and clears Normal.
        EXPECT_TRUE(W->RadioButtonMirror180->IsChecked());
        EXPECT_FALSE(W->RadioButtonNormal->IsChecked());
        EXPECT_EQ(Text(W->LabeledEditQuantity), "500");
        EXPECT_EQ(Text(W->LabeledEditCurrentPrintCount), "42");
        // TIME 09:05:03 is split into the three edits with its leading zeros kept, so their joined
        // texts read 090503.
        EXPECT_EQ(Text(W->LabeledEditHours) + Text(W->LabeledEditMinutes) + Text(W->LabeledEditSeconds),
                  "090503");
        EXPECT_EQ(Text(W->LabeledEditDay) + Text(W->LabeledEditMonth) + Text(W->LabeledEditYear), "24122023");
        // DATE_LANGUAGE 3 selects item index 2, so the printer's number counts from 1 and the list
        // from 0.
        EXPECT_EQ(W->_ComboBoxDateLanguage->GetItemIndex(), 2);
        EXPECT_EQ(W->_ComboBoxDateLanguage->GetItems()->Get(2), u"German");
        EXPECT_EQ(Text(W->LabeledEditSerialNumber), "4711");
        EXPECT_EQ(Text(W->LabeledEditXOffset), "12");
        // An offset below zero is shown as the printer holds it.
        EXPECT_EQ(Text(W->LabeledEditYOffset), "-7");
        // ON_TIME is shown as a caption only; it has no edit.
        EXPECT_EQ(Caption(W->_Label21), "2048");
        // Error slots are shown numbered from 1, as "n. text"; a slot the printer leaves empty
        // shows a dash, so slot index 9 becomes "10. E3 HEAD".
        EXPECT_EQ(Caption(W->LabelErrorSlots[0]), "1. E12 FOIL BREAK");
        EXPECT_EQ(Caption(W->LabelErrorSlots[1]), "2. -");
        EXPECT_EQ(Caption(W->LabelErrorSlots[9]), "10. E3 HEAD");
        // Two version values joined by a comma and a space; neither is set here, so both come from
        // the simulator's defaults.
        EXPECT_EQ(Caption(W->_Label124), "4.21, 1.07");
        EXPECT_EQ(Caption(W->_Label123), "");
        // Network shows Yes because the printer reported an address; the ink test below shows No
        // for an empty one.
        EXPECT_EQ(Caption(W->_Label143), "Yes");
        EXPECT_EQ(Text(W->LabeledEditIPAddress), "10.0.0.9");
        // Subnet mask and gateway are not set, so the simulator's defaults are shown with three
        // digits per part, while the address set above is shown exactly as the printer holds it.
        EXPECT_EQ(Text(W->LabeledEditSubnetMask), "255.255.255.000");
        EXPECT_EQ(Text(W->LabeledEditGateway), "192.168.001.001");
        // LOW_INK_LEVEL 1 selects the High ink warning button.
        EXPECT_TRUE(W->RadioButtonInkWarningLevelHigh->IsChecked());
        EXPECT_TRUE(W->RadioButtonContinuousRewindOn->IsChecked());
        EXPECT_EQ(Text(W->LabeledEditIndexing), "8");
        EXPECT_TRUE(W->RadioButtonTraverseFoilOn->IsChecked());
        EXPECT_EQ(Text(W->LabeledEditFoilSave), "30");
        // FOILSAVE 30 fills both the edit and its track bar.
        EXPECT_EQ(W->_TrackBar3->GetPosition(), 30);
        // The bar keeps the density within its range and shows it so.
        EXPECT_EQ(W->_TrackBar1->GetPosition(), 100);
        EXPECT_EQ(Text(W->LabeledEditDensity), "100");
        EXPECT_EQ(Text(W->LabeledEditFoilLength), "750");
        EXPECT_EQ(Text(W->LabeledEditWarningLength), "40");
        // FOIL_LEFT is shown as the caption next to the foil length.
        EXPECT_EQ(Caption(W->_Label131), "321");
        EXPECT_EQ(Text(W->LabeledEditResistance), "1310");
        // Filling the controls marked nothing.
        EXPECT_TRUE(Marked().empty());
        // The LED mirror shows the status read: a label loaded and little foil.
        EXPECT_EQ(W->PrinterLedStatus, 5u);
        EXPECT_TRUE(W->_TimerLED->GetEnabled());
        // Calling the timer handler directly runs one tick without waiting for the timer; for
        // status 5 the mirror asks for sequence 4.
        W->_TimerLEDTimer(W);
        ASSERT_FALSE(Sequences.empty());
        EXPECT_EQ(Sequences.back(), 4);
        // Both tabs are photographed, and the first tab is made active again afterwards.
        Shoot("parameters-foil-basic.png");
        W->PageControlParameters->SetActivePage(W->_TabSheet2);
        Shoot("parameters-foil-advanced.png");
        W->PageControlParameters->SetActivePage(W->_TabSheet1);
    });
    // Only the three read batches went out: filling the controls sent nothing back to the printer.
    EXPECT_EQ(Sent(), 3u);
    EXPECT_TRUE(Boxes.empty());
}

// The same kind of check for an ink printhead, which the simulator starts with when given the
// printhead argument.
TEST_F(ParametersWindow, AnInkPrinterFillsItsPanelsWithWhatThePrinterHolds)
{
    Start(PrinterSimOptions::ForClass(1).WithArguments({"--printhead", "ink"}));
    const std::pair<const char*, const char*> values[] = {
        {"SPEED", "450"},       {"PRINT_STRETCH", "12"},     {"INK_LOW_PRINTS", "250"},
        {"ENCODER", "1"},       {"CONTINUOUSLY_PRINT", "1"}, {"PRINTHEAD_CLOSING", "600"},
        {"SPIT_DELAY", "1500"}, {"SPIT_INTERVAL", "2500"},   {"INK_OUT_LEVEL", "1"},
        {"LED_STATUS", "10"},   {"IP_ADDRESS", ""}};
    for (auto [name, value] : values)
        Sim->Set(name, value);
    Open([&] {
        EXPECT_EQ(Text(W->LabeledEditSpeed), "450");
        // SPEED 450 lies within its bar's range, so bar and edit both show 450.
        EXPECT_EQ(W->_TrackBar2->GetPosition(), 450);
        // PRINT_STRETCH 12 is shown as 10 in both the edit and _TrackBar12: the bar keeps the
        // value within its range, and the edit then follows the bar.
        EXPECT_EQ(Text(W->LabeledEditPrintStretch), "10");
        EXPECT_EQ(W->_TrackBar12->GetPosition(), 10);
        EXPECT_EQ(Text(W->LabeledEditPrintsAfterInkLow), "250");
        // ENCODER 1 selects the external encoder button.
        EXPECT_TRUE(W->RadioButtonExternalEncoder->IsChecked());
        EXPECT_TRUE(W->RadioButtonContinuouslyOn->IsChecked());
        EXPECT_EQ(Text(W->LabeledEditPrintheadClosing), "600");
        EXPECT_EQ(Text(W->LabeledEditSpitDelay), "1500");
        EXPECT_EQ(Text(W->LabeledEditSpitInterval), "2500");
        EXPECT_TRUE(W->RadioButtonInkOutLevelHigh->IsChecked());
        // A printer that tells no address has no network.
        EXPECT_EQ(Caption(W->_Label143), "No");
        // Diagnostics and an error: diagnostics wins.
        W->_TimerLEDTimer(W);
        ASSERT_FALSE(Sequences.empty());
        // LED_STATUS 10 leads the mirror to sequence 0.
        EXPECT_EQ(Sequences.back(), 0);
        Shoot("parameters-ink-basic.png");
    });
}

// After one good read, values the printer garbles must leave their controls as they were, and the
// read must still fill the settings that come after them.
TEST_F(ParametersWindow, GarbledValuesLeaveTheirControlsAndTheReadGoesOn)
{
    Start();
    Open([&] {
        // 50 is the simulator's default density, read when the window was shown.
        EXPECT_EQ(Text(W->LabeledEditDensity), "50");
        // Kept so the bad TIME can be shown to leave the hours edit untouched.
        const AnsiString hours = Text(W->LabeledEditHours);
        const std::pair<const char*, const char*> garbled[] = {
            {"DATE_LANGUAGE", "9"},     {"DENSITY", "6x"},       {"FOIL_LENGTH", "0"},
            {"LED_STATUS", "abc"},      {"TIME", "xx:yy:zz"},    {"PRINT_DELAY", "12O"},
            {"LABEL_ORIENTATION", "7"}, {"PRINT_LEVEL", "high"}, {"PRINTHEAD_RESISTANCE", "1333"},
            {"ERROR_SLOT_0", "E5"}};
        for (auto [name, value] : garbled)
            Sim->Set(name, value);
        // Get settings reads every batch again with the garbled values in place.
        W->ButtonSettings->Click();
        EXPECT_TRUE(PagesShown());
        EXPECT_TRUE(W->ParametersLoaded);
        // DATE_LANGUAGE 9 is not a list entry, so the selection stays at index 0.
        EXPECT_EQ(W->_ComboBoxDateLanguage->GetItemIndex(), 0);
        // DENSITY 6x is not a number, so the edit keeps 50.
        EXPECT_EQ(Text(W->LabeledEditDensity), "50");
        // FOIL_LENGTH 0 is not taken either: the edit keeps its 600.
        EXPECT_EQ(Text(W->LabeledEditFoilLength), "600");
        EXPECT_EQ(Text(W->LabeledEditHours), hours);
        // PRINT_DELAY 12O ends in a letter, so the edit keeps 0.
        EXPECT_EQ(Text(W->LabeledEditPrintDelay), "0");
        // LABEL_ORIENTATION 7 matches no button, so Normal stays selected, and PRINT_LEVEL high,
        // given as a word, leaves Low.
        EXPECT_TRUE(W->RadioButtonNormal->IsChecked());
        EXPECT_TRUE(W->RadioButtonPrintLevelLow->IsChecked());
        // LED_STATUS abc leaves the stored status at 0.
        EXPECT_EQ(W->PrinterLedStatus, 0u);
        // What came after them was read.
        EXPECT_EQ(Text(W->LabeledEditResistance), "1333");
        EXPECT_EQ(Caption(W->LabelErrorSlots[0]), "1. E5");
        EXPECT_TRUE(Boxes.empty());
    });
}

// The parameter is true for a TCP favourite and false for one on the simulator's pseudo-terminal.
class UpdateOverEachLine : public ParametersWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(UpdateOverEachLine, AnUpdateSendsTheChangesInOrderAndThePrinterHoldsThem)
{
    const bool tcp = GetParam();
    auto options = PrinterSimOptions::ForClass(1);
    if (!tcp)
        options.WithPty();
    Start(options);
    // Logging is switched on here so the end of the test can search the log for the passwords.
    Communications->CheckBoxLogComms->SetCheckedState(true);
    size_t read = 0;
    Open([&] {
        // Requests up to here are the read on showing; the comparison below starts after them.
        read = Sent();
        Enter(W->LabeledEditDensity, "70");
        Enter(W->LabeledEditHours, "7");
        Enter(W->LabeledEditMinutes, "5");
        Enter(W->LabeledEditSeconds, "0");
        Enter(W->LabeledEditDay, "1");
        Enter(W->LabeledEditMonth, "2");
        Enter(W->LabeledEditYear, "2024");
        Enter(W->LabeledEditIPAddress, "10.1.2.3");
        Enter(W->LabeledEditSubnetMask, "255.255.0.0");
        Enter(W->LabeledEditGateway, "10.1.0.1");
        EnterPasswords("ZELT", "Neu1", "Neu1");
        Enter(W->LabeledEditXOffset, "-12");
        Enter(W->LabeledEditYOffset, "-3");
        // Seven marks for thirteen edits: address, mask and gateway share Network, the three
        // password edits share Password, and the three time and three date edits share Time and
        // Date.
        EXPECT_EQ(Marked(), (std::set<S>{S::Density, S::Time, S::Date, S::Network, S::Password, S::XOffset,
                                         S::YOffset}));
        // One click sends every marked setting and, with each taken, clears the marks.
        W->ButtonParametersUpdate->Click();
        EXPECT_TRUE(Marked().empty());
        // The help strip says that all went through, until something explains itself.
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), EverySettingTakenText());
        // The password edits are emptied once the printer took the new password.
        EXPECT_EQ(Text(W->LabeledEditOldPassword) + Text(W->LabeledEditNewPassword) +
                      Text(W->LabeledEditConfirmPassword),
                  "");
    });
    EXPECT_EQ(BodiesSince(read),
              (std::vector<std::string>{"SET_DENSITY 70", "SET_TIME\r\nHOUR=07\r\nMINUTE=05\r\nSECOND=00",
                                        "SET_DATE\r\nDAY=01\r\nMONTH=02\r\nYEAR=2024",
                                        "SET_IP_ADDRESS 010.001.002.003", "SET_SUBNET_MASK 255.255.000.000",
                                        "SET_GATEWAY 010.001.000.001", "READ_PASSWORD", "SET_PASSWORD Neu1",
                                        "SET_X_OFFSET -12", "SET_Y_OFFSET -3"}));
    // A printer reached over TCP would be lost at its new address: the user
    // was asked first.
    if (tcp) {
        // Exactly one box, and it names the new address in its padded form.
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("010.001.002.003"), std::string::npos) << Boxes[0];
    } else {
        EXPECT_TRUE(Boxes.empty());
    }
    // The simulator's state must now hold each value the update sent.
    EXPECT_EQ(Sim->StateValue("value.DENSITY"), "70");
    EXPECT_EQ(Sim->StateValue("value.DATE"), "01/02/2024");
    // Only the first seven characters are compared, because the printer's clock runs on after
    // being set: any second from 00 to 09 still reads 07:05:0.
    EXPECT_EQ(Sim->StateValue("value.TIME").substr(0, 7), "07:05:0");
    EXPECT_EQ(Sim->StateValue("value.IP_ADDRESS"), "010.001.002.003");
    EXPECT_EQ(Sim->StateValue("value.SUBNET_MASK"), "255.255.000.000");
    EXPECT_EQ(Sim->StateValue("value.GATEWAY"), "010.001.000.001");
    EXPECT_EQ(Sim->StateValue("value.PASSWORD"), "Neu1");

    // Opened again, the window reads the new values.
    Open([&] {
        EXPECT_EQ(Text(W->LabeledEditDensity), "70");
        EXPECT_EQ(W->_TrackBar1->GetPosition(), 70);
        EXPECT_EQ(Text(W->LabeledEditIPAddress), "010.001.002.003");
        EXPECT_EQ(Text(W->LabeledEditDay) + Text(W->LabeledEditMonth) + Text(W->LabeledEditYear), "01022024");
        EXPECT_EQ(Text(W->LabeledEditHours), "07");
        // The old password edit starts empty after a read; the printer's password is never filled
        // into it.
        EXPECT_EQ(Text(W->LabeledEditOldPassword), "");
        EXPECT_EQ(W->GetCaption(), u"Parameters.   Printer - Zelt 64e");
    });
    // Neither password reached the communications log (which keeps what
    // went out on a serial line, and every reply).
    const std::string log = ReadAll(CommsLogPath());
    // The reply carrying the printer type is always logged, so the log was written for this
    // printer.
    EXPECT_NE(log.find("READ_PRINTER_TYPE=Zelt 64e"), std::string::npos);
    // The command itself is logged only over the serial line, so its presence matches !tcp.
    EXPECT_EQ(log.find("SET_DENSITY 70") != std::string::npos, !tcp);
    EXPECT_EQ(log.find("Neu1"), std::string::npos);
    EXPECT_EQ(log.find("zelt"), std::string::npos);
}

// The suffix names the line each instantiation uses.
INSTANTIATE_TEST_SUITE_P(TcpAndSerial, UpdateOverEachLine, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // True maps to Tcp and false to Serial in the test names.
                             return std::string(info.param ? "Tcp" : "Serial");
                         });

// What the printer reports for showing only (its type in the caption, the
// label's title, its versions, on time, error slots, foil left) with a
// terminal's escapes, a password or a long text: shown by the one rule.
TEST_F(ParametersWindow, HostileReadOnlyValuesAreShownByTheRule)
{
    // Each value is given to the simulator as the escaped text written here.
    Start();
    Sim->Set("PRINTER_TYPE", "Zelt\\e]0;owned\\x07");
    Sim->Set("LABEL_TITLE", "Shelf\\e[2J PASSWORD=hunter2");
    Sim->Set("PRINTER_VERSION", "4.21\\x1b[31m");
    Sim->Set("ON_TIME", std::string(1000, '1'));
    Sim->Set("ERROR_SLOT_1", "E\\x07");
    Sim->Set("FOIL_LEFT", "3\\t0");
    Open([&] {
        // The caption and captions below show each control character as its backslash escape text
        // rather than as the raw byte.
        EXPECT_EQ(W->GetCaption(), u"Parameters.   Printer - Zelt\\x1B]0;owned\\x07");
        // The value after PASSWORD= in the label title is shown masked with asterisks.
        EXPECT_EQ(Caption(W->_Label123), "Shelf\\x1B[2J PASSWORD=*******");
        EXPECT_EQ(Caption(W->_Label124), "4.21\\x1B[31m, 1.07");
        // 1000 digits are cut to ShownTextLimit of them followed by one ellipsis character.
        EXPECT_EQ(W->_Label21->GetCaption(), std::u16string(ShownTextLimit, u'1') + u"\u2026");
        EXPECT_EQ(Caption(W->LabelErrorSlots[1]), "2. E\\x07");
        // A tab in FOIL_LEFT is shown as its escape text too.
        EXPECT_EQ(Caption(W->_Label131), "3\\t0");
        EXPECT_TRUE(Boxes.empty());
    });
}

// The PC-clock buttons fill the edits from the Now hook without zero-filling; an update zero-fills
// them in its commands.
TEST_F(ParametersWindow, ClockButtonsWriteThePcsTimeAndUpdateZeroFillsIt)
{
    Start();
    std::tm moment{};
    // tm_year counts from 1900 and tm_mon from 0, so these give 7 March 2024, 09:05:03.
    moment.tm_year = 2024 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 7;
    moment.tm_hour = 9;
    moment.tm_min = 5;
    moment.tm_sec = 3;
    // -1 lets mktime work out daylight saving for that local time itself.
    moment.tm_isdst = -1;
    const int64_t at = int64_t(std::mktime(&moment));
    // Now returns the fixed moment, so the buttons never depend on the wall clock.
    W->Now = [at] { return at; };
    size_t read = 0;
    Open([&] {
        read = Sent();
        W->ButtonPCTime->Click();
        W->ButtonPCDate->Click();
        // The edits take the numbers without leading zeros: 9, 5 and 3.
        EXPECT_EQ(Text(W->LabeledEditHours) + "|" + Text(W->LabeledEditMinutes) + "|" +
                      Text(W->LabeledEditSeconds),
                  "9|5|3");
        // Month 3 comes from tm_mon 2, which counts from 0.
        EXPECT_EQ(Text(W->LabeledEditDay) + "|" + Text(W->LabeledEditMonth) + "|" + Text(W->LabeledEditYear),
                  "7|3|2024");
        // This update sends both the time and the date.
        W->ButtonParametersUpdate->Click();
        // Pressed again with the edits already showing the PC's clock, the
        // button still sets the printer's.
        W->ButtonPCDate->Click();
        // Pressing the date button marks Date even though the edits did not change.
        EXPECT_EQ(Marked(), std::set<S>{S::Date});
        W->ButtonParametersUpdate->Click();
    });
    // Two DATE commands with the same fields: the second came from the repeated button press
    // alone.
    EXPECT_EQ(BodiesSince(read), (std::vector<std::string>{"SET_TIME\r\nHOUR=09\r\nMINUTE=05\r\nSECOND=03",
                                                           "SET_DATE\r\nDAY=07\r\nMONTH=03\r\nYEAR=2024",
                                                           "SET_DATE\r\nDAY=07\r\nMONTH=03\r\nYEAR=2024"}));
}

// One refusal: what the change types, the setting it marks, and the one message the window must
// show.
struct RefusalCase {
    const char* Name;
    std::function<void(TFormParameters*)> Change;
    S Setting;
    std::string Message;
};

TEST_F(ParametersWindow, RefusedFieldsSendNothingAndSayWhy)
{
    Start();
    // Each case breaks one rule the window checks before sending: address form, part range,
    // control characters, digits only, matching passwords, hour range, the speed bar's range, a
    // lone minus sign, and the code page.
    const RefusalCase cases[] = {
        {"short address", [](TFormParameters* w) { Enter(w->LabeledEditIPAddress, "10.1"); }, S::Network,
         "\"IP Address\" must be four numbers from 0 to 255 separated by dots, such as 192.168.1.100."},
        {"part above 255", [](TFormParameters* w) { Enter(w->LabeledEditSubnetMask, "255.255.256.0"); },
         S::Network,
         "\"Subnet Mask\" must be four numbers from 0 to 255 separated by dots, such as 192.168.1.100."},
        {"a command pasted into a number",
         [](TFormParameters* w) { Enter(w->LabeledEditDensity, "60\r\nSET_PRINT_COUNT 0"); }, S::Density,
         "\"Density\" holds a line break or another control character, which would cut the command to the "
         "printer in two. Remove it and press Update again."},
        {"a line feed in a text", [](TFormParameters* w) { Enter(w->LabeledEditSerialNumber, "12\n34"); },
         S::SerialNumber,
         "\"Serial Number\" holds a line break or another control character, which would cut the command to "
         "the printer in two. Remove it and press Update again."},
        {"letters in a number", [](TFormParameters* w) { Enter(w->LabeledEditQuantity, "1O0"); },
         S::PrintQuantity, "\"Print Quantity\" takes a whole number: digits only."},
        {"passwords that differ",
         [](TFormParameters* w) {
             Enter(w->LabeledEditOldPassword, "zelt");
             Enter(w->LabeledEditNewPassword, "Secret");
             Enter(w->LabeledEditConfirmPassword, "secret");
         },
         S::Password, "New passwords do not match"},
        {"an hour the printer has not", [](TFormParameters* w) { Enter(w->LabeledEditHours, "99"); }, S::Time,
         "\"Hours\" takes a whole number from 0 to 23."},
        {"a speed below its bar", [](TFormParameters* w) { Enter(w->LabeledEditSpeed, "45"); }, S::Speed,
         "\"Speed\" takes a whole number from 100 to 600."},
        {"a minus sign alone", [](TFormParameters* w) { Enter(w->LabeledEditXOffset, "-"); }, S::XOffset,
         "\"X-Offset\" takes a whole number: digits, with a minus sign before them for a value below zero."},
        {"a password the code page cannot hold",
         [](TFormParameters* w) {
             Enter(w->LabeledEditOldPassword, "zelt");
             // Set as wide text directly, so the characters are not converted through AnsiString
             // before the window checks them.
             w->LabeledEditNewPassword->SetText(u"\u043F\u0430\u0440\u043E\u043B\u044C");
             w->LabeledEditConfirmPassword->SetText(u"\u043F\u0430\u0440\u043E\u043B\u044C");
         },
         S::Password,
         "\"New Password\" holds the character \"?\", which the printer cannot take: it would arrive as "
         "\"?\". Please use other characters."},
    };
    for (const RefusalCase& c : cases)
        Open([&] {
            // Counted inside the opening, after this opening's own read.
            const size_t read = Sent();
            // Only the boxes of this case are counted.
            Boxes.clear();
            // A good change goes no further than the bad one.
            Enter(W->LabeledEditPrintDebounce, "15");
            // The valid debounce change comes before the bad one, so the check below shows that
            // one bad setting holds back every change.
            c.Change(W);
            W->ButtonParametersUpdate->Click();
            // Exactly one box: the window stops at the first refused field and shows only its
            // message.
            ASSERT_EQ(Boxes.size(), 1u) << c.Name;
            EXPECT_EQ(Boxes[0], c.Message) << c.Name;
            // Both settings stay marked, and nothing at all went to the printer.
            EXPECT_EQ(Marked(), (std::set<S>{S::PrintDebounce, c.Setting})) << c.Name;
            EXPECT_EQ(Sent(), read) << c.Name;
        });
    // After every case the printer still holds 10, so the debounce change never went out.
    EXPECT_EQ(Sim->StateValue("value.PRINT_DEBOUNCE"), "10");
}

// A wrong old password: the printer's password is not changed, the summary
// says so (never that the printer took every change), and the password stays
// marked with its new password, for the old one to be typed again.
TEST_F(ParametersWindow, AWrongOldPasswordIsRefusedAfterReadingThePrintersOwn)
{
    Start();
    size_t read = 0;
    Open([&] {
        read = Sent();
        // The new password and the quantity are sent in one update, with an old password that is
        // not the printer's.
        EnterPasswords("wrong", "x1", "x1");
        Enter(W->LabeledEditQuantity, "9");
        W->ButtonParametersUpdate->Click();
        const std::string summary =
            "The printer took these settings: Print Quantity. The printer did not take "
            "these settings: Old Password / New Password / Confirm Password. They "
            "stay marked; press Update to send them again.";
        // The first box is the refusal, the second the summary; a password group is named by its
        // three edits joined with slashes.
        EXPECT_EQ(Boxes, (std::vector<std::string>{"Password is not correct", summary}));
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), AnsiToWide(summary));
        // The old password is cleared for typing again, while the new one stays.
        EXPECT_EQ(Text(W->LabeledEditOldPassword), "");
        EXPECT_EQ(Text(W->LabeledEditNewPassword), "x1");
        EXPECT_EQ(Marked(), std::set<S>{S::Password});
        // With the right one it goes through.
        Boxes.clear();
        // Only the old password is typed again; Password is the one mark left.
        Enter(W->LabeledEditOldPassword, "ZELT");
        W->ButtonParametersUpdate->Click();
        EXPECT_TRUE(Boxes.empty());
        EXPECT_TRUE(Marked().empty());
        // A summary is shown only when something was not taken; a clean update leaves this text in
        // the help strip.
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), u"The printer took every change.");
    });
    // The quantity went out only once because it was already taken; each attempt reads the
    // printer's password first, and SET_PASSWORD follows only the read that matched.
    EXPECT_EQ(BodiesSince(read), (std::vector<std::string>{"SET_PRINT_QUANTITY 9", "READ_PASSWORD",
                                                           "READ_PASSWORD", "SET_PASSWORD x1"}));
    EXPECT_EQ(Sim->StateValue("value.PASSWORD"), "x1");
}

// The printer drops the connection after it took a setting: that setting is
// "not known", never "not taken"; the settings after it are "not sent" (never
// "not taken": the printer never had them); those before it were taken. Each
// keeps its mark but the taken.
TEST_F(ParametersWindow, AConnectionDroppedMidUpdateSaysWhatIsNotKnown)
{
    Start();
    Open([&] {
        const size_t read = Sent();
        // Once, on SET_PRINT_QUANTITY, the simulator closes the connection instead of answering.
        Sim->Misbehave("times=1 SET_PRINT_QUANTITY close");
        Enter(W->LabeledEditDensity, "61");
        Enter(W->LabeledEditQuantity, "13");
        Enter(W->LabeledEditSpeed, "450");
        W->ButtonParametersUpdate->Click();
        // Speed comes after the quantity and was never sent.
        EXPECT_EQ(BodiesSince(read), (std::vector<std::string>{"SET_DENSITY 61", "SET_PRINT_QUANTITY 13"}));
        ASSERT_EQ(Boxes.size(), 2u);
        // The first box is the link's own message, the second the summary.
        EXPECT_EQ(Boxes[0], "The connection has been dropped.");
        const std::string summary = "The printer took these settings: Density. The link to the printer broke "
                                    "after these settings were "
                                    "sent, so whether the printer took them is not known: Print Quantity. "
                                    "They stay marked; press Get "
                                    "settings to see what the printer holds. These settings were not sent to "
                                    "the printer: Speed. They "
                                    "stay marked; press Update to send them.";
        EXPECT_EQ(Boxes[1], summary);
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), AnsiToWide(summary));
        // Density was taken, so it alone loses its mark.
        EXPECT_EQ(Marked(), (std::set<S>{S::PrintQuantity, S::Speed}));
    });
    // The printer took what it was sent.
    EXPECT_EQ(Sim->StateValue("value.DENSITY"), "61");
    EXPECT_EQ(Sim->StateValue("value.PRINT_QUANTITY"), "13");
    // 300 is the simulator's default speed, untouched because its command never went out.
    EXPECT_EQ(Sim->StateValue("value.SPEED"), "300");
}

TEST_F(ParametersWindow, AFailedPasswordReadKeepsThePasswordMarkedAndReadyToSendAgain)
{
    Start();
    size_t read = 0;
    Open([&] {
        read = Sent();
        // Once, the simulator leaves READ_PASSWORD unanswered.
        Sim->Misbehave("times=1 READ_PASSWORD noreply");
        EnterPasswords("zelt", "Neu2", "Neu2");
        Enter(W->LabeledEditQuantity, "7");
        W->ButtonParametersUpdate->Click();
        // The link said why; the summary says what stays marked, and so it is.
        ASSERT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(Boxes[1],
                  "The printer took these settings: Print Quantity. The printer did not take these "
                  "settings: Old Password / New Password / Confirm Password. They stay marked; press "
                  "Update to send them again.");
        EXPECT_EQ(Marked(), std::set<S>{S::Password});
        // The new password is kept for the next update.
        EXPECT_EQ(Text(W->LabeledEditNewPassword), "Neu2");
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), AnsiToWide(Boxes[1]));
        // Sent again, it goes through and leaves the window.
        Boxes.clear();
        // The second update sends only the password, because the quantity was already taken.
        W->ButtonParametersUpdate->Click();
        EXPECT_TRUE(Boxes.empty());
        EXPECT_TRUE(Marked().empty());
        EXPECT_EQ(Text(W->LabeledEditOldPassword) + Text(W->LabeledEditNewPassword), "");
    });
    // The failed read ends the first attempt; SET_PASSWORD follows only the second, answered read.
    EXPECT_EQ(BodiesSince(read), (std::vector<std::string>{"SET_PRINT_QUANTITY 7", "READ_PASSWORD",
                                                           "READ_PASSWORD", "SET_PASSWORD Neu2"}));
    EXPECT_EQ(Sim->StateValue("value.PASSWORD"), "Neu2");
}

TEST_F(ParametersWindow, EmptyNewPasswordsAreSentOnlyWhenTheUserAgreesToHaveNone)
{
    Start();
    size_t read = 0;
    Open([&] {
        read = Sent();
        Enter(W->LabeledEditOldPassword, "zelt");
        // Typing then clearing marks Password while leaving the new password empty.
        Enter(W->LabeledEditNewPassword, "x");
        Enter(W->LabeledEditNewPassword, "");
        Enter(W->LabeledEditXOffset, "-5");
        // "No": nothing at all is sent, and everything stays as it was.
        YesNoAnswer = IDNO;
        W->ButtonParametersUpdate->Click();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(AnsiToWide(Boxes[0]), RemovePasswordQuestion());
        // Nothing is sent, not even the X offset: the question comes before any command.
        EXPECT_EQ(Sent(), read);
        EXPECT_EQ(Marked(), (std::set<S>{S::Password, S::XOffset}));
        EXPECT_EQ(Text(W->LabeledEditOldPassword), "zelt");
        // "Yes": the password command goes with nothing after its blank.
        Boxes.clear();
        YesNoAnswer = IDYES;
        // Agreed, the same update now goes out.
        W->ButtonParametersUpdate->Click();
        // The first box is the same question again.
        ASSERT_FALSE(Boxes.empty());
        EXPECT_EQ(AnsiToWide(Boxes[0]), RemovePasswordQuestion());
    });
    // The password command carries an empty value after its space, and the offset follows it.
    EXPECT_EQ(BodiesSince(read),
              (std::vector<std::string>{"READ_PASSWORD", "SET_PASSWORD ", "SET_X_OFFSET -5"}));
}

TEST_F(ParametersWindow, GetSettingsAsksBeforeItDiscardsChangesNotSent)
{
    Start();
    Open([&] {
        const size_t read = Sent();
        Enter(W->LabeledEditDensity, "70");
        // A radio click marks its setting, as typing does.
        W->RadioButtonPrintLevelHigh->Click();
        YesNoAnswer = IDNO;
        W->ButtonSettings->Click();
        ASSERT_EQ(Boxes.size(), 1u);
        // The question names each marked setting by its label.
        EXPECT_EQ(AnsiToWide(Boxes[0]), DiscardChangesQuestion({u"Density", u"Print Level"}));
        // Refused: nothing is read, and the edit and marks stay.
        EXPECT_EQ(Sent(), read);
        EXPECT_EQ(Text(W->LabeledEditDensity), "70");
        EXPECT_EQ(Marked(), (std::set<S>{S::Density, S::PrintLevel}));
        YesNoAnswer = IDYES;
        // Agreed: the three batches are read again, density returns to 50, and every mark is
        // cleared.
        W->ButtonSettings->Click();
        // The question is the only box added.
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(Sent(), read + 3);
        EXPECT_EQ(Text(W->LabeledEditDensity), "50");
        EXPECT_TRUE(Marked().empty());
        // Nothing changed: no question.
        W->ButtonSettings->Click();
        EXPECT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(Sent(), read + 6);
    });
}

TEST_F(ParametersWindow, TheCaptionFollowsTheLanguageOfEachOpening)
{
    Start();
    Open([&] { EXPECT_EQ(W->GetCaption(), u"Parameters.   Printer - Zelt 64e"); });
    // A language switch puts the window's own caption while it is closed.
    W->SetCaption(u"Parameter");
    // %0:s takes the window's own caption and %1:s the printer type.
    MessageTexts[TextParametersCaption] = u"%0:s.   Drucker - %1:s";
    Open([&] { EXPECT_EQ(W->GetCaption(), u"Parameter.   Drucker - Zelt 64e"); });
    // Opened again in the same language, the caption is made afresh, not
    // from the one before.
    Open([&] { EXPECT_EQ(W->GetCaption(), u"Parameter.   Drucker - Zelt 64e"); });
    W->SetCaption(u"Parameters");
    // English texts and caption are restored last, so later tests see the usual caption.
    LoadEnglishMessageTexts();
    Open([&] { EXPECT_EQ(W->GetCaption(), u"Parameters.   Printer - Zelt 64e"); });
}

TEST_F(ParametersWindow, TheWindowIsAFixedDialogInTheMiddleOfTheDesktop)
{
    Start();
    Open([&] {
        QWidget* frame = WidgetOf(W->Handle())->window();
        // Equal minimum, maximum and actual size: the frame cannot be resized.
        EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
        EXPECT_EQ(frame->minimumSize(), frame->size());
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
        // The centre is allowed one pixel off, since halving odd widths and heights rounds down.
        EXPECT_NEAR(W->GetLeft() + W->GetWidth() / 2, screenWidth / 2, 1);
        EXPECT_NEAR(W->GetTop() + W->GetHeight() / 2, screenHeight / 2, 1);
        // The height leaves room for the pages and the help strip.
        EXPECT_GE(W->GetHeight(), W->PageControlParameters->GetHeight() + W->_Panel29->GetHeight());
        // Hours and offsets typed as a user does: a minus sign goes into an
        // offset only.
        W->LabeledEditXOffset->SetText(u"");
        // The letter is dropped, and the minus sign is kept in an offset.
        guitest::Type("-2a5", WidgetOf(W->LabeledEditXOffset->Handle()));
        EXPECT_EQ(Text(W->LabeledEditXOffset), "-25");
        W->LabeledEditPrintDelay->SetText(u"");
        // The same keystrokes into the print delay drop the minus sign too.
        guitest::Type("-25", WidgetOf(W->LabeledEditPrintDelay->Handle()));
        EXPECT_EQ(Text(W->LabeledEditPrintDelay), "25");
    });
}

TEST_F(ParametersWindow, ANewAddressRefusedOverTcpSendsNothing)
{
    Start();
    // Each question about a new address is answered No.
    YesNoAnswer = IDNO;
    Open([&] {
        const size_t read = Sent();
        // The address as the printer padded it is no change.
        Enter(W->LabeledEditIPAddress, "192.168.1.100");
        Enter(W->LabeledEditSubnetMask, "255.255.0.0");
        W->ButtonParametersUpdate->Click();
        EXPECT_TRUE(Boxes.empty());
        EXPECT_EQ(BodiesSince(read).size(), 3u);
        // A different address triggers the question, and No sends nothing.
        Enter(W->LabeledEditIPAddress, "192.168.1.101");
        W->ButtonParametersUpdate->Click();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("192.168.001.101"), std::string::npos);
        EXPECT_EQ(BodiesSince(read).size(), 3u);
        // Network stays marked, ready for a later update.
        EXPECT_EQ(Marked(), std::set<S>{S::Network});
    });
}

// Stop pressed while the printer has a setting and has not answered: the
// update ends there (the settings after it are not sent), and the stopped
// one is "not known", as the printer may have taken it.
TEST_F(ParametersWindow, StopDuringAnUpdateEndsTheWholeUpdate)
{
    Start();
    Open([&] {
        // The read on showing is over: the program's wait lets Stop in, on
        // a clock that waits for it.
        UseClock(linktest::TSimulatorClock::TWait::Program, false);
        const size_t read = Sent();
        // Once, SET_PRINT_QUANTITY gets no reply.
        Sim->Misbehave("times=1 SET_PRINT_QUANTITY noreply");
        Enter(W->LabeledEditDensity, "62");
        Enter(W->LabeledEditQuantity, "14");
        Enter(W->LabeledEditSpeed, "400");
        // A 10 ms Qt timer polls during the update's wait; once density and quantity have gone out
        // it stops itself and cancels the exchange, as Stop does.
        QTimer stop;
        QObject::connect(&stop, &QTimer::timeout, [&] {
            if (Sent() < read + 2)
                return;
            stop.stop();
            PrinterLink.CancelExchange();
        });
        stop.start(10);
        W->ButtonParametersUpdate->Click();
        // Speed is never sent once the exchange is cancelled.
        EXPECT_EQ(BodiesSince(read), (std::vector<std::string>{"SET_DENSITY 62", "SET_PRINT_QUANTITY 14"}));
        // Only the summary appears: unlike a dropped connection, no separate link message is
        // shown.
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(
            Boxes[0],
            "The printer took these settings: Density. The link to the printer broke after these settings "
            "were sent, so whether the printer took them is not known: Print Quantity. They stay marked; "
            "press Get settings to see what the printer holds. These settings were not sent to the "
            "printer: Speed. They stay marked; press Update to send them.");
        EXPECT_EQ(Marked(), (std::set<S>{S::PrintQuantity, S::Speed}));
    });
}

TEST_F(ParametersWindow, ARefusedSettingKeepsItsMarkAndTheRestIsWritten)
{
    Start();
    Open([&] {
        const size_t read = Sent();
        // Each misbehaviour applies once: the printer answers the command with an error carrying
        // the text after "error".
        Sim->Misbehave("times=1 SET_DENSITY error DENSITY MAXIMUM IS 100");
        Sim->Misbehave("times=1 SET_IP_ADDRESS error BAD ADDRESS: SET_IP_ADDRESS");
        Enter(W->LabeledEditDensity, "70");
        Enter(W->LabeledEditQuantity, "12");
        // The mask change marks Network, so the address is sent first; its refusal stops the mask
        // and gateway.
        Enter(W->LabeledEditSubnetMask, "255.255.0.0");
        W->ButtonParametersUpdate->Click();
        // The network stops at the refused address.
        EXPECT_EQ(BodiesSince(read), (std::vector<std::string>{"SET_DENSITY 70", "SET_PRINT_QUANTITY 12",
                                                               "SET_IP_ADDRESS 192.168.001.100"}));
        EXPECT_EQ(Marked(), (std::set<S>{S::Density, S::Network}));
        // Three boxes: the density error, the address error, and the summary.
        ASSERT_EQ(Boxes.size(), 3u);
        // The printer's error text is shown after an ERROR: prefix.
        EXPECT_EQ(Boxes[0], "ERROR:DENSITY MAXIMUM IS 100");
        EXPECT_EQ(Boxes[2], "The printer took these settings: Print Quantity. The printer did not take these "
                            "settings: Density, IP Address / Subnet Mask / Gateway. They stay marked; press "
                            "Update to send them again.");
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), AnsiToWide(Boxes[2]));
        Shoot("parameters-not-taken.png");
        // Sent again, they go through.
        Boxes.clear();
        // The misbehaviours applied once, so both marked settings go through now.
        W->ButtonParametersUpdate->Click();
        EXPECT_TRUE(Boxes.empty());
        EXPECT_TRUE(Marked().empty());
    });
    EXPECT_EQ(Sim->StateValue("value.DENSITY"), "70");
    EXPECT_EQ(Sim->StateValue("value.PRINT_QUANTITY"), "12");
    // The mask was padded to three digits per part.
    EXPECT_EQ(Sim->StateValue("value.SUBNET_MASK"), "255.255.000.000");
}

TEST_F(ParametersWindow, ResetSendsTheFoilLengthAgainAndShowsTheFoilLeft)
{
    Start();
    Sim->Set("FOIL_LEFT", "321");
    Open([&] {
        EXPECT_EQ(Caption(W->_Label131), "321");
        // With FOIL_LEFT unset in the simulator, the 600 shown after the update matches the foil
        // length just sent, not the earlier 321.
        Sim->Unset("FOIL_LEFT");
        const size_t read = Sent();
        // Reset marks FoilLength without changing the edit, which still holds 600.
        W->ButtonResetFoilLength->Click();
        EXPECT_EQ(Marked(), std::set<S>{S::FoilLength});
        W->ButtonParametersUpdate->Click();
        // The foil length is sent again, then the foil left is read.
        EXPECT_EQ(BodiesSince(read), (std::vector<std::string>{"SET_FOIL_LENGTH 600", "READ_FOIL_LEFT"}));
        EXPECT_EQ(Caption(W->_Label131), "600");
        EXPECT_TRUE(Marked().empty());
        // Nothing marked, nothing sent.
        W->ButtonParametersUpdate->Click();
        EXPECT_EQ(Sent(), read + 2);
    });
}

TEST_F(ParametersWindow, APrinterThatStopsAnsweringLeavesTheWindowUsable)
{
    Start();
    // The second batch goes unanswered: the pages show what the first gave.
    Sim->Misbehave("times=1 READ_ON_TIME noreply");
    Open([&] {
        EXPECT_TRUE(PagesShown());
        EXPECT_EQ(Boxes.size(), 1u);
        // Two requests: the first batch and the unanswered second; the printhead's batch never
        // went out.
        EXPECT_EQ(Sent(), 2u);
        // Without the second batch no printhead panels appear, only Always.
        EXPECT_EQ(Shown(), Always);
        // "Get settings" reads it all again.
        Boxes.clear();
        W->ButtonSettings->Click();
        EXPECT_TRUE(Boxes.empty());
        // Get settings reads all three batches: two plus three makes five.
        EXPECT_EQ(Sent(), 5u);
        EXPECT_TRUE(W->SettingPanel(S::Density)->GetVisible());
        // The printhead's batch breaks off: its panels keep what they had.
        Sim->Set("DENSITY", "33");
        // READ_MOTION closes the connection during the printhead's batch.
        Sim->Misbehave("times=1 READ_MOTION close");
        W->ButtonSettings->Click();
        EXPECT_EQ(Boxes.size(), 1u);
        EXPECT_TRUE(PagesShown());
        EXPECT_TRUE(W->SettingPanel(S::Density)->GetVisible());
        // The simulator now holds 33, yet the density edit keeps the 50 of the earlier read.
        EXPECT_EQ(Text(W->LabeledEditDensity), "50");
        // The window still counts its settings as loaded from the earlier batches.
        EXPECT_TRUE(W->ParametersLoaded);
    });

    // The first batch goes unanswered: no pages, one message, and the focus
    // coming back from the message reads nothing more.
    Boxes.clear();
    // This time the first batch itself goes unanswered.
    Sim->Misbehave("times=1 READ_LED_STATUS noreply");
    const size_t before = Sent();
    Open([&] {
        EXPECT_FALSE(PagesShown());
        EXPECT_EQ(Boxes.size(), 1u);
        // No printer type was read, so the caption is the window's own.
        EXPECT_EQ(W->GetCaption(), u"Parameters");
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), NoSettingsReadText());
        // Deactivating and reactivating, as the message box's focus return does, must not start
        // another read: one request so far.
        W->FormDeactivate(W);
        W->FormActivate(W);
        EXPECT_EQ(Sent(), before + 1);
        // Get settings reads the three batches: before plus four.
        W->ButtonSettings->Click();
        EXPECT_TRUE(PagesShown());
        EXPECT_EQ(Sent(), before + 4);
        // An update with nothing changed sends nothing.
        W->ButtonParametersUpdate->Click();
        EXPECT_EQ(Sent(), before + 4);
    });
}

TEST_F(ParametersWindow, PrintersOfOtherModelClassesGetNoPages)
{
    Start(PrinterSimOptions::ForClass(0), "Brellam 28e");
    // The selected printer's model class is 0, which has no settings pages.
    ASSERT_EQ(PrinterModelClass, 0);
    Open([&] {
        EXPECT_FALSE(PagesShown());
        EXPECT_TRUE(W->_Panel29->GetVisible());
        EXPECT_EQ(W->GetCaption(), u"Parameters");
        // The window says why it shows nothing.
        EXPECT_EQ(W->HelpTextOf(W->_Panel29), NoSettingsOfThisPrinterText(u"Sim"));
        Shoot("parameters-class0.png");
        // Even with ParametersLoaded forced and Density marked, calling the handler directly sends
        // nothing for this class.
        W->ParametersLoaded = true;
        W->MarkChanged(S::Density);
        W->ButtonParametersUpdateClick(W);
    });
    // Not one request went out, not even a read on showing.
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(ParametersWindow, TrackBarsAndTheirEditsFollowEachOther)
{
    Start();
    Open([&] {
        QWidget* density = WidgetOf(W->LabeledEditDensity->Handle());
        // Focused and emptied, so the typing below starts from nothing.
        W->LabeledEditDensity->SetFocus();
        W->LabeledEditDensity->SetText(u"");
        // The bar follows a value as it is typed, and the text stays as typed;
        // a value past the bar's end waits for Enter.
        guitest::Type("75", density);
        EXPECT_EQ(W->_TrackBar1->GetPosition(), 75);
        EXPECT_EQ(Text(W->LabeledEditDensity), "75");
        // 750 is past the bar's end, so the bar stays at 75 while the text shows 750.
        guitest::Type("0", density);
        EXPECT_EQ(W->_TrackBar1->GetPosition(), 75);
        EXPECT_EQ(Text(W->LabeledEditDensity), "750");
        W->LabeledEditDensity->SetText(u"");
        // Letters do not go into a number.
        guitest::Type("2a5x0", density);
        EXPECT_EQ(Text(W->LabeledEditDensity), "250");
        // Enter clamps 250 to the bar's maximum, 100, and the edit follows.
        guitest::Key(Qt::Key_Return, Qt::NoModifier, "\r", density);
        EXPECT_EQ(W->_TrackBar1->GetPosition(), 100);
        EXPECT_EQ(Text(W->LabeledEditDensity), "100");
        EXPECT_EQ(Marked(), std::set<S>{S::Density});
        // Moving the speed bar writes its value into the speed edit.
        W->_TrackBar2->SetPosition(350);
        EXPECT_EQ(Text(W->LabeledEditSpeed), "350");
        // Enter on an empty edit says so and leaves the bar.
        W->LabeledEditDensity->SetText(u"");
        // Enter on an empty edit shows the integer conversion message and leaves the bar at 100.
        guitest::Key(Qt::Key_Return, Qt::NoModifier, "\r", density);
        EXPECT_EQ(W->_TrackBar1->GetPosition(), 100);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "\"\" is not a valid integer value");
    });
}

TEST_F(ParametersWindow, TheHelpStripExplainsTheSettingUnderTheMouseOrWithTheFocus)
{
    Start();
    Open([&] {
        // Each setting's edit, bar, panel and labels share one MessageTexts index, checked against
        // the table as it is loaded now.
        auto help = [this](TControl* control) { return W->HelpTextOf(control); };
        EXPECT_EQ(help(W->LabeledEditDensity), MessageTexts[0]);
        EXPECT_EQ(help(W->_TrackBar1), MessageTexts[0]);
        EXPECT_EQ(help(W->SettingPanel(S::Density)), MessageTexts[0]);
        EXPECT_EQ(help(W->LabeledEditSpeed), MessageTexts[1]);
        EXPECT_EQ(help(W->RadioButtonPrintLevelLow), MessageTexts[8]);
        EXPECT_EQ(help(W->ButtonPCTime), MessageTexts[14]);
        EXPECT_EQ(
            help(W->FindComponent("Image6") ? qobject_cast<TControl*>(W->FindComponent("Image6")) : nullptr),
            MessageTexts[112]);
        EXPECT_EQ(help(W->LabeledEditPrintsAfterInkLow), MessageTexts[122]);
        EXPECT_EQ(help(qobject_cast<TControl*>(W->FindComponent("_LabelStretchMin"))), MessageTexts[120]);
        EXPECT_EQ(help(W->_PanelErrorSlots), MessageTexts[24]);
        EXPECT_EQ(help(W->_Panel13), MessageTexts[35]);
        EXPECT_EQ(help(W->ButtonSettings), MessageTexts[16]);
        EXPECT_EQ(help(W->ButtonClose), MessageTexts[18]);
        EXPECT_EQ(help(W->ButtonParametersUpdate), MessageTexts[19]);
        // The help strip panel has no help text of its own.
        EXPECT_EQ(help(W->_Panel29), u"");
        // _Panel1 shows the help text; the cast must succeed before its caption is read.
        auto* strip = qobject_cast<TUniCustomPanel*>(W->_Panel1);
        ASSERT_NE(strip, nullptr);
        // Focus alone puts the setting's help text on the strip.
        W->LabeledEditXOffset->SetFocus();
        EXPECT_EQ(strip->GetCaption(), MessageTexts[148]);
        // The texts follow the language.
        MessageTexts[148] = u"D\u00e9calage X";
        // Focus leaves and comes back, so the strip reads the changed table entry rather than a
        // text it kept.
        W->LabeledEditYOffset->SetFocus();
        W->LabeledEditXOffset->SetFocus();
        EXPECT_EQ(strip->GetCaption(), u"D\u00e9calage X");
        LoadEnglishMessageTexts();
        // The mouse over a point of the form itself outside any setting clears the strip.
        W->OnMouseMove(W, TShiftState(), 5, 5);
        EXPECT_EQ(strip->GetCaption(), u"");
    });
}

TEST_F(ParametersWindow, TheLedMirrorRunsWhileTheWindowIsActive)
{
    Start();
    // LED_STATUS 0 leads the mirror to sequence 6.
    Sim->Set("LED_STATUS", "0");
    Open([&] {
        EXPECT_TRUE(W->_TimerLED->GetEnabled());
        // The real timer must fire within five seconds, with no direct call to its handler.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !Sequences.empty(); }, std::chrono::seconds(5)));
        EXPECT_EQ(Sequences.back(), 6);
        const size_t read = Sent();
        // Deactivating stops the timer and activating starts it again, with no new request: the
        // mirror replays the status already read.
        W->FormDeactivate(W);
        EXPECT_FALSE(W->_TimerLED->GetEnabled());
        W->FormActivate(W);
        EXPECT_TRUE(W->_TimerLED->GetEnabled());
        EXPECT_EQ(Sent(), read);
    });
    // Closing the window leaves the timer stopped.
    EXPECT_FALSE(W->_TimerLED->GetEnabled());
}

TEST_F(ParametersWindow, ATilesFavouriteBecomesTheCurrentPrinterAndIsRead)
{
    Start();
    // Another favourite of model class 2 is made current first, so the opening below must switch
    // printers.
    AddFavourite("Elsewhere", "Brellam TT53", "COM2", "9600,N,8,1", "5");
    SelectPrinter(u"Elsewhere");
    ASSERT_EQ(PrinterModelClass, 2);
    bool read = false;
    WhenShown(W, [&] {
        EXPECT_TRUE(testsupport::PumpUntil([&] { return W->ParametersLoaded; }));
        read = PagesShown();
        W->ButtonClose->Click();
    });
    // Opening by favourite name makes that favourite current, sets model class 1 again, and runs
    // the three-batch read.
    OpenPrinterParameters(u"Sim");
    EXPECT_TRUE(read);
    EXPECT_EQ(PrinterModelClass, 1);
    EXPECT_EQ(Sent(), 3u);
    // No favourite, no window.
    OpenPrinterParameters(u"");
    EXPECT_EQ(Sent(), 3u);
}

} // namespace
