#pragma once
// TList: the runtime's list of untyped pointers, and the two object lists
// built on it: TObjectList (may own and free its objects) and
// TComponentList (forgets a component that is freed elsewhere).
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <vector>

class TComponent;

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Negative, 0 or positive, comparing two items.
using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SListCapacityError = "List capacity out of bounds (%d)";
inline constexpr const char* SListCountError = "List count out of bounds (%d)";

// Msg with its "%d" replaced by Data.
AnsiString ListErrorText(const char* Msg, int Data);

class TList : public TObject {
public:
    TList() = default;
    ~TList() override;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Add(void* Item);
    // Raises EListError "List index out of bounds (%d)" outside 0..Count.
    void Insert(int Index, void* Item);
    void Delete(int Index);
    // Deletes the first occurrence of Item; returns where it was, or -1.
    int Remove(void* Item);
    // Takes Item out without freeing it (object lists); returns it, or nullptr.
    void* Extract(void* Item);
    void Clear();
    int IndexOf(void* Item) const;
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // Removes the nil items.
    void Pack();
    void Sort(const TListSortCompare& Compare);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }
    TList* Expand();

    int Count() const { return int(FList.size()); }
    // Growing adds nil items; shrinking deletes from the end.
    void SetCount(int NewCount);
    int Capacity() const { return FCapacity; }
    // Raises "List capacity out of bounds (%d)" below Count.
    void SetCapacity(int NewCapacity);
    void* Items(int Index) const;
    void SetItems(int Index, void* Item);

    [[noreturn]] static void Error(const char* Msg, int Data);

protected:
    virtual void Notify(void* Ptr, TListNotification Action);
    virtual void Grow();
    void CheckIndex(int Index) const;

private:
    std::vector<void*> FList;
    int FCapacity = 0;
};

// A list of objects; with OwnsObjects (the default) it frees an object when
// it is deleted from the list, replaced, or the list is freed.
class TObjectList : public TList {
public:
    explicit TObjectList(bool AOwnsObjects = true) : OwnsObjects(AOwnsObjects) {}
    ~TObjectList() override;

    int Add(TObject* AObject) { return TList::Add(AObject); }
    void Insert(int Index, TObject* AObject) { TList::Insert(Index, AObject); }
    int Remove(TObject* AObject) { return TList::Remove(AObject); }
    TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
    int IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }
    TObject* Items(int Index) const { return static_cast<TObject*>(TList::Items(Index)); }
    void SetItems(int Index, TObject* AObject) { TList::SetItems(Index, AObject); }
    TObject* First() const { return Items(0); }
    TObject* Last() const { return Items(Count() - 1); }

    bool OwnsObjects;

protected:
    void Notify(void* Ptr, TListNotification Action) override;
};

// A list of components that drops a member as soon as it is freed.
class TComponentList : public TObjectList {
public:
    explicit TComponentList(bool AOwnsObjects = true);
    ~TComponentList() override;

    int Add(TComponent* AComponent);
    void Insert(int Index, TComponent* AComponent);
    int Remove(TComponent* AComponent);
    TComponent* Extract(TComponent* Item);
    int IndexOf(TComponent* AComponent) const;
    TComponent* Items(int Index) const;
    void SetItems(int Index, TComponent* AComponent);
    TComponent* First() const { return Items(0); }
    TComponent* Last() const { return Items(Count() - 1); }

protected:
    void Notify(void* Ptr, TListNotification Action) override;

private:
    class TNexus;
    std::unique_ptr<TNexus> FNexus;
};
