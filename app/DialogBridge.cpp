/*
 * Connects the label windows' dialog requests to the dialog functions. Each edit copies the
 * caller's values into a freshly reset ObjectProperties record, hands it to the global dialog
 * function of the same name, and on success copies the edited fields back. A false result from a
 * dialog leaves the caller's values untouched. Preferences run both ways: the global Preferences
 * fill the preferences window's controls, the window is shown modally, and the controls are read
 * back into Preferences.
 */
#include "app/DialogBridge.h"

#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/ObjectDialogs.h"
#include "label/Preferences.h"
#include "platform/gui/stdctrls/Button.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

TDialogBridge DialogBridge;

bool TDialogBridge::EditTextField(TTextFieldValues& values)
{
    // The record is reset before its type and values are set, so fields this call does not set
    // hold reset values rather than anything left from elsewhere.
    ObjectProperties record;
    record.ResetObject(false);
    record.SetType(otText);
    record.SetText(values.Text);
    record.SetUnicodeText(values.UnicodeText);
    record.SetFont(values.Font);
    record.SetSize(values.Size);
    record.SetFontStyle(values.FontStyle);
    record.SetInverse(values.Inverse);
    record.SetTextFieldType(values.TextFieldType);
    // The global-scope call reaches the dialog function, not this member of the same name; on
    // false, values is left as it came in.
    if (!::EditTextField(record))
        return false;
    values.Text = record.GetText();
    values.UnicodeText = record.GetUnicodeText();
    values.Font = record.GetFont();
    values.Size = record.GetSize();
    values.FontStyle = record.GetFontStyle();
    values.Inverse = record.GetInverse();
    values.TextFieldType = record.GetTextFieldType();
    return true;
}

bool TDialogBridge::EditBarcode(TBarcodeValues& values)
{
    ObjectProperties record;
    record.ResetObject(false);
    // The record's type is set to otBarcode before the barcode fields, as the text field bridge
    // sets otText first.
    record.SetType(otBarcode);
    record.SetText(values.Text);
    record.SetBarType(values.BarType);
    record.SetBarWidth(values.BarWidth);
    record.SetReadable(values.Readable);
    record.SetTextPosition(values.TextPosition);
    record.SetFont(values.Font);
    record.SetSize(values.Size);
    record.SetAlignment(values.Alignment);
    record.SetWidth(values.Width);
    record.SetHeight(values.Height);
    if (!::EditBarcode(record))
        return false;
    // Only after the dialog succeeds are the edited fields copied back, field by field.
    values.Text = record.GetText();
    values.BarType = record.GetBarType();
    values.BarWidth = record.GetBarWidth();
    values.Readable = record.GetReadable();
    values.TextPosition = record.GetTextPosition();
    values.Font = record.GetFont();
    values.Size = record.GetSize();
    values.Alignment = record.GetAlignment();
    values.Width = record.GetWidth();
    values.Height = record.GetHeight();
    return true;
}

bool TDialogBridge::EditSizeShape(TSizeShapeValues& values)
{
    ObjectProperties record;
    record.ResetObject(false);
    // Here the caller's type goes into the record, so one dialog serves every shape type.
    record.SetType(values.Type);
    record.SetX(values.X);
    record.SetY(values.Y);
    record.SetWidth(values.Width);
    record.SetHeight(values.Height);
    record.SetLineWidth(values.LineWidth);
    if (!::EditSizeShape(record))
        return false;
    // The Changed flags compare with the incoming values, so they must be set before those values
    // are overwritten below. The comparison is exact, so any change to a float counts.
    values.XChanged = record.GetX() != values.X;
    values.YChanged = record.GetY() != values.Y;
    values.WidthChanged = record.GetWidth() != values.Width;
    values.HeightChanged = record.GetHeight() != values.Height;
    values.LineWidthChanged = record.GetLineWidth() != values.LineWidth;
    values.X = record.GetX();
    values.Y = record.GetY();
    values.Width = record.GetWidth();
    values.Height = record.GetHeight();
    values.LineWidth = record.GetLineWidth();
    return true;
}

// Always reports no edit and leaves the values alone.
bool TDialogBridge::EditLabelData(TLabelDataValues&)
{
    // The label data dialog works on the label window itself (the main
    // window's label data command).
    return false;
}

// Does nothing while FormPreferences is null.
void PreferencesToWindow()
{
    TFormPreferences* form = FormPreferences;
    if (!form)
        return;
    const TPreferences& p = Preferences;
    form->LabeledEditDefaultLabelDirectory->SetText(p.DefaultLabelDirectory);
    form->LabeledEditDefaultGraphicsDirectory->SetText(p.DefaultGraphicsDirectory);
    form->LabeledEditDefaultUSBDirectory->SetText(p.DefaultUsbDirectory);
    form->CheckBoxLoginOnStartUp->SetCheckedState(p.LoginOnStartup);
    form->CheckBoxCreateBackupLabels->SetCheckedState(p.CreateBackupLabels);
    form->CheckBoxAutomaticCursor->SetCheckedState(p.AutomaticCursor);
    // Radio groups take the stored numbers directly as item indices.
    form->RadioGroupRulerColour->SetItemIndex(p.RulerColour);
    form->RadioGroupRulerFontColour->SetItemIndex(p.RulerFontColour);
    form->CheckBoxBlackAroundLabel->SetCheckedState(p.BoxLabel);
    form->CheckBoxShowFieldBorders->SetCheckedState(p.FieldBorders);
    form->CheckBoxClearPostviewForm->SetCheckedState(p.ClearPostview);
    form->RadioGroupGridSize->SetItemIndex(p.GridSize);
}

// Does nothing while FormPreferences is null; otherwise every preference is overwritten from the
// controls.
void PreferencesFromWindow()
{
    TFormPreferences* form = FormPreferences;
    if (!form)
        return;
    TPreferences& p = Preferences;
    p.DefaultLabelDirectory = form->LabeledEditDefaultLabelDirectory->GetText();
    p.DefaultGraphicsDirectory = form->LabeledEditDefaultGraphicsDirectory->GetText();
    p.DefaultUsbDirectory = form->LabeledEditDefaultUSBDirectory->GetText();
    // Only cbChecked counts as true; any other box state reads as false.
    p.LoginOnStartup = form->CheckBoxLoginOnStartUp->GetState() == cbChecked;
    p.CreateBackupLabels = form->CheckBoxCreateBackupLabels->GetState() == cbChecked;
    p.AutomaticCursor = form->CheckBoxAutomaticCursor->GetState() == cbChecked;
    p.RulerColour = form->RadioGroupRulerColour->GetItemIndex();
    p.RulerFontColour = form->RadioGroupRulerFontColour->GetItemIndex();
    p.BoxLabel = form->CheckBoxBlackAroundLabel->GetState() == cbChecked;
    p.FieldBorders = form->CheckBoxShowFieldBorders->GetState() == cbChecked;
    p.ClearPostview = form->CheckBoxClearPostviewForm->GetState() == cbChecked;
    p.GridSize = form->RadioGroupGridSize->GetItemIndex();
}

// Returns false without showing anything when the window does not exist. The window's result is
// not checked: whatever the controls hold when it closes goes into Preferences.
bool TDialogBridge::EditPreferences()
{
    if (!FormPreferences)
        return false;
    PreferencesToWindow();
    FormPreferences->ShowModal();
    PreferencesFromWindow();
    return true;
}
