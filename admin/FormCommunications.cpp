/*
 * Edits one printer connection, serial or network. The window is shown modally, and Store setup
 * closes it with mrOk so the caller can read the connection from the getters. ApplyConnection and
 * NewConnection fill the controls. Each radio group's selected index maps to its layout text
 * through ChoiceValues, which the constructor captures, so ChosenText and ChooseText exchange the
 * same values in any shown language. The serial search, the version check and the pings drive the
 * shared PrinterLink and the ping component while pumping the event loop. Network detection
 * broadcasts one UDP request and gathers the answers in OnDataAvailable into Discovered and the
 * list view, from which Use selected copies the address and type back to the setup page.
 */
#include "admin/FormCommunications.h"

#include "localisation/MessageNumbers.h"

#include "admin/PrinterCommands.h"
#include "label/LabelFormBase.h"
#include "label/MainWindowServices.h"
#include "link/LinkTexts.h"
#include "link/PrinterLink.h"
#include "link/PrinterModels.h"
#include "link/PrinterSelection.h"
#include "localisation/CurrentLanguage.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageTexts.h"
#include "net/AsyncSocket.h"
#include "net/NetClasses.h"
#include "net/Ping.h"
#include "platform/gui/comctrls/ListView.h"
#include "platform/gui/comctrls/PageControl.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/ListBox.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/os/ProfileStrings.h"
#include "platform/os/SerialPorts.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/ShownText.h"
#include "platform/rtl/StrUtils.h"
#include "widgets/controls/CloseOnEscape.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/controls/UniListView.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"

#include <QProcess>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <thread>
#include <unistd.h>

// Set elsewhere to the window in use; the destructor clears it only when it still points at the
// window being destroyed, so a later window is not forgotten.
TFormCommunications* FormCommunications = nullptr;

namespace {

// The printer geometry file whose printer names the type box offers.
constexpr const char* PrintersFile = ".\\Printers.ini";
// Room for one type name read from the printer file, section by section, in LoadPrinterTypes.
constexpr int PrintersValueBuffer = 499;
// Three pings; the progress bar steps 33 per ping and reaches 99 after the third.
constexpr int PingCount = 3;
// The pause after the pings, made through PingPause, during which late replies can still be
// listed.
constexpr int PingPauseMs = 400;
// How long a detection waits for its socket, and in what steps.
constexpr int DiscoveryReadyWaitMs = 10000;
// Each wait step counts 50 ms against the 10000 ms budget but sleeps 40 ms before pumping
// messages, so a detection makes at most 200 steps before it gives up.
constexpr int DiscoveryWaitStepMs = 50;
constexpr int DiscoverySleepMs = 40;
// Answers read in one turn of the event loop.
constexpr int DiscoverySlice = 64;
// The port number the network printers of classes 0 and 1 listen on.
constexpr const char* PrinterServicePort = "1024";
// The list of the detection list's columns after the first.
enum DetectColumn { ColMac, ColAddress, ColSubnet, ColMachine, ColLine, ColCustomer, ColNumber, ColOs };
// A tool that shows the computer's network connections.
constexpr const char* NetworkConnectionsTool = "nm-connection-editor";

// The environment of a tool the window starts: its words in the program's
// language (LANGUAGE, the language's locale first, then the language alone)
// wherever the tool has a translation into it, whatever the desktop's.
QProcessEnvironment ToolEnvironment(const AnsiString& language)
{
    // Only LANGUAGE is set; every other variable of the program's environment is passed on
    // unchanged.
    const char* locale = LanguageOf(language).DesktopLocale;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(locale) + QLatin1Char(':') +
                                                       QString::fromStdString(DesktopEntryLocale(locale)));
    return environment;
}

AnsiString VersionCommand()
{
    // Built the same way for the serial search and for the connection check, so both ask the
    // printer the same question.
    return ChooseCommand("", "READ_PRINTER_VERSION", "");
}

// Runs the window's messages for `ms` milliseconds.
void PauseWithMessages(int ms)
{
    // Sleeps 10 ms between turns so the wait does not spin the processor, while events such as
    // ping replies are still handled.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The first IPv4 address of an interface that is up, preferring one that is
// not the loopback; empty when there is none.
AnsiString FirstLocalAddress()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    AnsiString loopback, other;
    // Only the first address of each kind is kept, and the list is freed before the function
    // returns, whichever address was found.
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !(entry->ifa_flags & IFF_UP))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
        AnsiString& slot = (entry->ifa_flags & IFF_LOOPBACK) ? loopback : other;
        if (slot.empty())
            slot = text;
    }
    freeifaddrs(list);
    return other.empty() ? loopback : other;
}

} // namespace

