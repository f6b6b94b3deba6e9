#pragma once
// What the system's list and combo windows share: their searches and the
// character a WM_CHAR carries.
#include "platform/gui/windows/WindowObject.h"

#include <QChar>
#include <QString>

#include <functional>
#include <initializer_list>

class QAbstractItemModel;
class QWidget;

using TItemTextOf = std::function<QString(int Index)>;

// The role in which list and combo widgets keep each item's data.
constexpr int ItemDataRole = Qt::UserRole + 1;

// The style bits of a window.
DWORD StyleOf(HWND Wnd);

// The items of a list or combo window's widget, as the window's messages see
// them; each window class gives its widget's.
class TListWindowItems {
public:
    virtual ~TListWindowItems() = default;
    virtual int Count() const = 0;
    virtual QString Text(int Index) const = 0;
    // Inserts an item with data 0 at Index (0 .. Count).
    virtual void Insert(int Index, const QString& Text) = 0;
    virtual void Remove(int Index) = 0;
    virtual void Clear() = 0;
    virtual LPARAM Data(int Index) const = 0;
    virtual void SetData(int Index, LPARAM Value) = 0;

    bool Valid(WPARAM Index) const { return int(Index) >= 0 && int(Index) < Count(); }
    TItemTextOf Texts() const
    {
        return [this](int Index) { return Text(Index); };
    }
};

// The items kept in a list or combo widget's item model (column 0), each
// item's data in ItemDataRole.
class TItemModelItems : public TListWindowItems {
public:
    explicit TItemModelItems(QAbstractItemModel* Model) : Model(Model) {}
    int Count() const override;
    QString Text(int Index) const override;
    void Insert(int Index, const QString& Text) override;
    void Remove(int Index) override;
    void Clear() override;
    LPARAM Data(int Index) const override;
    void SetData(int Index, LPARAM Value) override;

private:
    QAbstractItemModel* Model;
};

// The Qt widget of a list or combo window (nullptr for none or another kind).
template <class W> W* ListWidgetOf(HWND Wnd)
{
    TWindowObject* w = WindowFromHandle(Wnd);
    return w ? qobject_cast<W*>(w->Widget.data()) : nullptr;
}
// The height of an item that is not measured on its own: the one set with
// LB_SETITEMHEIGHT or CB_SETITEMHEIGHT (kept in the widget's "ItemHeight"
// property), else the widget's font's and 2.
int FixedItemHeight(const QWidget* Widget);

// The numbers of the item messages both windows answer alike (the LB_ and
// CB_ messages to add, insert, delete, clear, count, get text and data,
// set data and find), and their success and error results.
struct TListItemMessages {
    UINT AddString, InsertString, DeleteString, ResetContent, GetCount, GetText, GetTextLen, GetItemData,
        SetItemData, FindString, FindStringExact;
    LRESULT Okay, Err;
};

// Answers one of those messages on Items into Result; false for any other
// message. Sorted: an added item goes where it sorts.
bool AnswerListItemMessage(HWND Wnd, TListWindowItems& Items, const TListItemMessages& Ids, bool Sorted,
                           UINT Msg, WPARAM wParam, LPARAM lParam, LRESULT& Result);

// The first item after Start (from the top when Start is -1 or out of
// range), wrapping round to Start itself, that begins with Text (Exact:
// equals it), compared without case; -1 when none.
int FindListItem(int Count, const TItemTextOf& ItemText, int Start, const QString& Text, bool Exact);
// Where a sorted list puts a new item: after every item that does not sort
// after it (compared without case).
int SortedInsertIndex(int Count, const TItemTextOf& ItemText, const QString& Text);

// The low and high word of a message parameter.
constexpr WORD LoWord(LPARAM Value)
{
    return WORD(uintptr_t(Value) & 0xFFFF);
}
constexpr WORD HiWord(LPARAM Value)
{
    return WORD((uintptr_t(Value) >> 16) & 0xFFFF);
}

// Registers a system list window class ("LISTBOX", "COMBOBOX") with the
// window procedure and widget of its windows, and the messages whose item
// text converts between the window's character set and the caller's: those
// that take a text, and the pair that gives an item's text and its length.
// A class registered already is left as it is.
void RegisterListWindowClass(const char* Name, WNDPROC Proc, TWidgetFactory CreateWidget,
                             std::initializer_list<UINT> TextInMessages, UINT GetText, UINT GetTextLen);
