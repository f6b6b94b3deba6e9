#pragma once
// The integer and character types that Win32 calls are written in.
#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using DWORD_PTR = uintptr_t;
// A UTF-16 code unit. Never wchar_t, which is 32 bits wide here.
using WideChar = char16_t;

// Macros, as on Windows, and kept if another header already has them.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
