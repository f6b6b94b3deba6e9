/*
 * Items wraps the class library's list; for a virtual style, its texts come from OnData through
 * VirtualItem and its count from the 8-bit items. Replacing and moving are built from delete and
 * insert, carrying each item's object. DestroyWnd keeps the items, top row and selection when a
 * new window is to follow, and CreateWnd gives them back. Dispatch answers a virtual list's
 * LB_GETTEXT and LB_GETTEXTLEN itself, in the caller's character unit.
 */
#include "widgets/controls/UniListBox.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/List.h"

#include <cstring>

// ------------------------------------------------------- TUniListBoxStrings

TUniListBoxStrings::TUniListBoxStrings(TUniCustomListBox* AListBox)
    : TUniListControlStrings(AListBox, AListBox->TCustomListBox::GetItems(), ListBoxItemMessages),
      ListBox(AListBox)
{
}

WideString TUniListBoxStrings::Get(int Index) const
{
    // A virtual list's texts come from OnData, window or not.
    if (!ListBox->IsVirtual())
        return TUniListControlStrings::Get(Index);
    WideString data;
    // An index outside the count, or a missing handler, raises the list index error.
    if (!ListBox->VirtualItem(Index, data))
        Error(SListIndexError, Index);
    return data;
}

int TUniListBoxStrings::GetCount() const
{
    // A virtual list counts what the program says, window or not.
    return ListBox->IsVirtual() ? AnsiItems->Count() : TUniListControlStrings::GetCount();
}

void TUniListBoxStrings::Put(int Index, const WideString& S)
{
    // Deleting and inserting would lose the selection, so it is read first and set back last; the
    // object is taken off the old item and put on the new one.
    const int selected = ListBox->GetItemIndex();
    TObject* data = GetObject(Index);
    PutObject(Index, nullptr);
    Delete(Index);
    InsertObject(Index, S, nullptr);
    PutObject(Index, data);
    ListBox->SetItemIndex(selected);
}

void TUniListBoxStrings::Exchange(int Index1, int Index2)
{
    if (Index1 == Index2)
        return;
    BeginUpdate();
    // Put restores the index it found, so the selection is swapped here: with item 2 selected,
    // Exchange(2, 5) leaves 5 selected.
    const int selected = ListBox->GetItemIndex();
    const WideString text1 = Get(Index1);
    TObject* data1 = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, text1);
    PutObject(Index2, data1);
    // The selection follows the moved item.
    if (selected == Index1)
        ListBox->SetItemIndex(Index2);
    else if (selected == Index2)
        ListBox->SetItemIndex(Index1);
    EndUpdate();
}

void TUniListBoxStrings::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    BeginUpdate();
    const WideString text = Get(CurIndex);
    TObject* data = GetObject(CurIndex);
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    // NewIndex counts in the shortened list: Move(1, 3) on A B C D E gives A C D B E.
    InsertObject(NewIndex, text, data);
    EndUpdate();
}

// -------------------------------------------------------- TUniCustomListBox

TUniCustomListBox::TUniCustomListBox(TComponent* AOwner)
    : TUniWinWide<TCustomListBox>(AOwner), Items(new TUniListBoxStrings(this))
{
}

TUniCustomListBox::~TUniCustomListBox()
{
    delete Items;
}

void TUniCustomListBox::AddItem(const WideString& Item, TObject* AObject)
{
    Items->AddObject(Item, AObject);
}

void TUniCustomListBox::CopySelection(TCustomListBox* Destination)
{
    if (!Destination)
        return;
    if (GetMultiSelect()) {
        // Each selected item goes to Destination in order, wide and with its object; without
        // multi-select, only the item at ItemIndex is copied, if there is one.
        for (int i = 0; i < Items->GetCount(); ++i)
            if (Selected(i))
                WideListControl_AddItem(Destination, Items->Get(i), Items->GetObject(i));
    } else if (const int index = GetItemIndex(); index >= 0) {
        WideListControl_AddItem(Destination, Items->Get(index), Items->GetObject(index));
    }
}

void TUniCustomListBox::DestroyWnd()
{
    // Items are kept only when a new window will follow and there is something to keep: not for a
    // virtual list, an empty one or a list being destroyed.
    if (IsVirtual() || Items->GetCount() == 0 || (ComponentState & csDestroying)) {
        TCustomListBox::DestroyWnd();
        return;
    }
    const int top = GetTopIndex();
    const int index = GetItemIndex();
    Items->KeepWindowItems();
    TCustomListBox::DestroyWnd();
    SaveTopIndex = top;
    SaveItemIndex = index;
}

void TUniCustomListBox::CreateWnd()
{
    const bool kept = Items->Kept();
    // The saved values are read before the base CreateWnd; when nothing was kept, nothing is
    // restored.
    const int top = SaveTopIndex;
    const int index = SaveItemIndex;
    TCustomListBox::CreateWnd();
    if (!kept)
        return;
    Items->GiveItemsToWindow();
    SetTopIndex(top);
    SetItemIndex(index);
}

bool TUniCustomListBox::VirtualItem(int Index, WideString& Data)
{
    if (Index < 0 || Index >= GetCount())
        return false;
    // The wide handler wins over the class library's handler, whose 8-bit text is widened through
    // the code page.
    if (OnData) {
        OnData(this, Index, Data);
        return true;
    }
    if (TCustomListBox::OnData) {
        AnsiString ansi;
        TCustomListBox::OnData(this, Index, ansi);
        Data = AnsiToWide(ansi);
        return true;
    }
    return false;
}

void TUniCustomListBox::Dispatch(TMessage& Message)
{
    if (!IsVirtual() || (Message.Msg != LB_GETTEXT && Message.Msg != LB_GETTEXTLEN)) {
        TUniWinWide<TCustomListBox>::Dispatch(Message);
        return;
    }
    WideString data;
    if (!VirtualItem(int(Message.WParam), data)) {
        Message.Result = LB_ERR;
        return;
    }
    // The caller's unit: wide on a Unicode window, else the code page's.
    const bool wide = HandleAllocated() && IsWindowUnicode(WindowHandle());
    // LB_GETTEXT copies the text and its terminator; both messages return the length without the
    // terminator, so "abc" copies 4 units and returns 3.
    if (wide) {
        if (Message.Msg == LB_GETTEXT)
            std::memcpy(reinterpret_cast<char16_t*>(Message.LParam), data.c_str(),
                        (data.size() + 1) * sizeof(char16_t));
        Message.Result = LRESULT(data.size());
        return;
    }
    const AnsiString ansi = WideToAnsi(data);
    if (Message.Msg == LB_GETTEXT)
        std::memcpy(reinterpret_cast<char*>(Message.LParam), ansi.c_str(), ansi.size() + 1);
    Message.Result = LRESULT(ansi.size());
}