// Maps the group's selected index to the value captured from the layout; an unknown group, no
// selection (-1) or an index past the captured list gives an empty text.
AnsiString TFormCommunications::ChosenText(const TUniRadioGroup* group) const
{
    const auto values = ChoiceValues.find(group);
    const int index = group->GetItemIndex();
    if (values == ChoiceValues.end() || index < 0 || size_t(index) >= values->second.size())
        return {};
    return values->second[size_t(index)];
}

// Selects the first item whose layout value equals `text` exactly; when nothing matches, the
// selection stays as it was and the result is false.
bool TFormCommunications::ChooseText(TUniRadioGroup* group, const AnsiString& text)
{
    const auto values = ChoiceValues.find(group);
    if (values == ChoiceValues.end())
        return false;
    const auto found = std::find(values->second.begin(), values->second.end(), text);
    if (found == values->second.end())
        return false;
    group->SetItemIndex(int(found - values->second.begin()));
    return true;
}

namespace {

// Called in the member initialiser, so the net classes are registered before the TUniForm base
// reads the layout that names them.
TComponent* WithNetClasses(TComponent* owner)
{
    // The layout places the ping and socket components.
    RegisterNetClasses();
    return owner;
}

} // namespace

// Link starts at the shared PrinterLink and PingPause at PauseWithMessages; every control is bound
// by its layout name before any handler is attached to it.
TFormCommunications::TFormCommunications(TComponent* AOwner)
    : TUniForm(WithNetClasses(AOwner), "FormCommunications"), Link(&PrinterLink), PingPause(PauseWithMessages)
{
    Bind(RadioGroupCommunicateUsing, "RadioGroupCommunicateUsing");
    Bind(_PanelSerial, "_PanelSerial");
    Bind(RadioGroupComPort, "RadioGroupComPort");
    Bind(RadioGroupBaudRate, "RadioGroupBaudRate");
    Bind(RadioGroupParity, "RadioGroupParity");
    Bind(RadioGroupData, "RadioGroupData");
    Bind(RadioGroupStop, "RadioGroupStop");
    Bind(RadioGroupSerialTimeout, "RadioGroupSerialTimeout");
    Bind(CheckBoxLogComms, "CheckBoxLogComms");
    Bind(ButtonAutoDetectSerial, "ButtonAutoDetectSerial");
    Bind(LabelDetected, "LabelDetected");
    Bind(PageControlNetwork, "PageControlNetwork");
    Bind(_TabSheetSetup, "_TabSheetSetup");
    Bind(_TabSheetDetect, "_TabSheetDetect");
    Bind(LabeledEditNetworkIPAddress, "LabeledEditNetworkIPAddress");
    Bind(LabeledEditSocketPort, "LabeledEditSocketPort");
    Bind(RadioGroupNetworkTimeout, "RadioGroupNetworkTimeout");
    Bind(ButtonPing, "ButtonPing");
    Bind(ButtonGetVersion, "ButtonGetVersion");
    Bind(ButtonPCConnections, "ButtonPCConnections");
    Bind(_ListBox1, "_ListBox1");
    Bind(ListViewNetworkDetect, "ListViewNetworkDetect");
    Bind(ButtonDetectNetwork, "ButtonDetectNetwork");
    Bind(ButtonUseSelected, "ButtonUseSelected");
    Bind(LabelLocalIP, "LabelLocalIP");
    Bind(_LabelIP, "_LabelIP");
    Bind(_ProgressBar1, "_ProgressBar1");
    Bind(LabeledEditNewName, "LabeledEditNewName");
    Bind(LabelPrinterType, "LabelPrinterType");
    Bind(_ComboBoxPrinterType, "_ComboBoxPrinterType");
    Bind(ButtonStoreSetup, "ButtonStoreSetup");
    Bind(_LabelStoreSetup, "_LabelStoreSetup");
    Bind(_Ping1, "_Ping1");
    Bind(_AsyncSocket2, "_AsyncSocket2");

    OnShow = [this](TObject* s) { FormShow(s); };
    RadioGroupCommunicateUsing->OnClick = [this](TObject* s) { RadioGroupCommunicateUsingClick(s); };
    RadioGroupSerialTimeout->OnClick = [this](TObject* s) { RadioGroupSerialTimeoutClick(s); };
    RadioGroupNetworkTimeout->OnClick = [this](TObject* s) { RadioGroupNetworkTimeoutClick(s); };
    LabeledEditNewName->OnChange = [this](TObject* s) { LabeledEditNewNameChange(s); };
    _ComboBoxPrinterType->OnChange = [this](TObject* s) { _ComboBoxPrinterTypeChange(s); };
    _ComboBoxPrinterType->OnKeyPress = [this](TObject* s, char& k) { _ComboBoxPrinterTypeKeyPress(s, k); };
    ButtonAutoDetectSerial->OnClick = [this](TObject* s) { ButtonAutoDetectSerialClick(s); };
    ButtonGetVersion->OnClick = [this](TObject* s) { ButtonGetVersionClick(s); };
    LabeledEditNetworkIPAddress->OnChange = [this](TObject* s) { LabeledEditNetworkIPAddressChange(s); };
    ButtonPing->OnClick = [this](TObject* s) { ButtonPingClick(s); };
    _Ping1->OnDisplay = [this](TObject* s, TObject* i, const AnsiString& m) { _Ping1Display(s, i, m); };
    _Ping1->OnEchoReply = [this](TObject* s, TObject* i, int e) { _Ping1EchoReply(s, i, e); };
    ButtonDetectNetwork->OnClick = [this](TObject* s) { ButtonDetectNetworkClick(s); };
    _AsyncSocket2->OnDataAvailable = [this](TObject* s, int e) { _AsyncSocket2DataAvailable(s, e); };
    ListViewNetworkDetect->OnSelectItem = [this](TObject* s, TListItem* i, bool on) {
        ListViewNetworkDetectSelectItem(s, i, on);
    };
    ButtonUseSelected->OnClick = [this](TObject* s) { ButtonUseSelectedClick(s); };
    // A double click on a detected printer acts as Use selected, which returns at once when
    // nothing is selected.
    ListViewNetworkDetect->OnDblClick = [this](TObject* s) { ButtonUseSelectedClick(s); };
    ButtonPCConnections->OnClick = [this](TObject* s) { ButtonPCConnectionsClick(s); };
    ButtonStoreSetup->OnClick = [this](TObject* s) { ButtonStoreSetupClick(s); };
    PageControlNetwork->OnChange = [this](TObject*) { DefaultButtonOfPage(); };

    // What a choice stands for is its layout's text, whatever language the
    // group shows: the link and the favourites get the same values in every one.
    for (TUniRadioGroup* group : {RadioGroupComPort, RadioGroupBaudRate, RadioGroupParity, RadioGroupData,
                                  RadioGroupStop, RadioGroupSerialTimeout, RadioGroupNetworkTimeout}) {
        // LayoutChoices keeps each group's initial selection, which NewConnection puts back before
        // it fills in a new connection.
        std::vector<AnsiString>& values = ChoiceValues[group];
        for (int i = 0; i < group->GetItems()->GetCount(); ++i)
            values.push_back(WideToAnsi(group->GetItems()->Get(i)));
        LayoutChoices[group] = group->GetItemIndex();
    }
    LoadPrinterTypes();
    // Shows the serial panel or the network pages to match the initial choice, since no click has
    // happened yet.
    RadioGroupCommunicateUsingClick(this);
    CloseOnEscape(this);
}

