#pragma once
// Menus: TMenuItem, the main menu of a form (a Qt menu bar) and pop-up menus,
// with the class library's 8-bit captions and hints, check and radio items,
// short-cuts and their texts. Each item is a QAction (with a QMenu when it
// has sub-items); the text Qt shows is the caption, a TAB and the short-cut
// text, so that Qt draws the short-cut column but never acts on the key
// itself: short-cuts reach the items through the form (IsShortCut), as in
// the class library.
#include "platform/gui/controls/Control.h"
#include "platform/gui/controls/ShortCuts.h"
#include "platform/gui/graphics/HotKeys.h"
#include "platform/gui/graphics/ImageList.h"

#include <QMenuBar>
#include <QPointer>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TMenu;
class TMenuActionLink;
class TFormBase;

// "Ctrl+N", "Shift+Ctrl+Alt+F4", "Del"; empty for no short-cut.
AnsiString ShortCutToText(TShortCut ShortCut);
// The reverse, without case; 0 when the text names no key.
TShortCut TextToShortCut(const AnsiString& Text);
// The caption of a separator item.
inline constexpr const char* cLineCaption = "-";

class TMenuItem : public TComponent {
    Q_OBJECT
public:
    enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
    Q_ENUM(TMenuBreak)
    enum TMenuItemAutoFlag { maAutomatic, maManual, maParent };
    Q_ENUM(TMenuItemAutoFlag)

private:
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ GetChecked WRITE SetChecked)
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(bool Visible READ GetVisible WRITE SetVisible)
    Q_PROPERTY(bool RadioItem READ GetRadioItem WRITE SetRadioItem)
    Q_PROPERTY(int GroupIndex READ GetGroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool AutoCheck READ GetAutoCheck WRITE SetAutoCheck)
    Q_PROPERTY(int ShortCut READ GetShortCut WRITE SetShortCut)
    Q_PROPERTY(std::string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(int ImageIndex READ GetImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Default READ GetDefault WRITE SetDefault)
    Q_PROPERTY(int HelpContext READ GetHelpContext WRITE SetHelpContext)
    Q_PROPERTY(TMenuBreak Break READ GetBreak WRITE SetBreak)
    Q_PROPERTY(TComponent* Action READ GetAction WRITE SetAction)
    Q_PROPERTY(TImageList* SubMenuImages READ GetSubMenuImages WRITE SetSubMenuImages)
    // Values a designer writes; kept, without effect here.
    Q_PROPERTY(TMenuItemAutoFlag AutoHotkeys MEMBER AutoHotkeys)
    Q_PROPERTY(TMenuItemAutoFlag AutoLineReduction MEMBER AutoLineReduction)

public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    AnsiString GetCaption() const { return Caption; }
    void SetCaption(const AnsiString& Value);
    bool GetChecked() const { return Checked; }
    // Checking a radio item unchecks the other radio items of its group
    // among its siblings.
    void SetChecked(bool Value);
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool Value);
    bool GetVisible() const { return Visible; }
    void SetVisible(bool Value);
    bool GetRadioItem() const { return RadioItem; }
    void SetRadioItem(bool Value);
    int GetGroupIndex() const { return GroupIndex; }
    void SetGroupIndex(int Value);
    bool GetAutoCheck() const { return AutoCheck; }
    void SetAutoCheck(bool Value);
    TShortCut GetShortCut() const { return FShortCut; }
    void SetShortCut(int Value);
    AnsiString GetHint() const { return Hint; }
    void SetHint(const AnsiString& Value);
    int GetImageIndex() const { return ImageIndex; }
    void SetImageIndex(int Value);
    bool GetDefault() const { return Default; }
    void SetDefault(bool Value);
    int GetHelpContext() const { return HelpContext; }
    void SetHelpContext(int Value) { HelpContext = Value; }
    TMenuBreak GetBreak() const { return Break; }
    void SetBreak(TMenuBreak Value) { Break = Value; }
    TImageList* GetSubMenuImages() const { return SubMenuImages; }
    void SetSubMenuImages(TImageList* Value);
    TComponent* GetAction() const;
    void SetAction(TComponent* Value);
    TMenuActionLink* ActionLink = nullptr;

    // Sub-items.
    int Count() const { return int(ItemList.size()); }
    TMenuItem* Items(int Index) const;
    void Add(TMenuItem* Item);
    void Insert(int Index, TMenuItem* Item);
    // Takes the item out (it is not freed).
    void Delete(int Index);
    void Remove(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();
    int IndexOf(const TMenuItem* Item) const;
    // The first sub-item whose caption without "&" marks is ACaption's
    // (compared without case); nullptr when none.
    TMenuItem* Find(const AnsiString& ACaption) const;
    TMenuItem* GetParent() const { return Parent; }
    // The menu the item belongs to (through its parents).
    TMenu* GetParentMenu() const;
    int GetMenuIndex() const;
    void SetMenuIndex(int Value);
    bool IsLine() const { return Caption == cLineCaption; }
    // A number unique among all items, as the menu's command identifier.
    WORD Command() const { return FCommand; }

    // Runs AutoCheck, then OnClick, else the linked action (only when enabled).
    virtual void Click();
    // Lets the linked action (and those of the sub-items) update first.
    virtual void InitiateAction();
    TNotifyEvent OnClick;

    // The text the menu shows for the caption, "&" marks kept; the Unicode
    // layer gives its wide caption here.
    virtual WideString MenuText() const;
    // Shows a change of caption, state or short-cut (Rebuild: the sub-items
    // changed too) and tells the menu.
    virtual void MenuChanged(bool Rebuild);
    // Takes the linked action's values (CheckDefaults: only where defaults).
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    virtual TMenuActionLink* CreateActionLink();

    // The Qt objects: the item's action, and the menu of its sub-items.
    QAction* QtAction() const { return FAction; }
    QMenu* SubMenu() const { return FSubMenu; }
    // Makes the Qt menu of the sub-items (also when there are none yet).
    QMenu* EnsureSubMenu();

    // Layouts.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void Loaded() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TMenuItem);
    // The item's own action and its place in the parent's Qt menu.
    void UpdateQtAction();
    void RebuildSubMenu();

private:
    friend class TMenu;
    void Triggered();
    void Hovered();
    void SubMenuAboutToShow();
    void TurnSiblingsOff();
    void AttachTo(TMenuItem* NewParent, int Index);
    TImageList* ImagesForIcon() const;

    AnsiString Caption;
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
    bool RadioItem = false;
    int GroupIndex = 0;
    bool AutoCheck = false;
    TShortCut FShortCut = 0;
    AnsiString Hint;
    int ImageIndex = -1;
    bool Default = false;
    int HelpContext = 0;
    TMenuBreak Break = mbNone;
    TMenuItemAutoFlag AutoHotkeys = maParent;
    TMenuItemAutoFlag AutoLineReduction = maParent;
    TImageList* SubMenuImages = nullptr;
    TMenuItem* Parent = nullptr;
    TMenu* Menu = nullptr;
    std::vector<TMenuItem*> ItemList;
    QAction* FAction = nullptr;
    QMenu* FSubMenu = nullptr;
    WORD FCommand = 0;
    bool Updating = false;
};

