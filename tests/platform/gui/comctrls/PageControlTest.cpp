/*
 * Tests page and tab controls built from a text form layout and checked against the Qt tab bar
 * under their client widget. The layout gives a page control with tabs at the bottom and three
 * sheets. The third sheet has TabVisible set to False, so there are three pages but two tabs, and
 * that sheet has no tab index. The fixture finds the sheets by name and shows the form. The tests
 * then compare the control's active page, tab index and events with the bar's tabs and current
 * index. The last test does the same for a tab control whose tabs come from a string list.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/stdctrls/Edit.h"

#include <QTabBar>

namespace {

using guitest::Find;
using guitest::GuiTest;
using guitest::TTextLayoutForm;

// '&' marks a tab's hot key: the Alt test below sends 'A' for '&Advanced', and the tab text keeps
// the '&'.
const char* const PagesLayout = R"(object Form1: TForm
  Width = 500
  Height = 400
  object PageControlParameters: TPageControl
    Left = 0
    Top = 0
    Width = 480
    Height = 300
    ActivePage = _TabSheet1
    TabPosition = tpBottom
    object _TabSheet1: TTabSheet
      Caption = '&Basic'
      object EditDensity: TEdit
        Left = 10
        Top = 10
        Width = 80
        Height = 21
      end
    end
    object _TabSheet2: TTabSheet
      Caption = '&Advanced'
    end
    object _TabSheet3: TTabSheet
      Caption = 'Hidden'
      TabVisible = False
    end
  end
end
)";

class PageControlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Form = new TTextLayoutForm(Application, PagesLayout);
        Form->AfterConstruction();
        Pages = Find<TPageControl>(Form, "PageControlParameters");
        Basic = Find<TTabSheet>(Form, "_TabSheet1");
        Advanced = Find<TTabSheet>(Form, "_TabSheet2");
        Hidden = Find<TTabSheet>(Form, "_TabSheet3");
        guitest::ShowAligned(Form);
    }
    void TearDown() override
    {
        delete Form;
        GuiTest::TearDown();
    }
    QTabBar* Bar() { return ClientWidgetOf(Pages->Handle())->findChild<QTabBar*>(); }
    TForm* Form = nullptr;
    TPageControl* Pages = nullptr;
    TTabSheet* Basic = nullptr;
    TTabSheet* Advanced = nullptr;
    TTabSheet* Hidden = nullptr;
};

TEST_F(PageControlTest, PagesFromTheLayoutGetTabsAndOnlyTheActiveOneShows)
{
    EXPECT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Pages->TabCount(), 2);
    EXPECT_EQ(Pages->GetActivePage(), Basic);
    EXPECT_EQ(Pages->GetTabIndex(), 0);
    EXPECT_TRUE(Basic->GetVisible());
    EXPECT_FALSE(Advanced->GetVisible());
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->count(), 2);
    EXPECT_EQ(Bar()->tabText(1), "&Advanced");
    // TabPosition tpBottom becomes the bar's south shape.
    EXPECT_EQ(Bar()->shape(), QTabBar::RoundedSouth);
    // The page fills the area above the tabs at the bottom.
    const TRect display = Pages->DisplayRect();
    EXPECT_EQ(Basic->BoundsRect(), display);
    // Because the tabs are at the bottom, the display area ends more than 10 pixels above the
    // client height.
    EXPECT_LT(display.Bottom, Pages->GetClientHeight() - 10);
    // The hidden sheet keeps its page index 2 but has no tab. Advanced's page and tab indexes are
    // both 1 because the hidden sheet comes last.
    EXPECT_EQ(Hidden->TabIndex(), -1);
    EXPECT_EQ(Advanced->GetPageIndex(), 1);
}

TEST_F(PageControlTest, AClickOnATabAsksOnChangingAndRunsOnChange)
{
    int changes = 0;
    bool allow = false;
    // allow is captured by reference, so flipping it between clicks changes the answer OnChanging
    // gives.
    Pages->OnChanging = [&](TObject*, bool& allowChange) { allowChange = allow; };
    Pages->OnChange = [&](TObject*) { ++changes; };
    const TRect tab = Pages->TabRect(1);
    QWidget* client = ClientWidgetOf(Pages->Handle());
    // TabRect is in the client widget's coordinates. Clicking its centre while allow is false
    // leaves Basic active and skips OnChange.
    guitest::ClickAt(client, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
    EXPECT_EQ(Pages->GetActivePage(), Basic);
    EXPECT_EQ(changes, 0);
    allow = true;
    guitest::ClickAt(client, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
    EXPECT_EQ(Pages->GetActivePage(), Advanced);
    EXPECT_EQ(Bar()->currentIndex(), 1);
    EXPECT_TRUE(Advanced->GetVisible());
    EXPECT_FALSE(Basic->GetVisible());
    EXPECT_EQ(changes, 1);
    // From the program: no events.
    Pages->SetActivePage(Basic);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Bar()->currentIndex(), 0);
    // Both handlers hold references to this test's locals, so they are cleared before those locals
    // go out of scope.
    Pages->OnChanging = nullptr;
    Pages->OnChange = nullptr;
}

// A real click lands on the tab bar over the control, not on the control's
// own window: it chooses the page the same way, and a refused change leaves
// the bar showing the page that stays.
TEST_F(PageControlTest, AClickOnTheTabBarItselfChoosesThePage)
{
    bool allow = false;
    int changes = 0;
    Pages->OnChanging = [&](TObject*, bool& allowChange) { allowChange = allow; };
    Pages->OnChange = [&](TObject*) { ++changes; };
    // Bar()->tabRect is in the bar's own coordinates, unlike the control's TabRect.
    const QPoint advanced = Bar()->tabRect(1).center();
    guitest::ClickAt(Bar(), advanced);
    EXPECT_EQ(Pages->GetActivePage(), Basic);
    EXPECT_EQ(Bar()->currentIndex(), 0) << "the bar shows a page that did not come";
    allow = true;
    guitest::ClickAt(Bar(), advanced);
    EXPECT_EQ(Pages->GetActivePage(), Advanced);
    EXPECT_TRUE(Advanced->GetVisible());
    EXPECT_FALSE(Basic->GetVisible());
    EXPECT_EQ(Bar()->currentIndex(), 1);
    EXPECT_EQ(changes, 1);
    Pages->OnChanging = nullptr;
    Pages->OnChange = nullptr;
}

TEST_F(PageControlTest, AltAndATabsHotKeyChooseIt)
{
    int changes = 0;
    Pages->OnChange = [&](TObject*) { ++changes; };
    // 'A' matches Advanced's hot key, so the message returns 1 and OnChange runs. 'Z' matches no
    // tab and returns 0.
    EXPECT_EQ(Pages->Perform(CM_DIALOGCHAR, 'A', 0), 1);
    EXPECT_EQ(Pages->GetActivePage(), Advanced);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Pages->Perform(CM_DIALOGCHAR, 'Z', 0), 0);
    Pages->OnChange = nullptr;
}

TEST_F(PageControlTest, ShowingAHiddenTabAndRenamingPagesUpdatesTheTabs)
{
    Hidden->SetTabVisible(true);
    EXPECT_EQ(Pages->TabCount(), 3);
    // The shown sheet gets the third tab, at tab index 2.
    EXPECT_EQ(Bar()->count(), 3);
    Advanced->SetCaption("Expert");
    EXPECT_EQ(Bar()->tabText(1), "Expert");
    EXPECT_EQ(Pages->TabSheet(2), Hidden);
    Pages->SelectNextPage(true);
    EXPECT_EQ(Pages->GetActivePage(), Advanced);
    Pages->SelectNextPage(false);
    Pages->SelectNextPage(false);
    // Going back from Advanced goes to Basic, then wraps past the first page to the last one,
    // Hidden.
    EXPECT_EQ(Pages->GetActivePage(), Hidden);
    Hidden->SetPageIndex(0);
    EXPECT_EQ(Pages->Pages(0), Hidden);
    // Moving a page also moves its tab in the bar.
    EXPECT_EQ(Bar()->tabText(0), "Hidden");
}

TEST_F(PageControlTest, APageThatGoesTakesItsTabWithIt)
{
    delete Basic;
    EXPECT_EQ(Pages->PageCount(), 2);
    // Deleting the active sheet leaves no active page and one tab, because Hidden still has no
    // tab.
    EXPECT_EQ(Pages->GetActivePage(), nullptr);
    EXPECT_EQ(Bar()->count(), 1);
    Pages->SetActivePageIndex(0);
    // Index 0 now refers to Advanced, the first of the two pages that remain.
    EXPECT_EQ(Pages->GetActivePage(), Advanced);
}

TEST_F(GuiTest, ATabControlHasTabsOnlyAndItsOwnControlsInTheDisplayArea)
{
    auto* form = new TTextLayoutForm(Application, R"(object Form1: TForm
  Width = 300
  Height = 200
  object TabControl1: TTabControl
    Width = 280
    Height = 180
    TabIndex = 1
    Tabs.Strings = (
      'One'
      'Two')
  end
end
)");
    form->AfterConstruction();
    auto* tabs = Find<TTabControl>(form, "TabControl1");
    guitest::ShowAligned(form);
    EXPECT_EQ(tabs->GetTabIndex(), 1);
    tabs->GetTabs()->Add("Three");
    EXPECT_EQ(tabs->TabCount(), 3);
    EXPECT_EQ(WideToAnsi(tabs->TabText(2)), "Three");
    EXPECT_EQ(ClientWidgetOf(tabs->Handle())->findChild<QTabBar*>()->count(), 3);
    TRect client = tabs->GetClientRect();
    tabs->AdjustClientRect(client);
    EXPECT_EQ(client, tabs->DisplayRect());
    // Here the tabs are at the top, so the display area starts below them.
    EXPECT_GT(client.Top, 10);
    tabs->GetTabs()->Delete(2);
    tabs->GetTabs()->Delete(1);
    // Deleting tab 2 first keeps index 1 valid. Deleting the selected tab 1 then brings the index
    // back to 0.
    EXPECT_EQ(tabs->GetTabIndex(), 0);
    delete form;
}

} // namespace
