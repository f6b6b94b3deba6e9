#pragma once
// The runtime's picture of the system it runs on. The program runs on the
// Windows stand-in, which presents itself as Windows NT 6.1 (Windows 7) in
// English (United States): the wide-character (NT) branches and the
// "Windows 6 and later" branches are the ones taken, and neither the
// far-east nor the middle-east text handling is on. These are variables,
// as in the class library, so a test can present another system.
#include "platform/rtl/Types.h"

inline constexpr int VER_PLATFORM_WIN32s = 0;
inline constexpr int VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr int VER_PLATFORM_WIN32_NT = 2;

inline int Win32Platform = VER_PLATFORM_WIN32_NT;
inline int Win32MajorVersion = 6;
inline int Win32MinorVersion = 1;
inline int Win32BuildNumber = 7601;

struct TSysLocale {
    int DefaultLCID = 0x0409; // English (United States)
    int PriLangID = 0x09;     // LANG_ENGLISH
    int SubLangID = 0x01;     // SUBLANG_ENGLISH_US
    bool FarEast = false;
    bool MiddleEast = false;
};
inline TSysLocale SysLocale;
