#include "admin/FormSecurity.h"

#include "admin/PrinterCommands.h"
#include "admin/UserList.h"
#include "label/LabelFormBase.h"
#include "link/Login.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/StrUtils.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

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
    // A user of this computer's user list logs in in the code page it was
    // made in, which gave the printer its check values; anyone else in the
    // code page of this run. A character that page cannot hold would go as
    // "?", and a password of question marks would let in whoever typed any
    // other such password.
    const WideString typedName = LabeledEditUsername->GetText();
    const UINT page = UserCodePage(typedName);
    TSecretText password;
    {
        WideString typed = LabeledEditPassword->GetText();
        const WideString problem = UserCodePageProblem(typedName, typed, {}, page);
        if (problem.empty())
            password.Value = WideToCodePage(typed, page);
        WipeSecret(typed);
        if (!problem.empty()) {
            LabeledEditPassword->SetText(u"");
            LabelShowMessage(problem);
            return;
        }
    }
    const AnsiString userName = WideToCodePage(typedName, page);
    if (password.Value.empty() || userName.empty())
        return;
    TSecretText command(BuildLoginCommand(userName, password.Value, page));
    WipeSecret(password.Value);
    TSecretText reply;
    // The edit gives the password up whatever the printer answers: a new try
    // means typing it again.
    LabeledEditPassword->SetText(u"");
    TPrinterWaitStatus wait(*Link, u"LOGIN");
    if (!wait.Ended(Link->SendAndLookForReply(command.Value, reply.Value)))
        return;
    AccessLevel = AccessLevelOfReply(reply.Value);
    SetModalResult(mrOk);
}

void TFormSecurity::ButtonCancelLoginClick(TObject*)
{
    LabeledEditPassword->SetText(u"");
    SetModalResult(mrCancel);
}
