/*
 * Implements the standard actions: window commands on an MDI frame form, clipboard and editing
 * commands on an edit, help commands, file and common-dialog commands, and find and replace in an
 * edit. Each action answers three calls: HandlesTarget decides whether it takes a target,
 * UpdateTarget sets Enabled from that target's state, and ExecuteTarget does the work. Components
 * an action points at (Form, Control, SearchFind, the dialog) are tracked through notifications,
 * and the pointer is cleared when that component is removed. Dialog actions build their dialog
 * through a factory and build a fresh one when the old one is freed. Search dialogs call back into
 * their action's Search and Replace, and TSearchFindNext reuses a search action's Search.
 */
#include "platform/gui/forms/StdActns.h"

#include "platform/gui/controls/WatchedComponent.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/Conversions.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QUrl>

#include <algorithm>

TWindowAction::TWindowAction(TComponent* AOwner, void (*ACommand)(TCustomForm* Frame))
    : TAction(AOwner), Command(ACommand)
{
    // Cleared because the action does its work in ExecuteTarget, not through an OnExecute handler;
    // the edit, help, file and dialog actions below do the same.
    DisableIfNoHandler = false;
}

void TWindowAction::SetForm(TCustomForm* Value)
{
    // Works with Notification below, which drops Form when that form is removed, so a freed form
    // is not used later.
    SetWatched(this, Form, Value);
}

void TWindowAction::Notification(TComponent* AComponent, TOperation Operation)
{
    TAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Form)
        Form = nullptr;
}

// Takes a target only if it is an MDI frame form, and only if no Form is set or the target is that
// Form. Example: with Form set to frame A, a target that is frame B yields nullptr, so the action
// passes B by.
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

void TWindowAction::ExecuteTarget(TObject* Target)
{
    // A null Command makes the action accept the frame and do nothing to it.
    if (TCustomForm* frame = FrameOf(Target); frame && Command)
        Command(frame);
}

void TWindowAction::UpdateTarget(TObject* Target)
{
    // Enabled while the frame has at least one MDI child. A target that is not the frame leaves
    // Enabled as it was.
    if (TCustomForm* frame = FrameOf(Target))
        SetEnabled(frame->MDIChildCount() > 0);
}

TWindowClose::TWindowClose(TComponent* AOwner) : TWindowAction(AOwner) {}

void TWindowClose::ExecuteTarget(TObject* Target)
{
    // Closes only the active child; when no child is active, nothing happens.
    if (TCustomForm* frame = FrameOf(Target))
        if (TCustomForm* child = frame->ActiveMDIChild())
            child->Close();
}

void TWindowClose::UpdateTarget(TObject* Target)
{
    // Enabled only while there is an active child, not merely while children exist.
    if (TCustomForm* frame = FrameOf(Target))
        SetEnabled(frame->ActiveMDIChild() != nullptr);
}

TWindowCascade::TWindowCascade(TComponent* AOwner)
    : TWindowAction(AOwner, [](TCustomForm* Frame) { Frame->Cascade(); })
{
}

TWindowTileHorizontal::TWindowTileHorizontal(TComponent* AOwner)
    : TWindowAction(AOwner, [](TCustomForm* Frame) {
          // The mode is set before Tile so the children are laid out side by side in that
          // direction.
          Frame->SetTileMode(tbHorizontal);
          Frame->Tile();
      })
{
}

TWindowTileVertical::TWindowTileVertical(TComponent* AOwner)
    : TWindowAction(AOwner, [](TCustomForm* Frame) {
          Frame->SetTileMode(tbVertical);
          Frame->Tile();
      })
{
}

TWindowArrange::TWindowArrange(TComponent* AOwner)
    : TWindowAction(AOwner, [](TCustomForm* Frame) { Frame->ArrangeIcons(); })
{
}

// ------------------------------------------------------------ minimise all

TWindowMinimizeAll::TWindowMinimizeAll(TComponent* AOwner) : TWindowAction(AOwner) {}

bool TWindowMinimizeAll::HandlesTarget(TObject*)
{
    // Takes any target, and does not look at it, whenever the screen object exists.
    return Screen != nullptr;
}

