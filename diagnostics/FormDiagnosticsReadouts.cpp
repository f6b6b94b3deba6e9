// The diagnostics window's analogue read-outs: temperatures, air pressure
// and head voltage on gauges (once, or every 1.5 seconds), the printhead
// set-up, and the three stages of the board-voltage calibration.
#include "diagnostics/DiagnosticsValues.h"
#include "diagnostics/FormDiagnostics.h"
#include "gauges/GaugeLineMeter.h"
#include "gauges/GaugeMeter.h"
#include "gauges/GaugeThermoMeter.h"
#include "label/LabelFormBase.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/Timer.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

namespace DC = DiagnosticsCommands;

namespace {

// The first DISCONNECTED characters of a head temperature say the sensor is missing.
const AnsiString Disconnected = "DISCONNECTED";

// A reading's value: the number, or nothing (with `bad` saying, in the
// message `what`, the first reading that was not one).
std::optional<double> Reading(const AnsiString& text, int what, WideString& bad)
{
    std::optional<double> value = ReadingNumber(text);
    // Only the first reading that fails writes `bad`, so later failures do not replace it.
    if (!value && bad.empty())
        bad = MessageText(what, {ShownText(text)});
    // An empty optional tells the caller to stop; `bad` says why.
    return value;
}

// Puts a temperature on a thermometer and its label with one decimal and " C". Its colours come
// from the reading measured against the scale's minimum. On the first reading the minimum peak
// starts at that reading, so later readings can push it lower.
void ShowTemperature(TGaugeThermoMeter* thermometer, TUniLabel* label, double celsius, bool first)
{
    thermometer->GetValue()->SetValue(celsius);
    label->SetCaption(AnsiToWide(OneDecimal(celsius) + " C"));
    const TThermometerColours colours = ThermometerColours(celsius, thermometer->GetScale()->GetMin());
    thermometer->SetColorAfter(colours.After);
    thermometer->SetColorBefore(colours.Before);
    if (first)
        thermometer->GetPeakMin()->SetValue(celsius);
}

// A read-out's exchanges belong to the page of its controls, whichever page
// shows while its timer runs: what they came to stays with that page.
class TExchangesOfPage {
public:
    // Points ExchangePage at `of` for this scope and puts back the page it held when the scope
    // ends. Copying is deleted so that restore happens exactly once.
    TExchangesOfPage(TTabSheet*& page, TTabSheet* of) : Page(page), Saved(page) { Page = of; }
    ~TExchangesOfPage() { Page = Saved; }
    TExchangesOfPage(const TExchangesOfPage&) = delete;
    TExchangesOfPage& operator=(const TExchangesOfPage&) = delete;

private:
    TTabSheet*& Page;
    TTabSheet* Saved;
};

} // namespace

// Each timer runs the same handler as its button, so a timer tick does one more read-out exactly
// as a click would.
void TFormDiagnostics::BindReadoutHandlers()
{
    SpeedButtonAToD->OnClick = [this](TObject* s) { SpeedButtonAToDClick(s); };
    _TimerAToD->OnTimer = [this](TObject* s) { SpeedButtonAToDClick(s); };
    SpeedButtonPrintheadType->OnClick = [this](TObject* s) { SpeedButtonPrintheadTypeClick(s); };
    _TimerBand->OnTimer = [this](TObject* s) { SpeedButtonPrintheadTypeClick(s); };
    _UniSpeedButton3->OnClick = [this](TObject* s) { _UniSpeedButton3Click(s); };
    _UniSpeedButton5->OnClick = [this](TObject* s) { _UniSpeedButton5Click(s); };
    _UniSpeedButton4->OnClick = [this](TObject* s) { _UniSpeedButton4Click(s); };
    _UniSpeedButton11->OnClick = [this](TObject* s) { _UniSpeedButton11Click(s); };
}

