#pragma once
// Where a tool bar goes when its place comes back from the settings file, and
// the sizes a bar takes when it is docked.
#include "platform/rtl/Types.h"

struct TToolbarPlacement {
    // "TOP", "LEFT", "RIGHT", "FLOATING", or another name (the bar's dock stays).
    AnsiString Dock;
    bool Floating = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The bar kept on a screen of the given size; a bar on the top cool bar is
// 34 pixels high, one on a side cool bar 35 (or 66) pixels wide.
TToolbarPlacement PlaceToolbar(const AnsiString& dock, int height, int width, int left, int top,
                               int screenWidth, int screenHeight);

inline constexpr int TopBarHeight = 34;
inline constexpr int SideBarWidth = 35;
inline constexpr int WideSideBarWidth = 66;
// A size beyond this belongs to the other orientation.
inline constexpr int OrientationLimit = 112;
