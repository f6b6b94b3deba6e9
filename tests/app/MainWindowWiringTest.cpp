// The main window wired as the program wires it: the object dialogs and the
// printer windows made beside it, so that selecting a printer, opening and
// pasting labels and writing the settings file reach the windows that hold
// what they need.
#include "tests/app/AppTestSupport.h"

#include "admin/FormCommunications.h"
#include "admin/PrinterCommands.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/FormVariableText.h"
#include "app/dialogs/ObjectDialogs.h"
#include "label/InternalFonts.h"
#include "label/LabelDrawing.h"
#include "label/VariableText.h"
#include "link/Favourites.h"
#include "link/PrinterLink.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/stdctrls/RadioGroup.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/ShownText.h"
#include "tests/link/LinkTestSupport.h"
#include "tests/link/SimulatorClock.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniRadioGroup.h"

#include <filesystem>
#include <fstream>

using namespace apptest;

namespace {

class WiredMainWindowTest : public PrinterWiredMainWindowTest {
protected:
    void SetUp() override
    {
        PrinterWiredMainWindowTest::SetUp();
        // The words these tests read are the English ones, whatever language
        // a test before left, and no internal fonts are applied, whatever
        // printer a test before printed to.
        LoadEnglishMessageTexts();
        InternalFontNames.fill("-");
        CreateObjectDialogs(Owner);
    }
    void TearDown() override
    {
        InternalFontNames.fill("-");
        PrinterWiredMainWindowTest::TearDown();
        // The dialogs' pointers are the program's, which frees them only at its end.
        FormTextPreview = nullptr;
        FormBarcode = nullptr;
        FormLabelData = nullptr;
        FormPreferences = nullptr;
        FormSizeShape = nullptr;
        FormVariableText = nullptr;
        SetVariableTextPrompt(nullptr);
    }
    // The main window's status line: its last panel.
    static std::string StatusMessage()
    {
        return WideToAnsi(FormMain->_StatusBarMainPageStatus->Panel(4)->GetText());
    }
    // A new label titled `title` with a rectangle on it, printed with the
    // Print button to the favourite `printer`, a simulated Zelt printer; null
    // when the printer did not take it.
    TFormLabel* LabelPrintedOn(testsupport::PrinterSim& sim, const WideString& printer,
                               const AnsiString& title)
    {
        CurrentFavourite = printer;
        SelectPrinter(printer);
        TFormLabel* label = NewLabel();
        if (!label)
            return nullptr;
        label->Title = title;
        if (AddRectangle(label, 5, 5) < 0)
            return nullptr;
        // The favourite's 5 s on a clock that stands still while the
        // simulator works: a machine busy with other builds and tests makes
        // no answer late.
        linktest::TSimulatorClock clock(PrinterLink, linktest::TSimulatorClock::TWait::Program);
        FormMain->Button("ToolButtonPrint")->Click();
        return sim.WaitForState("current_label", title) ? label : nullptr;
    }
    // The simulated printer as the favourite "Dock"; its port.
    static std::string AddDock(const testsupport::PrinterSim& sim)
    {
        const std::string port = std::to_string(sim.Port());
        FavouriteList.Items.clear();
        FavouriteList.SetFavourite(TFavouriteList::None, u"Dock", "Zelt 64e", "127.0.0.1", port, "5");
        return port;
    }
    // A text that reaches past the label's right edge, made the current
    // object and drawn, which the status bar notes.
    static ::testing::AssertionResult TextPastTheEdge(TFormLabel* label)
    {
        const int text = label->CreateImageObject(0, 0, 45, 2, 10, 5, otText, "INTERNAL5", 20, "WWWWWWWW", 0,
                                                  nullptr, 0.1f, 0, 0, 0, 0, 1, 0, 0, 0, u"");
        if (text < 0)
            return ::testing::AssertionFailure() << "no text made";
        TImage* image = label->Objects[size_t(text)].Image;
        label->SelectObject(image);
        DrawObject(label, image, 1);
        return ::testing::AssertionSuccess();
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& box : Boxes)
            texts.push_back(WideToAnsi(box.Text));
        return texts;
    }

    testsupport::TempHome Home;
};