TFormCommunications::~TFormCommunications()
{
    if (FormCommunications == this)
        FormCommunications = nullptr;
}

void TFormCommunications::LoadPrinterTypes()
{
    TStrings* items = _ComboBoxPrinterType->GetItems();
    // Reads the sections Printer1, Printer2 and so on. The first section without a Name, or with
    // an empty one, ends the list, so a gap hides every later type. Item n - 1 is section Printer
    // n, which ButtonUseSelectedClick relies on.
    for (int n = 1;; ++n) {
        char buffer[PrintersValueBuffer];
        AnsiString section = "Printer" + std::to_string(n);
        DWORD length =
            GetPrivateProfileStringA(section.c_str(), "Name", "", buffer, sizeof buffer, PrintersFile);
        if (length == 0)
            break;
        items->Add(AnsiString(buffer, length));
    }
}

// A copy of the type box's items, in box order, handed to ReadDiscoveryAnswer for each answer.
std::vector<AnsiString> TFormCommunications::PrinterTypeNames() const
{
    std::vector<AnsiString> names;
    TStrings* items = _ComboBoxPrinterType->GetItems();
    for (int i = 0; i < items->GetCount(); ++i)
        names.push_back(items->Get(i));
    return names;
}

void TFormCommunications::Say(const WideString& text)
{
    LabelShowMessage(text);
}

