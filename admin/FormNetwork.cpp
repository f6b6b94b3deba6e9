#include "admin/FormNetwork.h"

#include "admin/FrameNetworkPrinter.h"
#include "admin/PictureFiles.h"
#include "admin/PrinterCommands.h"
#include "gauges/GaugeClock.h"
#include "gauges/RegisterGauges.h"
#include "label/LabelFormBase.h"
#include "label/MainWindowServices.h"
#include "link/PrinterLink.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/WindowOnDemand.h"
#include "net/MailTexts.h"
#include "net/NetClasses.h"
#include "net/SmtpMailClient.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/InputHold.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/graphics/Graphic.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/graphics/SvgImage.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/Clock.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/Restore.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/CloseOnEscape.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniTabControl.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniOpenDialog.h"
#include "widgets/dialogs/UniStdActns.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

TFormNetwork* FormNetwork = nullptr;

namespace {

constexpr const char* NetworkCaption = "Brellam Network";
constexpr uint64_t RealMinuteMs = 60000;
constexpr const char* MinuteVariable = "VARNIMO_MONITOR_MINUTE_MS";
// The update time when no item is chosen: the layout's default.
constexpr int DefaultUpdateMinutes = 5;
// Where "Add printer" puts a new tile: around the middle of the background.
constexpr int AddSpread = 100;
// "Arrange printer positions": the margin and the gap between tiles.
constexpr int ArrangeMargin = 4;
constexpr int ArrangeGap = 1;
// The smallest the window is made from "Network.ini": its tool bar and a tile.
constexpr int MinimumMonitorWidth = 400;
constexpr int MinimumMonitorHeight = 300;

const char* const PrinterPictures[] = {":/icons/network-printer-64e.svg", ":/icons/network-printer-28e.svg",
                                       ":/icons/network-printer-other.svg"};
// In the order of TFrameNetworkPrinter::TLed.
const char* const LedPictures[] = {":/icons/network-led-good.svg", ":/icons/network-led-error.svg",
                                   ":/icons/network-led-no-contact.svg", ":/icons/network-led-unknown.svg"};

TComponent* WithNetworkClasses(TComponent* owner)
{
    // The layout places the mail client, the clock and the picture dialog.
    RegisterNetClasses();
    RegisterGaugeClasses();
    RegisterUniDialogs();
    return owner;
}

uint64_t MonitorMinuteMs()
{
    const char* text = std::getenv(MinuteVariable);
    int value = 0;
    if (!text || !TryStrToInt(text, value) || value < 100 || uint64_t(value) > RealMinuteMs)
        return RealMinuteMs;
    return uint64_t(value);
}

// Draws the SVG pictures into the list at its size, from the vector.
void AddSvgPictures(TImageList* list, const char* const* files, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        list->AddImage(
            SvgImage(files[i], list->GetWidth(), list->GetHeight()).convertToFormat(QImage::Format_ARGB32));
}

AnsiString EditText(TUniLabeledEdit* edit)
{
    return WideToAnsi(edit->GetText());
}

// The lines of a wide text as mail text (UTF-8), CR LF, LF or CR ending each.
std::vector<AnsiString> MailLinesOf(const WideString& text)
{
    std::vector<AnsiString> lines;
    WideString line;
    for (size_t i = 0; i < text.size(); ++i) {
        const WideChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            line += c;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines.push_back(WideToMailText(line));
        line.clear();
    }
    if (!line.empty())
        lines.push_back(WideToMailText(line));
    return lines;
}

// Runs its action each time a widget it watches is shown.
class TShowWatch : public QObject {
public:
    explicit TShowWatch(std::function<void()> shown) : Shown(std::move(shown)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            Shown();
        return false;
    }

private:
    std::function<void()> Shown;
};

} // namespace

