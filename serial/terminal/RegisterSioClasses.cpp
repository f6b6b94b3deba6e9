/*
 * Registers the port, the status light controller, the status light and the terminal by class
 * name.
 */
#include "serial/terminal/RegisterSioClasses.h"

#include "platform/rtl/ClassRegistry.h"
#include "serial/SioComPort.h"
#include "serial/SioStatLt.h"
#include "serial/terminal/SioTerminal.h"

void RegisterSioClasses()
{
    RegisterClasses<TSioComPort, TSioSLController, TSioStatusLight, TSioTerminal>();
}
