// The label data, size, preferences and variable-text dialogs filled through
// their controls: what the label or object receives on OK, what OK refuses
// and with which message, and that Cancel changes nothing.
#include "localisation/MessageNumbers.h"
#include "tests/app/dialogs/DialogTestSupport.h"
#include "tests/label/LabelWindowTestSupport.h"

#include "admin/FormCommunications.h"
#include "admin/FormFavourites.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormVariableText.h"
#include "label/FormLabel.h"
#include "label/VariableText.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

namespace {

using namespace dialogtest;

// ---------------------------------------------------------------- label data

class LabelDataTest : public labeltest::LabelWindowTest {
protected:
    // English message texts are loaded so refusal messages can be compared as literal strings. The
    // label starts at 533 by 900, which the dialog shows as 53.3 and 90, so the stored sizes are
    // tenths of a millimetre. LabelModified starts at 0 so tests can see whether OK set it. The
    // favourite globals are saved for TearDown.
    void SetUp() override
    {
        LabelWindowTest::SetUp();
        LoadEnglishMessageTexts();
        Owner = new TComponent(nullptr);
        CreateObjectDialogs(Owner);
        Dialog = FormLabelData;
        Label = NewLabel();
        Label->Title = "Old title";
        Label->LabelWidth = 533;
        Label->LabelHeight = 900;
        Label->LabelModified = 0;
        SavedFavourite = CurrentFavourite;
        SavedFavourites = FavouriteList.Items;
    }
    void TearDown() override
    {
        // The favourites window one test creates with Owner as its owner; the global is cleared so
        // nothing refers to it once Owner is deleted below.
        FormFavourites = nullptr;
        // Made for the favourites window when it was first needed.
        delete FormCommunications;
        // Restores the favourite globals that tests overwrite.
        CurrentFavourite = SavedFavourite;
        FavouriteList.Items = SavedFavourites;
        delete Owner;
        LabelWindowTest::TearDown();
    }
    // Runs fill while the label data dialog is open, then finishes it through WhenOpen with the
    // dialog's OK and Cancel buttons. When stayedOpen is given, it reports whether the dialog was
    // still open afterwards, which the refusal tests expect. Returns what EditLabelData returns.
    bool Edit(std::function<void()> fill, bool* stayedOpen = nullptr)
    {
        WhenOpen(Dialog, Dialog->ButtonParametersOK, Dialog->ButtonCancel, std::move(fill), stayedOpen);
        return EditLabelData(*Label);
    }
    // The texts of the message boxes shown during the test, in order.
    std::vector<std::string> BoxTexts() const { return TextsOf(Boxes); }
    TComponent* Owner = nullptr;
    TFormLabelData* Dialog = nullptr;
    TFormLabel* Label = nullptr;
    WideString SavedFavourite;
    std::vector<TFavourite> SavedFavourites;
};

TEST_F(LabelDataTest, TheLabelTakesEveryValue)
{
    std::string width;
    ASSERT_TRUE(Edit([&] {
        width = WideToAnsi(Dialog->LabeledEditWidthMM->GetText());
        Dialog->LabeledEditLabelTitle->SetText(u"Cheese 200 g");
        Dialog->LabeledEditLabelAuthor->SetText(u"Line 3");
        Dialog->LabeledEditPrintQuantity->SetText(u"250");
        Dialog->LabeledEditWidthMM->SetText(u"60.5");
        Dialog->LabeledEditHeightMM->SetText(u"30");
        Dialog->CheckBoxStoreParameters->SetCheckedState(true);
        Dialog->LabeledEditSpeed->SetText(u"100");
        Dialog->LabeledEditDensity->SetText(u"70");
    }));
    // The width box opens showing 533 tenths as "53.3"; the typed 60.5 and 30 are then stored as
    // 605 and 300.
    EXPECT_EQ(width, "53.3");
    EXPECT_EQ(Label->Title, "Cheese 200 g");
    EXPECT_EQ(Label->Author, "Line 3");
    EXPECT_EQ(Label->PrintQuantity, "250");
    EXPECT_EQ(Label->LabelWidth, 605);
    EXPECT_EQ(Label->LabelHeight, 300);
    // The stored-parameters check box sets HasLinkSettings and lets the speed and density be
    // stored.
    EXPECT_EQ(Label->HasLinkSettings, 1);
    EXPECT_EQ(Label->Speed, 100);
    EXPECT_EQ(Label->Density, 70);
    EXPECT_EQ(Label->Favourite, "");
    EXPECT_EQ(Label->LabelModified, 1);
    EXPECT_EQ(Label->GetCaption(), u"Cheese 200 g");
}

// A title the code page cannot hold (a new label's "Untitled" in the user's
// language): the dialog shows it whole, and OK without a change leaves
// printers the name they have; a new title such is shown whole and printers
// keep that name too; one the page holds is the name from then on.
TEST_F(LabelDataTest, ATitleThePageCannotHoldIsShownWholeAndPrintersKeepTheirName)
{
    // Puts code page 1252 in force for the test and resets it with 0 on every way out of the
    // scope, including an ASSERT that returns early.
    struct TWesternPage {
        TWesternPage() { SetAnsiCodePageForTesting(1252); }
        ~TWesternPage() { SetAnsiCodePageForTesting(0); }
    } western;
    // The label keeps the wide title for display and the narrow "Untitled1" as its Title.
    Label->GiveTitle(u"\u7121\u984C1", "Untitled1");
    EXPECT_EQ(Label->Title, "Untitled1");
    WideString shown;
    ASSERT_TRUE(Edit([&] { shown = Dialog->LabeledEditLabelTitle->GetText(); }));
    EXPECT_EQ(shown, u"\u7121\u984C1");
    EXPECT_EQ(Label->Title, "Untitled1");
    EXPECT_EQ(Label->GetCaption(), u"\u7121\u984C1");

    // This new title is also outside page 1252, so Title keeps "Untitled1" while the caption shows
    // the new text.
    ASSERT_TRUE(Edit([&] { Dialog->LabeledEditLabelTitle->SetText(u"\u4E73\u88FD\u54C1"); }));
    EXPECT_EQ(Label->Title, "Untitled1");
    EXPECT_EQ(Label->GetCaption(), u"\u4E73\u88FD\u54C1");

    // U+00E4 is byte 0xE4 in page 1252, so this title fits the page and becomes the Title.
    ASSERT_TRUE(Edit([&] { Dialog->LabeledEditLabelTitle->SetText(u"K\u00E4se"); }));
    EXPECT_EQ(Label->Title, "K\xE4se");
    EXPECT_EQ(Label->GetCaption(), u"K\u00E4se");
}

// 2000 mm and 500 mm are exactly the maxima; they are stored times ten, as 20000 and 5000.
TEST_F(LabelDataTest, TheLimitsThemselvesAreAccepted)
{
    ASSERT_TRUE(Edit([&] {
        Dialog->LabeledEditWidthMM->SetText(u"2000");
        Dialog->LabeledEditHeightMM->SetText(u"500");
    }));
    EXPECT_EQ(Label->LabelWidth, 20000);
    EXPECT_EQ(Label->LabelHeight, 5000);
}

// One refused input and the single message box text expected for it. An empty Speed means the
// stored-parameters box is not checked and no speed or density is typed. Density defaults to a
// valid "50", so only the two density cases test density.
struct LabelDataRefusal {
    const char* Name;
    std::string Width, Height, Speed;
    std::string Message;
    std::string Density = "50";
};

class LabelDataRefusalTest : public LabelDataTest, public ::testing::WithParamInterface<LabelDataRefusal> {};

TEST_P(LabelDataRefusalTest, OkStaysOpenAndNothingIsApplied)
{
    const LabelDataRefusal& c = GetParam();
    bool stayedOpen = false;
    // A new title is typed along with the bad values, so the title check below proves that nothing
    // at all was applied, not just the bad field.
    EXPECT_FALSE(Edit(
        [&] {
            Dialog->LabeledEditLabelTitle->SetText(u"New title");
            Dialog->LabeledEditWidthMM->SetText(AnsiToWide(c.Width));
            Dialog->LabeledEditHeightMM->SetText(AnsiToWide(c.Height));
            if (!c.Speed.empty()) {
                Dialog->CheckBoxStoreParameters->SetCheckedState(true);
                Dialog->LabeledEditSpeed->SetText(AnsiToWide(c.Speed));
                Dialog->LabeledEditDensity->SetText(AnsiToWide(c.Density));
            }
        },
        &stayedOpen));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.Message});
    EXPECT_EQ(Label->Title, "Old title");
    EXPECT_EQ(Label->LabelWidth, 533);
    EXPECT_EQ(Label->LabelModified, 0);
}

