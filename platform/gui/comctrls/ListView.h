#pragma once
// TListView: items in rows, with sub-items in columns (report style), on the
// system's "SysListView32" window (a Qt tree view here). The items, their
// sub-items, checks and selection live in the control; the window shows them
// through a model that asks the control for every text (DisplayText and
// ColumnText, where the Unicode layer gives its wide texts), so nothing is
// lost when the window is made again.
//
// A change of an item's state, made by the program or by the user, comes as
// OnChange and, for its selection, OnSelectItem, as the system's list view
// reports it. SortType keeps the items sorted (OnCompare, else by caption);
// an owner-data list has only a count and asks OnData for each item.
#include "platform/gui/controls/Actions.h"
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/controls/ListControl.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/StringList.h"

#include <vector>

class TCustomListView;
class TListItem;
class TListItems;
class QModelIndex;
class QTreeView;

constexpr UINT ODT_LISTVIEW = 102;

class TListColumn : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(GuiTypes::TAlignment Alignment READ GetAlignment WRITE SetAlignment)
    Q_PROPERTY(bool AutoSize READ GetAutoSize WRITE SetAutoSize)
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(int ImageIndex MEMBER ImageIndex)
    Q_PROPERTY(int MaxWidth READ GetMaxWidth WRITE SetMaxWidth)
    Q_PROPERTY(int MinWidth READ GetMinWidth WRITE SetMinWidth)
    Q_PROPERTY(int Tag MEMBER Tag)
    Q_PROPERTY(int Width READ GetWidth WRITE SetWidth)

public:
    // Widths that ask the window to fit the column to its texts, or to its
    // texts and its caption.
    static constexpr int ColumnTextWidth = -1;
    static constexpr int ColumnHeaderWidth = -2;

    explicit TListColumn(TCollection* Collection = nullptr);

    TAlignment GetAlignment() const { return Alignment; }
    void SetAlignment(TAlignment Value);
    bool GetAutoSize() const { return AutoSize; }
    void SetAutoSize(bool Value);
    AnsiString GetCaption() const { return Caption; }
    void SetCaption(const AnsiString& Value);
    int GetMaxWidth() const { return MaxWidth; }
    void SetMaxWidth(int Value);
    int GetMinWidth() const { return MinWidth; }
    void SetMinWidth(int Value);
    // The width the window shows (after a fitting width: what it came to).
    int GetWidth() const { return Width; }
    void SetWidth(int Value);
    int ImageIndex = -1;
    int Tag = 0;

    void Assign(TPersistent* Source) override;
    AnsiString GetDisplayName() override;

private:
    friend class TCustomListView;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;
    AnsiString Caption;
    int MaxWidth = 0;
    int MinWidth = 0;
    int Width = 50;
};

class TListColumns : public TCollection {
    Q_OBJECT
public:
    explicit TListColumns(TCustomListView* ListView);

    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* Items(int Index) const { return static_cast<TListColumn*>(TCollection::Items(Index)); }
    TCustomListView* Owner() const { return ListView; }

protected:
    void Update(TCollectionItem* Item) override;

private:
    TCustomListView* ListView;
};

// An item's sub-items: what the columns after the first show.
class TListSubItems : public TStringList {
    Q_OBJECT
public:
    explicit TListSubItems(TListItem* Item);

protected:
    void Changed() override;

private:
    TListItem* Item;
};

class TListItem : public TPersistent {
    Q_OBJECT
public:
    explicit TListItem(TListItems* Owner);
    ~TListItem() override;

    AnsiString GetCaption() const { return Caption; }
    void SetCaption(const AnsiString& Value);
    TStrings* GetSubItems() const { return SubItems; }
    // Copies the texts (and objects) of Value; nullptr is ignored.
    void SetSubItems(TStrings* Value);
    void* GetData() const { return Data; }
    void SetData(void* Value);
    int GetImageIndex() const { return ImageIndex; }
    void SetImageIndex(int Value);
    int GetStateIndex() const { return StateIndex; }
    void SetStateIndex(int Value);
    int GetOverlayIndex() const { return OverlayIndex; }
    void SetOverlayIndex(int Value);
    int GetIndent() const { return Indent; }
    void SetIndent(int Value);
    bool GetChecked() const;
    void SetChecked(bool Value);
    bool GetSelected() const;
    void SetSelected(bool Value);
    bool GetFocused() const;
    void SetFocused(bool Value);
    // Whether the item is shown as the target of a drag (one item at a
    // time: the list view's DropTarget).
    bool GetDropTarget() const;
    void SetDropTarget(bool Value);

