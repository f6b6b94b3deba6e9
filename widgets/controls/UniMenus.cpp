/*
 * Wide captions, hints and short-cut texts for the menu classes. The hot-key helpers strip or
 * place "&" marks, reading "&&" as a literal and, with UniFarEastLocale set, a "(&X)" group as one
 * mark. TUniMenuItem keeps WideCaptionText beside the 8-bit caption, and when only the 8-bit marks
 * have moved it moves the wide marks to match. UpdateMenuString writes the wide caption into the
 * QAction, adding a TAB and the short-cut text for leaf items. The MenuChanged overrides walk the
 * tree through UpdateMenuStrings, but a main menu inside BeginUpdate waits for its outermost
 * EndUpdate.
 */
#include "widgets/controls/UniMenus.h"

#include "platform/gui/windows/Keyboard.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniForms.h"
#include "widgets/core/LocaleInfo.h"
#include "widgets/core/SyncedWideStrings.h"
#include "widgets/core/UniErrors.h"
#include "widgets/core/UniFiler.h"

#include <QAction>

bool UniFarEastLocale = false;

// ------------------------------------------------------------- hot keys

namespace {

bool IsFarEastHotkeyAt(const WideString& S, size_t i)
{
    // True for the "&" of a "(&X)" group, e.g. "File(&F)" with i = 5.
    return UniFarEastLocale && i >= 1 && i + 2 < S.size() && S[i - 1] == u'(' && S[i + 2] == u')';
}

// The wide caption's hot-key marks put where the 8-bit caption has them.
WideString FollowHotkeys(const WideString& Wide, const WideString& Source)
{
    // Source indexes count the marks already passed, and out gains each mark as it is met, so the
    // positions line up; std::min keeps an insert inside out.
    WideString out = WideStripHotkey(Wide);
    for (size_t i = 0; i < Source.size(); ++i) {
        if (Source[i] != u'&')
            continue;
        if (IsFarEastHotkeyAt(Source, i)) {
            // Stripping removed the whole group, so all four characters come back from Source; i
            // += 2 and the loop step carry i past the ")".
            out.insert(std::min(i - 1, out.size()), Source.substr(i - 1, 4));
            i += 2;
        } else {
            // ++i skips the next character, so an "&&" restores the "&" that stripping removed
            // from it.
            out.insert(std::min(i, out.size()), 1, u'&');
            ++i;
        }
    }
    return out;
}

} // namespace

WideString WideGetHotkey(const WideString& Caption)
{
    // The last single mark wins; "&&" and a trailing "&" give nothing, so "Save &As" gives "A".
    WideString hot;
    for (size_t i = 0; i < Caption.size(); ++i)
        if (Caption[i] == u'&' && i + 1 < Caption.size()) {
            ++i;
            if (Caption[i] != u'&')
                hot = WideString(1, Caption[i]);
        }
    return hot;
}

WideString WideStripHotkey(const WideString& Caption)
{
    WideString s = Caption;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != u'&') {
            ++i;
            continue;
        }
        // --i resumes at the character that now follows the erased group.
        if (IsFarEastHotkeyAt(s, i)) {
            s.erase(i - 1, 4);
            --i;
        } else {
            // Stepping past the next character keeps it, so "&&" leaves one "&".
            s.erase(i, 1);
            ++i;
        }
    }
    return s;
}

bool WideSameCaption(const WideString& Text1, const WideString& Text2)
{
    return WideSameText(WideStripHotkey(Text1), WideStripHotkey(Text2));
}

WideString WideGetMenuItemCaption(TMenuItem* Item)
{
    // Unicode items give their wide caption; others give their 8-bit caption, converted.
    if (auto* item = qobject_cast<TUniMenuItem*>(Item))
        return item->GetCaption();
    return AnsiToWide(Item->GetCaption());
}

WideString WideGetMenuItemHint(TMenuItem* Item)
{
    if (auto* item = qobject_cast<TUniMenuItem*>(Item))
        return item->GetHint();
    return AnsiToWide(Item->GetHint());
}

bool MenuItemHasBitmap(TMenuItem*)
{
    // Items show images of their menu's image list only.
    return false;
}

