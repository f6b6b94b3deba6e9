/*
 * Shared machinery for list-like window classes. TItemModelItems keeps a list window's items as
 * rows of a Qt item model, with the text in column 0 and the item's data under ItemDataRole.
 * AnswerListItemMessage answers the add, insert, delete, reset, count, text, item-data and find
 * messages whose ids a TListItemMessages supplies. The same routine therefore serves classes with
 * different message ids. FindListItem and SortedInsertIndex compare texts case-insensitively.
 * RegisterListWindowClass registers such a class once, together with its text-carrying messages.
 */
#include "platform/gui/windows/ListWindows.h"

#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/windows/SystemClasses.h"

#include <QAbstractItemModel>
#include <QWidget>

#include <algorithm>

DWORD StyleOf(HWND Wnd)
{
    return DWORD(GetWindowLongPtr(Wnd, GWL_STYLE));
}

int TItemModelItems::Count() const
{
    return Model->rowCount();
}

QString TItemModelItems::Text(int Index) const
{
    return Model->index(Index, 0).data(Qt::DisplayRole).toString();
}

void TItemModelItems::Insert(int Index, const QString& Text)
{
    // An out-of-range index is clamped, so -1 inserts at the front and a large index appends. The
    // data role is zeroed so a new row reports 0 as its item data.
    Index = std::clamp(Index, 0, Count());
    Model->insertRow(Index);
    const QModelIndex item = Model->index(Index, 0);
    Model->setData(item, Text, Qt::DisplayRole);
    Model->setData(item, qlonglong(0), ItemDataRole);
}

void TItemModelItems::Remove(int Index)
{
    Model->removeRow(Index);
}

void TItemModelItems::Clear()
{
    Model->removeRows(0, Count());
}

LPARAM TItemModelItems::Data(int Index) const
{
    return LPARAM(Model->index(Index, 0).data(ItemDataRole).toLongLong());
}

void TItemModelItems::SetData(int Index, LPARAM Value)
{
    Model->setData(Model->index(Index, 0), qlonglong(Value), ItemDataRole);
}

int FixedItemHeight(const QWidget* Widget)
{
    const QVariant fixed = Widget->property("ItemHeight");
    // A widget property named ItemHeight overrides the height; otherwise it is the font's line
    // height plus 2 pixels.
    return fixed.isValid() ? fixed.toInt() : Widget->fontMetrics().height() + 2;
}

int FindListItem(int Count, const TItemTextOf& ItemText, int Start, const QString& Text, bool Exact)
{
    if (Count <= 0)
        return -1;
    // A Start outside the list makes the search begin at the first item. Otherwise it begins just
    // after Start and wraps around, ending at Start itself. E.g. Count 5 and Start 3 check 4, 0,
    // 1, 2, 3.
    if (Start < 0 || Start >= Count)
        Start = Count - 1;
    for (int n = 1; n <= Count; ++n) {
        const int i = (Start + n) % Count;
        const QString item = ItemText(i);
        if (Exact ? item.compare(Text, Qt::CaseInsensitive) == 0 : item.startsWith(Text, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int SortedInsertIndex(int Count, const TItemTextOf& ItemText, const QString& Text)
{
    // Upper-bound binary search: the result lies past every item comparing less or equal, so equal
    // texts keep the order they were added in. E.g. items a, b, b, c with text B give 3.
    int low = 0, high = Count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (ItemText(mid).compare(Text, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

void RegisterListWindowClass(const char* Name, WNDPROC Proc, TWidgetFactory CreateWidget,
                             std::initializer_list<UINT> TextInMessages, UINT GetText, UINT GetTextLen)
{
    WNDCLASS existing;
    // An already registered name returns at once, so repeated calls do nothing.
    if (GetClassInfo(Name, &existing))
        return;
    RegisterSystemClasses();
    WNDCLASS wc;
    wc.lpszClassName = Name;
    wc.lpfnWndProc = Proc;
    wc.style = CS_DBLCLKS;
    // The background brush is a system colour index plus one, as in Win32 class registration.
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.CreateWidget = std::move(CreateWidget);
    RegisterSystemClass(wc);
    for (UINT msg : TextInMessages)
        RegisterTextInMessage(msg);
    RegisterItemTextMessages(GetText, GetTextLen);
}

bool AnswerListItemMessage(HWND Wnd, TListWindowItems& Items, const TListItemMessages& Ids, bool Sorted,
                           UINT Msg, WPARAM wParam, LPARAM lParam, LRESULT& Result)
{
    if (Msg == Ids.AddString) {
        const QString text = WideToQString(MessageTextOf(Wnd, lParam));
        // Sorted lists insert where SortedInsertIndex finds room, others append; the result is the
        // index used.
        const int index = Sorted ? SortedInsertIndex(Items.Count(), Items.Texts(), text) : Items.Count();
        Items.Insert(index, text);
        Result = index;
    } else if (Msg == Ids.InsertString) {
        // wParam -1 appends, and any other negative index or one past Count fails with Ids.Err.
        const int index = LPARAM(wParam) == -1 ? Items.Count() : int(wParam);
        if (index < 0 || index > Items.Count()) {
            Result = Ids.Err;
        } else {
            Items.Insert(index, WideToQString(MessageTextOf(Wnd, lParam)));
            Result = index;
        }
    } else if (Msg == Ids.DeleteString) {
        if (Items.Valid(wParam)) {
            Items.Remove(int(wParam));
            // The result is the number of items left after removal.
            Result = Items.Count();
        } else {
            Result = Ids.Err;
        }
    } else if (Msg == Ids.ResetContent) {
        Items.Clear();
        Result = Ids.Okay;
    } else if (Msg == Ids.GetCount) {
        Result = Items.Count();
    } else if (Msg == Ids.GetText || Msg == Ids.GetTextLen) {
        if (!Items.Valid(wParam)) {
            Result = Ids.Err;
        } else {
            const WideString text = QStringToWide(Items.Text(int(wParam)));
            // The length is taken in the window's character set. The copy is told the buffer holds
            // that length plus a terminator, so the caller's buffer must be that large.
            const LRESULT length = TextLengthFor(Wnd, text);
            Result = Msg == Ids.GetTextLen ? length : CopyTextToBuffer(Wnd, text, WPARAM(length + 1), lParam);
        }
    } else if (Msg == Ids.GetItemData) {
        Result = Items.Valid(wParam) ? Items.Data(int(wParam)) : Ids.Err;
    } else if (Msg == Ids.SetItemData) {
        if (Items.Valid(wParam)) {
            Items.SetData(int(wParam), lParam);
            Result = Ids.Okay;
        } else {
            Result = Ids.Err;
        }
    } else if (Msg == Ids.FindString || Msg == Ids.FindStringExact) {
        // wParam is the index after which the search starts; -1 or any other out-of-range value
        // searches from the first item.
        Result = FindListItem(Items.Count(), Items.Texts(), int(LPARAM(wParam)),
                              WideToQString(MessageTextOf(Wnd, lParam)), Msg == Ids.FindStringExact);
    } else {
        // Returning false leaves any other message to the caller.
        return false;
    }
    return true;
}