// The names ListCommPorts gives, separated by commas after "Ports - "; with no ports the text is
// just "Ports - ".
AnsiString TFormCommunications::ComPortListText()
{
    AnsiString text = "Ports - ";
    bool first = true;
    for (const std::string& port : ListCommPorts()) {
        if (!first)
            text += ", ";
        text += port;
        first = false;
    }
    return text;
}

void TFormCommunications::FormShow(TObject*)
{
    // The pings of the printer shown before say nothing of this one.
    _ListBox1->GetItems()->Clear();
    _ProgressBar1->SetPosition(0);
    // The window always opens on the setup page, with Store setup as the default button and its
    // state and reason refreshed.
    PageControlNetwork->SetActivePage(_TabSheetSetup);
    DefaultButtonOfPage();
    LabeledEditNewNameChange(this);
    // Rebuilt on each show, so the list includes ports that appeared since the last show.
    LabelDetected->SetCaption(AnsiToWide(ComPortListText()));
}

void TFormCommunications::DefaultButtonOfPage()
{
    // Enter triggers Use selected on the detection page and Store setup on any other page.
    const bool detecting = PageControlNetwork->GetActivePage() == _TabSheetDetect;
    ButtonUseSelected->SetDefault(detecting);
    ButtonStoreSetup->SetDefault(!detecting);
}

void TFormCommunications::RadioGroupCommunicateUsingClick(TObject*)
{
    // Item 1 is the network; any other index, including none, shows the serial panel.
    const bool network = RadioGroupCommunicateUsing->GetItemIndex() == 1;
    PageControlNetwork->SetVisible(network);
    _PanelSerial->SetVisible(!network);
}

void TFormCommunications::RadioGroupSerialTimeoutClick(TObject*)
{
    // The chosen value is in seconds and is stored in milliseconds: "5" gives 5000, and a value
    // that is not a number gives 10000.
    Link->SerialTimeout = StrToIntDef(ChosenText(RadioGroupSerialTimeout), 10) * 1000;
}

void TFormCommunications::RadioGroupNetworkTimeoutClick(TObject*)
{
    Link->NetworkTimeout = StrToIntDef(ChosenText(RadioGroupNetworkTimeout), 10) * 1000;
}

void TFormCommunications::LabeledEditNewNameChange(TObject*)
{
    const bool named = !NewName().empty(), typed = !PrinterType().empty();
    ButtonStoreSetup->SetEnabled(named && typed);
    // A disabled button says why beside it.
    _LabelStoreSetup->SetCaption(named && typed ? WideString()
                                 : typed        ? MessageText(TextStoreSetupNeedsName)
                                 : named        ? MessageText(TextStoreSetupNeedsType)
                                                : MessageText(TextStoreSetupNeedsNameAndType));
}

void TFormCommunications::_ComboBoxPrinterTypeChange(TObject*)
{
    // A name the user has already typed is kept; only an empty name takes the type's text.
    if (NewName().empty())
        LabeledEditNewName->SetText(AnsiToWide(PrinterType()));
    LabeledEditNewNameChange(this);
    // Choosing a thermal transfer type resets the baud rate to the first item.
    if (IsThermalTransferType(PrinterType()))
        RadioGroupBaudRate->SetItemIndex(0);
}

void TFormCommunications::_ComboBoxPrinterTypeKeyPress(TObject*, char& Key)
{
    // The type can only be picked from the list.
    Key = 0;
}

void TFormCommunications::ShowPrinterType(int index, const AnsiString& text)
{
    // The box shows the text also where its choice was that item already
    // (and its text was emptied since).
    _ComboBoxPrinterType->SetItemIndex(index);
    _ComboBoxPrinterType->SetText(text);
}

// Resets every radio group to the layout's choice first, so fields the settings do not name are
// not left over from the connection shown before.
void TFormCommunications::NewConnection(const AnsiString& timeout, const AnsiString& settings)
{
    for (const auto& [group, index] : LayoutChoices)
        group->SetItemIndex(index);
    ApplyConnection(WideString(), "", timeout, settings, "");
}

