// The diagnostics window's Service Report page: the printer settings check
// (from the printer or from a saved report), its command rows in four
// groups, the service report file with its pick lists, sending a report's
// settings back to a printer, and saving the printer's current label.
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/ServiceReport.h"
#include "diagnostics/SettingsCheck.h"
#include "diagnostics/frames/FrameCommand.h"
#include "label/LabelFormBase.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "link/ReplyHelpers.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/ParameterNames.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/graphics/SvgImage.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr const char* LoadedLabelFile = "label.vnl";
const TDiagnosticsCommand ReadLabelSource{"\x1bR34", "READ_LABEL_SOURCE"};
// Open report and the clearing it does (the comments go too); Download
// settings asks the printer.
constexpr int16_t ReportFileMode = 1;
constexpr int16_t PrinterMode = 2;
constexpr int GroupPictureSize = 24;

int16_t TagOf(TObject* Sender)
{
    auto* component = dynamic_cast<TComponent*>(Sender);
    return component ? int16_t(component->GetTag()) : int16_t(0);
}

std::vector<AnsiString> LinesOf(TWideStrings* lines)
{
    std::vector<AnsiString> result;
    for (int i = 0; i < lines->GetCount(); ++i)
        result.push_back(WideToAnsi(lines->Get(i)));
    return result;
}

// The memo's lines from its whole text at once: asking the memo line by line
// costs a walk through its text for every line.
std::vector<AnsiString> MemoLines(TWideStrings* lines)
{
    std::vector<AnsiString> result;
    const WideString text = lines->GetTextStr();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == WideString::npos)
            end = text.size();
        WideString line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r')
            line.pop_back();
        result.push_back(WideToAnsi(line));
        start = end + 1;
    }
    return result;
}

// A group's picture on the colour of the group's caption.
void ShowPicture(TUniImage* image, const char* resource)
{
    QImage shown(GroupPictureSize, GroupPictureSize, QImage::Format_RGB32);
    shown.fill(ToQColor(clBtnFace));
    QPainter painter(&shown);
    painter.drawImage(0, 0, SvgImage(resource, GroupPictureSize, GroupPictureSize));
    painter.end();
    TBitmap picture;
    picture.SetImage(shown);
    image->GetPicture()->SetGraphic(&picture);
}

// Adds a name a report was saved with to its pick list and the list's file,
// in the order of a sorted list (letters compared without regard to case);
// false when the file could not be written.
bool RememberName(TUniComboBox* box, const char* fileName)
{
    const WideString name = box->GetText();
    TWideStrings* items = box->GetItems();
    std::vector<AnsiString> names = LinesOf(items);
    const AnsiString added = WideToAnsi(name);
    if (std::find(names.begin(), names.end(), added) != names.end())
        return true;
    const auto place =
        std::upper_bound(names.begin(), names.end(), added,
                         [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; });
    names.insert(place, added);
    if (!WritePickList(fileName, names))
        return false;
    items->Clear();
    for (const AnsiString& each : ReadPickList(fileName))
        items->Add(AnsiToWide(each));
    box->SetText(name);
    return true;
}

} // namespace

void TFormDiagnostics::BindReportControls()
{
    Bind(ToolButtonDownloadSettings, "ToolButtonDownloadSettings");
    Bind(ToolButtonOpenReport, "ToolButtonOpenReport");
    Bind(ToolButtonSaveReport, "ToolButtonSaveReport");
    Bind(ToolButtonClearReport, "ToolButtonClearReport");
    Bind(ToolButtonLoadPrinter, "ToolButtonLoadPrinter");
    Bind(ToolButtonGetLoadedLabel, "ToolButtonGetLoadedLabel");
    Bind(_ComboBox1, "_ComboBox1");
    Bind(_ComboBox2, "_ComboBox2");
    Bind(_Label308, "_Label308");
    Bind(LabeledEditFilter, "LabeledEditFilter");
    Bind(_UniPanel39, "_UniPanel39");
    Bind(_UniPanel52, "_UniPanel52");
    Bind(_ImageWrong, "_ImageWrong");
    Bind(_ImageQuestion, "_ImageQuestion");
    Bind(_ImageIgnore, "_ImageIgnore");
    Bind(_ImageTick, "_ImageTick");
    Bind(_ScrollBoxError, "_ScrollBoxError");
    Bind(_ScrollBoxTick, "_ScrollBoxTick");
    Bind(_ScrollBoxQuestion, "_ScrollBoxQuestion");
    Bind(_ScrollBoxIgnore, "_ScrollBoxIgnore");
    Bind(_MemoEngineer, "_MemoEngineer");
    Bind(_OpenDialogReport, "_OpenDialogReport");
    Bind(_SaveDialogReport, "_SaveDialogReport");
    VerdictBoxes = {_ScrollBoxError, _ScrollBoxTick, _ScrollBoxQuestion, _ScrollBoxIgnore};

    for (TUniToolButton* button : {ToolButtonDownloadSettings, ToolButtonOpenReport})
        button->OnClick = [this](TObject* s) { ToolButtonDownloadSettingsClick(s); };
    ToolButtonSaveReport->OnClick = [this](TObject* s) { ToolButtonSaveReportClick(s); };
    ToolButtonClearReport->OnClick = [this](TObject* s) { ToolButtonClearReportClick(s); };
    ToolButtonLoadPrinter->OnClick = [this](TObject* s) { ToolButtonLoadPrinterClick(s); };
    ToolButtonGetLoadedLabel->OnClick = [this](TObject* s) { ToolButtonGetLoadedLabelClick(s); };
    LabeledEditFilter->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { FilterEnter.Down(key); };
    LabeledEditFilter->OnKeyUp = [this](TObject* s, WORD& key, TShiftState shift) {
        LabeledEditFilterKeyUp(s, key, shift);
    };
}

