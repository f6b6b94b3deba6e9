#include "app/dialogs/ObjectDialogs.h"

#include "admin/FormFavourites.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/FormVariableText.h"
#include "label/FormLabel.h"
#include "label/MainWindowServices.h"
#include "label/VariableText.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniLabeledEdit.h"

namespace {

// Printing asks for variable texts through the variable text dialog.
class TVariableTextDialog : public TVariableTextPrompt {
public:
    bool AskVariableText(const AnsiString& prompt, AnsiString& content, int maxLength) override
    {
        return ::AskVariableText(prompt, content, maxLength);
    }
};

TVariableTextDialog VariableTextDialog;

// "Choose printer" of the label data dialog: the favourites window, when the
// program has made it.
bool ChooseFavouriteFromWindow(TFavourite& chosen)
{
    if (!FormFavourites || FormFavourites->ShowModal() != mrOk)
        return false;
    const AnsiString name = FormFavourites->SelectedName();
    if (name.empty())
        return false;
    chosen = TFavourite{name, "", "", "", ""};
    return FormFavourites->Favourites->FindFavourite(name, chosen.Printer, chosen.Timeout, chosen.Settings,
                                                     chosen.Address);
}

} // namespace

void CreateObjectDialogs(TComponent* owner)
{
    FormTextPreview = NewForm<TFormTextPreview>(owner);
    FormBarcode = NewForm<TFormBarcode>(owner);
    FormLabelData = NewForm<TFormLabelData>(owner);
    FormPreferences = NewForm<TFormPreferences>(owner);
    FormSizeShape = NewForm<TFormSizeShape>(owner);
    FormVariableText = NewForm<TFormVariableText>(owner);
    SetVariableTextPrompt(&VariableTextDialog);
    FormLabelData->ChooseFavourite = ChooseFavouriteFromWindow;
}

bool EditTextField(ObjectProperties& object)
{
    TTraceScope trace("Text field");
    FormTextPreview->LoadFieldIntoEditor(object.GetSize(), object.GetTextFieldType(), object.GetUnicodeText(),
                                         object.GetFontStyle(), object.GetFont(), object.GetInverse(),
                                         object.GetText());
    if (FormTextPreview->ShowModal() != mrOk)
        return false;
    object.SetFont(FormTextPreview->GetFontName());
    object.SetSize(FormTextPreview->GetFontSize());
    object.SetText(FormTextPreview->GetFieldText());
    object.SetUnicodeText(FormTextPreview->GetUnicodeText());
    object.SetInverse(FormTextPreview->GetInverse() ? 1 : 0);
    object.SetFontStyle(FormTextPreview->GetFontStyle());
    return true;
}

bool EditBarcode(ObjectProperties& object)
{
    TTraceScope trace("Barcode form");
    FormBarcode->LoadBarcode(object);
    if (FormBarcode->ShowModal() != mrOk)
        return false;
    FormBarcode->StoreBarcode(object);
    return true;
}

bool EditSizeShape(ObjectProperties& object)
{
    FormSizeShape->SetupSizeShape(object);
    if (FormSizeShape->ShowModal() != mrOk)
        return false;
    FormSizeShape->ApplySizeShape(object);
    return true;
}

bool EditLabelData(TFormLabel& label)
{
    FormLabelData->LoadLabelData(label);
    if (FormLabelData->ShowModal() != mrOk)
        return false;
    FormLabelData->StoreLabelData(label);
    return true;
}

bool AskVariableText(const AnsiString& prompt, AnsiString& content, int maxLength)
{
    FormVariableText->_LabelUserPrompt->SetCaption(prompt);
    FormVariableText->LabeledEditContent->SetMaxLength(maxLength);
    FormVariableText->LabeledEditContent->SetText(AnsiToWide(content));
    if (FormVariableText->ShowModal() != mrOk)
        return false;
    content = WideToAnsi(FormVariableText->LabeledEditContent->GetText());
    return true;
}
