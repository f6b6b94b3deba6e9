/*
 * Runs the prompt window that the developer window shows once for each text it edits. The
 * constructor binds the controls and wires the handlers; when the window is created it moves to
 * the bottom right of the screen, and when shown it focuses the edit. OK and Next Form only set
 * the modal result, which the caller reads to decide between storing the text and skipping the
 * rest of the window.
 */
#include "localisation/FormChangeLanguage.h"

#include "platform/gui/forms/Screen.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

TFormChangeLanguage* FormChangeLanguage = nullptr;

namespace {

// Where the prompt stands: at the screen's bottom right corner, clear of
// the window being translated.
constexpr int RightMargin = 20;
constexpr int BottomMargin = 40;

} // namespace

// Handlers are attached after the binds, since ButtonOk and ButtonNextForm are reached through the
// pointers Bind fills in.
TFormChangeLanguage::TFormChangeLanguage(TComponent* AOwner) : TUniForm(AOwner, "FormChangeLanguage")
{
    Bind(LabelForm, "LabelForm");
    Bind(LabelLanguageFile, "LabelLanguageFile");
    Bind(LabelComponentName, "LabelComponentName");
    Bind(LabelTypeComponent, "LabelTypeComponent");
    Bind(LabelTypeProperty, "LabelTypeProperty");
    Bind(LabelEnglishText, "LabelEnglishText");
    Bind(_LabelCurrentForm, "_LabelCurrentForm");
    Bind(_LabelLanguageFile, "_LabelLanguageFile");
    Bind(_LabelComponent, "_LabelComponent");
    Bind(_LabelComponentType, "_LabelComponentType");
    Bind(_LabelPropertyType, "_LabelPropertyType");
    Bind(_LabelCurrentEnglishText, "_LabelCurrentEnglishText");
    Bind(LabeledEditChangeLanguageProperty, "LabeledEditChangeLanguageProperty");
    Bind(ButtonOk, "ButtonOk");
    Bind(ButtonNextForm, "ButtonNextForm");
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    ButtonOk->OnClick = [this](TObject* s) { ButtonOkClick(s); };
    ButtonNextForm->OnClick = [this](TObject* s) { ButtonNextFormClick(s); };
}

TFormChangeLanguage::~TFormChangeLanguage()
{
    // The global is cleared only when it points at this window, so destroying another instance
    // leaves it alone.
    if (FormChangeLanguage == this)
        FormChangeLanguage = nullptr;
}

void TFormChangeLanguage::FormCreate(TObject*)
{
    // Example: a 1920 by 1080 screen and a 400 by 300 window put it at left 1500, top 740.
    SetLeft(Screen->Width() - GetWidth() - RightMargin);
    SetTop(Screen->Height() - GetHeight() - BottomMargin);
}

void TFormChangeLanguage::FormShow(TObject*)
{
    // The edit is focused only when it can take focus.
    if (LabeledEditChangeLanguageProperty->CanFocus())
        LabeledEditChangeLanguageProperty->SetFocus();
}

void TFormChangeLanguage::ButtonOkClick(TObject*)
{
    // mrOk makes EditLanguageEntry store the edited text and move on to the next text.
    SetModalResult(mrOk);
}

void TFormChangeLanguage::ButtonNextFormClick(TObject*)
{
    // Any result other than mrOk ends the walk of the current window in EditLanguageEntry's
    // caller.
    SetModalResult(mrCancel);
}
