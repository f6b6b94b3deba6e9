/*
 * Fills the About window. The constructor binds the layout's controls by name, wires the show and
 * click handlers, and puts the user's own picture in place of the built-in one. FormShow runs on
 * every showing. It writes the program's version and language, the primary screen's size and
 * colour depth, the memory figures from ReadMemoryStatus (made readable by FormatSize), and the
 * user, computer and operating system facts into the labels. The two contact labels hand their own
 * caption to the desktop's mail program or web browser.
 */
#include "app/FormAbout.h"

#include "localisation/CurrentLanguage.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/stdctrls/Button.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/IntConv.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QUrl>

#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

TFormAbout* FormAbout = nullptr;

namespace {

// Thousands separators and two decimals, as the program's locale writes them.
AnsiString Grouped(double value)
{
    return FormatFloat("#,##0.00", value);
}

AnsiString UserName()
{
    // getpwuid gives null when the user id has no password entry; the label then shows an empty
    // name.
    if (const passwd* entry = getpwuid(getuid()))
        return entry->pw_name;
    return "";
}

AnsiString ComputerName()
{
    // The buffer is zeroed and one byte is held back from gethostname, so the name always ends in
    // a terminator, even when it was cut short.
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

} // namespace

WideString FormatSize(double kilobytes)
{
    // The unit is chosen by size, and whole units are truncated. For example, 0.5 KB gives 512
    // bytes, 10000 KB stays "10000 KB", and 10001 KB becomes 9.77 MB.
    if (kilobytes < 1)
        return MessageText(TextBytes, {IntToStr(int64_t(kilobytes * 1024))});
    if (kilobytes <= 10000)
        return MessageText(TextKilobytes, {IntToStr(int64_t(kilobytes))});
    // Past 10000 MB the figure moves to gigabytes. For example, 20971520 KB is 20480 MB, which
    // shows as 20.00 GB.
    const double megabytes = kilobytes / 1024;
    if (megabytes <= 10000)
        return MessageText(TextMegabytes, {Grouped(megabytes)});
    return MessageText(TextGigabytes, {Grouped(megabytes / 1024)});
}

TMemoryStatus ReadMemoryStatus(const char* meminfoPath)
{
    TMemoryStatus status;
    // A file that cannot be opened reads no lines, so every figure stays zero.
    std::ifstream in(meminfoPath);
    std::string line;
    uint64_t swapTotal = 0, swapFree = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        uint64_t value = 0;
        // Each line reads as "Key: number kB". A line without a word and a number is skipped, and
        // the "kB" unit is never read.
        if (!(fields >> key >> value))
            continue;
        // Keys not named here are ignored, and a key the file lacks leaves its field at zero.
        if (key == "MemTotal:")
            status.TotalPhysical = value;
        else if (key == "MemAvailable:")
            status.AvailablePhysical = value;
        else if (key == "SwapTotal:")
            swapTotal = value;
        else if (key == "SwapFree:")
            swapFree = value;
    }
    // Virtual memory is physical memory plus swap. For example, 8000000 KB of memory and 2000000
    // KB of swap give 10000000 KB.
    status.TotalVirtual = status.TotalPhysical + swapTotal;
    status.AvailableVirtual = status.AvailablePhysical + swapFree;
    return status;
}

