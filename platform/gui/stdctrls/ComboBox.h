#pragma once
// The system's "COMBOBOX" window (a Qt combo box answering the CB_ messages,
// with its edit line for the drop-down and simple styles, telling its
// parent about changes with CBN_ notifications) and the class library's
// combo box on it: 8-bit Items with objects, ItemIndex, Text, sorted
// lists, owner-drawn items. OnChange runs when the user edits the text or
// picks an item (OnSelect first, when set, for a pick); setting ItemIndex
// or Text from code runs neither, as on Windows.
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/controls/ListControl.h"
#include "platform/gui/controls/WindowListStrings.h"

class QComboBox;

// Messages.
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr LRESULT CB_OKAY = 0;
constexpr LRESULT CB_ERR = -1;
// Notifications.
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;
// Styles.
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

// Registers "COMBOBOX" once.
void RegisterComboBoxClass();

class TCustomComboBox;

class TComboBoxStrings : public TWindowListStrings {
    Q_OBJECT
public:
    explicit TComboBoxStrings(TCustomComboBox* ComboBox);
    // Keeps the text of a drop-down combo, as the class library does.
    void Clear() override;

private:
    TCustomComboBox* ComboBox;
};

class TCustomComboBox : public TCustomListControl {
    Q_OBJECT
public:
    enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
    Q_ENUM(TComboBoxStyle)

private:
    Q_PROPERTY(TComboBoxStyle Style READ GetStyle WRITE SetStyle)
    Q_PROPERTY(TStrings* Items READ GetItems WRITE SetItems)
    Q_PROPERTY(int ItemIndex READ GetItemIndex WRITE SetItemIndex)
    Q_PROPERTY(std::string Text READ GetText WRITE SetText)
    Q_PROPERTY(bool Sorted READ GetSorted WRITE SetSorted)
    Q_PROPERTY(int DropDownCount READ GetDropDownCount WRITE SetDropDownCount)
    Q_PROPERTY(int MaxLength READ GetMaxLength WRITE SetMaxLength)
    Q_PROPERTY(int ItemHeight READ GetItemHeight WRITE SetItemHeight)
    Q_PROPERTY(GuiTypes::TEditCharCase CharCase READ GetCharCase WRITE SetCharCase)
    Q_PROPERTY(bool AutoComplete MEMBER AutoComplete)
    Q_PROPERTY(bool AutoDropDown MEMBER AutoDropDown)
    Q_PROPERTY(bool AutoCloseUp MEMBER AutoCloseUp)

public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TComboBoxStyle GetStyle() const { return Style; }
    void SetStyle(TComboBoxStyle Value);
    TStrings* GetItems() const { return Items; }
    void SetItems(TStrings* Value);
    int GetItemIndex() override;
    // Selects the item (-1: none) and shows its text; no OnChange.
    void SetItemIndex(int Value) override;
    bool GetSorted() const { return Sorted; }
    bool IsSorted() const override { return Sorted; }
    void SetSorted(bool Value);
    int GetDropDownCount() const { return DropDownCount; }
    void SetDropDownCount(int Value);
    int GetMaxLength() const { return MaxLength; }
    void SetMaxLength(int Value);
    int GetItemHeight();
    void SetItemHeight(int Value);
    TEditCharCase GetCharCase() const { return CharCase; }
    void SetCharCase(TEditCharCase Value);
    bool GetDroppedDown();
    bool GetAutoComplete() const { return AutoComplete; }
    bool GetAutoDropDown() const { return AutoDropDown; }
    void SetDroppedDown(bool Value);

    // The selection of the edit line (positions in characters of the text).
    int GetSelStart();
    void SetSelStart(int Value);
    int GetSelLength();
    void SetSelLength(int Value);
    AnsiString GetSelText();
    void SetSelText(const AnsiString& Value);
    void SelectAll();
    void Clear() override;
    void AddItem(const AnsiString& Item, TObject* AObject) override;
    // The window the edit line belongs to (the combo's own here).
    HWND EditHandle() { return Handle(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& Message) override;
    virtual void Change();
    // A pick from the list: OnSelect, else Change.
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    WideString ItemText(int Index) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void CNCommand(TMessage& Message);
    bool HasEdit() const { return Style == csDropDown || Style == csSimple; }
    QComboBox* ComboWidget() const;

    TComboBoxStrings* Items;
    int SaveItemIndex = -1;

private:
    friend class TComboBoxStrings;
    TComboBoxStyle Style = csDropDown;
    bool Sorted = false;
    int DropDownCount = 8;
    int MaxLength = 0;
    TEditCharCase CharCase = ecNormal;
    bool AutoComplete = true;
    bool AutoDropDown = false;
    bool AutoCloseUp = false;
};

using TComboBoxStyle = TCustomComboBox::TComboBoxStyle;
inline constexpr TComboBoxStyle csDropDown = TCustomComboBox::csDropDown,
                                csSimple = TCustomComboBox::csSimple,
                                csDropDownList = TCustomComboBox::csDropDownList,
                                csOwnerDrawFixed = TCustomComboBox::csOwnerDrawFixed,
                                csOwnerDrawVariable = TCustomComboBox::csOwnerDrawVariable;

class TComboBox : public TCustomComboBox {
    Q_OBJECT
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};
