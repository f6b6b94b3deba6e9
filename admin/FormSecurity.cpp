#include "admin/FormSecurity.h"

#include "admin/UserList.h"
#include "label/LabelFormBase.h"
#include "link/Login.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <algorithm>

TFormSecurity* FormSecurity = nullptr;

TFormSecurity::TFormSecurity(TComponent* AOwner) : TUniForm(AOwner, "FormSecurity"), Link(&PrinterLink)
{
    Bind(LabeledEditUsername, "LabeledEditUsername");
    Bind(LabeledEditPassword, "LabeledEditPassword");
    Bind(ButtonLogin, "ButtonLogin");
    Bind(ButtonCancelLogin, "ButtonCancelLogin");
    OnShow = [this](TObject* s) { FormShow(s); };
    ButtonLogin->OnClick = [this](TObject* s) { ButtonLoginClick(s); };
    ButtonCancelLogin->OnClick = [this](TObject* s) { ButtonCancelLoginClick(s); };
}

TFormSecurity::~TFormSecurity()
{
    if (FormSecurity == this)
        FormSecurity = nullptr;
}

void TFormSecurity::FormShow(TObject*)
{
    LabeledEditUsername->SetVisible(true);
    if (LabeledEditUsername->GetTop() >= LabeledEditPassword->GetTop())
        LabeledEditUsername->SetTop(LabeledEditPassword->GetTop() - 2 * LabeledEditUsername->GetHeight());
    LabeledEditUsername->SetText(u"");
    LabeledEditPassword->SetText(u"");
    if (GetShowing() && LabeledEditUsername->CanFocus())
        LabeledEditUsername->SetFocus();
}

void TFormSecurity::ButtonLoginClick(TObject*)
{
    if (PrinterModelClass != 1)
        return;
    // A character the code page cannot hold would go as "?", and a password
    // of question marks would let in whoever typed any other such password.
    {
        WideString typed = LabeledEditPassword->GetText();
        const WideString problem = UserCodePageProblem(LabeledEditUsername->GetText(), typed);
        std::fill(typed.begin(), typed.end(), u'\0');
        if (!problem.empty()) {
            LabeledEditPassword->SetText(u"");
            LabelShowMessage(problem);
            return;
        }
    }
    // The edit's 8-bit text: no wide copy of the password is left behind.
    TSecretText password(LabeledEditPassword->TControl::GetText());
    const AnsiString userName = WideToAnsi(LabeledEditUsername->GetText());
    if (password.Value.empty() || userName.empty())
        return;
    TSecretText command(BuildLoginCommand(userName, password.Value));
    WipeSecret(password.Value);
    TSecretText reply;
    // The edit gives the password up whatever the printer answers: a new try
    // means typing it again.
    LabeledEditPassword->SetText(u"");
    if (!Link->SendAndLookForReply(command.Value, reply.Value))
        return;
    AccessLevel = AccessLevelOfReply(reply.Value);
    SetModalResult(mrOk);
}

void TFormSecurity::ButtonCancelLoginClick(TObject*)
{
    LabeledEditPassword->SetText(u"");
    SetModalResult(mrCancel);
}