void FixMenuBiDiProblem(TMenu*) {}

// ------------------------------------------------------------- short-cuts

namespace {

WideString KeyName(UINT ScanCode, bool Extended)
{
    if (ScanCode == 0)
        return {};
    WideChar buffer[256];
    // GetKeyNameTextW takes the scan code in bits 16 to 23 and the extended flag in bit 24.
    const LONG data = LONG((ScanCode & 0xFF) << 16) | (Extended ? (1 << 24) : 0);
    const int n = GetKeyNameTextW(data, buffer, 256);
    return WideString(buffer, size_t(std::max(n, 0)));
}

// The first character as given, the rest in lower case, and upper case
// after a "(".
WideString NameCase(const WideString& Name)
{
    // Each character is cased alone, so "ESC" becomes "Esc".
    WideString out = Name;
    for (size_t i = 1; i < out.size(); ++i) {
        const WideString one(1, out[i]);
        out[i] = (out[i - 1] == u'(' ? WideUpperCase(one) : WideLowerCase(one))[0];
    }
    return out;
}

WideString ModifierName(WORD VirtualKey)
{
    return NameCase(KeyName(MapVirtualKeyW(VirtualKey, MAPVK_VK_TO_VSC), false));
}

} // namespace

WideString WideShortCutToText(TShortCut ShortCut)
{
    const UINT key = ShortCut & 0xFF;
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    WideString name;
    // These codes get NameCase, and the second group is also asked for with the extended flag;
    // other keys keep the driver's name as it comes.
    if (key == 8 || key == 9 || key == 13 || key == 27 || (key >= 0x70 && key <= 0x87))
        name = NameCase(KeyName(scan, false));
    else if ((key >= 0x20 && key <= 0x28) || key == 0x2D || key == 0x2E)
        name = NameCase(KeyName(scan, true));
    else
        name = KeyName(scan, false);
    // A key with no name gives no text, whatever the modifiers.
    if (name.empty())
        return {};
    // Shift is put in front first and Ctrl last, so Ctrl with Shift reads "<Ctrl>+<Shift>+<key>".
    if (ShortCut & scShift)
        name = ModifierName(VK_SHIFT) + u"+" + name;
    if (ShortCut & scAlt)
        name = ModifierName(VK_MENU) + u"+" + name;
    if (ShortCut & scCtrl)
        name = ModifierName(VK_CONTROL) + u"+" + name;
    return name;
}

TShortCut WideTextToShortCut(const WideString& Text)
{
    WideString rest = Text;
    TShortCut modifiers = 0;
    auto strip = [&rest](const WideString& prefix) {
        // The match is case-sensitive, and a rest shorter than prefix never matches.
        if (rest.compare(0, prefix.size(), prefix) != 0)
            return false;
        rest.erase(0, prefix.size());
        return true;
    };
    // Prefixes may come in any order and may repeat; "^" means Ctrl.
    for (;;) {
        if (strip(u"Shift+"))
            modifiers |= scShift;
        else if (strip(u"^") || strip(u"Ctrl+"))
            modifiers |= scCtrl;
        else if (strip(u"Alt+"))
            modifiers |= scAlt;
        else
            break;
    }
    if (rest.empty())
        return 0;
    // Key codes end at 255: what lies above names no key.
    for (UINT key = 8; key <= 255; ++key)
        if (WideSameText(WideShortCutToText(TShortCut(key)), rest))
            return TShortCut(key | modifiers);
    // Otherwise the loop has already returned the first code from 8 to 255 whose text equals the
    // rest, ignoring case.
    return 0;
}

TShortCut MessageToShortCut(const TMessage& Msg)
{
    return ShortCutFromMessage(Msg);
}

// ------------------------------------------------------------ menu items