TFormNetwork::TFormNetwork(TComponent* AOwner)
    : TUniForm(WithNetworkClasses(AOwner), "FormNetwork"), MinuteMs(MonitorMinuteMs())
{
    Bind(PageControlNetwork, "PageControlNetwork");
    Bind(_TabSheet1, "_TabSheet1");
    Bind(_TabSheet2, "_TabSheet2");
    Bind(_ScrollBoxNetwork, "_ScrollBoxNetwork");
    Bind(_Panel1, "_Panel1");
    Bind(_ImageNetworkBackground, "_ImageNetworkBackground");
    Bind(_Memo1, "_Memo1");
    Bind(_MemoEmail, "_MemoEmail");
    Bind(_RadioGroupUpdateTime, "_RadioGroupUpdateTime");
    Bind(CheckBoxSendEmail, "CheckBoxSendEmail");
    Bind(LabeledEditEmail, "LabeledEditEmail");
    Bind(LabeledEditHost, "LabeledEditHost");
    Bind(LabeledEditUsername, "LabeledEditUsername");
    Bind(LabeledEditPassword, "LabeledEditPassword");
    Bind(LabelPasswordStore, "LabelPasswordStore");
    Bind(CheckBoxClearLogin, "CheckBoxClearLogin");
    Bind(ButtonTestEmail, "ButtonTestEmail");
    Bind(CheckBoxError, "CheckBoxError");
    Bind(CheckBoxLowFoil, "CheckBoxLowFoil");
    Bind(CheckBoxOffline, "CheckBoxOffline");
    Bind(ToolButtonConnect, "ToolButtonConnect");
    Bind(ToolButtonDisconnect, "ToolButtonDisconnect");
    Bind(ToolButtonOpenNetwork, "ToolButtonOpenNetwork");
    Bind(ToolButtonSaveNetwork, "ToolButtonSaveNetwork");
    Bind(ToolButtonAddPrinter, "ToolButtonAddPrinter");
    Bind(ToolButtonDeletePrinter, "ToolButtonDeletePrinter");
    Bind(ToolButtonNewBackgroundImage, "ToolButtonNewBackgroundImage");
    Bind(ToolButtonOrganisePrinters, "ToolButtonOrganisePrinters");
    Bind(_GaugeClock1, "_GaugeClock1");
    Bind(_OpenPictureDialog1, "_OpenPictureDialog1");
    Bind(_ImageListNetwork, "_ImageListNetwork");
    Bind(_ImageListLEDs, "_ImageListLEDs");
    Bind(_SmtpClient, "_SmtpClient");
    Bind(_StatusBarNetwork, "_StatusBarNetwork");

    OnShow = [this](TObject* s) { FormShow(s); };
    OnHide = [this](TObject* s) { FormHide(s); };
    OnCloseQuery = [this](TObject*, bool& canClose) { canClose = SetupMayGo(); };
    ToolButtonConnect->OnClick = [this](TObject* s) { ToolButtonConnectClick(s); };
    ToolButtonDisconnect->OnClick = [this](TObject* s) { ToolButtonDisconnectClick(s); };
    ToolButtonOpenNetwork->OnClick = [this](TObject* s) { ToolButtonOpenNetworkClick(s); };
    ToolButtonSaveNetwork->OnClick = [this](TObject* s) { ToolButtonSaveNetworkClick(s); };
    ToolButtonAddPrinter->OnClick = [this](TObject* s) { ToolButtonAddPrinterClick(s); };
    ToolButtonDeletePrinter->OnClick = [this](TObject* s) { ToolButtonDeletePrinterClick(s); };
    ToolButtonOrganisePrinters->OnClick = [this](TObject* s) { ToolButtonOrganisePrintersClick(s); };
    ToolButtonNewBackgroundImage->OnClick = [this](TObject* s) { ToolButtonNewBackgroundImageClick(s); };
    _ImageNetworkBackground->OnClick = [this](TObject* s) { _ImageNetworkBackgroundClick(s); };
    _ImageNetworkBackground->OnDblClick = [this](TObject* s) { _ImageNetworkBackgroundDblClick(s); };
    ButtonTestEmail->OnClick = [this](TObject* s) { ButtonTestEmailClick(s); };
    _GaugeClock1->OnMinutesChanged = [this](TObject* s, WORD minutes) {
        _GaugeClock1MinutesChanged(s, minutes);
    };
    // Minutes shortened for a test pass within a minute: the clock's seconds ask too.
    if (MinuteMs != RealMinuteMs)
        _GaugeClock1->OnSecondsChanged = [this](TObject* s, WORD) {
            _GaugeClock1MinutesChanged(s, WORD(_GaugeClock1->GetMinutes()));
        };
    // A changed setting is kept when the window is shown again.
    for (TUniCheckBox* box : {CheckBoxSendEmail, CheckBoxError, CheckBoxLowFoil, CheckBoxOffline})
        box->OnClick = [this](TObject*) { MarkModified(); };
    for (TUniLabeledEdit* edit :
         {LabeledEditEmail, LabeledEditHost, LabeledEditUsername, LabeledEditPassword})
        edit->OnChange = [this](TObject*) { MarkModified(); };
    _RadioGroupUpdateTime->OnClick = [this](TObject*) { MarkModified(); };
    _ScrollBoxNetwork->OnResize = [this](TObject*) { FitBackgroundToTiles(); };
    LogPageBatch = std::make_unique<QTimer>();
    LogPageBatch->setSingleShot(true);
    LogPageBatch->setInterval(LogPageBatchMs);
    QObject::connect(LogPageBatch.get(), &QTimer::timeout, [this] {
        // A page hidden meanwhile takes them as it is shown again.
        if (LogPageShown())
            ShowWaitingLogLines();
    });
    // Escape closes the monitor (a poll under way stops with it).
    CloseOnEscape(this);
    FormCreate(this);
}

