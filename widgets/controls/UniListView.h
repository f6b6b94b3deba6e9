#pragma once
// The list view with wide column captions, wide item captions and wide
// sub-items. The class library keeps 8-bit texts; each item and column here
// keeps a wide copy beside them, in step whichever side changes (a wide text
// stands while its 8-bit form is the class library's text), and the window
// shows the wide copies. Sorting compares wide captions; the user's edit,
// the search by caption and owner-data searches take wide text.
#include "platform/gui/comctrls/ListView.h"
#include "widgets/controls/UniEnumerator.h"
#include "widgets/controls/UniWide.h"
#include "widgets/core/WideStrings.h"

class TUniListItem;
class TUniCustomListView;

class TUniListColumn : public TListColumn {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
public:
    explicit TUniListColumn(TCollection* Collection = nullptr) : TListColumn(Collection) {}

    WideString GetCaption();
    void SetCaption(const WideString& Value);
    using TListColumn::SetCaption;
    // From a Unicode column its wide caption, from another its 8-bit one.
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    WideString WideCaptionText;
};

class TUniListColumns : public TListColumns {
    Q_OBJECT
public:
    explicit TUniListColumns(TCustomListView* ListView);

    TUniListColumn* Add() { return static_cast<TUniListColumn*>(TListColumns::Add()); }
    TUniListColumn* Items(int Index) const
    {
        return static_cast<TUniListColumn*>(TListColumns::Items(Index));
    }
};

// An item's wide sub-items. Each change is made on the item's 8-bit
// sub-items too (their 8-bit forms), unless SkipAnsiMirror; the objects
// live in the 8-bit list.
class TWideSubItems : public TUniStringList {
    Q_OBJECT
public:
    explicit TWideSubItems(TUniListItem* Owner) : Owner(Owner) {}

    void Put(int Index, const WideString& S) override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* AObject) override;
    void Clear() override;
    void Delete(int Index) override;
    void Exchange(int Index1, int Index2) override;

    bool SkipAnsiMirror = false;

protected:
    void InsertItem(int Index, const WideString& S, TObject* AObject) override;
    void SetUpdateState(bool Updating) override;

private:
    TStrings* Ansi() const;
    TUniListItem* Owner;
};

class TUniListItem : public TListItem {
    Q_OBJECT
public:
    explicit TUniListItem(TListItems* Owner);
    ~TUniListItem() override;

    WideString GetCaption();
    void SetCaption(const WideString& Value);
    using TListItem::SetCaption;
    // The wide sub-items, first brought in step with the 8-bit ones where
    // those were changed behind them.
    TWideSubItems* GetSubItems() const;
    // Copies the texts (and objects) of Value; nullptr is ignored.
    void SetSubItems(TWideStrings* Value);
    // The text of sub-item Index: the wide one while it is in step with the
    // 8-bit one, else the 8-bit one widened; empty past the end.
    WideString SubItemText(int Index);
    TUniCustomListView* ListView() const;
    // From a Unicode item its wide texts, data, pictures, indent and check.
    void Assign(TPersistent* Source) override;

    WideString WideCaptionText;

private:
    TWideSubItems* WideSubItems;
};

class TUniListItems;
using TUniListItemsEnumerator = TUniIndexEnumerator<TUniListItems, TUniListItem>;

class TUniListItems : public TListItems {
    Q_OBJECT
public:
    explicit TUniListItems(TCustomListView* Owner) : TListItems(Owner) {}

    TUniListItem* Add() { return static_cast<TUniListItem*>(TListItems::Add()); }
    TUniListItem* AddItem(TListItem* Item, int Index = -1)
    {
        return static_cast<TUniListItem*>(TListItems::AddItem(Item, Index));
    }
    TUniListItem* Insert(int Index) { return static_cast<TUniListItem*>(TListItems::Insert(Index)); }
    TUniListItem* Item(int Index) const { return static_cast<TUniListItem*>(TListItems::Item(Index)); }
    TUniListItem* operator[](int Index) const { return Item(Index); }
    // The items in order (in an owner-data list, each as OnData fills it).
    TUniListItemsEnumerator GetEnumerator() const { return TUniListItemsEnumerator(this); }
};

class TUniCustomListView : public TUniWinWide<TCustomListView>, public IWideCustomListControl {
    Q_OBJECT
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(TListColumns* Columns READ GetColumns)
public:
    using TUniLVEditedEvent = std::function<void(TObject* Sender, TUniListItem* Item, WideString& S)>;
    using TUniLVOwnerDataFindEvent = std::function<void(
        TObject* Sender, TItemFind Find, const WideString& FindString, const TPoint& FindPosition,
        void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap, int& Index)>;
    using TUniInfoTipWideEvent =
        std::function<void(TObject* Sender, TUniListItem* Item, WideString& InfoTip)>;

    explicit TUniCustomListView(TComponent* AOwner);