void TFormDiagnostics::LoadPickLists()
{
    // Names remembered from earlier reports; a missing list stays empty.
    for (auto [box, file] :
         {std::pair{_ComboBox1, CompanyListFile}, std::pair{_ComboBox2, EngineerListFile}}) {
        box->GetItems()->Clear();
        for (const AnsiString& name : ReadPickList(file))
            box->GetItems()->Add(AnsiToWide(name));
    }
}

void TFormDiagnostics::LoadReportPictures()
{
    ShowPicture(_ImageWrong, ":/icons/report-wrong.svg");
    ShowPicture(_ImageQuestion, ":/icons/report-question.svg");
    ShowPicture(_ImageIgnore, ":/icons/report-other-head.svg");
    ShowPicture(_ImageTick, ":/icons/report-normal.svg");
}

void TFormDiagnostics::ShowReportHalves(bool shown)
{
    _UniPanel39->SetVisible(shown);
    _UniPanel52->SetVisible(shown);
}

// ---------------------------------------------------------------- the settings check

void TFormDiagnostics::ToolButtonDownloadSettingsClick(TObject* Sender)
{
    // The rows are made out of sight; both halves show again however this ends.
    ShowReportHalves(false);
    struct TShowAgain {
        TFormDiagnostics* Window;
        ~TShowAgain() { Window->ShowReportHalves(true); }
    } showAgain{this};
    if (PrinterModelClass != 1)
        return;
    ToolButtonClearReportClick(Sender);
    const int16_t mode = TagOf(Sender);
    AnsiString fileName;
    std::unique_ptr<TServiceReportFile> report;
    if (mode != PrinterMode) {
        if (!_OpenDialogReport->Execute())
            return;
        fileName = WideToAnsi(_OpenDialogReport->GetFileName());
        if (!FileExists(fileName))
            return;
        report = std::make_unique<TServiceReportFile>(fileName);
        const TVisitDetails& visit = report->Visit();
        _ComboBox1->SetText(AnsiToWide(visit.Customer));
        _ComboBox2->SetText(AnsiToWide(visit.Engineer));
        _Label308->SetCaption(AnsiToWide(visit.Date));
        // One text for the memo: line by line would lay it out again each time.
        WideString comments;
        for (const AnsiString& line : visit.Comments)
            comments += AnsiToWide(line) + u"\r\n";
        _MemoEngineer->GetLines()->SetText(comments);
    }
    int currentHead = -1;
    for (int batch = 1; batch <= SettingBatchCount; ++batch) {
        AnsiString answers;
        if (!ReadOrLoadSettings(mode, SettingsBatch(batch), answers, report.get()))
            return;
        if (batch == 1)
            currentHead = PrintheadTypeOf(ReplyField(answers, "READ_PRINTHEAD_TYPE"));
        for (const TSettingRow& row : SettingRows())
            if (row.Batch == batch)
                AddACommand(currentHead, row, ParameterNames[size_t(row.Description)], answers);
    }
}

bool TFormDiagnostics::ReadOrLoadSettings(int16_t mode, const AnsiString& batch, AnsiString& answers,
                                          const TServiceReportFile* report)
{
    if (mode == PrinterMode) {
        // A printer that knows one of the commands not is no failure of the batch.
        const bool answered = SendBatch(batch);
        answers = answered ? DiagnosticsReply : AnsiString();
        return answered;
    }
    answers = AnswersFromReport(
        batch, [&](const AnsiString& name) { return report ? report->Setting(name) : AnsiString(); });
    return true;
}

