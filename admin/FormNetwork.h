#pragma once
// TFormNetwork: the network monitor. Up to 32 printer tiles on a background
// picture; while the monitor runs, every tile's printer is polled each time
// the chosen number of minutes has passed, the tiles show what the printers
// answered, every exchange goes to the log, and problems can be reported by
// one e-mail per poll cycle. The layout and the notification settings live in
// "Network.ini"; the mail password in the desktop's secret store.
#include "admin/MailPasswordStore.h"
#include "admin/NetworkMonitor.h"
#include "platform/rtl/Types.h"
#include "widgets/controls/UniForms.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

class QTimer;
class TUniPageControl;
class TUniTabSheet;
class TUniPanel;
class TUniScrollBox;
class TUniImage;
class TUniMemo;
class TUniRadioGroup;
class TUniCheckBox;
class TUniLabeledEdit;
class TUniLabel;
class TUniStatusBar;
class TUniButton;
class TUniToolButton;
class TUniOpenDialog;
class TImageList;
class TGaugeClock;
class TSmtpClient;
class TFrameNetworkPrinter;

class TFormNetwork : public TUniForm {
    Q_OBJECT
public:
    explicit TFormNetwork(TComponent* AOwner);
    ~TFormNetwork() override;

    TUniPageControl* PageControlNetwork = nullptr;
    TUniTabSheet* _TabSheet1 = nullptr;
    TUniTabSheet* _TabSheet2 = nullptr;
    // The background page scrolls to every tile.
    TUniScrollBox* _ScrollBoxNetwork = nullptr;
    TUniPanel* _Panel1 = nullptr;
    TUniImage* _ImageNetworkBackground = nullptr;
    TUniMemo* _Memo1 = nullptr;
    TUniMemo* _MemoEmail = nullptr;
    TUniRadioGroup* _RadioGroupUpdateTime = nullptr;
    TUniCheckBox* CheckBoxSendEmail = nullptr;
    TUniLabeledEdit* LabeledEditEmail = nullptr;
    TUniLabeledEdit* LabeledEditHost = nullptr;
    TUniLabeledEdit* LabeledEditUsername = nullptr;
    TUniLabeledEdit* LabeledEditPassword = nullptr;
    TUniLabel* LabelPasswordStore = nullptr;
    TUniCheckBox* CheckBoxClearLogin = nullptr;
    TUniButton* ButtonTestEmail = nullptr;
    TUniCheckBox* CheckBoxError = nullptr;
    TUniCheckBox* CheckBoxLowFoil = nullptr;
    TUniCheckBox* CheckBoxOffline = nullptr;
    TUniToolButton* ToolButtonConnect = nullptr;
    TUniToolButton* ToolButtonDisconnect = nullptr;
    TUniToolButton* ToolButtonOpenNetwork = nullptr;
    TUniToolButton* ToolButtonSaveNetwork = nullptr;
    TUniToolButton* ToolButtonAddPrinter = nullptr;
    TUniToolButton* ToolButtonDeletePrinter = nullptr;
    TUniToolButton* ToolButtonNewBackgroundImage = nullptr;
    TUniToolButton* ToolButtonOrganisePrinters = nullptr;
    TGaugeClock* _GaugeClock1 = nullptr;
    TUniOpenDialog* _OpenPictureDialog1 = nullptr;
    // The printer pictures of the tiles (by printer kind) and their LED pictures.
    TImageList* _ImageListNetwork = nullptr;
    TImageList* _ImageListLEDs = nullptr;
    TSmtpClient* _SmtpClient = nullptr;
    // What the window last saved where.
    TUniStatusBar* _StatusBarNetwork = nullptr;

    // Slot i holds the tile made for slot i, or none.
    std::array<TFrameNetworkPrinter*, MaxPrinterTiles> PrinterTiles{};
    int PrinterTileCount = 0;
    // The tile last pressed on its title, or none.
    TFrameNetworkPrinter* SelectedTile = nullptr;
    WideString BackgroundImagePath;
    // The mail password, kept out of every file.
    TMailPasswordStore PasswordStore;
    // How long a minute of the update time lasts, in milliseconds: 60000,
    // unless the environment's VARNIMO_MONITOR_MINUTE_MS shortens it (for
    // tests of the running monitor).
    uint64_t MinuteMs;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void ToolButtonConnectClick(TObject* Sender);
    void ToolButtonDisconnectClick(TObject* Sender);
    void _GaugeClock1MinutesChanged(TObject* Sender, WORD Minutes);
    void ToolButtonOpenNetworkClick(TObject* Sender);
    void ToolButtonSaveNetworkClick(TObject* Sender);
    void ToolButtonAddPrinterClick(TObject* Sender);
    void ToolButtonDeletePrinterClick(TObject* Sender);
    void ToolButtonOrganisePrintersClick(TObject* Sender);
    void ToolButtonNewBackgroundImageClick(TObject* Sender);
    void _ImageNetworkBackgroundClick(TObject* Sender);
    void _ImageNetworkBackgroundDblClick(TObject* Sender);
    void ButtonTestEmailClick(TObject* Sender);