// The message shared by every size case, whether the value is too large, zero or negative.
const std::string SizeLimits = "Maximum label width 2000mm, maximum label height 500mm";

INSTANTIATE_TEST_SUITE_P(
    Refusals, LabelDataRefusalTest,
    ::testing::Values(
        LabelDataRefusal{"TooHigh", "100", "500.1", "", SizeLimits},
        LabelDataRefusal{"TooWide", "2001", "100", "", SizeLimits},
        LabelDataRefusal{"Nothing", "0", "100", "", SizeLimits},
        LabelDataRefusal{"Negative", "-20", "100", "", SizeLimits},
        LabelDataRefusal{"WidthNoNumber", "wide", "100", "", "'wide' is not a valid floating point value"},
        LabelDataRefusal{"SpeedNoNumber", "50", "100", "9a", "'9a' is not a valid integer value"},
        // Settings the printers refuse would never print.
        LabelDataRefusal{"SpeedTooLow", "50", "100", "99", "Speed must be a number from 100 to 600."},
        LabelDataRefusal{"SpeedTooHigh", "50", "100", "601", "Speed must be a number from 100 to 600."},
        LabelDataRefusal{"DensityTooHigh", "50", "100", "160", "Density must be a number from 0 to 100.",
                         "101"},
        LabelDataRefusal{"DensityNegative", "50", "100", "160", "Density must be a number from 0 to 100.",
                         "-1"}),
    [](const ::testing::TestParamInfo<LabelDataRefusal>& info) { return std::string(info.param.Name); });

