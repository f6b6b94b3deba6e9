// The diagnostics window's Oscilloscope page: the printer's scope trace
// captured into "scope.txt", loaded, saved, copied and cleared; its analysis
// drawn on the speed, distance and print-cycle charts; and two stores of
// earlier chart pictures.
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/ScopeFile.h"
#include "label/LabelFormBase.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "platform/chart/RegisterChartClasses.h"
#include "platform/gui/graphics/Clipboard.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StrUtils.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <QImage>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

const char* const ScopeHeaderRequest = "READ_PRINTHEAD_SERIAL\r\nREAD_ENCODER1_DPM\r\nREAD_ENCODER2_DPM";
const char* const ScopeDataRequest = "READ_SCOPE_DATA";
const TDiagnosticsCommand ClearScopeData{"", "CLEAR_SCOPE_DATA"};
constexpr const char* SpeedPictureFile = "ScopeSpeed.bmp";
constexpr const char* DistancePictureFile = "ScopeDistance.bmp";

// The pages of the scope's page control.
enum TScopePage { PageSpeed, PageDistance, PageStore1, PageStore2, PageSetup, PageTimings };

// The series of each trace on the two charts, by TScopeTrace.
const char* const SpeedSeriesNames[TraceCount] = {
    "SeriesHeadDown", "SeriesInSolenoid",  "SeriesOutSolenoid",     "SeriesFoilClutch",
    "SeriesPrinting", "SeriesInhibit",     "SeriesPrint",           "SeriesTrigger",
    "SeriesDoor",     "SeriesFoilEncoder", "SeriesCarriageEncoder", "SeriesError"};
const char* const DistanceSeriesNames[TraceCount] = {
    "SeriesHeadDownDistance",   "SeriesInSolenoidDistance", "SeriesOutSolenoidDistance",
    "SeriesFoilClutchDistance", "SeriesPrintingDistance",   "SeriesInhibitDistance",
    "SeriesPrintDistance",      "SeriesTriggerDistance",    "SeriesDoorDistance",
    "SeriesFoilDistance",       "SeriesCarriageDistance",   "SeriesErrorDistance"};

// Replaces every foot line with the one given; an empty foot leaves the chart with no foot line at
// all, not an empty one.
void SetFoot(TChart* chart, const WideString& foot)
{
    TStrings* lines = chart->GetFoot()->GetText();
    lines->Clear();
    if (!foot.empty())
        lines->Add(WideToAnsi(foot));
}

// The lines of a scope text, each ended by CR LF.
AnsiString WithLineEnds(const AnsiString& text)
{
    // Reserves one sixteenth more than the text so the added CR LF pairs rarely force a regrowth:
    // 1600 bytes of text reserve 1700.
    AnsiString out;
    out.reserve(text.size() + text.size() / 16);
    // Each line that ScopeLines yields gets CR LF, the last one included, so the output always
    // ends in a line end whatever the input ended with.
    for (std::string_view line : ScopeLines(text)) {
        out.append(line);
        out += "\r\n";
    }
    return out;
}

} // namespace