// Selecting a Zelt printer gives the eight internal fonts the screen fonts
// "InternalFonts.ini" names: the editor's list shows them, new records take
// them, and a printer of another class leaves them as they are.
TEST_F(WiredMainWindowTest, SelectingAPrinterAppliesItsInternalFonts)
{
    TInternalFontNames names;
    for (int slot = 0; slot < InternalFontCount; ++slot)
        names[size_t(slot)] = slot % 2 ? "DejaVu Serif" : "DejaVu Sans";
    names[3] = "Liberation Mono";
    ASSERT_TRUE(WriteInternalFontNames(names));
    FavouriteList.Items.clear();
    FavouriteList.SetFavourite(TFavouriteList::None, u"Line 1", "Zelt 64e", "127.0.0.1", "9100", "10");
    FavouriteList.SetFavourite(TFavouriteList::None, u"Thermal", "TT53", "127.0.0.1", "9101", "10");

    TStrings* items = FormTextPreview->_RadioGroupInternalFont->GetItems();
    ASSERT_EQ(items->GetCount(), InternalFontCount);
    EXPECT_EQ(items->Get(3), "-");

    SelectPrinter(u"Line 1");
    ASSERT_EQ(PrinterModelClass, 1);
    for (int slot = 0; slot < InternalFontCount; ++slot) {
        EXPECT_EQ(items->Get(slot), names[size_t(slot)]) << slot;
        EXPECT_EQ(InternalFontSlotName(slot), names[size_t(slot)]) << slot;
    }
    ObjectProperties record;
    record.SetFont("INTERNAL3");
    EXPECT_EQ(record.GetFont(), "INTERNAL3\x1bLiberation Mono");

    // Another class reads nothing: the names stay.
    names[3] = "DejaVu Sans Mono";
    ASSERT_TRUE(WriteInternalFontNames(names));
    SelectPrinter(u"Thermal");
    EXPECT_NE(PrinterModelClass, 1);
    EXPECT_EQ(items->Get(3), "Liberation Mono");
}

// A favourite whose name (from a file edited by hand) holds a terminal's
// escapes, a line break and a megabyte: the status bar's printer panel shows
// it by the one rule, and stays as wide as such a line.
TEST_F(WiredMainWindowTest, AHostileFavouriteNameIsShownByTheRuleInThePrinterPanel)
{
    const WideString name = u"Line\x1B]0;owned\x07\r\n" + WideString(1 << 20, u'N');
    FavouriteList.Items.clear();
    FavouriteList.SetFavourite(TFavouriteList::None, name, "Zelt 64e", "127.0.0.1", "9100", "10");
    SelectPrinter(name);
    TUniStatusPanel* printer = FormMain->_StatusBarMainPageStatus->Panel(0);
    EXPECT_EQ(printer->GetText(), ShownText(name));
    EXPECT_TRUE(printer->GetText().starts_with(u"Line\\x1B]0;owned\\x07\\r\\nNNN"));
    EXPECT_LT(printer->GetWidth(), 4000);
}

// Opening or pasting a label asks for each PC font it names whether this
// computer has it, and warns about a missing one; internal fonts and
// installed ones pass without a word.
TEST_F(WiredMainWindowTest, OpeningAndPastingWarnAboutAMissingFont)
{
    const std::string missing = "No Such Font Anywhere";
    auto text = [](const std::string& font, int y) {
        return "DRAW_TEXT\r\n  TEXT=Lot\r\n  X=2\r\n  Y=" + std::to_string(y) +
               "\r\n  ANGLE=0\r\n  FONT=" + font + "\r\n  INVERSE=FALSE\r\n  SIZE=10\r\n";
    };
    const std::filesystem::path file = Home.Root / "Fonts.VNL";
    std::ofstream(file, std::ios::binary)
        << "LABEL_TITLE Fonts\r\n"
        << text("INTERNAL2", 2) << text("DejaVu Sans", 10) << text(missing, 20) << text(missing, 30);
    const std::string warning = WideToAnsi(MessageTexts[65]) + " : '" + missing + "'";

    if (CurrentFavourite.empty())
        CurrentFavourite = u"Test printer";
    Boxes.clear();
    ASSERT_TRUE(FormMain->OpenLabelFile(UTF8Decode(file.string()), FormMain));
    guitest::Settle();
    ASSERT_NE(ActiveLabel, nullptr);
    EXPECT_EQ(ActiveLabel->ObjectCount, 4);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{warning});

    // A paste of the object in the missing font warns again.
    Select(ActiveLabel, 2, {}, {});
    FormMain->ToolButtonCopyClick(FormMain);
    Boxes.clear();
    FormMain->ToolButtonPasteClick(FormMain);
    guitest::Settle();
    EXPECT_EQ(ActiveLabel->ObjectCount, 5);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{warning});
    ActiveLabel->LabelModified = 0;
}

