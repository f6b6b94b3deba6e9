#pragma once
// The main window's printer commands: choosing the current printer from the
// favourites, printing the active label on it (or on a system printer), and
// logging in to it and out again. The main window binds its tool buttons and
// menu items to these and installs a host through which the commands reach
// its status bar, tool buttons and active label.
#include "link/LinkInterfaces.h"
#include "localisation/MessageTexts.h"
#include "platform/rtl/Types.h"

class TComponent;
class TFormCommunications;
class TFormFavourites;
class TPrinterLink;

// What the printer commands need of the main window. By default the active
// label is repainted and written with the label writer, and the rest does
// nothing.
class TPrinterCommandHost {
public:
    virtual ~TPrinterCommandHost() = default;
    // Panels 0 and 1 of the main window's status bar: the favourite's name
    // and its connection ("COM 1:9600,N,8,1", "IP 10.0.0.5 :1024").
    virtual void ShowPrinterStatus(const WideString& /*name*/, const AnsiString& /*connection*/) {}
    // One line in the main window's status bar saying what a command sent
    // where (a print, a login): feedback that needs no box to click away.
    // Made again in the new language when the language changes.
    virtual void ShowStatusMessage(const TMessageMaker& /*text*/) {}
    // Takes the line that says `text` away, when the status bar still says it
    // (a wait that ended, with nothing said since).
    virtual void EndStatusMessage(const WideString& /*text*/) {}
    // The printer functions the selected model class offers: post-view and
    // diagnostics (ToolButtonPostview, ToolButtonDiagnostics, Postview1), and
    // those of the Zelt family (FontManagement1 shown, ToolButtonUser and
    // ToolButtonSecurity enabled).
    virtual void EnablePrinterFunctions(bool /*postviewAndDiagnostics*/, bool /*zeltFunctions*/) {}
    // The text-field editor takes the printer's internal fonts.
    virtual void ApplyInternalFonts() {}
    // Invalidates the active label window when a label is open.
    virtual void RepaintActiveLabel();
    // True while a label window is open and active.
    virtual bool HasActiveLabel();
    // The label writer's print mode: writes the active label as label text
    // into `fileName`; false when nothing was written.
    virtual bool WriteActiveLabelForPrint(const WideString& fileName);
    // Sets the active label's screen scale in pixels per millimetre, resizing
    // and redrawing it; returns the scale it had (0 when it cannot).
    virtual int SetActiveLabelScale(int /*pixelsPerMm*/) { return 0; }
};

// The host in force (never null); the main window installs its own.
TPrinterCommandHost* PrinterCommandHost();
void SetPrinterCommandHost(TPrinterCommandHost* host);

// Makes the favourite `name` the current printer: its connection goes into
// the communications window, the status bar shows it, and the printer model
// class follows its printer type.
void SelectPrinter(const WideString& name);

// The favourites dialog ("Communication setup"): shows the favourites and
// makes the one chosen with "Use Selected" the current printer.
void FavouritesDialog();

// What a print came to.
enum class TPrintOutcome {
    Sent,            // the printer took the label
    Failed,          // the link or the printer refused (and said why)
    NothingWritten,  // no label, or an empty one (the writer said why)
    NotLabelPrinter, // the selected printer does not take label text (said why)
    Declined         // the label would not print as it shows, and the user sent nothing
};

// Print makes label text for printers of the Zelt family only (model class
// 1): true when the current printer is one. Without a printer the link says
// so and offers the favourites; a printer of another kind is refused with a
// message saying so. "Send files" and multi-labels send files as they are to
// a printer of any kind, and do not ask this.
bool CurrentPrinterTakesLabels();

// Print: writes the active label into "print.out" next to the program with
// the label writer's print mode and sends it through the printer link, which
// counts its time-out down on the main window and moves the progress bar.
// A label with objects that would not print as they show is sent only when
// the user says so (MayPrintLabel). The label itself is left as it was
// whatever happens.
TPrintOutcome PrintActiveLabel();
// The print file, "print.out" in the program's data folder.
std::string PrintFilePath();

// Prints the active label's picture on a system printer chosen in the print
// dialog, centred on the page. False when there was nothing to print, the
// user would not print objects that do not print as they show, or the
// dialog was cancelled.
bool PrintActiveLabelToSystemPrinter();