    int GetIndex() const;
    TListItems* Owner() const { return Items; }
    TCustomListView* ListView() const;
    // Removes the item from its list (OnDeletion first) and frees it.
    void Delete();
    void MakeVisible(bool PartialOK);
    // Shows the item's texts again.
    void Update();
    // Client rectangle of the item (drBounds: the whole row; drLabel: its
    // first column; drIcon: its picture), empty while it is not shown.
    enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
    TRect DisplayRect(TDisplayCode Code);
    // Starts the user's editing of the caption (not for a read-only view).
    bool EditCaption();
    void CancelEdit();
    void Assign(TPersistent* Source) override;

protected:
    TPersistent* GetOwner() override;

private:
    friend class TListItems;
    friend class TCustomListView;
    friend class TListSubItems;
    TListItems* Items;
    AnsiString Caption;
    TListSubItems* SubItems;
    void* Data = nullptr;
    int ImageIndex = -1;
    int StateIndex = -1;
    int OverlayIndex = -1;
    int Indent = 0;
    bool Checked = false;
    bool Selected = false;
    // Where the item stood when last asked (checked before use).
    mutable int CachedIndex = -1;
};

class TListItems : public TPersistent {
    Q_OBJECT
public:
    explicit TListItems(TCustomListView* Owner);
    ~TListItems() override;

    TListItem* Add();
    // A new item at Index (at the end for -1) copying Item when given.
    TListItem* AddItem(TListItem* Item, int Index = -1);
    TListItem* Insert(int Index);
    void Delete(int Index);
    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int Count() const;
    // An owner-data list's count (ignored otherwise).
    void SetCount(int Value);
    // Raises EListError outside 0..Count-1. In an owner-data list the
    // one item it answers with is filled by OnData for Index.
    TListItem* Item(int Index) const;
    TListItem* operator[](int Index) const { return Item(Index); }
    int IndexOf(const TListItem* Value) const;
    TCustomListView* Owner() const { return ListView; }
    void Assign(TPersistent* Source) override;
    std::vector<TListItem*>::const_iterator begin() const { return List.begin(); }
    std::vector<TListItem*>::const_iterator end() const { return List.end(); }

protected:
    TPersistent* GetOwner() override;

private:
    friend class TListItem;
    friend class TCustomListView;
    void Remove(TListItem* Item);
    TCustomListView* ListView;
    std::vector<TListItem*> List;
    int UpdateCount = 0;
};

// The link of a list view (the class of link the Unicode layer takes over).
class TListViewActionLink : public TWinControlActionLink {
    Q_OBJECT
public:
    using TWinControlActionLink::TWinControlActionLink;
};

