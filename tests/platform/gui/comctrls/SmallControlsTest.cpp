/*
 * Checks the status bar and the smaller common controls on real forms. SplitStatusText is tested
 * alone. StatusBarTest builds a four-panel bar from StatusLayout and reads the painted backing
 * image of the bar's window to find where text lands in each panel. SmallControlTest gives each
 * test an empty 400 by 300 form, and its Add makes a control with that form as owner and parent.
 * The progress bar, track bar and up-down tests set values out of range and check the clamped or
 * wrapped result in the control and in the Qt widget behind it.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/TrackBar.h"
#include "platform/gui/comctrls/UpDown.h"
#include "platform/gui/stdctrls/Edit.h"

#include <QProgressBar>
#include <QSlider>
#include <QToolButton>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// ------------------------------------------------------------ status bar

TEST(StatusTextTest, LeadingAndInnerTabsChooseLeftCentreAndRight)
{
    // A status text and the three parts it should split into.
    struct Case {
        const char16_t* Text;
        const char16_t* Left;
        const char16_t* Center;
        const char16_t* Right;
    };
    // Text before the first tab is left and text between the first and second is centre.
    // Everything after the second tab, further tabs included, is right.
    const Case cases[] = {
        {u"Ready", u"Ready", u"", u""},         {u"\tX,Y", u"", u"X,Y", u""},
        {u"\t\t12.5 mm", u"", u"", u"12.5 mm"}, {u"left\tmiddle\tright", u"left", u"middle", u"right"},
        {u"a\tb\tc\td", u"a", u"b", u"c\td"},   {u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const TStatusTextParts parts = SplitStatusText(c.Text);
        EXPECT_EQ(parts.Left, c.Left);
        EXPECT_EQ(parts.Center, c.Center);
        EXPECT_EQ(parts.Right, c.Right);
    }
}

// Widths of 150, 150 and 160 put the owner-drawn fourth panel after 460 pixels. The second panel
// is right-justified with no text, and the third is centred.
const char* const StatusLayout = R"(object Form1: TForm
  Width = 800
  Height = 200
  object StatusBar1: TStatusBar
    Panels = <
      item
        Width = 150
      end
      item
        Alignment = taRightJustify
        Width = 150
      end
      item
        Alignment = taCenter
        Text = 'X,Y'
        Width = 160
      end
      item
        Style = psOwnerDraw
        Width = 200
      end>
  end
end
)";

class StatusBarTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, StatusLayout);
        Form->AfterConstruction();
        Bar = Find<TStatusBar>(Form, "StatusBar1");
        guitest::ShowAligned(Form);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    // The columns of the bar that hold dark pixels, inside a panel.
    std::pair<int, int> InkColumns(int Panel)
    {
        // Repaint first so the backing image shows the current texts.
        Bar->Repaint();
        const QImage& image = WindowFromHandle(Bar->Handle())->Backing;
        const TRect r = Bar->PanelRect(Panel);
        // Columns are scanned one pixel in from each panel edge so the border is not counted. A
        // column counts once it has a pixel darker than grey 100, and both ends stay -1 if none
        // does.
        int first = -1, last = -1;
        for (int x = r.Left + 1; x < r.Right - 1; ++x)
            for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
                if (qGray(image.pixel(x, y)) < 100) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One dark pixel is enough for a column, so the rest of it is not scanned.
                    break;
                }
        return {first, last};
    }
    TForm* Form = nullptr;
    TStatusBar* Bar = nullptr;
};

TEST_F(StatusBarTest, PanelsComeFromTheLayoutAndTheLastOneReachesTheEnd)
{
    ASSERT_EQ(Bar->GetPanels()->Count(), 4);
    EXPECT_EQ(Bar->GetAlign(), alBottom);
    EXPECT_EQ(Bar->GetPanels()->Items(2)->GetText(), "X,Y");
    // Alignment travels as leading tabs: one for centre, two for right, even with empty text.
    EXPECT_EQ(Bar->PanelText(2), u"\tX,Y");
    EXPECT_EQ(Bar->PanelText(1), u"\t\t");
    const TRect last = Bar->PanelRect(3);
    // The first three panels take 460 pixels, so the last begins at 461 and stretches to one pixel
    // short of the client width.
    EXPECT_EQ(last.Left, 461);
    EXPECT_EQ(last.Right, Bar->GetClientWidth() - 1);
    // A panel's rectangle sits one pixel inside its slot: 1 to 149 of the first panel's 150.
    EXPECT_EQ(Bar->PanelRect(0), TRect(1, 1, 149, Bar->GetClientHeight() - 1));
}

TEST_F(StatusBarTest, PanelTextStandsWhereItsAlignmentSays)
{
    Bar->GetPanels()->Items(0)->SetText("WWWW");
    Bar->GetPanels()->Items(1)->SetText("WWWW");
    Bar->GetPanels()->Items(2)->SetText("WWWW");
    const auto [left0, right0] = InkColumns(0);
    const auto [left1, right1] = InkColumns(1);
    const auto [left2, right2] = InkColumns(2);
    const TRect p0 = Bar->PanelRect(0), p1 = Bar->PanelRect(1), p2 = Bar->PanelRect(2);
    // Left text starts within 6 pixels of its panel's left edge, and right text ends within 6
    // pixels of the right edge.
    EXPECT_LT(left0 - p0.Left, 6);
    EXPECT_LT(p1.Right - right1, 6);
    // The right-aligned ink starts more than 5 pixels past where centring would put it, so it is
    // not merely centred.
    EXPECT_GT(left1 - p1.Left, (p1.Width() - (right1 - left1)) / 2 + 5);
    // Centred ink lies within 3 pixels of the panel's midpoint.
    EXPECT_LE(std::abs((left2 + right2) / 2 - (p2.Left + p2.Right) / 2), 3);
    // A leading TAB in the text centres it in a left-aligned panel too.
    Bar->GetPanels()->Items(0)->SetText("\tWWWW");
    const auto [left0c, right0c] = InkColumns(0);
    EXPECT_LE(std::abs((left0c + right0c) / 2 - (p0.Left + p0.Right) / 2), 3);
}

TEST_F(StatusBarTest, AnOwnerDrawnPanelPlacesAProgressBarInsideIt)
{
    auto* progress = new TProgressBar(Form);
    // The progress bar is a child of the bar, so moving it to the owner-drawn panel's rectangle
    // places it over that panel.
    progress->SetParent(Bar);
    progress->SetWidth(300);
    std::vector<int> drawn;
    Bar->OnDrawPanel = [&](TCustomStatusBar*, TStatusPanel* panel, const TRect& rect) {
        drawn.push_back(panel->GetIndex());
        progress->SetTop(rect.Top);
        progress->SetLeft(rect.Left);
    };
    Bar->Repaint();
    // OnDrawPanel is called only for the psOwnerDraw panel, index 3.
    EXPECT_EQ(drawn, std::vector<int>{3});
    EXPECT_EQ(progress->GetLeft(), Bar->PanelRect(3).Left);
    EXPECT_EQ(progress->GetTop(), Bar->PanelRect(3).Top);
    // The handler captures locals by reference, so it is cleared before they go out of scope.
    Bar->OnDrawPanel = nullptr;
}

TEST_F(StatusBarTest, ASimplePanelShowsOnlyTheSimpleText)
{
    Bar->SetSimplePanel(true);
    Bar->SetSimpleText("\t\tWWWW");
    // PanelText(-1) gives the simple panel's text.
    EXPECT_EQ(Bar->PanelText(-1), u"\t\tWWWW");
    Bar->Repaint();
    const QImage& image = WindowFromHandle(Bar->Handle())->Backing;
    int last = -1;
    // Rows 2 to height - 2 keep the frame out of the scan; the last dark column is the end of the
    // text.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 2; y < image.height() - 2; ++y)
            if (qGray(image.pixel(x, y)) < 100)
                last = x;
    // Two leading tabs right-align the simple text, so its ink reaches the last 12 pixels.
    EXPECT_GT(last, image.width() - 12);
}

// ----------------------------------------------------------- small ones

class SmallControlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TForm(Application);
        Form->SetBounds(0, 0, 400, 300);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    template <class T> T* Add()
    {
        auto* control = new T(Form);
        // The form is passed as owner and set as parent, so the control shows on it.
        control->SetParent(Form);
        return control;
    }
    TForm* Form = nullptr;
};

TEST_F(SmallControlTest, AProgressBarKeepsItsPositionInRangeAndStepsRound)
{
    auto* bar = Add<TProgressBar>();
    Form->Show();
    // Positions outside the range of 0 to 100 are clamped.
    bar->SetPosition(150);
    EXPECT_EQ(bar->GetPosition(), 100);
    bar->SetPosition(-5);
    EXPECT_EQ(bar->GetPosition(), 0);
    bar->SetPosition(95);
    // From 95, one step passes Max and comes back round to 5 rather than stopping at 100.
    bar->StepIt();
    EXPECT_EQ(bar->GetPosition(), 5);
    auto* widget = qobject_cast<QProgressBar*>(WidgetOf(bar->Handle()));
    ASSERT_NE(widget, nullptr);
    // The Qt widget behind the handle shows the same value.
    EXPECT_EQ(widget->value(), 5);
    bar->SetMax(50);
    // After Max drops to 50, a position of 70 clamps to 50 in the widget too.
    bar->SetPosition(70);
    EXPECT_EQ(widget->maximum(), 50);
    EXPECT_EQ(widget->value(), 50);
}

TEST_F(SmallControlTest, ATrackBarReportsChangesAndCorrectsValuesOutsideItsRange)
{
    auto* bar = Add<TTrackBar>();
    bar->SetMax(100);
    std::vector<int> changes;
    // OnChange logs the position at each call, so the vector shows both how often it fired and
    // what it saw.
    bar->OnChange = [&](TObject*) { changes.push_back(bar->GetPosition()); };
    Form->Show();
    bar->SetPosition(40);
    // Setting the same position twice fires OnChange once.
    bar->SetPosition(40);
    EXPECT_EQ(changes, std::vector<int>{40});
    // 250 is beyond Max 100, so the position becomes 100 and that is what gets reported.
    bar->SetPosition(250);
    EXPECT_EQ(bar->GetPosition(), 100);
    // Already at the end, a value past it still reports the corrected one.
    bar->SetPosition(250);
    EXPECT_EQ(changes, (std::vector<int>{40, 100, 100}));
    auto* slider = qobject_cast<QSlider*>(WidgetOf(bar->Handle()));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(30); // as the user's drag does
    EXPECT_EQ(bar->GetPosition(), 30);
    // A value set on the slider reaches the control's position and fires OnChange.
    EXPECT_EQ(changes.back(), 30);
    // Cleared because the handler captures this test's locals.
    bar->OnChange = nullptr;
}

TEST_F(SmallControlTest, AnUpDownWritesItsPositionIntoItsEditAndReadsItBack)
{
    auto* edit = Add<TEdit>();
    edit->SetBounds(10, 10, 60, 21);
    auto* updown = Add<TUpDown>();
    updown->SetMin(3);
    updown->SetMax(99);
    // With the edit as associate, the up-down sits at the edit's right edge. Left 10 plus width 60
    // gives 70, and it takes the edit's top and height.
    updown->SetAssociate(edit);
    updown->SetPosition(10);
    Form->Show();
    // The position is written into the edit as text.
    EXPECT_EQ(edit->GetText(), "10");
    EXPECT_EQ(updown->GetLeft(), 70);
    EXPECT_EQ(updown->GetTop(), 10);
    EXPECT_EQ(updown->GetHeight(), 21);
    edit->SetText("12");
    // Edit text that parses within 3..99 becomes the position; abc and 500 leave it at 12.
    EXPECT_EQ(updown->GetPosition(), 12);
    edit->SetText("abc");
    EXPECT_EQ(updown->GetPosition(), 12);
    edit->SetText("500");
    EXPECT_EQ(updown->GetPosition(), 12);
    std::vector<TUDBtnType> clicks;
    updown->OnClick = [&](TObject*, TUDBtnType button) { clicks.push_back(button); };
    // Click moves one step and fires OnClick with the button.
    updown->Click(btNext);
    EXPECT_EQ(edit->GetText(), "13");
    // A click on the arrow itself does the same.
    WidgetOf(updown->Handle())->findChild<QToolButton*>("Down")->click();
    EXPECT_EQ(edit->GetText(), "12");
    EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btPrev}));
    // OnChanging setting allow to false cancels the step, so the edit stays at 12.
    updown->OnChanging = [](TObject*, bool& allow) { allow = false; };
    updown->Click(btNext);
    EXPECT_EQ(edit->GetText(), "12");
    updown->OnChanging = nullptr;
    updown->OnClick = nullptr;
}

TEST_F(SmallControlTest, AnUpDownStopsAtItsEndsOrWrapsRound)
{
    auto* edit = Add<TEdit>();
    auto* updown = Add<TUpDown>();
    updown->SetAssociate(edit);
    updown->SetMax(1000);
    updown->SetPosition(1000);
    // With thousands separators on, 1000 is shown with a comma.
    EXPECT_EQ(edit->GetText(), "1,000");
    EXPECT_EQ(updown->GetPosition(), 1000);
    updown->Click(btNext);
    // At Max without Wrap, the next step stops.
    EXPECT_EQ(updown->GetPosition(), 1000);
    updown->Wrap = true;
    updown->Click(btNext);
    // With Wrap, a step past Max goes to Min, which is 0 here.
    EXPECT_EQ(updown->GetPosition(), 0);
    updown->Thousands = false;
    updown->Click(btPrev);
    // From 0, a previous step wraps to Max, and without Thousands the text has no comma.
    EXPECT_EQ(edit->GetText(), "1000");
}

} // namespace
