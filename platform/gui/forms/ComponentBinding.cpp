/*
 * Raises the EComponentError that BindComponent needs when Root has no component by that name, or
 * it has the wrong class.
 */
#include "platform/gui/forms/ComponentBinding.h"

#include "platform/rtl/Exceptions.h"

void ThrowMissingComponent(TComponent* Root, const AnsiString& ComponentName)
{
    throw EComponentError("Component " + ComponentName + " not found in " + Root->GetName());
}