// Unchecking and checking again puts the speed and density boxes back to 160 and 50, whatever was
// typed before.
TEST_F(LabelDataTest, StoredSettingsGoBackToTheirDefaultsWhenUnchecked)
{
    std::string speed, density;
    Edit([&] {
        Dialog->CheckBoxStoreParameters->SetCheckedState(true);
        Dialog->LabeledEditSpeed->SetText(u"90");
        Dialog->LabeledEditDensity->SetText(u"20");
        Dialog->CheckBoxStoreParameters->SetCheckedState(false);
        Dialog->CheckBoxStoreParameters->SetCheckedState(true);
        speed = WideToAnsi(Dialog->LabeledEditSpeed->GetText());
        density = WideToAnsi(Dialog->LabeledEditDensity->GetText());
    });
    EXPECT_EQ(speed, "160");
    EXPECT_EQ(density, "50");
}

TEST_F(LabelDataTest, PrinterDetailsComeFromTheCurrentFavourite)
{
    // With no current favourite, the name and the four printer detail labels all open empty.
    CurrentFavourite = u"";
    std::vector<std::string> empty;
    Edit([&] {
        Dialog->CheckBoxStoreCommunicationSettings->SetCheckedState(true);
        empty.push_back(UTF8Encode(Dialog->_LabelFavouriteName->GetCaption()));
        for (TLabel* value : {Dialog->_LabelFavouritePrinter, Dialog->_LabelFavouriteAddress,
                              Dialog->_LabelFavouriteSettings, Dialog->_LabelFavouriteTimeout})
            empty.push_back(value->GetCaption());
    });
    EXPECT_EQ(empty, std::vector<std::string>(5, ""));

    FavouriteList.Items = {{u"Line 1", "Zelt 53", "192.168.1.40", "9100", "10"}};
    CurrentFavourite = u"Line 1";
    Dialog->PrinterGeometry = [](const AnsiString& printer, int& height, int& width) {
        if (printer != "Zelt 53")
            return false;
        height = 1000;
        width = 533;
        return true;
    };
    std::string address, height;
    ASSERT_TRUE(Edit([&] {
        Dialog->CheckBoxStoreCommunicationSettings->SetCheckedState(true);
        address = Dialog->_LabelFavouriteAddress->GetCaption();
        height = WideToAnsi(Dialog->LabeledEditHeightMM->GetText());
    }));
    EXPECT_EQ(address, "192.168.1.40");
    EXPECT_EQ(height, "100");
    EXPECT_EQ(Label->Favourite, "Line 1");
    EXPECT_EQ(Label->LabelHeight, 1000);

    // Opened again, the label's own favourite is shown.
    std::string name;
    bool checked = false;
    // The current favourite is cleared, so the name and the ticked box shown next can only come
    // from the label's own Favourite.
    CurrentFavourite = u"";
    Edit([&] {
        name = UTF8Encode(Dialog->_LabelFavouriteName->GetCaption());
        checked = Dialog->CheckBoxStoreCommunicationSettings->IsChecked();
    });
    EXPECT_EQ(name, "Line 1");
    EXPECT_TRUE(checked);
}

