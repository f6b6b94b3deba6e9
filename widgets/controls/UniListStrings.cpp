/*
 * Sends each item operation of a list control's wide strings to one of three places: the wide item
 * messages of a Unicode window, the class library's 8-bit items when the window is not Unicode, or
 * a wide list kept here while no window exists. KeptItems makes that list when first needed, but
 * GetCount, Clear and IndexOf only test SaveItems and make nothing. KeepWindowItems copies the
 * window's texts and objects into a new kept list and empties the window. GiveItemsToWindow hands
 * that list to the next window and drops it, so Kept() is false again.
 */
#include "widgets/controls/UniListStrings.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/List.h"

namespace {

constexpr const char* SInsertLineError = "Unable to insert a line";

} // namespace

TUniListControlStrings::TUniListControlStrings(TCustomListControl* AControl, TStrings* AAnsiItems,
                                               const TListItemMessages& AMessages)
    : Control(AControl), AnsiItems(AAnsiItems), Messages(AMessages)
{
}

TUniListControlStrings::~TUniListControlStrings() = default;

bool TUniListControlStrings::UnicodeWindow() const
{
    // HandleAllocated is tested first, so WindowHandle is only asked for while a window exists.
    return Control->HandleAllocated() && IsWindowUnicode(Control->WindowHandle());
}

LRESULT TUniListControlStrings::SendW(UINT Msg, WPARAM WParam, LPARAM LParam) const
{
    return SendMessageW(Control->WindowHandle(), Msg, WParam, LParam);
}

TUniStringList& TUniListControlStrings::KeptItems() const
{
    // A const getter can make the list because SaveItems is mutable; the list stays until
    // GiveItemsToWindow moves it out.
    if (!SaveItems)
        SaveItems = std::make_unique<TUniStringList>();
    return *SaveItems;
}

WideString TUniListControlStrings::Get(int Index) const
{
    if (!Control->HandleAllocated())
        return KeptItems().Get(Index);
    if (!UnicodeWindow())
        return AnsiToWide(AnsiItems->Get(Index));
    // The answer leaves out the terminating zero, so the buffer gets one more: a length of 5 makes
    // a 6-character buffer.
    const LRESULT length = SendW(Messages.GetTextLen, WPARAM(Index), 0);
    // The window's error answer and any negative length both go to Error with Index.
    if (length == Messages.Err || length < 0)
        Error(SListIndexError, Index);
    WideString text(size_t(length) + 1, u'\0');
    SendW(Messages.GetText, WPARAM(Index), LPARAM(text.data()));
    // Up to the terminating zero.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

int TUniListControlStrings::GetCount() const
{
    // Without a window and with nothing kept the count is 0.
    if (!Control->HandleAllocated())
        return SaveItems ? SaveItems->GetCount() : 0;
    // With a window the count always comes from the 8-bit items, whether the window is Unicode or
    // not.
    return AnsiItems->Count();
}

TObject* TUniListControlStrings::GetObject(int Index) const
{
    // Objects carry no text, so they never go through the wide messages.
    return Control->HandleAllocated() ? AnsiItems->GetObject(Index) : KeptItems().GetObject(Index);
}

void TUniListControlStrings::PutObject(int Index, TObject* AObject)
{
    if (Control->HandleAllocated())
        AnsiItems->PutObject(Index, AObject);
    else
        KeptItems().PutObject(Index, AObject);
}

int TUniListControlStrings::AddOrInsert(UINT Msg, int Index, const WideString& S)
{
    const LRESULT result = SendW(Msg, WPARAM(Index), LPARAM(S.c_str()));
    // A negative answer from the add or insert message becomes EOutOfResources; any other answer
    // is the new item's index.
    if (result < 0)
        throw EOutOfResources(SInsertLineError);
    return int(result);
}

int TUniListControlStrings::Add(const WideString& S)
{
    if (!Control->HandleAllocated())
        return KeptItems().Add(S);
    if (!UnicodeWindow())
        return AnsiItems->Add(WideToAnsi(S));
    // The index the window answers is returned, and it need not be the last one.
    return AddOrInsert(Messages.AddString, 0, S);
}

void TUniListControlStrings::Insert(int Index, const WideString& S)
{
    if (!Control->HandleAllocated())
        KeptItems().Insert(Index, S);
    else if (!UnicodeWindow())
        AnsiItems->Insert(Index, WideToAnsi(S));
    else
        AddOrInsert(Messages.InsertString, Index, S);
}

void TUniListControlStrings::Delete(int Index)
{
    if (Control->HandleAllocated())
        AnsiItems->Delete(Index);
    else
        KeptItems().Delete(Index);
}

void TUniListControlStrings::Clear()
{
    if (Control->HandleAllocated())
        AnsiItems->Clear();
    else if (SaveItems)
        SaveItems->Clear();
}

int TUniListControlStrings::IndexOf(const WideString& S) const
{
    if (!Control->HandleAllocated())
        return SaveItems ? SaveItems->IndexOf(S) : -1;
    if (!UnicodeWindow())
        return AnsiItems->IndexOf(WideToAnsi(S));
    // A start index of -1 searches the whole list from the first item; any negative answer becomes
    // -1.
    const LRESULT found = SendW(Messages.FindStringExact, WPARAM(-1), LPARAM(S.c_str()));
    return found < 0 ? -1 : int(found);
}

void TUniListControlStrings::SetUpdateState(bool Updating)
{
    // The update state always goes to the 8-bit items, even while the items are kept here.
    if (Updating)
        AnsiItems->BeginUpdate();
    else
        AnsiItems->EndUpdate();
}

void TUniListControlStrings::KeepWindowItems()
{
    // With no window, or a window with no items, nothing is kept and SaveItems stays as it was.
    if (!Control->HandleAllocated() || AnsiItems->Count() == 0)
        return;
    auto kept = std::make_unique<TUniStringList>();
    // Get reads each text from the window, which gives wide text when the window is Unicode; the
    // objects come from the 8-bit items.
    for (int i = 0; i < AnsiItems->Count(); ++i)
        kept->AddObject(Get(i), AnsiItems->GetObject(i));
    AnsiItems->Clear();
    // SaveItems is set only after the window is emptied, so a throw while reading or clearing
    // leaves the old kept list in place.
    SaveItems = std::move(kept);
}

void TUniListControlStrings::GiveItemsToWindow()
{
    if (!SaveItems || !Control->HandleAllocated())
        return;
    // SaveItems is moved out first, so Kept() is false during the adds and the local pointer frees
    // the list when the method returns.
    const std::unique_ptr<TUniStringList> kept = std::move(SaveItems);
    BeginUpdate();
    for (int i = 0; i < kept->GetCount(); ++i)
        AddObject(kept->Get(i), kept->GetObject(i));
    EndUpdate();
}
