// The diagnostics window's hardware tests, test formats, inputs and the
// single commands of its Service, Developer and Model pages.
#include "diagnostics/DiagnosticsValues.h"
#include "diagnostics/FormDiagnostics.h"
#include "label/LabelFormBase.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

namespace DC = DiagnosticsCommands;

namespace {

// Assigning replaces whatever click handler the control had, so binding the same control twice
// keeps only the last handler.
void BindClick(TControl* control, std::function<void(TObject*)> handler)
{
    control->OnClick = std::move(handler);
}

} // namespace

void TFormDiagnostics::BindServiceHandlers()
{
    // Buttons are numbered from format 1: ToolButtonTestFormat[0] sends TestFormat(1) and
    // ToolButtonTestFormat[5] sends TestFormat(6). The lambda captures i by value, so each one
    // keeps its own number.
    for (int i = 0; i < 6; ++i)
        BindClick(ToolButtonTestFormat[i], [this, i](TObject*) { ToolButtonTestFormatClick(i + 1); });
    // Each row pairs a button with the member handler its click runs. A handler may appear on
    // several rows: the interrupt-activity reader serves both SpeedButtonReadInterruptActivity2
    // and SpeedButtonShowLevels and tells them apart by the sender's Tag.
    const std::pair<TControl*, void (TFormDiagnostics::*)(TObject*)> buttons[] = {
        {SpeedButtonHeadSolenoid, &TFormDiagnostics::SpeedButtonSolenoidDownClick},
        {SpeedButtonTestLEDs, &TFormDiagnostics::SpeedButtonGreenLEDFiveSecondsClick},
        {SpeedButtonErrorRelay, &TFormDiagnostics::SpeedButtonGeneralErrorRelay1SecondClick},
        {SpeedButtonHeadEnergy, &TFormDiagnostics::SpeedButtonHeadEnergy1SecondClick},
        {SpeedButtonInhibit, &TFormDiagnostics::SpeedButtonInhibit1SecondClick},
        {SpeedButtonClutchSolenoid, &TFormDiagnostics::SpeedButtonClutchSolenoidClick},
        {SpeedButtonPurgeInk, &TFormDiagnostics::SpeedButtonPurgeInkClick},
        {SpeedButtonReverseFoilMotor, &TFormDiagnostics::SpeedButtonRotateClockwise2cmClick},
        {SpeedButtonForwardFoilMotor, &TFormDiagnostics::SpeedButtonRotateAntiClockwise2cmClick},
        {SpeedButtonFoilLow, &TFormDiagnostics::SpeedButtonMotorBrake1SecondClick},
        {SpeedButtonInkOut, &TFormDiagnostics::SpeedButtonInkOutClick},
        {SpeedButtonAirPurgeOn, &TFormDiagnostics::SpeedButtonAirPurgeOnClick},
        {SpeedButtonAirPurgeOff, &TFormDiagnostics::SpeedButtonAirPurgeOffClick},
        {SpeedButtonInSolenoid, &TFormDiagnostics::SpeedButtonIncreaseAntiClockWiseFoilSpeedClick},
        {SpeedButtonOutSolenoid, &TFormDiagnostics::SpeedButtonIncreaseClockWiseFoilSpeedClick},
        {SpeedButtonReadFoilEncoder, &TFormDiagnostics::SpeedButtonReadFoilEncoderClick},
        {SpeedButtonReadCarriageEncoder, &TFormDiagnostics::SpeedButtonReadCarriageEncoderClick},
        {SpeedButtonReadInterruptActivity2, &TFormDiagnostics::SpeedButtonReadInterruptActivityClick},
        {SpeedButtonShowLevels, &TFormDiagnostics::SpeedButtonReadInterruptActivityClick},
        {SpeedButtonPrintLabel, &TFormDiagnostics::SpeedButtonPrintLabelClick},
        {SpeedButtonDeleteLabel, &TFormDiagnostics::SpeedButtonDeleteLabelClick},
        {SpeedButtonAutoPrintOn, &TFormDiagnostics::SpeedButtonAutoPrintOnClick},
        {SpeedButtonAutoPrintOff, &TFormDiagnostics::SpeedButtonAutoPrintOffClick},
        {SpeedButtonOpenDoor, &TFormDiagnostics::SpeedButtonOpenDoorClick},
        {SpeedButtonCloseDoor, &TFormDiagnostics::SpeedButtonCloseDoorClick},
        {SpeedButtonTestDoor, &TFormDiagnostics::SpeedButtonTestDoorClick},
        {SpeedButtonTestTime, &TFormDiagnostics::SpeedButtonTestTimeClick},
        {SpeedButtonServiceData, &TFormDiagnostics::SpeedButtonServiceDataClick},
        {SpeedButtonServiceReset, &TFormDiagnostics::SpeedButtonServiceResetClick},
        {SpeedButtonInkUsage, &TFormDiagnostics::SpeedButtonInkUsageClick},
        {SpeedButtonDefaultPrinter, &TFormDiagnostics::SpeedButtonDefaultPrinterClick},
        {SpeedButtonRunning, &TFormDiagnostics::SpeedButtonRunningClick},
        {SpeedButtonPaused, &TFormDiagnostics::SpeedButtonPausedClick},
        {SpeedButtonResetGeneralError, &TFormDiagnostics::SpeedButtonResetGeneralErrorClick},
        {SpeedButtonClearErrorList, &TFormDiagnostics::SpeedButtonClearErrorListClick},
        {SpeedButtonShellMode, &TFormDiagnostics::SpeedButtonAutoPrintOffClick},
        {SpeedButtonFaxMode, &TFormDiagnostics::SpeedButtonFaxModeClick},
        {SpeedButtonFaxModeOff, &TFormDiagnostics::SpeedButtonFaxModeOffClick},
        {_SpeedButtonMechDebug, &TFormDiagnostics::_SpeedButtonMechDebugClick},
        {_UniSpeedButton6, &TFormDiagnostics::_UniSpeedButton6Click},
        {_UniSpeedButton7, &TFormDiagnostics::_UniSpeedButton7Click},
        {_UniSpeedButton8, &TFormDiagnostics::_UniSpeedButton8Click},
        {SpeedButtonSetModel, &TFormDiagnostics::SpeedButtonSetModelClick},
        {SpeedButtonReadModel, &TFormDiagnostics::SpeedButtonReadModelClick},
    };
    // The member pointer is copied into an init-capture because a lambda cannot capture a
    // structured binding before C++20. The lambda passes the clicked control on as Sender, so
    // shared handlers can read its Tag.
    for (auto [control, handler] : buttons)
        BindClick(control, [this, handler = handler](TObject* s) { (this->*handler)(s); });
    // Parameter buttons pass 1 to 4, and _ButtonParamsClick uses parameter - 1 to pick the
    // matching UniLabeledEdit entry.
    for (int i = 0; i < 4; ++i)
        BindClick(_ButtonParams[i], [this, i](TObject*) { _ButtonParamsClick(i + 1); });
    // "Set model" needs a model to set.
    _ComboBoxPrinters->OnChange = [this](TObject*) {
        // GetItemIndex is -1 when no model is chosen, which disables the button.
        // SpeedButtonReadModelClick keeps the same rule after it moves the choice.
        SpeedButtonSetModel->SetEnabled(_ComboBoxPrinters->GetItemIndex() >= 0);
    };
}

