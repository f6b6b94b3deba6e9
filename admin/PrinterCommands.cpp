#include "admin/PrinterCommands.h"

#include "admin/FormCommunications.h"
#include "admin/FormFavourites.h"
#include "admin/FormNetwork.h"
#include "admin/FormParameters.h"
#include "admin/FormSecurity.h"
#include "admin/WholeFiles.h"
#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/LabelWriter.h"
#include "label/MainWindowServices.h"
#include "label/ObjectImages.h"
#include "label/ObjectPainter.h"
#include "label/PrintCheck.h"
#include "link/Favourites.h"
#include "link/LinkTexts.h"
#include "link/Login.h"
#include "link/PrinterLink.h"
#include "link/PrinterModels.h"
#include "link/PrinterSelection.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/dialogs/Dialogs.h"
#include "platform/gui/dialogs/PrintDialog.h"
#include "platform/gui/forms/Application.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/graphics/Printer.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

#include <cstdio>

namespace {

TPrinterCommandHost DefaultHost;
TPrinterCommandHost* Host = &DefaultHost;

// The screen scale at which a label is drawn for a system printer.
constexpr int SystemPrintPixelsPerMm = 12;
constexpr double MmPerInch = 25.4;

// The printer type last warned about, so that activating the same label
// again does not repeat the warning.
AnsiString WarnedPrinterType;

void WarnUnknownPrinterType(const WideString& name, const AnsiString& printer)
{
    if (printer == WarnedPrinterType)
        return;
    WarnedPrinterType = printer;
    LabelShowMessage(MessageText(TextUnknownPrinterType, {printer, name}));
}

// Passes the link's reports on and notes whether the user was told anything.
class TNotingMessages : public TLinkMessages {
public:
    explicit TNotingMessages(TLinkMessages* inner) : Inner(inner) {}
    void ShowMessage(const WideString& text) override
    {
        Told = true;
        Inner->ShowMessage(text);
    }
    void ShowMessageBox(const WideString& text, const WideString& caption) override
    {
        Told = true;
        Inner->ShowMessageBox(text, caption);
    }
    void AddMonitorLogLine(const WideString& line) override { Inner->AddMonitorLogLine(line); }
    void RepaintActiveLabel() override { Inner->RepaintActiveLabel(); }
    void OpenFavourites() override { Inner->OpenFavourites(); }
    void Trace(const AnsiString& text) override { Inner->Trace(text); }
    bool Told = false;

private:
    TLinkMessages* Inner;
};

// The title a label text begins with ("LABEL_TITLE Shelf"): what the
// printer will call the label.
AnsiString LabelTitleOf(const AnsiString& text)
{
    static const AnsiString key = "LABEL_TITLE ";
    if (text.compare(0, key.size(), key) != 0)
        return {};
    const size_t end = text.find_first_of("\r\n", key.size());
    return text.substr(key.size(), end == AnsiString::npos ? AnsiString::npos : end - key.size());
}

// The current printer's connection as the status bar shows it.
WideString CurrentConnection()
{
    return PrinterLink.Controls ? ShownText(ConnectionText(*PrinterLink.Controls)) : WideString();
}

} // namespace

namespace {

// The main window's exchange under way, innermost first.
TPrinterWaitStatus* CurrentWait = nullptr;

} // namespace

TPrinterWaitStatus::TPrinterWaitStatus(TPrinterLink& link, const WideString& what)
    : TPrinterWaitStatus(link, what, CurrentFavourite.empty() ? WideString() : CurrentFavouriteShownName(),
                         CurrentConnection())
{
}

TPrinterWaitStatus::TPrinterWaitStatus(TPrinterLink& link, const WideString& what, const WideString& printer,
                                       const WideString& connection)
    : Link(link), Active(!printer.empty() && !link.Exchanging()), What(what), Printer(printer),
      Connection(connection), Outer(CurrentWait)
{
    CurrentWait = this;
    if (Active)
        Host->ShowStatusMessage(Waiting());
}

TPrinterWaitStatus::~TPrinterWaitStatus()
{
    CurrentWait = Outer;
    if (Active)
        Host->EndStatusMessage(Waiting()());
}

TMessageMaker TPrinterWaitStatus::Waiting() const
{
    return MessageMaker(TextWaitingForPrinter, {Printer, Connection});
}

bool TPrinterWaitStatus::Ended(bool succeeded, int reason)
{
    if (!Active)
        return succeeded;
    if (succeeded) {
        // The printer answered: nothing is waited for while the command says what it got.
        Host->EndStatusMessage(Waiting()());
        return true;
    }
    if (Link.Stopped()) {
        Host->ShowStatusMessage(MessageMaker(TextSendingStopped, {What, Printer}));
    } else if (!Link.LastError().empty()) {
        // The link's words as it said them, the rest in the language of the moment.
        SayFailure(TextAsSaid(Link.LastError()));
    } else {
        SayFailure(MessageMaker(reason >= 0 ? reason : TextReplyBrokeOff));
    }
    return false;
}

