/*
 * Drives a find dialog and a replace dialog the way a user would, through a common-dialog
 * answerer, through keys, or through raw dialog messages, and records what reaches the program.
 * SetUp builds one dialog of each kind and hooks their show, close, find and replace events, so
 * that each event adds a line to Events and each find or replace adds the options of that moment
 * to Seen. Each test then compares these lists with the order it expects. DialogItem finds a
 * control of the open dialog by its identifier, so checks read the fields and buttons as the
 * window system holds them.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/dialogs/FindDialog.h"

#include <QGuiApplication>
#include <QScreen>

#include <string>
#include <vector>

namespace {

using guitest::GuiTest;

// A control of the dialog's window by its identifier.
HWND DialogItem(TFindDialog* Dialog, int Id)
{
    // When the handle maps to no window object the search gives null, as it does for an identifier
    // that no child carries.
    const TWindowObject* w = WindowFromHandle(Dialog->Handle());
    if (!w)
        return nullptr;
    // Only direct children are searched, by their GWL_ID, and the first match wins; the replace
    // test relies on a null result for a control the dialog lacks.
    for (HWND child : w->Children)
        if (GetWindowLongPtr(child, GWL_ID) == Id)
            return child;
    return nullptr;
}

// Each test gets fresh dialogs and empty Events and Seen, so the expected lists start from the
// dialog's first "show".
class FindDialogTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        Find = new TFindDialog(Application);
        Replace = new TReplaceDialog(Application);
        // The replace dialog is handled as a find dialog here, so it gets the same show, close and
        // find handlers; the casts give the braced list one element type.
        for (TFindDialog* d : {static_cast<TFindDialog*>(Find), static_cast<TFindDialog*>(Replace)}) {
            d->OnShow = [this](TObject*) { Events.push_back("show"); };
            d->OnClose = [this](TObject*) { Events.push_back("close"); };
            // The sender is cast rather than taken from a field, so the one lambda reports
            // whichever dialog fired.
            d->OnFind = [this](TObject* Sender) {
                auto* d = static_cast<TFindDialog*>(Sender);
                Events.push_back("find " + d->GetFindText());
                Seen.push_back(d->GetOptions());
            };
        }
        // Replace and Replace All both arrive here; only the frReplace and frReplaceAll bits
        // recorded in Seen tell them apart.
        Replace->OnReplace = [this](TObject*) {
            Events.push_back("replace " + Replace->GetFindText() + " by " + Replace->GetReplaceText());
            Seen.push_back(Replace->GetOptions());
        };
    }
    void TearDown() override
    {
        // The answerer is cleared before the dialogs go, so no answerer holding this test's locals
        // outlives it.
        SetCommonDialogAnswerer({});
        delete Find;
        delete Replace;
        GuiTest::TearDown();
    }
    TFindDialog* Find = nullptr;
    TReplaceDialog* Replace = nullptr;
    // Event names in the order they fired: "show", "close", "find <text>" or "replace <text> by
    // <text>".
    std::vector<std::string> Events;
    // One entry per find or replace event and none for show or close, so Seen[0] belongs to the
    // first find or replace line in Events.
    std::vector<TFindOptions> Seen;
};

TEST_F(FindDialogTest, TheAnswererPlaysTheUserOfTheFindDialog)
{
    Find->SetFindText("Label");
    Find->SetOptions(TFindDialog::frDown | TFindDialog::frHideUpDown);
    // The answerer runs while the dialog is up and plays the user; what it returns becomes the
    // result of Execute.
    SetCommonDialogAnswerer([&](TCommonDialog* Dialog) {
        auto* d = dynamic_cast<TFindDialog*>(Dialog);
        EXPECT_EQ(d, Find);
        // The dialog shows what it was given.
        EXPECT_EQ(GetWindowTextAnsi(DialogItem(d, FindIdFindWhat)), "Label");
        EXPECT_FALSE(IsWindowVisible(DialogItem(d, FindIdUp)));
        d->SetFindText("counter");
        // Match case is added to the flags that were given, so the flags set before Execute are
        // kept.
        d->SetOptions(d->GetOptions() | TFindDialog::frMatchCase);
        d->ClickFindNext();
        d->ClickFindNext();
        return true;
    });
    // The answerer returned true, so the dialog stays open after Execute and keeps firing events.
    ASSERT_TRUE(Find->Execute());
    EXPECT_TRUE(Find->IsOpen());
    EXPECT_EQ(Events, (std::vector<std::string>{"show", "find counter", "find counter"}));
    ASSERT_EQ(Seen.size(), 2u);
    // The first find carries the given flags, the added match case, and frFindNext, which the
    // click sets.
    EXPECT_EQ(Seen[0], TFindDialog::frDown | TFindDialog::frHideUpDown | TFindDialog::frMatchCase |
                           TFindDialog::frFindNext);
    // Open already: Execute brings it forward, nothing more.
    EXPECT_TRUE(Find->Execute());
    // Still three events: no second "show" and no find.
    EXPECT_EQ(Events.size(), 3u);
    // Cancel closes the dialog and fires OnClose, which becomes the last event.
    Find->ClickCancel();
    EXPECT_FALSE(Find->IsOpen());
    EXPECT_EQ(Events.back(), "close");
}

TEST_F(FindDialogTest, TheAnswererReplacesAndClosesTheReplaceDialog)
{
    SetCommonDialogAnswerer([&](TCommonDialog* Dialog) {
        auto* d = dynamic_cast<TReplaceDialog*>(Dialog);
        EXPECT_NE(d, nullptr);
        EXPECT_NE(DialogItem(d, FindIdReplaceWith), nullptr);
        // In the replace dialog the direction control does not exist at all; in the find dialog it
        // is only hidden.
        EXPECT_EQ(DialogItem(d, FindIdUp), nullptr);
        d->SetFindText("1250");
        d->SetReplaceText("1252");
        d->ClickReplace();
        // Set between the two clicks, so whole word reaches the Replace All.
        d->SetOptions(d->GetOptions() | TFindDialog::frWholeWord);
        d->ClickReplaceAll();
        // The user closes it.
        return false;
    });
    // Execute gives the answerer's false, and by then the dialog has closed and logged "close".
    EXPECT_FALSE(Replace->Execute());
    EXPECT_FALSE(Replace->IsOpen());
    EXPECT_EQ(Events,
              (std::vector<std::string>{"show", "replace 1250 by 1252", "replace 1250 by 1252", "close"}));
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_TRUE(Seen[0] & TFindDialog::frReplace);
    EXPECT_FALSE(Seen[0] & TFindDialog::frReplaceAll);
    EXPECT_TRUE(Seen[1] & TFindDialog::frReplaceAll);
    EXPECT_TRUE(Seen[1] & TFindDialog::frWholeWord);
    // The replace dialog searches down.
    EXPECT_TRUE(Seen[1] & TFindDialog::frDown);
}

// The fields are Unicode windows: text outside the code page reaches the
// program whole through the wide texts, and as "?" through the 8-bit ones.
TEST_F(FindDialogTest, TextOutsideTheCodePageStaysWhole)
{
    const WideString find = u"Z\u0119lt \u4E0A";
    const WideString by = u"\u0394";
    Replace->SetWideFindText(u"\u03A9");
    SetCommonDialogAnswerer([&](TCommonDialog*) {
        EXPECT_EQ(GetWindowTextWide(DialogItem(Replace, FindIdFindWhat)), u"\u03A9");
        // The text goes straight into the Unicode edit windows, as typing would, and not through
        // SetFindText.
        SetWindowTextW(DialogItem(Replace, FindIdFindWhat), find.c_str());
        SetWindowTextW(DialogItem(Replace, FindIdReplaceWith), by.c_str());
        Replace->ClickReplaceAll();
        return false;
    });
    Replace->Execute();
    EXPECT_EQ(Replace->GetWideFindText(), find);
    EXPECT_EQ(Replace->GetWideReplaceText(), by);
    // Each character outside the code page turns into one "?" in the 8-bit text, so the
    // nine-character text keeps its length as "Z?lt ?".
    EXPECT_EQ(Replace->GetFindText(), "Z?lt ?");
    EXPECT_EQ(Events, (std::vector<std::string>{"show", "replace Z?lt ? by ?", "close"}));
}

TEST_F(FindDialogTest, KeysWorkInTheOpenDialogThroughTheApplicationsDialogHandle)
{
    // One option hides match case and another disables whole word; the checks below and the Tab
    // order both depend on this.
    Find->SetOptions(TFindDialog::frDown | TFindDialog::frHideMatchCase | TFindDialog::frDisableWholeWord);
    ASSERT_TRUE(Find->Execute());
    // While the dialog is open the application holds its handle as the dialog handle, so keys
    // reach the dialog's own handling.
    EXPECT_EQ(Application->GetDialogHandle(), Find->Handle());
    const HWND edit = DialogItem(Find, FindIdFindWhat);
    const HWND next = DialogItem(Find, IDOK);
    EXPECT_FALSE(IsWindowVisible(DialogItem(Find, FindIdMatchCase)));
    EXPECT_FALSE(IsWindowEnabled(DialogItem(Find, FindIdWholeWord)));
    // Nothing to find yet: Find Next cannot be pressed.
    EXPECT_FALSE(IsWindowEnabled(next));
    ASSERT_EQ(GetFocus(), edit);
    for (const char* key : {"z", "e", "l", "t"})
        guitest::PressKey(WidgetOf(edit), Qt::Key_A + (key[0] - 'a'), Qt::NoModifier, key);
    EXPECT_EQ(GetWindowTextWide(edit), u"zelt");
    EXPECT_TRUE(IsWindowEnabled(next));
    // Tab goes past what is hidden or disabled: the direction.
    guitest::PressKey(WidgetOf(edit), Qt::Key_Tab);
    EXPECT_EQ(GetFocus(), DialogItem(Find, FindIdUp));
    guitest::PressKey(WidgetOf(GetFocus()), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(GetFocus(), edit);
    // Enter is Find Next; Escape closes the dialog.
    guitest::PressKey(WidgetOf(edit), Qt::Key_Return);
    EXPECT_EQ(Events, (std::vector<std::string>{"show", "find zelt"}));
    guitest::PressKey(WidgetOf(edit), Qt::Key_Escape);
    EXPECT_FALSE(Find->IsOpen());
    EXPECT_EQ(Events.back(), "close");
    // Closing the dialog clears the application's dialog handle.
    EXPECT_EQ(Application->GetDialogHandle(), nullptr);
}

// IsDialogMessageW takes the dialog's keys and leaves everything else to the
// message loop.
TEST_F(FindDialogTest, TheDialogTakesOnlyItsOwnKeys)
{
    ASSERT_TRUE(Find->Execute());
    const HWND edit = DialogItem(Find, FindIdFindWhat);
    // A second, ordinary window, to show that a Tab sent to it is left alone.
    auto* other = new TForm(Application);
    other->Show();
    struct Case {
        HWND Wnd;
        UINT Message;
        WPARAM Key;
        bool Taken;
    };
    // Plain letters go to the loop; Return and Tab sent to the dialog's own edit are taken; the
    // other window's Tab and a windowless Escape are not taken.
    const Case cases[] = {
        {edit, WM_KEYDOWN, 'A', false},
        {edit, WM_CHAR, 'a', false},
        {edit, WM_CHAR, '\r', true},
        {edit, WM_KEYDOWN, VK_TAB, true},
        {other->Handle(), WM_KEYDOWN, VK_TAB, false},
        {nullptr, WM_KEYDOWN, VK_ESCAPE, false},
    };
    for (const Case& c : cases) {
        MSG msg{c.Wnd, c.Message, c.Key, 1, 0, {}};
        EXPECT_EQ(bool(IsDialogMessageW(Find->Handle(), &msg)), c.Taken) << c.Message << " " << c.Key;
    }
    // Messages that were not taken are not dispatched in this loop, so the edit gets no 'a'.
    // Nothing taken closed the dialog.
    EXPECT_EQ(GetWindowTextWide(edit), u"");
    EXPECT_TRUE(Find->IsOpen());
    delete other;
}

TEST_F(FindDialogTest, PlacementAndClosingFromTheProgram)
{
    ASSERT_TRUE(Find->Execute());
    TRect r;
    GetWindowRect(Find->Handle(), &r);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The dialog is centred across the screen: a 1920-wide screen and a 400-wide dialog give 760
    // plus the screen's left.
    EXPECT_EQ(r.Left, screen.left() + (screen.width() - r.Width()) / 2);
    // A third of the free height lies above it: 1080 high and 240 tall give 280 plus the screen's
    // top.
    EXPECT_EQ(r.Top, screen.top() + (screen.height() - r.Height()) / 3);
    Find->SetLeft(40);
    Find->SetTop(30);
    EXPECT_EQ(Find->GetPosition(), TPoint(40, 30));
    // Closing from the program completes only through the message loop, so the test pumps messages
    // until the dialog is no longer open.
    Find->CloseDialog();
    EXPECT_TRUE(guitest::PumpUntil([this] { return !Find->IsOpen(); }));
    EXPECT_EQ(Events, (std::vector<std::string>{"show", "close"}));
    // The place is kept for the next time.
    ASSERT_TRUE(Find->Execute());
    EXPECT_EQ(Find->GetPosition(), TPoint(40, 30));
}

} // namespace
