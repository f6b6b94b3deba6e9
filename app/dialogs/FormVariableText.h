#pragma once
// TFormVariableText: "Enter variable text". Asks the operator, when a label
// is printed, for the content of a variable text field. The caller sets the
// prompt, the content and its maximum length, shows the dialog and on OK
// reads the content; Cancel stops the print.
#include "widgets/controls/UniForms.h"

class TLabel;
class TUniLabeledEdit;
class TUniButton;

class TFormVariableText : public TUniForm {
    Q_OBJECT
public:
    explicit TFormVariableText(TComponent* AOwner);

    TLabel* _LabelUserPrompt = nullptr;
    TUniLabeledEdit* LabeledEditContent = nullptr;
    TUniButton* ButtonTextPreviewOK = nullptr;
    TUniButton* ButtonCancel = nullptr;

    void FormShow(TObject* Sender);
};

extern TFormVariableText* FormVariableText;
