#pragma once
// The searches of the system's list and combo windows, shared by both.
#include <QString>

#include <functional>

using TItemTextOf = std::function<QString(int Index)>;

// The first item after Start (from the top when Start is -1 or out of
// range), wrapping round to Start itself, that begins with Text (Exact:
// equals it), compared without case; -1 when none.
int FindListItem(int Count, const TItemTextOf& ItemText, int Start, const QString& Text, bool Exact);
// Where a sorted list puts a new item: after every item that does not sort
// after it (compared without case).
int SortedInsertIndex(int Count, const TItemTextOf& ItemText, const QString& Text);
