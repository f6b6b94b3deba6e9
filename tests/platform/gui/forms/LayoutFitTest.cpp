// Layouts drawn for other fonts: before a window shows, a control whose text
// needs more room than the layout gives it grows, the control its text then
// runs into moves right, and containers and the window grow to hold them.
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Shape.h"
#include "platform/gui/windows/WindowObject.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>

#include <memory>

namespace {

using guitest::GuiTest;
using guitest::TTextLayoutForm;

// Texts far longer than the room the layout gives them at any font.
constexpr const char* Layout = R"(object FitForm: TForm
  Left = 0
  Top = 0
  ClientWidth = 400
  ClientHeight = 200
  object ButtonLong: TButton
    Left = 8
    Top = 8
    Width = 40
    Height = 25
    Caption = 'A caption far too long for forty pixels'
  end
  object LabelNext: TLabel
    Left = 60
    Top = 12
    Caption = 'Next'
  end
  object LabelBelow: TLabel
    Left = 60
    Top = 60
    Caption = 'Below'
  end
  object LabelFixed: TLabel
    Left = 8
    Top = 100
    Width = 20
    Height = 14
    AutoSize = False
    Caption = 'Fixed width label'
  end
  object ButtonOk: TButton
    Left = 312
    Top = 168
    Width = 80
    Height = 25
    Anchors = [akRight, akBottom]
    Caption = 'Ok'
  end
  object LabelBesideOk: TLabel
    Left = 8
    Top = 172
    Caption = 'A status line that reaches under the button on the right'
  end
end
)";

// Each test gets a fresh TTextLayoutForm read from Layout. It is reset before the base teardown.
class LayoutFitTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = std::make_unique<TTextLayoutForm>(Application, Layout);
    }
    void TearDown() override
    {
        Form.reset();
        GuiTest::TearDown();
    }
    // Gives null if the name is missing or the component is not a TControl.
    TControl* Control(const char* name) { return qobject_cast<TControl*>(Form->FindComponent(name)); }
    int Right(const char* name) { return Control(name)->BoundsRect().Right; }
    // Two blanks in the form's font, the least space a fitted control keeps from the control it
    // pushed.
    int Gap() { return CanvasTextWidth(Form->GetFont(), u"  "); }
    std::unique_ptr<TTextLayoutForm> Form;
};

TEST_F(LayoutFitTest, TextsGrowTheirControlsAndPushTheirNeighboursOnTheLine)
{
    // Read before Show, because the fitting happens when the window is shown.
    const int belowLeft = Control("LabelBelow")->GetLeft();
    Form->Show();
    TControl* button = Control("ButtonLong");
    // The button grows to the right only: its left stays 8 while its width passes the layout's 40.
    EXPECT_GE(button->GetWidth(), CaptionWidthNeeded(button));
    EXPECT_GT(button->GetWidth(), 40);
    EXPECT_EQ(button->GetLeft(), 8);
    // The label on the button's line keeps two blanks from it; the one below stays.
    EXPECT_GE(Control("LabelNext")->GetLeft(), Right("ButtonLong") + Gap());
    EXPECT_EQ(Control("LabelBelow")->GetLeft(), belowLeft);
    // AutoSize False does not keep a label from being widened for its caption.
    EXPECT_GE(Control("LabelFixed")->GetWidth(), CaptionWidthNeeded(Control("LabelFixed")));
}

