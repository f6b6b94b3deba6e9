// The dialog steps that ask the printer, against the printer simulator over
// TCP through the program's printer link: the internal fonts' "Get list" and
// the label data's "Read from printer"; and what they do without a printer.
#include "tests/app/dialogs/DialogTestSupport.h"
#include "tests/support/PrinterSim.h"
#include "tests/support/TempHome.h"

#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormTextPreview.h"
#include "label/FormLabel.h"
#include "label/InternalFonts.h"
#include "link/PrinterLink.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/RadioGroup.h"
#include "platform/os/ProfileStrings.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

#include <filesystem>
#include <memory>

namespace {

using namespace dialogtest;
using testsupport::PrinterSim;
using testsupport::PrinterSimOptions;

// Collects the text of every message the printer link would show, whether it comes through
// ShowMessage or ShowMessageBox, as narrow strings. The box caption is dropped. Tests can then
// check both how many messages there were and what they said.
struct RecordingMessages : TLinkMessages {
    void ShowMessage(const WideString& text) override { Shown.push_back(WideToAnsi(text)); }
    void ShowMessageBox(const WideString& text, const WideString&) override
    {
        Shown.push_back(WideToAnsi(text));
    }
    // Messages in the order they arrived; a test clears it between phases so it checks only the
    // messages of the next phase.
    std::vector<std::string> Shown;
};

// Points the global PrinterLink at this fixture's Settings and Messages for the length of one
// test, and gives back the link's own pointers in TearDown.
class PrinterDialogsTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The slot names are reset on both sides of the base SetUp. The base set-up sees no names
        // left by an earlier test, and anything it writes into the slots is reset before the test
        // body runs.
        InternalFontNames.fill("-");
        DialogTest::SetUp();
        // Kept so TearDown can restore them; otherwise the link would go on pointing at this
        // fixture's members after they are destroyed.
        SavedControls = PrinterLink.Controls;
        SavedMessages = PrinterLink.Messages;
        PrinterLink.Controls = &Settings;
        PrinterLink.Messages = &Messages;
        InternalFontNames.fill("-");
    }
    void TearDown() override
    {
        PrinterLink.Controls = SavedControls;
        PrinterLink.Messages = SavedMessages;
        // Slot names taken from a printer reply or from the fonts file must not reach the next
        // test.
        InternalFontNames.fill("-");
        DialogTest::TearDown();
    }
    // A simulated printer of the class, selected as the current printer.
    void StartPrinter(int modelClass)
    {
        // Each call replaces Sim, and the unique_ptr destroys any earlier simulator. The link is
        // then aimed at the new simulator's port on the loopback address. Setting a model class
        // and a non-empty current favourite makes the dialogs treat a printer as selected.
        Sim = std::make_unique<PrinterSim>(PrinterSimOptions::ForClass(modelClass));
        Settings.Using = 1;
        Settings.Address = "127.0.0.1";
        Settings.Port = std::to_string(Sim->Port());
        PrinterModelClass = modelClass;
        CurrentFavourite = u"Simulator";
    }
    // The chosen text of each internal-font slot box, in slot order; the tests expect eight
    // entries.
    std::vector<std::string> SlotBoxTexts() const
    {
        std::vector<std::string> texts;
        for (TComboBox* box : FormTextPreview->_ComboBoxInternalFont)
            texts.push_back(ComboChoice(box));
        return texts;
    }
    // Opens the text field editor and runs `act` in it; closes it with Cancel.
    void InEditor(std::function<void()> act)
    {
        // A text field in INTERNAL0 makes the editor open on the internal fonts. The editor is
        // left with Cancel, so the object itself is never changed. Slot names, the fonts file and
        // the printer's requests outlive the editor, and the tests check those afterwards.
        ObjectProperties object;
        object.SetType(otText);
        object.SetFont("INTERNAL0");
        object.SetText("x");
        WhenShown(FormTextPreview, [&] {
            act();
            ClickControl(FormTextPreview->ButtonCancelTextPreview);
        });
        EditTextField(object);
    }

    testsupport::TempHome Home;
    TLinkSettings Settings;
    RecordingMessages Messages;
    std::unique_ptr<PrinterSim> Sim;

private:
    TCommunicationsControls* SavedControls = nullptr;
    TLinkMessages* SavedMessages = nullptr;
};

