#pragma once
// Buttons over the system's "BUTTON" window: TButton (a push button that can
// be the dialog's default or cancel button and sets the form's ModalResult),
// TCheckBox and TRadioButton (setting Checked from the program runs OnClick,
// as a click does; radio buttons with the same parent exclude each other).
#include "platform/gui/controls/GuiTypes.h"
#include "platform/gui/controls/WinControl.h"
#include "platform/gui/controls/Actions.h"

class TButtonControl;

// The link of a button control: besides caption, hint, enabled and visible
// state, a check box or radio button is checked while its action is.
class TButtonActionLink : public TWinControlActionLink {
    Q_OBJECT
public:
    explicit TButtonActionLink(TButtonControl* AClient);
    bool IsCheckedLinked() override;
    void SetChecked(bool Value) override;

private:
    TButtonControl* Target;
};

class TButtonControl : public TWinControl {
    Q_OBJECT
    Q_PROPERTY(std::string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(bool WordWrap READ GetWordWrap WRITE SetWordWrap)
public:
    explicit TButtonControl(TComponent* AOwner);

    bool GetWordWrap() const { return WordWrap; }
    void SetWordWrap(bool Value);
    TControlActionLink* CreateActionLink() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

protected:
    friend class TButtonActionLink;
    virtual bool GetChecked() { return false; }
    virtual void SetChecked(bool) {}
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
    // A CM_DIALOGCHAR that names this button's hot key, while it can take the focus.
    bool IsDialogChar(const TMessage& Message);
    // While set, a change of state does not run OnClick.
    bool ClicksDisabled = false;
    bool WordWrap = false;
};

class TButton : public TButtonControl {
    Q_OBJECT
    Q_PROPERTY(bool Default READ GetDefault WRITE SetDefault)
    Q_PROPERTY(bool Cancel MEMBER Cancel)
    Q_PROPERTY(int ModalResult MEMBER ModalResult)
public:
    explicit TButton(TComponent* AOwner);

    bool GetDefault() const { return Default; }
    void SetDefault(bool Value);
    bool Cancel = false;
    int ModalResult = 0;
    // Sets the form's ModalResult to the button's, then runs OnClick.
    void Click() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    void SetButtonStyle(bool ADefault);
    bool Default = false;
    // The button answers Enter now (it is the default, or has the focus).
    bool Active = false;
};

class TCustomCheckBox : public TButtonControl {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ IsChecked WRITE SetCheckedState)
    Q_PROPERTY(GuiTypes::TCheckBoxState State READ GetState WRITE SetState)
    Q_PROPERTY(bool AllowGrayed MEMBER AllowGrayed)
    Q_PROPERTY(GuiTypes::TLeftRight Alignment READ GetAlignment WRITE SetAlignment)
public:
    explicit TCustomCheckBox(TComponent* AOwner);

    bool IsChecked() { return GetChecked(); }
    void SetCheckedState(bool Value) { SetChecked(Value); }
    TCheckBoxState GetState() const { return State; }
    void SetState(TCheckBoxState Value);
    TLeftRight GetAlignment() const { return Alignment; }
    void SetAlignment(TLeftRight Value);
    bool AllowGrayed = false;
    // The next state in the cycle (unchecked, checked, grayed when allowed).
    virtual void Toggle();

protected:
    bool GetChecked() override { return State == cbChecked; }
    void SetChecked(bool Value) override { SetState(Value ? cbChecked : cbUnchecked); }
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    TCheckBoxState State = cbUnchecked;
    TLeftRight Alignment = taRight;
};

class TCheckBox : public TCustomCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(TComponent* AOwner) : TCustomCheckBox(AOwner) {}
};

class TRadioButton : public TButtonControl {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ IsChecked WRITE SetCheckedState)
    Q_PROPERTY(GuiTypes::TLeftRight Alignment READ GetAlignment WRITE SetAlignment)
public:
    explicit TRadioButton(TComponent* AOwner);

    bool IsChecked() { return GetChecked(); }
    void SetCheckedState(bool Value) { SetChecked(Value); }
    TLeftRight GetAlignment() const { return Alignment; }
    void SetAlignment(TLeftRight Value);

protected:
    bool GetChecked() override { return Checked; }
    void SetChecked(bool Value) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage& Message) override;
    bool Checked = false;
    TLeftRight Alignment = taRight;
};
