#pragma once
// The standard window actions of an MDI frame: cascade, tile, close the
// active child. Without handlers of their own they act on the frame form
// (Form, or the active or main form that is an MDI frame) and are enabled
// while it has children.
#include "platform/gui/controls/Actions.h"
#include "platform/gui/dialogs/ColorDialog.h"
#include "platform/gui/dialogs/FindDialog.h"
#include "platform/gui/dialogs/FontDialog.h"
#include "platform/gui/dialogs/OpenDialog.h"
#include "platform/gui/dialogs/PrintDialog.h"
#include "platform/gui/stdctrls/Edit.h"

class TCustomForm;

class TWindowAction : public TAction {
    Q_OBJECT
    Q_PROPERTY(TCustomForm* Form READ GetForm WRITE SetForm)
public:
    // Command: what the action does to the frame form (none: nothing).
    explicit TWindowAction(TComponent* AOwner, void (*ACommand)(TCustomForm* Frame) = nullptr);

    TCustomForm* GetForm() const { return Form; }
    void SetForm(TCustomForm* Value);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    NOTIFIED_OF_REMOVALS_ONLY(TWindowAction);
    // The frame form of a target.
    TCustomForm* FrameOf(TObject* Target) const;

private:
    TCustomForm* Form = nullptr;
    void (*Command)(TCustomForm* Frame);
};

// A standard action that is its base with a command of its own: only its
// constructor (which gives the command) is its own. Each is a class of its
// own for layouts (moc expands the macro).
#define STANDARD_COMMAND_ACTION(Name, Base)                                                                   \
    class Name : public Base {                                                                                \
        Q_OBJECT                                                                                              \
    public:                                                                                                   \
        explicit Name(TComponent* AOwner);                                                                    \
    };

class TWindowClose : public TWindowAction {
    Q_OBJECT
public:
    explicit TWindowClose(TComponent* AOwner);
    void ExecuteTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
};

STANDARD_COMMAND_ACTION(TWindowCascade, TWindowAction)

STANDARD_COMMAND_ACTION(TWindowTileHorizontal, TWindowAction)

STANDARD_COMMAND_ACTION(TWindowTileVertical, TWindowAction)

STANDARD_COMMAND_ACTION(TWindowArrange, TWindowAction)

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
// its command can do something there. Without a command (the base of
// others, or one with handlers of its own) it is enabled on an edit and
// does nothing itself.
class TEditAction : public TAction {
    Q_OBJECT
    Q_PROPERTY(TCustomEdit* Control READ GetControl WRITE SetControl)
public:
    // What an edit command does, and whether it can do something now.
    struct TCommand {
        bool (*CanAct)(TCustomEdit* Edit);
        void (*Act)(TCustomEdit* Edit);
    };
    explicit TEditAction(TComponent* AOwner, TCommand ACommand = {});
    TCustomEdit* GetControl() const { return Control; }
    void SetControl(TCustomEdit* Value);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

protected:
NOTIFIED_OF_REMOVALS_ONLY(TEditAction);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TCustomEdit* EditOf(TObject* Target) const;

private:
    TCustomEdit* Control = nullptr;
    TCommand Command;
};

STANDARD_COMMAND_ACTION(TEditCut, TEditAction)

STANDARD_COMMAND_ACTION(TEditCopy, TEditAction)

STANDARD_COMMAND_ACTION(TEditPaste, TEditAction)

STANDARD_COMMAND_ACTION(TEditSelectAll, TEditAction)

STANDARD_COMMAND_ACTION(TEditUndo, TEditAction)

STANDARD_COMMAND_ACTION(TEditDelete, TEditAction)

// ------------------------------------------------------------ help actions

// Help commands go to the application (its OnHelp); they act wherever they
// are offered.
class THelpAction : public TAction {
    Q_OBJECT
public:
    // Command: the help command (HELP_FINDER, ...) it gives the application.
    explicit THelpAction(TComponent* AOwner, UINT ACommand = 0);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;

private:
    UINT Command;
};