    // Makes a tile in the first free slot at (x, y) watching `favourite`;
    // none (after a message) when all 32 slots are taken.
    TFrameNetworkPrinter* AddPrinterTile(int x, int y, const WideString& favourite);
    // One poll cycle over every tile with a favourite, while the monitor runs.
    void PollPrinters();
    // Sends one e-mail with `text` as its body; the log says how it went.
    void SendWarningEmail(const WideString& text);
    // Asks for a picture and shows it behind the tiles.
    void LoadBackgroundImage();
    // Shows the picture file `path` behind the tiles; false (after a log
    // line) when it cannot be read.
    bool ShowBackgroundImage(const WideString& path);

    // The monitor runs while its Start button is disabled.
    bool MonitorRunning() const;
    // True while a poll cycle or an e-mail is under way.
    bool Busy() const { return Polling || Mailing; }
    // Adds one line to the log: to its file at once, to the log page within
    // LogPageBatchMs while the page shows, else as the page is next shown.
    void AddLogLine(const WideString& line);
    // Puts the lines that waited for the log page on it now: for anyone who
    // reads the page, and as the monitor stops.
    void ShowWaitingLogLines();
    // Makes `tile` the selected one (none: no tile); titles show it.
    void SelectTile(TFrameNetworkPrinter* tile);
    // Makes the background as large as the page and every tile.
    void FitBackgroundToTiles();
    // The largest the background (the page the tiles lie on) gets: the
    // screen, or the background picture where that is larger.
    void LargestBackground(int& width, int& height) const;
    // The layout or the settings changed since they were loaded or saved.
    void MarkModified();
    bool Modified = false;
    // The tiles and settings as "Network.ini" keeps them.
    TNetworkSetup CurrentSettings() const;
    // The set-up differs from the one last loaded from or saved to
    // "Network.ini" (at first, from a window that read none): the next start
    // would not have it.
    bool SetupUnsaved() const;
    // Writes the set-up to "Network.ini" (the password to the secret
    // store); false, after saying so, when the file was not written.
    bool SaveSetup();
    // Before the window closes or the program ends: a set-up not saved is
    // asked about, Yes saving it, No leaving the file as it is. False when
    // the user cancels, or the save asked for failed.
    bool SetupMayGo();
    // Where the last log was saved (empty before the first).
    std::string LastLogPath;
    // Why the last e-mail was not sent; empty when it was.
    AnsiString LastMailError;
    // The printers the cycle's e-mail names, with their connections.
    std::vector<TMailPrinter> MailPrinters;

private:
    void PollTile(TFrameNetworkPrinter* tile);
    void ShowLogLine(const WideString& line);
    bool LogPageShown() const;
    // A problem of `printer` for the cycle's e-mail, reached at `connection`.
    void AddEmailLine(const WideString& printer, const AnsiString& connection, TPrinterProblem problem,
                      const WideString& why = {});
    void SetRunningButtons(bool running);
    // Starts the clock from zero; the next poll is an update time later.
    void RestartClock();
    uint64_t IntervalMs() const;
    uint64_t SinceClockStart() const;
    // After a cycle that outlasted the update time the next interval starts
    // at its end, so no second cycle follows straight on.
    void AfterCycle();
    void ApplySettings(const TNetworkSetup& setup);
    // What the window shows now is what "Network.ini" holds.
    void SetupKept();
    AnsiString MailAccountKey() const;
    // The mail password: the edit's, else one kept for the account; with
    // `mayAsk` the user is asked once per run where no secret store answers.
    AnsiString MailPassword(bool mayAsk);
    void ShowPasswordStoreState();
    void SaveLog();

    // The whole log, written as it grows.
    TMonitorLogFile LogFile;
    // Lines for the log page: laying each out as it comes would cost every
    // exchange of a poll. No more than the page keeps.
    std::deque<WideString> WaitingLogLines;
    // Tells when the log page shows.
    std::unique_ptr<QObject> LogPageWatch;
    // Started by the first line that waits for a page in view.
    std::unique_ptr<QTimer> LogPageBatch;
    // The set-up as it was last loaded or saved, and the password with it.
    TNetworkSetup KeptSetup;
    AnsiString KeptPassword;
    bool Polling = false;
    bool Mailing = false;
    bool Loading = false;
    uint64_t ClockStart = 0;
};

extern TFormNetwork* FormNetwork;

// The main window's "Network" button: the monitor, shown modally; then the
// main window's own selected printer is made current again (the poll changes
// the current printer) and the active label repainted.
void ShowNetworkMonitor();