int TFormDiagnostics::AddACommand(int currentHead, const TSettingRow& row, const WideString& description,
                                  const AnsiString& answers)
{
    // The value as the printer gave it: an ID in small letters goes back as
    // it came. Tests compare it in capitals.
    const AnsiString value = ReplyField(answers, row.Read);
    if (CommandFrameCount >= MaxCommandFrames)
        return -1;
    int index = CommandFrameCount;
    while (index < MaxCommandFrames && CommandFrames[size_t(index)])
        ++index;
    if (index >= MaxCommandFrames)
        return -1;
    auto* frame = new TFrameCommand(this);
    CommandFrames[size_t(index)] = frame;
    frame->SetTag(index);
    frame->SetName("_CommandFrame" + std::to_string(CommandFrameCount));
    ++CommandFrameCount;
    frame->Show(description, row.Read, row.Set, value);
    frame->Description = row.Description;
    AlignValueColumn(frame);
    // A row stays in the group it was made in: a value sent is not judged again.
    frame->Send = [this](const AnsiString& command) { SendText(command); };
    frame->Refuse = [](const WideString& what) {
        LabelShowMessage(WideFormat(MessageTexts[TextRowValueRefused], {what}));
    };
    PlaceCommand(frame, row, currentHead, value);
    return index;
}

void TFormDiagnostics::PlaceCommand(TFrameCommand* frame, const TSettingRow& row, int currentHead,
                                    const AnsiString& value)
{
    const TJudgement judgement = JudgeSetting(row, currentHead, value);
    frame->Untested = judgement.Untested;
    ShowDescriptionTip(frame);
    TUniScrollBox* box = VerdictBoxes[size_t(judgement.Verdict)];
    // Each row goes below those already in its group.
    frame->SetAlign(alNone);
    frame->SetBounds(0, box->ControlCount() * TFrameCommand::RowHeight, box->GetClientWidth(),
                     TFrameCommand::RowHeight);
    frame->SetAlign(alTop);
    frame->SetParent(box);
    frame->SetVisible(true);
}

void TFormDiagnostics::AlignValueColumn(TFrameCommand* added)
{
    // The values of all rows stand in one column, right of the widest
    // description, so that every name shows whole in every language, as far
    // as the narrowest group leaves the value its room.
    int room = INT_MAX;
    for (TUniScrollBox* box : VerdictBoxes)
        room = std::min(room, box->GetClientWidth() - added->_UniEditWrite->GetWidth());
    const int column =
        std::max(added->LayoutValueLeft(), std::min(std::max(ValueColumn, added->ValueLeftNeeded()), room));
    if (column == ValueColumn) {
        added->SetValueLeft(column);
        return;
    }
    ValueColumn = column;
    for (TFrameCommand* row : CommandRows())
        row->SetValueLeft(column);
}

void TFormDiagnostics::ShowDescriptionTip(TFrameCommand* frame)
{
    // A description longer than the room the value's column leaves is cut
    // there; its tip shows it whole.
    frame->_UniLabelDescription->SetHint(frame->Untested ? MessageText(TextNotTestedHint)
                                                         : frame->_UniLabelDescription->GetCaption());
    frame->_UniLabelDescription->SetShowHint(true);
}

void TFormDiagnostics::LanguageChanged()
{
    // The rows read before the switch name their settings in the new
    // language, and the column of values moves to the new descriptions.
    const std::vector<TFrameCommand*> rows = CommandRows();
    for (TFrameCommand* row : rows) {
        if (row->Description >= 0 && row->Description < ParameterNameCount)
            row->_UniLabelDescription->SetCaption(ParameterNames[size_t(row->Description)]);
        ShowDescriptionTip(row);
    }
    ValueColumn = 0;
    for (TFrameCommand* row : rows)
        AlignValueColumn(row);
}

void TFormDiagnostics::ClearCommand()
{
    for (TFrameCommand*& frame : CommandFrames) {
        delete frame;
        frame = nullptr;
    }
    CommandFrameCount = 0;
    ValueColumn = 0;
}

std::vector<TFrameCommand*> TFormDiagnostics::CommandRows() const
{
    std::vector<TFrameCommand*> rows;
    for (TFrameCommand* frame : CommandFrames)
        if (frame)
            rows.push_back(frame);
    return rows;
}

