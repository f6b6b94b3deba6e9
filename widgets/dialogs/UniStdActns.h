#pragma once
// The standard actions with wide captions and hints: edit, window, help,
// file, font, colour and print set-up as the class library has them, and the
// search actions on the layer's find and replace dialogs, searching and
// replacing the wide text of the edit (a Unicode edit, memo or rich edit
// gives its text whole).
#include "platform/gui/forms/StdActns.h"
#include "widgets/controls/UniActnList.h"
#include "widgets/dialogs/UniCommonDialog.h"
#include "widgets/dialogs/UniOpenDialog.h"

// After the class library's Assign: the wide texts, then the dialog
// action's events and the find-next action's find action.
void UniStdActn_AfterInherited_Assign(TCustomAction* Action, TPersistent* Source);

template <class Base> class TUniStdActionOf : public TUniActionOf<Base> {
public:
    using TUniActionOf<Base>::TUniActionOf;

protected:
    void AfterInheritedAssign(TPersistent* Source) override { UniStdActn_AfterInherited_Assign(this, Source); }
};

// A Unicode standard action that only adds the wide caption and hint to the
// class library's action Base (moc expands the macro: each is a class of its
// own, named in layouts).
#define UNI_STD_ACTION(Name, Base)                                                                            \
    class Name : public TUniStdActionOf<Base> {                                                               \
        Q_OBJECT                                                                                              \
        Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)                                   \
        Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)                                            \
    public:                                                                                                   \
        explicit Name(TComponent* AOwner) : TUniStdActionOf<Base>(AOwner) {}                                  \
    };

UNI_STD_ACTION(TUniEditAction, TEditAction)
UNI_STD_ACTION(TUniEditCut, TEditCut)
UNI_STD_ACTION(TUniEditCopy, TEditCopy)
UNI_STD_ACTION(TUniEditPaste, TEditPaste)
UNI_STD_ACTION(TUniEditSelectAll, TEditSelectAll)
UNI_STD_ACTION(TUniEditUndo, TEditUndo)
UNI_STD_ACTION(TUniWindowAction, TWindowAction)
UNI_STD_ACTION(TUniWindowClose, TWindowClose)
UNI_STD_ACTION(TUniWindowCascade, TWindowCascade)
UNI_STD_ACTION(TUniWindowTileHorizontal, TWindowTileHorizontal)
UNI_STD_ACTION(TUniWindowTileVertical, TWindowTileVertical)
UNI_STD_ACTION(TUniWindowMinimizeAll, TWindowMinimizeAll)
UNI_STD_ACTION(TUniWindowArrange, TWindowArrange)
UNI_STD_ACTION(TUniHelpAction, THelpAction)
UNI_STD_ACTION(TUniHelpContents, THelpContents)
UNI_STD_ACTION(TUniHelpTopicSearch, THelpTopicSearch)
UNI_STD_ACTION(TUniHelpOnHelp, THelpOnHelp)
UNI_STD_ACTION(TUniHelpContextAction, THelpContextAction)
UNI_STD_ACTION(TUniFileAction, TFileAction)
UNI_STD_ACTION(TUniFileExit, TFileExit)
UNI_STD_ACTION(TUniFilePrintSetup, TFilePrintSetup)
UNI_STD_ACTION(TUniFontEdit, TFontEdit)
UNI_STD_ACTION(TUniColorSelect, TColorSelect)
UNI_STD_ACTION(TUniSearchFindNext, TSearchFindNext)
UNI_STD_ACTION(TUniPrintDlg, TPrintDlg)

