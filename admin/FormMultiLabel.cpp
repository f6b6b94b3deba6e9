/*
 * Keeps an ordered list of label file paths in a list box, capped at MultiLabelLimit entries,
 * which the user can fill, prune, reorder, save as a label list and reload. SendOrSave passes the
 * list to BuildMultiLabel with a byte limit chosen by the pressed button's tag. It turns each
 * build problem into a message, then either sends the stream through Link after the print checks
 * or writes it to a file named in the second save dialog. The send and save buttons share one
 * click handler, so their tags alone pick the path.
 */
#include "admin/FormMultiLabel.h"

#include "admin/FileDialogs.h"
#include "admin/LabelLists.h"
#include "admin/PrinterTools.h"
#include "admin/WholeFiles.h"
#include "label/LabelFormBase.h"
#include "label/Preferences.h"
#include "label/PrintCheck.h"
#include "link/PrinterFraming.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/core/WideSysUtils.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <algorithm>

TFormMultiLabel* FormMultiLabel = nullptr;

namespace {

// The longest multi-label that may be sent to the current printer: what its
// frame can carry, and no more than a label file may be. A file is no frame:
// one saved takes the whole stream, up to what the program reads whole.
size_t MultiLabelLimitBytes(int tag)
{
    // A saved file is bounded only by the whole-file limit. A send also takes the current
    // printer's frame limit: a 60000-byte frame body against a larger whole-file limit gives 60000
    // for sending.
    if (tag != TFormMultiLabel::SendToPrinter)
        return WholeFileLimit;
    return std::min(MaxFrameBody(PrinterModelClass), WholeFileLimit);
}

} // namespace

TFormMultiLabel::TFormMultiLabel(TComponent* AOwner)
    : TUniForm(WithDialogClasses(AOwner), "FormMultiLabel"), Link(&PrinterLink)
{
    Bind(_UniListBoxMultiLabels, "_UniListBoxMultiLabels");
    Bind(ToolButtonClearMultiList, "ToolButtonClearMultiList");
    Bind(ToolButtonAddFilesToMultiLabel, "ToolButtonAddFilesToMultiLabel");
    Bind(UniToolButtonOpenLabelList, "UniToolButtonOpenLabelList");
    Bind(UniToolButtonSaveLabelList, "UniToolButtonSaveLabelList");
    Bind(ToolButtonSendMultiLabel, "ToolButtonSendMultiLabel");
    Bind(ToolButtonDeleteSelectedLabel, "ToolButtonDeleteSelectedLabel");
    Bind(UniToolButtonMultiLabelUp, "UniToolButtonMultiLabelUp");
    Bind(UniToolButtonMultiLabelDown, "UniToolButtonMultiLabelDown");
    Bind(ToolButtonSaveVNM, "ToolButtonSaveVNM");
    Bind(ToolButtonClose, "ToolButtonClose");
    Bind(_OpenDialog1, "_OpenDialog1");
    Bind(_SaveDialog1, "_SaveDialog1");
    Bind(_OpenDialog2, "_OpenDialog2");
    Bind(_SaveDialog2, "_SaveDialog2");
    Bind(_StatusBarMultiLabel, "_StatusBarMultiLabel");
    ToolButtonAddFilesToMultiLabel->OnClick = [this](TObject* s) { ToolButtonAddFilesToMultiLabelClick(s); };
    ToolButtonClearMultiList->OnClick = [this](TObject* s) { ToolButtonClearMultiListClick(s); };
    ToolButtonDeleteSelectedLabel->OnClick = [this](TObject* s) { ToolButtonDeleteSelectedLabelClick(s); };
    UniToolButtonMultiLabelUp->OnClick = [this](TObject* s) { UniToolButtonMultiLabelUpClick(s); };
    UniToolButtonMultiLabelDown->OnClick = [this](TObject* s) { UniToolButtonMultiLabelDownClick(s); };
    UniToolButtonSaveLabelList->OnClick = [this](TObject* s) { UniToolButtonSaveLabelListClick(s); };
    UniToolButtonOpenLabelList->OnClick = [this](TObject* s) { UniToolButtonOpenLabelListClick(s); };
    // Both buttons run one handler, and the tag each carries decides between sending and saving.
    for (TUniToolButton* button : {ToolButtonSendMultiLabel, ToolButtonSaveVNM})
        button->OnClick = [this](TObject* s) { ToolButtonSendMultiLabelClick(s); };
    CloseOnEscape(this, ToolButtonClose);
}

TFormMultiLabel::~TFormMultiLabel()
{
    // The global is cleared only when it refers to this window, so destroying another instance
    // leaves it in place.
    if (FormMultiLabel == this)
        FormMultiLabel = nullptr;
}

std::vector<WideString> TFormMultiLabel::LabelFiles() const
{
    std::vector<WideString> files;
    TUniStrings* items = _UniListBoxMultiLabels->GetItems();
    for (int i = 0; i < items->GetCount(); ++i)
        files.push_back(items->Get(i));
    return files;
}

void TFormMultiLabel::AddLabelFiles(const std::vector<WideString>& files)
{
    TUniStrings* items = _UniListBoxMultiLabels->GetItems();
    // Each file that does not fit is refused with a message of its own.
    for (const WideString& file : files) {
        // The count is checked before each file. With the list one short of the limit and three
        // files chosen, the first is added and the other two each raise the limit message.
        if (items->GetCount() >= MultiLabelLimit)
            LabelShowMessage(MessageTexts[TextMultiLabelLimit]);
        else
            items->Add(file);
    }
}

