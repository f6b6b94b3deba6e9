#pragma once
// The Win32 handle and locale types the Unicode layer's calls are written in.
// A file handle is a POSIX file descriptor; a module is an address-sized
// number (the program itself is MainInstance).
#include "platform/os/WinHandle.h"
#include "platform/os/WinTypes.h"

#include <cstdint>

using HINSTANCE = uintptr_t;
using HMODULE = HINSTANCE;
using LCID = DWORD;
using LANGID = WORD;
using LCTYPE = DWORD;
using HKL = uintptr_t;

inline constexpr DWORD MAX_PATH = 260;

// The module of the program itself: the one whose string table holds the
// layer's messages.
inline constexpr HINSTANCE MainInstance = 0x400000;
