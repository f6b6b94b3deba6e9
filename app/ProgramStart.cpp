#include "app/ProgramStart.h"

#include "admin/FormFontManagement.h"
#include "admin/FormMultiLabel.h"
#include "admin/FormNetwork.h"
#include "admin/FormParameters.h"
#include "admin/FormPostview.h"
#include "admin/FormSecurity.h"
#include "admin/FormSendFiles.h"
#include "admin/FormUser.h"
#include "admin/PrinterCommands.h"
#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/SettingsFile.h"
#include "app/ToolbarIcons.h"
#include "app/dialogs/DialogSupport.h"
#include "app/dialogs/FormBarcode.h"
#include "app/dialogs/FormLabelData.h"
#include "app/dialogs/FormPreferences.h"
#include "app/dialogs/FormSizeShape.h"
#include "app/dialogs/FormTextPreview.h"
#include "app/dialogs/FormVariableText.h"
#include "app/dialogs/ObjectDialogs.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/FormLEDHelp.h"
#include "gauges/RegisterGauges.h"
#include "label/FormDither.h"
#include "localisation/FormChangeLanguage.h"
#include "localisation/FormDeveloper.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/WindowOnDemand.h"
#include "platform/gui/forms/Application.h"
#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"
#include "widgets/core/UniApiShell.h"
#include "widgets/dialogs/UniStdActns.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <cstdlib>
#include <string>

void RegisterLayoutClasses()
{
    RegisterGaugeClasses();
    RegisterUniDialogs();
}

namespace {

// The desktop's locale for the language of its messages, as the environment
// gives it: the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string DesktopLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

// The page an earlier version ran in: that of the language its settings
// name, or VARNIMO_CODEPAGE's, which it ran in too; where neither says (its
// data folder was copied without the settings), the desktop's language's.
TOlderFilesPage OlderFilesPage(const AnsiString& settingsLanguage)
{
    using TSource = TOlderFilesPage::TSource;
    if (AnsiCodePageFromEnvironment())
        return {GetACP(), TSource::Environment, LanguageOrEnglish(settingsLanguage)};
    if (IsLanguageKey(settingsLanguage))
        return {LanguageCodePage(settingsLanguage), TSource::Settings, settingsLanguage};
    const TLanguage* desktop = LanguageOfLocaleName(DesktopLocaleName());
    const TLanguage& language = desktop ? *desktop : Languages[0];
    return {language.CodePage, TSource::Desktop, language.Key};
}

} // namespace

unsigned ChooseCodePageOfSettings()
{
    const AnsiString language = ReadIniString("General", "Language", SettingsFileName);
    if (!AnsiCodePageFromEnvironment())
        ChooseAnsiCodePage(LanguageCodePage(LanguageOrEnglish(language)));
    // Files an earlier version wrote are in the page it ran in. They are made
    // UTF-8 now, all together, before a later start in another language could
    // read them in another page.
    ConvertOwnFiles(OlderFilesPage(language));
    // Said once the page is chosen, so that the warning names the page used.
    if (const char* ignored = IgnoredCodePageSetting())
        qWarning("VARNIMO_CODEPAGE=%s names no ANSI code page this program supports; it is left aside and "
                 "%u, the code page of the interface language, is used",
                 qUtf8Printable(QString::fromStdU16String(ShownText(AnsiString(ignored)))), GetACP());
    return GetACP();
}

std::future<void> ConnectSessionBusAhead()
{
    return std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
}

void SetStartLocale()
{
    UseLanguageLocale(EnglishLanguage);
}

void InstallCodePageChecks()
{
    InstallCodePageRefusal();
}

void SetProgramIcon()
{
    InstallProgramIcon();
    QGuiApplication::setDesktopFileName(QStringLiteral("varnimo"));
}

void DescribeProgram()
{
    TProgramVersionInfo info;
    info.ProductName = u"Varnimo";
    info.FileDescription = u"Varnimo label designer and printer control";
    info.InternalName = info.OriginalFilename = u"varnimo";
    info.FileVersion = info.ProductVersion = AnsiToWide(ProgramVersion);
    SetProgramVersionInfo(info);
}

namespace {

// What a window made after start needs from the rest of the program.
void WireWindow(TCustomForm* window)
{
    if (window == FormDiagnostics) {
        if (FormMain)
            FormMain->ShowScopeTraces();
        // Its profile bar is drawn by a timer two seconds after the window
        // is made; made on demand, the window shows at once, so it is drawn now.
        FormDiagnostics->_Timer1Timer(FormDiagnostics);
    }
    if (window == FormParameters)
        // The parameters window mirrors the printer's LED as the LED help window draws it.
        FormParameters->ShowLEDSequence = [](int sequence, TImage* image, TTimer* timer) {
            OnDemand(FormLEDHelp)->ShowLEDSequence(sequence, image, timer);
        };
}

} // namespace

void CreateLongLivedWindows()
{
    OnWindowMade = WireWindow;
    MakeEveryWindow = CreateEveryWindow;
    Application->CreateForm(FormMain);
    // The object dialogs, the preferences dialog too, are made when first
    // used: the preferences themselves are read with the settings, not kept
    // in the dialog.
    InstallObjectDialogs();
    // The printer link's messages, count-down and host; the communications
    // and favourites windows are made when first needed.
    InstallPrinterCommands(Application, FormMain, FormMain);
}

void CreateEveryWindow()
{
    if (!FormMain)
        CreateLongLivedWindows();
    // The communications window, then the favourites window.
    FavouritesWindow();
    OnDemand(FormPreferences);
    OnDemand(FormTextPreview);
    OnDemand(FormBarcode);
    OnDemand(FormLabelData);
    OnDemand(FormSizeShape);
    OnDemand(FormVariableText);
    OnDemand(FormAbout);
    OnDemand(FormParameters);
    OnDemand(FormSecurity);
    OnDemand(FormDiagnostics);
    OnDemand(FormLEDHelp);
    OnDemand(FormDither);
    OnDemand(FormNetwork);
    OnDemand(FormPostview);
    OnDemand(FormFontManagement);
    OnDemand(FormUser);
    OnDemand(FormSendFiles);
    OnDemand(FormMultiLabel);
    OnDemand(FormDeveloper);
    OnDemand(FormChangeLanguage);
}
