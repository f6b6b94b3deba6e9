#pragma once
// TFormCommunications: "Communications setup". Edits one printer connection
// (serial port and line settings, or network address and port, the time-outs,
// the printer type and the favourite's name) and is the editor behind "New"
// and "Edit" of the favourites window. Its controls are also the live
// connection settings that the printer link reads at every open. It offers
// tools to find a printer: the computer's serial ports, an auto-detect over
// ports and speeds, a version check, ping, network discovery and the
// computer's own name and address.
#include "link/DiscoveryPacket.h"
#include "link/LinkInterfaces.h"
#include "widgets/controls/UniForms.h"

#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

class TPrinterLink;
class TUniRadioGroup;
class TUniLabeledEdit;
class TComboBox;
class TUniCheckBox;
class TUniButton;
class TUniLabel;
class TPanel;
class TUniPageControl;
class TUniTabSheet;
class TUniListBox;
class TUniListView;
class TListItem;
class TProgressBar;
class TPing;
class TAsyncSocket;

class TFormCommunications : public TUniForm, public TCommunicationsControls {
    Q_OBJECT
public:
    explicit TFormCommunications(TComponent* AOwner);
    ~TFormCommunications() override;

    TUniRadioGroup* RadioGroupCommunicateUsing = nullptr;
    TPanel* _PanelSerial = nullptr;
    TUniRadioGroup* RadioGroupComPort = nullptr;
    TUniRadioGroup* RadioGroupBaudRate = nullptr;
    TUniRadioGroup* RadioGroupParity = nullptr;
    TUniRadioGroup* RadioGroupData = nullptr;
    TUniRadioGroup* RadioGroupStop = nullptr;
    TUniRadioGroup* RadioGroupSerialTimeout = nullptr;
    TUniCheckBox* CheckBoxLogComms = nullptr;
    TUniButton* ButtonAutoDetectSerial = nullptr;
    TUniLabel* LabelDetected = nullptr;
    TUniPageControl* PageControlNetwork = nullptr;
    TUniTabSheet* _TabSheetSetup = nullptr;
    TUniTabSheet* _TabSheetDetect = nullptr;
    TUniLabeledEdit* LabeledEditNetworkIPAddress = nullptr;
    TUniLabeledEdit* LabeledEditSocketPort = nullptr;
    TUniRadioGroup* RadioGroupNetworkTimeout = nullptr;
    TUniButton* ButtonPing = nullptr;
    TUniButton* ButtonGetVersion = nullptr;
    TUniButton* ButtonPCConnections = nullptr;
    TUniListBox* _ListBox1 = nullptr;
    TUniListView* ListViewNetworkDetect = nullptr;
    TUniButton* ButtonDetectNetwork = nullptr;
    TUniButton* ButtonUseSelected = nullptr;
    TUniLabel* LabelLocalIP = nullptr;
    TUniLabel* _LabelIP = nullptr;
    TProgressBar* _ProgressBar1 = nullptr;
    TUniLabeledEdit* LabeledEditNewName = nullptr;
    TUniLabel* LabelPrinterType = nullptr;
    TComboBox* _ComboBoxPrinterType = nullptr;
    TUniButton* ButtonStoreSetup = nullptr;
    // Why "Store setup" is disabled, while it is.
    TUniLabel* _LabelStoreSetup = nullptr;
    TPing* _Ping1 = nullptr;
    TAsyncSocket* _AsyncSocket2 = nullptr;

    // The link whose time-outs the window sets and through which it probes.
    TPrinterLink* Link;
    // Where discovery requests go; the printers answer to DiscoveryLocalPort.
    AnsiString DiscoveryPort = DiscoveryPrinterPort;
    // Holds a finished ping on screen for `Ms` milliseconds while the window's
    // messages go on. Tests that look at what a ping said note the pause
    // here instead of waiting it out.
    std::function<void(int Ms)> PingPause;