void TFormDiagnostics::BindScopeControls()
{
    // Each control is found by its name in the form; the names must match the form's layout.
    Bind(ToolButtonScopeData, "ToolButtonScopeData");
    Bind(ToolButtonOpenData, "ToolButtonOpenData");
    Bind(ToolButtonSaveData, "ToolButtonSaveData");
    Bind(ToolButtonClearData, "ToolButtonClearData");
    Bind(ToolButtonCopyData, "ToolButtonCopyData");
    Bind(ToolButtonTrackWeb, "ToolButtonTrackWeb");
    Bind(ToolButtonSaveBitmap, "ToolButtonSaveBitmap");
    Bind(_PanelMerowDiagnostics, "_PanelMerowDiagnostics");
    Bind(LabeledEditGraphTitle, "LabeledEditGraphTitle");
    Bind(LabeledEditPrintheadSerial, "LabeledEditPrintheadSerial");
    Bind(LabeledEditControllerSerial, "LabeledEditControllerSerial");
    Bind(PageControlScope, "PageControlScope");
    Bind(_TabSheetSpeed, "_TabSheetSpeed");
    Bind(_TabSheetDistance, "_TabSheetDistance");
    Bind(_TabSheetStore1, "_TabSheetStore1");
    Bind(_TabSheetStore2, "_TabSheetStore2");
    Bind(_TabSheetSetup, "_TabSheetSetup");
    Bind(_TabSheetTimings, "_TabSheetTimings");
    Bind(_ChartScopeData, "_ChartScopeData");
    Bind(_ChartScopeData2, "_ChartScopeData2");
    Bind(_ChartPrintCycle, "_ChartPrintCycle");
    Bind(_LineSeries2, "_LineSeries2");
    Bind(_LineSeries3, "_LineSeries3");
    // SpeedSeries and DistanceSeries are indexed by TScopeTrace, in the order of the two name
    // tables above.
    for (int trace = 0; trace < TraceCount; ++trace) {
        Bind(SpeedSeries[size_t(trace)], SpeedSeriesNames[trace]);
        Bind(DistanceSeries[size_t(trace)], DistanceSeriesNames[trace]);
    }
    Bind(_ImagePrevious1, "_ImagePrevious1");
    Bind(_ImagePrevious2, "_ImagePrevious2");
    Bind(CheckBoxShowCarriageEncoder, "CheckBoxShowCarriageEncoder");
    Bind(CheckBoxShowFoilEncoder, "CheckBoxShowFoilEncoder");
    Bind(CheckBoxShowFoilClutch, "CheckBoxShowFoilClutch");
    Bind(CheckBoxShowHeadDown, "CheckBoxShowHeadDown");
    Bind(CheckBoxShowOutSolenoid, "CheckBoxShowOutSolenoid");
    Bind(CheckBoxShowInSolenoid, "CheckBoxShowInSolenoid");
    Bind(CheckBoxShowPrinting, "CheckBoxShowPrinting");
    Bind(CheckBoxSpeedDirection, "CheckBoxSpeedDirection");
    Bind(CheckBoxShowTrigger, "CheckBoxShowTrigger");
    Bind(CheckBoxShowDoor, "CheckBoxShowDoor");
    Bind(CheckBoxShowLegend, "CheckBoxShowLegend");
    Bind(_MemoTimings, "_MemoTimings");
    Bind(_OpenDialogScopeData, "_OpenDialogScopeData");
    Bind(_SaveDialogScopeData, "_SaveDialogScopeData");
    Bind(_SaveScopeDataBitmap, "_SaveScopeDataBitmap");

    ToolButtonScopeData->OnClick = [this](TObject* s) { ToolButtonScopeDataClick(s); };
    ToolButtonOpenData->OnClick = [this](TObject* s) { ToolButtonOpenDataClick(s); };
    ToolButtonSaveData->OnClick = [this](TObject* s) { ToolButtonSaveDataClick(s); };
    ToolButtonClearData->OnClick = [this](TObject* s) { ToolButtonClearDataClick(s); };
    ToolButtonCopyData->OnClick = [this](TObject* s) { ToolButtonCopyDataClick(s); };
    ToolButtonTrackWeb->OnClick = [this](TObject* s) { ToolButtonTrackWebClick(s); };
    ToolButtonSaveBitmap->OnClick = [this](TObject* s) { ToolButtonSaveBitmapClick(s); };
    // All three edits share one handler, which only ever writes the graph title; editing a serial
    // still refreshes the title.
    for (TUniLabeledEdit* edit :
         {LabeledEditGraphTitle, LabeledEditControllerSerial, LabeledEditPrintheadSerial})
        edit->OnChange = [this](TObject* s) { LabeledEditGraphTitleChange(s); };
    _ChartScopeData->OnDblClick = [this](TObject* s) { _ChartScopeDataDblClick(s); };
    // The print-cycle chart shares the speed chart's handler, which takes the chart from the
    // sender, so its picture is stored under the speed picture's file name.
    _ChartPrintCycle->OnDblClick = [this](TObject* s) { _ChartScopeDataDblClick(s); };
    _ChartScopeData2->OnDblClick = [this](TObject* s) { _ChartScopeData2DblClick(s); };
}

std::array<TUniCheckBox*, TFormDiagnostics::ScopeSetupBoxCount> TFormDiagnostics::ScopeSetupBoxes() const
{
    // The setup check boxes in one fixed order, for callers that treat them as a group.
    return {
        CheckBoxShowCarriageEncoder, CheckBoxShowFoilEncoder, CheckBoxShowFoilClutch, CheckBoxShowHeadDown,
        CheckBoxShowOutSolenoid,     CheckBoxShowInSolenoid,  CheckBoxShowPrinting,   CheckBoxSpeedDirection,
        CheckBoxShowTrigger,         CheckBoxShowDoor,        CheckBoxShowLegend};
}

