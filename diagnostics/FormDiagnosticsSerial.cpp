// The diagnostics window's raw serial terminal: a port of its own (not the
// printer link's), its line settings, status lights, a terminal screen that
// shows what arrives, and messages sent once or many times.
#include "diagnostics/DiagnosticsValues.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/RepeatedSend.h"
#include "label/LabelFormBase.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConv.h"
#include "serial/SioComPort.h"
#include "serial/SioSelCom.h"
#include "serial/SioStatLt.h"
#include "serial/terminal/SioTerminal.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

namespace {

// "Other" after the ten port numbers: the port selection dialog asks.
constexpr int PortChoices = 10;
// Used when the chosen baud item is not a number.
constexpr int DefaultBaud = 115200;
// The parity items "E", "M", "N", "O", "S" in order.
constexpr TSioComPort::TParity Parities[] = {TSioComPort::pEven, TSioComPort::pMark, TSioComPort::pNone,
                                             TSioComPort::pOdd, TSioComPort::pSpace};
// Indexed by the port's parity value to show one letter for it.
constexpr char ParityLetters[] = "NOEMS";
// The items of the message choice group, in order.
enum TCommsMessage { Message1, Message2, Character };

WideString ChosenText(TUniRadioGroup* group)
{
    const int index = group->GetItemIndex();
    // No choice, or an index outside the items, gives an empty text.
    return index >= 0 && index < group->GetItems()->GetCount() ? group->GetItems()->Get(index) : WideString();
}

} // namespace

std::string TFormDiagnostics::TerminalCaptureFile()
{
    // The capture file sits in the program's data folder.
    return ProgramDataDir() + "/KIVOTERM.CAP";
}

void TFormDiagnostics::BindSerialHandlers()
{
    ToolButtonConnect->OnClick = [this](TObject* s) { ToolButtonConnectClick(s); };
    ToolButtonDisconnect->OnClick = [this](TObject* s) { ToolButtonDisconnectClick(s); };
    ToolButtonSendMessage->OnClick = [this](TObject* s) { ToolButtonSendMessageClick(s); };
    ToolButtonAddCharacter->OnClick = [this](TObject* s) { ToolButtonAddCharacterClick(s); };
    ToolButtonClearInboundData->OnClick = [this](TObject* s) { ToolButtonClearInboundDataClick(s); };
    ToolButtonCopyInboundDataToClipBoard->OnClick = [this](TObject* s) {
        ToolButtonCopyInboundDataToClipBoardClick(s);
    };
}

void TFormDiagnostics::SetUpTerminal()
{
    // The light controller and the terminal are tied to the window's own port, not to the printer
    // link.
    _SioSLController1->SetComPort(_SioComPort1);
    TLightSet& lights = _SioSLController1->Lights();
    // The lights go by their order in _SioStatusLight, index 0 for break to 7 for transmit.
    lights.BREAKLight = _SioStatusLight[0];
    lights.CTSLight = _SioStatusLight[1];
    lights.DCDLight = _SioStatusLight[2];
    lights.DSRLight = _SioStatusLight[3];
    lights.ERRORLight = _SioStatusLight[4];
    lights.RINGLight = _SioStatusLight[5];
    lights.RXDLight = _SioStatusLight[6];
    lights.TXDLight = _SioStatusLight[7];
    _SioSLController1->ErrorOffTimeout = 50;
    _SioSLController1->BreakOffTimeout = 50;
    _SioSLController1->RXDOffTimeout = 10;
    _SioSLController1->TXDOffTimeout = 10;
    _SioSLController1->RingOffTimeout = 20;
    _SioTerminal1->SetComPort(_SioComPort1);
    _SioTerminal1->SetCaptureFile(TerminalCaptureFile());
    // Tracing, logging and capture stay off: they would keep all that is
    // typed here and all that arrives.
    _SioComPort1->SetTraceName(ProgramDataDir() + "/KIVO.TRC");
    _SioComPort1->SetLogName(ProgramDataDir() + "/KIVO.LOG");
    // The count of what arrived; the status lights pass each arrival on to it.
    CharactersReadCaption = _LabelCharactersRead->GetCaption();
    _SioComPort1->SetOnTriggerAvail([this](TSioCustomComPort*, uint16_t count) {
        // Arrivals add up until a new connection or a clear of the terminal sets the count back to
        // zero.
        CharactersRead += count;
        ShowCharactersRead();
    });
    ShowConnection();
    UpdateSerialButtons();
}