TEST_F(PrinterDialogsTest, GetListTakesThePrintersFontsIntoTheSlotsAndSaveListStoresThem)
{
    StartPrinter(1);
    std::string fontName;
    InEditor([&] {
        FormTextPreview->CheckBoxSetupInternalfonts->SetCheckedState(true);
        ClickControl(FormTextPreview->ButtonDownloadList);
        FormTextPreview->_RadioGroupInternalFont->SetItemIndex(1);
        fontName = FormTextPreview->_LabelFontName->GetCaption();
        ClickControl(FormTextPreview->ButtonSaveInternalList);
    });
    // The streamed front() is evaluated only when the expectation fails, which means the vector is
    // non-empty, so it never reads an empty vector.
    EXPECT_TRUE(Messages.Shown.empty()) << Messages.Shown.front();
    // Stops the test before back() could be called on an empty request list.
    ASSERT_GE(Sim->Requests().size(), 1u);
    EXPECT_EQ(Sim->Requests().back().Body, "READ_FONT_LIST");
    const std::vector<std::string> expected = {
        "Liberation Sans", "Liberation Serif", "-", "-", "-", "-", "-", "-"};
    EXPECT_EQ(SlotBoxTexts(), expected);
    EXPECT_EQ(FormTextPreview->InternalFontName(0), "Liberation Sans");
    EXPECT_EQ(InternalFontSlotName(1), "Liberation Serif") << "the label's drawing uses the same names";
    EXPECT_EQ(fontName, "INTERNAL1");

    // "Save list" wrote every slot; the next model class 1 printer reads them.
    const TInternalFontNames saved = ReadInternalFontNames();
    EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.end()), expected);
    // After the slots in memory are cleared, ApplyInternalFonts reloads them from the saved file.
    // PrinterModelClass is still 1 from StartPrinter, and only class 1 reads the file, as the next
    // test shows.
    InternalFontNames.fill("-");
    FormTextPreview->ApplyInternalFonts();
    EXPECT_EQ(FormTextPreview->InternalFontName(1), "Liberation Serif");
}

TEST_F(PrinterDialogsTest, GetListWithoutAPrinterSaysSoAndChangesNothing)
{
    // With an empty current favourite, Get list is expected to refuse with this one message and
    // leave all eight slots at "-".
    PrinterModelClass = 1;
    CurrentFavourite = u"";
    InEditor([&] {
        FormTextPreview->CheckBoxSetupInternalfonts->SetCheckedState(true);
        ClickControl(FormTextPreview->ButtonDownloadList);
    });
    EXPECT_EQ(Messages.Shown, std::vector<std::string>{"Printer must be added/selected from favourites"});
    EXPECT_EQ(SlotBoxTexts(), std::vector<std::string>(8, "-"));

    // A printer that has gone: the link reports, the slots stay.
    StartPrinter(1);
    // The simulator stops answering. Only the count of messages is checked, so the link's own
    // wording of the failure is left open.
    Sim->Stop();
    Messages.Shown.clear();
    InEditor([&] { ClickControl(FormTextPreview->ButtonDownloadList); });
    EXPECT_EQ(Messages.Shown.size(), 1u);
    EXPECT_EQ(SlotBoxTexts(), std::vector<std::string>(8, "-"));
}