// Any timer other than _TimerAToD unchecks the printhead set-up box. An empty `why` turns the
// read-out off without showing a message.
void TFormDiagnostics::StopReadout(TTimer* timer, const WideString& why)
{
    timer->SetEnabled(false);
    (timer == _TimerAToD ? CheckBoxReadAToD : CheckBoxReadPrintheadSetup)->SetCheckedState(false);
    if (!why.empty())
        LabelShowMessage(why);
}

void TFormDiagnostics::SpeedButtonAToDClick(TObject*)
{
    // Another exchange waits in the link's message box: this turn is left out.
    if (ExchangeRunning())
        return;
    // This is set before any exchange, so the replies belong to _TabSheet1 even while another page
    // shows.
    const TExchangesOfPage page(ExchangePage, _TabSheet1);
    // The timer follows the checkbox on every turn. Unchecking the box lets the current turn
    // finish and starts no more.
    _TimerAToD->SetEnabled(CheckBoxReadAToD->IsChecked());
    // A failed send ends the continuous read-out and unchecks its box. No message is added here.
    if (!SendCommand("", DC::AToD)) {
        StopReadout(_TimerAToD, u"");
        return;
    }
    // Every value is read before any is shown: a reply with one value that
    // is no number changes nothing and ends a continuous read-out at once.
    const bool foilHead = Field("READ_PRINTHEAD_TYPE") == "0";
    const AnsiString headText = Field("PRINTHEAD_TEMPERATURE");
    // This is true only when the text starts with all twelve characters of Disconnected. A shorter
    // text never matches.
    const bool headMissing = headText.compare(0, Disconnected.size(), Disconnected) == 0;
    WideString bad;
    // A head that is not a foil head, or a missing sensor, counts as 0.0 so the check below
    // passes. That value is only shown when the head is a foil head with its sensor present.
    std::optional<double> head = foilHead && !headMissing
                                     ? Reading(headText, TextHeadTemperatureNoNumber, bad)
                                     : std::optional<double>(0.0);
    std::optional<double> board = Reading(Field("BOARD_TEMPERATURE"), TextBoardTemperatureNoNumber, bad);
    std::optional<double> air = Reading(Field("AIR_PRESSURE"), TextAirPressureNoNumber, bad);
    std::optional<double> volts = Reading(Field("HEAD_VOLTAGE"), TextHeadVoltageNoNumber, bad);
    // The readings are taken in the order head, board, air, volts. So if the board gives "abc" and
    // the air gives "x", the message names the board.
    if (!head || !board || !air || !volts) {
        StopReadout(_TimerAToD, bad);
        return;
    }

    // The voltage scale is set again on every turn from the printhead type in this reply.
    _GaugeMeter1->SetMinValue(0);
    _GaugeMeter1->SetMaxValue(HeadVoltageScaleMax(Field("READ_PRINTHEAD_TYPE")));
    if (foilHead) {
        if (headMissing)
            _LabelPrintTemp->SetCaption(MessageText(TextHeadMissing));
        else
            ShowTemperature(_gaugeThermoMeter1, _LabelPrintTemp, *head,
                            _LabelPrintTemp->GetCaption() == u"---");
    }
    // The caption still reads "---" only before the first reading since the layout was kept or
    // restored.
    ShowTemperature(_gaugeThermoMeter2, _LabelBoardTemp, *board, _LabelBoardTemp->GetCaption() == u"---");

    const bool firstAir = _LabelAirPressure->GetCaption() == u"---";
    _gaugeLineMeter1->GetValue()->SetValue(*air);
    _LabelAirPressure->SetCaption(MessageText(TextBar, {OneDecimal(*air)}));
    if (firstAir)
        _gaugeLineMeter1->GetPeakMin()->SetValue(*air);

    // The text and the needle both use the value narrowed to float, so they agree with each other.
    const float single = float(*volts);
    _LabelMeter->SetCaption(AnsiToWide(OneDecimal(single) + " v"));
    _GaugeMeter1->SetPosition(HeadVoltageNeedle(single));
}

