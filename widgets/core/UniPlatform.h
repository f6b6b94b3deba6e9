#pragma once
// Which family of system calls the layer takes, decided once at start-up
// from the runtime's picture of the system (platform/rtl/SystemInfo.h). The
// stand-in presents Windows NT 6.1, so all four flags are true; the 8-bit
// (non-NT) platform cannot occur and its branches are not built.
#include "platform/os/WinTypes.h"

struct TUniPlatformFlags {
    bool IsUnicode = false;
    bool IsXP = false;
    bool Is2003 = false;
    bool IsVista = false;
};

// The flags for a platform number and version (2 is the NT platform).
TUniPlatformFlags UniPlatformFlagsFor(int Platform, int MajorVersion, int MinorVersion);

extern bool Win32PlatformIsUnicode;
extern bool Win32PlatformIsXP;
extern bool Win32PlatformIs2003;
extern bool Win32PlatformIsVista;

// True when the system's version is at least Major.Minor.
bool CheckWin32Version(int Major, int Minor = 0);
