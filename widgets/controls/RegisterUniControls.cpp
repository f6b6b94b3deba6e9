/*
 * Registers the Uni control classes with the class registry, after the platform's GUI classes, and
 * then creates the application object. The static flag makes every later call return at once, so
 * callers need not track whether registration already happened. The flag is raised before any
 * class is registered, so a call that arrives while registration is still running also returns
 * without doing anything. The classes go to RegisterClasses as template arguments, split over
 * several calls.
 */
#include "platform/gui/forms/RegisterControls.h"
#include "platform/rtl/ClassRegistry.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniForms.h"
#include "widgets/controls/UniGrids.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniMask.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniRichEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/controls/UniTreeView.h"

void RegisterUniControls()
{
    static bool done = false;
    // Only the first call gets past this test.
    if (done)
        return;
    done = true;
    RegisterGuiClasses();
    RegisterClasses<TUniForm, TUniScrollBox, TUniFrame, TUniCustomHintWindow, TUniHintWindow, TUniLabel,
                    TUniButton, TUniCheckBox, TUniRadioButton, TUniScrollBar, TUniGroupBox, TUniStaticText,
                    TUniEdit, TUniMemo, TUniMenuItem, TUniMainMenu, TUniPopupMenu, TUniActionList, TUniAction,
                    TUniHintAction>();
    RegisterClasses<TUniSpeedButton, TUniBitBtn, TUniShape, TUniPaintBox, TUniImage, TUniBevel, TUniSplitter,
                    TUniPanel, TUniControlBar, TUniLabeledEdit, TUniRadioGroup>();
    RegisterClasses<TUniToolButton, TUniToolBar, TUniListView, TUniTabControl, TUniTabSheet, TUniPageControl,
                    TUniTreeView, TUniTrackBar, TUniProgressBar, TUniUpDown, TUniDateTimePicker,
                    TUniMonthCalendar, TUniPageScroller, TUniStatusBar>();
    RegisterClasses<TUniRichEdit>();
    RegisterClasses<TUniComboBox, TUniListBox, TUniMaskEdit, TUniDrawGrid, TUniStringGrid>();
    // The application object hooks the class library's message loop.
    UniApplication();
}