// The status bar's last panel says what a print sent where; while a text is
// edited past the label's edge it says that instead, and the note goes when
// no object is current.
TEST_F(WiredMainWindowTest, TheStatusBarSaysWhatWentWhereAndWhatTheEditorNotes)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    ASSERT_GT(sim.Port(), 0);
    const std::string port = AddDock(sim);
    auto message = StatusMessage;
    Boxes.clear();
    TFormLabel* label = LabelPrintedOn(sim, u"Dock", "Shelf");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    EXPECT_EQ(message(), "Label \"Shelf\" sent to the printer \"Dock\" (IP 127.0.0.1 :" + port + ").");

    ASSERT_TRUE(TextPastTheEdge(label));
    EXPECT_EQ(message().rfind("This text reaches ", 0), 0u) << message();
    label->SelectObject(nullptr);
    FormMain->ClearObjectInfo();
    EXPECT_EQ(message(), "");
    label->LabelModified = 0;
}

// A Check the printer answers ends the wait: the box that says so stands
// beside a status line that no longer says it waits, and the line stays
// empty after it. What the status bar says is said again in the language
// chosen after it: a print's line, the editor's note and the pointer's place.
TEST_F(WiredMainWindowTest, AnAnsweredCheckLeavesNoWaitingAndTheStatusBarFollowsTheLanguage)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    ASSERT_GT(sim.Port(), 0);
    const std::string port = AddDock(sim);
    CurrentFavourite = u"Dock";
    SelectPrinter(u"Dock");
    auto message = StatusMessage;
    std::vector<std::pair<std::string, std::string>> boxes; // a box's text, the status line beside it
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        boxes.emplace_back(WideToAnsi(request.Text), message());
        return IDOK;
    });
    {
        linktest::TSimulatorClock clock(PrinterLink, linktest::TSimulatorClock::TWait::Program);
        FormCommunications->ButtonGetVersionClick(FormCommunications);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first.rfind("Printer responded on settings", 0), 0u) << boxes[0].first;
    EXPECT_EQ(boxes[0].second, "") << "the answered wait still showed beside its box";
    EXPECT_EQ(message(), "");

    // A printed label, a text past the label's edge, the pointer over it.
    TFormLabel* label = LabelPrintedOn(sim, u"Dock", "Shelf");
    ASSERT_NE(label, nullptr);
    const std::string printedInEnglish =
        "Label \"Shelf\" sent to the printer \"Dock\" (IP 127.0.0.1 :" + port + ").";
    ASSERT_EQ(message(), printedInEnglish);
    TUniStatusPanel* pointer = FormMain->_StatusBarMainPageStatus->Panel(2);
    TUniStatusPanel* note = FormMain->_StatusBarMainPageStatus->Panel(4);
    label->ShowPointerPosition(label->LabelAreaLeft() + 40, label->LabelAreaTop() + 30, true);
    const WideString englishPointer = pointer->GetText();
    ASSERT_NE(englishPointer, u"");
    FormMain->LanguageClick("FRENCH");
    EXPECT_NE(message(), printedInEnglish) << "the print's line stayed English";
    EXPECT_EQ(note->GetText(),
              MessageText(TextLabelPrinted, {u"Shelf", u"Dock", AnsiToWide("IP 127.0.0.1 :" + port)}));
    EXPECT_NE(pointer->GetText(), englishPointer) << "the pointer's place stayed English";

    ASSERT_TRUE(TextPastTheEdge(label));
    const WideString frenchNote = note->GetText();
    FormMain->LanguageClick("ENGLISH");
    EXPECT_NE(note->GetText(), frenchNote);
    EXPECT_EQ(WideToAnsi(note->GetText()).rfind("This text reaches ", 0), 0u) << WideToAnsi(note->GetText());
    EXPECT_EQ(pointer->GetText(), englishPointer);
    label->LabelModified = 0;
}

