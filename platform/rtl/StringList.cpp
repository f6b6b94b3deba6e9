#include "platform/rtl/StringList.h"

#include "platform/rtl/AnsiStrings.h"

TStringList::~TStringList()
{
    // No notification while dying.
    OnChange = nullptr;
    OnChanging = nullptr;
}

AnsiString TStringList::Get(int Index) const
{
    return FItems.Get(Index);
}

TObject* TStringList::GetObject(int Index) const
{
    return FItems.GetObject(Index);
}

void TStringList::Put(int Index, const AnsiString& S)
{
    FItems.Put(Index, S);
}

void TStringList::PutObject(int Index, TObject* AObject)
{
    FItems.PutObject(Index, AObject);
}

void TStringList::SetCapacity(int NewCapacity)
{
    FItems.SetCapacity(NewCapacity);
}

int TStringList::Add(const AnsiString& S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const AnsiString& S, TObject* AObject)
{
    return FItems.AddObject(S, AObject);
}

void TStringList::Clear()
{
    FItems.Clear();
}

void TStringList::Delete(int Index)
{
    FItems.Delete(Index);
}

void TStringList::Exchange(int Index1, int Index2)
{
    FItems.Exchange(Index1, Index2);
}

bool TStringList::Find(const AnsiString& S, int& Index) const
{
    return FItems.Find(S, Index);
}

int TStringList::IndexOf(const AnsiString& S) const
{
    return FItems.IndexOf(S);
}

int TStringList::IndexOfName(const AnsiString& Name) const
{
    return FItems.IndexOfName(Name, GetNameValueSeparator());
}

void TStringList::Insert(int Index, const AnsiString& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const AnsiString& S, TObject* AObject)
{
    FItems.InsertObject(Index, S, AObject);
}

void TStringList::InsertItem(int Index, const AnsiString& S, TObject* AObject)
{
    FItems.InsertItem(Index, S, AObject);
}

void TStringList::Sort()
{
    FItems.SortWith([this](int i, int j) { return FItems.CompareItems(i, j); });
}

void TStringList::CustomSort(TStringListSortCompare Compare)
{
    FItems.SortWith([this, &Compare](int i, int j) { return Compare(this, i, j); });
}

int TStringList::CompareStrings(const AnsiString& S1, const AnsiString& S2) const
{
    return GetCaseSensitive() ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::SetSorted(bool Value)
{
    FItems.SetSorted(Value);
}

void TStringList::SetCaseSensitive(bool Value)
{
    FItems.SetCaseSensitive(Value);
}

void TStringList::SetUpdateState(bool Updating)
{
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
