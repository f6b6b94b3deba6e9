#pragma once
// What the network monitor computes without a window: the poll's command and
// the values taken from a printer's reply, the lines of its log and of its
// warning e-mail, the checks of the mail settings, "Network.ini" and the log
// files it leaves in the data folder's "log" folder.
#include "localisation/MessageNumbers.h"
#include "platform/rtl/Types.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class TCustomSmtpClient;

// The monitor watches this many printers at most.
constexpr int MaxPrinterTiles = 32;

// One poll of one printer: seven reads, each line ending in CR LF.
extern const char* const NetworkPollBatch;

// The values of a poll reply. A value the reply lacks, or that is no whole
// decimal number where one belongs, is unknown (empty) and `Unknown` says
// why, each a whole sentence for the log; the other values are still taken.
struct TPollValues {
    AnsiString PrinterType, PrintCount, LabelTitle;
    std::optional<int> LedStatus;
    std::optional<int> FoilLength, FoilLeft, LowFoilLength;
    // Foil left in percent of a full roll (truncated toward zero); unknown
    // when either figure is, or when the roll's length is not above 0.
    std::optional<int> FoilPercent;
    std::vector<WideString> Unknown;

    // Bit 1 (value 2) of the LED status: the printer has an error.
    bool HasError() const { return LedStatus && (*LedStatus & 2) != 0; }
    // Less foil left than the printer's warning length.
    bool LowOnFoil() const { return FoilLeft && LowFoilLength && *FoilLeft < *LowFoilLength; }
};
TPollValues ReadPollReply(const AnsiString& reply);

// The printer picture of a favourite's printer type: 0 for a type holding
// "64e", 1 for one holding "28e" ("Zelt 128e" too), 2 for any other; the
// first that matches, with regard to case.
int PrinterPictureOf(const AnsiString& printerType);

// Where a tile dragged to (left, top) stays so that it is inside a background
// of the given size: not above or left of it, not beyond its bottom or right
// edge (a tile larger than the background keeps to its top left).
struct TTilePlace {
    int Left = 0, Top = 0;
};
TTilePlace KeepTileInside(int left, int top, int width, int height, int panelWidth, int panelHeight);

// The monitor's log lines. Date and time come in the locale's short date and
// long time form.
AnsiString MonitorTimeStamp(TDateTime when);
// "<date time> - <text>": the monitor's own events.
WideString MonitorLogLine(TDateTime when, const WideString& text);
// "<date time> [<printer>] - <text>": an event of one printer, as the link
// writes its own. The favourite's name is shown as ShownText shows it.
WideString PrinterLogLine(TDateTime when, const WideString& printer, const WideString& text);
// "<date time> [<printer>] - (<reply>)": a printer's answer, its lines kept
// as a box keeps them (ShownText): a printer that answers megabytes costs
// the log no more than a dozen lines, and what it sends to a terminal or
// holds as a secret reaches neither the page nor the file.
WideString PollReplyLogLine(TDateTime when, const WideString& printer, const AnsiString& reply);

// The log page shows at most this many lines; the whole log is in its file.
constexpr int MaxShownLogLines = 2000;
// A log page in view takes the lines logged meanwhile at most this often.
constexpr int LogPageBatchMs = 250;

// "Maximum printers = 32": the message's own words, " = " and the number.
WideString MaximumPrintersText(int count);
// Why a mail was not sent, for the user: the server's reply code in front of
// its text is left out ("535 Authentication failed" is "Authentication failed").
// `error` is UTF-8, as the mail client keeps its errors (net/MailTexts.h); the
// server's words are shown as ShownText shows them.
WideString MailFailureText(const AnsiString& error);

// The problems a poll reports by e-mail, by their entries of the message table.
enum class TPrinterProblem {
    Error = TextPrinterHasError,
    LowFoil = TextPrinterLowOnFoil,
    Offline = TextPrinterDidNotRespond
};
// "<printer> - <problem>": one line of a warning e-mail. A printer that could
// not be asked is named with the link's reason (`why`, "The attempt to
// connect was rejected"), the one the program gives everywhere else, when
// it is another than that it did not respond.
WideString ProblemLine(const WideString& printer, TPrinterProblem problem, const WideString& why = {});
// A printer a warning e-mail names, and its connection as the status bar
// shows it ("IP 10.0.0.5 :1024", "COM 1:9600,N,8,1").
struct TMailPrinter {
    WideString Name;
    AnsiString Connection;
};
// The body of a cycle's warning e-mail: the time of the check, the problem
// lines as the cycle collected them (one line per printer and problem), and
// the address of each printer they name, in the order first named.
WideString WarningMailBody(TDateTime checked, const WideString& problemLines,
                           const std::vector<TMailPrinter>& printers);

// The mail server of the "Host" edit: a name or address, optionally followed
// by ":" and a port (25 when none is given). False for a port that is no
// number from 1 to 65535 or an empty name.
bool ParseMailHost(const AnsiString& text, AnsiString& host, AnsiString& port);

