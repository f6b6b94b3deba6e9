#pragma once
// Binding the members of a form or frame class to the components its layout
// made, by name.
#include "platform/rtl/Component.h"

[[noreturn]] void ThrowMissingComponent(TComponent* Root, const AnsiString& ComponentName);

// Field := the component of Root named ComponentName; raises EComponentError
// when there is none or it is of another class.
template <class T> void BindComponent(TComponent* Root, T*& Field, const AnsiString& ComponentName)
{
    Field = qobject_cast<T*>(Root->FindComponent(ComponentName));
    if (!Field)
        ThrowMissingComponent(Root, ComponentName);
}
