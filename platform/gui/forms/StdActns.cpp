#include "platform/gui/forms/StdActns.h"

#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/forms/Screen.h"

#include <QClipboard>
#include <QGuiApplication>

TWindowAction::TWindowAction(TComponent* AOwner) : TAction(AOwner)
{
    DisableIfNoHandler = false;
}

void TWindowAction::SetForm(TCustomForm* Value)
{
    SetWatched(this, Form, Value);
}

void TWindowAction::Notification(TComponent* AComponent, TOperation Operation)
{
    TAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Form)
        Form = nullptr;
}

TCustomForm* TWindowAction::FrameOf(TObject* Target) const
{
    auto* form = dynamic_cast<TCustomForm*>(Target);
    if (!form || form->GetFormStyle() != fsMDIForm)
        return nullptr;
    return !Form || Form == form ? form : nullptr;
}

bool TWindowAction::HandlesTarget(TObject* Target)
{
    return FrameOf(Target) != nullptr;
}

void TWindowAction::UpdateTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        SetEnabled(frame->MDIChildCount() > 0);
}

TWindowClose::TWindowClose(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowClose::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        if (TCustomForm* child = frame->ActiveMDIChild())
            child->Close();
}

void TWindowClose::UpdateTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        SetEnabled(frame->ActiveMDIChild() != nullptr);
}

TWindowCascade::TWindowCascade(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowCascade::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        frame->Cascade();
}

TWindowTileHorizontal::TWindowTileHorizontal(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowTileHorizontal::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target)) {
        frame->SetTileMode(tbHorizontal);
        frame->Tile();
    }
}

TWindowTileVertical::TWindowTileVertical(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowTileVertical::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target)) {
        frame->SetTileMode(tbVertical);
        frame->Tile();
    }
}

TWindowArrange::TWindowArrange(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowArrange::ExecuteTarget(TObject* Target)
{
    if (TCustomForm* frame = FrameOf(Target))
        frame->ArrangeIcons();
}

// ------------------------------------------------------------ minimise all

TWindowMinimizeAll::TWindowMinimizeAll(TComponent* AOwner) : TWindowAction(AOwner) {}

bool TWindowMinimizeAll::HandlesTarget(TObject*)
{
    return Screen != nullptr;
}

void TWindowMinimizeAll::UpdateTarget(TObject*)
{
    SetEnabled(Screen && Screen->FormCount() > 0);
}

void TWindowMinimizeAll::ExecuteTarget(TObject*)
{
    for (int i = Screen->FormCount() - 1; i >= 0; --i)
        if (TCustomForm* form = Screen->Forms(i); form->GetVisible())
            form->SetWindowState(wsMinimized);
}

// ------------------------------------------------------------ edit actions

TEditAction::TEditAction(TComponent* AOwner, TCommand ACommand) : TAction(AOwner), Command(ACommand)
{
    DisableIfNoHandler = false;
}

void TEditAction::SetControl(TCustomEdit* Value)
{
    SetWatched(this, Control, Value);
}

void TEditAction::Notification(TComponent* AComponent, TOperation Operation)
{
    TAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Control)
        Control = nullptr;
}

TCustomEdit* TEditAction::EditOf(TObject* Target) const
{
    if (Control)
        return Control;
    return dynamic_cast<TCustomEdit*>(Target);
}

bool TEditAction::HandlesTarget(TObject* Target)
{
    if (Control)
        return Target == Control || !dynamic_cast<TCustomEdit*>(Target);
    auto* edit = dynamic_cast<TCustomEdit*>(Target);
    return edit && edit->Focused();
}

void TEditAction::UpdateTarget(TObject* Target)
{
    TCustomEdit* edit = EditOf(Target);
    SetEnabled(edit && Command.CanAct(edit));
}

void TEditAction::ExecuteTarget(TObject* Target)
{
    if (TCustomEdit* edit = EditOf(Target))
        Command.Act(edit);
}

namespace {

bool HasSelection(TCustomEdit* Edit)
{
    return Edit->GetSelLength() > 0;
}

bool CanChangeSelection(TCustomEdit* Edit)
{
    return HasSelection(Edit) && !Edit->GetReadOnly();
}

} // namespace

