#pragma once
// TFormSecurity: "Security Logon". Sends a user name and password to the
// selected printer (as their check values) and keeps the access level the
// printer answers with. The password leaves the window's memory as soon as
// the exchange is over, and is never logged.
#include "widgets/controls/UniForms.h"

class TUniLabeledEdit;
class TUniButton;
class TPrinterLink;

class TFormSecurity : public TUniForm {
    Q_OBJECT
public:
    explicit TFormSecurity(TComponent* AOwner);
    ~TFormSecurity() override;

    TUniLabeledEdit* LabeledEditUsername = nullptr;
    TUniLabeledEdit* LabeledEditPassword = nullptr;
    TUniButton* ButtonLogin = nullptr;
    TUniButton* ButtonCancelLogin = nullptr;

    // The link the login goes through.
    TPrinterLink* Link;

    void FormShow(TObject* Sender);
    void ButtonLoginClick(TObject* Sender);
    void ButtonCancelLoginClick(TObject* Sender);
};

extern TFormSecurity* FormSecurity;
