#pragma once
// Choosing a serial port: the probe of a port number and the modal dialog
// that lists the ports a user can open.
#include <string>

// True when port N ("COMN") can be opened (or is held by another program,
// while ShowPortsInUse is on).
bool IsPortAvailable(unsigned ComNum);
extern bool UseDispatcherForAvail;
extern bool ShowPortsInUse;

// Shows the port selection dialog; the chosen number, or 0 when cancelled.
int SioSelectComPort();
