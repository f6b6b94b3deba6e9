#pragma once
// The items of a concrete string list and the logic on them, written once for
// the 8-bit TStringList and the wide TUniStringList: index checks, the sorted
// list's binary search, adding by the duplicates policy, sorting, capacity.
// The owning list keeps its notifications (Changing, Changed) and its virtual
// operations (Find, InsertItem, CompareStrings, Sort), which this calls; it
// makes this class its friend for the protected ones.
#include "platform/rtl/QuickSort.h"
#include "platform/rtl/StringListAlgorithms.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <utility>
#include <vector>

enum TDuplicates { dupIgnore, dupAccept, dupError };

// How the item array grows when it is full.
enum class TItemGrowth {
    Standard,
    // The class library's steps: a quarter above 64 items, else 16 above 8, else 4.
    ClassLibrary,
};

template <class Owner, class String> class TStringItems {
public:
    TStringItems(Owner* AOwner, TItemGrowth Growth) : FOwner(AOwner), FGrowth(Growth) {}
    TStringItems(const TStringItems&) = delete;
    TStringItems& operator=(const TStringItems&) = delete;

    bool Sorted = false;
    TDuplicates Duplicates = dupIgnore;
    bool CaseSensitive = false;

    int Count() const { return int(FList.size()); }
    // With the class library's growth, the capacity it would have: the
    // storage may hold more (ReserveStorage).
    int Capacity() const { return FGrowth == TItemGrowth::ClassLibrary ? FCapacity : int(FList.capacity()); }

    // Raises "List index out of bounds (<Index>)" outside 0..Count-1.
    void CheckIndex(int Index) const
    {
        if (Index < 0 || Index >= Count())
            StringLists::RaiseError(SListIndexError, Index);
    }

    const String& Get(int Index) const
    {
        CheckIndex(Index);
        return FList[size_t(Index)].Text;
    }

    TObject* GetObject(int Index) const
    {
        CheckIndex(Index);
        return FList[size_t(Index)].Object;
    }

    void Put(int Index, const String& S)
    {
        if (Sorted)
            StringLists::RaiseError(SSortedListError, 0);
        CheckIndex(Index);
        Change([&] { FList[size_t(Index)].Text = S; });
    }

    // Allowed on a sorted list: the order does not depend on objects.
    void PutObject(int Index, TObject* AObject)
    {
        CheckIndex(Index);
        Change([&] { FList[size_t(Index)].Object = AObject; });
    }

    // Below the count nothing changes.
    void SetCapacity(int NewCapacity)
    {
        if (NewCapacity < Count())
            return;
        if (NewCapacity > Capacity()) {
            FList.reserve(size_t(NewCapacity));
            FCapacity = NewCapacity;
        } else {
            FList.shrink_to_fit();
            FCapacity = Count();
        }
    }

    // Storage for Items items without moving them again while they are
    // added; the capacity reported still grows step by step.
    void ReserveStorage(int Items)
    {
        if (Items > 0 && size_t(Items) > FList.capacity())
            FList.reserve(size_t(Items));
    }

    // Unsorted: at the end. Sorted: where Find puts it; an equal item already
    // there follows the duplicates policy (dupIgnore returns its index, dupError
    // raises "String list does not allow duplicates", dupAccept adds it).
    int AddObject(const String& S, TObject* AObject)
    {
        int index;
        if (!Sorted) {
            index = Count();
        } else if (FOwner->Find(S, index)) {
            if (Duplicates == dupIgnore)
                return index;
            if (Duplicates == dupError)
                StringLists::RaiseError(SDuplicateString, 0);
        }
        FOwner->InsertItem(index, S, AObject);
        return index;
    }

    // Raises "Operation not allowed on sorted string list" when sorted, and the
    // index error outside 0..Count.
    void InsertObject(int Index, const String& S, TObject* AObject)
    {
        if (Sorted)
            StringLists::RaiseError(SSortedListError, 0);
        if (Index < 0 || Index > Count())
            StringLists::RaiseError(SListIndexError, Index);
        FOwner->InsertItem(Index, S, AObject);
    }

    void InsertItem(int Index, const String& S, TObject* AObject)
    {
        Change([&] {
            if (FGrowth == TItemGrowth::ClassLibrary && Count() == FCapacity) {
                FCapacity = NextCapacity(FCapacity);
                FList.reserve(size_t(FCapacity));
            }
            FList.insert(FList.begin() + Index, Item{S, AObject});
        });
    }

    // What Clear and then InsertItem(Count, S, nullptr) for each string of
    // an unsorted list do, telling the owner nothing: for an owner that
    // announces the whole change itself, so that its Changing and Changed
    // are quiet meanwhile. Fill(Append) calls Append(String&&) for each
    // string, which the item takes over. The storage is made for Reserve
    // items at once; the capacity reported grows by the same steps. Should
    // Fill throw, the items stay as they were.
    template <class Fill> void ReplaceUnannounced(int Reserve, Fill&& FillItems)
    {
        std::vector<Item> items;
        // Clearing keeps the storage of an empty list.
        items.reserve(std::max(size_t(std::max(Reserve, 0)), FList.empty() ? FList.capacity() : 0));
        int capacity = FList.empty() ? FCapacity : 0;
        FillItems([&](String&& S) {
            if (FGrowth == TItemGrowth::ClassLibrary && int(items.size()) == capacity)
                capacity = NextCapacity(capacity);
            items.push_back(Item{std::move(S), nullptr});
        });
        FList.swap(items);
        FCapacity = capacity;
    }

    // Nothing to clear is no change.
    void Clear()
    {
        if (FList.empty())
            return;
        Change([&] {
            FList.clear();
            FList.shrink_to_fit();
            FCapacity = 0;
        });
    }

    void Delete(int Index)
    {
        CheckIndex(Index);
        Change([&] { FList.erase(FList.begin() + Index); });
    }

    void Exchange(int Index1, int Index2)
    {
        CheckIndex(Index1);
        CheckIndex(Index2);
        Change([&] { std::swap(FList[size_t(Index1)], FList[size_t(Index2)]); });
    }

    // Binary search by the owner's CompareStrings: true when found; Index is the
    // match (with dupAccept the first of equal items) or where S would go.
    bool Find(const String& S, int& Index) const
    {
        bool found = false;
        int low = 0, high = Count() - 1;
        while (low <= high) {
            const int mid = (low + high) / 2;
            const int c = FOwner->CompareStrings(FList[size_t(mid)].Text, S);
            if (c < 0) {
                low = mid + 1;
            } else {
                high = mid - 1;
                if (c == 0) {
                    found = true;
                    if (Duplicates != dupAccept)
                        low = mid;
                }
            }
        }
        Index = low;
        return found;
    }

    int IndexOf(const String& S) const
    {
        if (!Sorted)
            return StringLists::IndexOf(*FOwner, S);
        int index;
        return FOwner->Find(S, index) ? index : -1;
    }

    int IndexOfName(const String& Name, typename String::value_type Separator) const
    {
        if (!Sorted)
            return StringLists::IndexOfName(*FOwner, Name, Separator);
        // Sorted: "name=" sorts just before the items that begin with it.
        const String key = Name + Separator;
        int index;
        FOwner->Find(key, index);
        if (index >= 0 && index < Count() &&
            FOwner->CompareStrings(FList[size_t(index)].Text.substr(0, key.size()), key) == 0)
            return index;
        return -1;
    }

    // The owner's comparison of the items at two positions.
    int CompareItems(int Index1, int Index2) const
    {
        return FOwner->CompareStrings(FList[size_t(Index1)].Text, FList[size_t(Index2)].Text);
    }

    // Sorts with Compare(Index1, Index2) as one change; a sorted list, and one
    // of fewer than two items, stay as they are.
    template <class Compare> void SortWith(Compare&& CompareAt)
    {
        if (Sorted || Count() < 2)
            return;
        Change([&] {
            QuickSortRange(0, Count() - 1, CompareAt,
                           [this](int i, int j) { std::swap(FList[size_t(i)], FList[size_t(j)]); });
        });
    }

    // Turning sorting on sorts first, with the owner's Sort.
    void SetSorted(bool Value)
    {
        if (Sorted == Value)
            return;
        if (Value)
            FOwner->Sort();
        Sorted = Value;
    }

    // A sorted list is sorted again by the new rule, so Find keeps working.
    void SetCaseSensitive(bool Value)
    {
        if (CaseSensitive == Value)
            return;
        CaseSensitive = Value;
        if (Sorted) {
            Sorted = false;
            FOwner->Sort();
            Sorted = true;
        }
    }

private:
    struct Item {
        String Text;
        TObject* Object = nullptr;
    };

    // The class library's next capacity when the items fill Capacity.
    static int NextCapacity(int Capacity)
    {
        return Capacity + (Capacity > 64 ? Capacity / 4 : Capacity > 8 ? 16 : 4);
    }

    // One change, announced to the owner before and after.
    template <class Edit> void Change(Edit&& edit)
    {
        FOwner->Changing();
        edit();
        FOwner->Changed();
    }

    Owner* FOwner;
    TItemGrowth FGrowth;
    int FCapacity = 0;
    std::vector<Item> FList;
};