WideString TUniMenuItem::GetCaption()
{
    const AnsiString ansi = TMenuItem::GetCaption();
    const AnsiString ours = WideToAnsi(WideCaptionText);
    // Texts that are equal without their marks mean only a mark moved: wide "&Open" against 8-bit
    // "O&pen" becomes "O&pen".
    if (ours != ansi && WideStripHotkey(AnsiToWide(ours)) == WideStripHotkey(AnsiToWide(ansi))) {
        WideString followed = FollowHotkeys(WideCaptionText, AnsiToWide(ansi));
        // The result must convert back to the 8-bit caption exactly; if it does not,
        // WideCaptionText stays unchanged.
        if (WideToAnsi(followed) != ansi)
            throw EUniInternalError("Internal Error: SyncHotKeyPosition Failed (\"" + ansi + "\" <> \"" +
                                    WideToAnsi(followed) + "\").");
        WideCaptionText = followed;
    }
    return GetSyncedWideString(WideCaptionText, ansi);
}

void TUniMenuItem::SetCaption(const WideString& Value)
{
    SetSyncedWideString(Value, WideCaptionText, TMenuItem::GetCaption(),
                        [this](const AnsiString& s) { TMenuItem::SetCaption(s); });
    // A change only the wide text sees still has to reach the menu.
    UpdateMenuString(GetParentMenu());
}

WideString TUniMenuItem::GetHint()
{
    return GetSyncedWideString(WideHintText, TMenuItem::GetHint());
}

void TUniMenuItem::SetHint(const WideString& Value)
{
    SetSyncedWideString(Value, WideHintText, TMenuItem::GetHint(),
                        [this](const AnsiString& s) { TMenuItem::SetHint(s); });
}

bool TUniMenuItem::IsCaptionStored()
{
    // The caption is stored unless an action link supplies it.
    return !ActionLink || !ActionLink->IsCaptionLinked();
}

bool TUniMenuItem::IsHintStored()
{
    return !ActionLink || !ActionLink->IsHintLinked();
}

TMenuItem* TUniMenuItem::Find(const WideString& ACaption)
{
    // Plain items compare by their converted 8-bit caption, and the first match in index order is
    // returned.
    const WideString wanted = WideStripHotkey(ACaption);
    for (int i = 0; i < Count(); ++i)
        if (WideSameText(WideStripHotkey(WideGetMenuItemCaption(Items(i))), wanted))
            return Items(i);
    return nullptr;
}

WideString TUniMenuItem::MenuText() const
{
    // const_cast is needed because GetCaption may rewrite WideCaptionText.
    return const_cast<TUniMenuItem*>(this)->GetCaption();
}

void TUniMenuItem::UpdateMenuString(TMenu* ParentMenu)
{
    // The layout is recorded before the early return, so InitiateAction always sees the layout of
    // the last call.
    LastKeyboardLayout = GetKeyboardLayout(0);
    if (!GetParent() || !ParentMenu || (ComponentState & (csReading | csDestroying)) || !GetVisible() ||
        IsLine() || !QtAction())
        return;
    ++MenuStringUpdates;
    WideString text = GetCaption();
    // Leaf items that are not top level in a main menu get a TAB and the short-cut text, e.g.
    // "&Save", a TAB, then the driver's name for the short-cut.
    const bool topLevel = !GetParent()->GetParent() && qobject_cast<TMainMenu*>(ParentMenu);
    if (Count() == 0 && GetShortCut() != 0 && !topLevel)
        text += u"\t" + WideShortCutToText(GetShortCut());
    const QString shown = QtAction()->text();
    const QString wanted = QString::fromStdU16String(text);
    // Writing only when the text differs keeps MenuStringWrites to real changes.
    if (shown != wanted) {
        QtAction()->setText(wanted);
        ++MenuStringWrites;
    }
}

void UpdateMenuStrings(TMenuItem* Item, TMenu* ParentMenu)
{
    // When an item is skipped, its sub-items are skipped too.
    if (!Item || (Item->ComponentState & (csReading | csDestroying)))
        return;
    for (int i = Item->Count() - 1; i >= 0; --i)
        UpdateMenuStrings(Item->Items(i), ParentMenu);
    if (auto* item = qobject_cast<TUniMenuItem*>(Item))
        item->UpdateMenuString(ParentMenu);
}

