/*
 * Two layers work together here. The LISTBOX window class runs over a QListWidget: ListBoxWndProc
 * answers LB_ messages, turns keys and mouse input into list actions, and sends LBN_SELCHANGE and
 * LBN_DBLCLK to the parent when LBS_NOTIFY is set. TCustomListBox drives that window only through
 * Perform, keeps item index and top index while no window exists, and reacts to those
 * notifications in CNCommand. TListBoxStrings carries Items through window messages, and in
 * virtual lists it asks OnData for texts. Style setters recreate the window, and CreateWnd and
 * DestroyWnd carry the items and the selection across.
 */
#include "platform/gui/stdctrls/ListBox.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/ListWindows.h"
#include "platform/gui/windows/SystemClasses.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// ------------------------------------------------------ the LISTBOX window

bool IsMultiple(DWORD style)
{
    // Both the multiple and the extended style count as multiple selection.
    return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

void NotifySelChange(HWND Wnd)
{
    if (StyleOf(Wnd) & LBS_NOTIFY)
        NotifyParent(Wnd, LBN_SELCHANGE);
}

QList<int> SelectedRows(QListWidget* list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.append(i);
    return rows;
}

// Makes Index the one selected (and current) item; -1 selects none.
void SelectOnly(QListWidget* list, int index)
{
    // Index -1 clears the current row with NoUpdate, so no item is selected.
    list->clearSelection();
    if (index < 0) {
        list->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        return;
    }
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(list->item(index));
}

// A character typed into a list that is not an edit: the next item
// beginning with it becomes the selected one.
void TypeAhead(HWND Wnd, QListWidget* list, QChar ch)
{
    const int found = FindListItem(list->count(), TItemModelItems(list->model()).Texts(), list->currentRow(),
                                   QString(ch), false);
    // When nothing matches, or the match is already current, nothing changes and no notification
    // is sent.
    if (found < 0 || found == list->currentRow())
        return;
    // In multi-select lists typing only moves the caret and leaves the selection as it is.
    if (IsMultiple(StyleOf(Wnd)))
        list->setCurrentRow(found, QItemSelectionModel::NoUpdate);
    else
        SelectOnly(list, found);
    NotifySelChange(Wnd);
}

LRESULT ListBoxWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto* list = ListWidgetOf<QListWidget>(Wnd);
    if (!list)
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    const DWORD style = StyleOf(Wnd);
    // Qt signals stay blocked for the whole message, so programmatic changes emit nothing. They
    // are unblocked only around forwarded user input, and the blocker restores them on return.
    const QSignalBlocker block(list);
    TItemModelItems items(list->model());
    // A list without data has no texts to give.
    const bool noText = (style & LBS_NODATA) && (Msg == LB_GETTEXT || Msg == LB_GETTEXTLEN);
    // Shared item messages are answered first, with the sort flag. In LBS_NODATA lists the text
    // queries skip this and reach the default case below.
    if (LRESULT result = 0; !noText && AnswerListItemMessage(Wnd, items, ListBoxItemMessages,
                                                             style & LBS_SORT, Msg, wParam, lParam, result))
        return result;
    switch (Msg) {
    case WM_GETDLGCODE:
        // Asks the dialog to leave arrow keys and characters to the list.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        switch (WORD(wParam)) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_SPACE: {
            // The key moves the selection as a user's would.
            const QList<int> before = SelectedRows(list);
            const int current = list->currentRow();
            list->blockSignals(false);
            SendKeyToWidget(list, QEvent::KeyPress, QtKeyFromVirtualKey(WORD(wParam)),
                            CurrentModifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
            list->blockSignals(true);
            if (SelectedRows(list) != before || list->currentRow() != current)
                NotifySelChange(Wnd);
            return 0;
        }
        default:
            // Other keys are swallowed.
            return 0;
        }
    case WM_KEYUP:
        return 0;
    case WM_CHAR: {
        for (QChar ch : TypedTextOfMessage(Wnd, wParam))
            if (ch.unicode() >= 32 && !(style & LBS_NODATA))
                TypeAhead(Wnd, list, ch);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
        // A press on an item reports the selection (also the same one again),
        // a double click the double click, a drag each change.
        const QList<int> before = SelectedRows(list);
        list->blockSignals(false);
        ForwardInput();
        list->blockSignals(true);
        // The coordinates are signed 16-bit words, and the short casts keep negative positions.
        // They are mapped into the viewport before the hit test.
        const QPoint at(short(LoWord(lParam)), short(HiWord(lParam)));
        const bool onItem = list->itemAt(list->viewport()->mapFrom(list, at)) != nullptr;
        // A press on an item notifies even when the selection stays the same; a mouse move
        // notifies only on a change.
        if ((Msg != WM_MOUSEMOVE && onItem) || SelectedRows(list) != before)
            NotifySelChange(Wnd);
        if (Msg == WM_LBUTTONDBLCLK && onItem && (style & LBS_NOTIFY))
            NotifyParent(Wnd, LBN_DBLCLK);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
        // Signals remain unblocked until the blocker restores them on return.
        list->blockSignals(false);
        ForwardInput();
        return 0;
    case WM_SETREDRAW:
        list->setUpdatesEnabled(wParam != 0);
        return 0;
    case LB_SETCOUNT:
        if (!(style & LBS_NODATA))
            return LB_ERR;
        // Example: a count of 5 set to 3 removes rows 4 and then 3. Setting it to 7 appends two
        // empty items.
        while (list->count() > int(wParam))
            delete list->takeItem(list->count() - 1);
        while (list->count() < int(wParam))
            items.Insert(list->count(), QString());
        return 0;
    case LB_SETCURSEL:
        if (IsMultiple(style))
            return LB_ERR;
        // An invalid index clears the selection. It is an error unless the index is -1, which
        // returns 0.
        if (!items.Valid(wParam)) {
            SelectOnly(list, -1);
            return LPARAM(wParam) == -1 ? 0 : LB_ERR;
        }
        SelectOnly(list, int(wParam));
        return LRESULT(wParam);
    case LB_GETCURSEL: {
        if (IsMultiple(style))
            return list->currentRow() < 0 ? 0 : list->currentRow();
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? LB_ERR : list->row(selected.first());
    }
    case LB_SETSEL:
        if (!IsMultiple(style))
            return LB_ERR;
        // lParam -1 applies the state to every item.
        if (lParam == -1) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setSelected(wParam != 0);
            return LB_OKAY;
        }
        if (lParam < 0 || lParam >= list->count())
            return LB_ERR;
        list->item(int(lParam))->setSelected(wParam != 0);
        return LB_OKAY;
    case LB_GETSEL:
        if (!items.Valid(wParam))
            return LB_ERR;
        return list->item(int(wParam))->isSelected() ? 1 : 0;
    case LB_GETSELCOUNT:
        return IsMultiple(style) ? LRESULT(list->selectedItems().size()) : LB_ERR;
    case LB_GETSELITEMS: {
        if (!IsMultiple(style))
            return LB_ERR;
        // lParam is the caller's buffer of wParam ints. At most that many indexes are written, and
        // the count written is returned.
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        for (int i = 0; i < list->count() && n < int(wParam); ++i)
            if (list->item(i)->isSelected())
                out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX: {
        if (!IsMultiple(style))
            return LB_ERR;
        int first = Msg == LB_SELITEMRANGE ? int(LoWord((lParam))) : int(wParam);
        int last = Msg == LB_SELITEMRANGE ? int(HiWord((lParam))) : int(lParam);
        // LB_SELITEMRANGE packs first and last in lParam's words and takes the select flag from
        // wParam. The EX form selects when first <= last and deselects when they are reversed, so
        // EX(5,2) deselects 2..5. The loop clamps the range to the existing rows.
        bool select = Msg == LB_SELITEMRANGE ? wParam != 0 : first <= last;
        if (first > last)
            std::swap(first, last);
        for (int i = std::max(first, 0); i <= last && i < list->count(); ++i)
            list->item(i)->setSelected(select);
        return LB_OKAY;
    }
    case LB_GETTOPINDEX: {
        // The top index is the item at viewport point 2,2, or 0 when there is none.
        const QModelIndex top = list->indexAt(QPoint(2, 2));
        return top.isValid() ? top.row() : 0;
    }
    case LB_SETTOPINDEX:
        if (!items.Valid(wParam))
            return LB_ERR;
        list->scrollToItem(list->item(int(wParam)), QAbstractItemView::PositionAtTop);
        return LB_OKAY;
    case LB_SETCARETINDEX:
        if (!items.Valid(wParam))
            return LB_ERR;
        list->setCurrentRow(int(wParam), QItemSelectionModel::NoUpdate);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return list->currentRow() < 0 ? 0 : list->currentRow();
    case LB_SELECTSTRING: {
        if (IsMultiple(style))
            return LB_ERR;
        const int found = FindListItem(list->count(), items.Texts(), int(LPARAM(wParam)),
                                       WideToQString(MessageTextOf(Wnd, lParam)), false);
        if (found >= 0)
            SelectOnly(list, found);
        return found;
    }
    case LB_SETITEMHEIGHT:
        // The height is kept as a property of the widget. Once set, LB_GETITEMHEIGHT returns it in
        // place of the measured height.
        list->setProperty("ItemHeight", int(LoWord((lParam))));
        list->doItemsLayout();
        return LB_OKAY;
    case LB_GETITEMHEIGHT: {
        const QVariant fixed = list->property("ItemHeight");
        if (fixed.isValid())
            return fixed.toInt();
        return list->count() > 0 ? list->visualItemRect(list->item(0)).height()
                                 : list->fontMetrics().height();
    }
    case LB_GETITEMRECT: {
        if (!items.Valid(wParam) || !lParam)
            return LB_ERR;
        const QRect r = list->visualItemRect(list->item(int(wParam)));
        *reinterpret_cast<TRect*>(lParam) = TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        const QPoint pt(short(LoWord((lParam))), short(HiWord((lParam))));
        QListWidgetItem* item = list->itemAt(pt);
        if (item)
            return list->row(item);
        // A miss returns the last index (0 when empty) with high word 1. ItemAtPos reads that high
        // word as outside any item.
        return MakeLParam(WORD(std::max(list->count() - 1, 0)), 1);
    }
    case LB_SETTABSTOPS:
    case LB_SETCOLUMNWIDTH:
    case LB_SETHORIZONTALEXTENT:
        // These are accepted and have no effect.
        return LB_OKAY;
    default:
        return DefWindowProcA(Wnd, Msg, wParam, lParam);
    }
}