TFormNetwork::~TFormNetwork()
{
    // Hiding while the window goes saves no log and stops nothing.
    OnShow = nullptr;
    OnHide = nullptr;
    OnCloseQuery = nullptr;
    TFrameNetworkPrinter::EndDrag();
    // The tiles go while the window they tell about is still whole.
    SelectedTile = nullptr;
    for (TFrameNetworkPrinter*& tile : PrinterTiles) {
        delete tile;
        tile = nullptr;
    }
    if (FormNetwork == this)
        FormNetwork = nullptr;
}

void TFormNetwork::FormCreate(TObject*)
{
    SetCaption(AnsiToWide(NetworkCaption));
    SetVisible(false);
    PageControlNetwork->SetActivePage(_TabSheet1);
    // The page shows the latest lines; the whole log goes to its file.
    _Memo1->SetMaxLines(MaxShownLogLines);
    ShowPasswordStoreState();
    // Until a file is read, the set-up to keep is the empty one.
    SetupKept();
}

bool TFormNetwork::MonitorRunning() const
{
    return !ToolButtonConnect->GetEnabled();
}

void TFormNetwork::AddLogLine(const WideString& line)
{
    ShowLogLine(line);
    WideString problem;
    if (!LogFile.Append(line, problem) && !problem.empty())
        ShowLogLine(MonitorLogLine(Now(), problem));
}

void TFormNetwork::ShowLogLine(const WideString& line)
{
    QWidget* page = WidgetOf(_Memo1->Handle());
    if (page) {
        if (!LogPageWatch)
            LogPageWatch = std::make_unique<TShowWatch>([this] { ShowWaitingLogLines(); });
        // With every line: the page may have a new window since the last.
        page->installEventFilter(LogPageWatch.get());
    }
    // Each takes a line of the page at least, and the page keeps its own
    // bound: no more need wait than it shows.
    WaitingLogLines.push_back(line);
    if (WaitingLogLines.size() > size_t(MaxShownLogLines))
        WaitingLogLines.pop_front();
    // A page in view takes its lines a few times a second, in one edit: a
    // poll logs every exchange, and each edit repaints the page.
    if (LogPageShown() && !LogPageBatch->isActive())
        LogPageBatch->start();
}

bool TFormNetwork::LogPageShown() const
{
    const QWidget* page = WidgetOf(_Memo1->Handle());
    return page && page->isVisible();
}

void TFormNetwork::ShowWaitingLogLines()
{
    LogPageBatch->stop();
    if (WaitingLogLines.empty())
        return;
    // One edit for all of them: the page lays out only what it shows.
    WideString text;
    for (const WideString& line : WaitingLogLines) {
        if (&line != &WaitingLogLines.front())
            text += u"\r\n";
        text += line;
    }
    WaitingLogLines.clear();
    _Memo1->AppendLine(text);
}

void TFormNetwork::AddEmailLine(const WideString& printer, const AnsiString& connection,
                                TPrinterProblem problem, const WideString& why)
{
    _MemoEmail->GetLines()->Add(ProblemLine(printer, problem, why));
    MailPrinters.push_back({printer, connection});
}

void TFormNetwork::MarkModified()
{
    if (!Loading)
        Modified = true;
}

// ---------------------------------------------------------------- showing

void TFormNetwork::FormShow(TObject*)
{
    // Stop, the tabs and the log stay in reach while a printer is asked: the
    // poll's handlers expect a click in the middle of an exchange.
    TInputHold::LetInputThrough(this);
    // Drawn when first needed, not while the program starts.
    if (_ImageListNetwork->Count() == 0) {
        AddSvgPictures(_ImageListNetwork, PrinterPictures, std::size(PrinterPictures));
        AddSvgPictures(_ImageListLEDs, LedPictures, std::size(LedPictures));
    }
    _Memo1->GetLines()->Clear();
    _StatusBarNetwork->SetSimpleText(WideString());
    LogPageBatch->stop();
    WaitingLogLines.clear();
    if (SetupUnsaved())
        AddLogLine(MonitorLogLine(Now(), MessageText(TextNetworkSetupKept)));
    else
        ToolButtonOpenNetworkClick(this);
    ShowPasswordStoreState();
}

void TFormNetwork::FormHide(TObject*)
{
    TFrameNetworkPrinter::EndDrag();
    ToolButtonDisconnectClick(this);
    ShowWaitingLogLines();
    SaveLog();
}

