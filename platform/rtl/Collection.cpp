/*
 * Keeps an ordered list of items that point back to their collection. An item joins or leaves only
 * through SetCollection, which calls the collection's InsertItem or RemoveItem; these edit the
 * list and then call Notify and Changed. Changed reaches OnUpdate through Update only while no
 * BeginUpdate is open. Add makes items with the factory and holds back InsertItem's notice until
 * the item is fully built. Clear and Assign wrap their work in one update, so listeners hear a
 * single change at the end.
 */
#include "platform/rtl/Collection.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/List.h"

#include <algorithm>

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    SetCollection(Collection);
}

TCollectionItem::~TCollectionItem()
{
    // Leaving the collection here is what removes the pointer from FItems; Clear and Delete depend
    // on delete doing it.
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* Value)
{
    // FCollection itself is set by InsertItem and RemoveItem, not here.
    if (FCollection == Value)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (Value)
        Value->InsertItem(this);
}

int TCollectionItem::GetIndex() const
{
    if (!FCollection)
        return -1;
    auto& items = FCollection->FItems;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    int current = GetIndex();
    if (current < 0 || Value == current)
        return;
    auto& items = FCollection->FItems;
    // With 3 items, SetIndex(10) clamps to 2; after the erase the list holds 2, so inserting at 2
    // puts the item last.
    Value = std::clamp(Value, 0, int(items.size()) - 1);
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    // Reported as a change of all items, because the positions of the others moved too.
    Changed(true);
}

AnsiString TCollectionItem::GetDisplayName()
{
    return ClassName();
}

AnsiString TCollectionItem::GetNamePath()
{
    if (!FCollection)
        return ClassName();
    // For example "StatusBar1.Panels[2]".
    return FCollection->GetNamePath() + "[" + std::to_string(GetIndex()) + "]";
}

void TCollectionItem::Changed(bool AllItems)
{
    // Dropped while an update is open; EndUpdate later sends one Update(nullptr).
    if (FCollection && FCollection->FUpdateCount == 0)
        FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner()
{
    return FCollection;
}

TCollection::TCollection(const QMetaObject* ItemClass, TItemFactory Factory, TPersistent* AOwner)
    : FItemClass(ItemClass), FFactory(std::move(Factory)), FOwner(AOwner)
{
}

void TCollection::SetItemClass(const QMetaObject* ItemClass, TItemFactory Factory)
{
    if (!FItems.empty())
        throw EListError("The item class of a collection with items cannot change");
    FItemClass = ItemClass;
    FFactory = std::move(Factory);
}

TCollection::~TCollection()
{
    // Clear's own BeginUpdate and EndUpdate then leave the count at 1, so no removal calls Update.
    FUpdateCount = 1; // no notifications while dying
    OnUpdate = nullptr;
    Clear();
}

TCollectionItem* TCollection::Add()
{
    // Only the outermost Add clears the flag, in case the factory itself calls Add.
    const bool outer = !FAdding;
    FAdding = true;
    TCollectionItem* item = nullptr;
    try {
        item = FFactory(this);
    } catch (...) {
        if (outer)
            FAdding = false;
        throw;
    }
    if (outer)
        FAdding = false;
    // The factory's item did not join this collection, so SetCollection joins it; FAdding is
    // already false, so InsertItem notifies.
    if (item->FCollection != this) {
        item->SetCollection(this);
    } else {
        Notify(item, true);
        Changed();
    }
    return item;
}

TCollectionItem* TCollection::Insert(int Index)
{
    // The item is added at the end and then moved, so listeners are told twice.
    TCollectionItem* item = Add();
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index)
{
    delete Items(Index);
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    while (!FItems.empty())
        delete FItems.back();
    EndUpdate();
}

TCollectionItem* TCollection::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        TList::Error(SListIndexError, Index);
    return FItems[size_t(Index)];
}

TCollectionItem* TCollection::FindItemID(int ID) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == ID)
            return item;
    return nullptr;
}

void TCollection::Assign(TPersistent* Source)
{
    auto* other = qobject_cast<TCollection*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Assigning to itself would clear the source before copying it.
    if (other == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->FItems)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    // An unmatched EndUpdate does not push the count below zero.
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

AnsiString TCollection::GetNamePath()
{
    if (!FOwner)
        return ClassName();
    AnsiString path = FOwner->GetNamePath();
    // Named after the owner's property that holds this collection.
    const QMetaObject* mo = FOwner->metaObject();
    // Finds the owner's published property that points to this collection, giving for example
    // "StatusBar1.Panels".
    for (int i = FirstPublishedProperty(); i < mo->propertyCount(); ++i)
        if (ObjectProperty(FOwner, mo->property(i)) == this)
            return path + "." + mo->property(i).name();
    return path;
}

void TCollection::Update(TCollectionItem* Item)
{
    if (OnUpdate)
        OnUpdate(Item);
}

void TCollection::Notify(TCollectionItem*, bool) {}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    FItems.push_back(Item);
    Item->FCollection = this;
    // An item that moves to another collection gets a new ID there.
    Item->FID = FNextID++;
    if (FAdding)
        return;  // Add tells of it when the item is whole
    Notify(Item, true);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    // Notify runs while the item is still in the list.
    Notify(Item, false);
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    if (it != FItems.end())
        FItems.erase(it);
    Item->FCollection = nullptr;
    Changed();
}