TEditCut::TEditCut(TComponent* AOwner)
    : TEditAction(AOwner, {CanChangeSelection, [](TCustomEdit* e) { e->CutToClipboard(); }})
{
}

TEditCopy::TEditCopy(TComponent* AOwner)
    : TEditAction(AOwner, {HasSelection, [](TCustomEdit* e) { e->CopyToClipboard(); }})
{
}

TEditPaste::TEditPaste(TComponent* AOwner)
    : TEditAction(AOwner, {[](TCustomEdit* e) {
                               return !e->GetReadOnly() && !QGuiApplication::clipboard()->text().isEmpty();
                           },
                           [](TCustomEdit* e) { e->PasteFromClipboard(); }})
{
}

TEditSelectAll::TEditSelectAll(TComponent* AOwner)
    : TEditAction(AOwner, {[](TCustomEdit* e) { return e->GetTextLen() > 0; },
                           [](TCustomEdit* e) { e->SelectAll(); }})
{
}

TEditUndo::TEditUndo(TComponent* AOwner)
    : TEditAction(AOwner, {[](TCustomEdit* e) { return e->CanUndo(); }, [](TCustomEdit* e) { e->Undo(); }})
{
}

TEditDelete::TEditDelete(TComponent* AOwner)
    : TEditAction(AOwner, {CanChangeSelection, [](TCustomEdit* e) { e->ClearSelection(); }})
{
}

// ------------------------------------------------------------ help actions

THelpAction::THelpAction(TComponent* AOwner) : TAction(AOwner)
{
    DisableIfNoHandler = false;
}

bool THelpAction::HandlesTarget(TObject*)
{
    return true;
}

void THelpAction::UpdateTarget(TObject*)
{
    SetEnabled(Application != nullptr);
}

void THelpContents::ExecuteTarget(TObject*)
{
    Application->HelpCommand(HELP_FINDER, 0);
}

void THelpTopicSearch::ExecuteTarget(TObject*)
{
    Application->HelpCommand(HELP_PARTIALKEY, 0);
}

void THelpOnHelp::ExecuteTarget(TObject*)
{
    Application->HelpCommand(HELP_HELPONHELP, 0);
}

namespace {

int FocusedHelpContext()
{
    TCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    TWinControl* control = form ? form->GetActiveControl() : nullptr;
    return control ? control->HelpContext : 0;
}

} // namespace

void THelpContextAction::UpdateTarget(TObject*)
{
    SetEnabled(FocusedHelpContext() != 0);
}

void THelpContextAction::ExecuteTarget(TObject*)
{
    if (const int context = FocusedHelpContext())
        Application->HelpContext(context);
}

// ------------------------------------------------------ file and dialogs

TFileAction::TFileAction(TComponent* AOwner) : TAction(AOwner)
{
    DisableIfNoHandler = false;
}

void TFileExit::ExecuteTarget(TObject*)
{
    if (Application && Application->MainForm)
        Application->MainForm->Close();
}

TCommonDialogAction::TCommonDialogAction(TComponent* AOwner) : TAction(AOwner)
{
    DisableIfNoHandler = false;
    SetEnabled(true);
}

void TCommonDialogAction::SetDialog(TCommonDialog* Value)
{
    Dialog = Value;
    Dialog->SetName(AnsiString(Value->metaObject()->className()).substr(1));
}

void TCommonDialogAction::ExecuteTarget(TObject*)
{
    ExecuteResult = false;
    if (!Dialog)
        return;
    if (BeforeExecute)
        BeforeExecute(this);
    ExecuteResult = Dialog->Execute();
    if (ExecuteResult) {
        if (OnAccept)
            OnAccept(this);
    } else if (OnCancel) {
        OnCancel(this);
    }
}

TFilePrintSetup::TFilePrintSetup(TComponent* AOwner) : TCommonDialogAction(AOwner)
{
    SetDialog(new TPrintDialog(this));
}

TFontEdit::TFontEdit(TComponent* AOwner) : TCommonDialogAction(AOwner)
{
    SetDialog(new TFontDialog(this));
}

TColorSelect::TColorSelect(TComponent* AOwner) : TCommonDialogAction(AOwner)
{
    SetDialog(new TColorDialog(this));
}
