/*
 * Tests for the wide-text common controls: list view, tab control, page control, tree view, status
 * bar, tool bar and the small controls. The helpers look through a control's handle at the Qt
 * widget behind it, using its item model or tab bar, to list the texts it really shows. A test
 * compares that list with the wide texts it gave the control, often before and after RecreateWnd.
 * Other tests cover the error messages, hot keys, docking, hints, reading and writing layouts, and
 * how the wide texts stay in step with the 8-bit texts of the class library underneath.
 */
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/windows/Messages.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/controls/UniTreeView.h"
#include "widgets/core/UniErrors.h"

#include <QAbstractItemModel>
#include <QTabBar>
#include <QTreeView>

#include <functional>

namespace {

using namespace unitest;

// Cyrillic and Greek letters, used next to the shared Chinese and Mixed texts as wide texts that
// must come through whole.
const WideString Cyrillic = u"\u0416\u0443\u0440\u043D\u0430\u043B";
const WideString Greek = u"\u03A9 \u03B1\u03B2";

QAbstractItemModel* ModelOf(TWinControl* Control)
{
    // The list and tree views both have a QTreeView as their window. Any other widget yields
    // nullptr, so the callers report "no window" and do not read a model.
    auto* view = qobject_cast<QTreeView*>(WidgetOf(Control->Handle()));
    return view ? view->model() : nullptr;
}

// What a list view's window shows: the column headers, then each row's cells.
QStringList ListViewShows(TWinControl* Control)
{
    QStringList shown;
    QAbstractItemModel* model = ModelOf(Control);
    if (!model)
        return {"no window"};
    // Headers come first and then the cells row by row. A report view with 2 columns and 2 rows
    // gives 2 header entries and 4 cells.
    for (int c = 0; c < model->columnCount(); ++c)
        shown << "header " + model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            shown << model->data(model->index(r, c)).toString();
    return shown;
}

// What a tree view's window shows: each node's text after a "." per level.
QStringList TreeViewShows(TWinControl* Control)
{
    QStringList shown;
    QAbstractItemModel* model = ModelOf(Control);
    if (!model)
        return {"no window"};
    // The walk is depth first, so each node is followed by its children before its next sibling.
    // Level is the count of dots put before the text, so a root's child gets ".".
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& Parent, int Level) {
        for (int r = 0; r < model->rowCount(Parent); ++r) {
            const QModelIndex index = model->index(r, 0, Parent);
            shown << QString(Level, '.') + model->data(index).toString();
            walk(index, Level + 1);
        }
    };
    walk(QModelIndex(), 0);
    return shown;
}

QStringList TabsShow(TWinControl* Control)
{
    // Reads the first QTabBar found among the widget's children, which holds both the tab
    // control's tabs and the page control's tabs.
    auto* bar = WidgetOf(Control->Handle())->findChild<QTabBar*>();
    if (!bar)
        return {"no tab bar"};
    QStringList shown;
    for (int i = 0; i < bar->count(); ++i)
        shown << bar->tabText(i);
    return shown;
}

// One row of the wide-text test: Make builds and places the control on the form, Shown reads what
// its window shows, and Expected is the list Shown must return.
struct TShownCase {
    const char* Name;
    std::function<TWinControl*(TUniForm* Form)> Make;
    std::function<QStringList(TWinControl*)> Shown;
    QStringList Expected;
};

TWinControl* Placed(TWinControl* Control, TUniForm* Form)
{
    Control->SetParent(Form);
    // Fixed bounds of 300 by 150 give every control room to lay out its items, so what a view
    // shows does not depend on its default size.
    Control->SetBounds(8, 8, 300, 150);
    return Control;
}