QWidget* CreateListBoxWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    auto* list = new QListWidget(parent);
    const DWORD style = w->Style;
    // LBS_NOSEL wins over the other styles, and extended selection wins over multiple.
    list->setSelectionMode((style & LBS_NOSEL)         ? QAbstractItemView::NoSelection
                           : (style & LBS_EXTENDEDSEL) ? QAbstractItemView::ExtendedSelection
                           : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                       : QAbstractItemView::SingleSelection);
    list->setFrameShape((style & WS_BORDER) || (w->ExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                               : QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(false);
    // Owner drawing is handled by a delegate that is given the list box's fixed and variable
    // owner-draw style flags.
    list->setItemDelegate(TOwnerDrawDelegate::ForListWindow(h, ODT_LISTBOX, list, list->model(),
                                                            LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE));
    return list;
}

} // namespace

void RegisterListBoxClass()
{
    // Registers the class, naming the messages whose string argument is converted and the
    // text-query messages. CreateParams calls this before each window creation.
    RegisterListWindowClass(
        "LISTBOX", ListBoxWndProc, CreateListBoxWidget,
        {LB_ADDSTRING, LB_INSERTSTRING, LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_SELECTSTRING}, LB_GETTEXT,
        LB_GETTEXTLEN);
}

// ---------------------------------------------------------- TListBoxStrings

