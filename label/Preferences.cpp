#include "label/Preferences.h"

TPreferences Preferences;

TColor RulerColourOf(int item)
{
    switch (item) {
    case 1:
        return TColor(0xC0FFFF); // light yellow
    case 2:
        return TColor(0xC0FFC0); // light green
    case 3:
        return TColor(0xFFE6C8); // light blue
    default:
        return TColor(0xF0FBFF); // cream
    }
}

TColor RulerFontColourOf(int item)
{
    switch (item) {
    case 1:
        return clBlack;
    case 2:
        return clBlue;
    default:
        return TColor(0x505050);
    }
}