// A label names its favourite printer in the code page of labels: a
// favourite named in letters the page lacks is not stored with it (with "?"
// it would name another printer, or none), and the dialog says why and stays
// open; in a page that holds the name, the label takes its bytes.
TEST_F(LabelDataTest, AFavouriteTheCodePageCannotNameIsNotStoredWithTheLabel)
{
    const WideString name = u"Drukarka \u0141\u00F3d\u017A";
    FavouriteList.Items = {{name, "Zelt 53", "192.168.1.40", "9100", "10"}};
    CurrentFavourite = name;
    struct TCase {
        UINT Page;
        bool Stored;
    };
    // Page 1251 lacks a letter of the name, so the favourite must be refused. Page 1250 holds
    // every letter, so the label must take the name's bytes.
    for (const TCase c : {TCase{1251, false}, TCase{1250, true}}) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        // Cleared on each pass, so the second case's checks never see the first case's favourite
        // or boxes.
        Label->Favourite.clear();
        Boxes.clear();
        bool stayedOpen = false;
        WideString shown;
        Edit(
            [&] {
                Dialog->CheckBoxStoreCommunicationSettings->SetCheckedState(true);
                shown = Dialog->_LabelFavouriteName->GetCaption();
            },
            &stayedOpen);
        EXPECT_EQ(shown, name);
        if (c.Stored) {
            EXPECT_TRUE(Boxes.empty());
            EXPECT_FALSE(stayedOpen);
            // Split into two literals because a hex escape runs on through every hex digit:
            // "\xF3d" would be read as one escape.
            EXPECT_EQ(Label->Favourite, "Drukarka \xA3\xF3"
                                        "d\x9F");
        } else {
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(Boxes.size(), 1u);
            // The message is built from the name, the first letter the page lacks, and the page
            // number.
            EXPECT_EQ(Boxes[0].Text, MessageText(TextFavouriteOutsideCodePage, {name, u"\u0141", 1251}));
            EXPECT_EQ(Label->Favourite, "");
        }
    }
    // Puts the test code page back to 0.
    SetAnsiCodePageForTesting(0);
}