void TFormDiagnostics::ShowCharactersRead()
{
    _LabelCharactersRead->SetCaption(CharactersReadCaption + u" " +
                                     AnsiToWide(std::to_string(CharactersRead)));
}

bool TFormDiagnostics::Sending() const
{
    // True only while a repeated send exists and has not finished.
    return Sender && Sender->Running();
}

void TFormDiagnostics::ShowConnection()
{
    if (!_SioComPort1->GetOpen()) {
        _LabelConnection->SetCaption(MessageText(TextNotConnected));
        return;
    }
    const int parity = int(_SioComPort1->GetParity());
    // Port number, baud, parity letter, data bits and stop bits, as in "COM3 115200" followed by
    // ",", the letter, ",8,1"; a parity value outside the five letters shows '?'.
    const AnsiString line =
        "COM" + std::to_string(_SioComPort1->GetComNumber()) + " " + std::to_string(_SioComPort1->GetBaud()) +
        "," + AnsiString(1, parity >= 0 && parity < 5 ? ParityLetters[parity] : '?') + "," +
        std::to_string(_SioComPort1->GetDataBits()) + "," + std::to_string(_SioComPort1->GetStopBits());
    _LabelConnection->SetCaption(MessageText(Sending() ? TextConnectedSending : TextConnectedTo, {line}));
}

void TFormDiagnostics::UpdateSerialButtons()
{
    const bool open = _SioComPort1->GetOpen();
    ToolButtonDisconnect->SetEnabled(open);
    // Sending stays off while a send runs, so only one repeated send runs at a time.
    ToolButtonSendMessage->SetEnabled(open && !Sending());
}

void TFormDiagnostics::ToolButtonConnectClick(TObject*)
{
    // Connecting again takes the settings as they now are.
    ToolButtonDisconnectClick(this);
    const int port = RadioGroupComPort->GetItemIndex();
    // Items 0 to 9 are COM1 to COM10; any other index, the "Other" item included, asks for a port.
    const int number = port < 0 || port >= PortChoices ? ChooseOtherPort() : port + 1;
    // Cancelled: the user knows, there is nothing to say.
    if (number <= 0)
        return;
    _SioComPort1->SetPromptForPort(false);
    _SioComPort1->SetComNumber(number);
    int baud = 0;
    _SioComPort1->SetBaud(TryStrToInt(WideToAnsi(ChosenText(RadioGroupBaudRate)), baud) ? baud : DefaultBaud);
    const int parity = RadioGroupParity->GetItemIndex();
    _SioComPort1->SetParity(parity >= 0 && parity < 5 ? Parities[parity] : TSioComPort::pNone);
    // The data items start at five bits: index 3 gives 8 bits; the stop items start at one.
    _SioComPort1->SetDataBits(RadioGroupData->GetItemIndex() + 5);
    _SioComPort1->SetStopBits(RadioGroupStop->GetItemIndex() + 1);
    try {
        // Opening can throw; flushing drops whatever was left from before the port was opened.
        _SioComPort1->SetOpen(true);
        _SioComPort1->FlushInBuffer();
        _SioComPort1->FlushOutBuffer();
    } catch (const Exception& e) {
        // A port that opened but failed to flush is closed again, so the buttons and caption show
        // it as not connected.
        if (_SioComPort1->GetOpen())
            _SioComPort1->SetOpen(false);
        ShowConnection();
        UpdateSerialButtons();
        LabelShowMessage(AnsiToWide(e.Message));
        return;
    }
    // The count is reset only once the port is open, so a failed connection keeps the old count.
    CharactersRead = 0;
    ShowCharactersRead();
    _SioSLController1->SetMonitoring(true);
    // Capture stays off: a file of everything that arrives (passwords read
    // back included) would grow without bound from session to session.
    _SioTerminal1->SetActive(true);
    ShowConnection();
    UpdateSerialButtons();
}