// The file actions on the layer's open and save dialogs: the chosen name
// reaches OnAccept whole (Dialog()->GetFileName()), also outside the code
// page. Each is the class library's action Base on a dialog of class
// DialogClass (moc expands the macro).
#define UNI_FILE_DIALOG_ACTION(Name, Base, DialogClass)                                                      \
    class Name : public TUniStdActionOf<Base> {                                                              \
        Q_OBJECT                                                                                             \
        Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)                                  \
        Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)                                           \
    public:                                                                                                  \
        explicit Name(TComponent* AOwner)                                                                    \
            : TUniStdActionOf<Base>(AOwner, [](TComponent* Owner) { return new DialogClass(Owner); })        \
        {                                                                                                    \
        }                                                                                                    \
        DialogClass* Dialog() const { return static_cast<DialogClass*>(GetDialog()); }                       \
    };

UNI_FILE_DIALOG_ACTION(TUniFileOpen, TFileOpen, TUniOpenDialog)
UNI_FILE_DIALOG_ACTION(TUniFileSaveAs, TFileSaveAs, TUniSaveDialog)

// Open With hands the chosen name on whole, and says in a wide message
// when it cannot.
class TUniFileOpenWith : public TUniStdActionOf<TFileOpenWith> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
    Q_PROPERTY(std::u16string FileName READ GetWideFileName WRITE SetWideFileName)
    Q_PROPERTY(std::u16string Program READ GetWideProgram WRITE SetWideProgram)
public:
    explicit TUniFileOpenWith(TComponent* AOwner);
    TUniOpenDialog* Dialog() const { return static_cast<TUniOpenDialog*>(GetDialog()); }

protected:
    WideString ChosenFileName() const override;
    void ShowCannotOpen(const WideString& File) override;
};

// Delete: always enabled; with nothing selected it deletes the character
// after the caret.
class TUniEditDelete : public TUniStdActionOf<TEditDelete> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniEditDelete(TComponent* AOwner) : TUniStdActionOf<TEditDelete>(AOwner) {}
    void UpdateTarget(TObject* Target) override;
    void ExecuteTarget(TObject* Target) override;
};

// A dialog action of the layer; without a dialog of its own kind it runs
// none (ExecuteResult stays false).
class TUniCommonDialogAction : public TUniStdActionOf<TCommonDialogAction> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
public:
    explicit TUniCommonDialogAction(TComponent* AOwner, TDialogFactory Factory = {})
        : TUniStdActionOf<TCommonDialogAction>(AOwner, std::move(Factory))
    {
    }
};

// The search actions on the wide text of the edit: a Unicode control's text
// whole (a rich edit's with one CR per line break, as its window counts
// positions), the find text and the replace text of the Unicode dialogs.
class TUniSearchAction : public TUniStdActionOf<TSearchAction> {
    Q_OBJECT
    Q_PROPERTY(std::u16string Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(std::u16string Hint READ GetHint WRITE SetHint)
protected:
    using TUniStdActionOf<TSearchAction>::TUniStdActionOf;
    WideString EditText(TCustomEdit* Edit) override;
    WideString SelectionText(TCustomEdit* Edit) override;
    void ReplaceSelection(TCustomEdit* Edit, const WideString& Text) override;
    int FindIn(const WideString& Buffer, int SelStart, int SelLength, const WideString& Text,
               TFindOptions Options) override;
    void ShowNotFound(const WideString& Text) override;
};

class TUniSearchFind : public TUniSearchAction {
    Q_OBJECT
public:
    explicit TUniSearchFind(TComponent* AOwner);
    TUniFindDialog* Dialog() const { return static_cast<TUniFindDialog*>(GetDialog()); }
};

class TUniSearchFindFirst : public TUniSearchFind {
    Q_OBJECT
public:
    explicit TUniSearchFindFirst(TComponent* AOwner);
};

class TUniSearchReplace : public TUniSearchAction {
    Q_OBJECT
public:
    explicit TUniSearchReplace(TComponent* AOwner);
    TUniReplaceDialog* Dialog() const { return static_cast<TUniReplaceDialog*>(GetDialog()); }
};

// Registers the layer's dialogs and standard actions for layouts (and the
// Unicode controls with them).
void RegisterUniDialogs();