void TFormDiagnostics::SpeedButtonPrintheadTypeClick(TObject*)
{
    if (ExchangeRunning())
        return;
    // A reading that never reached its end ends the continuous read-out.
    if (PrintheadSetupBusy) {
        // The timer stops here, and the flag is cleared so that a later click starts a new
        // reading.
        _TimerBand->SetEnabled(false);
        PrintheadSetupBusy = 0;
        return;
    }
    // The flag stays set during the exchange. Every return path below clears it again.
    PrintheadSetupBusy = 1;
    const TExchangesOfPage page(ExchangePage, _TabSheet3);
    // As with the A-to-D read-out, the checkbox decides on each turn whether the timer keeps
    // running.
    _TimerBand->SetEnabled(CheckBoxReadPrintheadSetup->IsChecked());
    if (!SendText(DC::ReadPrintheadSetup)) {
        StopReadout(_TimerBand, u"");
        PrintheadSetupBusy = 0;
        return;
    }
    _Label123->SetCaption(ShownText(Field("BAND")));
    const AnsiString raw = Field("RAW_VALUE");
    _Label183->SetCaption(ShownText(raw));
    // A RAW_VALUE that is not an integer ends the read-out, and its text is shown in the message.
    const std::optional<int> rawValue = ReplyInteger(raw);
    if (!rawValue) {
        // The flag is cleared before StopReadout, as on the other early returns.
        PrintheadSetupBusy = 0;
        StopReadout(_TimerBand, MessageText(TextRawPrintheadNoNumber, {ShownText(raw)}));
        return;
    }
    // The cable text and the band gauge are both worked out from the same integer.
    _Label295->SetCaption(CableText(*rawValue));
    _Label17->SetCaption(ShownText(Field("TYPE")));
    _gaugeLineMeter10->GetValue()->SetValue(BandGaugeValue(*rawValue));
    PrintheadSetupBusy = 0;
}

void TFormDiagnostics::_UniSpeedButton3Click(TObject*)
{
    // This sends a fixed calibration command. Its outcome is not checked.
    SendText(DC::DacLowVoltage);
}

void TFormDiagnostics::_UniSpeedButton5Click(TObject*)
{
    SendText(DC::DacHighVoltage);
}

void TFormDiagnostics::_UniSpeedButton4Click(TObject*)
{
    // BoardVoltagesCommand gives nothing when either entry is unusable. The entry is then refused
    // and nothing is sent.
    if (std::optional<AnsiString> command =
            BoardVoltagesCommand(_EditLowVoltage->GetText(), _EditHighVoltage->GetText()))
        SendText(*command);
    else
        RefuseEntry(MessageText(TextEntryVoltage));
}

void TFormDiagnostics::_UniSpeedButton11Click(TObject*)
{
    // A failed exchange leaves the labels showing their earlier values.
    if (!SendText(DC::ReadBoardVoltages))
        return;
    _LabelLow->SetCaption(ShownText(Field("READ_LOW_VOLTAGE")));
    _LabelHigh->SetCaption(ShownText(Field("READ_HIGH_VOLTAGE")));
}