// A label file names its favourite in its own words: control characters, a
// password, a megabyte. The dialog shows it, and where "Port.ini" would send
// labels, by the one rule for outside texts; OK keeps the name the label
// had, byte for byte.
TEST_F(LabelDataTest, AFavouriteFromTheLabelFileIsShownByTheRuleAndKeptAsItIs)
{
    // A name with escape and bell characters, CR LF, a PASSWORD= value and 1 << 20 (1048576)
    // trailing characters.
    const AnsiString name = "Line\x1B]0;owned\x07\r\nPASSWORD=hunter2 " + AnsiString(1 << 20, 'n');
    FavouriteList.Items = {{AnsiToWide(name), "Zelt\x1B[2J 53", "10.0.0.4\x07", "9100", "10"}};
    Label->Favourite = name;
    WideString shownName;
    std::vector<std::string> shown;
    ASSERT_TRUE(Edit([&] {
        shownName = Dialog->_LabelFavouriteName->GetCaption();
        for (TLabel* value : {Dialog->_LabelFavouritePrinter, Dialog->_LabelFavouriteAddress})
            shown.push_back(value->GetCaption());
    }));
    // The shown name writes control characters as backslash escapes, masks the value after
    // PASSWORD=, and is cut to ShownTextLimit characters with a closing U+2026. It therefore holds
    // at most ShownTextLimit + 1 characters and never the password text.
    EXPECT_TRUE(shownName.starts_with(u"Line\\x1B]0;owned\\x07\\r\\nPASSWORD=****")) << UTF8Encode(shownName);
    EXPECT_EQ(shownName.back(), u'\u2026');
    EXPECT_LE(shownName.size(), ShownTextLimit + 1);
    EXPECT_EQ(shownName.find(u"hunter2"), WideString::npos);
    EXPECT_EQ(shown, (std::vector<std::string>{"Zelt\\x1B[2J 53", "10.0.0.4\\x07"}));
    // Only what is shown is rewritten; the label's stored name keeps every byte.
    EXPECT_EQ(Label->Favourite, name);
}

TEST_F(LabelDataTest, ChoosePrinterTakesAFavouriteFromTheFavouritesWindow)
{
    FavouriteList.Items = {{u"Line 1", "Zelt 53", "192.168.1.40", "9100", "10"},
                           {u"Line 2", "Zelt 107", "192.168.1.41", "9100", "20"}};
    // Saved first, so the favourites window reads both entries from the favourites file.
    ASSERT_TRUE(FavouriteList.SaveFavourites());
    FormFavourites = NewForm<TFormFavourites>(Owner);
    // The window shows the current printer beside "Current", whatever a
    // monitor tile without a printer left there the last time.
    CurrentFavourite = u"Line 1";
    // Blanked, so the check below proves the window itself writes the current favourite there when
    // it is shown.
    FormFavourites->_LabelFavourite->SetCaption(u"");
    WideString current;
    WhenShown(FormFavourites, [&] {
        current = FormFavourites->_LabelFavourite->GetCaption();
        FormFavourites->ListViewFavourites->SetSelected(
            FormFavourites->ListViewFavourites->GetItems()->Item(1));
        ClickControl(FormFavourites->ButtonSelected);
    });
    std::string name, timeout;
    ASSERT_TRUE(Edit([&] {
        Dialog->CheckBoxStoreCommunicationSettings->SetCheckedState(true);
        ClickControl(Dialog->ButtonChooseSetup);
        name = UTF8Encode(Dialog->_LabelFavouriteName->GetCaption());
        timeout = Dialog->_LabelFavouriteTimeout->GetCaption();
    }));
    EXPECT_EQ(current, u"Line 1");
    EXPECT_EQ(name, "Line 2");
    EXPECT_EQ(timeout, "20");
    EXPECT_EQ(Label->Favourite, "Line 2");
}

