#include "platform/rtl/StringList.h"

#include "platform/rtl/AnsiStrings.h"

TStringList::~TStringList()
{
    // No notification while dying.
    OnChange = nullptr;
    OnChanging = nullptr;
}

int TStringList::IndexOfName(const AnsiString& Name) const
{
    return FItems.IndexOfName(Name, GetNameValueSeparator());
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
