#include "app/ProgramStart.h"

#include "admin/FormNetwork.h"
#include "admin/FormParameters.h"
#include "admin/PrinterCommands.h"
#include "admin/PrinterTools.h"
#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/ToolbarIcons.h"
#include "app/dialogs/ObjectDialogs.h"
#include "diagnostics/FormDiagnostics.h"
#include "diagnostics/FormLEDHelp.h"
#include "gauges/RegisterGauges.h"
#include "label/FormDither.h"
#include "localisation/FormChangeLanguage.h"
#include "localisation/FormDeveloper.h"
#include "platform/gui/forms/Application.h"
#include "platform/rtl/Conversions.h"
#include "widgets/core/UniApiShell.h"
#include "widgets/dialogs/UniStdActns.h"

#include <QGuiApplication>

void RegisterLayoutClasses()
{
    RegisterGaugeClasses();
    RegisterUniDialogs();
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

void CreateLongLivedWindows()
{
    Application->CreateForm(FormMain);
    // The text field editor, barcode, label data, preferences, size and variable-text dialogs.
    CreateObjectDialogs(Application);
    Application->CreateForm(FormAbout);
    // The parameters, communications, login and favourites windows, and the
    // printer link's messages, count-down and host.
    InstallPrinterCommands(Application, FormMain, FormMain);
    Application->CreateForm(FormDiagnostics);
    Application->CreateForm(FormLEDHelp);
    // The parameters window mirrors the printer's LED as the LED help window draws it.
    FormParameters->ShowLEDSequence = [](int sequence, TImage* image, TTimer* timer) {
        if (FormLEDHelp)
            FormLEDHelp->ShowLEDSequence(sequence, image, timer);
    };
    Application->CreateForm(FormDither);
    Application->CreateForm(FormNetwork);
    // Post-view, font management, users, send files and multi-label.
    CreatePrinterToolWindows(Application);
    // The language tools, which the language switch's reader belongs to.
    Application->CreateForm(FormDeveloper);
    Application->CreateForm(FormChangeLanguage);
}