void TFormNetwork::SaveLog()
{
    WideString problem;
    const std::string path = LogFile.Finish(Now(), problem);
    if (!path.empty())
        LastLogPath = path;
    if (!problem.empty())
        LabelShowMessage(problem);
}

// ---------------------------------------------------------------- running

void TFormNetwork::SetRunningButtons(bool running)
{
    for (TUniToolButton* button : {ToolButtonConnect, ToolButtonAddPrinter, ToolButtonDeletePrinter,
                                   ToolButtonOpenNetwork, ToolButtonSaveNetwork})
        button->SetEnabled(!running);
    ToolButtonDisconnect->SetEnabled(running);
}

void TFormNetwork::RestartClock()
{
    _GaugeClock1->SetActive(false);
    _GaugeClock1->SetActive(true);
    ClockStart = GetTickCount64();
}

uint64_t TFormNetwork::SinceClockStart() const
{
    return GetTickCount64() - ClockStart;
}

uint64_t TFormNetwork::IntervalMs() const
{
    int minutes = DefaultUpdateMinutes;
    const int item = _RadioGroupUpdateTime->GetItemIndex();
    if (item >= 0 && item < _RadioGroupUpdateTime->GetItems()->GetCount())
        minutes = StrToIntDef(WideToAnsi(_RadioGroupUpdateTime->GetItems()->Get(item)), DefaultUpdateMinutes);
    return uint64_t(std::max(minutes, 1)) * MinuteMs;
}

void TFormNetwork::AfterCycle()
{
    if (MonitorRunning() && SinceClockStart() >= IntervalMs())
        RestartClock();
}

void TFormNetwork::ToolButtonConnectClick(TObject*)
{
    if (MonitorRunning() || Busy())
        return;
    // The user is here now; the polls that follow ask nobody.
    if (CheckBoxSendEmail->IsChecked())
        MailPassword(true);
    _GaugeClock1->SetSeconds(0);
    _GaugeClock1->SetMinutes(0);
    _GaugeClock1->SetHours(0);
    RestartClock();
    _GaugeClock1->SetVisible(true);
    SetRunningButtons(true);
    AddLogLine(MonitorLogLine(Now(), MessageTexts[TextMonitorStarted]));
    PollPrinters();
    AfterCycle();
}

void TFormNetwork::ToolButtonDisconnectClick(TObject*)
{
    // A monitor that is not running has nothing to stop: closing the window
    // after Stop logs the stop once.
    if (!MonitorRunning())
        return;
    // A poll under way ends with the exchange that waits now.
    if (Polling)
        PrinterLink.CancelExchange();
    _GaugeClock1->SetActive(false);
    _GaugeClock1->SetVisible(false);
    SetRunningButtons(false);
    AddLogLine(MonitorLogLine(Now(), MessageTexts[TextMonitorStopped]));
    // A page in view ends with the stop, not a moment after it.
    if (LogPageShown())
        ShowWaitingLogLines();
}

void TFormNetwork::_GaugeClock1MinutesChanged(TObject*, WORD)
{
    // A cycle still under way is never joined by a second one.
    if (!MonitorRunning() || Busy() || SinceClockStart() < IntervalMs())
        return;
    RestartClock();
    PollPrinters();
    AfterCycle();
}

void TFormNetwork::PollPrinters()
{
    if (Busy())
        return;
    TRestore<bool> polling(Polling, true);
    _MemoEmail->GetLines()->Clear();
    MailPrinters.clear();
    const TDateTime checked = Now();
    bool polled = false;
    for (int slot = 0; slot < MaxPrinterTiles; ++slot) {
        TFrameNetworkPrinter* tile = PrinterTiles[size_t(slot)];
        if (!tile || tile->FavouriteName.empty())
            continue;
        // Between two printers the window answers: "Stop monitor" pressed
        // meanwhile takes effect at the next printer.
        if (polled)
            Application->ProcessMessages();
        tile = PrinterTiles[size_t(slot)];
        if (!tile || tile->FavouriteName.empty() || !MonitorRunning())
            continue;
        PollTile(tile);
        polled = true;
    }
    if (_MemoEmail->GetLines()->GetCount() > 0)
        SendWarningEmail(WarningMailBody(checked, _MemoEmail->GetLines()->Text(), MailPrinters));
}

