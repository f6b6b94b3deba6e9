// A small program that shows the serial library's terminal window on the
// serial device named on its command line, with the VT100 emulator, for the
// end-to-end tests.
#include "serial/SioComPort.h"
#include "serial/terminal/SioTerminal.h"
#include "serial/terminal/SioVT100Emulator.h"

#include "platform/gui/forms/Application.h"
#include "platform/gui/forms/Form.h"
#include "platform/os/SerialPorts.h"

int main(int argc, char* argv[])
{
    Application->Initialize(argc, argv);
    if (argc < 2)
        return 2;
    SetCommPortDevicePath("COM1", argv[1]);
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption("Serial terminal");
    form->SetClientWidth(660);
    form->SetClientHeight(400);
    auto* port = new TSioComPort(form);
    port->SetComNumber(1);
    port->SetBaud(9600);
    auto* emulator = new TSioVT100Emulator(form);
    auto* terminal = new TSioTerminal(form);
    terminal->SetParent(form);
    terminal->SetAlign(TControl::alClient);
    terminal->SetEmulator(emulator);
    terminal->SetHalfDuplex(false);
    form->Show();
    terminal->SetFocus();
    Application->Run();
    Application->Shutdown();
    return 0;
}
