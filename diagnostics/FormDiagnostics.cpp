/*
 * Builds the diagnostics window from its layout and runs the one exchange that every page uses to
 * send a command to the selected printer. The constructor registers the gauge, serial, chart and
 * dialog classes before the base form loads the layout. It then binds controls and handlers, keeps
 * the layout's read-outs and sets up the terminal. Each send goes through Exchange, which refuses
 * a second exchange while one runs, shows the stop button and files the outcome under the page the
 * exchange belongs to. Showing the window clears the status text, and for another printer its
 * readings; model class 1 also gets the extra panels, the test format pictures and fresh
 * read-outs. Ctrl+A and Ctrl+F send commands only while no text control holds the focus.
 */
#include "diagnostics/FormDiagnostics.h"

#include "admin/FormCommunications.h"
#include "admin/LinkStopButton.h"
#include "admin/PrinterCommands.h"
#include "diagnostics/DiagnosticsValues.h"
#include "diagnostics/KnowledgeBase.h"
#include "diagnostics/RepeatedSend.h"
#include "gauges/GaugeClock.h"
#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeMeter.h"
#include "gauges/GaugeThermoMeter.h"
#include "gauges/RegisterGauges.h"
#include "label/LabelFormBase.h"
#include "label/MainWindowServices.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "link/ReplyHelpers.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/chart/RegisterChartClasses.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Timer.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/graphics/SvgImage.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/windows/Input.h"
#include "platform/rtl/Conversions.h"
#include "serial/SioComPort.h"
#include "serial/SioStatLt.h"
#include "serial/terminal/RegisterSioClasses.h"
#include "serial/terminal/SioTerminal.h"
#include "widgets/controls/CloseOnEscape.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniStdActns.h"

#include <QKeyEvent>

#include <cctype>

// The window's single global pointer; the destructor resets it only when it still points at the
// window being destroyed, so destroying any other instance leaves it alone.
TFormDiagnostics* FormDiagnostics = nullptr;
// Passed to the link's send functions as the place for the reply; Value and Field parse whatever
// it holds, so they describe the most recent exchange of any page.
AnsiString DiagnosticsReply;

namespace {

// The key press being handled is one the keyboard repeats while the key is
// held down.
bool KeyPressRepeats()
{
    // CurrentInput may be null or carry no event, and only a KeyPress event is cast, so a release
    // or any other event type counts as not repeating.
    const TRoutedInput* input = CurrentInput();
    const auto* key = input && input->Event && input->Event->type() == QEvent::KeyPress
                          ? static_cast<const QKeyEvent*>(input->Event)
                          : nullptr;
    return key && key->isAutoRepeat();
}
// The thermometers and the air-pressure gauge as every showing leaves them.
constexpr double ThermometerStart = -20;
// ResetReadouts gives both thermometers this scale and puts their markers at ThermometerStart
// (-20), which lies below this minimum (-10).
constexpr double ThermometerMin = -10;
constexpr double ThermometerMax = 70;
// The pictures of the test formats and where each test format button finds
// its own (-1: none).
constexpr int TestFormatPictureSize = 48;
// The image list gets this many 48×48 slots; only the indexes listed in TestFormatPictures (0, 5
// and 10) are drawn, and the other eight stay transparent.
constexpr int TestFormatPictureCount = 11;
const std::pair<int, const char*> TestFormatPictures[] = {{0, ":/icons/test-format-grid.svg"},
                                                          {5, ":/icons/test-format-lines.svg"},
                                                          {10, ":/icons/test-format-text.svg"}};
// Indexed by test format button 0 to 5: the second and fourth buttons share picture 5, and the
// last two get -1.
constexpr int TestFormatPictureOf[6] = {0, 5, 10, 5, -1, -1};

// Runs inside the base-class initialiser, so the classes are registered before TUniForm reads the
// layout that names them; the owner is passed through unchanged.
TComponent* WithDiagnosticsClasses(TComponent* owner)
{
    // The layout places gauges, the serial components, charts and file dialogs.
    RegisterGaugeClasses();
    RegisterSioClasses();
    RegisterChartClasses();
    RegisterUniDialogs();
    return owner;
}

// Sets a flag for as long as it lives.
class TBusy {
public:
    // Exchange holds one of these on Exchanging, so the flag drops on every way out of the send,
    // an exception included; copying is deleted so that only one object ever resets the flag.
    explicit TBusy(bool& flag) : Flag(flag) { Flag = true; }
    ~TBusy() { Flag = false; }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    bool& Flag;
};

// The scale is set before the markers; the value and both peak markers then all take the same
// value, so no peak from an earlier reading survives.
void SetLinearGauge(TGaugeLinearMeter* gauge, double min, double max, double value)
{
    gauge->GetScale()->SetMin(min);
    gauge->GetScale()->SetMax(max);
    for (TGaugeLiniarIndicator* marker : {gauge->GetValue(), gauge->GetPeakMin(), gauge->GetPeakMax()})
        marker->SetValue(value);
}

// Lays the three regions end to end; for example (0, 4, 6, 8) gives the air-pressure gauge 0–4,
// 4–6 and 6–8.
void SetRegions(TGaugeLineMeter* gauge, double from1, double to1, double to2, double to3)
{
    gauge->GetRegion1()->SetFromValue(from1);
    gauge->GetRegion1()->SetToValue(to1);
    gauge->GetRegion2()->SetFromValue(to1);
    gauge->GetRegion2()->SetToValue(to2);
    gauge->GetRegion3()->SetFromValue(to2);
    gauge->GetRegion3()->SetToValue(to3);
}

} // namespace