// A word-wrapped label grows wide enough for its longest word and tall
// enough for its lines; what stands beneath it moves down, what stands in
// another column stays. A label that shows other controls' captions in turn
// is fitted for the longest of them.
TEST_F(LayoutFitTest, AWrappedLabelGrowsForItsLongestWordAndItsLines)
{
    // A fixed 60×14 word-wrapped label whose long word cannot fit on one line.
    auto* note = new TLabel(Form.get());
    note->SetParent(Form.get());
    note->SetAutoSize(false);
    note->SetWordWrap(true);
    note->SetBounds(8, 40, 60, 14);
    note->SetCaption("A note of many words with Averyveryverylongwordindeed in it");
    // beneath sits in the note's column just under it and has to move down. beside, at left 300,
    // stands in another column and has to stay at top 56.
    auto* beneath = new TLabel(Form.get());
    beneath->SetParent(Form.get());
    beneath->SetBounds(8, 56, 30, 14);
    beneath->SetCaption("x");
    auto* beside = new TLabel(Form.get());
    beside->SetParent(Form.get());
    beside->SetBounds(300, 56, 30, 14);
    beside->SetCaption("y");
    // shown holds only "-", but it is fitted for source's caption through FitForCaptionsOf, even
    // though source itself stays hidden.
    auto* shown = new TLabel(Form.get());
    shown->SetParent(Form.get());
    shown->SetAutoSize(false);
    shown->SetWordWrap(true);
    shown->SetBounds(200, 120, 40, 14);
    shown->SetCaption("-");
    auto* source = new TButton(Form.get());
    source->SetParent(Form.get());
    source->SetBounds(200, 8, 20, 20);
    source->SetVisible(false);
    source->SetCaption("Syntax: A[Direction,Motor,Distance]");
    FitForCaptionsOf(shown, {source});
    Form->Show();

    EXPECT_GE(note->GetWidth(), CanvasTextWidth(note->GetFont(), u"Averyveryverylongwordindeed"));
    // At least three lines of the layout's 14-pixel height.
    EXPECT_GE(note->GetHeight(), 3 * 14) << "its lines";
    EXPECT_GE(beneath->GetTop(), note->BoundsRect().Bottom);
    EXPECT_EQ(beside->GetTop(), 56);
    // "A[Direction,Motor,Distance]" is the longest blank-free run of the source's caption, and
    // "Syntax:" goes on a line of its own, hence at least two lines.
    EXPECT_GE(shown->GetWidth(), CanvasTextWidth(shown->GetFont(), u"A[Direction,Motor,Distance]"));
    EXPECT_GE(shown->GetHeight(), 2 * 14);
}

TEST_F(LayoutFitTest, AButtonHeldAtTheRightEdgeMakesTheWindowGrowInsteadOfMoving)
{
    // OK is anchored right and bottom, so its distance from the right edge is measured before Show
    // and compared after.
    const int okFromRight = Form->GetClientWidth() - Right("ButtonOk");
    Form->Show();
    TControl* status = Control("LabelBesideOk");
    EXPECT_GE(Control("ButtonOk")->GetLeft(), status->BoundsRect().Right + Gap());
    // The window grows past its 400 pixels instead of OK being pushed out of it.
    EXPECT_GT(Form->GetClientWidth(), 400);
    EXPECT_EQ(Form->GetClientWidth() - Right("ButtonOk"), okFromRight);
}

TEST_F(LayoutFitTest, FittingAgainChangesNothing)
{
    Form->Show();
    std::vector<TRect> before;
    for (int i = 0; i < Form->ControlCount(); ++i)
        before.push_back(Form->Controls(i)->BoundsRect());
    const int width = Form->GetClientWidth();
    // A second fit over an already fitted form has to move nothing and widen nothing.
    FitLayoutToTexts(Form.get());
    for (int i = 0; i < Form->ControlCount(); ++i)
        EXPECT_EQ(Form->Controls(i)->BoundsRect(), before[size_t(i)]) << Form->Controls(i)->GetName();
    EXPECT_EQ(Form->GetClientWidth(), width);
}

TEST_F(LayoutFitTest, ControlsWithoutTextKeepTheirPlacesEvenWhereTheyOverlap)
{
    // The shapes overlap from x 120 to 140. With no text neither is fitted, so front stays
    // 120..160 by 130..160 and back stays 100..140 by 120..160.
    auto* back = new TShape(Form.get());
    back->SetParent(Form.get());
    back->SetBounds(100, 120, 40, 40);
    auto* front = new TShape(Form.get());
    front->SetParent(Form.get());
    front->SetBounds(120, 130, 40, 30);
    Form->Show();
    EXPECT_EQ(front->BoundsRect(), TRect(120, 130, 160, 160));
    EXPECT_EQ(back->BoundsRect(), TRect(100, 120, 140, 160));
}

