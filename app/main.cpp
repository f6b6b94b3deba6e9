#include "app/ProgramStart.h"
#include "platform/gui/forms/Application.h"
#include "platform/os/SessionBus.h"
#include "platform/rtl/Exceptions.h"

int main(int argc, char* argv[])
{
    // Before any thread or library of the process can reach for the bus.
    LeaveSilentSessionBusAside();
    Application->Initialize(argc, argv);
    std::future<void> sessionBus;
    try {
        sessionBus = ConnectSessionBusAhead();
        Application->SetTitle("Varnimo");
        SetProgramIcon();
        DescribeProgram();
        ChooseCodePageOfSettings();
        SetStartLocale();
        InstallCodePageChecks();
        RegisterLayoutClasses();
        CreateLongLivedWindows();
        Application->Run();
    } catch (Exception& e) {
        Application->ShowException(&e);
    } catch (...) {
        // Anything else is shown as an exception without a message.
        Exception unknown("");
        Application->ShowException(&unknown);
    }
    if (sessionBus.valid())
        sessionBus.wait();
    Application->Shutdown();
    return 0;
}