// The order matters: the handlers and KeepLayoutReadouts use the pointers that BindControls fills,
// and the stop button needs the bound status bar.
TFormDiagnostics::TFormDiagnostics(TComponent* AOwner)
    : TUniForm(WithDiagnosticsClasses(AOwner), "FormDiagnostics")
{
    BindControls();
    KeepLayoutReadouts();
    BindHandlers();
    SetUpTerminal();
    StopButton = std::make_unique<TLinkStopButton>(_StatusBarDiagnostics);
    // Escape typed into the terminal goes to the port.
    CloseOnEscape(this, nullptr, [this] { return dynamic_cast<TSioCustomTerminal*>(GetActiveControl()); });
}

TFormDiagnostics::~TFormDiagnostics()
{
    Sender.reset();
    if (FormDiagnostics == this)
        FormDiagnostics = nullptr;
}

// Each name must match an object name in the layout; the loops build 1-based names, for example
// ToolButtonTestFormat1 to ToolButtonTestFormat6 for indexes 0 to 5.
void TFormDiagnostics::BindControls()
{
    Bind(PageControlService, "PageControlService");
    Bind(_TabSheet1, "_TabSheet1");
    Bind(_TabSheet6, "_TabSheet6");
    Bind(_TabSheet2, "_TabSheet2");
    Bind(_TabSheet4, "_TabSheet4");
    Bind(_TabSheet5, "_TabSheet5");
    Bind(_TabSheet7, "_TabSheet7");
    Bind(_TabSheet3, "_TabSheet3");
    Bind(_TabSheet122, "_TabSheet122");
    Bind(_StatusBarDiagnostics, "_StatusBarDiagnostics");

    Bind(_ToolBarTestFormats, "_ToolBarTestFormats");
    for (int i = 0; i < 6; ++i)
        Bind(ToolButtonTestFormat[i], "ToolButtonTestFormat" + std::to_string(i + 1));
    Bind(_ImageListOrvikTestFormats, "_ImageListOrvikTestFormats");
    Bind(_PanelMerow, "_PanelMerow");
    Bind(SpeedButtonHeadSolenoid, "SpeedButtonHeadSolenoid");
    Bind(SpeedButtonTestLEDs, "SpeedButtonTestLEDs");
    Bind(SpeedButtonErrorRelay, "SpeedButtonErrorRelay");
    Bind(SpeedButtonHeadEnergy, "SpeedButtonHeadEnergy");
    Bind(SpeedButtonInhibit, "SpeedButtonInhibit");
    Bind(SpeedButtonClutchSolenoid, "SpeedButtonClutchSolenoid");
    Bind(SpeedButtonPurgeInk, "SpeedButtonPurgeInk");
    Bind(SpeedButtonReverseFoilMotor, "SpeedButtonReverseFoilMotor");
    Bind(SpeedButtonForwardFoilMotor, "SpeedButtonForwardFoilMotor");
    Bind(SpeedButtonFoilLow, "SpeedButtonFoilLow");
    Bind(SpeedButtonInkOut, "SpeedButtonInkOut");
    Bind(SpeedButtonAirPurgeOn, "SpeedButtonAirPurgeOn");
    Bind(SpeedButtonAirPurgeOff, "SpeedButtonAirPurgeOff");
    Bind(SpeedButtonInSolenoid, "SpeedButtonInSolenoid");
    Bind(SpeedButtonOutSolenoid, "SpeedButtonOutSolenoid");
    Bind(SpeedButtonReadFoilEncoder, "SpeedButtonReadFoilEncoder");
    Bind(SpeedButtonReadCarriageEncoder, "SpeedButtonReadCarriageEncoder");
    Bind(_LabelSolenoidInDistance, "_LabelSolenoidInDistance");
    Bind(_LabelSolenoidOutDistance, "_LabelSolenoidOutDistance");
    Bind(_LabelFoilEncoderReading, "_LabelFoilEncoderReading");
    Bind(_LabelCarriageEncoderReading, "_LabelCarriageEncoderReading");
    Bind(SpeedButtonReadInterruptActivity2, "SpeedButtonReadInterruptActivity2");
    Bind(SpeedButtonShowLevels, "SpeedButtonShowLevels");
    Bind(SpeedButtonPrintLabel, "SpeedButtonPrintLabel");
    Bind(SpeedButtonDeleteLabel, "SpeedButtonDeleteLabel");
    Bind(SpeedButtonAutoPrintOn, "SpeedButtonAutoPrintOn");
    Bind(SpeedButtonAutoPrintOff, "SpeedButtonAutoPrintOff");
    Bind(SpeedButtonOpenDoor, "SpeedButtonOpenDoor");
    Bind(SpeedButtonCloseDoor, "SpeedButtonCloseDoor");
    Bind(SpeedButtonTestDoor, "SpeedButtonTestDoor");
    Bind(SpeedButtonTestTime, "SpeedButtonTestTime");
    Bind(LabeledEditTestTime, "LabeledEditTestTime");
    Bind(SpeedButtonServiceData, "SpeedButtonServiceData");
    Bind(_LabelPrintCycles, "_LabelPrintCycles");
    Bind(_LabelServiceTimes, "_LabelServiceTimes");
    Bind(SpeedButtonServiceReset, "SpeedButtonServiceReset");
    Bind(SpeedButtonInkUsage, "SpeedButtonInkUsage");
    Bind(_LabelInkUsage, "_LabelInkUsage");
    Bind(SpeedButtonDefaultPrinter, "SpeedButtonDefaultPrinter");
    Bind(SpeedButtonRunning, "SpeedButtonRunning");
    Bind(SpeedButtonPaused, "SpeedButtonPaused");
    Bind(SpeedButtonResetGeneralError, "SpeedButtonResetGeneralError");
    Bind(SpeedButtonClearErrorList, "SpeedButtonClearErrorList");
    Bind(_GaugeClock1, "_GaugeClock1");
    Bind(SpeedButtonStartStopClock, "SpeedButtonStartStopClock");

    Bind(_PanelAToDChannels, "_PanelAToDChannels");
    Bind(_gaugeThermoMeter1, "_gaugeThermoMeter1");
    Bind(_gaugeThermoMeter2, "_gaugeThermoMeter2");
    Bind(_gaugeLineMeter1, "_gaugeLineMeter1");
    Bind(_GaugeMeter1, "_GaugeMeter1");
    Bind(_LabelPrintTemp, "_LabelPrintTemp");
    Bind(_LabelBoardTemp, "_LabelBoardTemp");
    Bind(_LabelAirPressure, "_LabelAirPressure");
    Bind(_LabelMeter, "_LabelMeter");
    Bind(SpeedButtonAToD, "SpeedButtonAToD");
    Bind(CheckBoxReadAToD, "CheckBoxReadAToD");
    Bind(_TimerAToD, "_TimerAToD");

    Bind(SpeedButtonShellMode, "SpeedButtonShellMode");
    Bind(SpeedButtonFaxMode, "SpeedButtonFaxMode");
    Bind(SpeedButtonFaxModeOff, "SpeedButtonFaxModeOff");
    Bind(_SpeedButtonMechDebug, "_SpeedButtonMechDebug");
    Bind(_UniSpeedButton6, "_UniSpeedButton6");
    Bind(_UniSpeedButton7, "_UniSpeedButton7");
    Bind(_UniSpeedButton8, "_UniSpeedButton8");
    for (int i = 0; i < 4; ++i) {
        // The first parameter button's name has no number: index 0 binds _ButtonParams, and
        // indexes 1 to 3 bind _ButtonParams2 to _ButtonParams4.
        Bind(_ButtonParams[i],
             i == 0 ? AnsiString("_ButtonParams") : "_ButtonParams" + std::to_string(i + 1));
        Bind(UniLabeledEdit[i], "UniLabeledEdit" + std::to_string(i + 1));
    }
    Bind(LabeledEditMechanicalString, "LabeledEditMechanicalString");

    Bind(_ComboBoxPrinters, "_ComboBoxPrinters");
    Bind(SpeedButtonSetModel, "SpeedButtonSetModel");
    Bind(SpeedButtonReadModel, "SpeedButtonReadModel");
    Bind(_PanelPrinthead, "_PanelPrinthead");
    Bind(_gaugeLineMeter10, "_gaugeLineMeter10");
    Bind(_Label123, "_Label123");
    Bind(_Label183, "_Label183");
    Bind(_Label17, "_Label17");
    Bind(_Label295, "_Label295");
    Bind(SpeedButtonPrintheadType, "SpeedButtonPrintheadType");
    Bind(CheckBoxReadPrintheadSetup, "CheckBoxReadPrintheadSetup");
    Bind(_TimerBand, "_TimerBand");
    Bind(_PanelVoltage, "_PanelVoltage");
    Bind(_UniSpeedButton3, "_UniSpeedButton3");
    Bind(_UniSpeedButton5, "_UniSpeedButton5");
    Bind(_UniSpeedButton4, "_UniSpeedButton4");
    Bind(_EditLowVoltage, "_EditLowVoltage");
    Bind(_EditHighVoltage, "_EditHighVoltage");
    Bind(_UniSpeedButton11, "_UniSpeedButton11");
    Bind(_LabelLow, "_LabelLow");
    Bind(_LabelHigh, "_LabelHigh");

    Bind(ToolButtonConnect, "ToolButtonConnect");
    Bind(ToolButtonDisconnect, "ToolButtonDisconnect");
    Bind(ToolButtonSendMessage, "ToolButtonSendMessage");
    Bind(ToolButtonClearInboundData, "ToolButtonClearInboundData");
    Bind(ToolButtonCopyInboundDataToClipBoard, "ToolButtonCopyInboundDataToClipBoard");
    Bind(ToolButtonAddCharacter, "ToolButtonAddCharacter");
    Bind(ToolButtonSaveTerminal, "ToolButtonSaveTerminal");
    Bind(ToolButtonMessageFind, "ToolButtonMessageFind");
    Bind(RadioGroupComPort, "RadioGroupComPort");
    Bind(RadioGroupBaudRate, "RadioGroupBaudRate");
    Bind(RadioGroupParity, "RadioGroupParity");
    Bind(RadioGroupData, "RadioGroupData");
    Bind(RadioGroupStop, "RadioGroupStop");
    Bind(RadioGroupCommsMessage, "RadioGroupCommsMessage");
    Bind(RadioGroupSendMessage, "RadioGroupSendMessage");
    Bind(LabeledEditMessage1, "LabeledEditMessage1");
    Bind(LabeledEditMessage2, "LabeledEditMessage2");
    Bind(LabeledEditMessageCharacter, "LabeledEditMessageCharacter");
    Bind(LabeledEditMessageNumber, "LabeledEditMessageNumber");
    Bind(_LabelConnection, "_LabelConnection");
    Bind(_LabelCharactersRead, "_LabelCharactersRead");
    Bind(_SioComPort1, "_SioComPort1");
    Bind(_SioSLController1, "_SioSLController1");
    for (int i = 0; i < 8; ++i)
        Bind(_SioStatusLight[i], "_SioStatusLight" + std::to_string(i + 1));
    Bind(_SioTerminal1, "_SioTerminal1");
    BindReportControls();
    BindMechanicalControls();
    BindScopeControls();
    BindKnowledgeControls();
}