// Every common control shows its wide texts whole, all of them, before and
// after its window is made again.
TEST_F(UniTest, CommonControlsShowTheirWideTextsWholeAcrossRecreateWnd)
{
    const std::vector<TShownCase> cases = {
        {"list view items, sub-items and columns",
         [](TUniForm* F) {
             auto* lv = new TUniListView(F);
             Placed(lv, F);
             lv->SetViewStyle(vsReport);
             lv->GetColumns()->Add()->SetCaption(Chinese);
             lv->GetColumns()->Add()->SetCaption(Cyrillic);
             TUniListItem* a = lv->GetItems()->Add();
             a->SetCaption(Mixed);
             a->GetSubItems()->Add(Greek);
             TUniListItem* b = lv->GetItems()->Add();
             b->SetCaption(Cyrillic);
             b->GetSubItems()->Add(Chinese);
             return lv;
         },
         ListViewShows,
         {"header " + Q(Chinese), "header " + Q(Cyrillic), Q(Mixed), Q(Greek), Q(Cyrillic), Q(Chinese)}},
        {"tab control tabs",
         [](TUniForm* F) {
             auto* tabs = new TUniTabControl(F);
             Placed(tabs, F);
             tabs->GetTabs()->Add(Mixed);
             tabs->GetTabs()->Add(Cyrillic);
             // Insert at 1 goes between the two added tabs, so the order becomes Mixed, Greek,
             // Cyrillic. Index 2 then selects the last tab.
             tabs->GetTabs()->Insert(1, Greek);
             tabs->SetTabIndex(2);
             return tabs;
         },
         TabsShow,
         {Q(Mixed), Q(Greek), Q(Cyrillic)}},
        {"page control sheets",
         [](TUniForm* F) {
             auto* pages = new TUniPageControl(F);
             Placed(pages, F);
             for (const WideString& caption : {Mixed, Greek}) {
                 auto* sheet = new TUniTabSheet(F);
                 sheet->SetPageControl(pages);
                 sheet->SetCaption(caption);
             }
             // A plain sheet shows its 8-bit caption.
             auto* plain = new TTabSheet(F);
             plain->SetPageControl(pages);
             // The 8-bit caption of the plain sheet goes through the code page, which is why the
             // expected third tab is MixedThroughCodePage and not Q(Mixed).
             plain->SetCaption(WideToAnsi(Mixed));
             return pages;
         },
         TabsShow,
         {Q(Mixed), Q(Greek), MixedThroughCodePage}},
        {"tree view nodes",
         [](TUniForm* F) {
             auto* tree = new TUniTreeView(F);
             Placed(tree, F);
             TUniTreeNode* root = tree->GetItems()->Add(nullptr, Mixed);
             tree->GetItems()->AddChild(root, Greek);
             tree->GetItems()->Add(nullptr, Cyrillic);
             // The root is expanded so that its child Greek is in the view's model, giving the
             // order Mixed, .Greek, Cyrillic.
             root->Expand(true);
             return tree;
         },
         TreeViewShows,
         {Q(Mixed), "." + Q(Greek), Q(Cyrillic)}},
        {"status bar panels",
         [](TUniForm* F) {
             auto* bar = new TUniStatusBar(F);
             Placed(bar, F);
             bar->AddPanel()->SetText(Mixed);
             TUniStatusPanel* right = bar->AddPanel();
             // A right-justified panel's text is expected to come back with two leading tabs
             // before the wide text.
             right->SetAlignment(taRightJustify);
             right->SetText(Greek);
             return bar;
         },
         [](TWinControl* C) {
             auto* bar = static_cast<TUniStatusBar*>(C);
             QStringList shown;
             for (int i = 0; i < bar->GetPanels()->Count(); ++i)
                 shown << Q(bar->PanelText(i));
             return shown;
         },
         {Q(Mixed), "\t\t" + Q(Greek)}},
        {"status bar simple text",
         [](TUniForm* F) {
             auto* bar = new TUniStatusBar(F);
             Placed(bar, F);
             bar->SetSimplePanel(true);
             bar->SetSimpleText(Cyrillic);
             return bar;
         },
         [](TWinControl* C) { return QStringList{Q(static_cast<TUniStatusBar*>(C)->PanelText(-1))}; },
         {Q(Cyrillic)}},
        {"tool bar buttons",
         [](TUniForm* F) {
             auto* bar = new TUniToolBar(F);
             Placed(bar, F);
             bar->SetShowCaptions(true);
             for (const WideString& caption : {Mixed, Greek}) {
                 auto* button = new TUniToolButton(F);
                 button->SetParent(bar);
                 button->SetCaption(caption);
             }
             return bar;
         },
         [](TWinControl* C) {
             auto* bar = static_cast<TUniToolBar*>(C);
             QStringList shown;
             for (int i = 0; i < bar->ButtonCount(); ++i)
                 shown << Q(bar->ButtonText(bar->Buttons(i)));
             return shown;
         },
         {Q(Mixed), Q(Greek)}},
    };
    // Each case checks both the window's Unicode flag and the shown texts twice, because
    // RecreateWnd must build a new window (a different handle) that is fed the same wide texts
    // again.
    for (const TShownCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWinControl* control = c.Make(Form);
        EXPECT_TRUE(IsWindowUnicode(control->Handle()));
        EXPECT_EQ(c.Shown(control), c.Expected);
        const HWND before = control->Handle();
        control->RecreateWnd();
        EXPECT_NE(control->Handle(), before) << "a new window";
        EXPECT_TRUE(IsWindowUnicode(control->Handle()));
        EXPECT_EQ(c.Shown(control), c.Expected) << "after RecreateWnd";
    }
}

