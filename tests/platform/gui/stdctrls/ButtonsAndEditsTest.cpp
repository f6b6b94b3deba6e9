/*
 * Tests buttons, a labelled edit, a scroll bar and a date-time picker. Most tests share one form
 * built from the Layout text. SetUp builds that form, fetches each control by its object name and
 * shows the form. ClickControl then clicks through the form's client widget, as a user would. The
 * glyph and face-layout tests use their own objects and need no form.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/DateTimePicker.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/controls/Actions.h"
#include "platform/gui/stdctrls/BitBtn.h"
#include "platform/gui/stdctrls/LabeledEdit.h"
#include "platform/gui/stdctrls/ScrollBar.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/rtl/DateTime.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QScrollBar>

#include <string>
#include <vector>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// The tests rely on the numbers given here. Both speed buttons share GroupIndex 1, and Serial
// starts down. The edit sits at (8,60) and is 121x21. BitBtnOK has no Caption, so its kind
// supplies one. BitBtnCancel keeps its own caption.
const char* const Layout = R"(object FormComms: TForm
  Width = 400
  Height = 300
  object SpeedButtonSerial: TSpeedButton
    Left = 8
    Top = 8
    Width = 60
    Height = 22
    GroupIndex = 1
    Down = True
    Caption = 'Serial'
  end
  object SpeedButtonNetwork: TSpeedButton
    Left = 70
    Top = 8
    Width = 60
    Height = 22
    GroupIndex = 1
    Caption = 'Network'
  end
  object LabeledEditNetworkIPAddress: TLabeledEdit
    Left = 8
    Top = 60
    Width = 121
    Height = 21
    EditLabel.Width = 55
    EditLabel.Height = 13
    EditLabel.Caption = 'Network IP'
    TabOrder = 0
  end
  object BitBtnOK: TBitBtn
    Left = 8
    Top = 100
    Width = 75
    Height = 25
    TabOrder = 1
    Kind = bkOK
  end
  object BitBtnCancel: TBitBtn
    Left = 90
    Top = 100
    Width = 75
    Height = 25
    Caption = 'Abbrechen'
    TabOrder = 2
    Kind = bkCancel
  end
end
)";

class ButtonsAndEditsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // AfterConstruction runs once the layout text has made the controls, before any lookup.
        Form = new TTextLayoutForm(Application, Layout);
        Form->AfterConstruction();
        // The names passed to Find are the object names in Layout, so renaming an object there
        // means renaming it here.
        Serial = Find<TSpeedButton>(Form, "SpeedButtonSerial");
        Network = Find<TSpeedButton>(Form, "SpeedButtonNetwork");
        IpEdit = Find<TLabeledEdit>(Form, "LabeledEditNetworkIPAddress");
        Ok = Find<TBitBtn>(Form, "BitBtnOK");
        Cancel = Find<TBitBtn>(Form, "BitBtnCancel");
        guitest::ShowAligned(Form);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    // Finds the control's centre in screen coordinates and maps it into the form's client widget,
    // then clicks at that point. For a 60x22 speed button the click lands at (30,11) of the
    // button.
    void ClickControl(TControl* Control)
    {
        const TPoint at = Control->ClientToScreen(TPoint(Control->GetWidth() / 2, Control->GetHeight() / 2));
        QWidget* client = ClientWidgetOf(Form->Handle());
        guitest::ClickAt(client, client->mapFromGlobal(QPoint(at.X, at.Y)));
    }
    // Only Form is deleted in TearDown. The control pointers are looked up in it and are never
    // deleted on their own.
    TForm* Form = nullptr;
    TSpeedButton *Serial = nullptr, *Network = nullptr;
    TLabeledEdit* IpEdit = nullptr;
    TBitBtn *Ok = nullptr, *Cancel = nullptr;
};

TEST_F(ButtonsAndEditsTest, SpeedButtonsOfAGroupAreDownOneAtATime)
{
    EXPECT_TRUE(Serial->GetDown());
    int clicks = 0;
    Network->OnClick = [&](TObject*) { ++clicks; };
    ClickControl(Network);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Network->GetDown());
    EXPECT_FALSE(Serial->GetDown());
    // The one down stays down when clicked again (all up is not allowed).
    ClickControl(Network);
    // The click still runs OnClick even though Down does not change.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Network->GetDown());
    // The setting is made on Network but read back from Serial, so AllowAllUp holds for the whole
    // group.
    Network->SetAllowAllUp(true);
    EXPECT_TRUE(Serial->GetAllowAllUp());
    ClickControl(Network);
    EXPECT_FALSE(Network->GetDown());
    // Outside a group a speed button is never down.
    auto* plain = new TSpeedButton(Form);
    plain->SetParent(Form);
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());
    // Disabled: no click.
    Network->SetEnabled(false);
    ClickControl(Network);
    // Three clicks came from the enabled clicks above, and the disabled click adds none.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonsAndEditsTest, ACheckedActionPutsItsButtonsDown)
{
    auto* list = new TActionList(Form);
    auto* action = new TAction(Form);
    action->SetActionList(list);
    action->SetCaption("Network");
    action->SetGroupIndex(1);
    Network->SetAction(action);
    // Checking the action after it is linked acts like a click on a grouped button: Network goes
    // down and Serial comes up.
    action->SetChecked(true);
    EXPECT_TRUE(Network->GetDown());
    EXPECT_FALSE(Serial->GetDown());
    auto* bar = new TToolBar(Form);
    bar->SetParent(Form);
    auto* tool = new TToolButton(Form);
    tool->SetParent(bar);
    tool->SetStyle(TToolButton::tbsCheck);
    // The image index is set before the tool button is linked, and the button takes it over in
    // SetAction.
    action->SetImageIndex(3);
    tool->SetAction(action);
    EXPECT_TRUE(tool->GetDown());
    EXPECT_EQ(tool->GetImageIndex(), 3);
    action->SetChecked(false);
    EXPECT_FALSE(tool->GetDown());
}

// The glyph is split into square parts as wide as it is high: 32 by 16 gives two parts and 20 by
// 16 gives one. Each red or blue square lies at (4,4) to (8,8) within its part, so pixel (5,5) of
// each part is coloured, while the olive ground becomes transparent.
TEST(SpeedButtonGlyph, PicturesAreCutAndTheBottomLeftColourIsTransparent)
{
    TBitmap glyph;
    glyph.SetSize(32, 16);
    glyph.Canvas->Brush->SetColor(clOlive);
    glyph.Canvas->FillRect(TRect(0, 0, 32, 16));
    glyph.Canvas->Brush->SetColor(clRed);
    glyph.Canvas->FillRect(TRect(4, 4, 8, 8));
    glyph.Canvas->Brush->SetColor(clBlue);
    glyph.Canvas->FillRect(TRect(20, 4, 24, 8));
    EXPECT_EQ(GlyphCount(&glyph), 2);
    const std::vector<QImage> parts = GlyphParts(&glyph, 2);
    ASSERT_EQ(parts.size(), 2U);
    EXPECT_EQ(parts[0].size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(parts[0].pixel(0, 0)), 0);
    EXPECT_EQ(QColor(parts[0].pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(parts[1].pixel(5, 5)), QColor(Qt::blue));
    glyph.SetSize(20, 16);
    EXPECT_EQ(GlyphCount(&glyph), 1);
}

TEST(SpeedButtonFace, GlyphAndCaptionStandAsTheLayoutSays)
{
    TSpeedButton button(nullptr);
    const TRect face(0, 0, 100, 40);
    const QSize glyph(16, 16), text(30, 12);
    struct Case {
        TButtonLayout Layout;
        int Margin;
        TRect Glyph, Text;
    };
    // With a margin, the glyph sits that far from its edge and the text follows 4 further on, so 2
    // + 16 + 4 = 22, and on the right side 100 - 2 - 16 = 82, then 82 - 4 - 30 = 48. Vertically
    // each part is centred on its own: (40 - 16) / 2 = 12 and (40 - 12) / 2 = 14. For blGlyphTop
    // the parts are centred across instead: (100 - 16) / 2 = 42 and (100 - 30) / 2 = 35.
    const Case cases[] = {
        // Centred together: 16 + 4 + 30 = 50 wide, from 25.
        {blGlyphLeft, -1, Bounds(25, 12, 16, 16), Bounds(45, 14, 30, 12)},
        {blGlyphLeft, 2, Bounds(2, 12, 16, 16), Bounds(22, 14, 30, 12)},
        {blGlyphRight, 2, Bounds(82, 12, 16, 16), Bounds(48, 14, 30, 12)},
        // 16 + 4 + 12 = 32 high, from 4.
        {blGlyphTop, -1, Bounds(42, 4, 16, 16), Bounds(35, 24, 30, 12)},
    };
    for (const Case& c : cases) {
        button.SetLayout(c.Layout);
        button.SetMargin(c.Margin);
        const TSpeedButton::TFaceLayout layout = button.CalcLayout(face, glyph, text);
        EXPECT_EQ(layout.Glyph, c.Glyph) << int(c.Layout) << " " << c.Margin;
        EXPECT_EQ(layout.Text, c.Text) << int(c.Layout) << " " << c.Margin;
    }
}

TEST_F(ButtonsAndEditsTest, BitButtonKindsAreTheDialogsStandardButtons)
{
    // BitBtnOK has no caption in the layout, so bkOK gives it the caption, mrOk and the Default
    // flag.
    EXPECT_EQ(Ok->GetCaption(), "OK");
    EXPECT_EQ(Ok->ModalResult, mrOk);
    EXPECT_TRUE(Ok->GetDefault());
    // A translated caption from the layout stays.
    EXPECT_EQ(Cancel->GetCaption(), "Abbrechen");
    EXPECT_TRUE(Cancel->Cancel);
    EXPECT_EQ(Cancel->ModalResult, mrCancel);
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(Ok->Handle()));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());
    // From the program the kind sets the caption.
    Cancel->SetKind(TBitBtn::bkNo);
    EXPECT_EQ(Cancel->GetCaption(), "&No");
    EXPECT_EQ(Cancel->ModalResult, mrNo);
    // A Close button closes its form.
    auto* dialog = new TForm(Application);
    auto* close = new TBitBtn(dialog);
    close->SetParent(dialog);
    close->SetKind(TBitBtn::bkClose);
    dialog->Show();
    // Click on a bkClose button hides the form it is placed on, so the form is no longer visible.
    close->Click();
    EXPECT_FALSE(dialog->GetVisible());
    delete dialog;
}

TEST_F(ButtonsAndEditsTest, TheEditsLabelStaysBesideIt)
{
    TBoundLabel* label = IpEdit->GetEditLabel();
    EXPECT_EQ(label->GetCaption(), "Network IP");
    EXPECT_EQ(label->GetParent(), Form);
    EXPECT_EQ(label->GetFocusControl(), IpEdit);
    // Sized to its caption once the edit was read, as a label made in code is.
    auto* probe = new TLabel(Form);
    probe->SetParent(Form);
    probe->SetCaption("Network IP");
    EXPECT_EQ(label->GetWidth(), probe->GetWidth());
    EXPECT_EQ(label->GetHeight(), probe->GetHeight());
    EXPECT_EQ(label->GetLeft(), 8);
    // By default the label stands above the edit with 3 between them; with a label 13 high its top
    // is 60 - 13 - 3 = 44.
    EXPECT_EQ(label->GetTop(), 60 - label->GetHeight() - 3);
    IpEdit->SetLeft(100);
    EXPECT_EQ(label->GetLeft(), 100);
    IpEdit->SetLabelPosition(lpLeft);
    EXPECT_EQ(label->BoundsRect().Right, 100 - 3);
    // On the left, the label ends 3 before the edit's new Left of 100, at 97. It is centred on the
    // edit's height, so a 13-high label gets its top at 60 + (21 - 13) / 2 = 64.
    EXPECT_EQ(label->GetTop(), 60 + (21 - label->GetHeight()) / 2);
    IpEdit->SetLabelPosition(lpBelow);
    IpEdit->SetLabelSpacing(5);
    // Below the edit, the top is the edit's bottom (60 + 21) plus the new spacing of 5, which is
    // 86.
    EXPECT_EQ(label->GetTop(), 60 + 21 + 5);
    IpEdit->SetVisible(false);
    // Visible and Enabled of the edit are passed on to its label.
    EXPECT_FALSE(label->GetVisible());
    IpEdit->SetEnabled(false);
    EXPECT_FALSE(label->GetEnabled());
    // The label is the edit's own, not the form's.
    EXPECT_EQ(Form->FindComponent("SubLabel"), nullptr);
}

// The scroll bar starts at 10 in the range 0 to 100. The OnScroll handler can rewrite the
// position, and the control takes the rewritten value.
TEST_F(GuiTest, AScrollBarTellsOfTheUsersScrollingAndTakesTheHandlersPosition)
{
    auto* form = new TForm(Application);
    auto* bar = new TScrollBar(form);
    bar->SetParent(form);
    bar->SetParams(10, 0, 100);
    bar->SetLargeChange(20);
    std::vector<TScrollCode> codes;
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    bar->OnScroll = [&](TObject*, TScrollCode Code, int& Pos) {
        codes.push_back(Code);
        // Only multiples of 5.
        Pos -= Pos % 5;
    };
    form->Show();
    auto* widget = qobject_cast<QScrollBar*>(WidgetOf(bar->Handle()));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->value(), 10);
    widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The line step lands below 15 and is rounded back to 10. The position stays unchanged, so
    // OnChange does not run.
    EXPECT_EQ(bar->GetPosition(), 10);
    widget->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The page step of 20 lands on 30, already a multiple of 5, so the handler leaves it and
    // OnChange runs once.
    EXPECT_EQ(bar->GetPosition(), 30);
    EXPECT_EQ(widget->value(), 30);
    EXPECT_EQ(codes, (std::vector<TScrollCode>{TScrollBar::scLineDown, TScrollBar::scPageDown}));
    EXPECT_EQ(changes, 1);
    bar->SetPosition(500);
    // A position set by the program is held to the maximum of 100. It runs OnChange but not
    // OnScroll, so codes keeps only the two user steps.
    EXPECT_EQ(bar->GetPosition(), 100);
    EXPECT_EQ(changes, 2);
    delete form;
}

TEST_F(GuiTest, ADateTimePickerTellsOfTheUsersChangesOnly)
{
    auto* form = new TForm(Application);
    auto* picker = new TDateTimePicker(form);
    picker->SetParent(form);
    picker->SetDateTime(EncodeDate(2024, 2, 29) + EncodeTime(13, 30, 0, 0));
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    form->Show();
    auto* edit = qobject_cast<QDateTimeEdit*>(WidgetOf(picker->Handle()));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->date(), QDate(2024, 2, 29));
    EXPECT_EQ(edit->time(), QTime(13, 30));
    // A new date from the program keeps the time of day and does not run OnChange; a date set on
    // the widget does.
    picker->SetDate(EncodeDate(2025, 1, 1));
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(picker->GetTime(), EncodeTime(13, 30, 0, 0));
    edit->setDate(QDate(2025, 3, 4));
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(picker->GetDate(), EncodeDate(2025, 3, 4));
    // Before the earliest date: kept at it.
    picker->SetMinDate(EncodeDate(2025, 6, 1));
    // Raising the minimum above the current date moves the date up to that minimum.
    EXPECT_DOUBLE_EQ(picker->GetDate(), EncodeDate(2025, 6, 1));
    // Dates before day 0 keep their time forward.
    picker->SetMinDate(0);
    picker->SetDateTime(-1.25);
    // -1.25 is one day before day 0 plus a quarter day. The quarter day counts forward from that
    // day's midnight, giving 6:00, not 18:00.
    EXPECT_EQ(edit->dateTime(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    delete form;
}

} // namespace