// An exchange one of the main window's commands starts (Print, Login,
// Logout): while it waits, the status line names the printer it waits for;
// when it fails, the printer and why, beside the link's box, which keeps its
// own words. What a command achieved is its own to say: the waiting goes
// from the status line when the wait ends.
class TPrinterWaitStatus {
public:
    // `what`: what goes to the printer, as a stopped exchange names it (a
    // label's title, "LOGIN"). Says nothing without a printer, or while
    // another exchange is under way (the link refuses this one).
    TPrinterWaitStatus(TPrinterLink& link, const WideString& what);
    // The same for a printer that need not be a favourite (the connection a
    // window shows): named `printer`, reached at `connection`.
    TPrinterWaitStatus(TPrinterLink& link, const WideString& what, const WideString& printer,
                       const WideString& connection);
    ~TPrinterWaitStatus();
    TPrinterWaitStatus(const TPrinterWaitStatus&) = delete;
    TPrinterWaitStatus& operator=(const TPrinterWaitStatus&) = delete;
    // How the exchange ended: the waiting goes from the status line; a
    // failure or a stop is said, with the link's reason, else message
    // `reason` (by default that the reply broke off). Returns `succeeded`.
    bool Ended(bool succeeded, int reason = -1);
    // The link reports a failure of the exchange under way, before its box.
    static void Failing(const WideString& reason);

private:
    void SayFailure(const TMessageMaker& reason);
    TMessageMaker Waiting() const;
    TPrinterLink& Link;
    bool Active;
    WideString What, Printer, Connection;
    TPrinterWaitStatus* Outer;
};

// The security button: logs out when somebody is logged in ("LOGOUT <level>",
// the level cleared before sending), otherwise opens the login window. Only
// for printers of the Zelt family.
void SecurityLoginLogout();
// The login window; a login the printer took is said in the status bar
// (printer, user and access level).
void LoginDialog();

// "Printer parameters" (tool button "Parameters", menu "Printer parameters"):
// the parameters window of the current printer, shown modally; the active
// label is repainted before and after.
void PrinterParametersDialog();
// The parameters window of the favourite `name`: it becomes the current
// printer (SelectPrinter) and the window opens as "Printer parameters" opens
// it. An empty name does nothing. For the network monitor's printer tiles.
void OpenPrinterParameters(const WideString& name);

// Message boxes and the favourites dialog for the printer link, on the
// windows of the program; the main window installs it into the link.
class TWindowLinkMessages : public TLinkMessages {
public:
    void ShowMessage(const WideString& text) override;
    void ShowMessageBox(const WideString& text, const WideString& caption) override;
    // The network monitor's log page.
    void AddMonitorLogLine(const WideString& line) override;
    void RepaintActiveLabel() override;
    void OpenFavourites() override;
};

// The communications window ("Communications setup", FormCommunications),
// made when first needed: it holds the connection of the current printer.
TFormCommunications* CommunicationsWindow();
// The favourites window ("Printers", FormFavourites), made when first
// needed, with the communications window it edits a favourite in.
TFormFavourites* FavouritesWindow();
// The connection the printer link reads (PrinterLink.Controls): the
// communications window's controls, the window made when first read.
TCommunicationsControls* CommunicationsControls();

// Creates the parameters, communications, favourites and login windows (those
// not made yet) with `owner` and points the printer link at the communications
// window's controls.
void CreatePrinterWindows(TComponent* owner);

// What the main window calls once at start-up: the communications and
// favourites windows made with `owner` when first needed (the parameters and
// login windows with the application, when first shown), the link reading
// the communications window's controls, its messages shown in message boxes, its count-down and
// progress on `display` (the main window's _GaugeNum1 and progress bar), and
// `host` for the status bar, tool buttons and active label. Then, on its
// first show, FavouriteList.LoadFavourites(); its handlers call
// FavouritesDialog (ToolButtonSerialParametersClick), PrintActiveLabel
// (ToolButtonPrintClick), PrintActiveLabelToSystemPrinter
// (Printtowindowsprinter1Click), SecurityLoginLogout (ToolButtonSecurityClick)
// and SelectPrinter (a label naming its printer, the settings file, the
// network monitor).
void InstallPrinterCommands(TComponent* owner, TPrinterCommandHost* host, TLinkDisplay* display);
