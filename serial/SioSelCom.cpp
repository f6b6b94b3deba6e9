#include "serial/SioSelCom.h"

bool UseDispatcherForAvail = true;
bool ShowPortsInUse = true;

bool IsPortAvailable(unsigned)
{
    return false;
}

int SioSelectComPort()
{
    return 0;
}
