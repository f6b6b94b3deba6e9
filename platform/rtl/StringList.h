#pragma once
// TStringList: the concrete 8-bit string list, optionally sorted, with a
// duplicates policy, case sensitivity and change notifications.
#include "platform/rtl/Strings.h"

#include <functional>
#include <vector>

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;
// Negative, 0 or positive, comparing the items at Index1 and Index2.
using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;

class TStringList : public TStrings {
    Q_OBJECT
public:
    TStringList() = default;
    ~TStringList() override;

    AnsiString Get(int Index) const override;
    int GetCount() const override { return int(FList.size()); }
    TObject* GetObject(int Index) const override;
    void Put(int Index, const AnsiString& S) override;
    void PutObject(int Index, TObject* AObject) override;
    int GetCapacity() const override { return int(FList.capacity()); }
    void SetCapacity(int NewCapacity) override;

    // Sorted: at its place by Find; the duplicates policy decides about an
    // equal item (dupIgnore returns its index, dupError raises
    // "String list does not allow duplicates", dupAccept adds it).
    int Add(const AnsiString& S) override;
    int AddObject(const AnsiString& S, TObject* AObject) override;
    void Clear() override;
    void Delete(int Index) override;
    void Exchange(int Index1, int Index2) override;
    // Binary search of a sorted list: true when found; Index is the match
    // (with dupAccept the first of equal items) or where S would go.
    virtual bool Find(const AnsiString& S, int& Index) const;
    int IndexOf(const AnsiString& S) const override;
    int IndexOfName(const AnsiString& Name) const override;
    // Both raise "Operation not allowed on sorted string list" when sorted.
    void Insert(int Index, const AnsiString& S) override;
    void InsertObject(int Index, const AnsiString& S, TObject* AObject) override;
    virtual void Sort();
    // Sorts with Compare; does nothing on a sorted list.
    virtual void CustomSort(TStringListSortCompare Compare);
    int CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;

    bool GetSorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates GetDuplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    // Called around every change; quiet while an update is open, then once
    // for the whole update.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    virtual void InsertItem(int Index, const AnsiString& S, TObject* AObject);
    void SetUpdateState(bool Updating) override;

private:
    struct Item {
        AnsiString String;
        TObject* Object = nullptr;
    };
    void CheckIndex(int Index) const;
    void SortWith(const std::function<int(int, int)>& Compare);

    std::vector<Item> FList;
    bool FSorted = false;
    TDuplicates FDuplicates = dupIgnore;
    bool FCaseSensitive = false;
};