void TFormDiagnostics::BindHandlers()
{
    // The window's own events forward to the Form* methods; the three Bind*Handlers calls below
    // attach the page controls' events.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnKeyDown = [this](TObject* s, WORD& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    PageControlService->OnChange = [this](TObject* s) { PageControlServiceChange(s); };
    SpeedButtonStartStopClock->OnClick = [this](TObject* s) { SpeedButtonStartStopClockClick(s); };
    BindServiceHandlers();
    BindReadoutHandlers();
    BindSerialHandlers();
}

void TFormDiagnostics::LoadTestFormatPictures()
{
    // Clearing first means a second call replaces the pictures instead of appending 11 more, which
    // would shift every button's picture index.
    _ImageListOrvikTestFormats->Clear();
    for (int i = 0; i < TestFormatPictureCount; ++i) {
        QImage picture(TestFormatPictureSize, TestFormatPictureSize, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        // Every slot scans the whole table; should two entries name the same index, the later one
        // wins.
        for (const auto& [index, path] : TestFormatPictures)
            if (index == i)
                picture = SvgImage(path, TestFormatPictureSize, TestFormatPictureSize);
        _ImageListOrvikTestFormats->AddImage(picture);
    }
}

// ---------------------------------------------------------------- the command path

bool TFormDiagnostics::Exchange(const AnsiString& command, bool ignoreErrors)
{
    // A nested call, such as a timer or click let through by the link's message box, returns false
    // without sending and leaves the status line untouched.
    if (Exchanging)
        return false;
    TBusy busy(Exchanging);
    // Another window's exchange still waits: the link refuses this one, and
    // the status line keeps what it says.
    const bool linkFree = !PrinterLink.Exchanging();
    // Taken once, so the "sending" text and the outcome text name the same printer.
    const WideString printer = CurrentFavourite;
    // What the window waits for shows whichever page the exchange is of;
    // how it ended stays with its page.
    if (linkFree)
        _StatusBarDiagnostics->SetSimpleText(SendingStatusText(command, printer));
    // The stop button appears only when this exchange has the link to itself.
    StopButton->Show(linkFree);
    // ignoreErrors picks the batch sender, under which a printer's "ERROR:" line for one read does
    // not fail the exchange.
    const bool done = ignoreErrors ? ::SendIgnoreErrorReply(command, DiagnosticsReply)
                                   : ::SendAndLookForReply(command, DiagnosticsReply);
    // Hidden before the status text is written, whether the send succeeded or not.
    StopButton->Show(false);
    if (linkFree)
        SayOnStatusLine(PrinterLink.Stopped() ? StoppedStatusText(command, printer)
                                              : ExchangeStatusText(done, command, printer, DiagnosticsReply,
                                                                   PrinterLink.LastError()));
    return done;
}

bool TFormDiagnostics::SendCommand(const TDiagnosticsCommand& command)
{
    return SendCommand(command.Escape, command.Keyword);
}

bool TFormDiagnostics::SendCommand(const AnsiString& escapeForm, const AnsiString& keywordForm)
{
    return Exchange(ChooseCommand(escapeForm, keywordForm, ""), false);
}

bool TFormDiagnostics::SendText(const AnsiString& text)
{
    return Exchange(text, false);
}

bool TFormDiagnostics::SendBatch(const AnsiString& text)
{
    return Exchange(text, true);
}

AnsiString TFormDiagnostics::Value()
{
    // Static and reads only the shared reply, so a call made after another page's exchange sees
    // that exchange's reply.
    return ReplyValue(DiagnosticsReply);
}

AnsiString TFormDiagnostics::Field(const AnsiString& key)
{
    return ReplyField(DiagnosticsReply, key);
}

void TFormDiagnostics::RefuseEntry(const WideString& what)
{
    // TextControlCharacterTyped takes the refused entry as its single argument.
    LabelShowMessage(MessageText(TextControlCharacterTyped, {what}));
}

bool TFormDiagnostics::Confirmed(const WideString& question)
{
    // Only IDYES counts as agreement; any other result is a refusal.
    return LabelAskYesNo(question) == IDYES;
}

// ---------------------------------------------------------------- the window

void TFormDiagnostics::FormCreate(TObject*)
{
    // Each creation starts on the Service page.
    PageControlService->SetActivePage(_TabSheet1);
    // The printhead band gauge.
    _gaugeLineMeter10->GetScale()->SetMin(0);
    _gaugeLineMeter10->GetScale()->SetMax(50);
    // The band gauge reads 0 to 50, with regions 0–10, 10–40 and 40–50.
    SetRegions(_gaugeLineMeter10, 0, 10, 40, 50);
    // The printer models are the printer types of the communications window.
    _ComboBoxPrinters->GetItems()->Clear();
    // The model list is rebuilt from the communications window's printer types, so the two lists
    // always match.
    for (const AnsiString& type : CommunicationsWindow()->PrinterTypeNames())
        _ComboBoxPrinters->GetItems()->Add(AnsiToWide(type));
    // Set Model starts disabled.
    SpeedButtonSetModel->SetEnabled(false);
    PageControlScope->SetActivePage(_TabSheetSpeed);
    LoadPickLists();
    // Every note of the knowledge base; a missing base is said only when
    // the user searches.
    if (KnowledgeBaseExists())
        ListKnowledge(u"");
}

void TFormDiagnostics::ShowServicePageForClass1()
{
    // Drawn when first needed, not while the program starts.
    if (_ImageListOrvikTestFormats->Count() == 0)
        LoadTestFormatPictures();
    _ToolBarTestFormats->SetImages(_ImageListOrvikTestFormats);
    for (int i = 0; i < 6; ++i)
        ToolButtonTestFormat[i]->SetImageIndex(TestFormatPictureOf[i]);
    // These three panels are made visible only on the class 1 path of FormShow.
    for (TControl* shown : std::initializer_list<TControl*>{_PanelMerow, _PanelPrinthead, _PanelAToDChannels})
        shown->SetVisible(true);
}

void TFormDiagnostics::ResetReadouts()
{
    // The colours for no reading (nullopt) at the scale minimum, applied to both thermometers.
    const TThermometerColours empty = ThermometerColours(std::nullopt, ThermometerMin);
    for (TGaugeThermoMeter* thermometer : {_gaugeThermoMeter1, _gaugeThermoMeter2}) {
        SetLinearGauge(thermometer, ThermometerMin, ThermometerMax, ThermometerStart);
        thermometer->SetColorAfter(empty.After);
        thermometer->SetColorBefore(empty.Before);
    }
    // Air pressure gets a 0–8 scale with every marker at 0.
    SetLinearGauge(_gaugeLineMeter1, 0, 8, 0);
    SetRegions(_gaugeLineMeter1, 0, 4, 6, 8);
    // "---" marks the first reading after a showing.
    for (TUniLabel* label : {_LabelPrintTemp, _LabelBoardTemp, _LabelAirPressure})
        label->SetCaption(u"---");
    for (TUniLabel* label : {_LabelSolenoidInDistance, _LabelSolenoidOutDistance})
        label->SetCaption(MessageText(TextMillimetres, {u"--"}));
    // The head voltage starts afresh with the temperatures.
    ResetHeadVoltage();
}

void TFormDiagnostics::LoadPagePictures()
{
    // Guards the loading, so the page pictures are drawn on the first showing only.
    if (PagePicturesLoaded)
        return;
    PagePicturesLoaded = true;
    LoadReportPictures();
    LoadMechanicalPictures();
}

void TFormDiagnostics::FormShow(TObject*)
{
    LoadPagePictures();
    // Tells FormActivate to put the focus on the tabs once per showing.
    FocusPagesAtActivation = true;
    // What an earlier showing sent, perhaps to another printer, is over.
    PageStatus.clear();
    _StatusBarDiagnostics->SetSimpleText(WideString());
    // Another printer: nothing of the one shown before stays, whatever its class.
    if (CurrentFavourite != ReadingsPrinter) {
        ClearReadings();
        ReadingsPrinter = CurrentFavourite;
    }
    // Other printers see the window as its layout has it, whichever printer
    // was shown before.
    if (PrinterModelClass != 1) {
        ShowMechanicalPageAsLaidOut();
        return;
    }
    ShowServicePageForClass1();
    ShowMechanicalPageForClass1();
    _PanelMerowDiagnostics->SetVisible(true);
    ToolButtonSaveBitmap->SetVisible(true);
    // Runs after the panels are shown and resets the head voltage along with the gauges.
    ResetReadouts();
}

void TFormDiagnostics::FormActivate(TObject*)
{
    // These four tabs and the voltage panel are made visible on every activation.
    for (TUniTabSheet* sheet : {_TabSheet2, _TabSheet3, _TabSheet4, _TabSheet5})
        sheet->SetTabVisible(true);
    _PanelVoltage->SetVisible(true);
    // A window just shown has no text field in use: the focus goes to the
    // tabs, not the first edit, so that Ctrl+A and Ctrl+F reach the printer
    // until the user clicks into a field.
    if (FocusPagesAtActivation && PageControlService->CanFocus()) {
        FocusPagesAtActivation = false;
        SetActiveControl(PageControlService);
    }
}

void TFormDiagnostics::FormHide(TObject*)
{
    // The terminal's port is closed when the window goes, not when another
    // window (the link's own message box) takes the focus for a while.
    ToolButtonDisconnectClick(this);
}

void TFormDiagnostics::FormCloseQuery(TObject*, bool& CanClose)
{
    // Both timers stop before the question, so no continuous read-out sends while the box waits
    // for an answer.
    _TimerAToD->SetEnabled(false);
    _TimerBand->SetEnabled(false);
    // The question is asked only in diagnostics mode; the answer decides only whether the exit
    // command goes out first.
    if (DiagnosticsMode && LabelAskYesNo(MessageTexts[TextExitDiagnosticsMode]) == IDYES)
        SpeedButtonExitDiagnosticsModeClick(this);
    // The window closes whatever the answer and whatever the exit command returned.
    CanClose = true;
}

void TFormDiagnostics::FormKeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    // The key's own press, so that Ctrl released a moment before the key
    // still counts; a key held down sends once.
    if (!(Shift & ssCtrl) || KeyPressRepeats())
        return;
    // Ctrl+A and Ctrl+F are also "select all" and "find" while typing: only
    // without a text control in the focus do they reach the printer.
    TWinControl* focused = GetActiveControl();
    // A focused edit, combo box or terminal keeps Ctrl+A and Ctrl+F for itself.
    if (dynamic_cast<TCustomEdit*>(focused) || dynamic_cast<TCustomComboBox*>(focused) ||
        dynamic_cast<TSioCustomTerminal*>(focused))
        return;
    // Upper-casing makes 'a' and 'A' match, so a lower-case key code still triggers.
    const int key = std::toupper(Key);
    // Ctrl+A sends the command directly instead of going through the Auto Print On button's
    // handler.
    if (key == 'A')
        SendCommand(DiagnosticsCommands::AutoPrintOn);
    else if (key == 'F')
        SpeedButtonPrintLabelClick(this);
}