void TFormCommunications::ApplyConnection(const WideString& name, const AnsiString& printer,
                                          const AnsiString& timeout, const AnsiString& settings,
                                          const AnsiString& address)
{
    LabeledEditNewName->SetText(name);
    // The type's item is chosen (none for no type), so that picking any type
    // afterwards is a change the window hears of, also the type the form
    // showed before.
    int type = _ComboBoxPrinterType->GetItems()->IndexOf(printer);
    // IndexOf may find an item that is not exactly equal to `printer`. Such a match is dropped:
    // the text alone is shown and no item is chosen.
    if (type >= 0 && _ComboBoxPrinterType->GetItems()->Get(type) != printer)
        type = -1;
    ShowPrinterType(type, printer);
    // Any address that IsSerialAddress does not accept is taken as a network address, with
    // `settings` as its socket port.
    if (!IsSerialAddress(address)) {
        RadioGroupCommunicateUsing->SetItemIndex(1);
        LabeledEditNetworkIPAddress->SetText(AnsiToWide(address));
        LabeledEditSocketPort->SetText(AnsiToWide(settings));
        ChooseText(RadioGroupNetworkTimeout, timeout);
    } else {
        RadioGroupCommunicateUsing->SetItemIndex(0);
        // Port number n selects item n - 1 of the port group.
        RadioGroupComPort->SetItemIndex(ComPortNumberOfAddress(address) - 1);
        // The settings fields are taken in order as baud rate, parity, data bits and stop bits. A
        // missing field leaves its group as it already was, and so does an unknown value.
        std::vector<AnsiString> fields = SplitLinkSettings(settings);
        TUniRadioGroup* groups[] = {RadioGroupBaudRate, RadioGroupParity, RadioGroupData, RadioGroupStop};
        for (size_t i = 0; i < 4 && i < fields.size(); ++i)
            ChooseText(groups[i], fields[i]);
        ChooseText(RadioGroupSerialTimeout, timeout);
        // The network fields are cleared so that a serial connection carries no leftover address
        // or port.
        LabeledEditNetworkIPAddress->SetText(u"");
        LabeledEditSocketPort->SetText(u"");
    }
    LabeledEditNewNameChange(this);
}

AnsiString TFormCommunications::ShowConnection(const WideString&)
{
    // The argument is not used; the text is built from this window's current fields.
    return ConnectionText(*this);
}

void TFormCommunications::ButtonAutoDetectSerialClick(TObject*)
{
    // The serial timeout and the model class are changed for the search and restored at the end,
    // whether or not a printer answers.
    const int savedTimeout = Link->SerialTimeout;
    const int savedClass = PrinterModelClass;
    Link->SerialTimeout = TPrinterLink::SilentProbeTimeout;
    _ProgressBar1->SetPosition(0);
    if (PrinterType().find(ZeltFamilyName) != AnsiString::npos)
        PrinterModelClass = 1;
    const AnsiString command = VersionCommand();
    const int bauds = RadioGroupBaudRate->GetItems()->GetCount();
    const int ports = RadioGroupComPort->GetItems()->GetCount();
    bool found = false;
    // Tries baud rates from the last item to the first, each on every port. It stops at the first
    // reply, leaving that port and rate selected. With five rates, the bar shows 20 during the
    // first rate and 100 during the last.
    for (int baud = bauds - 1; baud >= 0 && !found; --baud) {
        _ProgressBar1->SetPosition((bauds - baud) * 100 / bauds);
        for (int port = 0; port < ports && !found; ++port) {
            RadioGroupComPort->SetItemIndex(port);
            RadioGroupBaudRate->SetItemIndex(baud);
            AnsiString reply;
            try {
                Link->SendAndLookForReply(command, reply);
            } catch (...) {
                // A port that fails in an unexpected way is passed over.
                reply.clear();
            }
            if (!reply.empty()) {
                found = true;
                _ProgressBar1->SetPosition(100);
                LabelShowMessage(
                    WideFormat(MessageTexts[TextRespondedOnSerial], {ComPortText(), BaudRateText()}));
            }
        }
    }
    // Without a reply, the last pair tried stays selected: the last port with the first rate.
    if (!found)
        LabelShowError(LinkMessageText(TextPrinterDidNotRespond));
    Link->SerialTimeout = savedTimeout;
    // The probe marker must not outlive the probe: the selection check
    // would pass without a printer.
    Link->ReplyTimeout = savedTimeout;
    PrinterModelClass = savedClass;
    _ProgressBar1->SetPosition(0);
}