// ---------------------------------------------------------------- hardware tests and test formats

void TFormDiagnostics::ToolButtonTestFormatClick(int format)
{
    // The format number is passed on unchecked; the buttons bound above only ever give 1 to 6.
    SendCommand(DC::TestFormat(format));
}

void TFormDiagnostics::SpeedButtonSolenoidDownClick(TObject*)
{
    SendCommand(DC::HeadSolenoid);
}

void TFormDiagnostics::SpeedButtonSolenoidUpClick(TObject*)
{
    SendCommand(DC::HeadSolenoidUp);
}

void TFormDiagnostics::SpeedButtonGreenLEDFiveSecondsClick(TObject*)
{
    SendCommand(DC::Leds);
}

void TFormDiagnostics::SpeedButtonRedLEDFiveSecondsClick(TObject*)
{
    SendCommand(DC::RedLed);
}

void TFormDiagnostics::SpeedButtonGeneralErrorRelay1SecondClick(TObject*)
{
    SendCommand(DC::GeneralErrorRelay);
}

void TFormDiagnostics::SpeedButtonHeadEnergy1SecondClick(TObject*)
{
    SendCommand(DC::HeadEnergy);
}

void TFormDiagnostics::SpeedButtonInhibit1SecondClick(TObject*)
{
    SendCommand(DC::Inhibit);
}

