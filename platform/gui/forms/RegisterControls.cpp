/*
 * Registers this folder's form, container, standard control, timer and hint window classes by
 * class name in one call, then the further classes that RegisterControlClasses adds.
 */
#include "platform/gui/forms/RegisterControls.h"

#include "platform/gui/forms/ControlClasses.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/forms/Frame.h"
#include "platform/gui/forms/HintWindow.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/stdctrls/Bevel.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/ControlBar.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/GroupBox.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/PaintBox.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/gui/stdctrls/RadioGroup.h"
#include "platform/gui/stdctrls/Shape.h"
#include "platform/gui/stdctrls/Splitter.h"
#include "platform/gui/stdctrls/StaticText.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterGuiClasses()
{
    // The static flag makes any later call return at once, so each class is registered only once;
    // it is set before registering, so a call reached again from within registration also returns.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterClasses<TForm, TFrame, TScrollBox, TPanel, TControlBar, TGroupBox, TRadioGroup, TLabel, TEdit,
                    TMemo, TButton, TCheckBox, TRadioButton, TStaticText, TBevel, TPaintBox, TImage, TShape,
                    TSplitter, TTimer, THintWindow>();
    RegisterControlClasses();
}
