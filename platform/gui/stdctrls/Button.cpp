/*
 * Implements push buttons, check boxes and radio buttons on the system BUTTON window class, each
 * keeping its state in a field and copying it to the window whenever one is created. Notifications
 * arrive through Dispatch: CN_COMMAND carries the window's clicks, while CM_DIALOGKEY and
 * CM_DIALOGCHAR carry Enter, Escape and hot keys. ClicksDisabled is the state shared across these
 * classes. It is set around focus moves and changes made by a program or an action, so the state
 * setters update without running OnClick. The action link keeps a check box or radio button in
 * step with its action's Checked.
 */
#include "platform/gui/stdctrls/Button.h"

#include "platform/gui/controls/FormBase.h"
#include "platform/gui/graphics/HotKeys.h"

// ------------------------------------------------------------ TButtonControl

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

// BS_MULTILINE is a creation style, so a change only takes effect in a new window.
void TButtonControl::SetWordWrap(bool Value)
{
    if (WordWrap == Value)
        return;
    WordWrap = Value;
    RecreateWnd();
}

void TButtonControl::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    if (WordWrap)
        Params.Style |= BS_MULTILINE;
}

bool TButtonControl::IsDialogChar(const TMessage& Message)
{
    return IsAccel(CharCodeOf(Message), GetCaption()) && CanFocus();
}

// ClicksDisabled stays set only while the focus moves. Any CN_COMMAND dispatched during ::SetFocus
// is dropped below, and the state setters skip OnClick. The flag is cleared again before the mouse
// message itself goes on.
void TButtonControl::Dispatch(TMessage& Message)
{
    // A click that only takes the focus does not count as a click.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !Focused() && CanFocus()) {
        ClicksDisabled = true;
        ::SetFocus(Handle());
        ClicksDisabled = false;
    }
    if (Message.Msg == CN_COMMAND && ClicksDisabled)
        return;
    TWinControl::Dispatch(Message);
}

// ------------------------------------------------------------------ TButton

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    // ControlStyle is assigned, not combined, so any flags from the base constructors are
    // replaced.
    ControlStyle = csSetCaption | csDoubleClicks;
    Width = 75;
    Height = 25;
    TabStop = true;
}

void TButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    Params.Style |= Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    // A default button answers Enter from the moment its window exists.
    Active = Default;
}

void TButton::SetDefault(bool Value)
{
    Default = Value;
    // With a window, the form gets the same CM_FOCUSCHANGED that Dispatch handles below, so Active
    // and the default frame are worked out again. Without a window, CreateParams and CreateWnd
    // pick up Default later.
    if (FHandle)
        if (TFormBase* form = ParentFormOf(this))
            form->Perform(CM_FOCUSCHANGED, 0, LPARAM(form->GetActiveControl()));
}

void TButton::Click()
{
    // Without a parent form only OnClick runs. A ModalResult of 0 is passed on like any other
    // value.
    if (TFormBase* form = ParentFormOf(this))
        form->SetModalResult(ModalResult);
    TButtonControl::Click();
}

void TButton::SetButtonStyle(bool ADefault)
{
    if (!FHandle)
        return;
    const DWORD style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // BM_SETSTYLE is sent only when the push-button type bits differ from the wanted style. Its
    // last argument asks the window to redraw.
    if ((GetWindowLongPtr(FHandle, GWL_STYLE) & BS_TYPEMASK) != LONG_PTR(style))
        ::SendMessage(FHandle, BM_SETSTYLE, style, 1);
}

void TButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND:
        if (Message.WParamHi() == BN_CLICKED)
            Click();
        break;
    case CM_DIALOGKEY: {
        const WORD key = CharCodeOf(Message);
        // Enter and Escape count only without Shift, Ctrl or the Alt bit of the key message.
        // Result 1 marks the key as used.
        const bool plain = (KeyboardShiftState() & (ssShift | ssCtrl)) == 0 && !(Message.LParam & AltMask);
        if (((key == VK_RETURN && Active) || (key == VK_ESCAPE && Cancel)) && plain && CanFocus()) {
            Click();
            Message.Result = 1;
        } else {
            TButtonControl::Dispatch(Message);
        }
        break;
    }
    case CM_DIALOGCHAR:
        if (IsDialogChar(Message)) {
            Click();
            Message.Result = 1;
        } else {
            TButtonControl::Dispatch(Message);
        }
        break;
    case CM_FOCUSCHANGED: {
        auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
        // When focus goes to a button, only that button is active. For example, with default
        // button A and focus on button B, A turns inactive and B active. When focus goes to any
        // other control, A is active again because it is the default.
        Active = qobject_cast<TButton*>(sender) ? sender == this : Default;
        SetButtonStyle(Active);
        TButtonControl::Dispatch(Message);
        break;
    }
    default:
        TButtonControl::Dispatch(Message);
        break;
    }
}

// ----------------------------------------------------------- TCustomCheckBox

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner)
{
    // A check box is 97 by 17 pixels by default and is a tab stop.
    ControlStyle = csSetCaption | csDoubleClicks;
    Width = 97;
    Height = 17;
    TabStop = true;
}

