/*
 * Implements the Unicode standard actions. Assign copies the dialog events, the Open With file
 * name and the find-next action's find action between actions of the same kind. Delete removes the
 * selection or one character. The search hooks run on the edit's wide text and report results as
 * wide messages. Constructors give each dialog action a factory for its Unicode dialog.
 * RegisterUniDialogs registers the dialogs and actions, with the Unicode controls, once.
 */
#include "widgets/dialogs/UniStdActns.h"

#include "platform/rtl/ClassRegistry.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniForms.h"
#include "widgets/core/WStrUtils.h"
#include "widgets/core/WideSysUtils.h"
#include "widgets/dialogs/UniDialogs.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <cstring>

// Each copy happens only when Action and Source are both of that class; otherwise it is skipped
// silently.
void UniStdActn_AfterInherited_Assign(TCustomAction* Action, TPersistent* Source)
{
    UniAction_AfterInherited_Assign(Action, Source);
    auto* dialogAction = qobject_cast<TCommonDialogAction*>(Action);
    if (auto* from = qobject_cast<TCommonDialogAction*>(Source); dialogAction && from) {
        dialogAction->BeforeExecute = from->BeforeExecute;
        dialogAction->OnAccept = from->OnAccept;
        dialogAction->OnCancel = from->OnCancel;
    }
    auto* openWith = qobject_cast<TFileOpenWith*>(Action);
    if (auto* from = qobject_cast<TFileOpenWith*>(Source); openWith && from)
        openWith->SetWideFileName(from->GetWideFileName());
    auto* findNext = qobject_cast<TSearchFindNext*>(Action);
    if (auto* from = qobject_cast<TSearchFindNext*>(Source); findNext && from)
        findNext->SetSearchFind(from->GetSearchFind());
}

void TUniEditDelete::UpdateTarget(TObject*)
{
    // The target is ignored, so the action stays enabled even with no edit focused.
    SetEnabled(true);
}

void TUniEditDelete::ExecuteTarget(TObject* Target)
{
    TCustomEdit* edit = EditOf(Target);
    if (!edit)
        return;
    // Selecting one character lets ClearSelection delete it. An existing selection is deleted as
    // it is.
    if (edit->GetSelLength() == 0)
        edit->SetSelLength(1);
    edit->ClearSelection();
}

WideString TUniSearchAction::EditText(TCustomEdit* Edit)
{
    const WideString text = UniControl_GetText(Edit);
    // The rich edit's window counts one position per line break.
    if (std::strcmp(Edit->metaObject()->className(), "TUniRichEdit") == 0)
        return UniAdjustLineBreaks(text, tlbsCR);
    return text;
}

WideString TUniSearchAction::SelectionText(TCustomEdit* Edit)
{
    return UniCustomEdit_GetSelText(Edit);
}

void TUniSearchAction::ReplaceSelection(TCustomEdit* Edit, const WideString& Text)
{
    UniCustomEdit_SetSelText(Edit, Text);
}

int TUniSearchAction::FindIn(const WideString& Buffer, int SelStart, int SelLength, const WideString& Text,
                             TFindOptions Options)
{
    // Without frDown the search runs upward. Each find flag maps to the matching search flag.
    TStringSearchOptions options = 0;
    if (Options & TFindDialog::frDown)
        options |= soDown;
    if (Options & TFindDialog::frMatchCase)
        options |= soMatchCase;
    if (Options & TFindDialog::frWholeWord)
        options |= soWholeWord;
    const WideChar* found = SearchBuf(Buffer.data(), int(Buffer.size()), SelStart, SelLength, Text, options);
    // The result is an offset in WideChars from the buffer's start, or -1 when the text is not
    // found.
    return found ? int(found - Buffer.data()) : -1;
}

void TUniSearchAction::ShowNotFound(const WideString& Text)
{
    WideShowMessage(NotFoundText(Text));
}

TUniSearchFind::TUniSearchFind(TComponent* AOwner)
    : TUniSearchAction(AOwner, [](TComponent* Owner) { return new TUniFindDialog(Owner); })
{
}

TUniSearchFindFirst::TUniSearchFindFirst(TComponent* AOwner) : TUniSearchFind(AOwner)
{
    FindFirst = true;
}

TUniSearchReplace::TUniSearchReplace(TComponent* AOwner)
    : TUniSearchAction(AOwner, [](TComponent* Owner) { return new TUniReplaceDialog(Owner); })
{
}

TUniFileOpenWith::TUniFileOpenWith(TComponent* AOwner)
    : TUniStdActionOf<TFileOpenWith>(AOwner, [](TComponent* Owner) { return new TUniOpenDialog(Owner); })
{
}

WideString TUniFileOpenWith::ChosenFileName() const
{
    // With no dialog the chosen name is empty.
    return Dialog() ? Dialog()->GetFileName() : WideString();
}

void TUniFileOpenWith::ShowCannotOpen(const WideString& File)
{
    WideShowMessage(CannotOpenText(File));
}

void RegisterUniDialogs()
{
    // The static flag makes repeat calls do nothing. Controls are registered before dialogs and
    // actions.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterUniControls();
    RegisterClasses<TUniFindDialog, TUniReplaceDialog, TUniOpenDialog, TUniSaveDialog>();
    RegisterClasses<TUniEditCut, TUniEditCopy, TUniEditPaste, TUniEditSelectAll, TUniEditUndo, TUniEditDelete,
                    TUniWindowClose, TUniWindowCascade, TUniWindowTileHorizontal, TUniWindowTileVertical,
                    TUniWindowMinimizeAll, TUniWindowArrange>();
    RegisterClasses<TUniHelpContents, TUniHelpTopicSearch, TUniHelpOnHelp, TUniHelpContextAction, TUniFileExit,
                    TUniFilePrintSetup, TUniFontEdit, TUniColorSelect, TUniSearchFind, TUniSearchFindFirst,
                    TUniSearchReplace, TUniSearchFindNext>();
    RegisterClasses<TUniEditAction, TUniFileOpen, TUniFileOpenWith, TUniFileSaveAs, TUniPrintDlg>();
}