// ---------------------------------------------------------------- the scope file

void TFormDiagnostics::ToolButtonScopeDataClick(TObject*)
{
    // Only printer model class 1 is asked for a trace; for any other class the button does
    // nothing.
    if (PrinterModelClass != 1)
        return;
    // The header requests go as one text, one request per line; a failed send stops the capture
    // before anything changes.
    if (!SendText(ScopeHeaderRequest))
        return;
    TScopeHeader header;
    header.Title = WideToAnsi(LabeledEditGraphTitle->GetText());
    header.PrintheadSerial = WideToAnsi(LabeledEditPrintheadSerial->GetText());
    header.ControllerSerial = WideToAnsi(LabeledEditControllerSerial->GetText());
    // The encoder values are picked from the reply by the names of the requests that asked for
    // them.
    header.Encoder1 = Field("READ_ENCODER1_DPM");
    header.Encoder2 = Field("READ_ENCODER2_DPM");
    // The printer finishes its trace meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(ScopeCapturePauseMs));
    // The trace itself is the reply to this second request; the header comes from the fields and
    // edits read before the pause.
    if (!SendText(ScopeDataRequest))
        return;
    // The file text is built from the header and the raw reply, and is kept in memory whether or
    // not the file below can be written.
    ScopeText = ScopeFileText(header, DiagnosticsReply);
    // A failed write is only reported: the captured trace is still analysed and shown.
    if (!ReplaceFileContents(NativePathFromAnsi(ScopeFileName), ScopeText))
        LabelShowMessage(MessageText(TextScopeNotKept, {ScopeFileName, SysErrorMessage(GetLastError())}));
    MerowScope();
}

void TFormDiagnostics::ToolButtonOpenDataClick(TObject*)
{
    if (!_OpenDialogScopeData->Execute())
        return;
    const WideString name = _OpenDialogScopeData->GetFileName();
    std::ifstream file(NativePathFromWide(name), std::ios::binary | std::ios::ate);
    // The stream is opened at its end, so tellg gives the file's size; a file that cannot be
    // opened gives -1.
    const std::streamoff size = file ? std::streamoff(file.tellg()) : -1;
    if (size < 0) {
        LabelShowMessage(MessageText(TextFileNotRead, {name}));
        return;
    }
    // Checked before a byte is read: what no printer can record is no scope file.
    if (size_t(size) > MaxScopeFileSize()) {
        // The limit is shown in whole megabytes, rounded up: a limit of 1572864 bytes gives
        // (1572864 + 1048575) >> 20 = 2.
        LabelShowMessage(WideFormat(MessageTexts[TextScopeFileTooLarge],
                                    {name, int((MaxScopeFileSize() + (1 << 20) - 1) >> 20)}));
        return;
    }
    AnsiString text(size_t(size), '\0');
    // The stream was left at the end by the size check, so reading must start again at zero.
    file.seekg(0);
    if (!file.read(text.data(), size)) {
        LabelShowMessage(MessageText(TextFileNotRead, {name}));
        return;
    }
    // The edits are emptied first because the analysis fills them only when the file has a header;
    // without this a headerless file would show the previous trace's title and serials.
    for (TUniLabeledEdit* edit :
         {LabeledEditGraphTitle, LabeledEditControllerSerial, LabeledEditPrintheadSerial})
        edit->SetText(u"");
    ScopeText = std::move(text);
    MerowScope();
}

void TFormDiagnostics::ToolButtonSaveDataClick(TObject*)
{
    if (!_SaveDialogScopeData->Execute())
        return;
    const WideString name = _SaveDialogScopeData->GetFileName();
    // The text is rewritten with CR LF after every line, whatever line ends it was loaded or
    // captured with.
    if (!ReplaceFileContents(NativePathFromWide(name), WithLineEnds(ScopeText)))
        LabelShowMessage(MessageText(TextFileNotWritten, {name}));
}

void TFormDiagnostics::ToolButtonClearDataClick(TObject*)
{
    if (PrinterModelClass != 1)
        return;
    ScopeText.clear();
    // The local text goes first and the series are emptied whatever becomes of the clear command,
    // so the window shows no trace either way.
    SendCommand(ClearScopeData);
    ClearSeries();
}

