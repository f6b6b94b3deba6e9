/*
 * Replaces the bitmap's old unlit and lit colours with this palette's.
 */
#include "gauges/GaugePalette.h"

#include "gauges/GaugeSysUtils.h"

void TGaugePalette::ToBMP(TBitmap* Bitmap, TColor OldLow, TColor OldHigh) const
{
    ChangeBitmapColors(Bitmap, OldLow, Low, OldHigh, High);
}
