#include "platform/gui/windows/ListWindows.h"

#include "platform/gui/graphics/Color.h"
#include "platform/gui/windows/SystemClasses.h"

int FindListItem(int Count, const TItemTextOf& ItemText, int Start, const QString& Text, bool Exact)
{
    if (Count <= 0)
        return -1;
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
    RegisterSystemClasses();
    WNDCLASS wc;
    wc.lpszClassName = Name;
    wc.lpfnWndProc = Proc;
    wc.style = CS_DBLCLKS;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.CreateWidget = std::move(CreateWidget);
    RegisterSystemClass(wc);
    for (UINT msg : TextInMessages)
        RegisterTextInMessage(msg);
    RegisterItemTextMessages(GetText, GetTextLen);
}