class TCustomListView : public TCustomListControl {
    Q_OBJECT
public:
    TControlActionLink* CreateActionLink() override;
    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
    Q_ENUM(TViewStyle)
    enum TSortType { stNone, stData, stText, stBoth };
    Q_ENUM(TSortType)
    enum TItemChange { ctText, ctImage, ctState };
    enum TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
    enum TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
    // What OnData is asked to fill (flags).
    enum TItemRequestFlag : unsigned { irText = 1, irImage = 2, irParam = 4, irState = 8, irIndent = 16 };
    // Item states for GetNextItem (flags).
    enum TItemStateFlag : unsigned {
        isNone = 0,
        isCut = 1,
        isDropHilited = 2,
        isFocused = 4,
        isSelected = 8
    };

private:
    Q_PROPERTY(TListColumns* Columns READ GetColumns)
    Q_PROPERTY(TViewStyle ViewStyle READ GetViewStyle WRITE SetViewStyle)
    Q_PROPERTY(bool ReadOnly READ GetReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool RowSelect READ GetRowSelect WRITE SetRowSelect)
    Q_PROPERTY(bool MultiSelect READ GetMultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool Checkboxes READ GetCheckboxes WRITE SetCheckboxes)
    Q_PROPERTY(bool GridLines READ GetGridLines WRITE SetGridLines)
    Q_PROPERTY(bool HideSelection READ GetHideSelection WRITE SetHideSelection)
    Q_PROPERTY(bool ColumnClick READ GetColumnClick WRITE SetColumnClick)
    Q_PROPERTY(bool ShowColumnHeaders READ GetShowColumnHeaders WRITE SetShowColumnHeaders)
    Q_PROPERTY(TSortType SortType READ GetSortType WRITE SetSortType)
    Q_PROPERTY(bool OwnerData READ GetOwnerData WRITE SetOwnerData)
    Q_PROPERTY(bool OwnerDraw READ GetOwnerDraw WRITE SetOwnerDraw)
    Q_PROPERTY(TImageList* SmallImages READ GetSmallImages WRITE SetSmallImages)
    Q_PROPERTY(TImageList* LargeImages READ GetLargeImages WRITE SetLargeImages)
    Q_PROPERTY(TImageList* StateImages READ GetStateImages WRITE SetStateImages)
    Q_PROPERTY(GuiTypes::TFormBorderStyle BorderStyle READ GetBorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool FlatScrollBars MEMBER FlatScrollBars)
    Q_PROPERTY(bool HotTrack MEMBER HotTrack)
    Q_PROPERTY(int AllocBy MEMBER AllocBy)
    Q_PROPERTY(bool ShowWorkAreas MEMBER ShowWorkAreas)

public:
    using TItemRequest = unsigned;
    using TItemStates = unsigned;
    using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
    using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
    using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
    using TLVCompareEvent =
        std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
    using TLVOwnerDataEvent = std::function<void(TObject* Sender, TListItem* Item)>;
    using TLVOwnerDataFindEvent = std::function<void(
        TObject* Sender, TItemFind Find, const AnsiString& FindString, const TPoint& FindPosition,
        void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap, int& Index)>;
    using TLVDeletedEvent = std::function<void(TObject* Sender, TListItem* Item)>;
    using TLVEditingEvent = std::function<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
    using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, AnsiString& S)>;
    using TLVDrawItemEvent =
        std::function<void(TCustomListView* Sender, TListItem* Item, TRect Rect, TOwnerDrawState State)>;
    using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2, LPARAM Data)>;
    // The user changed the state of a run of rows of an owner-data list at
    // once (a range selected with Shift): its first and last index, and
    // the states before and after.
    using TLVOwnerDataStateChangeEvent = std::function<void(TObject* Sender, int StartIndex, int EndIndex,
                                                            TItemStates OldState, TItemStates NewState)>;
    // What makes the items of this list: OnCreateItemClass may put the
    // maker of another item class in its place.
    using TListItemClass = std::function<TListItem*(TListItems* Owner)>;
    using TLVCreateItemClassEvent = std::function<void(TObject* Sender, TListItemClass& ItemClass)>;
    // The tip shown while the pointer rests on an item: InfoTip starts as the
    // item's caption when the view cuts it short, else empty; an empty tip
    // shows nothing.
    using TLVInfoTipEvent = std::function<void(TObject* Sender, TListItem* Item, AnsiString& InfoTip)>;

    explicit TCustomListView(TComponent* AOwner);
    ~TCustomListView() override;

    TListColumns* GetColumns();
    TListColumn* Column(int Index) { return GetColumns()->Items(Index); }
    // The first column whose Tag is Tag, or nullptr.
    TListColumn* GetColumnFromTag(int Tag);
    TListItems* GetItems();
    TViewStyle GetViewStyle() const { return ViewStyle; }
    void SetViewStyle(TViewStyle Value);
    bool GetReadOnly() const { return ReadOnly; }
    void SetReadOnly(bool Value);
    bool GetRowSelect() const { return RowSelect; }
    void SetRowSelect(bool Value);
    bool GetMultiSelect() const { return MultiSelect; }
    void SetMultiSelect(bool Value);
    bool GetCheckboxes() const { return Checkboxes; }
    void SetCheckboxes(bool Value);
    bool GetGridLines() const { return GridLines; }
    void SetGridLines(bool Value);
    bool GetHideSelection() const { return HideSelection; }
    void SetHideSelection(bool Value);
    bool GetColumnClick() const { return ColumnClick; }
    void SetColumnClick(bool Value);
    bool GetShowColumnHeaders() const { return ShowColumnHeaders; }
    void SetShowColumnHeaders(bool Value);
    TSortType GetSortType() const { return SortType; }
    // Sorts the items at once when set to sort.
    void SetSortType(TSortType Value);
    bool GetOwnerData() const { return OwnerData; }
    void SetOwnerData(bool Value);
    bool GetOwnerDraw() const { return OwnerDraw; }
    void SetOwnerDraw(bool Value);
    TImageList* GetSmallImages() const { return SmallImages; }
    void SetSmallImages(TImageList* Value);
    TImageList* GetLargeImages() const { return LargeImages; }
    void SetLargeImages(TImageList* Value);
    TImageList* GetStateImages() const { return StateImages; }
    void SetStateImages(TImageList* Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool FlatScrollBars = false;
    bool HotTrack = false;
    int AllocBy = 0;
    bool ShowWorkAreas = false;

    // The first selected item; setting it selects the item (nullptr: none).
    TListItem* GetSelected();
    void SetSelected(TListItem* Value);
    TListItem* GetItemFocused();
    void SetItemFocused(TListItem* Value);
    // The item shown as the target of a drag (nullptr: none).
    TListItem* GetDropTarget();
    void SetDropTarget(TListItem* Value);
    // What the user has typed to find an item by its caption, while the
    // search goes on (until a pause of the keyboard's search interval);
    // empty otherwise.
    AnsiString GetSearchString();
    int GetItemIndex() override;
    void SetItemIndex(int Value) override;
    int SelCount();
    void SelectAll();
    void ClearSelection();
    void DeleteSelected();
    void AddItem(const AnsiString& Item, TObject* AObject) override;
    void Clear() override;
    bool IsSorted() const override { return SortType != stNone; }
    // Adds the caption and data of the selected items to another list.
    virtual void CopySelection(TCustomListControl* Destination);

    // Sorts by OnCompare (its Data 0), else by caption.
    bool AlphaSort();
    // Sorts by SortProc (nullptr: as AlphaSort, with lParam as Data).
    bool CustomSort(const TLVCompare& SortProc, LPARAM lParam);
    // The next item from StartItem (nullptr: from the start) in Direction
    // with all of States.
    TListItem* GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States);
    // The first item from StartIndex (itself too when Inclusive) whose
    // caption is Value (or begins with it when Partial), case ignored; with
    // Wrap the search goes on from the top.
    TListItem* FindCaption(int StartIndex, const AnsiString& Value, bool Partial, bool Inclusive, bool Wrap);
    TListItem* FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap);
    // The item at a client point, or nullptr.
    TListItem* GetItemAt(int X, int Y);
    TListItem* GetTopItem();
    int VisibleRowCount();
    void Scroll(int DX, int DY);
    void UpdateItems(int FirstIndex, int LastIndex);
    int StringWidth(const AnsiString& S);
    bool IsEditing();

    // What the window shows for an item: its caption (SubItem 0) or
    // sub-item SubItem-1; the Unicode layer gives its wide texts here.
    virtual WideString DisplayText(TListItem* Item, int SubItem);
    // What a column's header shows.
    virtual WideString ColumnText(int Index);

    TLVSelectItemEvent OnSelectItem;
    TLVChangeEvent OnChange;
    TLVColumnClickEvent OnColumnClick;
    TLVCompareEvent OnCompare;
    TLVOwnerDataEvent OnData;
    TLVOwnerDataFindEvent OnDataFind;
    TLVDeletedEvent OnDeletion;
    TLVDeletedEvent OnInsert;
    TLVEditingEvent OnEditing;
    TLVEditedEvent OnEdited;
    TLVDrawItemEvent OnDrawItem;
    TLVInfoTipEvent OnInfoTip;
    TLVOwnerDataStateChangeEvent OnDataStateChange;
    TLVCreateItemClassEvent OnCreateItemClass;

    // Tips are cut to this many characters, as the system's buffer holds.
    static constexpr size_t InfoTipMaxLength = 1023;

    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TCustomListView);
    // Items and columns are made on first use, so that a derived list view
    // can make its own kinds.
    virtual TListItems* CreateListItems();
    virtual TListColumns* CreateListColumns();
    virtual TListItem* CreateListItem();
    // OnChange, OnSelectItem, OnInsert, OnDeletion.
    virtual void Change(TListItem* Item, TItemChange Change);
    virtual void DoSelectItem(TListItem* Item, bool Selected);
    virtual void InsertItem(TListItem* Item);
    virtual void Delete(TListItem* Item);
    // Sort order of two items: OnCompare, else their captions.
    virtual int CompareItems(TListItem* Item1, TListItem* Item2, int Data);
    // The user's editing: whether it may start (OnEditing) and its result
    // (OnEdited, then the caption).
    virtual bool CanEdit(TListItem* Item);
    virtual void Edited(TListItem* Item, const WideString& Text);
    // An owner-data list's item: OnData fills it.
    virtual bool OwnerDataFetch(TListItem* Item, TItemRequest Request);
    virtual int OwnerDataFind(TItemFind Find, const AnsiString& FindString, const TPoint& FindPosition,
                              void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap);
    // An owner-drawn row: OnDrawItem, else its caption.
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    // A row's caption, as DisplayText gives it.
    WideString ItemText(int Index) override;
    // The search text typed into the window, whole.
    WideString TypedSearch() const;
    // A run of owner-data rows whose state the user changed at once: OnDataStateChange.
    virtual void OwnerDataStateChange(int StartIndex, int EndIndex, TItemStates OldState,
                                      TItemStates NewState);
    // The info tip of an item: its cut caption (CutCaption) through OnInfoTip.
    virtual WideString InfoTip(TListItem* Item);
    // The item's caption when the view shows it cut short, else empty.
    WideString CutCaption(TListItem* Item);
    bool DrawsFocusRect() const override { return true; }
    // The window's Qt view (nullptr while there is none).
    QTreeView* View() const;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumns;
    friend class TListSubItems;
    friend class TListViewModel;
    void SortItems(const std::function<int(TListItem*, TListItem*)>& Compare);
    void ResortIfSorted(TSortType By);
    // The selection of an item (or of an owner-data row) changes, from the
    // program (the window follows) or from the window.
    void SetItemSelected(int Index, bool Value, bool FromWindow);
    bool RowSelected(int Index) const;
    void SetFocusedRow(int Index, bool FromWindow);
    void ItemChanged(TListItem* Item, TItemChange What);
    void ColumnsChanged();
    void ApplyViewOptions();
    void ApplySelectionToView();
    void BeginRowsInsert(int Row);
    void EndRowsInsert();
    void BeginRowsRemove(int Row);
    void EndRowsRemove();
    void ResetRows();
    void ColumnResized(int Index, int Width);
    void UserSelectionChanged(const std::vector<int>& Deselected, const std::vector<int>& Selected);
    QModelIndex RowIndex(int Row) const;

    TListColumns* Columns = nullptr;
    TListItems* Items = nullptr;
    TViewStyle ViewStyle = vsIcon;
    bool ReadOnly = false;
    bool RowSelect = false;
    bool MultiSelect = false;
    bool Checkboxes = false;
    bool GridLines = false;
    bool HideSelection = true;
    bool ColumnClick = true;
    bool ShowColumnHeaders = true;
    TSortType SortType = stNone;
    bool OwnerData = false;
    bool OwnerDraw = false;
    TImageList* SmallImages = nullptr;
    TImageList* LargeImages = nullptr;
    TImageList* StateImages = nullptr;
    TBorderStyle BorderStyle = bsSingle;
    // An owner-data list: its count, its rows' selection and the one item
    // OnData fills.
    int OwnerDataCount = 0;
    std::vector<bool> OwnerDataSelected;
    TListItem* OwnerDataItem = nullptr;
    int OwnerDataFetched = -1;
    int FocusedRow = -1;
    int DropTargetRow = -1;
    // The window is being brought in step with the items: its signals are
    // not the user's.
    int Syncing = 0;
};

class TListView : public TCustomListView {
    Q_OBJECT
public:
    explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};

using TViewStyle = TCustomListView::TViewStyle;
using TSortType = TCustomListView::TSortType;
using TItemChange = TCustomListView::TItemChange;
using TSearchDirection = TCustomListView::TSearchDirection;
using TItemFind = TCustomListView::TItemFind;
inline constexpr TViewStyle vsIcon = TCustomListView::vsIcon, vsSmallIcon = TCustomListView::vsSmallIcon,
                            vsList = TCustomListView::vsList, vsReport = TCustomListView::vsReport;
inline constexpr TSortType stNone = TCustomListView::stNone, stData = TCustomListView::stData,
                           stText = TCustomListView::stText, stBoth = TCustomListView::stBoth;
inline constexpr TItemChange ctText = TCustomListView::ctText, ctImage = TCustomListView::ctImage,
                             ctState = TCustomListView::ctState;
inline constexpr TSearchDirection sdLeft = TCustomListView::sdLeft, sdRight = TCustomListView::sdRight,
                                  sdAbove = TCustomListView::sdAbove, sdBelow = TCustomListView::sdBelow,
                                  sdAll = TCustomListView::sdAll;
