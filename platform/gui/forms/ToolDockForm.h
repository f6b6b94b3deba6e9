#pragma once
// TToolDockForm: the small window a floating tool bar lives in. The bars
// floating here belong to others: closing the window hides them, freeing it
// lets them go.
#include "platform/gui/forms/Form.h"

class TToolDockForm : public TCustomForm {
    Q_OBJECT
public:
    explicit TToolDockForm(TComponent* AOwner);
    ~TToolDockForm() override;

protected:
    void DoClose(TCloseAction& Action) override;
};