STANDARD_COMMAND_ACTION(THelpContents, THelpAction)
STANDARD_COMMAND_ACTION(THelpTopicSearch, THelpAction)
STANDARD_COMMAND_ACTION(THelpOnHelp, THelpAction)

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
// OnAccept or OnCancel by its outcome. The action owns its dialog, named
// after the dialog's class without its first letter; a dialog freed by
// someone else is replaced by a fresh one.
class TCommonDialogAction : public TAction {
    Q_OBJECT
public:
    using TDialogFactory = std::function<TCommonDialog*(TComponent* AOwner)>;
    TCommonDialogAction(TComponent* AOwner, TDialogFactory Factory);
    ~TCommonDialogAction() override;
    bool HandlesTarget(TObject*) override { return true; }
    void ExecuteTarget(TObject* Target) override;
    TCommonDialog* GetDialog() const { return Dialog; }
    bool ExecuteResult = false;
    TNotifyEvent BeforeExecute;
    TNotifyEvent OnAccept;
    TNotifyEvent OnCancel;

NOTIFIED_OF_REMOVALS_ONLY(TCommonDialogAction);
protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // After the dialog: OnAccept when the user confirmed it, else OnCancel.
    virtual void DoAccept();
    virtual void DoCancel();

private:
    void SetupDialog();
    TDialogFactory Factory;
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

// Opens a file the user chooses in an open dialog ("&Open...", Ctrl+O): the
// handler of OnAccept reads the chosen name from Dialog().
class TFileOpen : public TCommonDialogAction {
    Q_OBJECT
public:
    explicit TFileOpen(TComponent* AOwner);
    TOpenDialog* Dialog() const { return static_cast<TOpenDialog*>(GetDialog()); }

protected:
    // The same action on another open dialog.
    TFileOpen(TComponent* AOwner, TDialogFactory Factory);
};

// Opens a file with a program: the file FileName names, without a dialog,
// or else the one the user chooses in the dialog (FileName stays as it is).
// Program is the program (a path, or a name found on the search path) the
// file is handed to as its one argument, as a full path, never through a
// shell; without a Program the desktop opens the file with the program of
// its type. A file that does not exist, or a program that cannot be
// started, is said in a message and nothing runs. OnAccept follows a file
// handed on.
class TFileOpenWith : public TFileOpen {
    Q_OBJECT
    Q_PROPERTY(std::string FileName READ GetFileName WRITE SetFileName)
    Q_PROPERTY(std::string Program READ GetProgram WRITE SetProgram)
public:
    explicit TFileOpenWith(TComponent* AOwner);
    AnsiString GetFileName() const;
    void SetFileName(const AnsiString& Value);
    WideString GetWideFileName() const { return FileName; }
    void SetWideFileName(const WideString& Value) { FileName = Value; }
    AnsiString GetProgram() const;
    void SetProgram(const AnsiString& Value);
    WideString GetWideProgram() const { return Program; }
    void SetWideProgram(const WideString& Value) { Program = Value; }
    void ExecuteTarget(TObject* Target) override;
    // The message when File cannot be opened (it is missing, or the
    // program did not start).
    static WideString CannotOpenText(const WideString& File);

protected:
    TFileOpenWith(TComponent* AOwner, TDialogFactory Factory);
    void DoAccept() override;
    // The name the user chose in the dialog.
    virtual WideString ChosenFileName() const;
    // Hands File (a full path) to Program or the desktop; false when
    // nothing could be started.
    virtual bool OpenWith(const WideString& File, const WideString& Program);
    virtual void ShowCannotOpen(const WideString& File);

private:
    // Opens File; false (with the message said) when it cannot.
    bool Open(const WideString& File);
    WideString FileName;
    WideString Program;
};

// Saves under a name the user chooses in a save dialog ("Save &As...").
class TFileSaveAs : public TCommonDialogAction {
    Q_OBJECT
public:
    explicit TFileSaveAs(TComponent* AOwner);
    TSaveDialog* Dialog() const { return static_cast<TSaveDialog*>(GetDialog()); }

protected:
    TFileSaveAs(TComponent* AOwner, TDialogFactory Factory);
};

// Prints after the print dialog ("&Print...", Ctrl+P): the handler of
// OnAccept prints with the dialog's choice.
class TPrintDlg : public TCommonDialogAction {
    Q_OBJECT
public:
    explicit TPrintDlg(TComponent* AOwner);
    TPrintDialog* Dialog() const { return static_cast<TPrintDialog*>(GetDialog()); }
};

// ---------------------------------------------------------- search actions

// Searches the focused edit through a find (or replace) dialog: the action
// opens the dialog on the edit, and each Find Next of the dialog selects the
// next match there (from the start of the text with FindFirst), or says that
// the text was not found. Enabled while the focused edit has text.
class TSearchAction : public TCommonDialogAction {
    Q_OBJECT
public:
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;
    // The dialog's Find Next.
    virtual void Search(TObject* Sender);
    // The replace dialog's Replace and Replace All (see TSearchReplace).
    virtual void Replace(TObject* Sender);
    TFindDialog* FindDialog() const { return static_cast<TFindDialog*>(GetDialog()); }
    TReplaceDialog* ReplaceDialog() const { return qobject_cast<TReplaceDialog*>(GetDialog()); }
    // The message of a search that found nothing.
    static WideString NotFoundText(const WideString& Text);
    // The edit searched (the one the dialog was opened on).
    TCustomEdit* GetControl() const { return Control; }
    void SetControl(TCustomEdit* Value);
    bool FindFirst = false;

NOTIFIED_OF_REMOVALS_ONLY(TSearchAction);
protected:
    TSearchAction(TComponent* AOwner, TDialogFactory Factory);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Selects the next match of Text in Edit; false (the selection kept)
    // when there is none or Text is empty.
    bool SearchEdit(TCustomEdit* Edit, const WideString& Text, TFindOptions Options, bool First);
    // The edit's text as the search sees it: its positions are the edit's
    // selection positions.
    virtual WideString EditText(TCustomEdit* Edit);
    virtual WideString SelectionText(TCustomEdit* Edit);
    virtual void ReplaceSelection(TCustomEdit* Edit, const WideString& Text);
    // Where Text stands in Buffer after the selection (frDown) or before
    // it; -1 when nowhere.
    virtual int FindIn(const WideString& Buffer, int SelStart, int SelLength, const WideString& Text,
                       TFindOptions Options);
    virtual void ShowNotFound(const WideString& Text);

private:
    TCustomEdit* Control = nullptr;
};

class TSearchFind : public TSearchAction {
    Q_OBJECT
public:
    explicit TSearchFind(TComponent* AOwner);

protected:
    using TSearchAction::TSearchAction;
};

// Find starting at the top of the text.
class TSearchFindFirst : public TSearchFind {
    Q_OBJECT
public:
    explicit TSearchFindFirst(TComponent* AOwner);
};

// The replace dialog's Replace replaces the selection when it is the find
// text (in any case) and selects the next match; Replace All replaces every
// match (the selection only when it is the find text exactly). "Not found"
// only when nothing was replaced.
class TSearchReplace : public TSearchAction {
    Q_OBJECT
public:
    explicit TSearchReplace(TComponent* AOwner);

protected:
    using TSearchAction::TSearchAction;
};

// Find Next without the dialog: repeats the search of SearchFind (a find
// action) while it is enabled and its dialog has a text.
class TSearchFindNext : public TAction {
    Q_OBJECT
    Q_PROPERTY(TSearchAction* SearchFind READ GetSearchFind WRITE SetSearchFind)
public:
    explicit TSearchFindNext(TComponent* AOwner);
    TSearchAction* GetSearchFind() const { return SearchFind; }
    void SetSearchFind(TSearchAction* Value);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    NOTIFIED_OF_REMOVALS_ONLY(TSearchFindNext);
    void ExecuteTarget(TObject* Target) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool CanRepeat() const;
    TSearchAction* SearchFind = nullptr;
};
