#pragma once
// The list box with a Unicode "LISTBOX" window: wide Items (replacing,
// exchanging and moving items keep each item's object and the selection),
// items, top row and selection kept across a new window, wide drawing of
// items, and a wide OnData for the virtual styles.
#include "platform/gui/stdctrls/ListBox.h"
#include "widgets/controls/UniListStrings.h"
#include "widgets/controls/UniWide.h"

class TUniCustomListBox;

using TUniLBGetDataEvent = std::function<void(TWinControl* Control, int Index, WideString& Data)>;

class TUniListBoxStrings : public TUniListControlStrings {
    Q_OBJECT
public:
    explicit TUniListBoxStrings(TUniCustomListBox* AListBox);

    TUniCustomListBox* GetListBox() const { return ListBox; }
    WideString Get(int Index) const override;
    int GetCount() const override;
    // Keeps the selected index and the item's object.
    void Put(int Index, const WideString& S) override;
    void Exchange(int Index1, int Index2) override;
    void Move(int CurIndex, int NewIndex) override;

private:
    TUniCustomListBox* ListBox;
};

class TUniCustomListBox : public TUniWinWide<TCustomListBox>, public IWideCustomListControl {
    Q_OBJECT
    Q_PROPERTY(TUniStrings* Items READ GetItems WRITE SetItems)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCustomListBox(TComponent* AOwner);
    ~TUniCustomListBox() override;

    TUniStrings* GetItems() const { return Items; }
    void SetItems(TUniStrings* Value) { Items->Assign(Value); }
    void AddItem(const WideString& Item, TObject* AObject) override;
    using TCustomListBox::AddItem;
    void CopySelection(TCustomListBox* Destination) override;

    // The text of a virtual list's item.
    TUniLBGetDataEvent OnData;

protected:
    friend class TUniListBoxStrings;
    WideString UnicodeSubClass() const override { return u"LISTBOX"; }
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage& Message) override;
    WideString ItemText(int Index) override { return Items->Get(Index); }
    // A virtual list's item (wide OnData, else the class library's widened);
    // false without a handler or outside the count.
    bool VirtualItem(int Index, WideString& Data);

    TUniListBoxStrings* Items;
};

class TUniListBox : public TUniCustomListBox {
    Q_OBJECT
public:
    explicit TUniListBox(TComponent* AOwner) : TUniCustomListBox(AOwner) {}
};