TFormAbout::TFormAbout(TComponent* AOwner) : TUniForm(AOwner, "FormAbout")
{
    // Each name must match a control in the "FormAbout" layout.
    Bind(_Image1, "_Image1");
    Bind(LabelCompanyEmail, "LabelCompanyEmail");
    Bind(LabelCompanyWebsite, "LabelCompanyWebsite");
    Bind(_LabelVersionNumber, "_LabelVersionNumber");
    Bind(LanguageVersion, "LanguageVersion");
    Bind(ButtonAboutOK, "ButtonAboutOK");
    Bind(GroupBoxMemory, "GroupBoxMemory");
    Bind(GroupBoxSystem, "GroupBoxSystem");
    Bind(GroupBoxScreen, "GroupBoxScreen");
    Bind(_LabelPFree, "_LabelPFree");
    Bind(_LabelPTotal, "_LabelPTotal");
    Bind(_LabelVFree, "_LabelVFree");
    Bind(_LabelVTotal, "_LabelVTotal");
    Bind(_LabelUser, "_LabelUser");
    Bind(_LabelComputer, "_LabelComputer");
    Bind(_LabelOS, "_LabelOS");
    Bind(_LabelOSVersion, "_LabelOSVersion");
    Bind(_LabelPatches, "_LabelPatches");
    Bind(_LabelWinDir, "_LabelWinDir");
    Bind(_LabelScreenWidth, "_LabelScreenWidth");
    Bind(_LabelScreenHeight, "_LabelScreenHeight");
    Bind(_LabelScreenColours, "_LabelScreenColours");
    OnShow = [this](TObject* s) { FormShow(s); };
    LabelCompanyEmail->OnClick = [this](TObject* s) { LabelCompanyEmailClick(s); };
    LabelCompanyWebsite->OnClick = [this](TObject* s) { LabelCompanyWebsiteClick(s); };
    // Setting the modal result ends the ShowModal that the main window opened.
    ButtonAboutOK->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    // A picture of the user's own in the data folder takes the built-in one's place.
    if (FileExists("logo.bmp")) {
        try {
            _Image1->GetPicture()->LoadFromFile("logo.bmp");
        } catch (const Exception&) {
            // A picture that cannot be read leaves the built-in one.
        }
    }
}

void TFormAbout::FormShow(TObject*)
{
    // The facts are read again on every showing, so the memory figures are current each time the
    // window opens.
    _LabelVersionNumber->SetCaption(AnsiToWide(ProgramVersion));
    LanguageVersion->SetCaption(AnsiToWide(CurrentLanguage));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the three screen labels keep the text the layout gave them.
    if (screen) {
        _LabelScreenWidth->SetCaption(AnsiToWide(IntToStr(screen->geometry().width())));
        _LabelScreenHeight->SetCaption(AnsiToWide(IntToStr(screen->geometry().height())));
        _LabelScreenColours->SetCaption(MessageText(TextScreenColourBits, {screen->depth()}));
    }
    const TMemoryStatus memory = ReadMemoryStatus();
    _LabelPTotal->SetCaption(FormatSize(double(memory.TotalPhysical)));
    _LabelPFree->SetCaption(FormatSize(double(memory.AvailablePhysical)));
    _LabelVTotal->SetCaption(FormatSize(double(memory.TotalVirtual)));
    _LabelVFree->SetCaption(FormatSize(double(memory.AvailableVirtual)));
    _LabelUser->SetCaption(AnsiToWide(UserName()));
    _LabelComputer->SetCaption(AnsiToWide(ComputerName()));
    // Each label keeps its layout name. Here they receive the system's product name, the kernel
    // version, the product version and what WindowsDir returns.
    _LabelOS->SetCaption(AnsiToWide(QSysInfo::prettyProductName().toStdString()));
    _LabelOSVersion->SetCaption(AnsiToWide(QSysInfo::kernelVersion().toStdString()));
    _LabelPatches->SetCaption(AnsiToWide(QSysInfo::productVersion().toStdString()));
    _LabelWinDir->SetCaption(AnsiToWide(WindowsDir()));
}

void TFormAbout::LabelCompanyEmailClick(TObject*)
{
    // The caption is the address itself, so changing the label's text changes where the mail goes.
    QDesktopServices::openUrl(
        QUrl(QString::fromStdString("mailto:" + WideToAnsi(LabelCompanyEmail->GetCaption()))));
}

void TFormAbout::LabelCompanyWebsiteClick(TObject*)
{
    // fromUserInput turns a caption without a scheme, such as a bare host name, into a web
    // address.
    QDesktopServices::openUrl(
        QUrl::fromUserInput(QString::fromStdString(WideToAnsi(LabelCompanyWebsite->GetCaption()))));
}