TListBoxStrings::TListBoxStrings(TCustomListBox* ListBox)
    : TWindowListStrings(ListBox, ListBoxItemMessages), ListBox(ListBox)
{
}

bool TListBoxStrings::Virtual() const
{
    // Virtual lists take their count from VirtualCount and their texts from OnData through
    // DoGetData, not from stored strings.
    return ListBox->IsVirtual();
}

int TListBoxStrings::VirtualCount() const
{
    return ListBox->VirtualCount;
}

AnsiString TListBoxStrings::VirtualItem(int Index) const
{
    return ListBox->DoGetData(Index);
}

// ----------------------------------------------------------- TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomListControl(AOwner), Items(new TListBoxStrings(this))
{
    // The window reports clicks itself (LBN_SELCHANGE, LBN_DBLCLK).
    ControlStyle = csSetCaption | csDoubleClicks | csOpaque;
    Width = 121;
    Height = 97;
}

TCustomListBox::~TCustomListBox()
{
    // Items is created in the constructor and owned by the list box.
    delete Items;
}

QListWidget* TCustomListBox::ListWidget() const
{
    // Null whenever the window does not exist.
    return HandleAllocated() ? ListWidgetOf<QListWidget>(WindowHandle()) : nullptr;
}

void TCustomListBox::SetItems(TStrings* Value)
{
    Items->Assign(Value);
}

