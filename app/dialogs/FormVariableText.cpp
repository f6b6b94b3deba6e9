#include "app/dialogs/FormVariableText.h"

#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/LabeledEdit.h"

TFormVariableText* FormVariableText = nullptr;

TFormVariableText::TFormVariableText(TComponent* AOwner) : TLabelFormBase(AOwner, "FormVariableText")
{
    Bind(_LabelUserPrompt, "_LabelUserPrompt");
    Bind(LabeledEditContent, "LabeledEditContent");
    Bind(ButtonTextPreviewOK, "ButtonTextPreviewOK");
    Bind(ButtonCancel, "ButtonCancel");
    OnShow = [this](TObject* sender) { FormShow(sender); };
}

void TFormVariableText::FormShow(TObject*)
{
    LabeledEditContent->SetFocus();
    LabeledEditContent->SelectAll();
}
