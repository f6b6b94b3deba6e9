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
#include "platform/gui/windows/ListMessages.h"

class QComboBox;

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
    virtual void Change();
    // A pick from the list: OnSelect, else Change.
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    WideString ItemText(int Index) override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void Dispatch(TMessage& Message) override;
    void CNCommand(TMessage& Message) override;
    // WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT of a drop-down list before
    // its window exists: the text follows the chosen item.
    void ListTextWithoutWindow(const TMessage& Message);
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