TEST_F(UniTest, APlainListViewShowsQuestionMarksWhereTheUnicodeOneShowsTheText)
{
    auto* plain = new TListView(Form);
    Placed(plain, Form);
    plain->GetItems()->Add()->SetCaption(WideToAnsi(Mixed));
    // The single item's caption is the last cell shown. Passed in as 8-bit, it loses what the code
    // page cannot hold.
    EXPECT_EQ(ListViewShows(plain).last(), MixedThroughCodePage);
}

TEST_F(UniTest, CommonControlWindowsNeedAClassName)
{
    auto* bar = new TUniToolBar(Form);
    TCreateParams params;
    // An empty class name for the common-control window is refused with EUniInternalError instead
    // of making a window.
    EXPECT_THROW(CreateUnicodeHandle_ComCtl(bar, params, WideString()), EUniInternalError);
}

// ----------------------------------------------------------------- tabs

TEST_F(UniTest, TabStringsOutsideTheTabsRaiseTheClassLibrarysErrors)
{
    auto* tabs = new TUniTabControl(Form);
    Placed(tabs, Form);
    tabs->GetTabs()->Add(u"a");
    struct Row {
        const char* Name;
        std::function<void()> Act;
        const char* Message;
    } rows[] = {
        {"put past the end", [&] { tabs->GetTabs()->Put(1, u"b"); }, "Failed to set tab \"b\" at index 1"},
        {"put before the start", [&] { tabs->GetTabs()->Put(-1, u"c"); },
         "Failed to set tab \"c\" at index -1"},
        {"insert past the end", [&] { tabs->GetTabs()->Insert(2, u"d"); },
         "Failed to set tab \"d\" at index 2"},
        {"get past the end", [&] { tabs->GetTabs()->Get(1); }, "Failed to retrieve tab at index 1"},
    };
    // Each act must throw EListError with the class library's message. Afterwards the list must
    // still hold only "a": a failed Put or Insert changes nothing.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        try {
            row.Act();
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), row.Message);
        }
        EXPECT_EQ(tabs->GetTabs()->Count(), 1) << "nothing changed";
        EXPECT_EQ(tabs->GetTabs()->Get(0), u"a");
    }
}

TEST_F(UniTest, TabTextsFollowTheClassLibrarysTabsWhenTheyChangeBehindThem)
{
    auto* tabs = new TUniTabControl(Form);
    Placed(tabs, Form);
    tabs->GetTabs()->Add(Chinese);
    tabs->GetTabs()->Add(Greek);
    // The 8-bit list changed directly: its text wins where the wide one no longer matches.
    tabs->TTabControl::GetTabs()->Put(0, "plain");
    EXPECT_EQ(TabsShow(tabs), (QStringList{"plain", Q(Greek)}));
    // A delete through the wide list also removes the 8-bit entry, leaving only Greek shown.
    tabs->GetTabs()->Delete(0);
    EXPECT_EQ(TabsShow(tabs), QStringList{Q(Greek)});
}