void TPrinterWaitStatus::Failing(const WideString& reason)
{
    if (CurrentWait && CurrentWait->Active)
        CurrentWait->SayFailure(TextAsSaid(reason));
}

void TPrinterWaitStatus::SayFailure(const TMessageMaker& reason)
{
    Host->ShowStatusMessage([printer = Printer, connection = Connection, reason] {
        return MessageText(TextPrinterExchangeFailed, {printer, connection, reason()});
    });
}

void TPrinterCommandHost::RepaintActiveLabel()
{
    if (ActiveLabel)
        ActiveLabel->Invalidate();
}

bool TPrinterCommandHost::HasActiveLabel()
{
    return ActiveLabel != nullptr;
}

bool TPrinterCommandHost::WriteActiveLabelForPrint(const WideString& fileName)
{
    return ActiveLabel && WriteLabel(Application->MainForm, fileName, wmPrint);
}

TPrinterCommandHost* PrinterCommandHost()
{
    return Host;
}

void SetPrinterCommandHost(TPrinterCommandHost* host)
{
    Host = host ? host : &DefaultHost;
}

void SelectPrinter(const WideString& name)
{
    AnsiString printer, timeout, settings, address;
    FindFavourite(name, printer, timeout, settings, address);
    TFormCommunications* communications = CommunicationsWindow();
    communications->ApplyConnection(name, printer, timeout, settings, address);
    Host->ShowPrinterStatus(name, communications->ShowConnection(name));
    if (std::optional<int> modelClass = ModelClassOfPrinterType(printer)) {
        PrinterModelClass = *modelClass;
    } else if (!printer.empty()) {
        // Keeping the previous printer's class would frame for the wrong printer.
        PrinterModelClass = 1;
        WarnUnknownPrinterType(name, printer);
    }
    Host->EnablePrinterFunctions(PrinterModelClass != 2 && PrinterModelClass != 3, PrinterModelClass == 1);
    Host->ApplyInternalFonts();
}

void FavouritesDialog()
{
    TTraceScope trace("Serial Parameters");
    // Asked for again from inside the favourites window (a link error while
    // it is open): the user is there already, and its own close selects.
    if (FormFavourites && FormFavourites->GetVisible())
        return;
    TFormFavourites* favourites = FavouritesWindow();
    if (favourites->ShowModalFor(CurrentFavourite) == mrOk)
        CurrentFavourite = favourites->SelectedName();
    SelectPrinter(CurrentFavourite);
    Host->RepaintActiveLabel();
}

std::string PrintFilePath()
{
    return NativePath("print.out");
}

bool CurrentPrinterTakesLabels()
{
    // The check runs as the link's open runs it, with no probe in force.
    PrinterLink.ReplyTimeout = PrinterLink.SerialTimeout;
    if (!PrinterLink.CheckPrinterSelected())
        return false;
    if (PrinterModelClass == 1)
        return true;
    LabelShowMessage(MessageText(TextNotLabelPrinter));
    return false;
}

TPrintOutcome PrintActiveLabel()
{
    TTraceScope trace("Print");
    const std::string path = PrintFilePath();
    std::remove(path.c_str());
    const bool printerChosen = !CurrentFavourite.empty();
    if (!CurrentPrinterTakesLabels())
        return printerChosen ? TPrintOutcome::NotLabelPrinter : TPrintOutcome::Failed;
    if (ActiveLabel && Host->HasActiveLabel() && !MayPrintLabel(*ActiveLabel))
        return TPrintOutcome::Declined;
    Host->WriteActiveLabelForPrint(UTF8Decode(path));
    AnsiString text;
    if (!ReadWholeFile(path, text) || text.empty())
        return TPrintOutcome::NothingWritten;
    AnsiString reply;
    TNotingMessages noting(PrinterLink.Messages);
    struct TRestore {
        TLinkMessages* Saved;
        ~TRestore() { PrinterLink.Messages = Saved; }
    } restore{PrinterLink.Messages};
    PrinterLink.Messages = &noting;
    // The status line names the label as its window does; the printer has
    // the title in the code page (or the name sent in its place).
    const WideString title =
        ShownText(ActiveLabel ? ActiveLabel->TitleShown() : AnsiToWide(LabelTitleOf(text)));
    TPrinterWaitStatus wait(PrinterLink, title);
    if (PrinterLink.SendAndLookForReply(text, reply)) {
        Host->ShowStatusMessage(
            MessageMaker(TextLabelPrinted, {title, CurrentFavouriteShownName(), CurrentConnection()}));
        return TPrintOutcome::Sent;
    }
    // A reply that breaks off after it has started fails without a word from
    // the link; a print must still say why it failed. Stopped by the user:
    // the status line says what was not waited for.
    const bool untold = !noting.Told && !PrinterLink.Stopped();
    wait.Ended(false, TextPrintReplyBroken);
    if (untold)
        LabelShowMessage(MessageText(TextPrintReplyBroken));
    return TPrintOutcome::Failed;
}

