#pragma once
// The English texts of the Winsock error numbers (Winsock.h), one table for
// every layer that names a socket error: the system's error texts
// (SysErrorMessage), the socket library's and the serial library's.

// The text of `Code`, or null when it is no Winsock error number in the table.
const char* WinsockErrorText(int Code);
