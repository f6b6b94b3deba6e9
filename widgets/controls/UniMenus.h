#pragma once
// Menu items, main menus and pop-up menus with wide captions and hints. The
// class library keeps an 8-bit caption and may move hot-key marks in it; the
// wide caption follows those marks and is what the menu shows, followed by a
// TAB and the wide short-cut text. Short-cut texts come from the keyboard
// driver's key names, both ways.
#include "platform/gui/menus/Menus.h"
#include "platform/rtl/Types.h"
#include "widgets/core/UniTypes.h"

class TUniMenuItem : public TMenuItem {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniMenuItem(TComponent* AOwner) : TMenuItem(AOwner) {}

    // Reading makes the wide caption's hot-key marks follow the 8-bit one;
    // raises EUniInternalError when they cannot.
    WideString GetCaption();
    void SetCaption(const WideString& Value);
    WideString GetHint();
    void SetHint(const WideString& Value);
    bool IsCaptionStored();
    bool IsHintStored();
    using TMenuItem::SetCaption;
    using TMenuItem::SetHint;

    // The first sub-item whose caption without hot-key marks is ACaption's
    // (without case), or nullptr.
    TMenuItem* Find(const WideString& ACaption);
    // Writes the wide caption (and the short-cut text) into the menu when it
    // differs from what the menu shows.
    void UpdateMenuString(TMenu* ParentMenu);

    WideString MenuText() const override;
    void MenuChanged(bool Rebuild) override;
    void InitiateAction() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    TMenuActionLink* CreateActionLink() override;
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;

    bool SuppressMenuChanged = false;
    WideString WideCaptionText;
    WideString WideHintText;
    HKL LastKeyboardLayout = 0;
    // How often the menu string was written (a change the menu shows).
    int MenuStringWrites = 0;
    // How often the menu string was compared and written if needed.
    int MenuStringUpdates = 0;
};

class TUniMainMenu : public TMainMenu {
    Q_OBJECT
public:
    explicit TUniMainMenu(TComponent* AOwner) : TMainMenu(AOwner) {}
    // Menu strings are written once, at the outer EndUpdate.
    void BeginUpdate() { ++UpdateDepth; }
    void EndUpdate();
    void ItemHovered(TMenuItem* Item) override;
    int UpdateDepth = 0;

protected:
    void MenuChanged(TMenuItem* Source, bool Rebuild) override;
};

class TUniPopupMenu : public TPopupMenu {
    Q_OBJECT
public:
    explicit TUniPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {}
    void ItemHovered(TMenuItem* Item) override;

protected:
    void MenuChanged(TMenuItem* Source, bool Rebuild) override;
};

// Walks an item and its sub-items (sub-items first, last to first) writing
// the menu strings of every Unicode item.
void UpdateMenuStrings(TMenuItem* Item, TMenu* ParentMenu);

TMenuItem* WideNewSubMenu(const WideString& ACaption, int HelpContext, const AnsiString& AName,
                          const std::vector<TMenuItem*>& Items, bool AEnabled = true);
TMenuItem* WideNewItem(const WideString& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled,
                       TNotifyEvent AOnClick, int HelpContext, const AnsiString& AName);
TShortCut MessageToShortCut(const TMessage& Msg);
WideString WideShortCutToText(TShortCut ShortCut);
TShortCut WideTextToShortCut(const WideString& Text);
WideString WideGetHotkey(const WideString& Caption);
WideString WideStripHotkey(const WideString& Caption);
bool WideSameCaption(const WideString& Text1, const WideString& Text2);
WideString WideGetMenuItemCaption(TMenuItem* Item);
WideString WideGetMenuItemHint(TMenuItem* Item);
bool MenuItemHasBitmap(TMenuItem* Item);
// Right-to-left locales only; this program runs left to right, so nothing happens.
void FixMenuBiDiProblem(TMenu* Menu);
// Far-east locales write a hot key as "(&X)" behind the caption; set from
// the runtime's locale (false for the code pages of the West).
extern bool UniFarEastLocale;
