/*
 * Keeps a restored tool bar on screen and gives it the size its dock calls for.
 */
#include "app/ToolbarPlacement.h"

#include "label/MainWindowServices.h"

TToolbarPlacement PlaceToolbar(const AnsiString& dock, int height, int width, int left, int top,
                               int screenWidth, int screenHeight)
{
    TTraceScope trace("Toolbar setup");
    if (left + width > screenWidth)
        left = screenWidth - width;
    if (top + height > screenHeight)
        top = screenHeight - height;
    // The zero clamps come after the far-edge clamps, so a bar larger than the screen starts at
    // the edge: width 200 on a 150 screen gives left -50, then 0.
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    TToolbarPlacement place{dock, false, left, top, width, height};
    if (dock == "TOP") {
        place.Height = TopBarHeight;
    } else if (dock == "FLOATING") {
        place.Floating = true;
    } else if (width != WideSideBarWidth && width != SideBarWidth) {
        place.Width = SideBarWidth;
    }
    return place;
}