void TWindowMinimizeAll::UpdateTarget(TObject*)
{
    SetEnabled(Screen && Screen->FormCount() > 0);
}

void TWindowMinimizeAll::ExecuteTarget(TObject*)
{
    // Only visible forms are minimised; hidden forms are left alone.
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
    // A set Control takes precedence over the target. Without a Control, a target that is not an
    // edit gives nullptr.
    if (Control)
        return Control;
    return dynamic_cast<TCustomEdit*>(Target);
}

bool TEditAction::HandlesTarget(TObject* Target)
{
    // With Control set, the action takes its own Control or any target that is not an edit, such
    // as the form, but refuses other edits. Without Control, it takes only an edit that has the
    // focus.
    if (Control)
        return Target == Control || !dynamic_cast<TCustomEdit*>(Target);
    auto* edit = dynamic_cast<TCustomEdit*>(Target);
    return edit && edit->Focused();
}

void TEditAction::UpdateTarget(TObject* Target)
{
    TCustomEdit* edit = EditOf(Target);
    // Needs an edit, and CanAct must be absent or true. Example: TEditCopy on an edit with
    // SelLength 0 is disabled.
    SetEnabled(edit && (!Command.CanAct || Command.CanAct(edit)));
}

void TEditAction::ExecuteTarget(TObject* Target)
{
    if (TCustomEdit* edit = EditOf(Target); edit && Command.Act)
        Command.Act(edit);
}

