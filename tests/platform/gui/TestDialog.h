#pragma once
// The dialog of the layout "TestDialog" (tests/platform/gui/layouts), with
// its controls bound to members as a program form binds them.
#include "platform/gui/forms/Form.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/RadioGroup.h"

class TTestDialog : public TForm {
public:
    explicit TTestDialog(TComponent* AOwner) : TForm(AOwner, "TestDialog")
    {
        Bind(LabelName, "LabelName");
        Bind(EditName, "EditName");
        Bind(RadioGroupMode, "RadioGroupMode");
        Bind(CheckBoxKeep, "CheckBoxKeep");
        Bind(ButtonOK, "ButtonOK");
        Bind(ButtonCancel, "ButtonCancel");
    }
    TLabel* LabelName = nullptr;
    TEdit* EditName = nullptr;
    TRadioGroup* RadioGroupMode = nullptr;
    TCheckBox* CheckBoxKeep = nullptr;
    TButton* ButtonOK = nullptr;
    TButton* ButtonCancel = nullptr;
};