void TFormDiagnostics::ToolButtonCopyDataClick(TObject*)
{
    // The text goes to the clipboard as held, with the line ends it was loaded or captured with.
    Clipboard()->SetAsText(ScopeText);
}

void TFormDiagnostics::ToolButtonTrackWebClick(TObject*)
{
    if (PrinterModelClass != 1)
        return;
    // Analyses the held text again, picking up any change made on the setup page since the last
    // analysis.
    MerowScope();
}

// ---------------------------------------------------------------- the charts

void TFormDiagnostics::ClearSeries()
{
    for (auto* series : SpeedSeries)
        series->Clear();
    for (auto* series : DistanceSeries)
        series->Clear();
    _LineSeries2->Clear();
    _LineSeries3->Clear();
    _MemoTimings->GetLines()->Clear();
    // Undoing the zoom lets the next trace be shown whole rather than in the range last zoomed to.
    for (TChart* chart : {_ChartScopeData, _ChartScopeData2, _ChartPrintCycle})
        chart->UndoZoom();
}

void TFormDiagnostics::MerowScope()
{
    // Every series, the timings and the zoom are emptied first, so a trace that fails to analyse
    // leaves nothing of the previous one.
    ClearSeries();
    TScopeOptions options;
    options.SpeedDirection = CheckBoxSpeedDirection->IsChecked();
    // The legend and speed-direction boxes are not traces, so only these nine pairs set which
    // traces are shown.
    const std::pair<TScopeTrace, TUniCheckBox*> shown[] = {{TraceCarriage, CheckBoxShowCarriageEncoder},
                                                           {TraceFoil, CheckBoxShowFoilEncoder},
                                                           {TraceHeadDown, CheckBoxShowHeadDown},
                                                           {TraceOutSolenoid, CheckBoxShowOutSolenoid},
                                                           {TraceInSolenoid, CheckBoxShowInSolenoid},
                                                           {TracePrinting, CheckBoxShowPrinting},
                                                           {TraceFoilClutch, CheckBoxShowFoilClutch},
                                                           {TraceTrigger, CheckBoxShowTrigger},
                                                           {TraceDoor, CheckBoxShowDoor}};
    for (auto [trace, box] : shown)
        options.Shown[trace] = box->IsChecked();
    TScopeAnalysis analysis = AnalyseScope(ScopeText, options);
    // Header fields replace the edits only when the text has a header; otherwise the edits keep
    // what they hold.
    if (analysis.HasHeader) {
        LabeledEditGraphTitle->SetText(AnsiToWide(analysis.Title));
        LabeledEditPrintheadSerial->SetText(AnsiToWide(analysis.PrintheadSerial));
        LabeledEditControllerSerial->SetText(AnsiToWide(analysis.ControllerSerial));
    }
    Encoder1Dpm = analysis.Encoder1Dpm;
    Encoder2Dpm = analysis.Encoder2Dpm;
    for (int trace = 0; trace < TraceCount; ++trace) {
        TTracePoints& speed = analysis.Speed[size_t(trace)];
        TTracePoints& distance = analysis.Distance[size_t(trace)];
        // The point lists are moved out of the analysis, which is not used for them afterwards.
        SpeedSeries[size_t(trace)]->SetPoints(std::move(speed.X), std::move(speed.Y));
        DistanceSeries[size_t(trace)]->SetPoints(std::move(distance.X), std::move(distance.Y));
    }
    _LineSeries2->SetPoints(std::move(analysis.InhibitTimes.X), std::move(analysis.InhibitTimes.Y));
    _LineSeries3->SetPoints(std::move(analysis.CycleTimes.X), std::move(analysis.CycleTimes.Y));
    WideString timings;
    // Every timing line ends in CR LF, so the memo ends with an empty line.
    for (const WideString& line : analysis.Timings)
        timings += line + u"\r\n";
    _MemoTimings->SetText(timings);
    // The foot and legend are set on the speed and distance charts only; the print-cycle chart
    // keeps its own.
    for (TChart* chart : {_ChartScopeData, _ChartScopeData2}) {
        SetFoot(chart, analysis.Foot);
        chart->GetLegend()->SetVisible(CheckBoxShowLegend->IsChecked());
    }
    // A partial analysis still leaves what was read on the charts; the message only says the trace
    // was cut short.
    if (!analysis.Error.empty())
        LabelShowMessage(MessageText(TextScopePartly, {analysis.Error}));
}