void TFormDiagnostics::SpeedButtonClutchSolenoidClick(TObject*)
{
    SendCommand(DC::ClutchSolenoid);
}

void TFormDiagnostics::SpeedButtonPurgeInkClick(TObject*)
{
    SendCommand(DC::PurgeInk);
}

void TFormDiagnostics::SpeedButtonRotateClockwise2cmClick(TObject*)
{
    SendCommand(DC::FoilMotorReverse);
}

void TFormDiagnostics::SpeedButtonRotateAntiClockwise2cmClick(TObject*)
{
    SendCommand(DC::FoilMotorForward);
}

void TFormDiagnostics::SpeedButtonMotorBrake1SecondClick(TObject*)
{
    SendCommand(DC::FoilLow);
}

void TFormDiagnostics::SpeedButtonInkOutClick(TObject*)
{
    SendCommand(DC::InkOut);
}

void TFormDiagnostics::SpeedButtonAirPurgeOnClick(TObject*)
{
    SendText(DC::AirPurgeOn);
}

void TFormDiagnostics::SpeedButtonAirPurgeOffClick(TObject*)
{
    SendText(DC::AirPurgeOff);
}

void TFormDiagnostics::SpeedButtonCarriageHomeClick(TObject*)
{
    SendCommand(DC::CarriageHome);
}

void TFormDiagnostics::SpeedButtonFoilAntiClockwiseClick(TObject*)
{
    SendCommand(DC::FoilAntiClockwise);
}

void TFormDiagnostics::SpeedButtonFoilClockWiseClick(TObject*)
{
    SendCommand(DC::FoilClockwise);
}

// Shared by the in and out solenoid buttons; only the label passed in is touched.
void TFormDiagnostics::ReadSolenoid(const TDiagnosticsCommand& command, TUniLabel* distance)
{
    // Cleared first, so a failed exchange or a reply that is not a distance leaves an empty label
    // rather than the previous reading.
    distance->SetCaption(u"");
    if (!SendCommand(command))
        return;
    const AnsiString reply = Value();
    // SolenoidDistanceText gives no value when the reply cannot be read as a distance. The message
    // then quotes the raw reply through ShownText.
    if (std::optional<WideString> text = SolenoidDistanceText(reply))
        distance->SetCaption(*text);
    else
        LabelShowMessage(MessageText(TextSolenoidDistanceNotNumber, {ShownText(reply)}));
}

void TFormDiagnostics::SpeedButtonIncreaseAntiClockWiseFoilSpeedClick(TObject*)
{
    ReadSolenoid(DC::InSolenoid, _LabelSolenoidInDistance);
}

void TFormDiagnostics::SpeedButtonIncreaseClockWiseFoilSpeedClick(TObject*)
{
    ReadSolenoid(DC::OutSolenoid, _LabelSolenoidOutDistance);
}

// Unlike ReadSolenoid, the reply is not parsed: it is shown as it came, through ShownText. An
// empty label marks a failed exchange.
void TFormDiagnostics::ReadEncoder(const TDiagnosticsCommand& command, TUniLabel* reading)
{
    reading->SetCaption(u"");
    if (SendCommand(command))
        reading->SetCaption(ShownText(Value()));
}

void TFormDiagnostics::SpeedButtonReadFoilEncoderClick(TObject*)
{
    ReadEncoder(DC::FoilEncoder, _LabelFoilEncoderReading);
}

void TFormDiagnostics::SpeedButtonReadCarriageEncoderClick(TObject*)
{
    ReadEncoder(DC::CarriageEncoder, _LabelCarriageEncoderReading);
}

// Panels are found by name on the form. A name with no component, or with one that is not a
// TUniPanel, is passed over without a message. Each panel found gets its colour from InputColour
// for its entry and the reply bits.
void TFormDiagnostics::ColourPanels(const TInputPanel* panels, size_t count, int16_t bits)
{
    for (size_t i = 0; i < count; ++i)
        if (auto* panel = qobject_cast<TUniPanel*>(FindComponent(panels[i].Name)))
            panel->SetColor(InputColour(panels[i], bits));
}