// Keeps the captions, panel colours, gauge values, peaks, thermometer colours and the meter's
// range and position. ClearReadings restores them, so this must run before any read-out changes
// them.
void TFormDiagnostics::KeepLayoutReadouts()
{
    TLayoutReadouts& layout = LayoutReadouts;
    std::vector<TUniLabel*> labels = {_LabelPrintTemp,
                                      _LabelBoardTemp,
                                      _LabelAirPressure,
                                      _LabelMeter,
                                      _LabelSolenoidInDistance,
                                      _LabelSolenoidOutDistance,
                                      _LabelFoilEncoderReading,
                                      _LabelCarriageEncoderReading,
                                      _LabelPrintCycles,
                                      _LabelServiceTimes,
                                      _LabelInkUsage,
                                      _Label123,
                                      _Label183,
                                      _Label17,
                                      _Label295,
                                      _LabelLow,
                                      _LabelHigh};
    // Timing labels join the list. A null label anywhere in it is skipped below.
    labels.insert(labels.end(), TimingLabels.begin(), TimingLabels.end());
    for (TUniLabel* label : labels)
        if (label)
            layout.Captions.emplace_back(label, label->GetCaption());
    std::vector<const char*> panels = {InkLowPanel};
    for (const TInputPanel& panel : InterruptActivityPanels)
        panels.push_back(panel.Name);
    for (const TInputPanel& panel : InputLevelPanels)
        panels.push_back(panel.Name);
    // Panels are looked up by name. A name with no matching component, or one that is not a panel,
    // is left out.
    for (const char* name : panels)
        if (auto* panel = qobject_cast<TUniPanel*>(FindComponent(name)))
            layout.Colours.emplace_back(panel, panel->GetColor());
    // For each linear gauge the current value and both peak values are kept.
    for (TGaugeLinearMeter* gauge : std::initializer_list<TGaugeLinearMeter*>{
             _gaugeThermoMeter1, _gaugeThermoMeter2, _gaugeLineMeter1, _gaugeLineMeter10})
        layout.Gauges.push_back({gauge, gauge->GetValue()->GetValue(), gauge->GetPeakMin()->GetValue(),
                                 gauge->GetPeakMax()->GetValue()});
    for (TGaugeThermoMeter* thermometer : {_gaugeThermoMeter1, _gaugeThermoMeter2})
        layout.ThermometerColours.push_back(
            {thermometer, {thermometer->GetColorAfter(), thermometer->GetColorBefore()}});
    layout.MeterMin = _GaugeMeter1->GetMinValue();
    layout.MeterMax = _GaugeMeter1->GetMaxValue();
    layout.MeterPosition = _GaugeMeter1->GetPosition();
}

void TFormDiagnostics::ResetHeadVoltage()
{
    const TLayoutReadouts& layout = LayoutReadouts;
    // The range never turns upside down on the way.
    if (layout.MeterMin < _GaugeMeter1->GetMaxValue()) {
        _GaugeMeter1->SetMinValue(layout.MeterMin);
        _GaugeMeter1->SetMaxValue(layout.MeterMax);
    } else {
        _GaugeMeter1->SetMaxValue(layout.MeterMax);
        _GaugeMeter1->SetMinValue(layout.MeterMin);
    }
    // The position is set only after the range is back in place.
    _GaugeMeter1->SetPosition(layout.MeterPosition);
    // No reading yet, in the number form the readings take beside it.
    _LabelMeter->SetCaption(AnsiToWide(FormatFloat("00.0", 0.0) + " v"));
}

void TFormDiagnostics::ClearReadings()
{
    // Both timers stop and their boxes are unchecked first, so no tick can write over the values
    // being restored.
    StopReadout(_TimerAToD, u"");
    StopReadout(_TimerBand, u"");
    const TLayoutReadouts& layout = LayoutReadouts;
    // Each kept caption goes back, including the "---" that marks the next reading as a first one.
    for (const auto& [label, caption] : layout.Captions)
        label->SetCaption(caption);
    for (const auto& [panel, colour] : layout.Colours)
        panel->SetColor(colour);
    for (const TLayoutReadouts::TLinear& gauge : layout.Gauges) {
        gauge.Gauge->GetValue()->SetValue(gauge.Value);
        gauge.Gauge->GetPeakMin()->SetValue(gauge.PeakMin);
        gauge.Gauge->GetPeakMax()->SetValue(gauge.PeakMax);
    }
    for (const auto& [thermometer, colours] : layout.ThermometerColours) {
        thermometer->SetColorAfter(colours.first);
        thermometer->SetColorBefore(colours.second);
    }
    // The meter is handled by ResetHeadVoltage, which keeps the range from turning upside down.
    ResetHeadVoltage();
    // The model the last printer said it was.
    _ComboBoxPrinters->SetItemIndex(-1);
    // With no model selected, there is nothing to set.
    SpeedButtonSetModel->SetEnabled(false);
}
