#pragma once
// Two plain containers of the gauge library: a growable list of integers
// with explicit capacity, and a minimal collection whose items know their
// collection and report their changes to it.
#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

class TGaugeIntList : public TObject {
public:
    // Counts and capacities stay within 0..GaugeIntListMax.
    static constexpr int GaugeIntListMax = 134217727;

    // Appends Value (growing when full) and returns its index.
    int Add(int Value);
    // No range test: callers keep Index inside 0..Count-1.
    int GetItem(int Index) const { return Items[size_t(Index)]; }
    // Raises "TGaugeIntList index out of bounds" outside 0..Count-1.
    void Delete(int Index);
    int GetCount() const { return Count; }
    // New entries are 0; raises "TGaugeIntList Count overrun" outside the range.
    void SetCount(int Value);
    int GetCapacity() const { return Capacity; }
    // Raises "TGaugeIntList Capacity overrun" below Count or above the range.
    void SetCapacity(int Value);
    void Clear();

private:
    void Grow();
    std::unique_ptr<int[]> Items;
    int Count = 0;
    int Capacity = 0;
};

class TGaugeCollection;

class TGaugeCollectionItem : public TObject {
public:
    // Joins Collection (when given) at its end.
    explicit TGaugeCollectionItem(TGaugeCollection* Collection = nullptr);
    ~TGaugeCollectionItem() override;
    TGaugeCollectionItem(const TGaugeCollectionItem&) = delete;
    TGaugeCollectionItem& operator=(const TGaugeCollectionItem&) = delete;

    TGaugeCollection* GetCollection() const { return Collection; }
    void SetCollection(TGaugeCollection* Value);
    // Where the item was added; not renumbered when others leave.
    int GetIndex() const { return Index; }

protected:
    // Tells the collection (unless an update is open): all items, or this one.
    void Changed(bool AllItems);

private:
    friend class TGaugeCollection;
    TGaugeCollection* Collection = nullptr;
    int Index = -1;
};

class TGaugeCollection : public TObject {
public:
    TGaugeCollection() = default;
    ~TGaugeCollection() override;
    TGaugeCollection(const TGaugeCollection&) = delete;
    TGaugeCollection& operator=(const TGaugeCollection&) = delete;

    int Count() const { return int(Items.size()); }
    TGaugeCollectionItem* GetItem(int Index) const { return Items.at(size_t(Index)); }
    virtual void BeginUpdate() { ++UpdateCount; }
    virtual void EndUpdate();
    void Changed();
    // Destroys every item, last first, with one report.
    void Clear();

protected:
    // A change of Item (nullptr: of all items); does nothing here.
    virtual void Update(TGaugeCollectionItem*) {}

private:
    friend class TGaugeCollectionItem;
    void InsertItem(TGaugeCollectionItem* Item);
    void RemoveItem(TGaugeCollectionItem* Item);
    std::vector<TGaugeCollectionItem*> Items;
    int UpdateCount = 0;
};
