#pragma once
// What the system's list and combo windows share: their searches and the
// character a WM_CHAR carries.
#include "platform/gui/windows/WindowObject.h"

#include <QChar>
#include <QString>

#include <functional>
#include <initializer_list>

using TItemTextOf = std::function<QString(int Index)>;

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
void RegisterListWindowClass(const char* Name, WNDPROC Proc, TWidgetFactory CreateWidget,
                             std::initializer_list<UINT> TextInMessages, UINT GetText, UINT GetTextLen);
