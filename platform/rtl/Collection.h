#pragma once
// TCollection and TCollectionItem: an owned, ordered list of items of one
// class (status bar panels, list view columns, ...). Items are persistent
// objects whose published properties layouts read and write.
#include "platform/rtl/Persistent.h"

#include <functional>
#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
    Q_OBJECT
public:
    // Joins Collection (when given) at its end.
    explicit TCollectionItem(TCollection* Collection = nullptr);
    ~TCollectionItem() override;

    TCollection* GetCollection() const { return FCollection; }
    // Moves the item into another collection (or out of any, for nullptr).
    void SetCollection(TCollection* Value);
    int GetIndex() const;
    // Moves the item to another position in its collection.
    virtual void SetIndex(int Value);
    // A number unique within the collection, never reused.
    int GetID() const { return FID; }
    virtual AnsiString GetDisplayName();
    AnsiString GetNamePath() override;

protected:
    // Tells the collection the item changed (AllItems: the change touches
    // every item, e.g. a width that others depend on).
    void Changed(bool AllItems);
    TPersistent* GetOwner() override;

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class TCollection : public TPersistent {
    Q_OBJECT
public:
    using TItemFactory = std::function<TCollectionItem*(TCollection*)>;

    // ItemClass makes one new item joined to the given collection.
    TCollection(const QMetaObject* ItemClass, TItemFactory Factory, TPersistent* AOwner = nullptr);
    ~TCollection() override;

    template <class Item> static TItemFactory FactoryOf()
    {
        return [](TCollection* c) -> TCollectionItem* { return new Item(c); };
    }

    TCollectionItem* Add();
    TCollectionItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    int Count() const { return int(FItems.size()); }
    // Raises EListError "List index out of bounds (%d)" outside 0..Count-1.
    TCollectionItem* Items(int Index) const;
    TCollectionItem* FindItemID(int ID) const;
    // Copies the items of another collection: same count, then Assign item by item.
    void Assign(TPersistent* Source) override;
    void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    const QMetaObject* ItemClass() const { return FItemClass; }
    // Makes the new items of another class (one derived from the old); raises
    // EListError while the collection holds items.
    void SetItemClass(const QMetaObject* ItemClass, TItemFactory Factory);
    TPersistent* Owner() const { return FOwner; }
    // A new, empty collection of the same item class and no owner (the
    // writer makes its default items there).
    TCollection* CloneEmpty() const { return new TCollection(FItemClass, FFactory); }
    AnsiString GetNamePath() override;
    // Notified after a change of one item, or of all (Item == nullptr),
    // unless an update is open.
    std::function<void(TCollectionItem* Item)> OnUpdate;

protected:
    virtual void Update(TCollectionItem* Item);
    virtual void Notify(TCollectionItem* Item, bool Added);
    void Changed();
    TPersistent* GetOwner() override { return FOwner; }

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    const QMetaObject* FItemClass;
    TItemFactory FFactory;
    TPersistent* FOwner;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
    // Set while Add makes an item: the item joins from its base constructor,
    // and the collection tells of it only once the item is whole.
    bool FAdding = false;
};
