/*
 * Holds the one process-wide answerer and runs each dialog through Run, which brackets either the
 * answerer or the real window with OnShow and OnClose.
 */
#include "platform/gui/dialogs/CommonDialog.h"

#include <QApplication>
#include <QWidget>

namespace {

TCommonDialogAnswerer& Answerer()
{
    // Starts empty, so real windows answer until SetCommonDialogAnswerer installs one.
    static TCommonDialogAnswerer answerer;
    return answerer;
}

} // namespace

TCommonDialogAnswerer SetCommonDialogAnswerer(TCommonDialogAnswerer Value)
{
    TCommonDialogAnswerer previous = std::move(Answerer());
    Answerer() = std::move(Value);
    return previous;
}

TCommonDialog::TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}

void TCommonDialog::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCommonDialog::DoClose()
{
    if (OnClose)
        OnClose(this);
}

bool TCommonDialog::Run(const std::function<bool()>& ShowWindow, const std::function<bool()>& Confirmed)
{
    DoShow();
    bool result = false;
    try {
        // A copy: the answerer may install another one.
        const TCommonDialogAnswerer answerer = Answerer();
        if (answerer)
            result = answerer(this) && (!Confirmed || Confirmed());
        else
            result = ShowWindow();
    } catch (...) {
        // OnClose still runs before the exception leaves, so each OnShow is matched by an OnClose.
        DoClose();
        throw;
    }
    DoClose();
    return result;
}

TCommonDialogAnswerer TCommonDialog::CurrentAnswerer()
{
    return Answerer();
}

QWidget* TCommonDialog::ModalParent()
{
    return QApplication::activeWindow();
}
