#pragma once
// The standard window actions of an MDI frame: cascade, tile, close the
// active child. Without handlers of their own they act on the frame form
// (Form, or the active or main form that is an MDI frame) and are enabled
// while it has children.
#include "platform/gui/dialogs/ColorDialog.h"
#include "platform/gui/dialogs/FontDialog.h"
#include "platform/gui/dialogs/PrintDialog.h"
#include "platform/gui/menus/ActnList.h"
#include "platform/gui/stdctrls/Edit.h"

class TCustomForm;

class TWindowAction : public TAction {
    Q_OBJECT
    Q_PROPERTY(TCustomForm* Form READ GetForm WRITE SetForm)
public:
    explicit TWindowAction(TComponent* AOwner);

    TCustomForm* GetForm() const { return Form; }
    void SetForm(TCustomForm* Value);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The frame form of a target.
    TCustomForm* FrameOf(TObject* Target) const;

private:
    TCustomForm* Form = nullptr;
};

class TWindowClose : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowClose(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
};

class TWindowCascade : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowCascade(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};

class TWindowTileHorizontal : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowTileHorizontal(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};

class TWindowTileVertical : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowTileVertical(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};

class TWindowArrange : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowArrange(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
};

// Every form of the screen minimised.
class TWindowMinimizeAll : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowMinimizeAll(TComponent* AOwner);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;
};

// ------------------------------------------------------------ edit actions

// The clipboard and editing commands of an edit: on Control when it is set,
// else on the focused edit the action is offered to. Each is enabled while
// its command can do something there.
class TEditAction : public TAction {
    Q_OBJECT
    Q_PROPERTY(TCustomEdit* Control READ GetControl WRITE SetControl)
public:
    // What an edit command does, and whether it can do something now.
    struct TCommand {
        bool (*CanAct)(TCustomEdit* Edit);
        void (*Act)(TCustomEdit* Edit);
    };
    TEditAction(TComponent* AOwner, TCommand ACommand);
    TCustomEdit* GetControl() const { return Control; }
    void SetControl(TCustomEdit* Value);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TCustomEdit* EditOf(TObject* Target) const;

private:
    TCustomEdit* Control = nullptr;
    TCommand Command;
};

class TEditCut : public TEditAction {
    Q_OBJECT
public:
    explicit TEditCut(TComponent* AOwner);
};

class TEditCopy : public TEditAction {
    Q_OBJECT
public:
    explicit TEditCopy(TComponent* AOwner);
};

class TEditPaste : public TEditAction {
    Q_OBJECT
public:
    explicit TEditPaste(TComponent* AOwner);
};

class TEditSelectAll : public TEditAction {
    Q_OBJECT
public:
    explicit TEditSelectAll(TComponent* AOwner);
};

class TEditUndo : public TEditAction {
    Q_OBJECT
public:
    explicit TEditUndo(TComponent* AOwner);
};

class TEditDelete : public TEditAction {
    Q_OBJECT
public:
    explicit TEditDelete(TComponent* AOwner);
};

// ------------------------------------------------------------ help actions

// Help commands go to the application (its OnHelp); they act wherever they
// are offered.
class THelpAction : public TAction {
    Q_OBJECT
public:
    explicit THelpAction(TComponent* AOwner);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
};

class THelpContents : public THelpAction {
    Q_OBJECT
public:
    using THelpAction::THelpAction;
    void ExecuteTarget(TObject* Target) override;
};

class THelpTopicSearch : public THelpAction {
    Q_OBJECT
public:
    using THelpAction::THelpAction;
    void ExecuteTarget(TObject* Target) override;
};

class THelpOnHelp : public THelpAction {
    Q_OBJECT
public:
    using THelpAction::THelpAction;
    void ExecuteTarget(TObject* Target) override;
};

// The help of the focused control's help context.
class THelpContextAction : public THelpAction {
    Q_OBJECT
public:
    using THelpAction::THelpAction;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;
};

// ------------------------------------------------------ file and dialogs

class TFileAction : public TAction {
    Q_OBJECT
public:
    explicit TFileAction(TComponent* AOwner);
    bool HandlesTarget(TObject*) override { return true; }
};

// Closes the main form, which ends the program.
class TFileExit : public TFileAction {
    Q_OBJECT
public:
    using TFileAction::TFileAction;
    void ExecuteTarget(TObject* Target) override;
};

// An action that runs a dialog of its own: BeforeExecute, the dialog, then
// OnAccept or OnCancel by its outcome.
class TCommonDialogAction : public TAction {
    Q_OBJECT
public:
    explicit TCommonDialogAction(TComponent* AOwner);
    bool HandlesTarget(TObject*) override { return true; }
    void ExecuteTarget(TObject* Target) override;
    TCommonDialog* GetDialog() const { return Dialog; }
    bool ExecuteResult = false;
    TNotifyEvent BeforeExecute;
    TNotifyEvent OnAccept;
    TNotifyEvent OnCancel;

protected:
    void SetDialog(TCommonDialog* Value);

private:
    TCommonDialog* Dialog = nullptr;
};

class TFilePrintSetup : public TCommonDialogAction {
    Q_OBJECT
public:
    explicit TFilePrintSetup(TComponent* AOwner);
    TPrintDialog* Dialog() const { return static_cast<TPrintDialog*>(GetDialog()); }
};

class TFontEdit : public TCommonDialogAction {
    Q_OBJECT
public:
    explicit TFontEdit(TComponent* AOwner);
    TFontDialog* Dialog() const { return static_cast<TFontDialog*>(GetDialog()); }
};

class TColorSelect : public TCommonDialogAction {
    Q_OBJECT
public:
    explicit TColorSelect(TComponent* AOwner);
    TColorDialog* Dialog() const { return static_cast<TColorDialog*>(GetDialog()); }
};