void TFormNetwork::PollTile(TFrameNetworkPrinter* tile)
{
    const WideString name = tile->FavouriteName;
    QPointer<TFrameNetworkPrinter> alive(tile);
    const bool mailing = CheckBoxSendEmail->IsChecked();
    {
        // The monitor never waits on a box: what choosing the printer would
        // say (a font of the computer's that is missing) goes to the log.
        TMessageBoxAnswerer previous = SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
            AddLogLine(PrinterLogLine(Now(), name, request.Text));
            if (request.Kind == TMessageBoxRequest::MessageBoxKind)
                return (request.Flags & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
            return request.Kind == TMessageBoxRequest::InputQueryKind ? int(mrCancel) : int(mrOk);
        });
        struct TPutBack {
            TMessageBoxAnswerer& Previous;
            ~TPutBack() { SetMessageBoxAnswerer(std::move(Previous)); }
        } putBack{previous};
        SelectPrinter(name);
    }
    const AnsiString connection = PrinterLink.Controls ? ConnectionText(*PrinterLink.Controls) : AnsiString();
    AnsiString reply;
    bool answered = false;
    // Why the printer could not be asked, as the link says it in the log
    // and in Print and Check: the mail gives the same reason.
    WideString why;
    try {
        // The tile's printer is the one the link checks for while it is asked.
        TRestore<WideString> current(CurrentFavourite, name);
        answered = PrinterLink.SendQuiet(NetworkPollBatch, reply, name);
        why = PrinterLink.LastError();
    } catch (const std::exception& error) {
        why = ShownText(AnsiString(error.what()));
        AddLogLine(PrinterLogLine(Now(), name, why));
        answered = false;
    }
    // Stopped while it waited: the printer was not heard, nor found wanting.
    if (!alive || !MonitorRunning())
        return;
    if (answered && reply.empty()) {
        why = MessageText(TextPrinterAnsweredNothing);
        AddLogLine(PrinterLogLine(Now(), name, why));
        answered = false;
    }
    if (!answered) {
        // Nothing of the last answer is shown as if it were current.
        tile->ShowNoContact();
        if (mailing && CheckBoxOffline->IsChecked())
            AddEmailLine(name, connection, TPrinterProblem::Offline, why);
        return;
    }
    const TPollValues values = ReadPollReply(reply);
    if (!values.LedStatus) {
        tile->ShowLed(TFrameNetworkPrinter::LedUnknown);
    } else if (values.HasError()) {
        tile->ShowLed(TFrameNetworkPrinter::LedError);
        if (mailing && CheckBoxError->IsChecked())
            AddEmailLine(name, connection, TPrinterProblem::Error);
    } else {
        tile->ShowLed(TFrameNetworkPrinter::LedGood);
    }
    tile->ShowFoil(values.FoilPercent);
    if (mailing && CheckBoxLowFoil->IsChecked() && values.LowOnFoil())
        AddEmailLine(name, connection, TPrinterProblem::LowFoil);
    tile->ShowReadings(values.PrinterType, values.PrintCount, values.LabelTitle);
    const TDateTime now = Now();
    AddLogLine(PollReplyLogLine(now, name, reply));
    for (const WideString& why : values.Unknown)
        AddLogLine(PrinterLogLine(now, name, why));
}

// ---------------------------------------------------------------- e-mail

AnsiString TFormNetwork::MailAccountKey() const
{
    return TMailPasswordStore::AccountKey(EditText(LabeledEditUsername), EditText(LabeledEditHost));
}

AnsiString TFormNetwork::MailPassword(bool mayAsk)
{
    const AnsiString typed = EditText(LabeledEditPassword);
    if (!typed.empty() || EditText(LabeledEditUsername).empty())
        return typed;
    const AnsiString key = MailAccountKey();
    std::optional<AnsiString> password = PasswordStore.Find(key);
    if (!password && mayAsk && !PasswordStore.StoreAnswers())
        password = PasswordStore.AskOnce(
            key,
            MessageText(TextAskMailPassword, {LabeledEditUsername->GetText(), LabeledEditHost->GetText()}));
    ShowPasswordStoreState();
    return password.value_or(AnsiString());
}

void TFormNetwork::ShowPasswordStoreState()
{
    LabelPasswordStore->SetCaption(
        MessageText(PasswordStore.StoreAnswers() ? TextPasswordInStore : TextPasswordForSession));
}

void TFormNetwork::SendWarningEmail(const WideString& text)
{
    if (Mailing) {
        AddLogLine(MonitorLogLine(Now(), MessageText(TextMailBusy)));
        return;
    }
    TRestore<bool> mailing(Mailing, true);
    TWarningMail mail;
    mail.Recipient = EditText(LabeledEditEmail);
    mail.Host = EditText(LabeledEditHost);
    mail.Username = EditText(LabeledEditUsername);
    mail.Password = MailPassword(false);
    // The chosen language's letters whole, whatever the session's code page.
    mail.Subject = WideToMailText(MessageTexts[TextNotificationSubject]);
    mail.Body = MailLinesOf(text);
    mail.AllowCleartextLogin = CheckBoxClearLogin->IsChecked();
    LastMailError = SendWarningMail(*_SmtpClient, mail);
    if (LastMailError.empty())
        AddLogLine(MonitorLogLine(Now(), MessageText(TextNotificationSentTo, {AnsiToWide(mail.Recipient)})));
    else
        AddLogLine(MonitorLogLine(Now(), MailFailureText(LastMailError)));
}