// What the warning e-mails go out with. Subject and body are UTF-8, and the
// mail says so.
struct TWarningMail {
    AnsiString Recipient, Host, Username, Password;
    AnsiString Subject;
    std::vector<AnsiString> Body;
    // Log in even when the server offers no encryption.
    bool AllowCleartextLogin = false;
};
// Why the settings cannot send: no recipient, more than one, a recipient
// that is no address, a field holding a line break or another control
// character, a host that does not parse. Empty when they can.
WideString WarningMailProblem(const TWarningMail& mail);
// The fixed sender of every warning e-mail.
extern const char* const WarningMailSender;
// The charset of their subject and body.
extern const char* const WarningMailCharSet;
// Sends the mail through `client`: Open, Mail and Quit, letting the user
// interface run while each request is under way (each bounded by the
// client's reply time-out). Empty on success, else what went wrong (UTF-8,
// for MailFailureText). The
// client's STARTTLS, certificate check and refusal of a login in clear text
// apply.
AnsiString SendWarningMail(TCustomSmtpClient& client, const TWarningMail& mail);

// "Network.ini": the monitor's layout and notification settings, each value
// as the file holds it (read with a 200-character buffer). The file is the
// program's own, written in UTF-8: favourite names, the picture's path and
// the mail settings read back with their letters whatever the code page of a
// later run (a file written before in 8-bit text is made UTF-8 at the start,
// from the page of the run that wrote it).
struct TNetworkTileSetup {
    int X = 0, Y = 0;
    WideString Favourite;

    bool operator==(const TNetworkTileSetup&) const = default;
};
struct TNetworkSetup {
    // The tiles of the slots whose "Allocated" is "TRUE", in slot order.
    std::vector<TNetworkTileSetup> Tiles;
    WideString BackgroundImage;
    // The text of the update-time item ("1" ... "60").
    AnsiString UpdateTime;
    AnsiString Width, Height, Left, Top;
    WideString Email, Host, Username;
    // Only an older program wrote it (the secret store keeps it now).
    AnsiString Password;
    bool Send = false, Error = false, LowFoil = false, Offline = false;
    // Values that could not be taken as they stand (a position that is no
    // number), for the log.
    std::vector<WideString> Problems;
};
// The same set-up as a user keeps it: the same tiles in the same places
// watching the same printers, and the same background, update time, mail
// recipient, server, user name and conditions. The window's size and place,
// which saving keeps too, do not count; nor does what a read of the file
// found wanting.
bool SameSetup(const TNetworkSetup& a, const TNetworkSetup& b);
// The file, next to the program.
extern const char* const NetworkIniFile;
bool NetworkSetupExists(const AnsiString& file = NetworkIniFile);
TNetworkSetup ReadNetworkSetup(const AnsiString& file = NetworkIniFile);
// Writes every key: slot sections first ("Allocated" alone for an empty
// slot), then "Background", "Network", "Screen" (width and height only),
// "Warning". The password is never written: its key is left empty. False
// when a value could not be written.
bool WriteNetworkSetup(const std::array<std::optional<TNetworkTileSetup>, MaxPrinterTiles>& tiles,
                       const TNetworkSetup& settings, const AnsiString& file = NetworkIniFile);
// Empties the password key of an existing file (a password an older program
// wrote there). False when the file holds one still.
bool ClearNetworkSetupPassword(const AnsiString& file = NetworkIniFile);

// A window's place and size read from "Network.ini", kept within a screen
// of the given size: no wider or higher than the screen, no smaller than
// `minimum`, and wholly on it. An empty or unreadable value keeps `current`.
struct TWindowPlace {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};
TWindowPlace PlaceWithinScreen(const TNetworkSetup& setup, const TWindowPlace& current, int screenWidth,
                               int screenHeight, int minimumWidth, int minimumHeight);

// The monitor's log as it grows: every line goes to a file in the data
// folder's "log" folder at once, so the whole log is there whatever the log
// page shows. Finish gives the file its name by the time it is finished,
// "dd-mm-yyyy (hh-nn-ss)monitor.txt" (" 2", " 3" ... when taken), so that no
// log is ever overwritten. UTF-8, CR LF line ends.
class TMonitorLogFile {
public:
    TMonitorLogFile() = default;
    TMonitorLogFile(const TMonitorLogFile&) = delete;
    TMonitorLogFile& operator=(const TMonitorLogFile&) = delete;
    ~TMonitorLogFile();
    // Adds a line (its own line breaks become CR LF); the file is made with
    // the first. False, with `problem` set once, when it cannot be written.
    bool Append(const WideString& line, WideString& problem);
    // Names the log by `when` and starts a new one with the next line. The
    // path, or empty with `problem` set; empty without a problem when no line
    // was added since the last one was finished.
    std::string Finish(TDateTime when, WideString& problem);
    bool Open() const { return Descriptor >= 0; }

private:
    int Descriptor = -1;
    std::string Path;
    bool Failed = false;
};

// Saves the monitor's log as a new file in the data folder's "log" folder
// (made when missing), named by `when` as "dd-mm-yyyy (hh-nn-ss)monitor.txt";
// a name already taken gets " 2", " 3" ... before ".txt", so no log is ever
// overwritten. The text is written as UTF-8 with CR LF line ends. Returns the
// path, or an empty one with `problem` set.
std::string SaveMonitorLog(const WideString& text, TDateTime when, WideString& problem);
