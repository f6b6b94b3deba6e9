/*
 * Works out the platform flags once, during static initialisation, from the runtime's platform
 * number and version. Each global is copied from that one result.
 */
#include "widgets/core/UniPlatform.h"

#include "platform/rtl/SystemInfo.h"

namespace {

const TUniPlatformFlags StartupFlags =
    UniPlatformFlagsFor(Win32Platform, Win32MajorVersion, Win32MinorVersion);

} // namespace

TUniPlatformFlags UniPlatformFlagsFor(int Platform, int MajorVersion, int MinorVersion)
{
    TUniPlatformFlags flags;
    flags.IsUnicode = Platform == VER_PLATFORM_WIN32_NT;
    // Version 5.1 sets IsXP but not Is2003, 5.2 sets both, and 6.0 or later also sets IsVista.
    flags.IsXP = (MajorVersion == 5 && MinorVersion >= 1) || MajorVersion >= 6;
    flags.Is2003 = (MajorVersion == 5 && MinorVersion >= 2) || MajorVersion >= 6;
    flags.IsVista = MajorVersion >= 6;
    return flags;
}

bool Win32PlatformIsUnicode = StartupFlags.IsUnicode;
bool Win32PlatformIsXP = StartupFlags.IsXP;
bool Win32PlatformIs2003 = StartupFlags.Is2003;
bool Win32PlatformIsVista = StartupFlags.IsVista;

bool CheckWin32Version(int Major, int Minor)
{
    // On a 6.1 system, (6, 1) and (5, 9) give true, while (6, 2) and (7, 0) give false.
    return Major < Win32MajorVersion || (Major == Win32MajorVersion && Minor <= Win32MinorVersion);
}
