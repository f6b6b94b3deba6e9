/*
 * Holds a list control's items in its window while it has one, using the message codes in
 * Messages, and otherwise in a TStringList made on first use; a virtual list reads items from
 * VirtualItem and VirtualCount and ignores writes. Each operation checks Virtual, then Windowed,
 * to pick the store. KeepWindowItems copies the window's items into the kept list while the window
 * exists, and GiveItemsToWindow moves a kept list into the window and frees it.
 */
#include "platform/gui/controls/WindowListStrings.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/windows/ListWindows.h"
#include "platform/rtl/Exceptions.h"

namespace {

constexpr const char* SInsertLineError = "Unable to insert a line";

} // namespace

void ListIndexError(int Index)
{
    throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

TWindowListStrings::TWindowListStrings(TCustomListControl* Control, const TListItemMessages& Messages)
    : Control(Control), Messages(Messages)
{
}

TWindowListStrings::~TWindowListStrings()
{
    delete KeptItems;
}

// Kept is const yet creates the list, so the first read of an empty windowless control makes an
// empty TStringList.
TStringList& TWindowListStrings::Kept() const
{
    if (!KeptItems)
        KeptItems = new TStringList();
    return *KeptItems;
}

LRESULT TWindowListStrings::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const
{
    return SendMessageA(Control->WindowHandle(), Msg, WParam, LParam);
}

AnsiString TWindowListStrings::Get(int Index) const
{
    if (Virtual())
        return VirtualItem(Index);
    if (Index < 0 || Index >= GetCount())
        Error(SListIndexError, Index);
    if (!Windowed())
        return Kept().Get(Index);
    // Asks for the length first and makes a buffer one longer for the terminating zero, then trims
    // to what the window says it copied: length 5 gives a 6-byte buffer, resized to 5; a negative
    // copy count gives an empty string.
    const LRESULT length = Send(Messages.GetTextLen, WPARAM(Index), 0);
    if (length < 0)
        Error(SListIndexError, Index);
    AnsiString text(size_t(length) + 1, '\0');
    const LRESULT copied = Send(Messages.GetText, WPARAM(Index), LPARAM(text.data()));
    text.resize(size_t(std::max<LRESULT>(copied, 0)));
    return text;
}

int TWindowListStrings::GetCount() const
{
    if (Virtual())
        return VirtualCount();
    if (!Windowed())
        return KeptItems ? KeptItems->Count() : 0;
    return int(Send(Messages.GetCount, 0, 0));
}

LPARAM TWindowListStrings::ItemData(int Index) const
{
    if (!Windowed())
        return Index >= 0 && Index < GetCount() ? LPARAM(Kept().GetObject(Index)) : 0;
    const LRESULT data = Send(Messages.GetItemData, WPARAM(Index), 0);
    // A window result of -1 is read as no data, so it comes back as 0.
    return data == -1 ? 0 : data;
}

void TWindowListStrings::SetItemData(int Index, LPARAM Data)
{
    if (!Windowed()) {
        if (Index >= 0 && Index < GetCount())
            Kept().PutObject(Index, reinterpret_cast<TObject*>(Data));
        return;
    }
    Send(Messages.SetItemData, WPARAM(Index), Data);
}

TObject* TWindowListStrings::GetObject(int Index) const
{
    if (Virtual())
        return nullptr;
    if (Index < 0 || Index >= GetCount())
        Error(SListIndexError, Index);
    return reinterpret_cast<TObject*>(ItemData(Index));
}

void TWindowListStrings::PutObject(int Index, TObject* AObject)
{
    if (Virtual())
        return;
    if (Index < 0 || Index >= GetCount())
        Error(SListIndexError, Index);
    SetItemData(Index, LPARAM(AObject));
}

void TWindowListStrings::Put(int Index, const AnsiString& S)
{
    if (Virtual())
        return;
    // Replacing an item keeps its data and the selection: the data is read and cleared, the string
    // is deleted and inserted again at the same index, then the data and the old ItemIndex are put
    // back.
    const int selected = Control->GetItemIndex();
    const LPARAM data = ItemData(Index);
    SetItemData(Index, 0);
    Delete(Index);
    InsertObject(Index, S, nullptr);
    SetItemData(Index, data);
    Control->SetItemIndex(selected);
}

int TWindowListStrings::Add(const AnsiString& S)
{
    if (Virtual())
        return -1;
    if (!Windowed()) {
        TStringList& kept = Kept();
        // In a sorted control the kept list stays in order by comparing the items' QString forms;
        // otherwise the string goes at the end.
        const int index =
            Control->IsSorted()
                ? SortedInsertIndex(
                      kept.Count(), [&kept](int i) { return AnsiToQString(kept.Get(i)); }, AnsiToQString(S))
                : kept.Count();
        kept.Insert(index, S);
        return index;
    }
    const LRESULT result = Send(Messages.AddString, 0, LPARAM(S.c_str()));
    // A negative reply from the window raises EOutOfResources instead of returning a bad index.
    if (result < 0)
        throw EOutOfResources(SInsertLineError);
    return int(result);
}

void TWindowListStrings::Insert(int Index, const AnsiString& S)
{
    if (Virtual())
        return;
    if (!Windowed()) {
        if (Index < 0 || Index > GetCount())
            Error(SListIndexError, Index);
        Kept().Insert(Index, S);
        return;
    }
    if (Send(Messages.InsertString, WPARAM(Index), LPARAM(S.c_str())) < 0)
        throw EOutOfResources(SInsertLineError);
}

void TWindowListStrings::Delete(int Index)
{
    if (Virtual())
        return;
    if (Index < 0 || Index >= GetCount())
        Error(SListIndexError, Index);
    if (!Windowed())
        Kept().Delete(Index);
    else
        Send(Messages.DeleteString, WPARAM(Index), 0);
}

void TWindowListStrings::Clear()
{
    if (Virtual())
        return;
    if (!Windowed()) {
        if (KeptItems)
            KeptItems->Clear();
        return;
    }
    Send(Messages.ResetContent, 0, 0);
}

int TWindowListStrings::IndexOf(const AnsiString& S) const
{
    if (Virtual())
        return -1;
    if (!Windowed())
        return KeptItems ? KeptItems->IndexOf(S) : -1;
    // A start index of -1 makes the window search the whole list.
    return int(Send(Messages.FindStringExact, WPARAM(-1), LPARAM(S.c_str())));
}

void TWindowListStrings::SetUpdateState(bool Updating)
{
    // Redraw is turned off while updating and back on at the end; without a window this does
    // nothing.
    if (Windowed())
        Send(WM_SETREDRAW, Updating ? 0 : 1, 0);
}

void TWindowListStrings::KeepWindowItems()
{
    if (!Windowed())
        return;
    // The new list is filled before the old one is replaced, while Get and GetObject still read
    // the window because Windowed is true.
    auto* kept = new TStringList();
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        kept->AddObject(Get(i), GetObject(i));
    delete KeptItems;
    KeptItems = kept;
}

void TWindowListStrings::GiveItemsToWindow()
{
    if (!Windowed() || !KeptItems)
        return;
    // Index -1 appends, so item i lands at index i only when the window started empty, and
    // SetItemData uses that i.
    TStringList* kept = KeptItems;
    KeptItems = nullptr;
    for (int i = 0; i < kept->Count(); ++i) {
        Send(Messages.InsertString, WPARAM(-1), LPARAM(kept->Get(i).c_str()));
        Send(Messages.SetItemData, WPARAM(i), LPARAM(kept->GetObject(i)));
    }
    delete kept;
}