bool PrintActiveLabelToSystemPrinter()
{
    if (!ActiveLabel || !Host->HasActiveLabel() || !MayPrintLabel(*ActiveLabel))
        return false;
    TPrintDialog dialog(nullptr);
    if (!dialog.Execute())
        return false;
    TFormLabel* label = ActiveLabel;
    // The paper shows the label, not the editing: no selection handles.
    TImage* current = label->CurrentImage;
    label->CurrentImage = nullptr;
    if (current)
        DrawObject(label, current, 0);
    label->DeselectAll();
    const int savedScale = Host->SetActiveLabelScale(SystemPrintPixelsPerMm);
    // When the label cannot be redrawn at the print scale, its pictures are
    // stretched from the scale they have.
    const double pixelsPerMm = savedScale
                                   ? SystemPrintPixelsPerMm
                                   : double(label->LabelPixelWidth) * 10.0 / std::max(1, label->LabelWidth);
    TPrinter* printer = Printer();
    const double factor = printer->GetCanvas()->PixelsPerInch() / (pixelsPerMm * MmPerInch);
    printer->BeginDoc();
    const double x0 = printer->GetPageWidth() / 2.0 - label->LabelPixelWidth * factor * 0.5;
    const double y0 = printer->GetPageHeight() / 2.0 - label->LabelPixelHeight * factor * 0.5;
    const int areaLeft = label->LabelAreaLeft(), areaTop = label->LabelAreaTop();
    // The page in the label's pixels: only what falls on it is drawn, so an
    // object far larger than the page costs no more than the page.
    const QRect page = QRectF(-x0 / factor, -y0 / factor, printer->GetPageWidth() / factor,
                              printer->GetPageHeight() / factor)
                           .toAlignedRect();
    // Printer dots per millimetre, for the barcodes drawn afresh at the printer's resolution.
    const double dotsPerMm = pixelsPerMm * factor;
    for (ObjectProperties& object : label->Objects) {
        if (!object.Image)
            continue;
        TImage* image = object.Image;
        const int left = image->GetLeft() - areaLeft, top = image->GetTop() - areaTop;
        const QRect part =
            QRect(0, 0, image->GetWidth(), image->GetHeight()).intersected(page.translated(-left, -top));
        if (part.isEmpty())
            continue;
        if (object.GetType() == otBarcode) {
            // A barcode stretched from the screen's picture would get bars of
            // unequal widths: it is drawn anew with whole printer dots per module.
            TBitmap picture;
            DrawBarcodeForDevice(label, object, dotsPerMm, picture);
            printer->GetCanvas()->Draw(int((left + ObjectImageMargin) * factor + x0),
                                       int((top + ObjectImageMargin) * factor + y0), &picture);
            continue;
        }
        const TRect target(int((left + part.left()) * factor + x0), int((top + part.top()) * factor + y0),
                           int((left + part.left() + part.width()) * factor + x0),
                           int((top + part.top() + part.height()) * factor + y0));
        printer->GetCanvas()->DrawImage(target, ObjectPicture(label, image, part, false, true));
    }
    printer->EndDoc();
    if (savedScale)
        Host->SetActiveLabelScale(savedScale);
    Host->RepaintActiveLabel();
    return true;
}

void SecurityLoginLogout()
{
    if (PrinterModelClass != 1)
        return;
    if (AccessLevel > 0) {
        const AnsiString command = BuildLogoutCommand(AccessLevel);
        AccessLevel = 0;
        AnsiString reply;
        TPrinterWaitStatus wait(PrinterLink, u"LOGOUT");
        if (wait.Ended(PrinterLink.SendAndLookForReply(command, reply))) {
            // The status line no longer says who is logged in.
            Host->ShowStatusMessage(MessageMaker(TextLoggedOutOf, {CurrentFavouriteShownName()}));
            LabelShowMessage(LinkMessageText(TextLoggedOut));
        }
        return;
    }
    LoginDialog();
}

void LoginDialog()
{
    TFormSecurity* login = OnDemand(FormSecurity);
    if (login->ShowModal() == mrOk)
        Host->ShowStatusMessage(
            MessageMaker(TextLoggedIn, {CurrentFavouriteShownName(), login->LabeledEditUsername->GetText(),
                                        int(AccessLevel)}));
    Host->RepaintActiveLabel();
}