TEST_F(UniTest, WideHotKeysChooseTabsThatCanBeShown)
{
    Form->Show();
    auto* pages = new TUniPageControl(Form);
    Placed(pages, Form);
    TUniTabSheet* sheets[3];
    const WideString captions[3] = {u"&One", u"&\u0416\u0443\u0440", u"&\u03A9mega"};
    for (int i = 0; i < 3; ++i) {
        sheets[i] = new TUniTabSheet(Form);
        sheets[i]->SetPageControl(pages);
        sheets[i]->SetCaption(captions[i]);
    }
    // Starting on sheet 0 lets the first row's key move the page, so OnChange counts one change
    // per row that selected a new page.
    pages->SetActivePage(sheets[0]);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    struct Row {
        const char* Name;
        WideChar Key;
        LRESULT Result;
        TTabSheet* Active;
    } rows[] = {
        {"Cyrillic hot key, other case", u'\u0436', 1, sheets[1]},
        {"Greek hot key", u'\u03A9', 1, sheets[2]},
        {"no tab's hot key", u'x', 0, sheets[2]},
    };
    // Result 1 means a tab's hot key was taken. The row "x" matches no tab, returns 0 and leaves
    // sheet 2 active, so changes ends at 2 and not 3.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(pages->Perform(CM_DIALOGCHAR, row.Key, 0), row.Result);
        EXPECT_EQ(pages->GetActivePage(), row.Active);
    }
    EXPECT_EQ(changes, 2);
    // A hidden sheet has no tab: its hot key does nothing.
    sheets[0]->SetTabVisible(false);
    // 'o' matches the hidden sheet's "&One" only by its hot key. With its tab hidden nothing is
    // chosen and sheet 2 stays active.
    EXPECT_EQ(pages->Perform(CM_DIALOGCHAR, u'o', 0), 0);
    EXPECT_EQ(pages->GetActivePage(), sheets[2]);
}

// A form docked into a page control gets a page of its own named with its
// wide caption; its title follows on the tab (the first line, wide from its
// Unicode window, through the code page when code sets the 8-bit text), its
// tab hides with it, and its page goes when it leaves or is freed.
TEST_F(UniTest, AFormDockedIntoAPageControlGetsAPageOfItsOwn)
{
    Form->Show();
    auto* pages = new TUniPageControl(Form);
    Placed(pages, Form);
    auto* plain = new TTabSheet(Form);
    plain->SetPageControl(pages);
    plain->SetCaption("plain");
    auto* docked = new TUniForm(nullptr);
    docked->SetCaption(Cyrillic);
    docked->Show();

    // ASSERT because everything below reads the docked page. The form is expected to become a
    // client-aligned child of a fresh TUniTabSheet, which becomes the active page.
    ASSERT_TRUE(docked->ManualDock(pages));
    EXPECT_EQ(docked->HostDockSite(), pages);
    ASSERT_EQ(pages->DockClientCount(), 1);
    EXPECT_EQ(pages->DockClients(0), docked);
    TTabSheet* page = pages->DockPage(docked);
    ASSERT_NE(dynamic_cast<TUniTabSheet*>(page), nullptr);
    EXPECT_EQ(docked->GetParent(), page);
    EXPECT_EQ(docked->GetAlign(), alClient);
    EXPECT_EQ(pages->GetActivePage(), page);
    EXPECT_EQ(TabsShow(pages), (QStringList{"plain", Q(Cyrillic)}));

    // Only the first line of a multi-line caption reaches the tab.
    docked->SetCaption(Greek + u"\r\nsecond line");
    EXPECT_EQ(TabsShow(pages), (QStringList{"plain", Q(Greek)}));
    // TControl::SetText bypasses the wide caption. The 8-bit byte goes through the code page, so
    // the tab shows its converted character.
    docked->TControl::SetText("\x80 8-bit");
    EXPECT_EQ(TabsShow(pages), (QStringList{"plain", "\u20AC 8-bit"}));
    docked->SetCaption(Cyrillic);

    // Hiding the form hides its tab while the page remains; showing it again brings the tab back
    // with the current caption.
    docked->SetVisible(false);
    EXPECT_EQ(TabsShow(pages), QStringList{"plain"});
    docked->SetVisible(true);
    EXPECT_EQ(TabsShow(pages), (QStringList{"plain", Q(Cyrillic)}));

    // Leaving: the page goes, the form stands alone.
    EXPECT_TRUE(docked->ManualFloat(Bounds(40, 40, 200, 120)));
    EXPECT_EQ(docked->HostDockSite(), nullptr);
    EXPECT_EQ(docked->GetParent(), nullptr);
    // Only the plain sheet is left, because floating removes the page that docking created.
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->DockClientCount(), 0);
    EXPECT_EQ(TabsShow(pages), QStringList{"plain"});

    // Freed while docked: its page goes too.
    ASSERT_TRUE(docked->ManualDock(pages));
    EXPECT_EQ(pages->PageCount(), 2);
    // Deleting the docked form also removes its page and its place among the dock clients.
    delete docked;
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->DockClientCount(), 0);

    // A form never docks inside itself; one docked when its page control is
    // freed is let go, hidden, not freed with it.
    auto* kept = new TUniForm(nullptr);
    kept->SetCaption(Greek);
    EXPECT_FALSE(kept->ManualDock(kept));
    ASSERT_TRUE(kept->ManualDock(pages));
    // Deleting the page control releases the form docked in it: the form is undocked, has no
    // parent and is hidden, but is not freed. The test therefore deletes it itself.
    delete pages;
    EXPECT_EQ(kept->HostDockSite(), nullptr);
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_FALSE(kept->GetVisible());
    EXPECT_EQ(kept->GetCaption(), Greek);
    delete kept;
}

