/*
 * A growable integer list over a raw array with explicit capacity, and a collection of items
 * linked both ways. Items join and leave through SetCollection, which calls the collection's
 * private InsertItem and RemoveItem. An item removes itself when it is destroyed, so the
 * collection's Clear simply deletes items until none are left. Change reports reach the virtual
 * Update only while UpdateCount is zero.
 */
#include "gauges/GaugeLists.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstring>

// ================================================================ TGaugeIntList

void TGaugeIntList::Grow()
{
    // The growth step is 4 up to a capacity of 8, 16 up to 64, and a quarter beyond that (100
    // grows to 125), never past GaugeIntListMax.
    const int delta = Capacity > 64 ? Capacity / 4 : Capacity > 8 ? 16 : 4;
    SetCapacity(std::min(Capacity + delta, GaugeIntListMax));
}

int TGaugeIntList::Add(int Value)
{
    if (Count == Capacity)
        Grow();
    // The list is still full here only when it has already reached GaugeIntListMax.
    if (Count == Capacity)
        throw EListError("TGaugeIntList Capacity overrun");
    Items[size_t(Count)] = Value;
    return Count++;
}

void TGaugeIntList::Delete(int Index)
{
    if (Index < 0 || Index >= Count)
        throw EListError("TGaugeIntList index out of bounds");
    // The tail shifts left by one slot; deleting the last item moves 0 bytes.
    std::memmove(&Items[size_t(Index)], &Items[size_t(Index) + 1], sizeof(int) * size_t(Count - Index - 1));
    --Count;
}

void TGaugeIntList::SetCapacity(int Value)
{
    if (Value < Count || Value > GaugeIntListMax)
        throw EListError("TGaugeIntList Capacity overrun");
    if (Value == Capacity)
        return;
    // A capacity of 0 leaves Items null, and only the first Count entries are copied over.
    std::unique_ptr<int[]> next(Value > 0 ? new int[size_t(Value)] : nullptr);
    if (Count > 0)
        std::memcpy(next.get(), Items.get(), sizeof(int) * size_t(Count));
    Items = std::move(next);
    Capacity = Value;
}

void TGaugeIntList::SetCount(int Value)
{
    if (Value < 0 || Value > GaugeIntListMax)
        throw EListError("TGaugeIntList Count overrun");
    if (Value > Capacity)
        SetCapacity(Value);
    // Only the newly exposed entries are zeroed; shrinking Count keeps the capacity.
    if (Value > Count)
        std::fill(&Items[size_t(Count)], &Items[size_t(Count)] + (Value - Count), 0);
    Count = Value;
}

void TGaugeIntList::Clear()
{
    Items.reset();
    Count = 0;
    Capacity = 0;
}

// ================================================================ TGaugeCollectionItem

TGaugeCollectionItem::TGaugeCollectionItem(TGaugeCollection* ACollection)
{
    SetCollection(ACollection);
}

TGaugeCollectionItem::~TGaugeCollectionItem()
{
    SetCollection(nullptr);
}

void TGaugeCollectionItem::SetCollection(TGaugeCollection* Value)
{
    if (Value == Collection)
        return;
    if (Collection)
        Collection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

void TGaugeCollectionItem::Changed(bool AllItems)
{
    if (Collection && Collection->UpdateCount == 0)
        Collection->Update(AllItems ? nullptr : this);
}

// ================================================================ TGaugeCollection

TGaugeCollection::~TGaugeCollection()
{
    // UpdateCount is set to 1 so that Clear's EndUpdate returns it to 1, not 0, and no Update is
    // reported while the collection is being destroyed.
    UpdateCount = 1;
    Clear();
}

void TGaugeCollection::EndUpdate()
{
    --UpdateCount;
    Changed();
}

void TGaugeCollection::Changed()
{
    if (UpdateCount == 0)
        Update(nullptr);
}

void TGaugeCollection::Clear()
{
    if (Items.empty())
        return;
    BeginUpdate();
    while (!Items.empty())
        delete Items.back();
    EndUpdate();
}

void TGaugeCollection::InsertItem(TGaugeCollectionItem* Item)
{
    Items.push_back(Item);
    Item->Collection = this;
    // Index records the position at insertion; RemoveItem never renumbers the items that remain.
    Item->Index = int(Items.size()) - 1;
}

void TGaugeCollection::RemoveItem(TGaugeCollectionItem* Item)
{
    auto it = std::find(Items.begin(), Items.end(), Item);
    if (it != Items.end())
        Items.erase(it);
    Item->Collection = nullptr;
}
