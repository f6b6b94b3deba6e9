/*
 * Registers the form, frame and basic control classes by class name, then the others through
 * RegisterControlClasses. A static flag makes repeated calls return at once.
 */
#include "platform/gui/RegisterControls.h"

#include "platform/gui/Bevel.h"
#include "platform/gui/Button.h"
#include "platform/gui/ControlClasses.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Form.h"
#include "platform/gui/Frame.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/HintWindow.h"
#include "platform/gui/Image.h"
#include "platform/gui/Label.h"
#include "platform/gui/PaintBox.h"
#include "platform/gui/Panel.h"
#include "platform/gui/RadioGroup.h"
#include "platform/gui/Shape.h"
#include "platform/gui/Splitter.h"
#include "platform/gui/Timer.h"
#include "platform/rtl/ClassRegistry.h"

void RegisterGuiClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterClasses<TForm, TFrame, TScrollBox, TPanel, TGroupBox, TRadioGroup, TLabel, TEdit, TMemo, TButton,
                    TCheckBox, TRadioButton, TBevel, TPaintBox, TImage, TShape, TSplitter, TTimer,
                    THintWindow>();
    // RegisterControlClasses keeps its own flag, so this works even if it ran before.
    RegisterControlClasses();
}