void TFormCommunications::ButtonGetVersionClick(TObject*)
{
    // "Check" tries the connection this window shows, framed for the printer
    // type chosen here: a new printer is checked before it is stored, and no
    // favourite need be selected for it (the favourites window, which may
    // have opened this one, is not asked for again).
    struct TShownConnection {
        TPrinterLink* Link;
        int SavedClass = PrinterModelClass;
        // Marks the link as checking the shown connection and, when the type has a model class,
        // uses that class for framing. The destructor undoes both on every exit, exceptions
        // included.
        explicit TShownConnection(TPrinterLink* link, const AnsiString& printerType) : Link(link)
        {
            Link->CheckingShownConnection = 1;
            if (const std::optional<int> modelClass = ModelClassOfPrinterType(printerType))
                PrinterModelClass = *modelClass;
        }
        ~TShownConnection()
        {
            Link->CheckingShownConnection = 0;
            PrinterModelClass = SavedClass;
        }
    } shown(Link, PrinterType());
    // The status line says whom the wait is for: the name typed here, else
    // the printer type, at the connection this window shows.
    const WideString printer = !NewName().empty() ? NewName() : AnsiToWide(PrinterType());
    TPrinterWaitStatus wait(*Link, AnsiToWide(VersionCommand()), ShownText(printer),
                            ShownText(ConnectionText(*this)));
    AnsiString reply;
    // Success is reported only when Ended accepts the link's result; the bar is reset either way.
    if (wait.Ended(Link->SendAndLookForReply(VersionCommand(), reply))) {
        _ProgressBar1->SetPosition(100);
        LabelShowMessage(
            WideFormat(MessageTexts[TextRespondedOnNetwork], {NetworkIPAddress(), SocketPort()}));
    }
    _ProgressBar1->SetPosition(0);
}

void TFormCommunications::LabeledEditNetworkIPAddressChange(TObject*)
{
    _Ping1->SetAddress(NetworkIPAddress());
}

void TFormCommunications::ButtonPingClick(TObject*)
{
    // No address, nothing to ping: the user is asked for one where it goes.
    if (Trim(NetworkIPAddress()).empty()) {
        _ListBox1->GetItems()->Clear();
        Say(MessageText(TextPingNeedsAddress, {CaptionShown(LabeledEditNetworkIPAddress->GetEditLabel())}));
        // The focus moves only while the window is visible and the edit can take it.
        if (GetVisible() && LabeledEditNetworkIPAddress->CanFocus())
            LabeledEditNetworkIPAddress->SetFocus();
        return;
    }
    _Ping1->SetAddress(NetworkIPAddress());
    _ListBox1->GetItems()->Clear();
    _ProgressBar1->SetPosition(0);
    // The button stays disabled while messages are pumped between the pings, so a click cannot
    // start a second round inside this one.
    ButtonPing->SetEnabled(false);
    for (int n = 1; n <= PingCount; ++n) {
        _Ping1->Ping();
        _ProgressBar1->SetPosition(33 * n);
        Application->ProcessMessages();
    }
    ButtonPing->SetEnabled(true);
    // PingPause defaults to PauseWithMessages, which keeps the window responsive while late
    // replies are still being listed.
    PingPause(PingPauseMs);
    _ProgressBar1->SetPosition(0);
}

void TFormCommunications::_Ping1Display(TObject*, TObject*, const AnsiString& Msg)
{
    // The ping speaks UTF-8, in the user's language.
    _ListBox1->GetItems()->Add(UTF8Decode(Msg));
}

void TFormCommunications::_Ping1EchoReply(TObject*, TObject*, int Error)
{
    // A nonzero Error is listed as a received reply with its size, host and round-trip time; zero
    // is listed as a failure with the ping's error string.
    if (Error) {
        ICMP_ECHO_REPLY reply = _Ping1->GetReply();
        _ListBox1->GetItems()->Add(
            MessageText(TextPingReceived, {int(reply.DataSize), AnsiToWide(_Ping1->GetHostIP()),
                                           int64_t(reply.RoundTripTime)}));
    } else {
        _ListBox1->GetItems()->Add(MessageText(
            TextPingFailed, {AnsiToWide(_Ping1->GetHostIP()), UTF8Decode(_Ping1->GetErrorString())}));
    }
}

