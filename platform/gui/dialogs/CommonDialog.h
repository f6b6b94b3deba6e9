#pragma once
// TCommonDialog: what the system's standard dialogs (open, save, font,
// colour, print) share. Execute shows the dialog modally and returns true
// when the user confirmed it; the dialog's properties then hold the choice.
// Tests (and callers that must not block) install an answerer: it takes the
// place of the user, gets the dialog with everything it would show, and
// says whether the user confirmed, setting the choice the way the window
// would (TOpenDialog::UserChose and the like).
#include "platform/rtl/Component.h"

#include <functional>

class QWidget;

class TCommonDialog;
using TCommonDialogAnswerer = std::function<bool(TCommonDialog* Dialog)>;

class TCommonDialog : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int HelpContext MEMBER HelpContext)
    Q_PROPERTY(bool Ctl3D MEMBER Ctl3D)

public:
    explicit TCommonDialog(TComponent* AOwner);

    virtual bool Execute() = 0;

    int HelpContext = 0;
    bool Ctl3D = true;
    TNotifyEvent OnShow;
    TNotifyEvent OnClose;

protected:
    virtual void DoShow();
    virtual void DoClose();
    // OnShow, then the answerer or ShowWindow, then OnClose (also when
    // something raises); the result is whether the user confirmed. An
    // answer confirmed by the answerer must also pass Confirmed, which the
    // window asks itself before it closes.
    bool Run(const std::function<bool()>& ShowWindow, const std::function<bool()>& Confirmed = {});
    // The window the dialog belongs to (the active one).
    static QWidget* ModalParent();
    // The answerer installed now (empty: the user answers).
    static TCommonDialogAnswerer CurrentAnswerer();
};

// An empty answerer brings the real dialogs back; returns the previous one.
TCommonDialogAnswerer SetCommonDialogAnswerer(TCommonDialogAnswerer Answerer);
