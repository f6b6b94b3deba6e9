#include "platform/gui/forms/ToolDockForm.h"

TToolDockForm::TToolDockForm(TComponent* AOwner) : TCustomForm(AOwner)
{
    BorderStyle = bsToolWindow;
    BorderIcons = TBorderIcons(biSystemMenu);
}

TToolDockForm::~TToolDockForm()
{
    // The bars floating here belong to others: they leave, they do not go.
    while (ControlCount() > 0)
        Controls(ControlCount() - 1)->SetParent(nullptr);
}

void TToolDockForm::DoClose(TCloseAction& Action)
{
    // Closing the window hides its bars with it.
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->SetVisible(false);
    Action = caHide;
    TCustomForm::DoClose(Action);
}