void TFormDiagnostics::SpeedButtonReadInterruptActivityClick(TObject* Sender)
{
    // The sender may be null or not a component; that case counts as a levels read.
    const auto* button = dynamic_cast<TComponent*>(Sender);
    // Tag 1 selects interrupt activity; every other tag, 0 included, selects input levels.
    const bool activity = button && button->GetTag() == 1;
    // The command is always sent first. Only for printer model class 1 are the reply and panels
    // used afterwards, so for other classes the exchange happens but nothing is coloured.
    if (!SendCommand(activity ? DC::InterruptActivity : DC::InputLevels) || PrinterModelClass != 1)
        return;
    // The two commands answer in different places: activity in the plain reply value, levels in
    // the READ_INPUT_LEVELS field.
    const AnsiString reply = activity ? Value() : Field("READ_INPUT_LEVELS");
    const std::optional<int16_t> bits = ReplyBits(reply);
    // A reply that does not parse leaves every panel with its previous colour.
    if (!bits) {
        LabelShowMessage(MessageText(activity ? TextInterruptActivityNotNumber : TextInputLevelNotNumber,
                                     {ShownText(reply)}));
        return;
    }
    if (activity) {
        ColourPanels(InterruptActivityPanels.data(), InterruptActivityPanels.size(), *bits);
        return;
    }
    // A levels read also carries the ink-low state in its own field, coloured before the level
    // panels. A form without that panel skips it.
    if (auto* inkLow = qobject_cast<TUniPanel*>(FindComponent(InkLowPanel)))
        inkLow->SetColor(InkLowColour(Field("READ_INK_LOW")));
    ColourPanels(InputLevelPanels.data(), InputLevelPanels.size(), *bits);
}

// ---------------------------------------------------------------- single commands

void TFormDiagnostics::SpeedButtonPrintLabelClick(TObject*)
{
    SendCommand(DC::PrintLabel);
}

void TFormDiagnostics::SpeedButtonDeleteLabelClick(TObject*)
{
    SendCommand(DC::DeleteLabel);
}

void TFormDiagnostics::SpeedButtonAutoPrintOnClick(TObject*)
{
    SendCommand(DC::AutoPrintOn);
}

void TFormDiagnostics::SpeedButtonAutoPrintOffClick(TObject*)
{
    SendCommand(DC::AutoPrintOff);
}

void TFormDiagnostics::SpeedButtonOpenDoorClick(TObject*)
{
    SendCommand(DC::OpenDoor);
}

void TFormDiagnostics::SpeedButtonCloseDoorClick(TObject*)
{
    SendCommand(DC::CloseDoor);
}

void TFormDiagnostics::SpeedButtonTestDoorClick(TObject*)
{
    SendCommand(DC::TestDoor);
}

// CommandWithValue gives no command when the edit's text is not an acceptable value. The user is
// then refused with the test-time entry message and nothing is sent.
void TFormDiagnostics::SpeedButtonTestTimeClick(TObject*)
{
    if (std::optional<AnsiString> command =
            CommandWithValue(DC::TestTimeWord, LabeledEditTestTime->GetText()))
        SendCommand("", *command);
    else
        RefuseEntry(MessageText(TextEntryTestTime));
}

void TFormDiagnostics::SpeedButtonServiceDataClick(TObject*)
{
    // What a failed exchange left in the reply belongs to no printer: the
    // counters show nothing then.
    const bool read = SendText(DC::ServiceData);
    _LabelPrintCycles->SetCaption(read ? ShownText(Field("READ_PRINTS_DONE")) : u"");
    _LabelServiceTimes->SetCaption(read ? ShownText(Field("READ_SERVICE_TIME")) : u"");
}

void TFormDiagnostics::SpeedButtonServiceResetClick(TObject*)
{
    // The service counters are reset only after the user confirms; declining sends nothing.
    if (Confirmed(MessageText(TextAskResetService)))
        SendText(DC::ServiceReset);
}

void TFormDiagnostics::SpeedButtonInkUsageClick(TObject*)
{
    // On a failed exchange the ink usage label keeps whatever it showed before, unlike the service
    // data labels, which are cleared.
    if (SendText(DC::InkUsage))
        _LabelInkUsage->SetCaption(MessageText(TextPixelCount, {ShownText(Value())}));
}