AnsiString TFormCommunications::LocalHostText()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name) != 0) {
        // The failure is reported with errno, and no host text is shown beside the detection.
        Say(MessageText(TextHostNameError, {errno}));
        return {};
    }
    AnsiString address = FirstLocalAddress();
    if (address.empty()) {
        Say(MessageText(TextNoNetworkAddress));
        return {};
    }
    // The host name, " - " and the first address that is not the loopback, or the loopback address
    // when there is no other.
    return AnsiString(name) + " - " + address;
}

void TFormCommunications::SendDiscovery(uint8_t command, const AnsiString& address)
{
    const DiscoveryPacket packet = BuildDiscoveryRequest(command);
    try {
        // The socket is set up only when it is not already connected, so a repeated detection
        // reuses it; Connect is called only from the closed state.
        if (_AsyncSocket2->GetState() != wsConnected) {
            int remaining = DiscoveryReadyWaitMs;
            _AsyncSocket2->SetAddr(address);
            _AsyncSocket2->SetPort(DiscoveryPort);
            _AsyncSocket2->SetLocalPort(DiscoveryLocalPort);
            _AsyncSocket2->SetProtoText("udp");
            if (_AsyncSocket2->GetState() == wsClosed)
                _AsyncSocket2->Connect();
            while (remaining > 0 && _AsyncSocket2->GetState() != wsConnected) {
                remaining -= DiscoveryWaitStepMs;
                std::this_thread::sleep_for(std::chrono::milliseconds(DiscoverySleepMs));
                Application->ProcessMessages();
            }
        }
        // Nothing is sent if the wait ran out; the socket is closed so the next detection starts
        // over.
        if (_AsyncSocket2->GetState() == wsConnected)
            _AsyncSocket2->Send(packet.data(), int(packet.size()));
        else
            _AsyncSocket2->Close();
    } catch (const std::exception& error) {
        // Another program may hold the answer port; say so instead of
        // leaving the list silently empty.
        _AsyncSocket2->Close();
        Say(MessageText(TextPrintersNotDetected, {error.what()}));
    }
}

void TFormCommunications::ButtonDetectNetworkClick(TObject*)
{
    // Clearing the list, both records and the limit flag starts the detection afresh; answers that
    // arrive late from an earlier detection are judged against the new records.
    ListViewNetworkDetect->GetItems()->Clear();
    Discovered.clear();
    DiscoveredAddresses.clear();
    DetectLimitSaid = false;
    ButtonUseSelected->SetEnabled(false);
    SendDiscovery(DiscoveryCommandDiscover, DiscoveryBroadcastAddress);
    // The local host text is shown after the request goes out; an error while building it is
    // reported but does not stop the detection.
    _LabelIP->SetCaption(AnsiToWide(LocalHostText()));
}

void TFormCommunications::_AsyncSocket2DataAvailable(TObject*, int)
{
    // A slice of datagrams at a time: what is left waits for the next turn
    // of the event loop, so a flood of answers never holds the window.
    const std::vector<AnsiString> types = PrinterTypeNames();
    // Stops at the first read that yields nothing (a length of zero or less), so each call handles
    // at most 64 datagrams.
    for (int slice = 0; slice < DiscoverySlice; ++slice) {
        // Datagrams are read whole: a reply longer than a packet is not one.
        uint8_t buffer[65536];
        sockaddr_in from{};
        int fromLength = sizeof from;
        const int length = _AsyncSocket2->ReceiveFrom(buffer, sizeof buffer, from, fromLength);
        if (length <= 0)
            return;
        char sender[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, sender, sizeof sender);
        // Each printer once, by its address, which answers must come from.
        if (DiscoveredAddresses.count(sender))
            continue;
        TDiscoveredPrinter printer;
        // Only answers judged to be a Printer are kept; any other verdict is ignored without a
        // message.
        if (ReadDiscoveryAnswer(buffer, size_t(length), sender, types, printer) != TDiscoveryVerdict::Printer)
            continue;
        // Past MaxDetectedPrinters, further printers are dropped, and the message about it is
        // shown once per detection.
        if (Discovered.size() >= MaxDetectedPrinters) {
            if (!DetectLimitSaid) {
                DetectLimitSaid = true;
                Say(MessageText(TextTooManyPrintersAnswered, {MaxDetectedPrinters}));
            }
            continue;
        }
        // The address is recorded only for listed printers, so a printer dropped at the limit is
        // parsed again each time it answers.
        DiscoveredAddresses.insert(printer.Address);
        Discovered.push_back(printer);
        AddDetectRow(printer);
    }
}

