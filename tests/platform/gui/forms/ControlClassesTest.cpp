/*
 * Checks two things. First, once the GUI classes are registered, every listed component class can
 * be found by its name. Second, properties set on several kinds of control, and on a non-visual
 * dialog, survive being written to layout text and read back into a new form. The round-trip test
 * writes the layout text and deletes the original form before it builds the copy. It then looks up
 * each control in the copy by name, so every check reads only what came through the text.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/StringGrid.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/forms/RegisterControls.h"
#include "platform/gui/stdctrls/BitBtn.h"
#include "platform/gui/stdctrls/LabeledEdit.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/rtl/ClassRegistry.h"

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

namespace {

// A layout names its components by class; every class a window's layout may
// hold is known once the application is initialised.
TEST(ControlClasses, LayoutsFindEveryControlByClassName)
{
    // GetClass gives null for a name that is not registered; each failure reports the name that
    // was missing.
    RegisterGuiClasses();
    for (const char* name : {"TMainMenu",
                             "TPopupMenu",
                             "TMenuItem",
                             "TActionList",
                             "TAction",
                             "TWindowCascade",
                             "TImageList",
                             "TListBox",
                             "TComboBox",
                             "TCheckListBox",
                             "TListView",
                             "TTreeView",
                             "TStringGrid",
                             "TDrawGrid",
                             "TStatusBar",
                             "TProgressBar",
                             "TTrackBar",
                             "TUpDown",
                             "TScrollBar",
                             "TDateTimePicker",
                             "TTabControl",
                             "TPageControl",
                             "TTabSheet",
                             "TToolBar",
                             "TToolButton",
                             "TCoolBar",
                             "TSpeedButton",
                             "TBitBtn",
                             "TLabeledEdit",
                             "TOpenDialog",
                             "TSaveDialog",
                             "TOpenPictureDialog",
                             "TSavePictureDialog",
                             "TFontDialog",
                             "TColorDialog",
                             "TPrintDialog"})
        EXPECT_NE(GetClass(name), nullptr) << name;
}

} // namespace

namespace {

// What a window's layout says of its controls survives writing it out and
// reading it back.
TEST_F(GuiTest, ControlsKeepTheirLayoutPropertiesThroughAWriteAndARead)
{
    // The form has no owner; it is deleted explicitly once its layout text exists.
    auto* form = new TForm(nullptr);
    form->SetName("FormAll");
    // Each control is named and parented to the form, and the form also owns it through the
    // constructor, so deleting the form frees them all.
    auto make = [&](auto* control, const char* name) {
        control->SetName(name);
        control->SetParent(form);
        return control;
    };
    auto* list = make(new TListView(form), "ListView1");
    list->SetViewStyle(vsReport);
    list->SetRowSelect(true);
    // One column with a caption and a width, so that the read-back can check both the count and
    // each value.
    TListColumn* column = list->GetColumns()->Add();
    column->SetCaption("Name");
    column->SetWidth(120);
    auto* status = make(new TStatusBar(form), "StatusBar1");
    status->GetPanels()->Add()->SetText("X,Y");
    auto* grid = make(new TStringGrid(form), "StringGrid1");
    grid->SetRowCount(100);
    grid->SetOptions(grid->GetOptions() | TCustomGrid::goEditing);
    auto* edit = make(new TLabeledEdit(form), "LabeledEdit1");
    edit->GetEditLabel()->SetCaption("Network IP");
    edit->SetLabelPosition(lpLeft);
    auto* speed = make(new TSpeedButton(form), "SpeedButton1");
    speed->SetGroupIndex(2);
    auto* bit = make(new TBitBtn(form), "BitBtn1");
    bit->SetKind(TBitBtn::bkCancel);
    // The dialog has an owner but no parent; it is expected in the text and in the copy all the
    // same.
    auto* open = new TOpenDialog(form);
    open->SetName("OpenDialog1");
    // The filter holds a '|' between its description and its pattern, and it must come back
    // exactly as given.
    open->SetFilter("Varnimo Labels|*.VNL");
    open->SetOptions(open->GetOptions() | TOpenDialog::ofAllowMultiSelect);
    // The text is written while the form still exists; the copy is built from this string alone.
    const std::string text = WriteComponentLayoutText(form);
    delete form;

    auto* copy = new TTextLayoutForm(nullptr, text);
    auto* list2 = Find<TListView>(copy, "ListView1");
    ASSERT_NE(list2, nullptr);
    EXPECT_EQ(list2->GetViewStyle(), vsReport);
    EXPECT_TRUE(list2->GetRowSelect());
    // Exactly one column: the single column written must not come back doubled or lost.
    ASSERT_EQ(list2->GetColumns()->Count(), 1);
    EXPECT_EQ(list2->Column(0)->GetCaption(), "Name");
    EXPECT_EQ(list2->Column(0)->GetWidth(), 120);
    EXPECT_EQ(Find<TStatusBar>(copy, "StatusBar1")->GetPanels()->Items(0)->GetText(), "X,Y");
    auto* grid2 = Find<TStringGrid>(copy, "StringGrid1");
    EXPECT_EQ(grid2->GetRowCount(), 100);
    // Editing is checked as a bit, so any other grid options the read may set do not matter here.
    EXPECT_TRUE(grid2->GetOptions() & TCustomGrid::goEditing);
    auto* edit2 = Find<TLabeledEdit>(copy, "LabeledEdit1");
    EXPECT_EQ(edit2->GetEditLabel()->GetCaption(), "Network IP");
    EXPECT_EQ(edit2->GetLabelPosition(), lpLeft);
    EXPECT_EQ(Find<TSpeedButton>(copy, "SpeedButton1")->GetGroupIndex(), 2);
    EXPECT_EQ(Find<TBitBtn>(copy, "BitBtn1")->GetKind(), TBitBtn::bkCancel);
    auto* open2 = Find<TOpenDialog>(copy, "OpenDialog1");
    EXPECT_EQ(open2->GetFilter(), "Varnimo Labels|*.VNL");
    EXPECT_TRUE(open2->GetOptions() & TOpenDialog::ofAllowMultiSelect);
    delete copy;
}

} // namespace