void TFormDiagnostics::PageControlServiceChange(TObject*)
{
    // operator[] makes an empty entry for a page with no kept message yet, so switching to that
    // page blanks the status line.
    _StatusBarDiagnostics->SetSimpleText(PageStatus[PageControlService->GetActivePage()]);
}

void TFormDiagnostics::SayOnStatusLine(const WideString& text)
{
    TTabSheet* shown = PageControlService->GetActivePage();
    // While ExchangePage is set, the text is filed under that page, while the status line still
    // shows the shown page's entry; a background read-out's outcome therefore stays off screen
    // until its page is selected.
    PageStatus[ExchangePage ? ExchangePage : shown] = text;
    _StatusBarDiagnostics->SetSimpleText(PageStatus[shown]);
}

void TFormDiagnostics::SpeedButtonStartStopClockClick(TObject*)
{
    // Toggles the clock between running and stopped.
    _GaugeClock1->SetActive(!_GaugeClock1->GetActive());
}

void TFormDiagnostics::SpeedButtonEnterDiagnosticsModeClick(TObject*)
{
    // The mode flag changes only when the command's exchange succeeded; a refused or failed
    // exchange leaves it as it was.
    if (SendCommand(DiagnosticsCommands::EnterDiagnosticsMode))
        DiagnosticsMode = true;
}

void TFormDiagnostics::SpeedButtonExitDiagnosticsModeClick(TObject*)
{
    // A failed exit leaves DiagnosticsMode true, so FormCloseQuery asks again at the next close.
    if (SendCommand(DiagnosticsCommands::ExitDiagnosticsMode))
        DiagnosticsMode = false;
}
