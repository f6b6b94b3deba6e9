/*
 * Shows a list of items in a Qt tree view used as a flat table: one row per item, and in report
 * style one column per TListColumn. TListViewModel reads all its data back from the list view.
 * TListItems keeps the items in List, or, with OwnerData, keeps only a count and one reused item
 * that OnData fills for each index. Inserts, removals and sorts bracket the model's begin/end
 * calls, and item changes go through ItemChanged to the model's RowChanged. Selection lives in
 * each item's Selected flag, or in OwnerDataSelected, and ApplySelectionToView copies it into Qt's
 * selection model. Syncing is raised while the program moves the view, so the signals this causes
 * are not taken as the user's doing.
 */
#include "platform/gui/comctrls/ListView.h"

#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Canvas.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <set>

namespace {

// The same name is used both to register the window class and to create the subclass, so both must
// stay equal.
const char* const ListViewClass = "SysListView32";

} // namespace

// ------------------------------------------------------- the window's model

// The window's rows and columns, as the list view tells them.
class TListViewModel : public QAbstractTableModel {
public:
    TListViewModel(TCustomListView* ListView, QObject* Parent)
        : QAbstractTableModel(Parent), ListView(ListView)
    {
    }

    int rowCount(const QModelIndex& Parent) const override
    {
        // The model is flat: a valid parent has no rows. With OwnerData, the count is
        // OwnerDataCount rather than the size of the list.
        return Parent.isValid() || !Alive() ? 0 : ListView->GetItems()->Count();
    }

    int columnCount(const QModelIndex& Parent) const override
    {
        if (Parent.isValid() || !Alive())
            return 0;
        // Report style has at least one column, so captions still show when no TListColumn exists;
        // other styles show only the caption column.
        return ListView->ViewStyle == vsReport ? std::max(ListView->GetColumns()->Count(), 1) : 1;
    }

    QVariant data(const QModelIndex& Index, int Role) const override
    {
        if (!Alive() || !Index.isValid())
            return {};
        // Exceptions from handlers reached here (OnData through Item, OnInfoTip) are kept from
        // unwinding through Qt's code: they go to ApplicationHandleException, and the cell shows
        // nothing.
        try {
            // With OwnerData, this refills the single shared item through OnData for each call.
            TListItem* item = ListView->GetItems()->Item(Index.row());
            const bool first = Index.column() == 0;
            switch (Role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return WideToQString(ListView->DisplayText(item, Index.column()));
            case Qt::CheckStateRole:
                if (first && ListView->Checkboxes)
                    return item->GetChecked() ? Qt::Checked : Qt::Unchecked;
                return {};
            case Qt::DecorationRole: {
                // Icon view prefers LargeImages; otherwise, or when there are none, SmallImages is
                // used.
                TImageList* images =
                    ListView->ViewStyle == vsIcon ? ListView->LargeImages : ListView->SmallImages;
                if (!images)
                    images = ListView->SmallImages;
                // An image index outside the list's range shows no picture instead of reading past
                // its end.
                if (first && images && item->GetImageIndex() >= 0 && item->GetImageIndex() < images->Count())
                    return QPixmap::fromImage(images->Picture(item->GetImageIndex()));
                return {};
            }
            case Qt::TextAlignmentRole:
                return int(ColumnAlignment(Index.column()));
            case Qt::BackgroundRole:
                // The target of a drag shows as the system shows it: highlighted.
                if (Index.row() == ListView->DropTargetRow)
                    return QApplication::palette().brush(QPalette::Highlight);
                return {};
            case Qt::ForegroundRole:
                if (Index.row() == ListView->DropTargetRow)
                    return QApplication::palette().brush(QPalette::HighlightedText);
                return {};
            case Qt::ToolTipRole: {
                // The tip is the item's: over its caption, or anywhere on a selectable row.
                if (!first && !ListView->RowSelect)
                    return {};
                // The tip is cut to InfoTipMaxLength characters, and an empty tip shows none.
                const WideString tip = ListView->InfoTip(item).substr(0, TCustomListView::InfoTipMaxLength);
                return tip.empty() ? QVariant() : QVariant(WideToQString(tip));
            }
            default:
                return {};
            }
        } catch (...) {
            ApplicationHandleException(ListView);
            return {};
        }
    }

    // Only the horizontal header has text; rows have no vertical header.
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
    {
        if (!Alive() || Orientation != Qt::Horizontal)
            return {};
        if (Role == Qt::DisplayRole)
            return WideToQString(ListView->ColumnText(Section));
        if (Role == Qt::TextAlignmentRole)
            return int(ColumnAlignment(Section));
        return {};
    }

    // Only the caption column can be edited or checked; sub-item cells are read-only.
    Qt::ItemFlags flags(const QModelIndex& Index) const override
    {
        Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (Alive() && Index.column() == 0) {
            if (!ListView->ReadOnly)
                result |= Qt::ItemIsEditable;
            if (ListView->Checkboxes)
                result |= Qt::ItemIsUserCheckable;
        }
        return result;
    }

    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override
    {
        if (!Alive() || !Index.isValid() || Index.column() != 0)
            return false;
        const int row = Index.row();
        bool done = false;
        // A check toggles the item's Checked flag, which notifies OnChange; an edited text goes to
        // Edited, which runs OnEdited and then sets the caption.
        WithControl<TCustomListView>(ListView->WindowHandle(), [&](TCustomListView* lv) {
            if (Role == Qt::CheckStateRole) {
                lv->GetItems()->Item(row)->SetChecked(Value.toInt() == Qt::Checked);
                done = true;
            } else if (Role == Qt::EditRole) {
                lv->Edited(lv->GetItems()->Item(row), QStringToWide(Value.toString()));
                done = true;
            }
        });
        return done;
    }

