#include "app/FormAbout.h"
#include "app/FormMain.h"
#include "app/dialogs/ObjectDialogs.h"
#include "diagnostics/FormLEDHelp.h"
#include "gauges/RegisterGauges.h"
#include "label/FormDither.h"
#include "link/admin/PrinterCommands.h"
#include "platform/gui/forms/Application.h"
#include "platform/rtl/Exceptions.h"
#include "widgets/dialogs/UniStdActns.h"

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    try {
        Application->SetTitle("Varnimo");
        // The classes the layouts name beyond the controls: gauges, the
        // Unicode dialogs and standard actions.
        RegisterGaugeClasses();
        RegisterUniDialogs();
        // The long-lived windows, in their order; the first is the main window.
        Application->CreateForm(FormMain);
        // The text field editor, barcode, label data, preferences, size and variable-text dialogs.
        CreateObjectDialogs(Application);
        Application->CreateForm(FormAbout);
        // The communications, login and favourites windows, and the printer
        // link's messages, count-down and host.
        InstallPrinterCommands(Application, FormMain, FormMain);
        Application->CreateForm(FormLEDHelp);
        Application->CreateForm(FormDither);
        Application->Run();
    } catch (Exception& e) {
        Application->ShowException(&e);
    } catch (...) {
        // Anything else is shown as an exception without a message.
        Exception unknown("");
        Application->ShowException(&unknown);
    }
    Application->Shutdown();
    return 0;
}