void TFormNetwork::ButtonTestEmailClick(TObject*)
{
    if (Busy())
        return;
    MailPassword(true);
    SendWarningEmail(MessageTexts[TextTestEmail]);
    // The user asked and waits for the answer: a refusal is said in full.
    if (!LastMailError.empty())
        LabelShowMessage(WideFormat(MessageTexts[TextTestMailNotSent], {MailFailureText(LastMailError)}));
}

// ---------------------------------------------------------------- tiles

void TFormNetwork::SelectTile(TFrameNetworkPrinter* tile)
{
    TFrameNetworkPrinter* previous = SelectedTile;
    SelectedTile = tile;
    if (tile)
        tile->ShowSelected(true);
    if (previous && previous != tile)
        previous->ShowSelected(false);
}

TFrameNetworkPrinter* TFormNetwork::AddPrinterTile(int x, int y, const WideString& favourite)
{
    const auto free = std::find(PrinterTiles.begin(), PrinterTiles.end(), nullptr);
    if (PrinterTileCount >= MaxPrinterTiles || free == PrinterTiles.end()) {
        LabelShowMessage(MaximumPrintersText(MaxPrinterTiles));
        return nullptr;
    }
    const int slot = int(free - PrinterTiles.begin());
    auto* tile = new TFrameNetworkPrinter(this);
    tile->SetName("Frames" + IntToStr(slot));
    tile->SetTag(slot);
    tile->SetParent(_Panel1);
    // A place from the file is brought inside the largest the background
    // gets: a tile far beyond it would make the page, and all it paints, as
    // large as the distance.
    int width = 0, height = 0;
    LargestBackground(width, height);
    tile->SetBounds(std::clamp(x, 0, std::max(0, width - tile->GetWidth() - ArrangeMargin)),
                    std::clamp(y, 0, std::max(0, height - tile->GetHeight() - ArrangeMargin)),
                    tile->GetWidth(), tile->GetHeight());
    tile->ShowNumber(slot);
    tile->SetFavourite(favourite);
    *free = tile;
    ++PrinterTileCount;
    FitBackgroundToTiles();
    MarkModified();
    return tile;
}

void TFormNetwork::ToolButtonAddPrinterClick(TObject*)
{
    static std::minstd_rand random(std::random_device{}());
    std::uniform_int_distribution<int> spread(0, AddSpread - 1);
    const int x = spread(random) + _ScrollBoxNetwork->GetClientWidth() / 2 - AddSpread / 2;
    const int y = spread(random) + _ScrollBoxNetwork->GetClientHeight() / 2 - AddSpread / 2;
    AddPrinterTile(x, y, WideString());
}

void TFormNetwork::ToolButtonDeletePrinterClick(TObject*)
{
    TFrameNetworkPrinter* tile = SelectedTile;
    if (!tile)
        return;
    const int slot = tile->GetTag();
    if (slot >= 0 && slot < MaxPrinterTiles && PrinterTiles[size_t(slot)] == tile)
        PrinterTiles[size_t(slot)] = nullptr;
    SelectedTile = nullptr;
    --PrinterTileCount;
    delete tile;
    MarkModified();
}

void TFormNetwork::ToolButtonOrganisePrintersClick(TObject*)
{
    // Rows as wide as the page shows; rows beyond its height are scrolled to.
    const int width = _ScrollBoxNetwork->GetClientWidth();
    int x = ArrangeMargin, y = ArrangeMargin;
    for (TFrameNetworkPrinter* tile : PrinterTiles) {
        if (!tile)
            continue;
        tile->SetLeft(x);
        x += tile->GetWidth() + ArrangeGap;
        tile->SetTop(y);
        if (tile->GetWidth() + x > width - ArrangeMargin) {
            y += tile->GetHeight() + ArrangeGap;
            x = ArrangeMargin;
        }
    }
    FitBackgroundToTiles();
    MarkModified();
}

void TFormNetwork::LargestBackground(int& width, int& height) const
{
    // The screen, or the background picture where that is larger.
    width = Screen->Width();
    height = Screen->Height();
    if (TGraphic* picture = _ImageNetworkBackground->GetPicture()->GetGraphic()) {
        width = std::max(width, picture->GetWidth());
        height = std::max(height, picture->GetHeight());
    }
}

