#pragma once
// The combo box with a Unicode "COMBOBOX" window: wide Text, wide Items kept
// across a new window (with the selected index and the text), wide
// selection, and the wide key searches: auto-search in the drop-down list
// styles (the letters typed within 1250 ms of each other select the first
// item they begin), auto-complete in the drop-down and simple styles (the
// text typed at the end is completed with the rest of the first item it
// begins, that rest selected). The logic lives in free operations on the
// class library's combo box so that other combo-based controls use it too.
#include "platform/gui/stdctrls/ComboBox.h"
#include "widgets/controls/UniListStrings.h"
#include "widgets/controls/UniWide.h"

#include <cstdint>
#include <functional>

// A combo box that searches its items itself (in place of the window's
// prefix search): the first item from after StartPos (-1: the top) that
// begins with Value, or -1.
class IUniComboSearch {
public:
    virtual ~IUniComboSearch() = default;
    virtual int FindString(const WideString& Value, int StartPos) = 0;
};

class TUniComboBoxStrings : public TUniListControlStrings {
    Q_OBJECT
public:
    explicit TUniComboBoxStrings(TCustomComboBox* AComboBox);
    // Keeps the wide text of the edit line.
    void Clear() override;

    TCustomComboBox* ComboBox;
};

// Milliseconds of a monotonic clock; tests put their own clock here.
extern std::function<int64_t()> UniCombo_TickCount;
// How long typed letters count as one auto-search.
inline constexpr int64_t UniComboAutoSearchDelay = 1250;

// The selection of the edit line (the class library's SelStart and
// SelLength count wide characters already); empty for the list styles.
WideString UniCombo_GetSelText(TCustomComboBox* Combo, TUniStrings* Items);
// Replaces the selection of the edit line (drop-down and simple styles).
void UniCombo_SetSelText(TCustomComboBox* Combo, const WideString& Value);
// The first item from after StartPos (-1: the top) that begins with Text,
// compared without case; with UniqueMatchOnly only an item no other begins
// with Text; -1 when none.
int UniCombo_FindItem(TCustomComboBox* Combo, const WideString& Text, int StartPos, bool UniqueMatchOnly);
// Selects the item Text begins and shows it (Text as typed followed by the
// rest of the item, that rest selected, when PreserveDataEntryCase); Click
// and Change when the choice changed. False when no item fits.
bool UniCombo_SelectItem(TCustomComboBox* Combo, TUniStrings* Items, const WideString& Text,
                         bool UniqueMatchOnly, bool PreserveDataEntryCase);
// The drop-down list styles' search on a WM_CHAR; the character becomes 0
// when it selected an item.
void UniCombo_AutoSearchKeyPress(TCustomComboBox* Combo, TUniStrings* Items, TMessage& Message,
                                 WideString& FilterText, int64_t& LastKeyTime);
// The drop-down and simple styles' completion on a WM_CHAR; the character
// becomes 0 when it completed. Raises EUniInternalError for other styles.
void UniCombo_AutoCompleteKeyPress(TCustomComboBox* Combo, TUniStrings* Items, TMessage& Message,
                                   bool UniqueMatchOnly, bool PreserveDataEntryCase);
// Opens the list keeping the text and its selection.
void UniCombo_DropDown_PreserveSelection(TCustomComboBox* Combo);

class TUniCustomComboBox : public TUniWinWide<TCustomComboBox>, public IWideCustomListControl {
    Q_OBJECT
    Q_PROPERTY(std::u16string Text READ GetText WRITE SetText)
    Q_PROPERTY(TUniStrings* Items READ GetItems WRITE SetItems)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomComboBox(TComponent* AOwner);
    ~TUniCustomComboBox() override;

    WideString GetText() { return UniControl_GetText(this); }
    void SetText(const WideString& Value) { UniControl_SetText(this, Value); }
    TUniStrings* GetItems() const { return Items; }
    virtual void SetItems(TUniStrings* Value) { Items->Assign(Value); }
    WideString GetSelText() { return UniCombo_GetSelText(this, Items); }
    void SetSelText(const WideString& Value) { UniCombo_SetSelText(this, Value); }
    void AddItem(const WideString& Item, TObject* AObject) override;
    using TCustomComboBox::AddItem;
    void CopySelection(TCustomListControl* Destination);

protected:
    friend bool UniCombo_SelectItem(TCustomComboBox*, TUniStrings*, const WideString&, bool, bool);
    WideString UnicodeSubClass() const override { return u"COMBOBOX"; }
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& Message) override;
    void CNCommand(TMessage& Message) override;
    WideString ItemText(int Index) override { return Items->Get(Index); }
    // The edit line's characters: completion.
    virtual void DoEditCharMsg(TMessage& Message);
    virtual bool GetAutoComplete_UniqueMatchOnly() { return false; }
    virtual bool GetAutoComplete_PreserveDataEntryCase() { return true; }

    TUniComboBoxStrings* Items;
    WideString FilterText;
    int64_t LastKeyTime = 0;
};

class TUniComboBox : public TUniCustomComboBox {
    Q_OBJECT
public:
    explicit TUniComboBox(TComponent* AOwner) : TUniCustomComboBox(AOwner) {}
};