int TFormDiagnostics::ChooseOtherPort()
{
    // An installed port prompt takes the place of the dialog; its result is used as it stands.
    if (TSioCustomComPort::PortPrompt())
        return TSioCustomComPort::PortPrompt()();
    // The library's port dialog without its note that the configured port is
    // not valid: the user asked for another port, nothing was wrong. Owned by
    // this window, which stays in front while it is up.
    TComSelectForm form(this);
    form.Label1->SetVisible(false);
    form.Label2->SetVisible(false);
    // Anything but OK gives 0, which the caller takes as cancelled.
    return form.ShowModal() == mrOk ? form.SelectedComNum() : 0;
}

void TFormDiagnostics::ToolButtonDisconnectClick(TObject*)
{
    // The send is cancelled even when the port is already closed.
    if (Sender)
        Sender->Cancel();
    if (!_SioComPort1->GetOpen())
        return;
    try {
        _SioComPort1->FlushInBuffer();
        _SioComPort1->FlushOutBuffer();
    } catch (const Exception&) {
        // Closing is what matters now.
    }
    // The port is closed even if flushing failed.
    _SioComPort1->SetOpen(false);
    _SioSLController1->SetMonitoring(false);
    _SioTerminal1->SetActive(false);
    ShowConnection();
    UpdateSerialButtons();
}

void TFormDiagnostics::ToolButtonSendMessageClick(TObject*)
{
    if (Sending())
        return;
    if (!_SioComPort1->GetOpen()) {
        LabelShowMessage(MessageText(TextConnectFirst));
        return;
    }
    // No count means the entered number is outside the allowed range.
    const std::optional<int> count =
        RepeatCount(RadioGroupSendMessage->GetItemIndex(), LabeledEditMessageNumber->GetText());
    if (!count) {
        LabelShowMessage(MessageText(TextRepeatCountRange, {MaxRepeat}));
        return;
    }
    std::string message;
    switch (RadioGroupCommsMessage->GetItemIndex()) {
    case Message1:
        message = WideToAnsi(LabeledEditMessage1->GetText());
        break;
    case Message2:
        message = WideToAnsi(LabeledEditMessage2->GetText());
        break;
    default:
        // The character choice sends the one byte of the given code.
        if (std::optional<uint8_t> code = CharacterCode(LabeledEditMessageCharacter->GetText())) {
            message.assign(1, char(*code));
            break;
        }
        LabelShowMessage(MessageText(TextCharacterCodeRange));
        return;
    }
    // A new send replaces the finished one; the callback copies the count so it can report how
    // many of it went out.
    Sender = std::make_unique<TRepeatedSend>(
        _SioComPort1, message, *count, [this, count](long sent, bool complete) {
            ShowConnection();
            UpdateSerialButtons();
            // A partial send is reported only while the port is still open.
            if (!complete && _SioComPort1->GetOpen())
                LabelShowMessage(MessageText(TextPartlySent, {sent, *count}));
        });
    Sender->Start();
    ShowConnection();
    UpdateSerialButtons();
}

void TFormDiagnostics::ToolButtonAddCharacterClick(TObject*)
{
    const int chosen = RadioGroupCommsMessage->GetItemIndex();
    // Characters are added only to a message edit; with the character choice nothing happens.
    if (chosen != Message1 && chosen != Message2)
        return;
    const std::optional<uint8_t> code = CharacterCode(LabeledEditMessageCharacter->GetText());
    if (!code) {
        LabelShowMessage(MessageText(TextCharacterCodeRange));
        return;
    }
    TUniLabeledEdit* edit = chosen == Message1 ? LabeledEditMessage1 : LabeledEditMessage2;
    edit->SetText(edit->GetText() + AnsiToWide(std::string(1, char(*code))));
}

void TFormDiagnostics::ToolButtonClearInboundDataClick(TObject*)
{
    _SioTerminal1->ClearAll();
    // The count goes back to zero with the screen it belongs to.
    CharactersRead = 0;
    ShowCharactersRead();
}

void TFormDiagnostics::ToolButtonCopyInboundDataToClipBoardClick(TObject*)
{
    _SioTerminal1->CopyToClipboard();
}