void TFormNetwork::FitBackgroundToTiles()
{
    // The background fills the page and reaches past every tile, so the
    // page's scroll bars reach each one.
    int width = _ScrollBoxNetwork->GetClientWidth(), height = _ScrollBoxNetwork->GetClientHeight();
    for (TFrameNetworkPrinter* tile : PrinterTiles)
        if (tile) {
            width = std::max(width, tile->GetLeft() + tile->GetWidth() + ArrangeMargin);
            height = std::max(height, tile->GetTop() + tile->GetHeight() + ArrangeMargin);
        }
    if (width != _Panel1->GetWidth() || height != _Panel1->GetHeight())
        _Panel1->SetBounds(_Panel1->GetLeft(), _Panel1->GetTop(), width, height);
}

// ---------------------------------------------------------------- background

void TFormNetwork::ToolButtonNewBackgroundImageClick(TObject*)
{
    LoadBackgroundImage();
}

void TFormNetwork::_ImageNetworkBackgroundDblClick(TObject*)
{
    LoadBackgroundImage();
}

void TFormNetwork::_ImageNetworkBackgroundClick(TObject*)
{
    SelectTile(nullptr);
    for (TFrameNetworkPrinter* tile : PrinterTiles)
        if (tile)
            tile->ShowSelected(false);
}

void TFormNetwork::LoadBackgroundImage()
{
    if (!_OpenPictureDialog1->Execute())
        return;
    // The path is kept whole, in any letters.
    const WideString path = _OpenPictureDialog1->GetFileName();
    if (!std::filesystem::exists(NativePathFromWide(path)))
        return;
    if (ShowBackgroundImage(path)) {
        BackgroundImagePath = path;
        MarkModified();
    }
}

bool TFormNetwork::ShowBackgroundImage(const WideString& path)
{
    try {
        LoadPictureFile(_ImageNetworkBackground->GetPicture(), path);
        return true;
    } catch (const std::exception& error) {
        AddLogLine(MonitorLogLine(Now(), MessageText(TextPictureNotShown, {path, PictureErrorReason(error)})));
        return false;
    }
}

// ---------------------------------------------------------------- Network.ini

TNetworkSetup TFormNetwork::CurrentSettings() const
{
    TNetworkSetup settings;
    for (TFrameNetworkPrinter* tile : PrinterTiles)
        if (tile)
            settings.Tiles.push_back({tile->GetLeft(), tile->GetTop(), tile->FavouriteName});
    settings.BackgroundImage = BackgroundImagePath;
    const int item = _RadioGroupUpdateTime->GetItemIndex();
    if (item >= 0 && item < _RadioGroupUpdateTime->GetItems()->GetCount())
        settings.UpdateTime = WideToAnsi(_RadioGroupUpdateTime->GetItems()->Get(item));
    settings.Width = IntToStr(GetWidth());
    settings.Height = IntToStr(GetHeight());
    settings.Email = LabeledEditEmail->GetText();
    settings.Host = LabeledEditHost->GetText();
    settings.Username = LabeledEditUsername->GetText();
    settings.Send = CheckBoxSendEmail->IsChecked();
    settings.Error = CheckBoxError->IsChecked();
    settings.LowFoil = CheckBoxLowFoil->IsChecked();
    settings.Offline = CheckBoxOffline->IsChecked();
    return settings;
}

namespace {

// Where "Network.ini" is, as the user is told.
WideString NetworkIniPath()
{
    return UTF8Decode(std::filesystem::path(NativePathFromAnsi(NetworkIniFile)).lexically_normal().string());
}

} // namespace

void TFormNetwork::ToolButtonSaveNetworkClick(TObject*)
{
    if (!MonitorRunning())
        SaveSetup();
}

bool TFormNetwork::SaveSetup()
{
    std::array<std::optional<TNetworkTileSetup>, MaxPrinterTiles> tiles;
    for (size_t slot = 0; slot < tiles.size(); ++slot)
        if (TFrameNetworkPrinter* tile = PrinterTiles[slot])
            tiles[slot] = TNetworkTileSetup{tile->GetLeft(), tile->GetTop(), tile->FavouriteName};
    if (!WriteNetworkSetup(tiles, CurrentSettings())) {
        LabelShowMessage(MessageText(TextFileNotWritten, {NetworkIniPath()}));
        return false;
    }
    const AnsiString password = EditText(LabeledEditPassword);
    if (!password.empty() && !EditText(LabeledEditUsername).empty() &&
        !PasswordStore.Keep(MailAccountKey(), password))
        AddLogLine(MonitorLogLine(Now(), MessageText(TextPasswordForSession)));
    SetupKept();
    ShowPasswordStoreState();
    _StatusBarNetwork->SetSimpleText(MessageText(TextNetworkSetupSaved, {NetworkIniPath()}));
    return true;
}

void TFormNetwork::SetupKept()
{
    KeptSetup = CurrentSettings();
    KeptPassword = EditText(LabeledEditPassword);
    Modified = false;
}