// The class library's page control names a docked form's page with its
// 8-bit caption.
TEST_F(UniTest, APlainPageControlNamesADockedFormsPageInTheCodePage)
{
    Form->Show();
    auto* pages = new TPageControl(Form);
    Placed(pages, Form);
    auto* docked = new TUniForm(nullptr);
    docked->SetCaption(Cyrillic);
    // Hidden, it has no tab yet.
    ASSERT_TRUE(docked->ManualDock(pages));
    // A hidden docked form has no tab yet, so the tab bar lists nothing until the form is shown.
    EXPECT_EQ(TabsShow(pages), QStringList{});
    docked->Show();
    // The plain page control makes an ordinary TTabSheet, not a TUniTabSheet. Its tab shows one
    // "?" for each of the caption's six letters.
    EXPECT_EQ(dynamic_cast<TUniTabSheet*>(pages->DockPage(docked)), nullptr);
    EXPECT_EQ(TabsShow(pages), QStringList{"??????"});
    // The form is floated out of the page control before it is freed.
    docked->ManualFloat(Bounds(0, 0, 100, 100));
    delete docked;
}

// ------------------------------------------------------------- tool bar

TEST_F(UniTest, AToolBarBoundToAMenuGetsUnicodeButtonsWithTheItemsWideTexts)
{
    auto* menu = new TUniMainMenu(Form);
    const WideString captions[2] = {u"&\u0416\u0443\u0440", u"\u4E2D\u6587"};
    for (const WideString& caption : captions) {
        auto* item = new TUniMenuItem(Form);
        item->SetCaption(caption);
        item->SetHint(caption + u"|long");
        menu->Items()->Add(item);
    }
    auto* bar = new TUniToolBar(Form);
    Placed(bar, Form);
    bar->SetShowCaptions(true);
    // Binding a menu makes one TUniToolButton per menu item, carrying the item's wide caption and
    // hint and linked back to the item.
    bar->SetMenu(menu);
    ASSERT_EQ(bar->ButtonCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* button = dynamic_cast<TUniToolButton*>(bar->Buttons(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetCaption(), captions[i]);
        EXPECT_EQ(button->GetHint(), captions[i] + u"|long");
        EXPECT_EQ(bar->ButtonText(button), captions[i]);
        EXPECT_EQ(button->GetMenuItem(), menu->Items()->Items(i));
    }
    // The same menu again leaves the buttons as they are.
    TToolButton* first = bar->Buttons(0);
    bar->SetMenu(menu);
    EXPECT_EQ(bar->Buttons(0), first);
    // No menu leaves them too.
    bar->SetMenu(nullptr);
    EXPECT_EQ(bar->ButtonCount(), 2);
}

// ------------------------------------------------------------ status bar

TEST_F(UniTest, LeadingTabsFollowTheEightBitText)
{
    // SyncLeadingTabs gives the wide text the leading tabs of the 8-bit text. "\t\t中" with "\tx"
    // becomes "\t中", and "\t中" with "x" loses its tab. Trailing tabs stay those of the wide text.
    struct Row {
        WideString Wide;
        WideString Ansi;
        WideString Expected;
    } rows[] = {
        {u"\u4E2D", u"\tx", u"\t\u4E2D"},         {u"\t\t\u4E2D", u"\tx", u"\t\u4E2D"},
        {u"\t\u4E2D", u"x", u"\u4E2D"},           {u"\u4E2D", u"\t\t", u"\t\t\u4E2D"},
        {u"\t\u4E2D\t", u"\tx\t", u"\t\u4E2D\t"}, {u"", u"", u""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SyncLeadingTabs(row.Wide, row.Ansi), row.Expected) << Q(row.Wide).toStdString();
}

TEST_F(UniTest, TheWideSimpleTextTakesTheLeadingTabsOfTheEightBitOne)
{
    auto* bar = new TUniStatusBar(Form);
    Placed(bar, Form);
    bar->SetSimplePanel(true);
    bar->SetSimpleText(u"\t\t\u4E2D");
    // Setting the wide simple text also sets the 8-bit one, where the letter the code page lacks
    // becomes "?".
    EXPECT_EQ(bar->TCustomStatusBar::GetSimpleText(), "\t\t?");
    bar->TCustomStatusBar::SetSimpleText("\t?");
    // The 8-bit text changed only in its tabs, so the wide letter is kept and only the tab count
    // follows.
    EXPECT_EQ(bar->GetSimpleText(), u"\t\u4E2D") << "one TAB, the wide text kept";
    EXPECT_EQ(bar->PanelText(-1), u"\t\u4E2D");
    bar->TCustomStatusBar::SetSimpleText("other");
    // Once the 8-bit text differs in more than its tabs, the wide text takes it over.
    EXPECT_EQ(bar->GetSimpleText(), u"other") << "a new 8-bit text wins";
}

TEST_F(UniTest, AStatusBarShowsAUnicodeHintActionsWideHint)
{
    auto* action = new TUniHintAction(Form);
    action->SetHint(Greek);
    struct Row {
        const char* Name;
        bool SimplePanel;
        int Panels;
        bool ToPanel;
    } rows[] = {
        {"panels", false, 2, true},
        {"simple panel", true, 2, false},
        {"no panels", false, 0, false},
    };
    // Where the hint goes depends on the bar: panel 0 gets it when there are panels and no simple
    // panel, otherwise the simple text gets it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        auto* bar = new TUniStatusBar(Form);
        Placed(bar, Form);
        bar->AutoHint = true;
        bar->SetSimplePanel(row.SimplePanel);
        for (int i = 0; i < row.Panels; ++i)
            bar->AddPanel();
        EXPECT_TRUE(bar->ExecuteAction(action));
        if (row.ToPanel) {
            EXPECT_EQ(bar->Panel(0)->GetText(), Greek);
            EXPECT_EQ(bar->GetSimpleText(), u"");
        } else {
            EXPECT_EQ(bar->GetSimpleText(), Greek);
        }
        // Turning AutoHint off and clearing the simple text shows that the second ExecuteAction
        // neither takes the action nor writes its hint.
        bar->AutoHint = false;
        bar->SetSimpleText(u"");
        EXPECT_FALSE(bar->ExecuteAction(action)) << "without AutoHint the bar leaves the action alone";
        EXPECT_EQ(bar->GetSimpleText(), u"");
    }
}

// The last panel takes what the others leave of the bar, up to a button
// standing at its right end; a text too long for its panel shows cut, and
// the tip over that panel (only that one) is the whole wide text.
TEST_F(UniTest, AStatusTextTooLongForItsPanelShowsWholeInItsTip)
{
    auto* bar = new TUniStatusBar(Form);
    Placed(bar, Form);
    bar->SetBounds(0, 0, 400, 20);
    bar->AddPanel()->SetWidth(100);
    // 600 plus 100 is wider than the 400-pixel bar, so the last panel can only have what is left,
    // and its right edge stops at the button.
    bar->AddPanel()->SetWidth(600);
    auto* stop = new TUniButton(Form);
    stop->SetParent(bar);
    stop->SetWidth(60);
    stop->SetAlign(alRight);
    // Where the bar's window stands it, at its right end.
    stop->SetBounds(340, 0, 60, 20);
    WideString longText;
    // Adds Greek words until the text measures at least 600 pixels, more than the 240 pixels panel
    // 1 gets (from 100 to 340).
    while (CanvasTextWidth(bar->GetFont(), longText) < 600)
        longText += Greek + u" ";
    bar->Panel(0)->SetText(u"x");
    bar->Panel(1)->SetText(longText);
    EXPECT_EQ(bar->PanelArea(1).Right, stop->GetLeft());
    EXPECT_FALSE(bar->PanelTextCut(0));
    EXPECT_TRUE(bar->PanelTextCut(1));

    const WideString ownTip = u"The bar's own tip";
    bar->SetHint(ownTip);
    const struct {
        int X;
        WideString Tip;
    } rows[] = {{150, longText}, {50, ownTip}, {200, longText}};
    for (const auto& row : rows) {
        THintInfo info;
        info.HintControl = bar;
        info.CursorPos = TPoint(row.X, 10);
        bar->Perform(CM_HINTSHOW, 0, LPARAM(&info));
        EXPECT_EQ(bar->GetHint(), row.Tip) << row.X;
        // The 8-bit hint string gets the same tip through the code page.
        EXPECT_EQ(info.HintStr, WideToAnsi(row.Tip)) << row.X;
    }
    stop->SetVisible(false);
    // With the button hidden, the last panel reaches the bar's right edge.
    EXPECT_EQ(bar->PanelArea(1).Right, bar->GetClientWidth());
    EXPECT_FALSE(bar->PanelTextCut(0));
}

// ---------------------------------------------------------- small controls

TEST_F(UniTest, SmallCommonControlsAreUnicodeWindowsWithWideHints)
{
    std::vector<std::pair<const char*, TWinControl*>> controls = {
        {"track bar", new TUniTrackBar(Form)},
        {"progress bar", new TUniProgressBar(Form)},
        {"up-down", new TUniUpDown(Form)},
        {"date-time picker", new TUniDateTimePicker(Form)},
        {"month calendar", new TUniMonthCalendar(Form)},
        {"page scroller", new TUniPageScroller(Form)},
    };
    // Each control is parented to the form so that Handle creates its window. Each must be a
    // Unicode window and return the wide hint it was given unchanged.
    for (auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        control->SetParent(Form);
        EXPECT_TRUE(IsWindowUnicode(control->Handle()));
        UniControl_SetHint(control, Mixed);
        EXPECT_EQ(UniControl_GetHint(control), Mixed);
    }
}

TEST_F(UniTest, AMonthCalendarHoldsWholeDaysAndAPickerKeepsCheckedAcrossRecreateWnd)
{
    auto* calendar = new TUniMonthCalendar(Form);
    calendar->SetParent(Form);
    calendar->SetDate(45000.4375); // 10:30
    // The day fraction .4375 is dropped, so the calendar holds only the whole day 45000.
    EXPECT_EQ(calendar->GetDate(), 45000.0);
    auto* picker = new TUniDateTimePicker(Form);
    picker->SetParent(Form);
    picker->ShowCheckbox = true;
    // Handle creates the window first, so Checked is cleared on a live window. RecreateWnd must
    // then carry the unchecked state over to the new window.
    picker->Handle();
    picker->Checked = false;
    picker->RecreateWnd();
    EXPECT_FALSE(picker->Checked);
}

} // namespace