void TCustomCheckBox::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    // BS_3STATE does not change its own check state when clicked; Toggle moves the state and sets
    // the window's check.
    Params.Style |= BS_3STATE;
    if (Alignment == taLeft)
        Params.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd()
{
    TButtonControl::CreateWnd();
    ::SendMessage(FHandle, BM_SETCHECK, WPARAM(State), 0);
}

void TCustomCheckBox::SetAlignment(TLeftRight Value)
{
    if (Alignment == Value)
        return;
    Alignment = Value;
    RecreateWnd();
}

// Setting the current state again returns before notifying. Otherwise the window is updated at
// once, and Changed and OnClick run unless ClicksDisabled is set.
void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (State == Value)
        return;
    State = Value;
    if (FHandle)
        ::SendMessage(FHandle, BM_SETCHECK, WPARAM(State), 0);
    if (!ClicksDisabled) {
        TControl::Changed();
        Click();
    }
}

void TCustomCheckBox::Toggle()
{
    // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it grayed is
    // skipped.
    switch (State) {
    case cbUnchecked:
        SetState(AllowGrayed ? cbGrayed : cbChecked);
        break;
    case cbChecked:
        SetState(cbUnchecked);
        break;
    case cbGrayed:
        SetState(cbChecked);
        break;
    }
}

void TCustomCheckBox::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND:
        if (Message.WParamHi() == BN_CLICKED)
            Toggle();
        break;
    case CM_DIALOGCHAR:
        if (IsDialogChar(Message)) {
            SetFocus();
            // The hot key toggles only when the focus actually arrived.
            if (Focused())
                Toggle();
            Message.Result = 1;
        } else {
            TButtonControl::Dispatch(Message);
        }
        break;
    default:
        TButtonControl::Dispatch(Message);
        break;
    }
}

// -------------------------------------------------------------- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner)
{
    // Unlike the check box, a radio button is not made a tab stop here; SetChecked turns it on for
    // the checked one.
    ControlStyle = csSetCaption | csDoubleClicks;
    Width = 113;
    Height = 17;
}

void TRadioButton::CreateParams(TCreateParams& Params)
{
    TButtonControl::CreateParams(Params);
    Params.Style |= BS_RADIOBUTTON;
    if (Alignment == taLeft)
        Params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    ::SendMessage(FHandle, BM_SETCHECK, Checked, 0);
}

void TRadioButton::SetAlignment(TLeftRight Value)
{
    if (Alignment == Value)
        return;
    Alignment = Value;
    RecreateWnd();
}

void TRadioButton::SetChecked(bool Value)
{
    if (Checked == Value)
        return;
    Checked = Value;
    // Only a checked radio button is a tab stop, so tabbing reaches a group at its checked button.
    SetTabStop(Value);
    if (FHandle)
        ::SendMessage(FHandle, BM_SETCHECK, Checked, 0);
    // Unchecking only updates the window and returns, without Changed or OnClick. Each sibling
    // turned off below therefore returns early, so the loop does not recurse further.
    if (!Value)
        return;
    // The other radio buttons of the same parent go off.
    if (Parent)
        for (int i = 0; i < Parent->ControlCount(); ++i)
            if (auto* sibling = qobject_cast<TRadioButton*>(Parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    // Changed runs even while ClicksDisabled is set; only OnClick is held back.
    TControl::Changed();
    if (!ClicksDisabled)
        Click();
}

void TRadioButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_COMMAND:
        if (Message.WParamHi() == BN_CLICKED)
            SetChecked(true);
        else if (Message.WParamHi() == BN_DOUBLECLICKED)
            DblClick();
        break;
    case CM_DIALOGCHAR:
        if (IsDialogChar(Message)) {
            // A radio button's hot key only moves the focus here; it does not check the button.
            SetFocus();
            Message.Result = 1;
        } else {
            TButtonControl::Dispatch(Message);
        }
        break;
    default:
        TButtonControl::Dispatch(Message);
        break;
    }
}

// ------------------------------------------------------------------- links

TButtonActionLink::TButtonActionLink(TButtonControl* AClient)
    : TWinControlActionLink(AClient), Target(AClient)
{
}

bool TButtonActionLink::IsCheckedLinked()
{
    // The check state is linked only while the control's Checked equals the action's Checked.
    return TWinControlActionLink::IsCheckedLinked() && Target->GetChecked() == Custom()->GetChecked();
}

void TButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked()) {
        // ClicksDisabled keeps the change coming from the action from running the control's
        // OnClick.
        Target->ClicksDisabled = true;
        Target->SetChecked(Value);
        Target->ClicksDisabled = false;
    }
}

TControlActionLink* TButtonControl::CreateActionLink()
{
    return new TButtonActionLink(this);
}

void TButtonControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    TWinControl::ActionChange(Sender, CheckDefaults);
    // The action's Checked is copied unless defaults are being checked and the control is already
    // checked. OnClick is held back while it is copied.
    if (auto* action = dynamic_cast<TCustomAction*>(Sender); action && (!CheckDefaults || !GetChecked())) {
        ClicksDisabled = true;
        SetChecked(action->GetChecked());
        ClicksDisabled = false;
    }
}