using TMenuBreak = TMenuItem::TMenuBreak;
using TMenuItemAutoFlag = TMenuItem::TMenuItemAutoFlag;

enum TFindItemKind { fkCommand, fkHandle, fkShortCut };
using TMenuChangeEvent = std::function<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;

class TMenu : public TComponent {
    Q_OBJECT
    Q_PROPERTY(TImageList* Images READ GetImages WRITE SetImages)
    // Values a designer writes; kept, without effect here.
    Q_PROPERTY(bool OwnerDraw MEMBER OwnerDraw)
    Q_PROPERTY(TMenuItem::TMenuItemAutoFlag AutoHotkeys MEMBER AutoHotkeys)
    Q_PROPERTY(TMenuItem::TMenuItemAutoFlag AutoLineReduction MEMBER AutoLineReduction)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;

    // The root item; the menu's items are its sub-items.
    TMenuItem* Items() const { return FItems; }
    TImageList* GetImages() const { return Images; }
    void SetImages(TImageList* Value);

    TMenuItem* FindItem(int Value, TFindItemKind Kind) const;
    // Clicks the item whose short-cut the key message is; true when the key
    // belongs to an item (also a disabled one, which then does nothing).
    virtual bool IsShortCut(TMessage& Message);
    // Clicks the item of a command identifier; false when none has it.
    bool DispatchCommand(WORD ACommand);
    // The pointer rests on an item: the application shows its long hint.
    virtual void ItemHovered(TMenuItem* Item);
    TMenuChangeEvent OnChange;

    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

protected:
    friend class TMenuItem;
    // A change of an item (nullptr: of the menu as a whole).
    virtual void MenuChanged(TMenuItem* Source, bool Rebuild);
    // The root item's sub-items changed: the bar or pop-up shows them anew.
    virtual void RootChanged() {}
    NOTIFIED_OF_REMOVALS_ONLY(TMenu);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TMenuItem* FItems;
    TImageList* Images = nullptr;
    bool OwnerDraw = false;
    TMenuItem::TMenuItemAutoFlag AutoHotkeys = TMenuItem::maAutomatic;
    TMenuItem::TMenuItemAutoFlag AutoLineReduction = TMenuItem::maAutomatic;
};

