/*
 * Finds the serial ports a user may pick and lets them choose one. IsPortAvailable filters by
 * range, by the system's port list and, unless ShowPortsInUse is on, by whether the device is held
 * open. The form fills its list with the ports that pass, and SioSelectComPort parses the number
 * of the chosen entry.
 */
#include "serial/SioSelCom.h"

#include "platform/os/SerialPorts.h"

#include <algorithm>

bool UseDispatcherForAvail = true;
bool ShowPortsInUse = true;

bool IsPortAvailable(unsigned ComNum)
{
    if (ComNum == 0 || ComNum > unsigned(MaxCommPort))
        return false;
    const std::string name = "COM" + std::to_string(ComNum);
    std::vector<std::string> present = ListCommPorts();
    if (std::find(present.begin(), present.end(), name) == present.end())
        return false;
    // With ShowPortsInUse on, the in-use probe is skipped by short-circuit.
    return ShowPortsInUse || !SerialDeviceInUse(CommPortDevicePath(name));
}

TComSelectForm::TComSelectForm(TComponent* AOwner) : TForm(AOwner, "ComSelectForm")
{
    Bind(Bevel1, "Bevel1");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(PortsComboBox, "PortsComboBox");
    Bind(OkBtn, "OkBtn");
    Bind(AbortBtn, "AbortBtn");
    FormCreate(this);
}

void TComSelectForm::FormCreate(TObject*)
{
    PortsComboBox->GetItems()->Clear();
    for (unsigned n = 1; n <= unsigned(MaxCommPort); ++n)
        if (IsPortAvailable(n))
            PortsComboBox->GetItems()->Add("COM" + std::to_string(n));
    PortsComboBox->SetItemIndex(PortsComboBox->GetItems()->GetCount() > 0 ? 0 : -1);
    // Nothing to choose: OK would name no port.
    OkBtn->SetEnabled(PortsComboBox->GetItems()->GetCount() > 0);
}

std::string TComSelectForm::SelectedCom() const
{
    int index = PortsComboBox->GetItemIndex();
    return index < 0 ? std::string() : PortsComboBox->GetItems()->Get(index);
}

uint16_t TComSelectForm::SelectedComNum() const
{
    std::string text = SelectedCom();
    // Entries come from FormCreate as "COM" followed by digits, so "COM12" gives 12.
    return text.size() > 3 ? uint16_t(std::stoi(text.substr(3))) : 0;
}

int SioSelectComPort()
{
    TComSelectForm form(nullptr);
    return form.ShowModal() == mrOk ? form.SelectedComNum() : 0;
}