TEST_F(PrinterDialogsTest, InternalFontNamesComeFromTheFileOnlyForModelClassOne)
{
    // A file of one slot in place of the installed one.
    const std::string path = InternalFontsPath();
    // Removed first, so the file holds no key except the one written next.
    std::filesystem::remove(path);
    WritePrivateProfileStringA("Fonts", "Internal7", "DejaVu Serif", path.c_str());
    PrinterModelClass = 0;
    FormTextPreview->ApplyInternalFonts();
    // Model class 0 leaves the slot names untouched, so slot 7 keeps the "-" from SetUp.
    EXPECT_EQ(FormTextPreview->InternalFontName(7), "-");
    PrinterModelClass = 1;
    FormTextPreview->ApplyInternalFonts();
    EXPECT_EQ(FormTextPreview->InternalFontName(7), "DejaVu Serif");
    // Once the file is read, a slot with no key in it gets an empty name rather than "-".
    EXPECT_EQ(FormTextPreview->InternalFontName(0), "") << "a missing key is an empty name";
    EXPECT_EQ(ComboChoice(FormTextPreview->_ComboBoxInternalFont[7]), "DejaVu Serif");

    // A printer selection that reads the file below the editor reaches its next showing.
    std::filesystem::remove(path);
    WritePrivateProfileStringA("Fonts", "Internal2", "DejaVu Sans", path.c_str());
    // The free ApplyInternalFonts is given class 1 explicitly. The editor shown next must present
    // the name it read, both in the slot list and in the slot's box.
    ApplyInternalFonts(1);
    std::string slotBox;
    InEditor([&] { slotBox = ComboChoice(FormTextPreview->_ComboBoxInternalFont[2]); });
    EXPECT_EQ(FormTextPreview->InternalFontName(2), "DejaVu Sans");
    EXPECT_EQ(slotBox, "DejaVu Sans");
    EXPECT_TRUE(Messages.Shown.empty());
    // Slot 7 is given a name again, because the file was removed above, and it is applied while
    // PrinterModelClass is still 1.
    WritePrivateProfileStringA("Fonts", "Internal7", "DejaVu Serif", path.c_str());
    FormTextPreview->ApplyInternalFonts();

    // A field in the eighth internal font opens with that slot chosen.
    ObjectProperties object;
    object.SetType(otText);
    object.SetFont("INTERNAL7");
    object.SetText("x");
    // -1 is a sentinel: if the editor never shows, the later EXPECT_EQ against 7 fails instead of
    // passing on a stale value.
    int slot = -1;
    std::string shown;
    WhenShown(FormTextPreview, [&] {
        slot = FormTextPreview->_RadioGroupInternalFont->GetItemIndex();
        shown = FormTextPreview->_LabelFontName->GetCaption();
        ClickControl(FormTextPreview->ButtonCancelTextPreview);
    });
    EditTextField(object);
    EXPECT_EQ(slot, 7);
    EXPECT_EQ(shown, "INTERNAL7");
}

TEST_F(PrinterDialogsTest, ReadFromPrinterTakesThePrintArea)
{
    StartPrinter(1);
    std::string height, width;
    RunDialog(FormLabelData, FormLabelData->ButtonCancel, FormLabelData->ButtonCancel, [&] {
        ClickControl(FormLabelData->ButtonReadFromPrinter);
        height = WideToAnsi(FormLabelData->LabeledEditHeightMM->GetText());
        width = WideToAnsi(FormLabelData->LabeledEditWidthMM->GetText());
    });
    // For class 1 the simulator's print area arrives as these box texts. The requests are checked
    // in order: the version is asked first, then the height, then the width.
    EXPECT_EQ(height, "90");
    EXPECT_EQ(width, "53.3");
    std::vector<std::string> bodies;
    for (const auto& request : Sim->Requests())
        bodies.push_back(request.Body);
    EXPECT_EQ(bodies, (std::vector<std::string>{"READ_PRINTER_VERSION", "READ_PRINTAREA_HEIGHT",
                                                "READ_PRINTAREA_WIDTH"}));
}

TEST_F(PrinterDialogsTest, ReadFromPrinterAsksNothingOfOtherClassesAndKeepsTheBoxesOnAGarbledReply)
{
    // For model class 0 the button is still visible. Clicking it must send no request at all and
    // must leave the width the user typed.
    StartPrinter(0);
    bool shown = false;
    std::string width;
    RunDialog(FormLabelData, FormLabelData->ButtonCancel, FormLabelData->ButtonCancel, [&] {
        FormLabelData->LabeledEditWidthMM->SetText(u"40");
        shown = FormLabelData->ButtonReadFromPrinter->GetVisible();
        ClickControl(FormLabelData->ButtonReadFromPrinter);
        width = WideToAnsi(FormLabelData->LabeledEditWidthMM->GetText());
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(width, "40");
    EXPECT_TRUE(Sim->Requests().empty());

    StartPrinter(1);
    // Replaces the simulator's width reply with a non-number. The width box must then keep the
    // "40" typed before the click.
    Sim->Set("PRINTAREA_WIDTH", "wide");
    RunDialog(FormLabelData, FormLabelData->ButtonCancel, FormLabelData->ButtonCancel, [&] {
        FormLabelData->LabeledEditWidthMM->SetText(u"40");
        ClickControl(FormLabelData->ButtonReadFromPrinter);
        width = WideToAnsi(FormLabelData->LabeledEditWidthMM->GetText());
    });
    EXPECT_EQ(width, "40");
}

} // namespace
