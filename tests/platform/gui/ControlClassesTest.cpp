/*
 * Checks that once the GUI classes are registered, the class registry finds each of a fixed set of
 * menu, action, list, grid, bar, button and dialog class names, so that layout text naming any of
 * them can be read into components. The test builds no window and uses no GuiTest fixture; it only
 * registers the classes and looks each name up.
 */
#include "tests/platform/gui/ControlTestSupport.h"

#include "platform/gui/RegisterControls.h"
#include "platform/rtl/ClassRegistry.h"

namespace {

// A layout names its components by class; every class a window's layout may
// hold is known once the application is initialised.
TEST(ControlClasses, LayoutsFindEveryControlByClassName)
{
    // This test has no fixture, so it registers the classes itself before any lookup.
    RegisterGuiClasses();
    // Each name is checked with EXPECT, so a missing class fails with its name while the remaining
    // names are still looked up.
    for (const char* name : {"TMainMenu",
                             "TPopupMenu",
                             "TMenuItem",
                             "TActionList",
                             "TAction",
                             "TWindowCascade",
                             "TImageList",
                             "TListBox",
                             "TComboBox",
                             "TCheckListBox",
                             "TListView",
                             "TTreeView",
                             "TStringGrid",
                             "TDrawGrid",
                             "TStatusBar",
                             "TProgressBar",
                             "TTrackBar",
                             "TUpDown",
                             "TScrollBar",
                             "TDateTimePicker",
                             "TTabControl",
                             "TPageControl",
                             "TTabSheet",
                             "TToolBar",
                             "TToolButton",
                             "TCoolBar",
                             "TSpeedButton",
                             "TBitBtn",
                             "TLabeledEdit",
                             "TOpenDialog",
                             "TSaveDialog",
                             "TOpenPictureDialog",
                             "TSavePictureDialog",
                             "TFontDialog",
                             "TColorDialog",
                             "TPrintDialog"})
        EXPECT_NE(GetClass(name), nullptr) << name;
}

} // namespace