    // A new favourite's form: every choice as the layout has it, no name and
    // no printer type, then the connection of ApplyConnection (a network
    // printer on `settings` as its port, with `timeout`).
    void NewConnection(const AnsiString& timeout, const AnsiString& settings);
    // Fills the window from a favourite's texts.
    void ApplyConnection(const WideString& name, const AnsiString& printer, const AnsiString& timeout,
                         const AnsiString& settings, const AnsiString& address);
    // The connection text for the main window's status bar (its panel 1; the
    // name goes to panel 0).
    AnsiString ShowConnection(const WideString& name);
    // The computer's host name, " - " and its IPv4 address; empty (after a
    // message) when there is none.
    AnsiString LocalHostText();
    // Builds and broadcasts one discovery request.
    void SendDiscovery(uint8_t command, const AnsiString& address);
    // "Ports - COM1, COM3": the serial ports present.
    static AnsiString ComPortListText();
    // The printers the detection list shows, one per printer.
    const std::vector<TDiscoveredPrinter>& DiscoveredPrinters() const { return Discovered; }
    // The detection list holds at most this many printers.
    static constexpr size_t MaxDetectedPrinters = 1000;
    // The type names of the printer type box.
    std::vector<AnsiString> PrinterTypeNames() const;

    void FormShow(TObject* Sender);
    void RadioGroupCommunicateUsingClick(TObject* Sender);
    void RadioGroupSerialTimeoutClick(TObject* Sender);
    void RadioGroupNetworkTimeoutClick(TObject* Sender);
    void LabeledEditNewNameChange(TObject* Sender);
    void _ComboBoxPrinterTypeChange(TObject* Sender);
    void _ComboBoxPrinterTypeKeyPress(TObject* Sender, char& Key);
    void ButtonAutoDetectSerialClick(TObject* Sender);
    void ButtonGetVersionClick(TObject* Sender);
    void LabeledEditNetworkIPAddressChange(TObject* Sender);
    void ButtonPingClick(TObject* Sender);
    void _Ping1Display(TObject* Sender, TObject* Icmp, const AnsiString& Msg);
    void _Ping1EchoReply(TObject* Sender, TObject* Icmp, int Error);
    void ButtonDetectNetworkClick(TObject* Sender);
    void _AsyncSocket2DataAvailable(TObject* Sender, int Error);
    void ListViewNetworkDetectSelectItem(TObject* Sender, TListItem* Item, bool Selected);
    void ButtonUseSelectedClick(TObject* Sender);
    void ButtonPCConnectionsClick(TObject* Sender);
    void ButtonStoreSetupClick(TObject* Sender);

    // What the printer link reads.
    int CommunicateUsing() const override;
    int ComPortIndex() const override;
    AnsiString ComPortText() const override;
    AnsiString BaudRateText() const override;
    AnsiString ParityText() const override;
    AnsiString DataText() const override;
    AnsiString StopText() const override;
    AnsiString SerialTimeoutText() const override;
    AnsiString NetworkTimeoutText() const override;
    AnsiString NetworkIPAddress() const override;
    AnsiString SocketPort() const override;
    WideString NewName() const override;
    AnsiString PrinterType() const override;
    bool LogComms() const override;

private:
    void LoadPrinterTypes();
    // Return presses "Use Selected" while the detection page shows, "Store
    // setup" everywhere else.
    void DefaultButtonOfPage();
    // Chooses the type box's item `index` (-1: none) and shows `text` in it.
    void ShowPrinterType(int index, const AnsiString& text);
    void AddDetectRow(const TDiscoveredPrinter& printer);
    // Shows a message in a box with one OK button.
    void Say(const WideString& text);
    // The value a choice group's item stands for (empty when none is chosen).
    AnsiString ChosenText(const TUniRadioGroup* group) const;
    // Chooses the item whose value equals `text`; false (and no change) when none does.
    bool ChooseText(TUniRadioGroup* group, const AnsiString& text);

    std::vector<TDiscoveredPrinter> Discovered;
    std::unordered_set<AnsiString> DiscoveredAddresses;
    // The bound of the list was reached and said once for this detection.
    bool DetectLimitSaid = false;
    // The values of the choice groups' items, in their order.
    std::map<const TUniRadioGroup*, std::vector<AnsiString>> ChoiceValues;
    // The item each choice group has in the layout.
    std::map<TUniRadioGroup*, int> LayoutChoices;
};

extern TFormCommunications* FormCommunications;
