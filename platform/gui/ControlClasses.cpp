/*
 * Registers the control package's menu, action, list, grid, bar, tab, button and dialog classes by
 * class name, in six calls to RegisterClasses. A static flag makes every call after the first
 * return at once, so RegisterGuiClasses and other callers can each call it.
 */
#include "platform/gui/ControlClasses.h"

#include "platform/gui/ActnList.h"
#include "platform/gui/BitBtn.h"
#include "platform/gui/CheckLst.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/CoolBar.h"
#include "platform/gui/DateTimePicker.h"
#include "platform/gui/FontDialog.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/LabeledEdit.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ListView.h"
#include "platform/gui/Menus.h"
#include "platform/gui/OpenDialog.h"
#include "platform/gui/PageControl.h"
#include "platform/gui/PrintDialog.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/SpeedButton.h"
#include "platform/gui/StatusBar.h"
#include "platform/gui/StdActns.h"
#include "platform/gui/StringGrid.h"
#include "platform/gui/TabControl.h"
#include "platform/gui/ToolBar.h"
#include "platform/gui/TrackBar.h"
#include "platform/gui/TreeView.h"
#include "platform/gui/UpDown.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterControlClasses()
{
    static bool done = false;
    if (done)
        return;
    // The flag is set before the registering, so a call made during the registering already
    // returns at once.
    done = true;
    RegisterClasses<TMainMenu, TPopupMenu, TMenuItem, TActionList, TAction, TWindowClose, TWindowCascade,
                    TWindowTileHorizontal, TWindowTileVertical, TWindowArrange, TImageList>();
    RegisterClasses<TListBox, TComboBox, TCheckListBox, TListView, TListColumn, TTreeView, TDrawGrid,
                    TStringGrid>();
    RegisterClasses<TStatusBar, TStatusPanel, TProgressBar, TTrackBar, TUpDown, TScrollBar,
                    TDateTimePicker>();
    RegisterClasses<TTabControl, TPageControl, TTabSheet, TToolBar, TToolButton, TCoolBar, TCoolBand>();
    RegisterClasses<TSpeedButton, TBitBtn, TLabeledEdit>();
    RegisterClasses<TOpenDialog, TSaveDialog, TOpenPictureDialog, TSavePictureDialog, TFontDialog,
                    TColorDialog, TPrintDialog>();
}