void TFormDiagnostics::SpeedButtonDefaultPrinterClick(TObject*)
{
    // Factory defaults are sent only after confirmation.
    if (Confirmed(MessageText(TextAskFactoryDefaults)))
        SendText(DC::DefaultPrinter);
}

void TFormDiagnostics::SpeedButtonRunningClick(TObject*)
{
    SendText(DC::Running);
}

void TFormDiagnostics::SpeedButtonPausedClick(TObject*)
{
    SendText(DC::Paused);
}

void TFormDiagnostics::SpeedButtonResetGeneralErrorClick(TObject*)
{
    SendText(DC::ResetGeneralError);
}

void TFormDiagnostics::SpeedButtonClearErrorListClick(TObject*)
{
    // The same confirmation rule applies before the error list is cleared.
    if (Confirmed(MessageText(TextAskClearErrors)))
        SendText(DC::ClearErrorList);
}

void TFormDiagnostics::SpeedButtonFaxModeClick(TObject*)
{
    SendText(DC::FaxModeOn);
}

void TFormDiagnostics::SpeedButtonFaxModeOffClick(TObject*)
{
    SendText(DC::FaxModeOff);
}

void TFormDiagnostics::_SpeedButtonMechDebugClick(TObject*)
{
    // DebugLabelCommand turns the mechanical string into the escape and keyword passed as
    // SendCommand's two arguments. Text it cannot use is refused with the print-cycle-profile
    // entry message.
    if (std::optional<TDebugLabel> label = DebugLabelCommand(LabeledEditMechanicalString->GetText()))
        SendCommand(label->Escape, label->Keyword);
    else
        RefuseEntry(MessageText(TextEntryPrintCycleProfile));
}

void TFormDiagnostics::_UniSpeedButton6Click(TObject*)
{
    SendText(DC::ScopeCarriageOn);
}

void TFormDiagnostics::_UniSpeedButton7Click(TObject*)
{
    SendText(DC::ScopeCarriageOff);
}

void TFormDiagnostics::_UniSpeedButton8Click(TObject*)
{
    SendText(DC::RigMode);
}

void TFormDiagnostics::_ButtonParamsClick(int parameter)
{
    // Example: parameter 3 builds the word "TEST_PARAM_3" and reads its value from
    // UniLabeledEdit[2].
    const AnsiString word = "TEST_PARAM_" + std::to_string(parameter);
    // A refused entry names the parameter number, so the user knows which of the four boxes to
    // correct.
    if (std::optional<AnsiString> command =
            CommandWithValue(word.c_str(), UniLabeledEdit[parameter - 1]->GetText()))
        SendText(*command);
    else
        RefuseEntry(MessageText(TextEntryTestParameter, {parameter}));
}

void TFormDiagnostics::ToolButtonShellModeClick(TObject*)
{
    SendText(DC::WakeShell);
}

void TFormDiagnostics::SpeedButtonSetModelClick(TObject*)
{
    // SetModelCommand gets the list position, which is -1 when nothing is chosen, and gives no
    // command when it cannot build one from it.
    std::optional<AnsiString> command = SetModelCommand(_ComboBoxPrinters->GetItemIndex());
    if (!command) {
        LabelShowMessage(MessageText(TextChooseModelFirst));
        return;
    }
    // The restart notice appears only when the exchange succeeds. It comes straight from
    // MessageTexts because it has no values to fill in.
    if (SendText(*command))
        LabelShowMessage(MessageTexts[TextRestartPrinter]);
}

void TFormDiagnostics::SpeedButtonReadModelClick(TObject*)
{
    // A failed exchange leaves the choice as it was.
    if (!SendText(DC::ReadModel))
        return;
    // ModelListPosition reads the reply against the number of listed models. No value means the
    // reply could not be used, and the message quotes it.
    const std::optional<int> position =
        ModelListPosition(DiagnosticsReply, _ComboBoxPrinters->GetItems()->GetCount());
    if (!position) {
        LabelShowMessage(MessageText(TextModelNotNumber, {ShownText(Value())}));
        return;
    }
    // The position may be -1, which clears the choice. The button is then disabled to match, the
    // same rule as the combo box's OnChange.
    _ComboBoxPrinters->SetItemIndex(*position);
    SpeedButtonSetModel->SetEnabled(*position >= 0);
}