TEST_F(LabelDataTest, CancelChangesNothing)
{
    WhenShown(Dialog, [&] {
        Dialog->LabeledEditLabelTitle->SetText(u"Changed");
        Dialog->LabeledEditWidthMM->SetText(u"99");
        ClickControl(Dialog->ButtonCancel);
    });
    // Cancel makes EditLabelData return false, and the title, width and modified flag keep their
    // SetUp values.
    EXPECT_FALSE(EditLabelData(*Label));
    EXPECT_EQ(Label->Title, "Old title");
    EXPECT_EQ(Label->LabelWidth, 533);
    EXPECT_EQ(Label->LabelModified, 0);
}

// ---------------------------------------------------------------- size and shape

class SizeShapeTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Dialog = FormSizeShape;
        // A rectangle at (1, 2), 10 by 5, with a line width of 0.125. The tests below check which
        // of these values survive OK.
        Object.SetType(otRectangle);
        Object.SetX(1);
        Object.SetY(2);
        Object.SetWidth(10);
        Object.SetHeight(5);
        Object.SetLineWidth(0.125f);
    }
    bool Edit(std::function<void()> fill, bool* stayedOpen = nullptr)
    {
        WhenOpen(Dialog, Dialog->ButtonAboutOK, Dialog->ButtonCancel, std::move(fill), stayedOpen);
        return EditSizeShape(Object);
    }
    TFormSizeShape* Dialog = nullptr;
    ObjectProperties Object;
};

// For each object type and orientation the test builds a string with the box's letter where a box
// is visible and '-' where it is hidden. A line shows width at orientation 0 and height at
// orientation 1.
TEST_F(SizeShapeTest, TheBoxesOfEachKindOfObject)
{
    struct Case {
        int Type, Orientation;
        std::string Shown; // X Y width height line width radius
    };
    for (const Case& c : std::vector<Case>{{otCircle, 0, "XYWHLR"},
                                           {otRounded, 0, "XYWHLR"},
                                           {otRectangle, 0, "XYWHL-"},
                                           {otFilledCircle, 0, "XYWH-R"},
                                           {otFilledRectangle, 0, "XYWH--"},
                                           {otGraphic, 0, "XYWH--"},
                                           {otFilledRounded, 0, "XYWH-R"},
                                           {otText, 0, "XY----"},
                                           {otLine, 0, "XYW-L-"},
                                           {otLine, 1, "XY-HL-"},
                                           {otBarcode, 0, "XYWHLR"}}) {
        ObjectProperties object;
        object.SetType(c.Type);
        object.SetOrientation(c.Orientation);
        Dialog->SetupSizeShape(object);
        std::string shown;
        const char* letters = "XYWHLR";
        int i = 0;
        for (TEdit* box : {Dialog->_EditX, Dialog->_EditY, Dialog->_EditWidth, Dialog->_EditHeight,
                           Dialog->_EditLineWidth, Dialog->_EditRadius})
            shown += box->GetVisible() ? letters[i++] : (++i, '-');
        EXPECT_EQ(shown, c.Shown) << "type " << c.Type << " orientation " << c.Orientation;
        // The width picture must be visible exactly when the width box is.
        EXPECT_EQ(Find<TImage>(Dialog, "_ImageWidth")->GetVisible(), Dialog->_EditWidth->GetVisible());
    }
}

