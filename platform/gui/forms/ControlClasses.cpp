/*
 * Registers the menu, action, image list, common control and dialog classes with the class
 * registry, so that layouts can create them by class name. The registration runs at most once
 * however often the function is called.
 */
#include "platform/gui/forms/ControlClasses.h"

#include "platform/gui/comctrls/CoolBar.h"
#include "platform/gui/comctrls/DateTimePicker.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/comctrls/RichEdit.h"
#include "platform/gui/comctrls/StatusBar.h"
#include "platform/gui/comctrls/StringGrid.h"
#include "platform/gui/comctrls/TabControl.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/comctrls/TrackBar.h"
#include "platform/gui/comctrls/TreeView.h"
#include "platform/gui/comctrls/UpDown.h"
#include "platform/gui/dialogs/ColorDialog.h"
#include "platform/gui/dialogs/FontDialog.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/dialogs/PrintDialog.h"
#include "platform/gui/forms/StdActns.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/stdctrls/BitBtn.h"
#include "platform/gui/stdctrls/CheckLst.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/LabeledEdit.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/gui/stdctrls/MaskEdit.h"
#include "platform/gui/stdctrls/ScrollBar.h"
#include "platform/gui/stdctrls/SpeedButton.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterControlClasses()
{
    // The static flag makes every call after the first return at once, so the same classes are not
    // registered a second time.
    static bool done = false;
    if (done)
        return;
    // The flag is set before the registrations run, so a call made while they are running also
    // returns at once.
    done = true;
    // Menus, action lists, the MDI window arrangement actions and image lists.
    RegisterClasses<TMainMenu, TPopupMenu, TMenuItem, TActionList, TAction, TWindowClose, TWindowCascade,
                    TWindowTileHorizontal, TWindowTileVertical, TWindowArrange, TImageList>();
    // Standard actions for editing, help and files, and the actions that open font, colour and
    // print dialogs.
    RegisterClasses<THintAction, TWindowMinimizeAll, TEditCut, TEditCopy, TEditPaste, TEditSelectAll,
                    TEditUndo, TEditDelete, THelpContents, THelpTopicSearch, THelpOnHelp, THelpContextAction,
                    TFileExit, TFilePrintSetup, TFontEdit, TColorSelect, TFileOpen, TFileOpenWith,
                    TFileSaveAs, TPrintDlg>();
    RegisterClasses<TSearchFind, TSearchFindFirst, TSearchReplace, TSearchFindNext>();
    // List, tree and grid controls, with the column class that list views use.
    RegisterClasses<TListBox, TComboBox, TCheckListBox, TListView, TListColumn, TTreeView, TDrawGrid,
                    TStringGrid>();
    RegisterClasses<TStatusBar, TStatusPanel, TProgressBar, TTrackBar, TUpDown, TScrollBar,
                    TDateTimePicker>();
    // Tab controls, page controls and their sheets, tool bars and cool bars with their buttons and
    // bands.
    RegisterClasses<TTabControl, TPageControl, TTabSheet, TToolBar, TToolButton, TCoolBar, TCoolBand>();
    RegisterClasses<TSpeedButton, TBitBtn, TLabeledEdit>();
    RegisterClasses<TOpenDialog, TSaveDialog, TOpenPictureDialog, TSavePictureDialog, TFontDialog,
                    TColorDialog, TPrintDialog>();
    RegisterClasses<TMaskEdit, TRichEdit>();
}
