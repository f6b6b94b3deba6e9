#pragma once
// A reference from one component to another (an image list, a menu, an
// associated control) that is dropped when the other one goes: the holder
// is told through Notification.
#include "platform/rtl/Component.h"

// Field := Value; Holder watches Value from now on instead of the old one.
template <class T> void SetWatched(TComponent* Holder, T*& Field, T* Value)
{
    if (Field)
        Field->RemoveFreeNotification(Holder);
    Field = Value;
    if (Value)
        Value->FreeNotification(Holder);
}