TEST_F(SizeShapeTest, OnlyTheValuesTheUserChangedAreApplied)
{
    ASSERT_TRUE(Edit([&] { Dialog->_EditX->SetText("3.5"); }));
    EXPECT_FLOAT_EQ(Object.GetX(), 3.5f);
    EXPECT_FLOAT_EQ(Object.GetY(), 2);
    EXPECT_FLOAT_EQ(Object.GetWidth(), 10);
    // 0.125 is shown as "0.13". Because the line width box was not touched, OK does not write 0.13
    // back over 0.125.
    EXPECT_FLOAT_EQ(Object.GetLineWidth(), 0.125f) << "the line width shown as 0.13 is not applied";

    // A line width changed once is not applied again by the next OK.
    ASSERT_TRUE(Edit([&] { Dialog->_EditLineWidth->SetText("0.25"); }));
    // The object is put back to 0.125 after the first OK applied 0.25. An OK with no change must
    // keep 0.125, so the dialog does not carry the earlier change over.
    Object.SetLineWidth(0.125f);
    ASSERT_TRUE(Edit([&] {}));
    EXPECT_FLOAT_EQ(Object.GetLineWidth(), 0.125f);
}

TEST_F(SizeShapeTest, ARadiusSetsWidthAndHeightToItsDiameter)
{
    Object.SetType(otCircle);
    std::string width, height;
    ASSERT_TRUE(Edit([&] {
        // A radius of 2.5 fills both the width and height boxes with its diameter, 5, while X
        // stays at 1.
        Dialog->_EditRadius->SetText("2.5");
        width = Dialog->_EditWidth->GetText();
        height = Dialog->_EditHeight->GetText();
    }));
    EXPECT_EQ(width, "5");
    EXPECT_EQ(height, "5");
    EXPECT_FLOAT_EQ(Object.GetWidth(), 5);
    EXPECT_FLOAT_EQ(Object.GetHeight(), 5);
    EXPECT_FLOAT_EQ(Object.GetX(), 1);
}

TEST_F(SizeShapeTest, ABoxThatHoldsNoNumberIsRefusedAndNothingApplied)
{
    bool stayedOpen = false;
    EXPECT_FALSE(Edit(
        [&] {
            Dialog->_EditX->SetText("7");
            // One box holds no number, so the whole OK is refused: the valid X of 7 is not applied
            // either, and X keeps 1.
            Dialog->_EditY->SetText("up");
        },
        &stayedOpen));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"'up' is not a valid floating point value"});
    EXPECT_FLOAT_EQ(Object.GetX(), 1);
}

TEST_F(SizeShapeTest, CancelChangesNothing)
{
    WhenShown(Dialog, [&] {
        Dialog->_EditWidth->SetText("99");
        ClickControl(Dialog->ButtonCancel);
    });
    EXPECT_FALSE(EditSizeShape(Object));
    EXPECT_FLOAT_EQ(Object.GetWidth(), 10);
}

// ---------------------------------------------------------------- variable text and preferences

TEST_F(DialogTest, VariableTextIsAskedAndCancelStopsThePrint)
{
    AnsiString content = "0000";
    std::string prompt;
    int selected = -1;
    WhenShown(FormVariableText, [&] {
        prompt = FormVariableText->_LabelUserPrompt->GetCaption();
        // The content "0000" has four characters, and a selection length of 4 means all of it is
        // selected, so typing replaces it.
        selected = FormVariableText->LabeledEditContent->GetSelLength();
        guitest::Type("4711", WidgetOfControl(FormVariableText->LabeledEditContent));
        ClickControl(FormVariableText->ButtonTextPreviewOK);
    });
    EXPECT_TRUE(AskVariableText("Batch number", content, 6));
    EXPECT_EQ(prompt, "Batch number");
    EXPECT_EQ(selected, 4) << "the content is selected, so typing replaces it";
    EXPECT_EQ(content, "4711");

    WhenShown(FormVariableText, [&] {
        guitest::Type("99", WidgetOfControl(FormVariableText->LabeledEditContent));
        // Cancel makes AskVariableText return false and leaves the earlier answer "4711" in
        // content.
        ClickControl(FormVariableText->ButtonCancel);
    });
    EXPECT_FALSE(AskVariableText("Batch number", content, 6));
    EXPECT_EQ(content, "4711");
}

