/*
 * Each setter hands its new value to Update. Assign copies all four pen fields from another pen
 * and calls Changed once, and otherwise defers to the base class.
 */
#include "platform/gui/graphics/Pen.h"

#include <algorithm>

void TPen::SetColor(TColor value)
{
    Update(Color, value);
}

void TPen::SetWidth(int value)
{
    // Keeps every width at least 1: a value of 0 or -3 is stored as 1.
    value = std::max(value, 1);
    Update(Width, value);
}

void TPen::SetStyle(TPenStyle value)
{
    Update(Style, value);
}

void TPen::SetMode(TPenMode value)
{
    Update(Mode, value);
}

void TPen::Assign(TPersistent* Source)
{
    if (auto* pen = qobject_cast<TPen*>(Source)) {
        Color = pen->Color;
        Width = pen->Width;
        Style = pen->Style;
        Mode = pen->Mode;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}
