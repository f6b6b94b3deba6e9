#pragma once
// TFormBase: the form as the controls on it see it. Forms (forms/) sit above
// every folder of controls, so a control reaches the form it sits on only
// through these operations, which TCustomForm implements: focus, key preview,
// short-cuts, the modal result, showing and closing.
#include "platform/gui/controls/ScrollingWinControl.h"

// What a modal form (or a message box) returns.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                              mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

class TFormBase : public TScrollingWinControl {
    Q_OBJECT
public:
    using TScrollingWinControl::TScrollingWinControl;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Close() = 0;
    // Frees the form once the current message is handled.
    virtual void Release() = 0;

    bool GetKeyPreview() const { return KeyPreview; }
    void SetKeyPreview(bool Value) { KeyPreview = Value; }
    int GetModalResult() const { return ModalResult; }
    void SetModalResult(int Value) { ModalResult = Value; }

    virtual TWinControl* GetActiveControl() const = 0;
    virtual void SetActiveControl(TWinControl* Control) = 0;
    virtual void FocusControl(TWinControl* Control) = 0;
    virtual void DefocusControl(TWinControl* Control, bool Removing) = 0;
    // Moves the focus to Control; false when a handler moved it elsewhere meanwhile.
    virtual bool SetFocusedControl(TWinControl* Control) = 0;
    // Menus and actions see a key first; true when one took it.
    virtual bool IsShortCut(TMessage& Message) = 0;

    // Puts a widget (a main menu's bar) between the caption and the client
    // area; nullptr takes it away.
    virtual void SetMenuBarWidget(QWidget* Bar) = 0;
    virtual QWidget* MenuBarWidget() const = 0;

protected:
    bool KeyPreview = false;
    int ModalResult = mrNone;
};

// The form a control sits on: the top of its parents when that is a form;
// nullptr otherwise.
TFormBase* ParentFormOf(TControl* Control);
