#pragma once
// What the printer link needs of the windows above it. The communications
// window, the main window and the network monitor implement these when they
// are built; until then (and in tests) the plain forms below stand in.
#include "platform/rtl/Types.h"

// The controls of the communications window that the link and the favourites
// store read: item indexes and the texts of the chosen items.
class TCommunicationsControls {
public:
    virtual ~TCommunicationsControls() = default;
    // RadioGroupCommunicateUsing: 0 serial, 1 network.
    virtual int CommunicateUsing() const = 0;
    // RadioGroupComPort: 0..8 for ports 1..9; its chosen text ("1".."9").
    virtual int ComPortIndex() const = 0;
    virtual AnsiString ComPortText() const = 0;
    // The chosen texts of RadioGroupBaudRate, RadioGroupParity, RadioGroupData, RadioGroupStop.
    virtual AnsiString BaudRateText() const = 0;
    virtual AnsiString ParityText() const = 0;
    virtual AnsiString DataText() const = 0;
    virtual AnsiString StopText() const = 0;
    // The chosen texts of RadioGroupSerialTimeout and RadioGroupNetworkTimeout.
    virtual AnsiString SerialTimeoutText() const = 0;
    virtual AnsiString NetworkTimeoutText() const = 0;
    // LabeledEditNetworkIPAddress and LabeledEditSocketPort, as 8-bit text.
    virtual AnsiString NetworkIPAddress() const = 0;
    virtual AnsiString SocketPort() const = 0;
    // LabeledEditNewName (a favourite's name, in any letters) and
    // _ComboBoxPrinterType.
    virtual WideString NewName() const = 0;
    virtual AnsiString PrinterType() const = 0;
    // CheckBoxLogComms: "Log data (log.txt)".
    virtual bool LogComms() const = 0;
};

// The communications window's controls as plain values, with its defaults.
struct TLinkSettings : TCommunicationsControls {
    int Using = 0;
    int ComPort = 0;
    AnsiString Baud = "9600", Parity = "N", Data = "8", Stop = "1";
    AnsiString SerialTimeoutChoice = "10", NetworkTimeoutChoice = "10";
    AnsiString Address, Port;
    WideString Name;
    AnsiString Printer;
    bool Log = false;

    int CommunicateUsing() const override { return Using; }
    int ComPortIndex() const override { return ComPort; }
    AnsiString ComPortText() const override { return std::to_string(ComPort + 1); }
    AnsiString BaudRateText() const override { return Baud; }
    AnsiString ParityText() const override { return Parity; }
    AnsiString DataText() const override { return Data; }
    AnsiString StopText() const override { return Stop; }
    AnsiString SerialTimeoutText() const override { return SerialTimeoutChoice; }
    AnsiString NetworkTimeoutText() const override { return NetworkTimeoutChoice; }
    AnsiString NetworkIPAddress() const override { return Address; }
    AnsiString SocketPort() const override { return Port; }
    WideString NewName() const override { return Name; }
    AnsiString PrinterType() const override { return Printer; }
    bool LogComms() const override { return Log; }
};

// Where an exchange shows its progress on the main window: the status-bar
// progress bar (0..100), the count-down number _GaugeNum1 (repainted at once),
// the screen cursor, a refresh of the window and its Stop. Shows nothing by
// default.
class TLinkDisplay {
public:
    virtual ~TLinkDisplay() = default;
    virtual void SetProgress(int /*percent*/) {}
    virtual void SetCountdown(int /*seconds*/) {}
    virtual void SetBusyCursor(bool /*busy*/) {}
    virtual void RefreshMainWindow() {}
    // A Stop for the user while an exchange is under way (CancelExchange).
    virtual void ShowStop(bool /*shown*/) {}

    // What the link last told this display: it tells changes only, since a
    // display may repaint at once.
    struct TShownByLink {
        int Progress = -1, Countdown = -1;
        bool Busy = false;
    } ShownByLink;
};

// Where the link reports: message boxes, the network monitor's log, the
// active label and the favourites dialog. Does nothing by default, so that a
// link without windows (and every test) never blocks on a box.
class TLinkMessages {
public:
    virtual ~TLinkMessages() = default;
    // A wide message box with one OK button.
    virtual void ShowMessage(const WideString& /*text*/) {}
    // A wide message box with a caption ("Connect Error", "Disconnect Error").
    virtual void ShowMessageBox(const WideString& /*text*/, const WideString& /*caption*/) {}
    // One line for the network monitor's log memo.
    virtual void AddMonitorLogLine(const WideString& /*line*/) {}
    // Repaints the active label window when a label is open.
    virtual void RepaintActiveLabel() {}
    // Opens the favourites dialog (the main window's communication set-up).
    virtual void OpenFavourites() {}
    // The main window's trace hook.
    virtual void Trace(const AnsiString& /*text*/) {}
};
