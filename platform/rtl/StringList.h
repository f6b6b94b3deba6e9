#pragma once
// TStringList: the concrete 8-bit string list, optionally sorted, with a
// duplicates policy, case sensitivity and change notifications.
#include "platform/rtl/StringItems.h"
#include "platform/rtl/Strings.h"

#include <functional>

class TStringList;
// Negative, 0 or positive, comparing the items at Index1 and Index2.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
    Q_OBJECT
public:
    TStringList() = default;
    ~TStringList() override;

    AnsiString Get(int Index) const override { return FItems.Get(Index); }
    int GetCount() const override { return FItems.Count(); }
    TObject* GetObject(int Index) const override { return FItems.GetObject(Index); }
    void Put(int Index, const AnsiString& S) override { FItems.Put(Index, S); }
    void PutObject(int Index, TObject* AObject) override { FItems.PutObject(Index, AObject); }
    int GetCapacity() const override { return FItems.Capacity(); }
    void SetCapacity(int NewCapacity) override { FItems.SetCapacity(NewCapacity); }

    // Sorted: at its place by Find; the duplicates policy decides about an
    // equal item (dupIgnore returns its index, dupError raises
    // "String list does not allow duplicates", dupAccept adds it).
    int Add(const AnsiString& S) override { return AddObject(S, nullptr); }
    int AddObject(const AnsiString& S, TObject* AObject) override { return FItems.AddObject(S, AObject); }
    void Clear() override { FItems.Clear(); }
    void Delete(int Index) override { FItems.Delete(Index); }
    void Exchange(int Index1, int Index2) override { FItems.Exchange(Index1, Index2); }
    // Binary search of a sorted list: true when found; Index is the match
    // (with dupAccept the first of equal items) or where S would go.
    virtual bool Find(const AnsiString& S, int& Index) const { return FItems.Find(S, Index); }
    int IndexOf(const AnsiString& S) const override { return FItems.IndexOf(S); }
    int IndexOfName(const AnsiString& Name) const override;
    // Both raise "Operation not allowed on sorted string list" when sorted.
    void Insert(int Index, const AnsiString& S) override { InsertObject(Index, S, nullptr); }
    void InsertObject(int Index, const AnsiString& S, TObject* AObject) override
    {
        FItems.InsertObject(Index, S, AObject);
    }
    virtual void Sort();
    // Sorts with Compare; does nothing on a sorted list.
    virtual void CustomSort(TStringListSortCompare Compare);
    int CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;

    bool GetSorted() const { return FItems.Sorted; }
    void SetSorted(bool Value) { FItems.SetSorted(Value); }
    TDuplicates GetDuplicates() const { return FItems.Duplicates; }
    void SetDuplicates(TDuplicates Value) { FItems.Duplicates = Value; }
    bool GetCaseSensitive() const { return FItems.CaseSensitive; }
    void SetCaseSensitive(bool Value) { FItems.SetCaseSensitive(Value); }

    // Called around every change; quiet while an update is open, then once
    // for the whole update.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int Index, const AnsiString& S, TObject* AObject)
    {
        FItems.InsertItem(Index, S, AObject);
    }
    void SetUpdateState(bool Updating) override;

private:
    friend class TStringItems<TStringList, AnsiString>;
    TStringItems<TStringList, AnsiString> FItems{this, TItemGrowth::Standard};
};