namespace {

bool HasSelection(TCustomEdit* Edit)
{
    return Edit->GetSelLength() > 0;
}

bool CanChangeSelection(TCustomEdit* Edit)
{
    // Used by cut and delete: there must be a selection, and the edit must accept changes.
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
                               // Paste is enabled only on a writable edit while the clipboard
                               // holds non-empty text.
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

THelpAction::THelpAction(TComponent* AOwner, UINT ACommand) : TAction(AOwner), Command(ACommand)
{
    DisableIfNoHandler = false;
}

bool THelpAction::HandlesTarget(TObject*)
{
    // Help actions take any target, so they work wherever they are offered.
    return true;
}

void THelpAction::UpdateTarget(TObject*)
{
    SetEnabled(Application != nullptr);
}

void THelpAction::ExecuteTarget(TObject*)
{
    // A Command of 0 makes the action do nothing.
    if (Command && Application)
        Application->HelpCommand(Command, 0);
}

THelpContents::THelpContents(TComponent* AOwner) : THelpAction(AOwner, HELP_FINDER) {}

THelpTopicSearch::THelpTopicSearch(TComponent* AOwner) : THelpAction(AOwner, HELP_PARTIALKEY) {}

THelpOnHelp::THelpOnHelp(TComponent* AOwner) : THelpAction(AOwner, HELP_HELPONHELP) {}

namespace {

int FocusedHelpContext()
{
    // Yields 0 when there is no screen, no active form or no active control; otherwise the
    // HelpContext of the active form's focused control.
    TCustomForm* form = Screen ? Screen->ActiveForm() : nullptr;
    TWinControl* control = form ? form->GetActiveControl() : nullptr;
    return control ? control->HelpContext : 0;
}

} // namespace

void THelpContextAction::UpdateTarget(TObject*)
{
    // Enabled only when the focused control has a non-zero help context.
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
    // Closes the main form when there is one; with no application or main form, nothing happens.
    if (Application && Application->MainForm)
        Application->MainForm->Close();
}

TCommonDialogAction::TCommonDialogAction(TComponent* AOwner, TDialogFactory AFactory)
    : TAction(AOwner), Factory(std::move(AFactory))
{
    // The dialog is built at construction, so GetDialog returns it before the first execution. The
    // action is then enabled explicitly.
    SetupDialog();
    DisableIfNoHandler = false;
    SetEnabled(true);
}

TCommonDialogAction::~TCommonDialogAction()
{
    // Stops the dialog from notifying this action after the action is gone.
    if (Dialog)
        Dialog->RemoveFreeNotification(this);
}

void TCommonDialogAction::SetupDialog()
{
    // The action is passed as the dialog's owner. A null factory, or a factory that returns null,
    // leaves no dialog, and ExecuteTarget then does nothing.
    Dialog = Factory ? Factory(this) : nullptr;
    if (!Dialog)
        return;
    // Names the dialog after its class without the first letter. Example: a TOpenDialog is named
    // OpenDialog.
    Dialog->SetName(AnsiString(Dialog->metaObject()->className()).substr(1));
    Dialog->FreeNotification(this);
}

void TCommonDialogAction::Notification(TComponent* AComponent, TOperation Operation)
{
    TAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Dialog) {
        // The fresh dialog takes the name of the one going.
        Dialog->SetName(AnsiString());
        Dialog = nullptr;
        // During the action's own destruction no new dialog is made; at any other time a freed
        // dialog is replaced at once.
        if (!(ComponentState & csDestroying))
            SetupDialog();
    }
}

void TCommonDialogAction::ExecuteTarget(TObject*)
{
    // Reset first, so an action without a dialog reads as not executed.
    ExecuteResult = false;
    if (!Dialog)
        return;
    if (BeforeExecute)
        BeforeExecute(this);
    // Order kept: BeforeExecute, then the modal dialog, then DoAccept or DoCancel depending on the
    // result.
    ExecuteResult = Dialog->Execute();
    if (ExecuteResult)
        DoAccept();
    else
        DoCancel();
}

void TCommonDialogAction::DoAccept()
{
    if (OnAccept)
        OnAccept(this);
}

void TCommonDialogAction::DoCancel()
{
    if (OnCancel)
        OnCancel(this);
}

TFileOpen::TFileOpen(TComponent* AOwner)
    : TFileOpen(AOwner, [](TComponent* Owner) { return new TOpenDialog(Owner); })
{
}

TFileOpen::TFileOpen(TComponent* AOwner, TDialogFactory Factory)
    : TCommonDialogAction(AOwner, std::move(Factory))
{
    SetCaption("&Open...");
    SetHint("Open|Opens an existing file");
    SetShortCut(scCtrl | 'O');
}

TFileOpenWith::TFileOpenWith(TComponent* AOwner)
    : TFileOpenWith(AOwner, [](TComponent* Owner) { return new TOpenDialog(Owner); })
{
}

TFileOpenWith::TFileOpenWith(TComponent* AOwner, TDialogFactory Factory)
    : TFileOpen(AOwner, std::move(Factory))
{
    SetCaption("Open with...");
    SetHint("Open with|Opens an existing file with a program");
    // Clears the Ctrl+O shortcut set by the TFileOpen constructor.
    SetShortCut(0);
}

AnsiString TFileOpenWith::GetFileName() const
{
    // Both values are stored as wide strings; these accessors convert to and from AnsiString.
    return WideToAnsi(FileName);
}

void TFileOpenWith::SetFileName(const AnsiString& Value)
{
    FileName = AnsiToWide(Value);
}

AnsiString TFileOpenWith::GetProgram() const
{
    return WideToAnsi(Program);
}

void TFileOpenWith::SetProgram(const AnsiString& Value)
{
    Program = AnsiToWide(Value);
}

void TFileOpenWith::ExecuteTarget(TObject* Target)
{
    // With no FileName, the dialog path is taken; TFileOpen::ExecuteTarget then reaches the
    // DoAccept override below.
    if (FileName.empty()) {
        TFileOpen::ExecuteTarget(Target);
        return;
    }
    // A set FileName is opened without the dialog. OnAccept fires only on success, and a failure
    // does not fire OnCancel.
    ExecuteResult = Open(FileName);
    if (ExecuteResult)
        TFileOpen::DoAccept();
}

void TFileOpenWith::DoAccept()
{
    // Opens the chosen file before OnAccept. TFileOpen::DoAccept (OnAccept) runs only if the file
    // was handed on.
    ExecuteResult = Open(ChosenFileName());
    if (ExecuteResult)
        TFileOpen::DoAccept();
}

WideString TFileOpenWith::ChosenFileName() const
{
    // With no dialog the name is empty, so Open shows the message and fails.
    return Dialog() ? AnsiToWide(Dialog()->GetFileName()) : WideString();
}

bool TFileOpenWith::Open(const WideString& File)
{
    // A name the dialog could not hold whole (or one gone meanwhile) is no
    // file: nothing is started on it.
    const QFileInfo info(QString::fromStdU16String(File));
    // An empty name, a directory or a missing file all fail before OpenWith is called. The file is
    // handed on as an absolute path.
    if (File.empty() || !info.isFile() || !OpenWith(info.absoluteFilePath().toStdU16String(), Program)) {
        ShowCannotOpen(File);
        return false;
    }
    return true;
}

bool TFileOpenWith::OpenWith(const WideString& File, const WideString& AProgram)
{
    // The full path cannot pass for an option of the program.
    const QString path = QString::fromStdU16String(File);
    if (AProgram.empty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    // The path is passed as the only argument list entry, not through a command line; the program
    // runs detached from this process.
    return QProcess::startDetached(QString::fromStdU16String(AProgram), {path});
}

WideString TFileOpenWith::CannotOpenText(const WideString& File)
{
    return u"Cannot open \"" + File + u"\".";
}

void TFileOpenWith::ShowCannotOpen(const WideString& File)
{
    ShowMessage(WideToAnsi(CannotOpenText(File)));
}

TFileSaveAs::TFileSaveAs(TComponent* AOwner)
    : TFileSaveAs(AOwner, [](TComponent* Owner) { return new TSaveDialog(Owner); })
{
}

TFileSaveAs::TFileSaveAs(TComponent* AOwner, TDialogFactory Factory)
    : TCommonDialogAction(AOwner, std::move(Factory))
{
    SetCaption("Save &As...");
    SetHint("Save As|Saves the active file with a new name");
}

TPrintDlg::TPrintDlg(TComponent* AOwner)
    : TCommonDialogAction(AOwner, [](TComponent* Owner) { return new TPrintDialog(Owner); })
{
    SetCaption("&Print...");
    SetHint("Print|Prints the active file");
    SetShortCut(scCtrl | 'P');
}

TFilePrintSetup::TFilePrintSetup(TComponent* AOwner)
    : TCommonDialogAction(AOwner, [](TComponent* Owner) { return new TPrintDialog(Owner); })
{
}

TFontEdit::TFontEdit(TComponent* AOwner)
    : TCommonDialogAction(AOwner, [](TComponent* Owner) { return new TFontDialog(Owner); })
{
}

TColorSelect::TColorSelect(TComponent* AOwner)
    : TCommonDialogAction(AOwner, [](TComponent* Owner) { return new TColorDialog(Owner); })
{
}

// ---------------------------------------------------------- search actions

TSearchAction::TSearchAction(TComponent* AOwner, TDialogFactory Factory)
    : TCommonDialogAction(AOwner, [this, Factory](TComponent* Owner) {
          // The cast assumes Factory returns a TFindDialog or a subclass of it. This lambda runs
          // at every SetupDialog, so the handlers are set on each replacement dialog.
          auto* dialog = static_cast<TFindDialog*>(Factory(Owner));
          // Set on every dialog, also one that replaces a freed dialog.
          QPointer<TSearchAction> self(this);
          // The guarded pointer makes a dialog event that arrives after the action has been freed
          // do nothing.
          dialog->OnFind = [self](TObject* Sender) {
              if (self)
                  self->Search(Sender);
          };
          // Only a replace dialog gets OnReplace; a plain find dialog has only OnFind.
          if (auto* replace = qobject_cast<TReplaceDialog*>(dialog))
              replace->OnReplace = [self](TObject* Sender) {
                  if (self)
                      self->Replace(Sender);
              };
          return dialog;
      })
{
}

void TSearchAction::SetControl(TCustomEdit* Value)
{
    SetWatched(this, Control, Value);
}

void TSearchAction::Notification(TComponent* AComponent, TOperation Operation)
{
    TCommonDialogAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Control)
        Control = nullptr;
}

bool TSearchAction::HandlesTarget(TObject* Target)
{
    // The focused edit (not the form around it).
    auto* edit = dynamic_cast<TCustomEdit*>(Target);
    // A form or an unfocused edit is refused, and the action disables itself.
    const bool handles = edit && Screen && Screen->ActiveControl() == edit;
    if (!handles)
        SetEnabled(false);
    return handles;
}

void TSearchAction::UpdateTarget(TObject* Target)
{
    auto* edit = dynamic_cast<TCustomEdit*>(Target);
    // Enabled while the target edit holds any text.
    SetEnabled(edit && !EditText(edit).empty());
}

void TSearchAction::ExecuteTarget(TObject* Target)
{
    // Records the target edit before the dialog opens, so the dialog's later Find and Replace
    // events act on it.
    SetControl(dynamic_cast<TCustomEdit*>(Target));
    TCommonDialogAction::ExecuteTarget(Target);
}

void TSearchAction::Search(TObject*)
{
    TFindDialog* dialog = FindDialog();
    const WideString text = dialog ? dialog->GetWideFindText() : WideString();
    // Without a Control nothing is searched and no message is shown.
    if (Control && !SearchEdit(Control, text, dialog->GetOptions(), FindFirst))
        ShowNotFound(text);
}

bool TSearchAction::SearchEdit(TCustomEdit* Edit, const WideString& Text, TFindOptions Options, bool First)
{
    if (!Edit || Text.empty())
        return false;
    // The whole text, however long.
    const WideString buffer = EditText(Edit);
    if (buffer.empty())
        return false;
    // Find first searches the whole text, whatever is selected.
    const int at = First ? FindIn(buffer, 0, 0, Text, Options)
                         : FindIn(buffer, Edit->GetSelStart(), Edit->GetSelLength(), Text, Options);
    if (at < 0)
        return false;
    Edit->SetSelStart(at);
    Edit->SetSelLength(int(Text.size()));
    return true;
}

WideString TSearchAction::EditText(TCustomEdit* Edit)
{
    return AnsiToWide(Edit->GetText());
}

WideString TSearchAction::SelectionText(TCustomEdit* Edit)
{
    return AnsiToWide(Edit->GetSelText());
}

void TSearchAction::ReplaceSelection(TCustomEdit* Edit, const WideString& Text)
{
    Edit->SetSelText(WideToAnsi(Text));
}

namespace {

bool IsWordCharacter(QChar Ch)
{
    // Any code unit above 255 counts as a word character, and so do ASCII letters and digits.
    // Characters from 128 to 255 never count, so 'é' (233) acts as a word boundary.
    return Ch.unicode() > 255 || (Ch.unicode() < 128 && Ch.isLetterOrNumber());
}

} // namespace

int TSearchAction::FindIn(const WideString& Buffer, int SelStart, int SelLength, const WideString& Text,
                          TFindOptions Options)
{
    const QString buffer = WideToQString(Buffer);
    const QString text = WideToQString(Text);
    const Qt::CaseSensitivity cs = (Options & TFindDialog::frMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool down = Options & TFindDialog::frDown;
    const qsizetype length = text.size();
    // A position counts as a whole word when the characters before and after it are not word
    // characters; the start and the end of the buffer also count as boundaries.
    auto wholeWord = [&](qsizetype at) {
        return (at == 0 || !IsWordCharacter(buffer[at - 1])) &&
               (at + length >= buffer.size() || !IsWordCharacter(buffer[at + length]));
    };
    // Clamped so that a negative or past-the-end start cannot index outside the buffer.
    SelStart = std::clamp(SelStart, 0, int(buffer.size()));
    if (down) {
        // Downward search starts at the end of the selection, capped at the buffer size. On a
        // whole-word miss it retries one position further.
        for (qsizetype at = buffer.indexOf(text, std::min<qsizetype>(SelStart + std::max(SelLength, 0), buffer.size()), cs);
             at >= 0; at = buffer.indexOf(text, at + 1, cs))
            if (!(Options & TFindDialog::frWholeWord) || wholeWord(at))
                return int(at);
        return -1;
    }
    // Upward search tests each start from SelStart minus the length back to 0, so a match must end
    // at or before the selection start. Example: "cat cat", SelStart 4, "cat": position 1 fails
    // and position 0 matches.
    for (qsizetype at = SelStart - length; at >= 0; --at)
        if (QStringView(buffer).mid(at, length).compare(text, cs) == 0 &&
            (!(Options & TFindDialog::frWholeWord) || wholeWord(at)))
            return int(at);
    return -1;
}

WideString TSearchAction::NotFoundText(const WideString& Text)
{
    return u"Search string '" + Text + u"' not found";
}

void TSearchAction::ShowNotFound(const WideString& Text)
{
    ShowMessage(WideToAnsi(NotFoundText(Text)));
}

TSearchFind::TSearchFind(TComponent* AOwner)
    : TSearchAction(AOwner, [](TComponent* Owner) { return new TFindDialog(Owner); })
{
}

TSearchFindFirst::TSearchFindFirst(TComponent* AOwner) : TSearchFind(AOwner)
{
    // This action always searches from the top of the text.
    FindFirst = true;
}

TSearchReplace::TSearchReplace(TComponent* AOwner)
    : TSearchAction(AOwner, [](TComponent* Owner) { return new TReplaceDialog(Owner); })
{
}

void TSearchAction::Replace(TObject*)
{
    TReplaceDialog* dialog = ReplaceDialog();
    TCustomEdit* edit = Control;
    const WideString text = dialog ? dialog->GetWideFindText() : WideString();
    const WideString by = dialog ? dialog->GetWideReplaceText() : WideString();
    const TFindOptions options = dialog ? dialog->GetOptions() : TFindOptions();
    // Replace All comes from the dialog's options; without a dialog the options are empty and the
    // text is empty, so the call only reports "not found".
    const bool all = options & TFindDialog::frReplaceAll;
    int replaced = 0;
    bool found = false;
    if (edit && !text.empty()) {
        const WideString selection = SelectionText(edit);
        // Replace All needs the selection to equal the find text exactly. Replace compares without
        // regard to case, whatever frMatchCase says.
        const bool selectionMatches =
            !selection.empty() && (all ? selection == text
                                       : WideToQString(selection).compare(WideToQString(text), Qt::CaseInsensitive) == 0);
        if (selectionMatches) {
            ReplaceSelection(edit, by);
            ++replaced;
            // Replace selects the next match for the user's next press;
            // Replace All goes on from here.
            if (!all) {
                // After a single replace the search moves to the next match. No message follows,
                // even when there is no next match.
                SearchEdit(edit, text, options, FindFirst);
                return;
            }
        }
        // Replace All goes through the whole text: its first search starts
        // at the top, the others after the text put in.
        bool fromTop = all;
        // For a single Replace whose selection does not match, the one pass finds the next match
        // and replaces it at once.
        do {
            found = SearchEdit(edit, text, options, FindFirst || fromTop);
            fromTop = false;
            if (found) {
                ReplaceSelection(edit, by);
                ++replaced;
            }
        } while (found && all);
    }
    // Replace All always ends with found false, so the replaced count decides whether "not found"
    // is shown.
    if (!found && replaced == 0)
        ShowNotFound(text);
}

TSearchFindNext::TSearchFindNext(TComponent* AOwner) : TAction(AOwner)
{
    DisableIfNoHandler = false;
}

void TSearchFindNext::SetSearchFind(TSearchAction* Value)
{
    SetWatched(this, SearchFind, Value);
}

void TSearchFindNext::Notification(TComponent* AComponent, TOperation Operation)
{
    TAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == SearchFind)
        SearchFind = nullptr;
}

bool TSearchFindNext::CanRepeat() const
{
    // Requires a search action that is set and enabled, with a dialog holding a non-empty find
    // text.
    return SearchFind && SearchFind->GetEnabled() && SearchFind->FindDialog() &&
           !SearchFind->FindDialog()->GetWideFindText().empty();
}

bool TSearchFindNext::HandlesTarget(TObject*)
{
    // Updates Enabled as a side effect, so a refusal also leaves the action disabled.
    SetEnabled(CanRepeat());
    return GetEnabled();
}

void TSearchFindNext::UpdateTarget(TObject*)
{
    SetEnabled(CanRepeat());
}

void TSearchFindNext::ExecuteTarget(TObject* Target)
{
    if (!SearchFind)
        return;
    // An edit target becomes the search action's Control. Any other target keeps the edit searched
    // last.
    if (auto* edit = dynamic_cast<TCustomEdit*>(Target))
        SearchFind->SetControl(edit);
    // Repeats with the dialog's current text and options, which also covers FindFirst.
    SearchFind->Search(this);
}
