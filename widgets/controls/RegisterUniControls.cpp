#include "platform/gui/forms/RegisterControls.h"
#include "platform/rtl/ClassRegistry.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniForms.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniStdCtrls.h"

void RegisterUniControls()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterGuiClasses();
    RegisterClasses<TUniForm, TUniScrollBox, TUniFrame, TUniCustomHintWindow, TUniHintWindow, TUniLabel,
                    TUniButton, TUniCheckBox, TUniRadioButton, TUniScrollBar, TUniGroupBox, TUniStaticText,
                    TUniEdit, TUniMemo, TUniMenuItem, TUniMainMenu, TUniPopupMenu, TUniActionList,
                    TUniAction>();
    // The application object hooks the class library's message loop.
    UniApplication();
}
