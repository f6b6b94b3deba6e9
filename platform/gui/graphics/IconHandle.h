#pragma once
// Icon handles (HICON): an icon the system gives the program (a file's
// icon, a program's icon), held until DestroyIcon. The icon is Qt's, so it
// draws sharp at every size and scale the screen asks for.
#include "platform/os/WinTypes.h"

#include <QIcon>

struct TIconHandle {
    QIcon Icon;
};
using HICON = TIconHandle*;

// A new handle of the icon; nullptr for a null icon.
HICON CreateIconHandle(const QIcon& Icon);
// The icon of a handle (a null icon for nullptr).
QIcon IconOfHandle(HICON Icon);
// Frees the handle; FALSE for nullptr.
BOOL DestroyIcon(HICON Icon);
