/*
 * Binds the dialog's four named controls and, on each show, puts focus in the content field.
 */
#include "app/dialogs/FormVariableText.h"

#include "platform/gui/stdctrls/Label.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

TFormVariableText* FormVariableText = nullptr;

TFormVariableText::TFormVariableText(TComponent* AOwner) : TUniForm(AOwner, "FormVariableText")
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
    // Selecting all lets typing replace the content the caller filled in, rather than add to it.
    LabeledEditContent->SelectAll();
}