// The menu bar of a form (the form's Menu).
class TMainMenu : public TMenu {
    Q_OBJECT
    // Kept for layouts; menus are not merged here.
    Q_PROPERTY(bool AutoMerge MEMBER AutoMerge)
public:
    explicit TMainMenu(TComponent* AOwner);
    ~TMainMenu() override;

    // The Qt menu bar (made when the menu goes onto a form's window).
    QMenuBar* MenuBar() const { return Bar; }
    // Puts the bar on the form's window (again, after the window was made anew).
    void AttachTo(TFormBase* Form);
    // Opens the bar's menu whose hot key is `Key` (compared without case),
    // its first item the current one, as Alt and the letter do; false when
    // no shown menu has it.
    bool OpenMenuOfHotkey(WideChar Key);

protected:
    void RootChanged() override;

private:
    void FillBar();
    QPointer<QMenuBar> Bar;
    bool AutoMerge = false;
};

enum TPopupAlignment { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
    Q_OBJECT
    Q_PROPERTY(bool AutoPopup READ GetAutoPopup WRITE SetAutoPopup)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    bool GetAutoPopup() const { return AutoPopup; }
    void SetAutoPopup(bool Value) { AutoPopup = Value; }
    // Runs OnPopup, lets the items' actions update, and shows the menu at a
    // screen point. It returns at once; a chosen item is clicked later.
    virtual void Popup(int X, int Y);
    // The control the menu was last shown for (set by right-clicks).
    TComponent* PopupComponent = nullptr;
    TPoint PopupPoint;
    TPopupAlignment Alignment = paLeft;
    TNotifyEvent OnPopup;
    // The Qt menu shown.
    QMenu* PopupWidget() const;

protected:
    virtual void DoPopup(TObject* Sender);

private:
    bool AutoPopup = true;
};

// Makes an item owned by nobody (NewItem of the class library).
TMenuItem* NewItem(const AnsiString& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                   TNotifyEvent AOnClick, int HelpContext, const AnsiString& AName);
TMenuItem* NewLine();

// One window of an MDI frame as its window menu lists it.
struct TWindowListEntry {
    // The window's caption as its window holds it, whole.
    WideString Caption;
    // The active child is the one checked.
    bool Active = false;
    // Brings the window forward and gives it the focus.
    std::function<void()> Activate;
};
// The windows a menu item lists when it drops down: the children of the MDI
// frame whose window menu it is, in the order they were made; none for any
// other item. Installed by the forms.
extern std::function<std::vector<TWindowListEntry>(TMenuItem* Item)> WindowListHook;