    // The list view tells of its changes through these.
    void BeginInsert(int Row) { beginInsertRows(QModelIndex(), Row, Row); }
    void EndInsert() { endInsertRows(); }
    void BeginRemove(int Row) { beginRemoveRows(QModelIndex(), Row, Row); }
    void EndRemove() { endRemoveRows(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void RowChanged(int Row)
    {
        // The whole row is repainted; max keeps the last column at 0 when no columns are reported.
        Q_EMIT dataChanged(index(Row, 0), index(Row, std::max(columnCount(QModelIndex()) - 1, 0)));
    }
    void HeaderChanged() { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount(QModelIndex()) - 1); }

private:
    // A destroyed list view clears the QPointer, and one being destroyed has csDestroying, so
    // either way the model shows an empty table.
    bool Alive() const { return ListView && !(ListView->ComponentState & csDestroying); }

    Qt::Alignment ColumnAlignment(int Column) const
    {
        // The first column is always left-aligned, as in the system's view.
        TListColumns* columns = ListView->GetColumns();
        // Columns out of range, and every column outside report style, fall back to left
        // alignment.
        if (Column <= 0 || Column >= columns->Count() || ListView->ViewStyle != vsReport)
            return Qt::AlignLeft | Qt::AlignVCenter;
        switch (columns->Items(Column)->GetAlignment()) {
        case taRightJustify:
            return Qt::AlignRight | Qt::AlignVCenter;
        case taCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    QPointer<TCustomListView> ListView;
};

// The window: a flat tree view.
class TListViewWidget : public QTreeView {
public:
    explicit TListViewWidget(QWidget* Parent) : QTreeView(Parent)
    {
        // These settings make the tree flat: no root lines, no expanding, whole rows selected, and
        // columns keep the widths set rather than stretching the last one.
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
    }

    bool Editing() const { return state() == EditingState; }
    int ContentsWidth(int Column) const { return sizeHintForColumn(Column); }

    // Qt's view finds an item by what the user types; the text is kept here
    // too, by the same rule (a pause of the search interval starts anew),
    // for the list view to tell.
    void keyboardSearch(const QString& Search) override
    {
        // A new burst starts on empty input or after a pause longer than the interval: "a" then
        // "b" quickly give "ab", and a later "c" gives "c".
        if (Search.isEmpty() || !Typing.isValid() || Typing.elapsed() > QApplication::keyboardInputInterval())
            Typed.clear();
        Typed += Search;
        Typing.start();
        QTreeView::keyboardSearch(Search);
    }
    QString SearchString() const
    {
        // Empty once the interval has passed since the last key, matching when Qt would start its
        // search anew.
        return Typing.isValid() && Typing.elapsed() <= QApplication::keyboardInputInterval() ? Typed
                                                                                             : QString();
    }
    // Closes the caption's editor, dropping what was typed.
    void CancelEditing(const QModelIndex& Index)
    {
        // RevertModelCache closes the editor without writing its text back through setData.
        if (QWidget* editor = indexWidget(Index))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }

private:
    QString Typed;
    QElapsedTimer Typing;
};

namespace {

// An owner-drawn list view draws whole rows: the first column's cell asks
// for the row, the others draw nothing.
class TListViewDrawDelegate : public TOwnerDrawDelegate {
public:
    TListViewDrawDelegate(HWND Window, QTreeView* View)
        : TOwnerDrawDelegate(Window, ODT_LISTVIEW, View), View(View)
    {
    }

    // When owner drawn, column 0's cell is widened to the right edge of the last column: with
    // columns at 0-99, 100-199 and 200-299, the handler gets 0-299. The other cells draw nothing,
    // so they do not paint over the row.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // With no OwnerDrawn function, or one returning false, every cell paints normally.
        if (!OwnerDrawn || !OwnerDrawn()) {
            TOwnerDrawDelegate::paint(Painter, Option, Index);
            return;
        }
        if (Index.column() != 0)
            return;
        QStyleOptionViewItem row(Option);
        const int last = Index.model()->columnCount(QModelIndex()) - 1;
        row.rect.setRight(View->visualRect(Index.siblingAtColumn(last)).right());
        TOwnerDrawDelegate::paint(Painter, row, Index);
    }

private:
    QTreeView* View;
};

QWidget* CreateListViewWidget(TWindowObject* w, QWidget* parent)
{
    auto* view = new TListViewWidget(parent);
    // A border or a client edge in the window's style gives a framed view.
    view->setFrameShape((w->Style & WS_BORDER) || (w->ExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                  : QFrame::NoFrame);
    return view;
}

// Rows of a Qt selection, each once, in order.
std::vector<int> RowsOf(const QItemSelection& Selection)
{
    // The set removes duplicates and sorts, so ranges for rows 2-3 and 3-5 give 2, 3, 4, 5.
    std::set<int> rows;
    for (const QItemSelectionRange& range : Selection)
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.insert(r);
    return {rows.begin(), rows.end()};
}

TListViewModel* ModelOf(QTreeView* View)
{
    // Null when there is no window, or when its model is not this kind, as before CreateWnd
    // installs it.
    return View ? dynamic_cast<TListViewModel*>(View->model()) : nullptr;
}

} // namespace

// -------------------------------------------------------------- TListColumn

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

void TListColumn::SetAlignment(TAlignment Value)
{
    Alignment = Value;
    Changed(false);
}

void TListColumn::SetAutoSize(bool Value)
{
    AutoSize = Value;
    Changed(true);
}

void TListColumn::SetCaption(const AnsiString& Value)
{
    Caption = Value;
    Changed(false);
}

void TListColumn::SetMaxWidth(int Value)
{
    // A MaxWidth of 0 means no upper limit; the width is set again so it obeys the new limit.
    MaxWidth = std::max(Value, 0);
    SetWidth(Width);
}

void TListColumn::SetMinWidth(int Value)
{
    MinWidth = std::max(Value, 0);
    SetWidth(Width);
}

void TListColumn::SetWidth(int Value)
{
    // Negative values are stored as given, without the limits. Otherwise MinWidth is applied last
    // and wins: with Max 80 and Min 90, a value of 100 becomes 80 and then 90.
    if (Value >= 0) {
        if (MaxWidth > 0)
            Value = std::min(Value, MaxWidth);
        Value = std::max(Value, MinWidth);
    }
    Width = Value;
    Changed(true);
}

void TListColumn::Assign(TPersistent* Source)
{
    auto* column = qobject_cast<TListColumn*>(Source);
    if (!column) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Fields are copied directly, so only one Changed runs for the whole copy.
    Alignment = column->Alignment;
    AutoSize = column->AutoSize;
    Caption = column->Caption;
    ImageIndex = column->ImageIndex;
    MaxWidth = column->MaxWidth;
    MinWidth = column->MinWidth;
    Tag = column->Tag;
    Width = column->Width;
    Changed(true);
}

AnsiString TListColumn::GetDisplayName()
{
    return Caption.empty() ? TCollectionItem::GetDisplayName() : Caption;
}

TListColumns::TListColumns(TCustomListView* ListView)
    : TCollection(&TListColumn::staticMetaObject, FactoryOf<TListColumn>(), ListView), ListView(ListView)
{
}

void TListColumns::Update(TCollectionItem* Item)
{
    TCollection::Update(Item);
    // Any column change lays the header out again.
    ListView->ColumnsChanged();
}

// ------------------------------------------------------------ TListSubItems

TListSubItems::TListSubItems(TListItem* Item) : Item(Item) {}

void TListSubItems::Changed()
{
    // A changed sub-item text repaints the row and reports ctText through OnChange.
    TStringList::Changed();
    if (TCustomListView* lv = Item->ListView())
        lv->ItemChanged(Item, ctText);
}

// ---------------------------------------------------------------- TListItem

TListItem::TListItem(TListItems* Owner) : Items(Owner), SubItems(new TListSubItems(this)) {}

// An item freed directly first leaves its list, so the model sees the row removed before the
// memory goes.
TListItem::~TListItem()
{
    // Freed by someone else than its list: it leaves the list first.
    if (Items && Items->IndexOf(this) >= 0)
        Items->Remove(this);
    delete SubItems;
}

TPersistent* TListItem::GetOwner()
{
    return Items;
}

TCustomListView* TListItem::ListView() const
{
    return Items ? Items->Owner() : nullptr;
}

// The owner-data item reports the index it was last fetched for. A stored item keeps a cached
// index, which is checked against List and searched again when stale, as after an insert, removal
// or sort.
int TListItem::GetIndex() const
{
    if (!Items)
        return -1;
    TCustomListView* lv = Items->Owner();
    if (this == lv->OwnerDataItem)
        return lv->OwnerDataFetched;
    const std::vector<TListItem*>& list = Items->List;
    if (CachedIndex < 0 || CachedIndex >= int(list.size()) || list[size_t(CachedIndex)] != this)
        CachedIndex = Items->IndexOf(this);
    return CachedIndex;
}

void TListItem::SetCaption(const AnsiString& Value)
{
    // An unchanged caption triggers neither OnChange nor a re-sort.
    if (Caption == Value)
        return;
    Caption = Value;
    if (TCustomListView* lv = ListView()) {
        lv->ItemChanged(this, ctText);
        // The row is repainted before any re-sort, which may move it.
        lv->ResortIfSorted(stText);
    }
}

void TListItem::SetSubItems(TStrings* Value)
{
    // A null list leaves the sub-items as they are.
    if (Value)
        SubItems->Assign(Value);
}

void TListItem::SetData(void* Value)
{
    if (Data == Value)
        return;
    Data = Value;
    if (TCustomListView* lv = ListView())
        lv->ResortIfSorted(stData);
}

void TListItem::SetImageIndex(int Value)
{
    if (ImageIndex == Value)
        return;
    ImageIndex = Value;
    if (TCustomListView* lv = ListView())
        lv->ItemChanged(this, ctImage);
}

void TListItem::SetStateIndex(int Value)
{
    if (StateIndex == Value)
        return;
    StateIndex = Value;
    if (TCustomListView* lv = ListView())
        lv->ItemChanged(this, ctState);
}

void TListItem::SetOverlayIndex(int Value)
{
    if (OverlayIndex == Value)
        return;
    OverlayIndex = Value;
    if (TCustomListView* lv = ListView())
        lv->ItemChanged(this, ctImage);
}

void TListItem::SetIndent(int Value)
{
    Indent = Value;
    if (TCustomListView* lv = ListView())
        lv->ItemChanged(this, ctImage);
}

bool TListItem::GetChecked() const
{
    return Checked;
}

void TListItem::SetChecked(bool Value)
{
    if (Checked == Value)
        return;
    Checked = Value;
    if (TCustomListView* lv = ListView())
        lv->ItemChanged(this, ctState);
}

bool TListItem::GetSelected() const
{
    TCustomListView* lv = ListView();
    const int index = GetIndex();
    // For an item in a list, the list view's record is used; a detached item answers from its own
    // flag.
    return lv && index >= 0 ? lv->RowSelected(index) : Selected;
}

void TListItem::SetSelected(bool Value)
{
    TCustomListView* lv = ListView();
    const int index = GetIndex();
    // Through the list view, the change also reaches Qt's selection and runs OnChange and
    // OnSelectItem.
    if (lv && index >= 0)
        lv->SetItemSelected(index, Value, false);
    else
        Selected = Value;
}

bool TListItem::GetFocused() const
{
    TCustomListView* lv = ListView();
    return lv && lv->FocusedRow >= 0 && lv->FocusedRow == GetIndex();
}

bool TListItem::GetDropTarget() const
{
    TCustomListView* lv = ListView();
    return lv && lv->DropTargetRow >= 0 && lv->DropTargetRow == GetIndex();
}

void TListItem::SetDropTarget(bool Value)
{
    TCustomListView* lv = ListView();
    if (!lv || Value == GetDropTarget())
        return;
    // Clearing affects the target only when this item is the target, because the equal-value case
    // returned above.
    lv->SetDropTarget(Value ? this : nullptr);
}

void TListItem::SetFocused(bool Value)
{
    TCustomListView* lv = ListView();
    if (!lv)
        return;
    // Unfocusing changes nothing unless this item holds the focus.
    if (Value)
        lv->SetFocusedRow(GetIndex(), false);
    else if (GetFocused())
        lv->SetFocusedRow(-1, false);
}

void TListItem::Delete()
{
    const int index = GetIndex();
    // The shared owner-data item is not a stored item, so it cannot be deleted.
    if (Items && index >= 0 && this != ListView()->OwnerDataItem)
        Items->Delete(index);
}

void TListItem::MakeVisible(bool PartialOK)
{
    TCustomListView* lv = ListView();
    QTreeView* view = lv ? lv->View() : nullptr;
    if (view && GetIndex() >= 0)
        view->scrollTo(lv->RowIndex(GetIndex()),
                       PartialOK ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
}

void TListItem::Update()
{
    if (TCustomListView* lv = ListView())
        lv->UpdateItems(GetIndex(), GetIndex());
}

TRect TListItem::DisplayRect(TDisplayCode Code)
{
    TCustomListView* lv = ListView();
    QTreeView* view = lv ? lv->View() : nullptr;
    if (!view || GetIndex() < 0)
        return TRect();
    const QModelIndex first = lv->RowIndex(GetIndex());
    QRect r = view->visualRect(first);
    switch (Code) {
    case drBounds:
    case drSelectBounds:
        // The bounds run to the right edge of the last column. drIcon keeps the left edge of the
        // caption cell, at the small images' width, and drLabel keeps the caption cell.
        r.setRight(view->visualRect(first.siblingAtColumn(first.model()->columnCount() - 1)).right());
        break;
    case drIcon:
        r.setWidth(lv->SmallImages ? lv->SmallImages->GetWidth() : 0);
        break;
    case drLabel:
        break;
    }
    // Qt gives viewport coordinates, while callers expect the control's client coordinates.
    return ViewportToClient(view, r);
}

bool TListItem::EditCaption()
{
    TCustomListView* lv = ListView();
    QTreeView* view = lv ? lv->View() : nullptr;
    if (!view || GetIndex() < 0 || lv->ReadOnly)
        return false;
    const QModelIndex index = lv->RowIndex(GetIndex());
    // The item becomes current first, so that the editor opens on it.
    view->setCurrentIndex(index);
    view->edit(index);
    // The result is read back from the view, because opening the editor can be refused.
    return lv->IsEditing();
}

void TListItem::CancelEdit()
{
    TCustomListView* lv = ListView();
    if (auto* view = dynamic_cast<TListViewWidget*>(lv ? lv->View() : nullptr))
        view->CancelEditing(lv->RowIndex(GetIndex()));
}

void TListItem::Assign(TPersistent* Source)
{
    auto* item = qobject_cast<TListItem*>(Source);
    if (!item) {
        TPersistent::Assign(Source);
        return;
    }
    // Setters are used so that each change repaints, notifies and re-sorts as it would from user
    // code.
    SetCaption(item->Caption);
    SetData(item->Data);
    SetImageIndex(item->ImageIndex);
    SetIndent(item->Indent);
    SetOverlayIndex(item->OverlayIndex);
    SetStateIndex(item->StateIndex);
    SubItems->Assign(item->SubItems);
    SetChecked(item->Checked);
}

// --------------------------------------------------------------- TListItems

TListItems::TListItems(TCustomListView* Owner) : ListView(Owner) {}

TListItems::~TListItems()
{
    // The loop runs over a copy, and each item's Items is cleared before it is deleted, so its
    // destructor does not try to remove it from the list being freed.
    for (TListItem* item : std::vector<TListItem*>(List)) {
        item->Items = nullptr;
        delete item;
    }
    List.clear();
}

TPersistent* TListItems::GetOwner()
{
    return ListView;
}

TListItem* TListItems::Add()
{
    return AddItem(nullptr, -1);
}

TListItem* TListItems::Insert(int Index)
{
    return AddItem(nullptr, Index);
}

TListItem* TListItems::AddItem(TListItem* Item, int Index)
{
    // Owner-data lists get their rows from OnData, so adding one is an error.
    if (ListView->OwnerData)
        throw EListError("An owner-data list has no items of its own");
    // Out-of-range positions, including -1, append: with 5 items, an Index of 9 becomes 5.
    if (Index < 0 || Index > int(List.size()))
        Index = int(List.size());
    TListItem* item = ListView->CreateListItem();
    item->Items = this;
    // BeginRowsInsert shifts the focused and drop-target rows and opens the model's insert before
    // List changes; OnInsert runs only after the row exists.
    ListView->BeginRowsInsert(Index);
    List.insert(List.begin() + Index, item);
    ListView->EndRowsInsert();
    ListView->InsertItem(item);
    if (Item)
        item->Assign(Item);
    return item;
}

void TListItems::Delete(int Index)
{
    // Item throws for a bad index before anything is changed.
    TListItem* item = Item(Index);
    if (ListView->OwnerData)
        return;
    // OnDeletion sees the item while it is still in the list.
    ListView->Delete(item);
    // OnDeletion may have removed it already.
    if (IndexOf(item) < 0)
        return;
    Remove(item);
    item->Items = nullptr;
    delete item;
}

void TListItems::Remove(TListItem* Item)
{
    const auto it = std::find(List.begin(), List.end(), Item);
    if (it == List.end())
        return;
    const int row = int(it - List.begin());
    ListView->BeginRowsRemove(row);
    List.erase(it);
    ListView->EndRowsRemove();
    // Remove only detaches the item; the caller keeps ownership of it.
    Item->Items = nullptr;
}

void TListItems::Clear()
{
    if (ListView->OwnerData) {
        // Clearing an owner-data list means setting its count to 0.
        SetCount(0);
        return;
    }
    BeginUpdate();
    try {
        // Deleting from the end keeps the remaining indices valid; EndUpdate is paired with
        // BeginUpdate even when a deletion throws.
        while (!List.empty())
            Delete(int(List.size()) - 1);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TListItems::BeginUpdate()
{
    BeginViewUpdate(UpdateCount, ListView->View());
}

void TListItems::EndUpdate()
{
    EndViewUpdate(UpdateCount, ListView->View());
}

int TListItems::Count() const
{
    return ListView->OwnerData ? ListView->OwnerDataCount : int(List.size());
}

void TListItems::SetCount(int Value)
{
    if (!ListView->OwnerData)
        return;
    // Negative counts become 0. New rows start unselected and cut rows lose their flags; a focus
    // or drop row past the new end is cleared: count 10 to 4 with FocusedRow 6 gives -1.
    Value = std::max(Value, 0);
    TListViewModel* model = ModelOf(ListView->View());
    // The reset's selection signals arrive while Syncing is raised, so they are ignored; the
    // recorded selection is written back afterwards.
    ++ListView->Syncing;
    if (model)
        model->BeginReset();
    ListView->OwnerDataCount = Value;
    ListView->OwnerDataSelected.resize(size_t(Value), false);
    if (ListView->FocusedRow >= Value)
        ListView->FocusedRow = -1;
    if (ListView->DropTargetRow >= Value)
        ListView->DropTargetRow = -1;
    if (model)
        model->EndReset();
    --ListView->Syncing;
    ListView->ApplySelectionToView();
}

TListItem* TListItems::Item(int Index) const
{
    // Both storage modes check the range and throw EListError with the index.
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    if (!ListView->OwnerData)
        return List[size_t(Index)];
    // One item is created on first use and reused for every index, so a returned pointer reflects
    // only the most recent fetch.
    TListItem*& item = ListView->OwnerDataItem;
    if (!item) {
        item = ListView->CreateListItem();
        item->Items = const_cast<TListItems*>(this);
    }
    ListView->OwnerDataFetched = Index;
    // The fields are cleared first, so that a handler filling only some of them leaves no values
    // from another row.
    item->Caption.clear();
    item->SubItems->Clear();
    item->Data = nullptr;
    item->ImageIndex = -1;
    item->StateIndex = -1;
    item->Indent = 0;
    ListView->OwnerDataFetch(item, TCustomListView::irText | TCustomListView::irImage |
                                       TCustomListView::irParam | TCustomListView::irState |
                                       TCustomListView::irIndent);
    return item;
}

int TListItems::IndexOf(const TListItem* Value) const
{
    const auto it = std::find(List.begin(), List.end(), Value);
    return it == List.end() ? -1 : int(it - List.begin());
}

void TListItems::Assign(TPersistent* Source)
{
    auto* items = qobject_cast<TListItems*>(Source);
    if (!items) {
        TPersistent::Assign(Source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        // Each source item is copied through AddItem, which assigns it after insertion.
        for (int i = 0; i < items->Count(); ++i)
            AddItem(items->Item(i));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---------------------------------------------------------- TCustomListView

TCustomListView::TCustomListView(TComponent* AOwner) : TCustomListControl(AOwner)
{
    Width = 250;
    Height = 150;
}

TCustomListView::~TCustomListView()
{
    // Marking the control as destroying makes the model show nothing, and the window goes before
    // the items it reads.
    Destroying();
    DestroyHandle();
    // The owner-data item points at the item list: it goes first.
    delete OwnerDataItem;
    OwnerDataItem = nullptr;
    delete Items;
    Items = nullptr;
    delete Columns;
    Columns = nullptr;
}

TListItems* TCustomListView::CreateListItems()
{
    return new TListItems(this);
}

TListColumns* TCustomListView::CreateListColumns()
{
    return new TListColumns(this);
}

TListItem* TCustomListView::CreateListItem()
{
    // The default item class can be replaced by OnCreateItemClass; a handler that leaves it null
    // makes creation throw.
    TListItemClass itemClass = [](TListItems* Owner) { return new TListItem(Owner); };
    if (OnCreateItemClass)
        OnCreateItemClass(this, itemClass);
    if (!itemClass)
        throw EListError("No class for the list view's items");
    return itemClass(GetItems());
}

TListColumns* TCustomListView::GetColumns()
{
    // The collections are created on first use, so the getters are used rather than the fields
    // where they may be null.
    if (!Columns)
        Columns = CreateListColumns();
    return Columns;
}

TListColumn* TCustomListView::GetColumnFromTag(int Tag)
{
    for (int i = 0; i < GetColumns()->Count(); ++i)
        if (Columns->Items(i)->Tag == Tag)
            return Columns->Items(i);
    return nullptr;
}

TListItems* TCustomListView::GetItems()
{
    if (!Items)
        Items = CreateListItems();
    return Items;
}

QTreeView* TCustomListView::View() const
{
    return dynamic_cast<QTreeView*>(WidgetOf(WindowHandle()));
}

QModelIndex TCustomListView::RowIndex(int Row) const
{
    QTreeView* view = View();
    // Without a window or a model, this returns an invalid index, which Qt calls ignore.
    return view && view->model() ? view->model()->index(Row, 0) : QModelIndex();
}

void TCustomListView::CreateParams(TCreateParams& Params)
{
    TCustomListControl::CreateParams(Params);
    RegisterCommonControlClass(ListViewClass, CreateListViewWidget);
    CreateSubClass(Params, ListViewClass);
    // The client edge is what CreateListViewWidget turns into a framed view.
    if (BorderStyle == bsSingle)
        Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWnd()
{
    TCustomListControl::CreateWnd();
    QTreeView* view = View();
    if (!view)
        return;
    const HWND h = WindowHandle();
    auto* model = new TListViewModel(this, view);
    view->setModel(model);
    auto* delegate = new TListViewDrawDelegate(h, view);
    // The control is looked up from the handle at each paint; owner drawing applies only in report
    // style.
    delegate->OwnerDrawn = [h] {
        auto* lv = dynamic_cast<TCustomListView*>(FindControl(h));
        return lv && lv->OwnerDraw && lv->ViewStyle == vsReport;
    };
    // The caption's editor opens when the list view agrees.
    delegate->MayEdit = [h](const QModelIndex& Index) {
        bool allowed = false;
        WithControl<TCustomListView>(h, [&](TCustomListView* lv) {
            // Editing needs both a writable list and consent from CanEdit for the row's item.
            allowed = !lv->GetReadOnly() && lv->CanEdit(lv->GetItems()->Item(Index.row()));
        });
        return allowed;
    };
    view->setItemDelegate(delegate);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                     [h](const QItemSelection& Selected, const QItemSelection& Deselected) {
                         WithControl<TCustomListView>(h, [&](TCustomListView* lv) {
                             // Selection signals caused by the program, while Syncing is raised,
                             // are not reported as user changes.
                             if (!lv->Syncing)
                                 lv->UserSelectionChanged(RowsOf(Deselected), RowsOf(Selected));
                         });
                     });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [h](const QModelIndex& Current) {
                         WithControl<TCustomListView>(h, [&](TCustomListView* lv) {
                             if (!lv->Syncing)
                                 lv->SetFocusedRow(Current.isValid() ? Current.row() : -1, true);
                         });
                     });
    QObject::connect(view->header(), &QHeaderView::sectionClicked, view, [h](int Section) {
        WithControl<TCustomListView>(h, [&](TCustomListView* lv) {
            // Clicks on the placeholder column, shown in report style when no TListColumn exists,
            // are ignored.
            if (lv->ColumnClick && lv->OnColumnClick && Section < lv->GetColumns()->Count())
                lv->OnColumnClick(lv, lv->Column(Section));
        });
    });
    QObject::connect(view->header(), &QHeaderView::sectionResized, view, [h](int Section, int, int Size) {
        WithControl<TCustomListView>(h, [&](TCustomListView* lv) { lv->ColumnResized(Section, Size); });
    });
    // Options and columns go first, since ColumnsChanged may reset the model and clear Qt's
    // selection; selection and focus are written last.
    ApplyViewOptions();
    ColumnsChanged();
    ApplySelectionToView();
}

void TCustomListView::DestroyWnd()
{
    // The window's going is not the user's doing.
    if (QTreeView* view = View()) {
        // The lambdas were connected with the view as their context, so disconnecting from the
        // view removes exactly them.
        if (view->selectionModel())
            view->selectionModel()->disconnect(view);
        view->header()->disconnect(view);
    }
    TCustomListControl::DestroyWnd();
}

void TCustomListView::Loaded()
{
    TCustomListControl::Loaded();
    ApplyViewOptions();
    ColumnsChanged();
    // Setters skip sorting while loading, so the loaded items are sorted once here.
    if (SortType != stNone)
        AlphaSort();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomListControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Forgets image lists that are being freed, so none is used afterwards.
    if (AComponent == SmallImages)
        SmallImages = nullptr;
    if (AComponent == LargeImages)
        LargeImages = nullptr;
    if (AComponent == StateImages)
        StateImages = nullptr;
}

void TCustomListView::ApplyViewOptions()
{
    QTreeView* view = View();
    if (!view)
        return;
    view->setSelectionMode(MultiSelect ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
    view->setEditTriggers(ReadOnly ? QAbstractItemView::NoEditTriggers
                                   : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    view->setHeaderHidden(ViewStyle != vsReport || !ShowColumnHeaders);
    view->setAllColumnsShowFocus(RowSelect);
    view->header()->setSectionsClickable(ColumnClick);
    view->setFrameShape(BorderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    TImageList* images = SmallImages;
    // Without small images, icons get a 16 by 16 size.
    view->setIconSize(images ? QSize(images->GetWidth(), images->GetHeight()) : QSize(16, 16));
    view->viewport()->update();
}

void TCustomListView::ColumnsChanged()
{
    // Skipped while loading, since Loaded calls this afterwards, and while destroying.
    if (ComponentState & (csLoading | csDestroying))
        return;
    QTreeView* view = View();
    TListViewModel* model = ModelOf(view);
    if (!model)
        return;
    ++Syncing;
    // A changed column count needs a model reset for the header to gain or lose sections;
    // otherwise refreshing the header's text and alignment is enough.
    if (model->columnCount(QModelIndex()) != view->header()->count()) {
        model->BeginReset();
        model->EndReset();
    } else {
        model->HeaderChanged();
    }
    QHeaderView* header = view->header();
    TListColumns* columns = GetColumns();
    int fixed = 0, autoCount = 0;
    for (int i = 0; i < columns->Count() && i < header->count(); ++i) {
        TListColumn* column = columns->Items(i);
        if (column->AutoSize) {
            ++autoCount;
            continue;
        }
        // A special width is replaced by a measured one, the larger of the contents, the header
        // (for ColumnHeaderWidth) and MinWidth, and it is stored back as a plain width.
        if (column->Width == TListColumn::ColumnTextWidth ||
            column->Width == TListColumn::ColumnHeaderWidth) {
            auto* widget = dynamic_cast<TListViewWidget*>(view);
            const int contents = widget ? widget->ContentsWidth(i) : 0;
            const int caption =
                column->Width == TListColumn::ColumnHeaderWidth ? header->sectionSizeHint(i) : 0;
            column->Width = std::max({contents, caption, column->MinWidth});
        }
        header->resizeSection(i, column->Width);
        fixed += column->Width;
    }
    // Columns that size themselves share what the others leave.
    if (autoCount > 0) {
        // Integer share of the room left: a viewport of 500 with 200 fixed and 2 auto columns
        // gives 150 each, then limited by MinWidth and MaxWidth. When the fixed columns exceed the
        // viewport, the share is 0.
        const int spare = std::max(view->viewport()->width() - fixed, 0) / autoCount;
        for (int i = 0; i < columns->Count() && i < header->count(); ++i) {
            TListColumn* column = columns->Items(i);
            if (!column->AutoSize)
                continue;
            int width = std::max(spare, column->MinWidth);
            if (column->MaxWidth > 0)
                width = std::min(width, column->MaxWidth);
            column->Width = width;
            header->resizeSection(i, width);
        }
    }
    --Syncing;
    ApplySelectionToView();
}

void TCustomListView::ColumnResized(int Index, int Width)
{
    // Resizes the program makes while Syncing is raised are not written back. A user's width is
    // stored without Changed, so no relayout follows.
    if (Syncing || Index < 0 || Index >= GetColumns()->Count())
        return;
    // The user dragged the divider.
    Columns->Items(Index)->Width = Width;
}

// Rebuilds Qt's whole selection from the recorded one, spanning every column of each selected row.
// The current index is set with NoUpdate, so focus does not select.
void TCustomListView::ApplySelectionToView()
{
    QTreeView* view = View();
    TListViewModel* model = ModelOf(view);
    if (!model)
        return;
    ++Syncing;
    QItemSelection selection;
    const int last = std::max(model->columnCount(QModelIndex()) - 1, 0);
    const int count = GetItems()->Count();
    for (int r = 0; r < count; ++r)
        if (RowSelected(r))
            selection.select(model->index(r, 0), model->index(r, last));
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (FocusedRow >= 0 && FocusedRow < count)
        view->selectionModel()->setCurrentIndex(model->index(FocusedRow, 0), QItemSelectionModel::NoUpdate);
    else
        view->selectionModel()->clearCurrentIndex();
    --Syncing;
}

void TCustomListView::BeginRowsInsert(int Row)
{
    // Rows at or after the insert point move down by one: a FocusedRow of 3 with an insert at 3
    // becomes 4, staying on the same item.
    if (FocusedRow >= Row)
        ++FocusedRow;
    if (DropTargetRow >= Row)
        ++DropTargetRow;
    if (TListViewModel* model = ModelOf(View())) {
        // Syncing stays raised from BeginInsert to EndInsert, so the pair must always be matched.
        ++Syncing;
        model->BeginInsert(Row);
    }
}

void TCustomListView::EndRowsInsert()
{
    if (TListViewModel* model = ModelOf(View())) {
        model->EndInsert();
        --Syncing;
    }
}

void TCustomListView::BeginRowsRemove(int Row)
{
    // The removed row loses focus or drop highlight, and later rows move up by one.
    if (FocusedRow == Row)
        FocusedRow = -1;
    else if (FocusedRow > Row)
        --FocusedRow;
    if (DropTargetRow == Row)
        DropTargetRow = -1;
    else if (DropTargetRow > Row)
        --DropTargetRow;
    if (TListViewModel* model = ModelOf(View())) {
        ++Syncing;
        model->BeginRemove(Row);
    }
}

void TCustomListView::EndRowsRemove()
{
    if (TListViewModel* model = ModelOf(View())) {
        model->EndRemove();
        --Syncing;
    }
}

void TCustomListView::ResetRows()
{
    if (TListViewModel* model = ModelOf(View())) {
        ++Syncing;
        model->BeginReset();
        model->EndReset();
        --Syncing;
    }
    ApplySelectionToView();
}

bool TCustomListView::RowSelected(int Index) const
{
    if (OwnerData)
        return Index >= 0 && Index < int(OwnerDataSelected.size()) && OwnerDataSelected[size_t(Index)];
    // Out-of-range rows, and a list whose items do not yet exist, read as unselected.
    return Items && Index >= 0 && Index < int(Items->List.size()) && Items->List[size_t(Index)]->Selected;
}

void TCustomListView::SetItemSelected(int Index, bool Value, bool FromWindow)
{
    // Setting an existing state is a no-op, which also stops the recursion below.
    if (Index < 0 || Index >= GetItems()->Count() || RowSelected(Index) == Value)
        return;
    // One item at a time without MultiSelect: the others go first.
    if (Value && !MultiSelect)
        for (int r = 0; r < Items->Count(); ++r)
            if (r != Index && RowSelected(r))
                SetItemSelected(r, false, FromWindow);
    // The record is set before the view and the events, so handlers see the new state.
    if (OwnerData)
        OwnerDataSelected[size_t(Index)] = Value;
    else
        Items->List[size_t(Index)]->Selected = Value;
    // FromWindow means Qt already shows the change, so it is not pushed back into the view.
    if (!FromWindow)
        if (QTreeView* view = View(); view && view->selectionModel()) {
            ++Syncing;
            view->selectionModel()->select(
                RowIndex(Index), (Value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                     QItemSelectionModel::Rows);
            --Syncing;
        }
    // For owner data, this fetches the item through OnData before OnChange and OnSelectItem.
    TListItem* item = Items->Item(Index);
    Change(item, ctState);
    DoSelectItem(item, Value);
}

void TCustomListView::UserSelectionChanged(const std::vector<int>& Deselected,
                                           const std::vector<int>& Selected)
{
    QTreeView* view = View();
    if (!view)
        return;
    // Each reported row is checked against both Qt's current state and the record, so only rows
    // that really changed are acted on.
    auto isSelected = [&](int Row) { return view->selectionModel()->isSelected(RowIndex(Row)); };
    // Rows whose selection really changed, for the runs of an owner-data list.
    std::vector<int> deselected, selected;
    for (int r : Deselected)
        if (!isSelected(r) && RowSelected(r)) {
            SetItemSelected(r, false, true);
            deselected.push_back(r);
        }
    for (int r : Selected)
        if (isSelected(r) && !RowSelected(r)) {
            SetItemSelected(r, true, true);
            selected.push_back(r);
        }
    if (!OwnerData)
        return;
    // As the system's list tells of a range changed at once: a run of two
    // rows or more, in one event.
    auto runs = [this](const std::vector<int>& Rows, TItemStates Old, TItemStates New) {
        // Splits the sorted rows into consecutive runs: 4, 5, 6, 9 gives one event for 4-6, and 9
        // alone gets none.
        for (size_t first = 0; first < Rows.size();) {
            size_t last = first;
            while (last + 1 < Rows.size() && Rows[last + 1] == Rows[last] + 1)
                ++last;
            if (last > first)
                OwnerDataStateChange(Rows[first], Rows[last], Old, New);
            first = last + 1;
        }
    };
    runs(deselected, TCustomListView::isSelected, isNone);
    runs(selected, isNone, TCustomListView::isSelected);
}

void TCustomListView::OwnerDataStateChange(int StartIndex, int EndIndex, TItemStates OldState,
                                           TItemStates NewState)
{
    if (OnDataStateChange)
        OnDataStateChange(this, StartIndex, EndIndex, OldState, NewState);
}

void TCustomListView::SetFocusedRow(int Index, bool FromWindow)
{
    // A row past the end becomes -1; a row from the window is only recorded.
    if (Index >= GetItems()->Count())
        Index = -1;
    FocusedRow = Index;
    if (FromWindow)
        return;
    if (QTreeView* view = View(); view && view->selectionModel()) {
        ++Syncing;
        if (Index >= 0)
            view->selectionModel()->setCurrentIndex(RowIndex(Index), QItemSelectionModel::NoUpdate);
        else
            view->selectionModel()->clearCurrentIndex();
        --Syncing;
    }
}

void TCustomListView::ItemChanged(TListItem* Item, TItemChange What)
{
    // The owner-data item is only being filled.
    if (Item == OwnerDataItem)
        return;
    const int row = Item->GetIndex();
    // Detached items have no row and change nothing.
    if (row < 0)
        return;
    if (TListViewModel* model = ModelOf(View()))
        model->RowChanged(row);
    Change(Item, What);
}

void TCustomListView::Change(TListItem* Item, TItemChange Change)
{
    if (OnChange)
        OnChange(this, Item, Change);
}

void TCustomListView::DoSelectItem(TListItem* Item, bool Selected)
{
    if (OnSelectItem)
        OnSelectItem(this, Item, Selected);
}

void TCustomListView::InsertItem(TListItem* Item)
{
    if (OnInsert)
        OnInsert(this, Item);
}

void TCustomListView::Delete(TListItem* Item)
{
    if (OnDeletion)
        OnDeletion(this, Item);
}

int TCustomListView::CompareItems(TListItem* Item1, TListItem* Item2, int Data)
{
    if (OnCompare) {
        int result = 0;
        OnCompare(this, Item1, Item2, Data, result);
        return result;
    }
    // Without OnCompare, captions are compared in a locale-aware way, and Data is not used.
    return QString::localeAwareCompare(AnsiToQString(Item1->GetCaption()),
                                       AnsiToQString(Item2->GetCaption()));
}

void TCustomListView::SortItems(const std::function<int(TListItem*, TListItem*)>& Compare)
{
    // Owner-data lists are not sorted here, and fewer than two items need no sort.
    if (OwnerData || !Items || Items->List.size() < 2)
        return;
    // Sorted on a copy: a comparison that raises leaves the list as it was.
    std::vector<TListItem*> sorted = Items->List;
    // A stable sort keeps equal items in their current order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](TListItem* a, TListItem* b) { return Compare(a, b) < 0; });
    // An unchanged order skips the model reset and its repaint.
    if (sorted == Items->List)
        return;
    // Focus and drop target are kept as items and found again after the reorder; selection travels
    // with the items' own flags.
    TListItem* focused = FocusedRow >= 0 ? Items->List[size_t(FocusedRow)] : nullptr;
    TListItem* target = DropTargetRow >= 0 ? Items->List[size_t(DropTargetRow)] : nullptr;
    if (TListViewModel* model = ModelOf(View())) {
        ++Syncing;
        model->BeginReset();
        Items->List = std::move(sorted);
        model->EndReset();
        --Syncing;
    } else {
        Items->List = std::move(sorted);
    }
    FocusedRow = focused ? Items->IndexOf(focused) : -1;
    DropTargetRow = target ? Items->IndexOf(target) : -1;
    ApplySelectionToView();
}

bool TCustomListView::AlphaSort()
{
    SortItems([this](TListItem* a, TListItem* b) { return CompareItems(a, b, 0); });
    return true;
}

bool TCustomListView::CustomSort(const TLVCompare& SortProc, LPARAM lParam)
{
    // Without a procedure, lParam reaches OnCompare as its Data value.
    if (SortProc)
        SortItems([&](TListItem* a, TListItem* b) { return SortProc(a, b, lParam); });
    else
        SortItems([&](TListItem* a, TListItem* b) { return CompareItems(a, b, int(lParam)); });
    return true;
}

void TCustomListView::ResortIfSorted(TSortType By)
{
    // stText re-sorts after caption changes and stData after data changes; stBoth re-sorts after
    // either. Nothing is sorted while loading.
    if (ComponentState & csLoading)
        return;
    if (SortType == stBoth || SortType == By)
        AlphaSort();
}

void TCustomListView::SetViewStyle(TViewStyle Value)
{
    if (ViewStyle == Value)
        return;
    ViewStyle = Value;
    ApplyViewOptions();
    ColumnsChanged();
}

void TCustomListView::SetReadOnly(bool Value)
{
    ReadOnly = Value;
    ApplyViewOptions();
}

void TCustomListView::SetRowSelect(bool Value)
{
    RowSelect = Value;
    ApplyViewOptions();
}

void TCustomListView::SetMultiSelect(bool Value)
{
    if (MultiSelect == Value)
        return;
    MultiSelect = Value;
    ApplyViewOptions();
    // Down to one item: the first selected stays.
    if (!Value)
        if (TListItem* first = GetSelected())
            for (int r = first->GetIndex() + 1; r < GetItems()->Count(); ++r)
                SetItemSelected(r, false, false);
    ApplySelectionToView();
}

void TCustomListView::SetCheckboxes(bool Value)
{
    Checkboxes = Value;
    // Checkability is read from the flags on every call, so repainting the rows is enough to apply
    // it.
    UpdateItems(0, GetItems()->Count() - 1);
}

void TCustomListView::SetGridLines(bool Value)
{
    GridLines = Value;
    ApplyViewOptions();
}

void TCustomListView::SetHideSelection(bool Value)
{
    HideSelection = Value;
}

void TCustomListView::SetColumnClick(bool Value)
{
    ColumnClick = Value;
    ApplyViewOptions();
}

void TCustomListView::SetShowColumnHeaders(bool Value)
{
    ShowColumnHeaders = Value;
    ApplyViewOptions();
}

void TCustomListView::SetSortType(TSortType Value)
{
    if (SortType == Value)
        return;
    SortType = Value;
    if (Value != stNone && !(ComponentState & csLoading))
        AlphaSort();
}

void TCustomListView::SetOwnerData(bool Value)
{
    if (OwnerData == Value)
        return;
    // Switching modes discards stored items, except while loading, and resets count, selection,
    // focus and drop target.
    if (!(ComponentState & csLoading))
        GetItems()->Clear();
    OwnerData = Value;
    OwnerDataCount = 0;
    OwnerDataSelected.clear();
    FocusedRow = -1;
    DropTargetRow = -1;
    ResetRows();
}

void TCustomListView::SetOwnerDraw(bool Value)
{
    OwnerDraw = Value;
    UpdateItems(0, GetItems()->Count() - 1);
}

void TCustomListView::SetSmallImages(TImageList* Value)
{
    SetWatched(this, SmallImages, Value);
    ApplyViewOptions();
}

void TCustomListView::SetLargeImages(TImageList* Value)
{
    SetWatched(this, LargeImages, Value);
    ApplyViewOptions();
}

void TCustomListView::SetStateImages(TImageList* Value)
{
    SetWatched(this, StateImages, Value);
}

void TCustomListView::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    // The border style is applied when the window is created, so an existing window must be made
    // again.
    if (HandleAllocated())
        RecreateWnd();
}

TListItem* TCustomListView::GetSelected()
{
    // The first selected item, counting from the top.
    return GetNextItem(nullptr, sdAll, isSelected);
}

void TCustomListView::SetSelected(TListItem* Value)
{
    if (!Value) {
        ClearSelection();
        return;
    }
    // In single-select mode, SetItemSelected deselects the others itself, so only multi-select
    // needs this loop.
    if (MultiSelect)
        for (int r = 0; r < GetItems()->Count(); ++r)
            if (r != Value->GetIndex() && RowSelected(r))
                SetItemSelected(r, false, false);
    Value->SetSelected(true);
}

TListItem* TCustomListView::GetItemFocused()
{
    return FocusedRow >= 0 && FocusedRow < GetItems()->Count() ? Items->Item(FocusedRow) : nullptr;
}

void TCustomListView::SetItemFocused(TListItem* Value)
{
    SetFocusedRow(Value ? Value->GetIndex() : -1, false);
}

TListItem* TCustomListView::GetDropTarget()
{
    return DropTargetRow >= 0 && DropTargetRow < GetItems()->Count() ? Items->Item(DropTargetRow) : nullptr;
}

void TCustomListView::SetDropTarget(TListItem* Value)
{
    // An item from another list, or a detached one, clears the target. Both the old and the new
    // rows are repainted for the highlight.
    const int row = Value && Value->ListView() == this ? Value->GetIndex() : -1;
    const int before = DropTargetRow;
    if (row == before)
        return;
    DropTargetRow = row;
    if (TListViewModel* model = ModelOf(View()))
        for (int r : {before, row})
            if (r >= 0 && r < GetItems()->Count())
                model->RowChanged(r);
}

WideString TCustomListView::TypedSearch() const
{
    auto* view = dynamic_cast<TListViewWidget*>(View());
    return view ? QStringToWide(view->SearchString()) : WideString();
}

AnsiString TCustomListView::GetSearchString()
{
    return WideToAnsi(TypedSearch());
}

int TCustomListView::GetItemIndex()
{
    TListItem* selected = GetSelected();
    return selected ? selected->GetIndex() : -1;
}

void TCustomListView::SetItemIndex(int Value)
{
    // -1 clears the selection; below -1 or past the end throws.
    if (Value < -1 || Value >= GetItems()->Count())
        throw EListError("List index out of bounds (" + std::to_string(Value) + ")");
    if (Value == -1)
        ClearSelection();
    else
        SetSelected(Items->Item(Value));
}

int TCustomListView::SelCount()
{
    int count = 0;
    for (int r = 0; r < GetItems()->Count(); ++r)
        count += RowSelected(r) ? 1 : 0;
    return count;
}

void TCustomListView::SelectAll()
{
    // Without MultiSelect, selecting all does nothing.
    if (!MultiSelect)
        return;
    for (int r = 0; r < GetItems()->Count(); ++r)
        SetItemSelected(r, true, false);
}

void TCustomListView::ClearSelection()
{
    for (int r = 0; r < GetItems()->Count(); ++r)
        SetItemSelected(r, false, false);
}

void TCustomListView::DeleteSelected()
{
    if (OwnerData)
        return;
    GetItems()->BeginUpdate();
    try {
        // Deleting backwards keeps the rows still to visit in place; the count is checked again
        // because OnDeletion may remove others.
        for (int r = Items->Count() - 1; r >= 0; --r)
            if (r < Items->Count() && RowSelected(r))
                Items->Delete(r);
    } catch (...) {
        Items->EndUpdate();
        throw;
    }
    Items->EndUpdate();
}

void TCustomListView::AddItem(const AnsiString& Item, TObject* AObject)
{
    TListItem* item = GetItems()->Add();
    item->SetCaption(Item);
    item->SetData(AObject);
}

void TCustomListView::Clear()
{
    GetItems()->Clear();
}

void TCustomListView::CopySelection(TCustomListControl* Destination)
{
    if (!Destination)
        return;
    for (int r = 0; r < GetItems()->Count(); ++r)
        if (RowSelected(r)) {
            TListItem* item = Items->Item(r);
            Destination->AddItem(item->GetCaption(), static_cast<TObject*>(item->GetData()));
        }
}

// Every requested state must hold, so isNone matches any item. sdAll, sdBelow and sdRight search
// down from after StartItem; sdAbove and sdLeft search up from before it, starting at the last row
// when StartItem is null.
TListItem* TCustomListView::GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States)
{
    const int count = GetItems()->Count();
    const int start = StartItem ? StartItem->GetIndex() : -1;
    auto matches = [&](int r) {
        if ((States & isSelected) && !RowSelected(r))
            return false;
        if ((States & isFocused) && FocusedRow != r)
            return false;
        if ((States & isDropHilited) && DropTargetRow != r)
            return false;
        return true;
    };
    switch (Direction) {
    case sdAll:
    case sdBelow:
    case sdRight:
        for (int r = start + 1; r < count; ++r)
            if (matches(r))
                return Items->Item(r);
        return nullptr;
    case sdAbove:
    case sdLeft:
        for (int r = (start < 0 ? count : start) - 1; r >= 0; --r)
            if (matches(r))
                return Items->Item(r);
        return nullptr;
    }
    return nullptr;
}

TListItem* TCustomListView::FindCaption(int StartIndex, const AnsiString& Value, bool Partial, bool Inclusive,
                                        bool Wrap)
{
    const int count = GetItems()->Count();
    // Negative starts clamp to 0. With 10 items, StartIndex 6 and Inclusive false, rows 7-9 are
    // searched, and then, with Wrap, rows 0-6.
    const int first = std::max(Inclusive ? StartIndex : StartIndex + 1, 0);
    if (OwnerData) {
        // Owner-data searches go to OnDataFind, and an index it returns out of range means nothing
        // found.
        const int found = OwnerDataFind(Partial ? ifPartialString : ifExactString, Value, TPoint(), nullptr,
                                        first, sdAll, Wrap);
        return found >= 0 && found < count ? Items->Item(found) : nullptr;
    }
    const QString wanted = AnsiToQString(Value);
    auto matches = [&](int r) {
        const QString caption = AnsiToQString(Items->List[size_t(r)]->GetCaption());
        // Matching ignores case; Partial matches a prefix.
        return Partial ? caption.startsWith(wanted, Qt::CaseInsensitive)
                       : caption.compare(wanted, Qt::CaseInsensitive) == 0;
    };
    for (int r = first; r < count; ++r)
        if (matches(r))
            return Items->List[size_t(r)];
    if (Wrap)
        for (int r = 0; r < std::min(first, count); ++r)
            if (matches(r))
                return Items->List[size_t(r)];
    return nullptr;
}

TListItem* TCustomListView::FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap)
{
    const int count = GetItems()->Count();
    const int first = std::max(Inclusive ? StartIndex : StartIndex + 1, 0);
    if (OwnerData) {
        const int found = OwnerDataFind(ifData, AnsiString(), TPoint(), Value, first, sdAll, Wrap);
        return found >= 0 && found < count ? Items->Item(found) : nullptr;
    }
    for (int r = first; r < count; ++r)
        if (Items->List[size_t(r)]->GetData() == Value)
            return Items->List[size_t(r)];
    if (Wrap)
        for (int r = 0; r < std::min(first, count); ++r)
            if (Items->List[size_t(r)]->GetData() == Value)
                return Items->List[size_t(r)];
    return nullptr;
}

TListItem* TCustomListView::GetItemAt(int X, int Y)
{
    QTreeView* view = View();
    if (!view)
        return nullptr;
    // The control's client coordinates are turned into the viewport's before Qt's hit test.
    const QModelIndex index = view->indexAt(ClientToViewport(view, TPoint(X, Y)));
    return index.isValid() ? GetItems()->Item(index.row()) : nullptr;
}

TListItem* TCustomListView::GetTopItem()
{
    QTreeView* view = View();
    if (!view)
        return GetItems()->Count() > 0 ? Items->Item(0) : nullptr;
    // The row at the viewport's top-left corner; empty lists give none.
    const QModelIndex index = view->indexAt(QPoint(1, 1));
    return index.isValid() ? GetItems()->Item(index.row()) : nullptr;
}

int TCustomListView::VisibleRowCount()
{
    QTreeView* view = View();
    if (!view)
        return 0;
    // The row height comes from the first row, or from the font height plus 2 when there is none:
    // a viewport of 200 with rows of 20 gives 10.
    int rowHeight = GetItems()->Count() > 0 ? view->visualRect(RowIndex(0)).height() : 0;
    if (rowHeight <= 0)
        rowHeight = view->fontMetrics().height() + 2;
    return view->viewport()->height() / rowHeight;
}

void TCustomListView::Scroll(int DX, int DY)
{
    QTreeView* view = View();
    if (!view)
        return;
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + DX);
    // The vertical bar counts rows.
    int rowHeight = GetItems()->Count() > 0 ? view->visualRect(RowIndex(0)).height() : 1;
    rowHeight = std::max(rowHeight, 1);
    // Pixels become whole rows, truncated toward zero: DY 45 with rows of 20 scrolls 2 rows, and
    // -45 scrolls -2. DX stays in pixels.
    const int rows = DY / rowHeight;
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + rows);
}

void TCustomListView::UpdateItems(int FirstIndex, int LastIndex)
{
    TListViewModel* model = ModelOf(View());
    if (!model)
        return;
    // The range is cut to the list, so an empty list repaints nothing.
    const int last = std::min(LastIndex, GetItems()->Count() - 1);
    for (int r = std::max(FirstIndex, 0); r <= last; ++r)
        model->RowChanged(r);
}

int TCustomListView::StringWidth(const AnsiString& S)
{
    return QFontMetrics(Font->ToQFont()).horizontalAdvance(AnsiToQString(S));
}

bool TCustomListView::IsEditing()
{
    auto* view = dynamic_cast<TListViewWidget*>(View());
    return view && view->Editing();
}

WideString TCustomListView::DisplayText(TListItem* Item, int SubItem)
{
    if (SubItem == 0)
        return AnsiToWide(Item->GetCaption());
    TStrings* sub = Item->GetSubItems();
    // Sub-item n is SubItems[n - 1]; a missing one shows empty.
    return SubItem - 1 < sub->Count() ? AnsiToWide(sub->Get(SubItem - 1)) : WideString();
}

WideString TCustomListView::ColumnText(int Index)
{
    return Index >= 0 && Index < GetColumns()->Count() ? AnsiToWide(Columns->Items(Index)->GetCaption())
                                                       : WideString();
}

bool TCustomListView::CanEdit(TListItem* Item)
{
    return AskAllowed(OnEditing, this, Item);
}

void TCustomListView::Edited(TListItem* Item, const WideString& Text)
{
    AnsiString text = WideToAnsi(Text);
    if (OnEdited)
        OnEdited(this, Item, text);
    // The caption is set after OnEdited has seen the text, so a sorted list may re-sort here.
    Item->SetCaption(text);
}

bool TCustomListView::OwnerDataFetch(TListItem* Item, TItemRequest Request)
{
    (void)Request;
    // The request kind is not used: every fetch asks for all fields, and without OnData, nothing
    // is filled.
    if (!OnData)
        return false;
    OnData(this, Item);
    return true;
}

int TCustomListView::OwnerDataFind(TItemFind Find, const AnsiString& FindString, const TPoint& FindPosition,
                                   void* FindData, int StartIndex, TSearchDirection Direction, bool Wrap)
{
    // -1 stands for not found, and also for no handler.
    int index = -1;
    if (OnDataFind)
        OnDataFind(this, Find, FindString, FindPosition, FindData, StartIndex, Direction, Wrap, index);
    return index;
}

void TCustomListView::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    TListItem* item = GetItems()->Item(Index);
    // OnDrawItem takes over the whole drawing; otherwise the cell is filled and the caption drawn
    // 2 pixels in.
    if (OnDrawItem) {
        OnDrawItem(this, item, Rect, State);
        return;
    }
    Canvas->FillRect(Rect);
    Canvas->TextOutW(Rect.Left + 2, Rect.Top, ItemText(Index));
}

WideString TCustomListView::ItemText(int Index)
{
    return DisplayText(GetItems()->Item(Index), 0);
}

// The full caption when it is wider than its cell, otherwise empty, so by default only cut
// captions get a tip; with no window or no row, the result is empty.
WideString TCustomListView::CutCaption(TListItem* Item)
{
    QTreeView* view = View();
    const int row = Item ? Item->GetIndex() : -1;
    if (!view || row < 0)
        return {};
    const QModelIndex index = view->model()->index(row, 0);
    const QRect shown = view->visualRect(index);
    // What the caption needs beside what the column gives it.
    return view->sizeHintForIndex(index).width() > shown.width() ? DisplayText(Item, 0) : WideString();
}

WideString TCustomListView::InfoTip(TListItem* Item)
{
    // OnInfoTip sees the default tip and may replace it.
    WideString tip = CutCaption(Item);
    if (OnInfoTip) {
        AnsiString text = WideToAnsi(tip);
        OnInfoTip(this, Item, text);
        tip = AnsiToWide(text);
    }
    return tip;
}

TControlActionLink* TCustomListView::CreateActionLink()
{
    return new TListViewActionLink(this);
}