    TUniListItems* GetItems() { return static_cast<TUniListItems*>(TCustomListView::GetItems()); }
    TUniListColumns* GetColumns() { return static_cast<TUniListColumns*>(TCustomListView::GetColumns()); }
    TUniListColumn* Column(int Index) { return GetColumns()->Items(Index); }
    TUniListItem* GetSelected() { return static_cast<TUniListItem*>(TCustomListView::GetSelected()); }
    TUniListItem* GetItemFocused() { return static_cast<TUniListItem*>(TCustomListView::GetItemFocused()); }
    TUniListItem* GetTopItem() { return static_cast<TUniListItem*>(TCustomListView::GetTopItem()); }
    TUniListItem* GetDropTarget() { return static_cast<TUniListItem*>(TCustomListView::GetDropTarget()); }
    // What the user has typed to find an item, wide, while the search goes on.
    WideString GetSearchString() const { return TypedSearch(); }

    // The first item from StartIndex (itself too when Inclusive) whose wide
    // caption is Value (or begins with it when Partial), case ignored; with
    // Wrap the search goes on from the top. An owner-data list asks
    // OnDataFind (or the 8-bit one) with the wide text.
    TUniListItem* FindCaption(int StartIndex, const WideString& Value, bool Partial, bool Inclusive,
                              bool Wrap);
    int StringWidth(const WideString& S);
    using TCustomListView::AddItem;
    // Adds an item with that wide caption and data.
    void AddItem(const WideString& Caption, TObject* AObject) override;
    // Adds the wide caption and data of the selected items to another list.
    void CopySelection(TCustomListControl* Destination) override;

    WideString DisplayText(TListItem* Item, int SubItem) override;
    WideString ColumnText(int Index) override;

    // Around every change of a wide caption or wide sub-item. A text changed
    // through the 8-bit side is taken into the item's wide copies at once,
    // except while a wide change is being made: the 8-bit texts it sets on
    // the way are not taken back, so that a handler of OnChange reads the
    // wide texts as they were, never a half-made 8-bit one. Calls nest; an
    // End without a Begin does nothing.
    void BeginChangingWideItem();
    void EndChangingWideItem();
    bool ChangingWideItem() const { return WideChangeDepth > 0; }

    // Take the place of the class library's 8-bit OnEdited and OnDataFind
    // (TCustomListView::OnEdited, TCustomListView::OnDataFind), which run
    // when these are not set.
    TUniLVEditedEvent OnEdited;
    TUniLVOwnerDataFindEvent OnDataFind;
    // The tip of an item, wide: it starts as the item's wide caption when the
    // view cuts it short. When set, the class library's 8-bit OnInfoTip is
    // not asked.
    TUniInfoTipWideEvent OnInfoTipWide;

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    TListItems* CreateListItems() override;
    TListColumns* CreateListColumns() override;
    // A TUniListItem, or what the class library's OnCreateItemClass chooses:
    // a class that does not derive from it raises EUniInternalError.
    TListItem* CreateListItem() override;
    // OnCompare, else the wide captions (case and locale count).
    int CompareItems(TListItem* Item1, TListItem* Item2, int Data) override;
    // Takes a text changed through the 8-bit side into the wide copies
    // (unless a wide change made it), then tells OnChange.
    void Change(TListItem* Item, TItemChange What) override;
    void Edited(TListItem* Item, const WideString& Text) override;
    // The class library's search answered with the wide text parked by
    // FindCaption (the 8-bit one widened without one).
    int OwnerDataFind(TItemFind Find, const AnsiString& FindString, const TPoint& FindPosition,
                      void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap) override;
    bool OwnerDataFetch(TListItem* Item, TItemRequest Request) override;
    WideString InfoTip(TListItem* Item) override;
    // The wide forms.
    virtual int OwnerDataFindW(TItemFind Find, const WideString& FindString, const TPoint& FindPosition,
                               void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap);
    virtual bool OwnerDataFetchW(TListItem* Item, TItemRequest Request);

private:
    // The wide search text of FindCaption while the class library searches.
    const WideString* ParkedFindText = nullptr;
    int WideChangeDepth = 0;
};

// Begin and End of a wide change of an item of `ListView` (none: nothing).
class TWideItemChange {
public:
    explicit TWideItemChange(TUniCustomListView* ListView) : ListView(ListView)
    {
        if (ListView)
            ListView->BeginChangingWideItem();
    }
    ~TWideItemChange()
    {
        if (ListView)
            ListView->EndChangingWideItem();
    }
    TWideItemChange(const TWideItemChange&) = delete;
    TWideItemChange& operator=(const TWideItemChange&) = delete;

private:
    TUniCustomListView* ListView;
};

class TUniListView : public TUniCustomListView {
    Q_OBJECT
public:
    explicit TUniListView(TComponent* AOwner) : TUniCustomListView(AOwner) {}
};