void PrinterParametersDialog()
{
    TTraceScope trace("Security");
    Host->RepaintActiveLabel();
    OnDemand(FormParameters)->ShowParameters();
    Host->RepaintActiveLabel();
}

void OpenPrinterParameters(const WideString& name)
{
    if (name.empty())
        return;
    SelectPrinter(name);
    PrinterParametersDialog();
}

namespace {

// A box that says an exchange failed stands without a Stop beside it: there
// is no wait left to stop while it shows. An exchange that goes on after
// the box gets its Stop back.
class TStopHiddenForBox {
public:
    TStopHiddenForBox() { PrinterLink.Display->ShowStop(false); }
    ~TStopHiddenForBox()
    {
        if (PrinterLink.Exchanging())
            PrinterLink.Display->ShowStop(true);
    }
    TStopHiddenForBox(const TStopHiddenForBox&) = delete;
    TStopHiddenForBox& operator=(const TStopHiddenForBox&) = delete;
};

} // namespace

void TWindowLinkMessages::ShowMessage(const WideString& text)
{
    // The link reports only what went wrong with a printer or its port. Its
    // words name no printer: the status line says which, beside the box.
    TPrinterWaitStatus::Failing(text);
    TStopHiddenForBox noStop;
    LabelShowError(text);
}

void TWindowLinkMessages::ShowMessageBox(const WideString& text, const WideString& caption)
{
    // The box names printer and reason; the status line says the wait failed.
    TPrinterWaitStatus::Failing(caption);
    TStopHiddenForBox noStop;
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

void TWindowLinkMessages::AddMonitorLogLine(const WideString& line)
{
    if (FormNetwork)
        FormNetwork->AddLogLine(line);
}

void TWindowLinkMessages::RepaintActiveLabel()
{
    Host->RepaintActiveLabel();
}

void TWindowLinkMessages::OpenFavourites()
{
    FavouritesDialog();
}

namespace {

// Who owns the communications and favourites windows once they are made (the
// application when it is gone).
QPointer<TComponent> LinkWindowOwner;

// The connection the communications window shows, as the link reads it: the
// window is made when the link first asks.
class TCommunicationsOnDemand : public TCommunicationsControls {
public:
    int CommunicateUsing() const override { return CommunicationsWindow()->CommunicateUsing(); }
    int ComPortIndex() const override { return CommunicationsWindow()->ComPortIndex(); }
    AnsiString ComPortText() const override { return CommunicationsWindow()->ComPortText(); }
    AnsiString BaudRateText() const override { return CommunicationsWindow()->BaudRateText(); }
    AnsiString ParityText() const override { return CommunicationsWindow()->ParityText(); }
    AnsiString DataText() const override { return CommunicationsWindow()->DataText(); }
    AnsiString StopText() const override { return CommunicationsWindow()->StopText(); }
    AnsiString SerialTimeoutText() const override { return CommunicationsWindow()->SerialTimeoutText(); }
    AnsiString NetworkTimeoutText() const override { return CommunicationsWindow()->NetworkTimeoutText(); }
    AnsiString NetworkIPAddress() const override { return CommunicationsWindow()->NetworkIPAddress(); }
    AnsiString SocketPort() const override { return CommunicationsWindow()->SocketPort(); }
    WideString NewName() const override { return CommunicationsWindow()->NewName(); }
    AnsiString PrinterType() const override { return CommunicationsWindow()->PrinterType(); }
    bool LogComms() const override { return CommunicationsWindow()->LogComms(); }
};

TCommunicationsOnDemand CommunicationsOnDemand;

} // namespace

TFormCommunications* CommunicationsWindow()
{
    return OnDemand(FormCommunications, LinkWindowOwner);
}

TFormFavourites* FavouritesWindow()
{
    TFormFavourites* favourites = OnDemand(FormFavourites, LinkWindowOwner);
    favourites->Communications = CommunicationsWindow();
    return favourites;
}

TCommunicationsControls* CommunicationsControls()
{
    return &CommunicationsOnDemand;
}

void CreatePrinterWindows(TComponent* owner)
{
    if (!FormParameters)
        FormParameters = NewForm<TFormParameters>(owner);
    LinkWindowOwner = owner;
    FavouritesWindow();
    PrinterLink.Controls = &CommunicationsOnDemand;
    if (!FormSecurity)
        FormSecurity = new TFormSecurity(owner);
}

void InstallPrinterCommands(TComponent* owner, TPrinterCommandHost* host, TLinkDisplay* display)
{
    static TWindowLinkMessages messages;
    LinkWindowOwner = owner;
    PrinterLink.Controls = &CommunicationsOnDemand;
    PrinterLink.Messages = &messages;
    // The windows paint and take Stop while an exchange waits.
    PrinterLink.UseEventLoopWait();
    if (display)
        PrinterLink.Display = display;
    SetPrinterCommandHost(host);
}
