/*
 * Each HICON is a heap-allocated holder of a QIcon, and it lives until DestroyIcon deletes it.
 */
#include "platform/gui/graphics/IconHandle.h"

HICON CreateIconHandle(const QIcon& Icon)
{
    return Icon.isNull() ? nullptr : new TIconHandle{Icon};
}

QIcon IconOfHandle(HICON Icon)
{
    return Icon ? Icon->Icon : QIcon();
}

BOOL DestroyIcon(HICON Icon)
{
    if (!Icon)
        return FALSE;
    delete Icon;
    return TRUE;
}