// A printer that does not answer, on the link's own clock: while a print
// waits for it, the status line names the printer it waits for, not what the
// print before came to; the box keeps the link's words, which name no
// printer, and the status line beside it says which printer did not respond.
TEST_F(WiredMainWindowTest, WhileAPrintWaitsTheStatusLineNamesThePrinterItWaitsFor)
{
    testsupport::PrinterSim zelt(testsupport::PrinterSimOptions::ForClass(1));
    testsupport::PrinterSim silent(testsupport::PrinterSimOptions::ForClass(1).WithRule("* noreply"));
    ASSERT_GT(zelt.Port(), 0);
    ASSERT_GT(silent.Port(), 0);
    const std::string silentPort = std::to_string(silent.Port());
    FavouriteList.Items.clear();
    FavouriteList.SetFavourite(TFavouriteList::None, u"Sim Zelt", "Zelt 64e", "127.0.0.1",
                               std::to_string(zelt.Port()), "5");
    FavouriteList.SetFavourite(TFavouriteList::None, u"Silent", "Zelt 64e", "127.0.0.1", silentPort, "5");
    auto message = StatusMessage;
    TFormLabel* label = LabelPrintedOn(zelt, u"Sim Zelt", "shelf");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(message().rfind("Label \"shelf\" sent to the printer \"Sim Zelt\"", 0), 0u) << message();

    CurrentFavourite = u"Silent";
    SelectPrinter(u"Silent");
    // The favourite's own time-out, which the fake clock passes at once.
    PrinterLink.NetworkTimeout = 5000;
    TFakeClock clock(1000000);
    const TPollFunction fakeTime = linktest::FakeTimePoll(clock);
    std::vector<std::string> whileWaiting;
    PrinterLink.SetPoll([&](pollfd* fds, nfds_t count, int timeoutMs) {
        whileWaiting.push_back(message());
        return fakeTime(fds, count, timeoutMs);
    });
    struct TProgramWaitAgain {
        ~TProgramWaitAgain() { PrinterLink.UseEventLoopWait(); }
    } programWaitAgain;
    std::vector<std::pair<std::string, std::string>> boxes; // a box's text, the status line beside it
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        boxes.emplace_back(WideToAnsi(request.Text), message());
        return IDOK;
    });
    FormMain->Button("ToolButtonPrint")->Click();
    ASSERT_TRUE(silent.WaitForRequests(1));
    const std::string waiting =
        "Waiting for the printer \"Silent\" (IP 127.0.0.1 :" + silentPort + ") to answer ...";
    const std::string failed = "Sending to the printer \"Silent\" (IP 127.0.0.1 :" + silentPort +
                               ") failed: Printer did not respond";
    ASSERT_FALSE(whileWaiting.empty());
    for (const std::string& said : whileWaiting)
        EXPECT_EQ(said, waiting);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "Printer did not respond");
    EXPECT_EQ(boxes[0].second, failed);
    EXPECT_EQ(message(), failed);
    label->LabelModified = 0;
}

// The settings file keeps the time-outs the communications window holds.
TEST_F(WiredMainWindowTest, TheSettingsFileWritesTheCommunicationsTimeouts)
{
    struct Case {
        const char* serial;
        const char* network;
    };
    for (const Case& c : {Case{"20", "30"}, Case{"5", "10"}}) {
        TUniRadioGroup* serial = CommunicationsWindow()->RadioGroupSerialTimeout;
        TUniRadioGroup* network = CommunicationsWindow()->RadioGroupNetworkTimeout;
        serial->SetItemIndex(serial->GetItems()->IndexOf(AnsiToWide(c.serial)));
        network->SetItemIndex(network->GetItems()->IndexOf(AnsiToWide(c.network)));
        ASSERT_EQ(CommunicationsWindow()->SerialTimeoutText(), c.serial);
        FormMain->WriteSettings();
        const std::string ini = (Home.Config() / "Varnimo.INI").string();
        char value[32] = {};
        GetPrivateProfileStringA("Communications", "Serial Timeout", "", value, sizeof value, ini.c_str());
        EXPECT_STREQ(value, c.serial);
        GetPrivateProfileStringA("Communications", "Network Timeout", "", value, sizeof value, ini.c_str());
        EXPECT_STREQ(value, c.network);
    }
}

} // namespace
