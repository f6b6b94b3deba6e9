/*
 * Connects the object dialogs to their callers. Each Edit function loads a record into a dialog
 * reached through OnDemand, shows it modally and writes the dialog's values back only on mrOk.
 * CreateObjectDialogs makes the dialogs ahead of use and then installs the variable text prompt
 * and the label data dialog's favourite chooser. Printing reaches the variable text dialog through
 * a file-level TVariableTextDialog handed to SetVariableTextPrompt, which forwards to
 * AskVariableText.
 */
#include "app/dialogs/ObjectDialogs.h"

#include "admin/FormFavourites.h"
#include "admin/PrinterCommands.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/FormVariableText.h"
#include "label/FormLabel.h"
#include "label/MainWindowServices.h"
#include "label/VariableText.h"
#include "link/PrinterSelection.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniLabeledEdit.h"

namespace {

// Printing asks for variable texts through the variable text dialog.
class TVariableTextDialog : public TVariableTextPrompt {
public:
    bool AskVariableText(const AnsiString& prompt, AnsiString& content, int maxLength) override
    {
        // The leading :: selects the free function below; written unqualified, the name would find
        // this member and call itself.
        return ::AskVariableText(prompt, content, maxLength);
    }
};

// Namespace-scope object, so the pointer given to SetVariableTextPrompt stays valid for the whole
// run.
TVariableTextDialog VariableTextDialog;

// "Choose printer" of the label data dialog: the favourites window.
bool ChooseFavouriteFromWindow(TFavourite& chosen)
{
    TFormFavourites* favourites = FavouritesWindow();
    // Anything but OK, or OK with no name selected, returns false before `chosen` is written.
    if (favourites->ShowModalFor(CurrentFavourite) != mrOk)
        return false;
    const WideString name = favourites->SelectedName();
    if (name.empty())
        return false;
    // The other fields are reset to empty before FindFavourite fills them. Its result is returned
    // as is, so an unknown name gives false with the name already stored.
    chosen = TFavourite{name, "", "", "", ""};
    return favourites->Favourites->FindFavourite(name, chosen.Printer, chosen.Timeout, chosen.Settings,
                                                 chosen.Address);
}

template <class TDialog> void Create(TDialog*& dialog, TComponent* owner)
{
    // A dialog already made is kept, so a second CreateObjectDialogs makes nothing new.
    if (dialog)
        return;
    dialog = NewForm<TDialog>(owner);
    ForgetWhenGone(dialog);
}

// The label data dialog chooses its printer from the favourites window.
TFormLabelData* LabelDataDialog()
{
    TFormLabelData* dialog = OnDemand(FormLabelData);
    // Fills in the chooser only when none is set, so one installed elsewhere is kept.
    if (!dialog->ChooseFavourite)
        dialog->ChooseFavourite = ChooseFavouriteFromWindow;
    return dialog;
}

} // namespace

void InstallObjectDialogs()
{
    SetVariableTextPrompt(&VariableTextDialog);
}

void CreateObjectDialogs(TComponent* owner)
{
    Create(FormTextPreview, owner);
    Create(FormBarcode, owner);
    Create(FormLabelData, owner);
    Create(FormPreferences, owner);
    Create(FormSizeShape, owner);
    Create(FormVariableText, owner);
    InstallObjectDialogs();
    // Set unconditionally, replacing any chooser FormLabelData already had.
    FormLabelData->ChooseFavourite = ChooseFavouriteFromWindow;
}

bool EditTextField(ObjectProperties& object)
{
    TTraceScope trace("Text field");
    OnDemand(FormTextPreview)
        ->LoadFieldIntoEditor(object.GetSize(), object.GetTextFieldType(), object.GetUnicodeText(),
                              object.GetFontStyle(), object.GetFont(), object.GetInverse(), object.GetText());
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
    OnDemand(FormBarcode)->LoadBarcode(object);
    if (FormBarcode->ShowModal() != mrOk)
        return false;
    FormBarcode->StoreBarcode(object);
    return true;
}

bool EditSizeShape(ObjectProperties& object)
{
    OnDemand(FormSizeShape)->SetupSizeShape(object);
    if (FormSizeShape->ShowModal() != mrOk)
        return false;
    FormSizeShape->ApplySizeShape(object);
    return true;
}

bool EditLabelData(TFormLabel& label)
{
    LabelDataDialog()->LoadLabelData(label);
    if (FormLabelData->ShowModal() != mrOk)
        return false;
    FormLabelData->StoreLabelData(label);
    return true;
}

bool AskVariableText(const AnsiString& prompt, AnsiString& content, int maxLength)
{
    // The prompt, maximum length and starting content are loaded before the modal show; the
    // content is turned from AnsiString into the edit's wide text.
    OnDemand(FormVariableText)->_LabelUserPrompt->SetCaption(prompt);
    FormVariableText->LabeledEditContent->SetMaxLength(maxLength);
    FormVariableText->LabeledEditContent->SetText(AnsiToWide(content));
    if (FormVariableText->ShowModal() != mrOk)
        return false;
    // Only on OK is `content` overwritten; on Cancel the caller's string stays as it was.
    content = WideToAnsi(FormVariableText->LabeledEditContent->GetText());
    return true;
}
