#pragma once
// Choosing a serial port: the probe of a port number and the modal dialog
// that lists the ports a user can open.
#include "platform/gui/forms/Form.h"
#include "platform/gui/stdctrls/Bevel.h"
#include "platform/gui/stdctrls/BitBtn.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Label.h"

#include <string>

// True when port N ("COMN", 1..50) has a device behind it. The probe never
// opens the device (opening raises DTR and RTS, which can reset what is
// attached); a port that a program holds open counts only while
// ShowPortsInUse is on.
bool IsPortAvailable(unsigned ComNum);
extern bool UseDispatcherForAvail;
extern bool ShowPortsInUse;

class TComSelectForm : public TForm {
public:
    explicit TComSelectForm(TComponent* AOwner);
    void FormCreate(TObject* Sender);
    // The text of the selected entry ("COM3"); empty when there is none.
    std::string SelectedCom() const;
    // The number in the selected entry; 0 when there is none.
    uint16_t SelectedComNum() const;

    TBevel* Bevel1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* PortsComboBox = nullptr;
    TBitBtn* OkBtn = nullptr;
    TBitBtn* AbortBtn = nullptr;
};

// Shows the port selection dialog; the chosen number, or 0 when cancelled.
int SioSelectComPort();