AnsiString TCustomListBox::DoGetData(int Index)
{
    AnsiString data;
    // Without OnData the item's text is empty.
    if (OnData)
        OnData(this, Index, data);
    return data;
}

int TCustomListBox::GetItemIndex()
{
    // Without a window the saved value is returned; CreateWnd applies it later.
    if (!HandleAllocated())
        return SaveItemIndex;
    // In multi-select lists the caret stands for the item index.
    return int(Perform(MultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value)
{
    // While loading, the value is only stored, and Loaded applies it.
    if (!HandleAllocated() || (ComponentState & csLoading)) {
        SaveItemIndex = Value;
        return;
    }
    if (GetItemIndex() == Value)
        return;
    if (MultiSelect)
        Perform(LB_SETCARETINDEX, WPARAM(Value), 0);
    else
        Perform(LB_SETCURSEL, WPARAM(Value), 0);
}

void TCustomListBox::SetMultiSelect(bool Value)
{
    if (MultiSelect == Value)
        return;
    MultiSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value)
{
    if (ExtendedSelect == Value)
        return;
    ExtendedSelect = Value;
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value)
{
    if (Sorted == Value)
        return;
    Sorted = Value;
    // Virtual lists have no stored items to reorder. The copy keeps each item's object along with
    // its text.
    if (Value && !IsVirtual()) {
        // The items already there are put in order.
        TStringList copy;
        copy.Assign(Items);
        Items->BeginUpdate();
        Items->Clear();
        for (int i = 0; i < copy.Count(); ++i)
            Items->AddObject(copy.Get(i), copy.GetObject(i));
        Items->EndUpdate();
    }
    RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    if (Style == Value)
        return;
    Style = Value;
    RecreateWnd();
}

int TCustomListBox::GetItemHeight()
{
    if (HandleAllocated() && Style == lbStandard)
        return int(Perform(LB_GETITEMHEIGHT, 0, 0));
    return ItemHeight;
}

void TCustomListBox::SetItemHeight(int Value)
{
    // Zero, negative and unchanged heights are ignored.
    if (Value <= 0 || ItemHeight == Value)
        return;
    ItemHeight = Value;
    // Only owner-draw lists are sent the height. Standard lists report the window's own height in
    // GetItemHeight.
    if (HandleAllocated() && Style != lbStandard)
        Perform(LB_SETITEMHEIGHT, 0, MakeLParam(WORD(Value), 0));
}

void TCustomListBox::SetIntegralHeight(bool Value)
{
    IntegralHeight = Value;
}

void TCustomListBox::SetColumns(int Value)
{
    // Negative values become 0. These setters do not recreate the window, so CreateParams uses the
    // value at the next creation.
    Columns = std::max(Value, 0);
}

void TCustomListBox::SetTabWidth(int Value)
{
    TabWidth = std::max(Value, 0);
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value)
{
    if (BorderStyle == Value)
        return;
    BorderStyle = Value;
    RecreateWnd();
}

int TCustomListBox::GetCount()
{
    return IsVirtual() ? VirtualCount : Items->Count();
}

void TCustomListBox::SetCount(int Value)
{
    if (!IsVirtual())
        return;
    // Negative counts become 0, and lists that are not virtual ignore this call.
    VirtualCount = std::max(Value, 0);
    if (HandleAllocated())
        Perform(LB_SETCOUNT, WPARAM(VirtualCount), 0);
}

bool TCustomListBox::Selected(int Index)
{
    // Without a window, only a single-select list can answer, from its saved index.
    if (!HandleAllocated())
        return !MultiSelect && Index == SaveItemIndex;
    const LRESULT result = Perform(LB_GETSEL, WPARAM(Index), 0);
    // An index outside the list raises ListIndexError.
    if (result == LB_ERR)
        ListIndexError(Index);
    return result != 0;
}

void TCustomListBox::SetSelected(int Index, bool Value)
{
    if (!MultiSelect) {
        // Single select: selecting makes the item the item index, and deselecting clears it only
        // if it is the current one.
        if (Value)
            SetItemIndex(Index);
        else if (GetItemIndex() == Index)
            SetItemIndex(-1);
        return;
    }
    // The window is created so that the selection is stored in it.
    HandleNeeded();
    if (Perform(LB_SETSEL, Value ? 1 : 0, LPARAM(Index)) == LB_ERR)
        ListIndexError(Index);
}

int TCustomListBox::SelCount()
{
    // A single-select list counts 1 when an item index is set. A multi-select list without a
    // window counts 0.
    if (!MultiSelect || !HandleAllocated())
        return !MultiSelect && GetItemIndex() >= 0 ? 1 : 0;
    return int(Perform(LB_GETSELCOUNT, 0, 0));
}

int TCustomListBox::GetTopIndex()
{
    return HandleAllocated() ? int(Perform(LB_GETTOPINDEX, 0, 0)) : SaveTopIndex;
}

void TCustomListBox::SetTopIndex(int Value)
{
    if (HandleAllocated())
        Perform(LB_SETTOPINDEX, WPARAM(Value), 0);
    else
        SaveTopIndex = Value;
}

void TCustomListBox::Clear()
{
    Items->Clear();
}

void TCustomListBox::ClearSelection()
{
    if (MultiSelect) {
        if (HandleAllocated())
            Perform(LB_SETSEL, 0, -1);
    } else {
        SetItemIndex(-1);
    }
}

void TCustomListBox::DeleteSelected()
{
    if (MultiSelect) {
        // Runs backwards so that each deletion shifts only the indexes already visited.
        for (int i = Items->Count() - 1; i >= 0; --i)
            if (Selected(i))
                Items->Delete(i);
    } else if (GetItemIndex() >= 0) {
        Items->Delete(GetItemIndex());
    }
}

void TCustomListBox::SelectAll()
{
    if (MultiSelect && HandleAllocated())
        Perform(LB_SETSEL, 1, -1);
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing)
{
    if (!HandleAllocated())
        return Existing ? -1 : Items->Count();
    const LRESULT result = Perform(LB_ITEMFROMPOINT, 0, MakeLParam(WORD(Pos.X), WORD(Pos.Y)));
    // High word 0 means the point hit an item.
    if (HiWord((result)) == 0)
        return int(LoWord((result)));
    // A miss gives -1 when Existing, otherwise the item count, the position past the last item.
    return Existing ? -1 : GetCount();
}

TRect TCustomListBox::ItemRect(int Index)
{
    TRect r;
    // Without a window, the rectangle is returned as constructed.
    if (HandleAllocated())
        Perform(LB_GETITEMRECT, WPARAM(Index), LPARAM(&r));
    return r;
}

void TCustomListBox::AddItem(const AnsiString& Item, TObject* AObject)
{
    Items->AddObject(Item, AObject);
}

void TCustomListBox::CopySelection(TCustomListBox* Destination)
{
    if (!Destination)
        return;
    if (MultiSelect) {
        // Copies selected items in list order, objects included.
        for (int i = 0; i < Items->Count(); ++i)
            if (Selected(i))
                Destination->AddItem(Items->Get(i), Items->GetObject(i));
    } else if (GetItemIndex() >= 0) {
        Destination->AddItem(Items->Get(GetItemIndex()), Items->GetObject(GetItemIndex()));
    }
}

void TCustomListBox::CreateParams(TCreateParams& Params)
{
    TCustomListControl::CreateParams(Params);
    RegisterListBoxClass();
    CreateSubClass(Params, "LISTBOX");
    // Notifications are always requested, so CNCommand receives selection changes and double
    // clicks.
    Params.Style |= WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    if (MultiSelect)
        Params.Style |= ExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
    if (Sorted)
        Params.Style |= LBS_SORT;
    switch (Style) {
    case lbOwnerDrawFixed:
        Params.Style |= LBS_OWNERDRAWFIXED;
        break;
    case lbOwnerDrawVariable:
        Params.Style |= LBS_OWNERDRAWVARIABLE;
        break;
    case lbVirtual:
    case lbVirtualOwnerDraw:
        // Virtual styles drop strings and sorting and force fixed owner draw with LBS_NODATA. Both
        // virtual styles are therefore owner-drawn.
        Params.Style = (Params.Style & ~(LBS_HASSTRINGS | LBS_SORT)) | LBS_OWNERDRAWFIXED | LBS_NODATA;
        break;
    default:
        break;
    }
    if (Columns > 0)
        Params.Style |= LBS_MULTICOLUMN;
    if (TabWidth > 0)
        Params.Style |= LBS_USETABSTOPS;
    if (BorderStyle == bsSingle) {
        // Ctl3D chooses a client edge over a plain border. The widget gives either one a frame.
        if (Ctl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

void TCustomListBox::CreateWnd()
{
    TCustomListControl::CreateWnd();
    // Owner-draw heights must be sent to each new window, since the window does not keep them.
    if (Style != lbStandard)
        Perform(LB_SETITEMHEIGHT, 0, MakeLParam(WORD(ItemHeight), 0));
    if (IsVirtual())
        Perform(LB_SETCOUNT, WPARAM(VirtualCount), 0);
    else
        Items->GiveItemsToWindow();
    // Runs after the items are in place, because the top index and item index both refer to rows
    // that must exist.
    SetTopIndex(SaveTopIndex);
    SetItemIndex(SaveItemIndex);
}

void TCustomListBox::DestroyWnd()
{
    // Saved before the window goes, so a RecreateWnd from a style setter brings back position,
    // selection and items.
    SaveTopIndex = GetTopIndex();
    SaveItemIndex = GetItemIndex();
    if (!IsVirtual())
        Items->KeepWindowItems();
    TCustomListControl::DestroyWnd();
}

void TCustomListBox::Loaded()
{
    TCustomListControl::Loaded();
    // Applies the item index that SetItemIndex stored while loading.
    if (HandleAllocated())
        SetItemIndex(SaveItemIndex);
}

void TCustomListBox::CNCommand(TMessage& Message)
{
    // The notification code is in wParam's high word. A selection change raises Changed before
    // Click.
    switch (Message.WParamHi()) {
    case LBN_SELCHANGE:
        Changed();
        Click();
        break;
    case LBN_DBLCLK:
        DblClick();
        break;
    default:
        break;
    }
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // OnDrawItem takes over drawing completely; the default fill and text are skipped.
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    Canvas->FillRect(Rect);
    // An index past the count gets only the background. Text is indented 2 pixels, on one
    // vertically centred line, with "&" shown as it is.
    if (Index < GetCount()) {
        TRect r = Rect;
        r.Left += 2;
        Canvas->DrawTextW(ItemText(Index), r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

WideString TCustomListBox::ItemText(int Index)
{
    // The stored text is converted through the code page.
    return AnsiToWide(Items->Get(Index));
}