void TFormMultiLabel::ToolButtonAddFilesToMultiLabelClick(TObject*)
{
    // Labels are looked for where the program keeps them, as Send files does.
    const WideString labels = Preferences.DefaultLabelDirectory;
    // The folder is set only when the preference names one that exists; otherwise the dialog keeps
    // whatever folder it already had.
    if (!labels.empty() && WideDirectoryExists(labels))
        _OpenDialog1->SetInitialDir(labels);
    if (_OpenDialog1->Execute())
        AddLabelFiles(ChosenFiles(_OpenDialog1));
}

void TFormMultiLabel::ToolButtonClearMultiListClick(TObject*)
{
    _UniListBoxMultiLabels->GetItems()->Clear();
}

void TFormMultiLabel::ToolButtonDeleteSelectedLabelClick(TObject*)
{
    _UniListBoxMultiLabels->DeleteSelected();
}

void TFormMultiLabel::MoveSelected(int step)
{
    TUniListBox* list = _UniListBoxMultiLabels;
    const int index = list->GetItemIndex();
    const int target = index + step;
    // With several entries selectable, the entry with the focus must also be selected.
    if (index < 0 || target < 0 || target >= list->GetItems()->GetCount() ||
        (list->GetMultiSelect() && !list->Selected(index)))
        return;
    list->GetItems()->Exchange(index, target);
    // In multi-select mode the old selection is cleared, so only the moved entry stays selected
    // and a second click moves it again.
    if (list->GetMultiSelect())
        list->ClearSelection();
    list->SetItemIndex(target);
    if (list->GetMultiSelect())
        list->SetSelected(target, true);
}

void TFormMultiLabel::UniToolButtonMultiLabelUpClick(TObject*)
{
    MoveSelected(-1);
}

void TFormMultiLabel::UniToolButtonMultiLabelDownClick(TObject*)
{
    MoveSelected(1);
}

void TFormMultiLabel::UniToolButtonSaveLabelListClick(TObject*)
{
    // An empty list is never saved, and the save dialog is not even shown.
    if (_UniListBoxMultiLabels->GetItems()->GetCount() == 0 || !_SaveDialog1->Execute())
        return;
    const WideString name = _SaveDialog1->GetFileName();
    if (!WriteLabelList(name, LabelFiles()))
        LabelShowMessage(MessageText(TextLabelListNotWritten, {name}));
}

void TFormMultiLabel::UniToolButtonOpenLabelListClick(TObject*)
{
    // The list in the window stays until a list file was chosen.
    if (!_OpenDialog2->Execute())
        return;
    const WideString name = _OpenDialog2->GetFileName();
    bool tooLong = false;
    const std::vector<WideString> files = ReadLabelList(name, &tooLong);
    // A list naming a path longer than LongestLabelListName is refused whole, and the window's
    // current list is left untouched.
    if (tooLong) {
        LabelShowMessage(WideFormat(MessageTexts[TextLabelListNameTooLong], {name, LongestLabelListName}));
        return;
    }
    // The loaded list replaces the old one. Entries past the limit are refused one by one, each
    // with the limit message.
    _UniListBoxMultiLabels->GetItems()->Clear();
    AddLabelFiles(files);
}

void TFormMultiLabel::ToolButtonSendMultiLabelClick(TObject* Sender)
{
    auto* button = dynamic_cast<TComponent*>(Sender);
    // A sender that is not a TComponent, including null, is treated as the send button.
    SendOrSave(button ? button->GetTag() : SendToPrinter);
}

bool TFormMultiLabel::SendOrSave(int tag)
{
    std::string stream;
    WideString file;
    uint64_t total = 0;
    const size_t limit = MultiLabelLimitBytes(tag);
    // On failure, BuildMultiLabel reports the offending file or the total size reached, and the
    // case below turns that into the matching message.
    switch (BuildMultiLabel(LabelFiles(), limit, stream, file, total)) {
    case TMultiLabelProblem::None:
        break;
    case TMultiLabelProblem::Missing:
        LabelShowMessage(MessageText(TextListedFileNotFound, {file}));
        return false;
    case TMultiLabelProblem::NotALabel:
        LabelShowMessage(WideFormat(MessageTexts[TextNotALabel], {file}));
        return false;
    case TMultiLabelProblem::TooLarge:
        LabelShowMessage(WideFormat(MessageTexts[TextMultiLabelTooLarge], {total, uint64_t(limit)}));
        return false;
    case TMultiLabelProblem::TooSmall:
        // TooSmall returns false with no message.
        return false;
    }
    if (tag == SendToPrinter) {
        // Labels that would not print as they show go only when the user says so.
        if (!MayPrintDespite(PrintProblemsOfFiles(LabelFiles())))
            return false;
        AnsiString reply;
        // A failed send shows nothing from here, and the status bar keeps its previous text.
        if (!Link->SendAndLookForReply(stream, reply))
            return false;
        _StatusBarMultiLabel->SetSimpleText(
            MessageText(TextMultiLabelSent, {CurrentFavouriteShownName(), int(LabelFiles().size())}));
        return true;
    }
    // The save dialog opens only after the build succeeded, so a list that cannot be built never
    // asks for a file name.
    if (!_SaveDialog2->Execute())
        return false;
    const WideString name = _SaveDialog2->GetFileName();
    if (!WriteMultiLabelFile(name, stream)) {
        LabelShowMessage(MessageText(TextFileNotWritten, {name}));
        return false;
    }
    return true;
}
