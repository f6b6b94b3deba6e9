/*
 * Tests the Unicode menu and action support. They check that shortcuts convert between values and
 * both sets of names, and that hotkey marks are found and stripped. They check that a menu item's
 * wide caption follows changes made through its 8-bit caption, and that menus batch their string
 * writes between update calls. The rest follow wide captions and hints from an action to the menu
 * items, buttons and labels linked to it, and to the application hint when an item is hovered.
 */
#include "tests/widgets/controls/UniTestSupport.h"

#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/core/UniErrors.h"

#include <QAction>

namespace {

using namespace unitest;

// Function keys have consecutive codes, so F5 is four after F1, as F12 is eleven after it and F4
// three after it in the cases below.
constexpr WORD VK_F5 = VK_F1 + 4;

// Each case is checked in both directions for both spellings, so a value and its names must
// describe exactly the same key and modifiers.
struct TShortCutCase {
    TShortCut Value;
    // Spelled differently from the class library's names, e.g. "Delete" for "Del", "Page up" for
    // "PgUp", and "Ctrl+Shift+S" with Ctrl before Shift.
    WideString Wide;          // the keyboard driver's names
    // These names put Shift first, as in "Shift+Ctrl+Alt+F4".
    const char* ClassLibrary; // the class library's own names
};

// The keys the program's menus use, and the modifiers in every combination.
const TShortCutCase ShortCutCases[] = {
    {scCtrl | 'N', u"Ctrl+N", "Ctrl+N"},
    {scCtrl | 'O', u"Ctrl+O", "Ctrl+O"},
    {scCtrl | 'S', u"Ctrl+S", "Ctrl+S"},
    {scCtrl | 'P', u"Ctrl+P", "Ctrl+P"},
    {scCtrl | 'Z', u"Ctrl+Z", "Ctrl+Z"},
    {scCtrl | 'X', u"Ctrl+X", "Ctrl+X"},
    {scCtrl | 'C', u"Ctrl+C", "Ctrl+C"},
    {scCtrl | 'V', u"Ctrl+V", "Ctrl+V"},
    {scCtrl | 'A', u"Ctrl+A", "Ctrl+A"},
    {scCtrl | 'F', u"Ctrl+F", "Ctrl+F"},
    {scCtrl | '1', u"Ctrl+1", "Ctrl+1"},
    {VK_DELETE, u"Delete", "Del"},
    {VK_INSERT, u"Insert", "Ins"},
    {VK_F1, u"F1", "F1"},
    {VK_F5, u"F5", "F5"},
    {VK_F1 + 11, u"F12", "F12"},
    {scAlt | (VK_F1 + 3), u"Alt+F4", "Alt+F4"},
    {scShift | scCtrl | 'S', u"Ctrl+Shift+S", "Shift+Ctrl+S"},
    {scShift | scCtrl | scAlt | (VK_F1 + 3), u"Ctrl+Alt+Shift+F4", "Shift+Ctrl+Alt+F4"},
    {VK_PRIOR, u"Page up", "PgUp"},
    {VK_NEXT, u"Page down", "PgDn"},
    {scCtrl | VK_HOME, u"Ctrl+Home", "Ctrl+Home"},
    {VK_ESCAPE, u"Esc", "Esc"},
    {VK_RETURN, u"Enter", "Enter"},
    {VK_BACK, u"Backspace", "BkSp"},
    {VK_ADD, u"Num +", "Num +"},
    {scCtrl | VK_OEM_PLUS, u"Ctrl+=", "Ctrl+="},
};

// Every case must convert to text and back to the same value through both the wide functions and
// the class library's functions.
TEST(UniShortCuts, TextAndValueBothWays)
{
    for (const TShortCutCase& c : ShortCutCases) {
        SCOPED_TRACE(c.ClassLibrary);
        EXPECT_EQ(WideShortCutToText(c.Value), c.Wide);
        EXPECT_EQ(WideTextToShortCut(c.Wide), c.Value);
        EXPECT_EQ(ShortCutToText(c.Value), c.ClassLibrary);
        EXPECT_EQ(TextToShortCut(c.ClassLibrary), c.Value);
    }
}

// A leading "^" counts as Ctrl. Empty text, a lone modifier and an unknown key name each give 0,
// and 0 gives empty text.
TEST(UniShortCuts, CaretCaseAndNonsense)
{
    EXPECT_EQ(WideTextToShortCut(u"^A"), scCtrl | 'A');
    EXPECT_EQ(WideTextToShortCut(u"ctrl+delete"), 0) << "modifiers are compared with their case";
    EXPECT_EQ(WideTextToShortCut(u"Ctrl+delete"), scCtrl | VK_DELETE) << "key names without case";
    EXPECT_EQ(WideTextToShortCut(u""), 0);
    EXPECT_EQ(WideTextToShortCut(u"Ctrl+"), 0);
    EXPECT_EQ(WideTextToShortCut(u"Ctrl+NoSuchKey"), 0);
    EXPECT_EQ(WideShortCutToText(0), u"");
}

// Hotkey is the character the caption marks with "&" (empty when none), and Stripped is the
// caption without its marks.
struct THotkeyCase {
    WideString Caption;
    WideString Hotkey;
    WideString Stripped;
};

TEST(UniHotkeys, FoundAndStripped)
{
    // The last single "&" decides, so "A&b&c" gives hotkey "c" and shows "Abc". "&&" is a literal
    // ampersand with no hotkey, and a trailing "&" marks nothing but is still removed.
    const THotkeyCase cases[] = {
        {u"&File", u"F", u"File"},
        {u"E&xit", u"x", u"Exit"},
        {u"Save && close", u"", u"Save & close"},
        {u"A&b&c", u"c", u"Abc"},
        {u"End&", u"", u"End"},
        {u"\u4E2D&\u6587", u"\u6587", u"\u4E2D\u6587"},
        {u"Open (&O)", u"O", u"Open (O)"},
    };
    for (const THotkeyCase& c : cases) {
        EXPECT_EQ(WideGetHotkey(c.Caption), c.Hotkey);
        EXPECT_EQ(WideStripHotkey(c.Caption), c.Stripped);
    }
    // The comparison ignores the hotkey mark and letter case, but not extra characters.
    EXPECT_TRUE(WideSameCaption(u"&Open", u"OPEN"));
    EXPECT_FALSE(WideSameCaption(u"&Open", u"Opens"));
}

TEST(UniHotkeys, FarEastMarksGoWholeOnlyInFarEastLocales)
{
    // UniFarEastLocale is global state, so the test leaves it false, the value it had at the end
    // of the first case.
    UniFarEastLocale = true;
    // With the flag set, the whole "(&O)" suffix goes; without it, only the "&" goes.
    EXPECT_EQ(WideStripHotkey(u"\u958B\u304F(&O)"), u"\u958B\u304F");
    UniFarEastLocale = false;
    EXPECT_EQ(WideStripHotkey(u"\u958B\u304F(&O)"), u"\u958B\u304F(O)");
}

TEST_F(UniTest, TheWideCaptionFollowsHotkeysTheClassLibraryMoved)
{
    // No owner, so the item lives only on this stack frame.
    TUniMenuItem item(nullptr);
    item.SetCaption(u"\u4E2Dabc");
    // The class library puts "&" before the third character of its 8-bit caption.
    static_cast<TMenuItem&>(item).SetCaption("?a&bc");
    // The "?" stands where the 8-bit caption could not hold U+4E2D. The wide caption keeps its own
    // character and only gains the "&" at the same position.
    EXPECT_EQ(item.GetCaption(), u"\u4E2Da&bc");
    // A caption changed in more than its marks gives way to the 8-bit one.
    static_cast<TMenuItem&>(item).SetCaption("other");
    EXPECT_EQ(item.GetCaption(), u"other");
}

TEST_F(UniTest, MenusShowWideCaptionsAndShortCutsExceptOnTheBar)
{
    // Every item is owned by Form, so TearDown's delete of Form frees them.
    auto* menu = new TUniMainMenu(Form);
    auto* file = new TUniMenuItem(Form);
    auto* save = new TUniMenuItem(Form);
    menu->Items()->Add(file);
    file->Add(save);
    file->SetCaption(u"&\u4E2D File");
    file->SetShortCut(scCtrl | 'F');
    save->SetCaption(Mixed);
    save->SetShortCut(scShift | scCtrl | 'S');
    // The bar item shows no shortcut although it has one, while the submenu item gets a tab and
    // the driver's name of its shortcut.
    EXPECT_EQ(file->QtAction()->text(), Q(u"&\u4E2D File"));
    EXPECT_EQ(save->QtAction()->text(), Q(Mixed + u"\tCtrl+Shift+S"));

    TMainMenu plainMenu(Form);
    TMenuItem plain(Form);
    plainMenu.Items()->Add(new TMenuItem(Form));
    plainMenu.Items()->Items(0)->Add(&plain);
    // The 8-bit caption passes through the code page: U+4E2D becomes "?" and the euro sign
    // survives.
    plain.SetCaption(WideToAnsi(Mixed));
    EXPECT_EQ(plain.QtAction()->text(), MixedThroughCodePage);
    // Detached so that its parent no longer holds the item when the stack object goes out of
    // scope.
    plainMenu.Items()->Items(0)->Remove(&plain);
}

TEST_F(UniTest, MenuStringsAreWrittenOnceAtTheOuterEndUpdate)
{
    auto* menu = new TUniMainMenu(Form);
    auto* file = new TUniMenuItem(Form);
    auto* item = new TUniMenuItem(Form);
    menu->Items()->Add(file);
    file->Add(item);
    item->SetShortCut(VK_DELETE);
    // MenuStringUpdates counts the writes of this item's menu string, so the test compares against
    // the count taken here rather than against zero.
    const int before = item->MenuStringUpdates;
    menu->BeginUpdate();
    menu->BeginUpdate();
    item->SetCaption(Chinese);
    item->SetCaption(Mixed);
    // Inner EndUpdate: the updates are still nested one deep, so nothing is flushed yet.
    menu->EndUpdate();
    EXPECT_EQ(item->MenuStringUpdates, before + 2) << "only the wide setter itself writes meanwhile";
    // Only the outermost EndUpdate writes the final string once, taking the count from before + 2
    // to before + 3.
    menu->EndUpdate();
    EXPECT_EQ(item->MenuStringUpdates, before + 3);
    EXPECT_EQ(item->QtAction()->text(), Q(Mixed + u"\tDelete"));
}

TEST_F(UniTest, HoveringAMenuItemMakesItsLongHintTheApplicationHint)
{
    auto* menu = new TUniMainMenu(Form);
    auto* item = new TUniMenuItem(Form);
    menu->Items()->Add(new TUniMenuItem(Form));
    menu->Items()->Items(0)->Add(item);
    // The part after "|" is the long hint that hovering hands to the application.
    item->SetHint(u"Short|" + Mixed);
    menu->ItemHovered(item);
    EXPECT_EQ(UniApplication()->GetHint(), Mixed);
    // The 8-bit application hint gets the code-page form of the same text.
    EXPECT_EQ(Application->GetHint(), WideToAnsi(Mixed));
    // Hovering nothing clears the hint.
    menu->ItemHovered(nullptr);
    EXPECT_EQ(UniApplication()->GetHint(), u"");
}

TEST_F(UniTest, AnActionsWideCaptionAndHintReachLinkedMenuItemsAndButtons)
{
    auto* list = new TUniActionList(Form);
    auto* action = new TUniAction(Form);
    action->SetActionList(list);
    action->SetCaption(u"&Save \u4E2D");
    action->SetHint(u"Save|" + Mixed);

    auto* menu = new TUniMainMenu(Form);
    auto* top = new TUniMenuItem(Form);
    auto* item = new TUniMenuItem(Form);
    menu->Items()->Add(top);
    top->Add(item);
    // The menu item, button and label all link to the same action, so one change on the action is
    // seen by all three.
    item->SetAction(action);
    auto* button = Make<TUniButton>();
    button->SetAction(action);
    auto* label = Make<TUniLabel>(8, 40);
    label->SetAction(action);

    EXPECT_EQ(item->GetCaption(), u"&Save \u4E2D");
    EXPECT_EQ(item->GetHint(), u"Save|" + Mixed);
    EXPECT_EQ(button->GetCaption(), u"&Save \u4E2D");
    EXPECT_EQ(button->GetHint(), u"Save|" + Mixed);
    EXPECT_EQ(label->GetCaption(), u"&Save \u4E2D");

    // Two captions that differ only outside the code page still reach everyone.
    action->SetCaption(u"&Save \u6587");
    EXPECT_EQ(item->GetCaption(), u"&Save \u6587");
    EXPECT_EQ(button->GetCaption(), u"&Save \u6587");
    EXPECT_EQ(label->GetCaption(), u"&Save \u6587");
    action->SetHint(u"Save|" + Chinese);
    EXPECT_EQ(item->GetHint(), u"Save|" + Chinese);
    EXPECT_EQ(button->GetHint(), u"Save|" + Chinese);
    // The menu's visible text follows too, with no tab because the item has no shortcut.
    EXPECT_EQ(item->QtAction()->text(), Q(u"&Save \u6587"));

    // A caption set on the client cuts the caption's link; the hint stays linked.
    button->SetCaption(u"Own");
    action->SetCaption(u"&Store");
    EXPECT_EQ(button->GetCaption(), u"Own");
    // The item's caption comes from the action, so it is not stored. The button's own caption is
    // stored.
    EXPECT_FALSE(item->IsCaptionStored());
    EXPECT_TRUE(UniControl_IsCaptionStored(button));
}

TEST_F(UniTest, APlainActionIsReadAndWrittenThroughItsEightBitTexts)
{
    TAction action(Form);
    // A plain TAction has only an 8-bit caption, so U+4E2D is lost to "?" on the way in and stays
    // lost on the way back.
    UniAction_SetCaption(&action, Mixed);
    EXPECT_EQ(action.GetCaption(), WideToAnsi(Mixed));
    EXPECT_EQ(UniAction_GetCaption(&action), AnsiToWide(WideToAnsi(Mixed)));
    EXPECT_EQ(action.ComponentCount(), 0) << "no text store for a plain action";
}

TEST_F(UniTest, ActionChangeWithDefaultsKeepsWhatTheControlHas)
{
    auto* action = new TUniAction(Form);
    action->SetCaption(Mixed);
    action->SetHint(Chinese);
    auto* named = Make<TUniButton>();
    named->SetName("ButtonNamed");
    named->SetCaption(u"ButtonNamed");
    auto* own = Make<TUniButton>(8, 40);
    own->SetCaption(u"Own");
    own->SetHint(u"own hint");
    // With defaults true, the action fills in only a caption or hint the control counts as unset.
    UniControl_BeforeInherited_ActionChange(named, action, true);
    UniControl_BeforeInherited_ActionChange(own, action, true);
    EXPECT_EQ(named->GetCaption(), Mixed) << "a caption equal to the name counts as unset";
    EXPECT_EQ(named->GetHint(), Chinese);
    EXPECT_EQ(own->GetCaption(), u"Own");
    EXPECT_EQ(own->GetHint(), u"own hint");
    // With defaults false, the action's caption replaces the control's own.
    UniControl_BeforeInherited_ActionChange(own, action, false);
    EXPECT_EQ(own->GetCaption(), Mixed);
}

TEST_F(UniTest, UnicodeLinksReplaceTheClassLibrarysLinksOfTheSameRole)
{
    auto* button = Make<TUniButton>();
    auto* action = new TUniAction(Form);
    button->SetAction(action);
    // Linking an action to a button gives the button-specific Unicode link, and linking it to a
    // label gives the general control link.
    EXPECT_NE(dynamic_cast<TUniButtonActionLink*>(button->ActionLink), nullptr);
    auto* label = Make<TUniLabel>();
    label->SetAction(action);
    EXPECT_NE(dynamic_cast<TUniControlActionLink*>(label->ActionLink), nullptr);
    // A link of another role than the control's is refused.
    EXPECT_THROW(UniControl_CreateActionLink(button, new TControlActionLink(button)), EUniInternalError);
}

} // namespace