void TFormCommunications::AddDetectRow(const TDiscoveredPrinter& printer)
{
    // Sub-items are added in DetectColumn order, so ColAddress and ColNumber index this row's
    // address and type number; the enum and this list must change together.
    TListItem* item = ListViewNetworkDetect->GetItems()->Add();
    item->SetCaption(printer.Model);
    TStrings* sub = item->GetSubItems();
    for (const AnsiString* text : {&printer.Mac, &printer.Address, &printer.Subnet, &printer.Machine,
                                   &printer.Line, &printer.Customer, &printer.TypeNumber, &printer.Os})
        sub->Add(*text);
}

void TFormCommunications::ListViewNetworkDetectSelectItem(TObject*, TListItem*, bool)
{
    ButtonUseSelected->SetEnabled(ListViewNetworkDetect->GetSelected() != nullptr);
}

void TFormCommunications::ButtonUseSelectedClick(TObject*)
{
    TListItem* item = ListViewNetworkDetect->GetSelected();
    if (!item)
        return;
    TStrings* sub = item->GetSubItems();
    LabeledEditNetworkIPAddress->SetText(AnsiToWide(sub->Get(ColAddress)));
    int number = StrToIntDef(sub->Get(ColNumber), 0);
    // The type number counts from 1: 3 chooses item 2, the type of section Printer3. A 0, a value
    // that is not a number or a number past the list leaves the type as it was.
    if (number > 0 && number <= _ComboBoxPrinterType->GetItems()->GetCount()) {
        ShowPrinterType(number - 1, _ComboBoxPrinterType->GetItems()->Get(number - 1));
        LabeledEditNewNameChange(this);
    }
    // Classes 0 and 1 are given their service port; for any other class the port field keeps what
    // was typed.
    if (PrinterModelClass == 0 || PrinterModelClass == 1)
        LabeledEditSocketPort->SetText(AnsiToWide(PrinterServicePort));
    PageControlNetwork->SetActivePage(_TabSheetSetup);
    DefaultButtonOfPage();
}

void TFormCommunications::ButtonPCConnectionsClick(TObject*)
{
    // An empty path means the tool was not found; that case and a failed detached start give the
    // same message naming the tool.
    QString tool = QStandardPaths::findExecutable(NetworkConnectionsTool);
    QProcess process;
    process.setProgram(tool);
    process.setProcessEnvironment(ToolEnvironment(CurrentLanguage));
    if (tool.isEmpty() || !process.startDetached())
        Say(MessageText(TextConnectionsToolMissing, {NetworkConnectionsTool}));
}

void TFormCommunications::ButtonStoreSetupClick(TObject*)
{
    // Only closes the window with mrOk; the caller reads the connection from the getters below.
    SetModalResult(mrOk);
}

int TFormCommunications::CommunicateUsing() const
{
    return RadioGroupCommunicateUsing->GetItemIndex();
}

int TFormCommunications::ComPortIndex() const
{
    return RadioGroupComPort->GetItemIndex();
}

AnsiString TFormCommunications::ComPortText() const
{
    return ChosenText(RadioGroupComPort);
}

AnsiString TFormCommunications::BaudRateText() const
{
    return ChosenText(RadioGroupBaudRate);
}

AnsiString TFormCommunications::ParityText() const
{
    return ChosenText(RadioGroupParity);
}

AnsiString TFormCommunications::DataText() const
{
    return ChosenText(RadioGroupData);
}

AnsiString TFormCommunications::StopText() const
{
    return ChosenText(RadioGroupStop);
}

AnsiString TFormCommunications::SerialTimeoutText() const
{
    return ChosenText(RadioGroupSerialTimeout);
}

AnsiString TFormCommunications::NetworkTimeoutText() const
{
    return ChosenText(RadioGroupNetworkTimeout);
}

AnsiString TFormCommunications::NetworkIPAddress() const
{
    // The edit texts are converted to AnsiString; the radio getters above return layout values
    // through ChosenText, not the shown captions.
    return WideToAnsi(LabeledEditNetworkIPAddress->GetText());
}

AnsiString TFormCommunications::SocketPort() const
{
    return WideToAnsi(LabeledEditSocketPort->GetText());
}

WideString TFormCommunications::NewName() const
{
    return LabeledEditNewName->GetText();
}

AnsiString TFormCommunications::PrinterType() const
{
    return _ComboBoxPrinterType->GetText();
}

bool TFormCommunications::LogComms() const
{
    return CheckBoxLogComms->IsChecked();
}