void TFormDiagnostics::FindCommand(const WideString& filter)
{
    for (TFrameCommand* frame : CommandRows())
        frame->SetVisible(DescriptionMatches(frame->_UniLabelDescription->GetCaption(), filter));
}

void TFormDiagnostics::LabeledEditFilterKeyUp(TObject*, WORD& Key, TShiftState)
{
    if (!FilterEnter.Released(Key))
        return;
    ShowReportHalves(false);
    FindCommand(LabeledEditFilter->GetText());
    ShowReportHalves(true);
}

// ---------------------------------------------------------------- the label in the printer

void TFormDiagnostics::ToolButtonGetLoadedLabelClick(TObject*)
{
    if (!SendCommand(ReadLabelSource))
        return;
    if (!ReplaceFileContents(NativePathFromAnsi(LoadedLabelFile), DiagnosticsReply)) {
        LabelShowMessage(
            MessageText(TextPrinterLabelNotSaved, {LoadedLabelFile, SysErrorMessage(GetLastError())}));
        return;
    }
    LabelShowMessage(MessageTexts[TextLabelSaved]);
}

// ---------------------------------------------------------------- the report file

void TFormDiagnostics::ToolButtonSaveReportClick(TObject*)
{
    if (!_SaveDialogReport->Execute())
        return;
    const AnsiString fileName = WideToAnsi(_SaveDialogReport->GetFileName());
    TVisitDetails visit;
    visit.Customer = WideToAnsi(_ComboBox1->GetText());
    visit.Engineer = WideToAnsi(_ComboBox2->GetText());
    visit.Date = WideToAnsi(_Label308->GetCaption());
    visit.Comments = MemoLines(_MemoEngineer->GetLines());
    std::vector<TReportSetting> settings;
    for (TFrameCommand* row : CommandRows())
        settings.push_back({row->ReadCommand(), row->Value()});
    const TReportWritten written = WriteServiceReport(fileName, visit, settings);
    if (written.Outcome == TReportWritten::ValueRefused) {
        // Name the row as the engineer sees it, or the line of the comments.
        WideString what = AnsiToWide(written.Key);
        for (TFrameCommand* row : CommandRows())
            if (row->ReadCommand() == written.Key)
                what = row->_UniLabelDescription->GetCaption();
        if (written.Key.rfind("Comments", 0) == 0)
            what = WideFormat(MessageTexts[TextCommentLine], {int(std::stoi(written.Key.substr(8)) + 1)});
        LabelShowMessage(WideFormat(MessageTexts[TextReportValueRefused], {what}));
        return;
    }
    if (!written) {
        LabelShowMessage(
            WideFormat(MessageTexts[TextReportNotWritten], {ShownText(fileName), ShownText(written.Reason)}));
        return;
    }
    // Where it went, on the status line: no box to click away.
    SayOnStatusLine(WideFormat(MessageTexts[TextReportSavedAs], {ShownText(fileName)}));
    for (auto [box, file] : {std::pair{_ComboBox1, CompanyListFile}, std::pair{_ComboBox2, EngineerListFile}})
        if (!RememberName(box, file))
            LabelShowMessage(MessageText(TextReportNameNotKept, {box->GetText(), file}));
}

void TFormDiagnostics::ToolButtonClearReportClick(TObject* Sender)
{
    _ComboBox1->SetText(u"");
    _Label308->SetCaption(AnsiToWide(DateTimeToStr(Now())));
    _ComboBox2->SetText(u"");
    if (TagOf(Sender) == ReportFileMode)
        _MemoEngineer->GetLines()->Clear();
    ClearCommand();
}

void TFormDiagnostics::ToolButtonLoadPrinterClick(TObject*)
{
    std::vector<TSettingToSend> settings;
    for (TFrameCommand* row : CommandRows())
        settings.push_back({row->SetCommand(), WideToAnsi(row->_UniEditWrite->GetText())});
    const TSendPlan plan = SettingsSendGroups(settings);
    if (!plan.Refused.empty()) {
        AnsiString names;
        for (const AnsiString& name : plan.Refused)
            names += (names.empty() ? "" : ", ") + name;
        LabelShowMessage(WideFormat(MessageTexts[TextUnsendableSettings], {AnsiToWide(names)}));
    }
    if (plan.Groups.empty())
        return;
    // A report may come from another printer: its addresses and model would
    // take this printer off its network or change what it is.
    if (!Confirmed(MessageText(TextAskSendReport)))
        return;
    // A group that fails is said by the link and the next is sent; the
    // user's Stop ends the sending.
    for (const AnsiString& group : plan.Groups)
        if (!SendText(group) && PrinterLink.Stopped())
            return;
}