namespace {

using namespace unitest;

// The common controls of a layout with UTF-8 texts.
const char* const CommonLayout = "object Form1: TUniForm\n"
                                 "  Width = 500\n"
                                 "  Height = 400\n"
                                 "  object ListView1: TUniListView\n"
                                 "    Columns = <\n"
                                 "      item\n"
                                 "        Caption = '\xE4\xB8\xAD\xE6\x96\x87'\n"
                                 "        Width = 80\n"
                                 "      end\n"
                                 "      item\n"
                                 "        Caption = '\xE2\x82\xAC'\n"
                                 "      end>\n"
                                 "    ViewStyle = vsReport\n"
                                 "  end\n"
                                 "  object TabControl1: TUniTabControl\n"
                                 "    Top = 160\n"
                                 "    Tabs.Strings = ( '\xD0\x96\xD1\x83\xD1\x80' 'b' )\n"
                                 "    TabIndex = 1\n"
                                 "  end\n"
                                 "  object PageControl1: TUniPageControl\n"
                                 "    Top = 220\n"
                                 "    object TabSheet1: TUniTabSheet\n"
                                 "      Caption = '\xCE\xA9 1'\n"
                                 "    end\n"
                                 "  end\n"
                                 "  object ToolBar1: TUniToolBar\n"
                                 "    ShowCaptions = True\n"
                                 "    object ToolButton1: TUniToolButton\n"
                                 "      Caption = '\xE6\x96\x87'\n"
                                 "    end\n"
                                 "  end\n"
                                 "  object StatusBar1: TUniStatusBar\n"
                                 "    Panels = <\n"
                                 "      item\n"
                                 "        Text = '\xE4\xB8\xAD 1'\n"
                                 "        Width = 100\n"
                                 "      end>\n"
                                 "  end\n"
                                 "end\n";

// The checks of one form read from CommonLayout, reused before and after writing. An ASSERT here
// returns only from this helper.
void ExpectCommonLayoutTexts(TUniForm* Form)
{
    auto* list = guitest::Find<TUniListView>(Form, "ListView1");
    auto* tabs = guitest::Find<TUniTabControl>(Form, "TabControl1");
    auto* sheet = guitest::Find<TUniTabSheet>(Form, "TabSheet1");
    auto* pages = guitest::Find<TUniPageControl>(Form, "PageControl1");
    auto* bar = guitest::Find<TUniToolBar>(Form, "ToolBar1");
    auto* status = guitest::Find<TUniStatusBar>(Form, "StatusBar1");
    ASSERT_TRUE(list && tabs && sheet && pages && bar && status);
    ASSERT_EQ(list->GetColumns()->Count(), 2);
    // The layout's UTF-8 captions must come back as these wide texts, with the column width read
    // alongside.
    EXPECT_EQ(list->Column(0)->GetCaption(), u"\u4E2D\u6587");
    EXPECT_EQ(list->Column(0)->GetWidth(), 80);
    EXPECT_EQ(list->Column(1)->GetCaption(), u"\u20AC");
    ASSERT_EQ(tabs->GetTabs()->Count(), 2);
    EXPECT_EQ(tabs->GetTabs()->Get(0), u"\u0416\u0443\u0440");
    EXPECT_EQ(tabs->GetTabIndex(), 1);
    EXPECT_EQ(sheet->GetCaption(), u"\u03A9 1");
    // The page control's tab takes the sheet's wide caption as well.
    EXPECT_EQ(pages->TabText(0), u"\u03A9 1");
    ASSERT_EQ(bar->ButtonCount(), 1);
    EXPECT_EQ(bar->ButtonText(bar->Buttons(0)), u"\u6587");
    ASSERT_EQ(status->GetPanels()->Count(), 1);
    EXPECT_EQ(status->Panel(0)->GetText(), u"\u4E2D 1");
}

TEST_F(UniTest, CommonControlsReadAndWriteTheirWideTextsInLayouts)
{
    std::unique_ptr<TUniTextLayoutForm> form(new TUniTextLayoutForm(nullptr, CommonLayout));
    {
        SCOPED_TRACE("read");
        ExpectCommonLayoutTexts(form.get());
    }
    // Writes the form read from the layout back to layout text and reads it again, so the wide
    // texts must survive writing as well as reading.
    const std::string written = WriteComponentLayoutText(form.get());
    std::unique_ptr<TUniTextLayoutForm> again(new TUniTextLayoutForm(nullptr, written));
    SCOPED_TRACE("written and read again");
    ExpectCommonLayoutTexts(again.get());
}

} // namespace
