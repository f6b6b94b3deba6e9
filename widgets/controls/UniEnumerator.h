#pragma once
// An enumerator over a collection read by index (a list view's items, a
// tree view's nodes in tree order): it starts before the first item,
// MoveNext steps on while there is a next one and says whether it did, and
// GetCurrent is the item it stands on. It also serves a range-for:
//
//     for (TUniListItem* item : List->GetItems()->GetEnumerator()) ...
template <class TItems, class TItem> class TUniIndexEnumerator {
public:
    explicit TUniIndexEnumerator(const TItems* Items) : Items(Items) {}

    bool MoveNext()
    {
        if (Index >= Items->Count() - 1)
            return false;
        ++Index;
        return true;
    }
    TItem* GetCurrent() const { return Items->Item(Index); }

    class iterator {
    public:
        explicit iterator(TUniIndexEnumerator* Enumerator) : Enumerator(Enumerator) { Step(); }
        TItem* operator*() const { return Enumerator->GetCurrent(); }
        iterator& operator++()
        {
            Step();
            return *this;
        }
        bool operator!=(const iterator& Other) const { return Enumerator != Other.Enumerator; }

    private:
        void Step()
        {
            if (Enumerator && !Enumerator->MoveNext())
                Enumerator = nullptr;
        }
        TUniIndexEnumerator* Enumerator;
    };
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(nullptr); }

private:
    const TItems* Items;
    int Index = -1;
};