void TFormDiagnostics::LabeledEditGraphTitleChange(TObject*)
{
    TChart* chart = nullptr;
    // The title goes only to the chart on the active page; on the store and setup pages nothing
    // changes.
    switch (PageControlScope->GetActivePageIndex()) {
    case PageSpeed:
        chart = _ChartScopeData;
        break;
    case PageDistance:
        chart = _ChartScopeData2;
        break;
    case PageTimings:
        chart = _ChartPrintCycle;
        break;
    default:
        return;
    }
    TStrings* title = chart->GetTitle()->GetText();
    const AnsiString text = WideToAnsi(LabeledEditGraphTitle->GetText());
    // The first title line is replaced when there is one, so further title lines of the chart are
    // kept.
    if (title->GetCount() == 0)
        title->Add(text);
    else
        title->Put(0, text);
}

void TFormDiagnostics::StoreChartPicture(TChart* chart, const AnsiString& fileName)
{
    // Store 1 holds the latest picture, Store 2 the one before.
    if (!chart->SaveToBitmapFile(fileName)) {
        LabelShowMessage(MessageText(TextFileNotWritten, {fileName}));
        return;
    }
    // Store 2 takes what Store 1 held before Store 1 loads the new file; if the chart cannot be
    // written, neither store changes.
    _ImagePrevious2->GetPicture()->Assign(_ImagePrevious1->GetPicture());
    _ImagePrevious1->GetPicture()->LoadFromFile(fileName);
}

void TFormDiagnostics::_ChartScopeDataDblClick(TObject* Sender)
{
    // A sender that is not a chart falls back to the speed chart.
    auto* chart = dynamic_cast<TChart*>(Sender);
    StoreChartPicture(chart ? chart : _ChartScopeData, SpeedPictureFile);
}

void TFormDiagnostics::_ChartScopeData2DblClick(TObject*)
{
    StoreChartPicture(_ChartScopeData2, DistancePictureFile);
}

void TFormDiagnostics::ToolButtonSaveBitmapClick(TObject*)
{
    const int page = PageControlScope->GetActivePageIndex();
    // The setup page has no picture, so no dialog is shown for it.
    if (page == PageSetup || !_SaveScopeDataBitmap->Execute())
        return;
    // A PNG or JPEG name gets that format; any other name a Windows bitmap,
    // and a name without ".bmp" gets it, so that the name says what it holds.
    AnsiString name = WideToAnsi(_SaveScopeDataBitmap->GetFileName());
    const AnsiString extension = LowerCase(ExtractFileExt(name));
    // The extension is compared in lower case: "Trace.JPG" gives JPEG, "trace.gif" becomes
    // "trace.gif.bmp", and "trace.bmp" stays as it is.
    const char* format = extension == ".png"                           ? "PNG"
                         : extension == ".jpg" || extension == ".jpeg" ? "JPEG"
                                                                       : nullptr;
    if (!format && extension != ".bmp")
        name += ".bmp";
    bool written = true;
    try {
        QImage picture;
        switch (page) {
        case PageSpeed:
        case PageDistance:
        case PageTimings: {
            TChart* chart = page == PageSpeed      ? _ChartScopeData
                            : page == PageDistance ? _ChartScopeData2
                                                   : _ChartPrintCycle;
            // A bitmap name lets the chart write its own file; for PNG or JPEG the chart is
            // grabbed as an image and saved by Qt below.
            if (!format)
                written = chart->SaveToBitmapFile(name);
            else
                picture = chart->Grab();
            break;
        }
        case PageStore1:
        case PageStore2: {
            TPicture* store = (page == PageStore1 ? _ImagePrevious1 : _ImagePrevious2)->GetPicture();
            if (!format)
                store->SaveToFile(name);
            else if (store->GetGraphic())
                picture = store->GetGraphic()->ToQImage();
            break;
        }
        default:
            break;
        }
        // QImage::save takes the format name given, so the file gets that format whatever the
        // name's extension.
        if (format)
            written =
                !picture.isNull() && picture.save(QString::fromStdString(NativePathFromAnsi(name)), format);
    } catch (const Exception&) {
        // Any library exception while grabbing or writing is turned into the same not-written
        // message.
        written = false;
    }
    if (!written)
        LabelShowMessage(MessageText(TextFileNotWritten, {name}));
}
