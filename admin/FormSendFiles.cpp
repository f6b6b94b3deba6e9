/*
 * Sends chosen label files either to the current favourite printer over `Link` or copies them into
 * the preferences' USB folder. Each file is listed in the check list and ticked when it is done,
 * while a progress bar advances. The click checks the copy folder before the file dialog opens,
 * and `SendFiles` resets the list and checks print problems or the folder again. `SendEach` then
 * handles the files one by one. `LastRunPrinter` records whose run the list shows, so showing the
 * window again for the same printer keeps the earlier results.
 */
#include "admin/FormSendFiles.h"

#include "admin/FileDialogs.h"
#include "admin/SendFiles.h"
#include "admin/WholeFiles.h"
#include "label/LabelFormBase.h"
#include "label/Preferences.h"
#include "label/PrintCheck.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/stdctrls/CheckLst.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/core/WideSysUtils.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <filesystem>

TFormSendFiles* FormSendFiles = nullptr;

TFormSendFiles::TFormSendFiles(TComponent* AOwner)
    : TUniForm(WithDialogClasses(AOwner), "FormSendFiles"), Link(&PrinterLink)
{
    Bind(_CheckListBox1, "_CheckListBox1");
    Bind(ButtonSendFiles, "ButtonSendFiles");
    Bind(ButtonClose, "ButtonClose");
    Bind(_ProgressBarSending, "_ProgressBarSending");
    Bind(RadioGroupDestination, "RadioGroupDestination");
    Bind(_OpenDialog1, "_OpenDialog1");
    Bind(_StatusBarSendFiles, "_StatusBarSendFiles");
    OnShow = [this](TObject* s) { FormShow(s); };
    ButtonSendFiles->OnClick = [this](TObject* s) { ButtonSendFilesClick(s); };
    ButtonClose->OnClick = [this](TObject* s) { ButtonCloseClick(s); };
}

TFormSendFiles::~TFormSendFiles()
{
    if (FormSendFiles == this)
        FormSendFiles = nullptr;
}

void TFormSendFiles::FormShow(TObject*)
{
    // The list, progress and status survive reshowing the window for the same favourite and are
    // cleared only when the favourite changes.
    if (LastRunPrinter == CurrentFavourite)
        return;
    LastRunPrinter = CurrentFavourite;
    _CheckListBox1->GetItems()->Clear();
    _ProgressBarSending->SetPosition(0);
    _StatusBarSendFiles->SetSimpleText(WideString());
}

void TFormSendFiles::ButtonSendFilesClick(TObject*)
{
    // A copy that cannot be made is said before the files are chosen, not
    // after: the choice would be lost.
    if (RadioGroupDestination->GetItemIndex() != ToCurrentFavourite) {
        const WideString problem = CopyFolderProblem(Preferences.DefaultUsbDirectory);
        if (!problem.empty()) {
            LabelShowMessage(problem);
            return;
        }
    }
    const WideString labels = Preferences.DefaultLabelDirectory;
    // The label folder becomes the dialog's starting point only when it is set and exists.
    if (!labels.empty() && WideDirectoryExists(labels))
        _OpenDialog1->SetInitialDir(labels);
    if (!_OpenDialog1->Execute())
        return;
    SendFiles(ChosenFiles(_OpenDialog1));
}

void TFormSendFiles::SendFiles(const std::vector<WideString>& files)
{
    // Any radio index other than `ToCurrentFavourite` means copying to the folder.
    const bool toPrinter = RadioGroupDestination->GetItemIndex() == ToCurrentFavourite;
    // Labels that would not print as they show go only when the user says so.
    if (toPrinter && !MayPrintDespite(PrintProblemsOfFiles(files)))
        return;
    const WideString folder = Preferences.DefaultUsbDirectory;
    // Recorded before sending, so the results shown below belong to this printer on the next show.
    LastRunPrinter = CurrentFavourite;
    _StatusBarSendFiles->SetSimpleText(WideString());
    _ProgressBarSending->SetPosition(0);
    _CheckListBox1->GetItems()->Clear();
    for (const WideString& file : files) {
        // Said outright: a list without its window keeps ticks by place.
        const int index = _CheckListBox1->GetItems()->Add(WideToAnsi(file));
        _CheckListBox1->SetChecked(index, false);
    }
    if (!toPrinter) {
        const WideString problem = CopyFolderProblem(folder);
        if (!problem.empty()) {
            LabelShowMessage(problem);
            return;
        }
    }
    // `done` counts only files that went through, so the status reads, for example, 3 of 5 when
    // two were skipped.
    const int done = SendEach(files, toPrinter, folder);
    const int count = int(files.size());
    _StatusBarSendFiles->SetSimpleText(
        toPrinter ? MessageText(TextFilesSent, {CurrentFavouriteShownName(), done, count})
                  : MessageText(TextFilesCopied, {folder, done, count}));
}

// Missing and empty files are skipped silently and unreadable ones after a message; none of them
// is ticked or counted. The first failed send or failed write stops the loop, and the count
// reached so far is returned, leaving later files unticked.
int TFormSendFiles::SendEach(const std::vector<WideString>& files, bool toPrinter, const WideString& folder)
{
    const size_t count = files.size();
    int done = 0;
    for (size_t i = 0; i < count; ++i) {
        const std::string path = NativePathFromWide(files[i]);
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            continue;
        // Repainting here lets the list and progress bar update between files while this loop
        // holds the thread.
        Repaint();
        std::string bytes;
        if (!ReadWholeFile(path, bytes)) {
            LabelShowMessage(MessageText(TextFileSkipped, {files[i]}));
            continue;
        }
        if (bytes.empty())
            continue;
        if (toPrinter) {
            AnsiString reply;
            if (!Link->SendAndLookForReply(bytes, reply))
                return done;
        } else {
            const std::string target = CopyTargetPath(folder, path);
            const CopyTarget there = CopyTargetKind(target);
            if (there == CopyTarget::NotAFile) {
                LabelShowMessage(MessageText(TextCopyTargetNotAFile, {UTF8Decode(target)}));
                continue;
            }
            // An existing file is replaced only after a Yes; any other answer skips this file.
            if (there == CopyTarget::Replaceable && LabelAskYesNo(MessageTexts[TextFileExists]) != mrYes)
                continue;
            if (!WriteCopy(target, bytes)) {
                LabelShowMessage(MessageText(TextFileNotCopied, {UTF8Decode(target)}));
                return done;
            }
        }
        // Progress follows the position in the list, not `done`: the 3rd of 4 files gives 75 even
        // if earlier ones were skipped. `count` cannot be zero inside the loop.
        _ProgressBarSending->SetPosition(int((i + 1) * 100 / count));
        _CheckListBox1->SetChecked(int(i), true);
        ++done;
    }
    return done;
}

void TFormSendFiles::ButtonCloseClick(TObject*)
{
    Close();
}
