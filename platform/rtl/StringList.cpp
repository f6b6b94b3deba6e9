/*
 * Stores each string with its object in a vector and implements TStrings' storage over it, with an
 * optional sorted mode. In that mode Add places items using the binary search in Find under the
 * duplicates policy, while Put and the inserts raise. Every change runs between Changing and
 * Changed, which fire OnChanging and OnChange only outside an update; SetUpdateState turns the
 * outermost update into one such pair.
 */
#include "platform/rtl/StringList.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/QuickSort.h"
#include "platform/rtl/AnsiStrings.h"

TStringList::~TStringList()
{
    // No notification while dying.
    OnChange = nullptr;
    OnChanging = nullptr;
}

void TStringList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= GetCount())
        Error(SListIndexError, Index);
}

AnsiString TStringList::Get(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].String;
}

TObject* TStringList::GetObject(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].Object;
}

void TStringList::Put(int Index, const AnsiString& S)
{
    if (FSorted)
        Error(SSortedListError, 0);
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].String = S;
    Changed();
}

void TStringList::PutObject(int Index, TObject* AObject)
{
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].Object = AObject;
    Changed();
}

void TStringList::SetCapacity(int NewCapacity)
{
    // Growing reserves room; a value between the count and the capacity only asks the vector to
    // shrink, and a value below the count is ignored.
    if (NewCapacity > int(FList.capacity()))
        FList.reserve(size_t(NewCapacity));
    else if (NewCapacity >= GetCount())
        FList.shrink_to_fit();
}

int TStringList::Add(const AnsiString& S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const AnsiString& S, TObject* AObject)
{
    // Sorted lists insert where Find points: at the equal item's index on a match, and at the
    // insertion point otherwise.
    int index;
    if (!FSorted) {
        index = GetCount();
    } else if (Find(S, index)) {
        // dupAccept falls through and inserts before the first equal item.
        if (FDuplicates == dupIgnore)
            return index;
        if (FDuplicates == dupError)
            Error(SDuplicateString, 0);
    }
    InsertItem(index, S, AObject);
    return index;
}

void TStringList::Clear()
{
    // An empty list returns before Changing, so clearing it fires no events.
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    FList.shrink_to_fit();
    Changed();
}

void TStringList::Delete(int Index)
{
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    Changed();
}

bool TStringList::Find(const AnsiString& S, int& Index) const
{
    bool found = false;
    int low = 0, high = GetCount() - 1;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = CompareStrings(FList[size_t(mid)].String, S);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            // On a match the search keeps narrowing left; without dupAccept a match is unique, so
            // setting low to mid ends the loop at once. Example: searching b in a,b,c gives mid 1,
            // low 1, high 0, so Index is 1.
            if (c == 0) {
                found = true;
                if (FDuplicates != dupAccept)
                    low = mid;
            }
        }
    }
    Index = low;
    return found;
}

int TStringList::IndexOf(const AnsiString& S) const
{
    if (!FSorted)
        return TStrings::IndexOf(S);
    int index;
    return Find(S, index) ? index : -1;
}

int TStringList::IndexOfName(const AnsiString& Name) const
{
    if (!FSorted)
        return TStrings::IndexOfName(Name);
    // Sorted: "name=" sorts just before the items that begin with it.
    AnsiString key = Name + GetNameValueSeparator();
    int index;
    Find(key, index);
    // Index is the first item not less than the key; with '=' as separator, key "k=" in a,k=1,z
    // gives 1. That item's first key.size() characters must then equal the key.
    if (index < GetCount() && CompareStrings(FList[size_t(index)].String.substr(0, key.size()), key) == 0)
        return index;
    return -1;
}

void TStringList::Insert(int Index, const AnsiString& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const AnsiString& S, TObject* AObject)
{
    if (FSorted)
        Error(SSortedListError, 0);
    if (Index < 0 || Index > GetCount())
        Error(SListIndexError, Index);
    InsertItem(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const AnsiString& S, TObject* AObject)
{
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

void TStringList::SortWith(const std::function<int(int, int)>& Compare)
{
    // SetSorted and SetCaseSensitive depend on this check: FSorted must still be false when they
    // call Sort.
    if (FSorted || GetCount() < 2)
        return;
    Changing();
    QuickSortRange(0, GetCount() - 1, Compare,
                   [this](int i, int j) { std::swap(FList[size_t(i)], FList[size_t(j)]); });
    Changed();
}

void TStringList::Sort()
{
    SortWith(
        [this](int i, int j) { return CompareStrings(FList[size_t(i)].String, FList[size_t(j)].String); });
}

void TStringList::CustomSort(TStringListSortCompare Compare)
{
    SortWith([this, &Compare](int i, int j) { return Compare(this, i, j); });
}

int TStringList::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    // Sort runs before FSorted is set, or SortWith would skip it; switching sorting off keeps the
    // current order.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    // Comparisons change with case sensitivity, so a sorted list is re-sorted with FSorted briefly
    // cleared.
    if (FSorted) {
        FSorted = false;
        Sort();
        FSorted = true;
    }
}

void TStringList::SetUpdateState(bool Updating)
{
    // BeginUpdate calls this while its count is still 0, and EndUpdate calls it after the count
    // falls back to 0. So Changing and Changed pass their check and fire once per outermost
    // update.
    if (Updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}