bool TFormNetwork::SetupUnsaved() const
{
    return Modified &&
           (!SameSetup(CurrentSettings(), KeptSetup) || EditText(LabeledEditPassword) != KeptPassword);
}

bool TFormNetwork::SetupMayGo()
{
    if (!SetupUnsaved())
        return true;
    // As a label asks before its changes go: the set-up lasts until the
    // program ends, the file until it is saved again.
    switch (LabelAskYesNoCancel(MessageText(TextSaveNetworkSetup, {NetworkIniPath()}))) {
    case mrYes:
        return SaveSetup();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TFormNetwork::ToolButtonOpenNetworkClick(TObject* Sender)
{
    if (MonitorRunning() || !NetworkSetupExists())
        return;
    // The user's own Load: changes not saved are given up only when asked.
    if (Sender == ToolButtonOpenNetwork && SetupUnsaved() &&
        LabelAskYesNo(MessageTexts[TextLoadLosesChanges]) != IDYES)
        return;
    TRestore<bool> loading(Loading, true);
    TFrameNetworkPrinter::EndDrag();
    SelectedTile = nullptr;
    for (TFrameNetworkPrinter*& tile : PrinterTiles) {
        delete tile;
        tile = nullptr;
    }
    PrinterTileCount = 0;
    const TNetworkSetup setup = ReadNetworkSetup();
    // The background first: the tiles are placed within it.
    BackgroundImagePath = setup.BackgroundImage;
    if (!setup.BackgroundImage.empty() && std::filesystem::exists(NativePathFromWide(setup.BackgroundImage)))
        ShowBackgroundImage(setup.BackgroundImage);
    for (const TNetworkTileSetup& tile : setup.Tiles)
        AddPrinterTile(tile.X, tile.Y, tile.Favourite);
    for (const WideString& problem : setup.Problems)
        AddLogLine(MonitorLogLine(Now(), problem));
    ApplySettings(setup);
    SetupKept();
}

void TFormNetwork::ApplySettings(const TNetworkSetup& setup)
{
    TUniStrings* items = _RadioGroupUpdateTime->GetItems();
    for (int i = 0; i < items->GetCount(); ++i)
        if (WideToAnsi(items->Get(i)) == setup.UpdateTime)
            _RadioGroupUpdateTime->SetItemIndex(i);
    // Sizes and places from the file are kept within the screen.
    const TWindowPlace place =
        PlaceWithinScreen(setup, {GetLeft(), GetTop(), GetWidth(), GetHeight()}, Screen->Width(),
                          Screen->Height(), MinimumMonitorWidth, MinimumMonitorHeight);
    SetBounds(place.Left, place.Top, place.Width, place.Height);
    // The window may keep a size of its own (its least size): the place
    // follows the size it took.
    SetBounds(std::clamp(place.Left, 0, std::max(0, Screen->Width() - GetWidth())),
              std::clamp(place.Top, 0, std::max(0, Screen->Height() - GetHeight())), GetWidth(), GetHeight());
    const std::pair<TUniLabeledEdit*, const WideString*> edits[] = {{LabeledEditEmail, &setup.Email},
                                                                    {LabeledEditHost, &setup.Host},
                                                                    {LabeledEditUsername, &setup.Username}};
    for (auto [edit, text] : edits)
        if (!text->empty())
            edit->SetText(*text);
    CheckBoxSendEmail->SetCheckedState(setup.Send);
    CheckBoxError->SetCheckedState(setup.Error);
    CheckBoxLowFoil->SetCheckedState(setup.LowFoil);
    CheckBoxOffline->SetCheckedState(setup.Offline);

    if (!setup.Password.empty()) {
        // An older program kept the password here, in clear.
        const bool stored = PasswordStore.Keep(MailAccountKey(), setup.Password);
        LabeledEditPassword->SetText(AnsiToWide(setup.Password));
        const bool cleared = ClearNetworkSetupPassword();
        AddLogLine(MonitorLogLine(
            Now(), MessageText(cleared ? (stored ? TextPasswordMovedToStore : TextPasswordRemovedKept)
                                       : TextPasswordNotRemoved)));
    } else if (!EditText(LabeledEditUsername).empty()) {
        LabeledEditPassword->SetText(AnsiToWide(PasswordStore.Find(MailAccountKey()).value_or(AnsiString())));
    }
}

// ---------------------------------------------------------------- main window

void ShowNetworkMonitor()
{
    TTraceScope trace("Network");
    OnDemand(FormNetwork)->ShowModal();
    // The poll made the monitored printers current one after another.
    SelectPrinter(CurrentFavourite);
    PrinterCommandHost()->RepaintActiveLabel();
}