TEST_F(LayoutFitTest, AGroupAndAPageNotShownYetGrowWithWhatTheyHold)
{
    // A 60-pixel group holding a check box of 40 pixels with a long caption. The group has to
    // grow, and the label beside it has to move right.
    auto* group = new TGroupBox(Form.get());
    group->SetParent(Form.get());
    group->SetBounds(8, 40, 60, 50);
    auto* check = new TCheckBox(Form.get());
    check->SetParent(group);
    check->SetBounds(8, 16, 40, 20);
    check->SetCaption("A check box with a long caption");
    auto* beside = new TLabel(Form.get());
    beside->SetParent(Form.get());
    beside->SetBounds(72, 50, 30, 14);
    beside->SetCaption("Beside the group");

    auto* pages = new TPageControl(Form.get());
    pages->SetParent(Form.get());
    pages->SetBounds(8, 120, 100, 40);
    auto* first = new TTabSheet(Form.get());
    first->SetPageControl(pages);
    auto* second = new TTabSheet(Form.get());
    second->SetPageControl(pages);
    auto* hidden = new TButton(Form.get());
    hidden->SetParent(second);
    hidden->SetBounds(4, 4, 30, 20);
    hidden->SetCaption("A button on the page not shown");
    // The second page is not active when the form is shown, yet its button is fitted too and the
    // page control widens.
    pages->SetActivePage(first);

    Form->Show();
    EXPECT_GE(check->GetWidth(), CaptionWidthNeeded(check));
    EXPECT_GE(group->GetClientWidth(), check->BoundsRect().Right);
    EXPECT_GE(beside->GetLeft(), group->BoundsRect().Right);
    EXPECT_GE(hidden->GetWidth(), CaptionWidthNeeded(hidden));
    EXPECT_GT(pages->GetWidth(), 100);
}

// A list view's columns grow to show their captions whole in their headers,
// and the view with them (what stands beside it moves right); a column the
// layout hides stays hidden; a caption that becomes shorter (another
// language) gives its column back the layout's width.
TEST_F(LayoutFitTest, AListViewsColumnsGrowForTheirCaptionsAndComeBackForShorterOnes)
{
    // Report style with column widths 60, 40 and 0. Only the middle caption is too long, and the
    // zero-width column is hidden.
    auto* view = new TListView(Form.get());
    view->SetParent(Form.get());
    view->SetViewStyle(TCustomListView::vsReport);
    view->SetBounds(8, 40, 130, 60);
    const char* const captions[] = {"Name", "A timeout of many words", "#"};
    const int widths[] = {60, 40, 0};
    for (int i = 0; i < 3; ++i) {
        TListColumn* column = view->GetColumns()->Add();
        column->SetCaption(captions[i]);
        column->SetWidth(widths[i]);
    }
    auto* beside = new TLabel(Form.get());
    beside->SetParent(Form.get());
    beside->SetBounds(150, 44, 30, 14);
    beside->SetCaption("Beside");
    Form->Show();

    // The tree view is either the view's client widget or a child of it.
    auto* tree = qobject_cast<QTreeView*>(ClientWidgetOf(view->WindowHandle()));
    if (!tree)
        tree = ClientWidgetOf(view->WindowHandle())->findChild<QTreeView*>();
    ASSERT_NE(tree, nullptr);
    QHeaderView* header = tree->header();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Caption width plus the header margin on each side is the least the section needs.
    const int need =
        QFontMetrics(header->font()).horizontalAdvance(QString::fromUtf8(captions[1])) + 2 * margin;
    EXPECT_GE(header->sectionSize(1), need);
    EXPECT_EQ(view->GetColumns()->Items(0)->GetWidth(), 60) << "a caption that fits keeps the layout's width";
    EXPECT_EQ(view->GetColumns()->Items(2)->GetWidth(), 0) << "a hidden column stays hidden";
    // The view grows by at least what column 1 gained beyond its 40 pixels.
    EXPECT_GE(view->GetWidth(), 130 + header->sectionSize(1) - 40);
    EXPECT_GE(beside->GetLeft(), view->BoundsRect().Right);

    // A one-letter caption fits in 40, so fitting again gives column 1 back the layout's width.
    view->GetColumns()->Items(1)->SetCaption("T");
    FitLayoutToTexts(Form.get());
    EXPECT_EQ(view->GetColumns()->Items(1)->GetWidth(), 40);
}

} // namespace
