/*
 * Implements a growable list of untyped pointers and two subclasses that act on membership
 * changes. Every insertion, removal or replacement of a non-null pointer calls the virtual Notify,
 * which TObjectList overrides to delete owned objects and TComponentList to follow members'
 * lifetimes. TComponentList registers a private TNexus component for each member's free
 * notifications, so a destroyed member is extracted from the list. FCapacity is tracked apart from
 * the vector's own capacity and grows in steps. Index and count errors raise EListError with the
 * offending number in the message.
 */
#include "platform/rtl/List.h"

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/QuickSort.h"

#include <algorithm>

// ================================================================ TList

TList::~TList()
{
    // Inside this destructor Notify is TList's own, which is why the subclasses clear in their own
    // destructors.
    Clear();
}

// Only the first "%d" is replaced: "bad index (%d)" with 5 gives "bad index (5)".
AnsiString ListErrorText(const char* Msg, int Data)
{
    AnsiString text = Msg;
    auto at = text.find("%d");
    if (at != AnsiString::npos)
        text.replace(at, 2, std::to_string(Data));
    return text;
}

void TList::Error(const char* Msg, int Data)
{
    throw EListError(ListErrorText(Msg, Data));
}

void TList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        Error(SListIndexError, Index);
}

void TList::Notify(void*, TListNotification) {}

void TList::Grow()
{
    // Small lists grow by 4, mid-sized by 16, large by a quarter: 0, 4, 8, 12, 28, 44, 60, 76, 95.
    int delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
    SetCapacity(FCapacity + delta);
}

int TList::Add(void* Item)
{
    int index = Count();
    Insert(index, Item);
    return index;
}

void TList::Insert(int Index, void* Item)
{
    // Index equal to Count is allowed and appends.
    if (Index < 0 || Index > Count())
        Error(SListIndexError, Index);
    if (Count() == FCapacity)
        Grow();
    FList.insert(FList.begin() + Index, Item);
    if (Item)
        Notify(Item, lnAdded);
}

void TList::Delete(int Index)
{
    CheckIndex(Index);
    void* item = FList[size_t(Index)];
    FList.erase(FList.begin() + Index);
    if (item)
        Notify(item, lnDeleted);
}

int TList::Remove(void* Item)
{
    int index = IndexOf(Item);
    if (index >= 0)
        Delete(index);
    return index;
}

// Notifies lnExtracted rather than lnDeleted, so an owning TObjectList hands the object back
// instead of deleting it. A missing item returns nullptr, as does extracting a null pointer.
void* TList::Extract(void* Item)
{
    int index = IndexOf(Item);
    if (index < 0)
        return nullptr;
    FList.erase(FList.begin() + index);
    Notify(Item, lnExtracted);
    return Item;
}

void TList::Clear()
{
    // Items are deleted from the end one at a time, each with its notification, before storage is
    // released.
    SetCount(0);
    SetCapacity(0);
}

int TList::IndexOf(void* Item) const
{
    auto it = std::find(FList.begin(), FList.end(), Item);
    return it == FList.end() ? -1 : int(it - FList.begin());
}

void TList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

void TList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    // Moved without notifications: the item stays in the list.
    void* item = FList[size_t(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

void TList::Pack()
{
    FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end());
}

void TList::Sort(const TListSortCompare& Compare)
{
    if (Count() > 1)
        QuickSortRange(
            0, Count() - 1, [&](int i, int j) { return Compare(FList[size_t(i)], FList[size_t(j)]); },
            [&](int i, int j) { std::swap(FList[size_t(i)], FList[size_t(j)]); });
}

TList* TList::Expand()
{
    if (Count() == FCapacity)
        Grow();
    return this;
}

void TList::SetCount(int NewCount)
{
    // Growing pads with null pointers without notifications; shrinking goes through Delete from
    // the end so each dropped item is notified.
    if (NewCount < 0)
        Error(SListCountError, NewCount);
    if (NewCount > FCapacity)
        SetCapacity(NewCount);
    if (NewCount > Count())
        FList.resize(size_t(NewCount), nullptr);
    else
        while (Count() > NewCount)
            Delete(Count() - 1);
}

void TList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count())
        Error(SListCapacityError, NewCapacity);
    // The vector is reserved only on growth and released only at zero; FCapacity holds the logical
    // capacity either way.
    if (NewCapacity > FCapacity)
        FList.reserve(size_t(NewCapacity));
    else if (NewCapacity == 0)
        FList.shrink_to_fit();
    FCapacity = NewCapacity;
}

void* TList::Items(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)];
}

void TList::SetItems(int Index, void* Item)
{
    CheckIndex(Index);
    void* old = FList[size_t(Index)];
    if (old == Item)
        return;
    FList[size_t(Index)] = Item;
    // The old item is notified as deleted before the new one as added; storing the same pointer
    // again notifies nothing.
    if (old)
        Notify(old, lnDeleted);
    if (Item)
        Notify(Item, lnAdded);
}

// ================================================================ TObjectList

TObjectList::~TObjectList()
{
    // Cleared here, while Notify is still this class's.
    Clear();
}

void TObjectList::Notify(void* Ptr, TListNotification Action)
{
    // Only lnDeleted frees the object, from Delete, a replaced item or a shrinking count;
    // extraction never does.
    if (OwnsObjects && Action == lnDeleted)
        delete static_cast<TObject*>(Ptr);
    TList::Notify(Ptr, Action);
}

// ================================================================ TComponentList

// Receives the free notifications of the members for the list.
class TComponentList::TNexus : public TComponent {
public:
    explicit TNexus(TComponentList* AList) : TComponent(nullptr), List(AList) {}
    TComponentList* List;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && List)
            while (List->TList::Extract(static_cast<TObject*>(AComponent))) {
            }
    }
};

TComponentList::TComponentList(bool AOwnsObjects)
    : TObjectList(AOwnsObjects), FNexus(std::make_unique<TNexus>(this))
{
}

TComponentList::~TComponentList()
{
    // Cleared while Notify is still this class's; List is then nulled so notifications reaching
    // the nexus from here on leave the list alone.
    Clear();
    FNexus->List = nullptr;
}

void TComponentList::Notify(void* Ptr, TListNotification Action)
{
    auto* component = static_cast<TComponent*>(static_cast<TObject*>(Ptr));
    // An added member is watched; on any removal the watch is dropped only when no other copy
    // remains in the list, checked after the item has already left it.
    if (Action == lnAdded)
        component->FreeNotification(FNexus.get());
    else if (IndexOf(component) < 0)
        component->RemoveFreeNotification(FNexus.get());
    TObjectList::Notify(Ptr, Action);
}

// These typed members forward to TObjectList, so every change still goes through the notifications
// above.
int TComponentList::Add(TComponent* AComponent)
{
    return TObjectList::Add(AComponent);
}

void TComponentList::Insert(int Index, TComponent* AComponent)
{
    TObjectList::Insert(Index, AComponent);
}

int TComponentList::Remove(TComponent* AComponent)
{
    return TObjectList::Remove(AComponent);
}

TComponent* TComponentList::Extract(TComponent* Item)
{
    return static_cast<TComponent*>(TObjectList::Extract(Item));
}

int TComponentList::IndexOf(TComponent* AComponent) const
{
    return TObjectList::IndexOf(AComponent);
}

TComponent* TComponentList::Items(int Index) const
{
    return static_cast<TComponent*>(TObjectList::Items(Index));
}

void TComponentList::SetItems(int Index, TComponent* AComponent)
{
    TObjectList::SetItems(Index, AComponent);
}
