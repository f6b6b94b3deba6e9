/*
 * Calls the OnChange handler, when one is set, with this object.
 */
#include "platform/gui/graphics/GraphicsObject.h"

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}