void TUniMenuItem::MenuChanged(bool Rebuild)
{
    // Loaded sets the menu strings once the item is read.
    if (SuppressMenuChanged || (ComponentState & csLoading))
        return;
    // Suppression and loading skip the base handling as well.
    TMenuItem::MenuChanged(Rebuild);
    TMenu* menu = GetParentMenu();
    if (auto* main = qobject_cast<TUniMainMenu*>(menu); main && main->UpdateDepth > 0)
        return;
    UpdateMenuStrings(this, menu);
    FixMenuBiDiProblem(menu);
}

// A LastKeyboardLayout of 0 means no string has been written yet, so nothing is refreshed.
void TUniMenuItem::InitiateAction()
{
    // Short-cut names depend on the keyboard layout.
    if (LastKeyboardLayout && LastKeyboardLayout != GetKeyboardLayout(0))
        MenuChanged(false);
    TMenuItem::InitiateAction();
}

void TUniMenuItem::ActionChange(TObject* Sender, bool CheckDefaults)
{
    // With CheckDefaults only an empty wide caption or hint is filled, and the base handling runs
    // afterwards.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender); action && UniAction_Supports(action)) {
        if (!CheckDefaults || GetCaption().empty())
            SetCaption(UniAction_GetCaption(action));
        if (!CheckDefaults || GetHint().empty())
            SetHint(UniAction_GetHint(action));
    }
    TMenuItem::ActionChange(Sender, CheckDefaults);
}

TMenuActionLink* TUniMenuItem::CreateActionLink()
{
    return new TUniMenuActionLink(this);
}

void TUniMenuItem::DefineProperties(TFiler* Filer)
{
    TMenuItem::DefineProperties(Filer);
    UniPersistent_AfterInherited_DefineProperties(Filer, this);
}

void TUniMenuItem::Loaded()
{
    TMenuItem::Loaded();
    // MenuChanged did nothing while loading, so the string is written now.
    UpdateMenuString(GetParentMenu());
}

// ------------------------------------------------------------------ menus

void TUniMainMenu::EndUpdate()
{
    // An unmatched EndUpdate is ignored, so the depth stays at 0 or above.
    if (UpdateDepth <= 0)
        return;
    if (--UpdateDepth == 0)
        UpdateMenuStrings(Items(), this);
}

void TUniMainMenu::MenuChanged(TMenuItem* Source, bool Rebuild)
{
    TMainMenu::MenuChanged(Source, Rebuild);
    // Only whole-menu changes (no Source) made outside BeginUpdate are walked.
    if (UpdateDepth == 0 && !Source)
        UpdateMenuStrings(Items(), this);
}

void TUniMainMenu::ItemHovered(TMenuItem* Item)
{
    // Hovering over no item clears the hint.
    UniApplication()->SetHint(Item ? WideGetLongHint(WideGetMenuItemHint(Item)) : WideString());
}

void TUniPopupMenu::MenuChanged(TMenuItem* Source, bool Rebuild)
{
    TPopupMenu::MenuChanged(Source, Rebuild);
    if (!Source)
        UpdateMenuStrings(Items(), this);
}

void TUniPopupMenu::ItemHovered(TMenuItem* Item)
{
    UniApplication()->SetHint(Item ? WideGetLongHint(WideGetMenuItemHint(Item)) : WideString());
}

// ------------------------------------------------------------- factories

TMenuItem* WideNewSubMenu(const WideString& ACaption, int HelpContext, const AnsiString& AName,
                          const std::vector<TMenuItem*>& Items, bool AEnabled)
{
    // The item has no owner. SetCaption writes no menu string here, since the item has no parent
    // yet.
    auto* item = new TUniMenuItem(nullptr);
    for (TMenuItem* sub : Items)
        item->Add(sub);
    item->SetCaption(ACaption);
    item->SetHelpContext(HelpContext);
    item->SetName(AName);
    item->SetEnabled(AEnabled);
    return item;
}

TMenuItem* WideNewItem(const WideString& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                       TNotifyEvent AOnClick, int HelpContext, const AnsiString& AName)
{
    auto* item = new TUniMenuItem(nullptr);
    item->SetCaption(ACaption);
    item->SetShortCut(AShortCut);
    item->OnClick = std::move(AOnClick);
    item->SetHelpContext(HelpContext);
    item->SetChecked(AChecked);
    item->SetEnabled(AEnabled);
    item->SetName(AName);
    return item;
}
