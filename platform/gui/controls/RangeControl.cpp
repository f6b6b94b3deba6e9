/*
 * Keeps Min <= Position <= Max through every setter and shows each change on the widget with
 * UpdateWidget, including right after the window is created.
 */
#include "platform/gui/controls/RangeControl.h"

#include <algorithm>

TRangeControl::TRangeControl(TComponent* AOwner, int AMax) : TWinControl(AOwner), Max(AMax) {}

void TRangeControl::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdateWidget();
}

void TRangeControl::SetMin(int Value)
{
    Min = Value;
    // Raising Min past Max drags Max along: Min 50 with Max 10 gives Max 50, and Position is
    // clamped to 50.
    if (Max < Min)
        Max = Min;
    Position = std::clamp(Position, Min, Max);
    UpdateWidget();
}

void TRangeControl::SetMax(int Value)
{
    Max = Value;
    if (Min > Max)
        Min = Max;
    Position = std::clamp(Position, Min, Max);
    UpdateWidget();
}

void TRangeControl::SetPosition(int Value)
{
    Position = std::clamp(Value, Min, Max);
    UpdateWidget();
}