TEST_F(DialogTest, PrintingAsksThroughTheVariableTextDialog)
{
    WhenShown(FormVariableText, [&] {
        guitest::Type("42", WidgetOfControl(FormVariableText->LabeledEditContent));
        ClickControl(FormVariableText->ButtonTextPreviewOK);
    });
    TVariableTextAnswers answers(true);
    AnsiString value;
    // The variable-text prompt goes through the same dialog while printing, and the typed "42"
    // becomes the answer.
    ASSERT_TRUE(answers.AskVariableText(3, "@VARIABLE_TEXT@Lot\x1b\x0b\x0b\x0b\x0b", true, value));
    EXPECT_EQ(value, "42");
}

TEST_F(DialogTest, PreferencesActAtOnce)
{
    TFormPreferences* preferences = FormPreferences;
    bool debugShown = false;
    // Stands in for the debug window switch, so the test can see that ticking the box acts at
    // once.
    preferences->ShowDebugPanel = [&](bool visible) { debugShown = visible; };
    WhenShown(preferences, [&] {
        preferences->RadioGroupRulerColour->SetItemIndex(2);
        preferences->RadioGroupRulerFontColour->SetItemIndex(2);
        preferences->CheckBoxDebugWindow->SetCheckedState(true);
        // Without a label, showing field borders has nothing to redraw.
        preferences->CheckBoxShowFieldBorders->SetCheckedState(true);
        ClickControl(preferences->ButtonPreferencesOK);
    });
    EXPECT_EQ(preferences->ShowModal(), mrOk);
    // The packed value holds 207, 235 and 207 in its low, middle and high bytes, the colour for
    // choice 2. Choice 0 gives the defaults checked below.
    EXPECT_EQ(RulerColour, TColor(207 | 235 << 8 | 207 << 16));
    EXPECT_EQ(RulerFontColour, TColor(0xFF0000));
    EXPECT_TRUE(debugShown);
    EXPECT_EQ(RulerColourOf(0), TColor(255 | 251 << 8 | 240 << 16));
    EXPECT_EQ(RulerFontColourOf(0), TColor(0x505050));
    EXPECT_EQ(preferences->RadioGroupGridSize->GetItemIndex(), 1);
    EXPECT_TRUE(preferences->CheckBoxAutomaticCursor->IsChecked());
    EXPECT_FALSE(preferences->CheckBoxLoginOnStartUp->GetVisible());
    // Choice 0 is restored so later tests in the process see the default ruler colours.
    preferences->RadioGroupRulerColour->SetItemIndex(0);
    preferences->RadioGroupRulerFontColour->SetItemIndex(0);
}

// Escape closes the preferences as it closes the other set-up windows;
// what changed in them took effect at once and stays.
TEST_F(DialogTest, EscapeClosesThePreferencesAndKeepsWhatChanged)
{
    TFormPreferences* preferences = FormPreferences;
    // The grid choice is saved so it can be restored at the end of the test.
    const int grid = preferences->RadioGroupGridSize->GetItemIndex();
    WhenShown(preferences, [&] {
        preferences->RadioGroupRulerColour->SetItemIndex(3);
        preferences->RadioGroupGridSize->SetItemIndex(2);
        QWidget* box = WidgetOf(preferences->LabeledEditDefaultLabelDirectory->Handle());
        box->setFocus();
        // Escape is sent as a press and a release to the focused directory box.
        // QApplication::sendEvent delivers both synchronously before this callback returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
    });
    // Escape closes the window without mrOk, yet the ruler colour and grid choice made before it
    // stay in effect.
    EXPECT_NE(preferences->ShowModal(), mrOk);
    EXPECT_FALSE(preferences->GetVisible());
    EXPECT_EQ(RulerColour, RulerColourOf(3));
    EXPECT_EQ(preferences->RadioGroupGridSize->GetItemIndex(), 2);
    preferences->RadioGroupRulerColour->SetItemIndex(0);
    preferences->RadioGroupGridSize->SetItemIndex(grid);
}

} // namespace
