/*
 * Keeps menus as trees of TMenuItem, each mirrored by a QAction and, once it has sub-items, a
 * QMenu holding its sub-items' actions; a TMenu owns the root item, TMainMenu copies the root's
 * sub-items onto a QMenuBar and TPopupMenu shows the root's own QMenu. A property setter stores
 * its field and calls MenuChanged, which refreshes the item's QAction (and its parent's when
 * Rebuild is set) and then tells the menu, which raises OnChange. Adding or taking out items goes
 * through AttachTo and Delete, which rebuild the parent's QMenu; at the root, RootChanged lets the
 * bar refill itself. While a layout is loading (csLoading) this work waits for Loaded. Every
 * handler Qt calls runs inside Guarded, and key short-cuts reach items only through IsShortCut,
 * which looks an item up by its short-cut value.
 */
#include "platform/gui/menus/Menus.h"

#include "platform/gui/controls/ApplicationHooks.h"
#include "platform/gui/controls/FormBase.h"
#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <cctype>

// Stays empty until the forms install it; SubMenuAboutToShow tests it before calling, so without
// it no window list is added.
std::function<std::vector<TWindowListEntry>(TMenuItem* Item)> WindowListHook;

namespace {

// ------------------------------------------------------------ key names

struct KeyName {
    WORD Key;
    const char* Name;
};

// The names the class library gives keys in menus.
constexpr KeyName KeyNames[] = {
    {VK_BACK, "BkSp"},    {VK_TAB, "Tab"},        {VK_RETURN, "Enter"},    {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"},  {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},       {VK_END, "End"},
    {VK_HOME, "Home"},    {VK_LEFT, "Left"},      {VK_UP, "Up"},           {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},      {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},    {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"}, {VK_DIVIDE, "Num /"},
    {VK_OEM_1, ";"},      {VK_OEM_PLUS, "="},     {VK_OEM_COMMA, ","},     {VK_OEM_MINUS, "-"},
    {VK_OEM_PERIOD, "."}, {VK_OEM_2, "/"},        {VK_OEM_3, "`"},         {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},     {VK_OEM_6, "]"},        {VK_OEM_7, "'"},
};

// The key's menu name, or an empty text when it has none, which ShortCutToText and TextToShortCut
// treat as "no key". Digits and letters are their own characters; VK_NUMPAD0 + 3 gives "Num 3" and
// VK_F1 + 4 gives "F5"; other keys come from the table.
AnsiString KeyText(WORD key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return AnsiString(1, char(key));
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return "Num " + std::to_string(key - VK_NUMPAD0);
    if (key >= VK_F1 && key <= VK_F24)
        return "F" + std::to_string(key - VK_F1 + 1);
    for (const KeyName& k : KeyNames)
        if (k.Key == key)
            return k.Name;
    return {};
}

// True when text begins with front, bytes compared through tolower; the cast to unsigned char
// keeps 8-bit bytes valid for tolower. An empty front always matches.
bool StartsWithNoCase(const AnsiString& text, const AnsiString& front)
{
    if (text.size() < front.size())
        return false;
    for (size_t i = 0; i < front.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(front[i])))
            return false;
    return true;
}

// The length test turns the prefix test into a whole-text comparison without case.
bool SameNoCase(const AnsiString& a, const AnsiString& b)
{
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// Counts up from 1 and skips 0 when the WORD wraps past 65535, so no item gets command 0; after
// 65535 items the numbers come round again.
WORD NextCommand()
{
    static WORD next = 0;
    do
        ++next;
    while (next == 0);
    return next;
}

// ---------------------------------------------------------------- hooks

void InstallMenuHooks()
{
    // The hook is set once, by whichever TMenu or TMenuItem is made first.
    static bool done = false;
    if (done)
        return;
    done = true;
    // Returns false, leaving the right-click to its caller, when the component is no TPopupMenu or
    // its AutoPopup is off; otherwise records the control and shows the menu at the point.
    PopupMenuHook = [](TComponent* component, TControl* control, TPoint where) {
        auto* popup = qobject_cast<TPopupMenu*>(component);
        if (!popup || !popup->GetAutoPopup())
            return false;
        popup->PopupComponent = control;
        popup->Popup(where.X, where.Y);
        return true;
    };
}

// Runs a handler called from Qt: nothing may escape into the event loop.
template <class F> void Guarded(TObject* sender, F&& f)
{
    // Any exception from f goes to ApplicationHandleException with sender, so the Qt handler
    // returns normally.
    try {
        f();
    } catch (...) {
        ApplicationHandleException(sender);
    }
}

} // namespace

// ------------------------------------------------------------- short-cuts

AnsiString ShortCutToText(TShortCut ShortCut)
{
    // The low byte is the key and the high bits the modifiers, written in the order Shift, Ctrl,
    // Alt: scCtrl | 'N' gives "Ctrl+N". A key without a name gives an empty text even when
    // modifiers are set.
    const AnsiString name = KeyText(ShortCut & 0xFF);
    if (name.empty())
        return {};
    AnsiString result;
    if (ShortCut & scShift)
        result += "Shift+";
    if (ShortCut & scCtrl)
        result += "Ctrl+";
    if (ShortCut & scAlt)
        result += "Alt+";
    return result + name;
}

TShortCut TextToShortCut(const AnsiString& Text)
{
    // Modifier prefixes are taken off in any order and any number of times, "^" counting as Ctrl:
    // "shift+ctrl+f4" leaves "f4" with scShift | scCtrl, and key VK_F4 then matches by its name
    // "F4". Text holding only modifiers ("Ctrl+") leaves nothing and gives 0.
    AnsiString rest = Text;
    TShortCut shift = 0;
    for (;;) {
        if (StartsWithNoCase(rest, "Shift+")) {
            shift |= scShift;
            rest.erase(0, 6);
        } else if (StartsWithNoCase(rest, "Ctrl+")) {
            shift |= scCtrl;
            rest.erase(0, 5);
        } else if (StartsWithNoCase(rest, "^")) {
            shift |= scCtrl;
            rest.erase(0, 1);
        } else if (StartsWithNoCase(rest, "Alt+")) {
            shift |= scAlt;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    if (rest.empty())
        return 0;
    // A linear search over every key code from 8 to 255, comparing names without case; the first
    // code whose name matches wins.
    for (WORD key = 8; key <= 255; ++key)
        if (SameNoCase(KeyText(key), rest))
            return TShortCut(key | shift);
    return 0;
}

// ---------------------------------------------------------------- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NextCommand())
{
    // Short-cuts and right-clicks need the popup hook even before any menu exists.
    InstallMenuHooks();
    // The QAction has the item as its QObject parent, so Qt frees it along with the item.
    FAction = new QAction(this);
    // The item is the connection's context, so these handlers are disconnected once the item is
    // gone.
    QObject::connect(FAction, &QAction::triggered, this, [this] { Triggered(); });
    QObject::connect(FAction, &QAction::hovered, this, [this] { Hovered(); });
}

// Each child's destructor calls Parent->Remove(this), which takes it out of ItemList, so deleting
// the last child shrinks the list until it is empty. The item then leaves its own parent; the
// QMenu has no QObject parent and is freed by hand.
TMenuItem::~TMenuItem()
{
    Destroying();
    while (!ItemList.empty())
        delete ItemList.back();
    if (Parent)
        Parent->Remove(this);
    delete ActionLink;
    ActionLink = nullptr;
    delete FSubMenu;
}

void TMenuItem::SetCaption(const AnsiString& Value)
{
    // Caption, Visible and ShortCut pass Rebuild = true, so the parent's action is refreshed too
    // and the menu hears of a change of layout; the other setters pass false.
    if (Caption == Value)
        return;
    Caption = Value;
    MenuChanged(true);
}

void TMenuItem::SetChecked(bool Value)
{
    if (Checked == Value)
        return;
    Checked = Value;
    // Sibling radio items of the group are cleared before this item's own action is refreshed.
    if (Value && RadioItem)
        TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetEnabled(bool Value)
{
    if (Enabled == Value)
        return;
    Enabled = Value;
    MenuChanged(false);
}

void TMenuItem::SetVisible(bool Value)
{
    if (Visible == Value)
        return;
    Visible = Value;
    MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool Value)
{
    if (RadioItem == Value)
        return;
    RadioItem = Value;
    // A checked radio item that changes group or becomes a radio item clears the checked items of
    // its new group.
    if (Checked && RadioItem)
        TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetGroupIndex(int Value)
{
    if (GroupIndex == Value)
        return;
    GroupIndex = Value;
    if (Checked && RadioItem)
        TurnSiblingsOff();
    MenuChanged(false);
}

void TMenuItem::SetAutoCheck(bool Value)
{
    if (AutoCheck == Value)
        return;
    AutoCheck = Value;
    MenuChanged(false);
}

void TMenuItem::SetShortCut(int Value)
{
    if (FShortCut == TShortCut(Value))
        return;
    FShortCut = TShortCut(Value);
    MenuChanged(true);
}

void TMenuItem::SetHint(const AnsiString& Value)
{
    // Only stored: no action shows the hint, which TMenu::ItemHovered reads when the pointer rests
    // on the item.
    Hint = Value;
}

void TMenuItem::SetImageIndex(int Value)
{
    if (ImageIndex == Value)
        return;
    ImageIndex = Value;
    MenuChanged(false);
}

void TMenuItem::SetDefault(bool Value)
{
    if (Default == Value)
        return;
    // At most one sibling is the default. The old default is cleared and its action (drawn bold)
    // refreshed directly, without MenuChanged, so OnChange is not raised for it.
    if (Value && Parent)
        for (TMenuItem* sibling : Parent->ItemList)
            if (sibling != this && sibling->Default) {
                sibling->Default = false;
                sibling->UpdateQtAction();
            }
    Default = Value;
    MenuChanged(false);
}

void TMenuItem::SetSubMenuImages(TImageList* Value)
{
    SetWatched(this, SubMenuImages, Value);
    // The sub-items take their icons from this list (see ImagesForIcon), so each one redraws.
    for (TMenuItem* item : ItemList)
        item->UpdateQtAction();
}

void TMenuItem::TurnSiblingsOff()
{
    // The root item has no siblings. Peers are unchecked by setting the field, then each one
    // reports its own change.
    if (!Parent)
        return;
    for (TMenuItem* sibling : Parent->ItemList)
        if (sibling != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex && sibling->Checked) {
            sibling->Checked = false;
            sibling->MenuChanged(false);
        }
}

TMenuItem* TMenuItem::Items(int Index) const
{
    // Out-of-range indexes raise EMenuError.
    if (Index < 0 || Index >= Count())
        throw EMenuError("Menu index out of range");
    return ItemList[size_t(Index)];
}

void TMenuItem::Add(TMenuItem* Item)
{
    Insert(Count(), Item);
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    // A null item is ignored, and an item still in a menu must be removed first. Index may equal
    // Count, which appends.
    if (!Item)
        return;
    if (Item->Parent)
        throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count())
        throw EMenuError("Menu index out of range");
    Item->AttachTo(this, Index);
}

void TMenuItem::AttachTo(TMenuItem* NewParent, int Index)
{
    Parent = NewParent;
    NewParent->ItemList.insert(NewParent->ItemList.begin() + Index, this);
    // A checked radio item joining a menu clears its group among its new siblings.
    if (Checked && RadioItem)
        TurnSiblingsOff();
    // While a layout is read, the items make their menus once, when loaded:
    // rebuilding them for every item read would cost the square of their count.
    if (ComponentState & csLoading) {
        // A loading child under a parent that is not loading has its parent's QMenu rebuilt now,
        // since no Loaded of the parent will do it; the child's own action waits for the child's
        // Loaded.
        if (!(NewParent->ComponentState & csLoading))
            NewParent->RebuildSubMenu();
        return;
    }
    UpdateQtAction();
    NewParent->RebuildSubMenu();
    NewParent->MenuChanged(true);
}

void TMenuItem::Delete(int Index)
{
    // Items checks the index and throws before anything changes. The item is unlinked but not
    // freed; its action leaves the Qt menu even while the menu is being destroyed.
    TMenuItem* item = Items(Index);
    ItemList.erase(ItemList.begin() + Index);
    item->Parent = nullptr;
    if (FSubMenu)
        FSubMenu->removeAction(item->FAction);
    // A menu being destroyed loses its items one by one: nothing to rebuild.
    if (ComponentState & csDestroying)
        return;
    RebuildSubMenu();
    MenuChanged(true);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    // Raises EMenuError when Item is no direct sub-item.
    const int index = IndexOf(Item);
    if (index < 0)
        throw EMenuError("Sub-menu is not in menu");
    Delete(index);
}

void TMenuItem::Clear()
{
    // Works like the destructor's loop: each deleted child removes itself from ItemList.
    while (!ItemList.empty())
        delete ItemList.back();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    const auto it = std::find(ItemList.begin(), ItemList.end(), Item);
    return it == ItemList.end() ? -1 : int(it - ItemList.begin());
}

TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const
{
    // Both captions go through StripHotkey before the comparison; the first match in order is
    // returned.
    const AnsiString wanted = StripHotkey(ACaption);
    for (TMenuItem* item : ItemList)
        if (SameNoCase(StripHotkey(item->Caption), wanted))
            return item;
    return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const
{
    // Only a TMenu's root item has Menu set, so items in a tree under no TMenu get nullptr.
    const TMenuItem* item = this;
    while (item->Parent)
        item = item->Parent;
    return item->Menu;
}

int TMenuItem::GetMenuIndex() const
{
    return Parent ? Parent->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int Value)
{
    if (!Parent)
        return;
    TMenuItem* parent = Parent;
    const int count = parent->Count();
    // With 5 siblings, 9 becomes 4. After Remove there are 4 items, so Insert at 4 appends and the
    // item ends at index 4.
    Value = std::clamp(Value, 0, count - 1);
    if (Value == GetMenuIndex())
        return;
    parent->Remove(this);
    parent->Insert(Value, this);
}

void TMenuItem::Click()
{
    // A disabled item runs neither OnClick nor its action. AutoCheck toggles first, so the handler
    // sees the new state; OnClick, when set, takes the place of the action.
    if (!Enabled)
        return;
    if (AutoCheck)
        SetChecked(!Checked);
    if (OnClick)
        OnClick(this);
    else if (ActionLink)
        ActionLink->Execute(this);
}

void TMenuItem::InitiateAction()
{
    if (ActionLink)
        ActionLink->Update();
}

WideString TMenuItem::MenuText() const
{
    return AnsiToWide(Caption);
}

void TMenuItem::MenuChanged(bool Rebuild)
{
    // Loaded brings the item's action and menu up to date.
    if (ComponentState & csLoading)
        return;
    // The parent's action is refreshed too because its sub-menu or the row it belongs to may have
    // changed.
    UpdateQtAction();
    if (Rebuild && Parent)
        Parent->UpdateQtAction();
    if (TMenu* menu = GetParentMenu())
        menu->MenuChanged(this, Rebuild);
}

TImageList* TMenuItem::ImagesForIcon() const
{
    // Icons come from the parent's SubMenuImages first, else from the menu's Images; nullptr when
    // neither exists.
    if (Parent && Parent->SubMenuImages)
        return Parent->SubMenuImages;
    TMenu* menu = GetParentMenu();
    return menu ? menu->GetImages() : nullptr;
}

void TMenuItem::UpdateQtAction()
{
    // Updating stops re-entry while the action is being set, and FAction can be null.
    if (Updating || !FAction)
        return;
    Updating = true;
    QString text = WideToQString(MenuText());
    TMenu* menu = GetParentMenu();
    // An entry of a main menu's bar has no short-cut column, and neither does an item with
    // sub-items.
    const bool onBar = Parent && !Parent->Parent && qobject_cast<TMainMenu*>(menu);
    if (FShortCut && ItemList.empty() && !onBar) {
        const AnsiString shortCut = ShortCutToText(FShortCut);
        if (!shortCut.empty())
            text += QChar('\t') + AnsiToQString(shortCut);
    }
    FAction->setSeparator(IsLine());
    // A separator with a text is drawn as a section heading: the line's "-" would show.
    FAction->setText(IsLine() ? QString() : text);
    // An item is checkable when it is checked, a radio item or auto-checking; the icon is set only
    // for an index within the list.
    FAction->setCheckable(Checked || RadioItem || AutoCheck);
    FAction->setChecked(Checked);
    FAction->setEnabled(Enabled);
    FAction->setVisible(Visible);
    QFont font = FAction->font();
    font.setBold(Default);
    FAction->setFont(font);
    TImageList* images = ImagesForIcon();
    if (images && ImageIndex >= 0 && ImageIndex < images->Count())
        FAction->setIcon(QIcon(QPixmap::fromImage(images->Picture(ImageIndex))));
    else
        FAction->setIcon(QIcon());
    // Only an item with sub-items gets a drop-down; EnsureSubMenu makes and fills it when needed.
    FAction->setMenu(ItemList.empty() ? static_cast<QMenu*>(nullptr) : EnsureSubMenu());
    Updating = false;
}

QMenu* TMenuItem::EnsureSubMenu()
{
    if (!FSubMenu) {
        // The QMenu has no QObject parent; the item's destructor frees it, and its object name
        // follows the item's Name.
        FSubMenu = new QMenu();
        FSubMenu->setObjectName(QString::fromStdString(Name));
        QObject::connect(FSubMenu, &QMenu::aboutToShow, this, [this] { SubMenuAboutToShow(); });
        RebuildSubMenu();
    }
    return FSubMenu;
}

void TMenuItem::RebuildSubMenu()
{
    // Actions parented to the QMenu itself are the window-list entries and are kept; every item
    // action is taken out and added again in ItemList order.
    if (FSubMenu) {
        for (QAction* action : FSubMenu->actions())
            if (action->parent() != FSubMenu)
                FSubMenu->removeAction(action);
        for (TMenuItem* item : ItemList)
            FSubMenu->addAction(item->FAction);
    }
    // At the root this lets the bar or popup show the new sub-items.
    if (!Parent && Menu)
        Menu->RootChanged();
}

void TMenuItem::Triggered()
{
    // Qt flips a checkable action by itself; the item decides.
    FAction->setChecked(Checked);
    // Click then applies the check change, through SetChecked, only when AutoCheck is set.
    Guarded(this, [this] { Click(); });
}

void TMenuItem::Hovered()
{
    if (TMenu* menu = GetParentMenu())
        Guarded(this, [menu, this] { menu->ItemHovered(this); });
}

void TMenuItem::SubMenuAboutToShow()
{
    Guarded(this, [this] {
        // Sub-items update from their actions before they are seen.
        for (TMenuItem* item : ItemList)
            item->InitiateAction();
        // The window list of an MDI frame: entries made for this showing only.
        for (QAction* action : FSubMenu->actions())
            if (action->parent() == FSubMenu)
                delete action;
        const std::vector<TWindowListEntry> windows =
            WindowListHook ? WindowListHook(this) : std::vector<TWindowListEntry>();
        if (!windows.empty()) {
            auto* line = new QAction(FSubMenu);
            line->setSeparator(true);
            FSubMenu->addAction(line);
            int number = 0;
            for (const TWindowListEntry& window : windows) {
                // At most nine windows are listed, hot keys &1 to &9; with 12 windows, the last 3
                // are left out.
                if (++number > 9)
                    break;
                auto* entry =
                    new QAction(QStringLiteral("&%1 ").arg(number) + WideToQString(window.Caption), FSubMenu);
                entry->setCheckable(true);
                entry->setChecked(window.Active);
                QObject::connect(entry, &QAction::triggered, FSubMenu,
                                 [this, activate = window.Activate] { Guarded(this, activate); });
                FSubMenu->addAction(entry);
            }
        }
        // A dropping item runs its Click (OnClick or its action); the root of a popup, which has
        // no parent, does not.
        if (Parent)
            Click();
    });
}

TComponent* TMenuItem::GetParentComponent() const
{
    // Top-level items name their TMenu as parent component and deeper ones their parent item; the
    // root gives nullptr.
    if (Parent && !Parent->Parent && Parent->Menu)
        return Parent->Menu;
    return Parent;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
    // A layout may place the item anew: it leaves its old parent and is appended to the root of
    // the menu, or to the item, that is given.
    if (Parent)
        Parent->Remove(this);
    if (auto* menu = qobject_cast<TMenu*>(Value))
        menu->Items()->Add(this);
    else if (auto* item = qobject_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    // The copy keeps the loop valid if Proc changes the list; only items owned by Root are
    // reported.
    for (TMenuItem* item : std::vector<TMenuItem*>(ItemList))
        if (item->Owner == Root)
            Proc(item);
}

void TMenuItem::Loaded()
{
    // Does the work MenuChanged and AttachTo skipped during loading; the QMenu is renamed because
    // Name is known only now.
    TComponent::Loaded();
    if (FSubMenu)
        RebuildSubMenu();
    UpdateQtAction();
    if (FSubMenu)
        FSubMenu->setObjectName(QString::fromStdString(Name));
}

void TMenuItem::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // A freed image list no longer serves for the sub-items' icons.
    if (Operation == opRemove && AComponent == SubMenuImages)
        SubMenuImages = nullptr;
}

// -------------------------------------------------------------------- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(TComponent::Make<TMenuItem>(this))
{
    InstallMenuHooks();
    // The root item finds its menu through this field; GetParentMenu climbs up to it.
    FItems->Menu = this;
}

TMenu::~TMenu()
{
    Destroying();
    // Freeing the root frees the whole tree through the item destructor.
    delete FItems;
    FItems = nullptr;
}

void TMenu::SetImages(TImageList* Value)
{
    SetWatched(this, Images, Value);
    // A null source makes MenuChanged refresh every item, since each icon may come from Images.
    MenuChanged(nullptr, false);
}

namespace {

// Depth first, a parent before its sub-items; the first item the predicate accepts is returned.
template <class Pred> TMenuItem* FindIn(TMenuItem* item, const Pred& pred)
{
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (pred(child))
            return child;
        if (TMenuItem* found = FindIn(child, pred))
            return found;
    }
    return nullptr;
}

void UpdateAll(TMenuItem* item)
{
    for (int i = 0; i < item->Count(); ++i) {
        // Every item below the root is refreshed with Rebuild = false.
        item->Items(i)->MenuChanged(false);
        UpdateAll(item->Items(i));
    }
}

} // namespace

TMenuItem* TMenu::FindItem(int Value, TFindItemKind Kind) const
{
    // Short-cuts are compared whole, modifier bits included; fkHandle and any other kind find
    // nothing.
    switch (Kind) {
    case fkCommand:
        return FindIn(FItems, [Value](TMenuItem* i) { return i->Command() == Value; });
    case fkShortCut:
        return FindIn(FItems, [Value](TMenuItem* i) { return i->GetShortCut() == Value; });
    default:
        return nullptr;
    }
}

bool TMenu::IsShortCut(TMessage& Message)
{
    const TShortCut shortCut = ShortCutFromMessage(Message);
    // A message with no key byte is no short-cut.
    if ((shortCut & 0xFF) == 0)
        return false;
    TMenuItem* item = FindItem(shortCut, fkShortCut);
    if (!item)
        return false;
    // As when its menu opens: the parents first, then the item.
    std::vector<TMenuItem*> chain;
    // The chain runs from the item up to, but not including, the root, and is updated outermost
    // first.
    for (TMenuItem* i = item; i && i != FItems; i = i->GetParent())
        chain.push_back(i);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->InitiateAction();
    // A disabled item, or one inside a disabled menu, leaves the key alone.
    for (TMenuItem* i : chain)
        if (!i->GetEnabled())
            return false;
    item->Click();
    return true;
}

bool TMenu::DispatchCommand(WORD ACommand)
{
    TMenuItem* item = FindItem(ACommand, fkCommand);
    if (!item)
        return false;
    item->Click();
    return true;
}

void TMenu::ItemHovered(TMenuItem* Item)
{
    // The application's ShowLongHint hook is optional; without it nothing is shown.
    if (ApplicationHooks().ShowLongHint)
        ApplicationHooks().ShowLongHint(Item->GetHint());
}

void TMenu::GetChildren(TGetChildProc Proc, TComponent* Root)
{
    FItems->GetChildren(Proc, Root);
}

void TMenu::MenuChanged(TMenuItem* Source, bool Rebuild)
{
    // A change of the whole menu refreshes every item first; OnChange gets the source, nullptr
    // included.
    if (!Source)
        UpdateAll(FItems);
    if (OnChange)
        OnChange(this, Source, Rebuild);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Images)
        Images = nullptr;
}

// ---------------------------------------------------------------- TMainMenu

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

TMainMenu::~TMainMenu()
{
    // The bar is taken off the form only while the form still shows it. Bar is a QPointer, so a
    // bar already freed yields null, and deleting null does nothing.
    if (auto* form = qobject_cast<TFormBase*>(Owner);
        form && Bar && form->HandleAllocated() && form->MenuBarWidget() == Bar)
        form->SetMenuBarWidget(nullptr);
    delete Bar.data();
}

void TMainMenu::AttachTo(TFormBase* Form)
{
    // The bar needs the form's window. It is made once, as a widget inside the window rather than
    // a native menu bar, and refilled on every call.
    if (!Form || !Form->HandleAllocated())
        return;
    if (!Bar) {
        Bar = new QMenuBar();
        Bar->setNativeMenuBar(false);
        Bar->setObjectName(QString::fromStdString(Name));
    }
    FillBar();
    if (Form->MenuBarWidget() != Bar)
        Form->SetMenuBarWidget(Bar);
}

bool TMainMenu::OpenMenuOfHotkey(WideChar Key)
{
    if (!Bar || !Bar->isVisible())
        return false;
    const QChar wanted = QChar(Key).toUpper();
    for (QAction* action : Bar->actions()) {
        // Only visible, enabled entries that open a menu qualify; first is the index of the
        // hot-key character, negative when there is none.
        if (!action->isVisible() || !action->isEnabled() || !action->menu())
            continue;
        int first = -1;
        const QString text = StripHotkeyMarks(action->text(), nullptr, &first);
        if (first < 0 || text[first].toUpper() != wanted)
            continue;
        // Opens the menu and makes its first visible, enabled item that is not a line the current
        // one.
        Bar->setActiveAction(action);
        QMenu* menu = action->menu();
        for (QAction* item : menu->actions())
            if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
                menu->setActiveAction(item);
                break;
            }
        return true;
    }
    return false;
}

void TMainMenu::FillBar()
{
    if (!Bar)
        return;
    // The bar is emptied and then given each top-level item's action in order.
    for (QAction* action : Bar->actions())
        Bar->removeAction(action);
    for (int i = 0; i < FItems->Count(); ++i)
        Bar->addAction(FItems->Items(i)->QtAction());
}

void TMainMenu::RootChanged()
{
    FillBar();
}

// --------------------------------------------------------------- TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() = default;

QMenu* TPopupMenu::PopupWidget() const
{
    // The root's QMenu, made on first use.
    return FItems->EnsureSubMenu();
}

void TPopupMenu::DoPopup(TObject* Sender)
{
    if (OnPopup)
        OnPopup(Sender);
}

void TPopupMenu::Popup(int X, int Y)
{
    // OnPopup runs first so it can change the items; only top-level actions update here, while
    // deeper ones do when their sub-menus open.
    PopupPoint = TPoint(X, Y);
    DoPopup(this);
    for (int i = 0; i < FItems->Count(); ++i)
        FItems->Items(i)->InitiateAction();
    QMenu* menu = PopupWidget();
    const QList<QAction*> actions = menu->actions();
    // A menu with no visible entry is not shown.
    if (std::none_of(actions.begin(), actions.end(), [](QAction* a) { return a->isVisible(); }))
        return;
    QPoint at(X, Y);
    if (Alignment != paLeft) {
        const int width = menu->sizeHint().width();
        // paRight moves the menu left by its width and paCenter by half: with a width of 200 at X
        // = 500, the left edge goes to 300 or 400.
        at.rx() -= Alignment == paRight ? width : width / 2;
    }
    menu->popup(at);
}

// ------------------------------------------------------------------ helpers

TMenuItem* NewItem(const AnsiString& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, int HelpContext, const AnsiString& AName)
{
    // No owner and no parent: the setters refresh the action, but no menu is told until the item
    // is added.
    auto* item = new TMenuItem(nullptr);
    item->SetName(AName);
    item->SetCaption(ACaption);
    item->SetShortCut(AShortCut);
    item->SetChecked(AChecked);
    item->SetEnabled(AEnabled);
    item->OnClick = std::move(AOnClick);
    item->SetHelpContext(HelpContext);
    return item;
}

TMenuItem* NewLine()
{
    auto* item = new TMenuItem(nullptr);
    // The "-" caption makes IsLine true, so the action is drawn as a separator line.
    item->SetCaption(cLineCaption);
    return item;
}
