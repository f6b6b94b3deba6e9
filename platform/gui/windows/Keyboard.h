#pragma once
// The keyboard as Win32 describes it: scan codes and key names of the
// keyboard layout (a US layout), the state of every key, and the beep.
#include "platform/os/WinTypes.h"
#include "platform/rtl/Types.h"

// MapVirtualKey map types.
constexpr UINT MAPVK_VK_TO_VSC = 0;
constexpr UINT MAPVK_VSC_TO_VK = 1;
constexpr UINT MAPVK_VK_TO_CHAR = 2;

// Scan code of a virtual key (and back); 0 when the layout has none.
UINT MapVirtualKeyW(UINT Code, UINT MapType);
// The name of the key whose scan code is in bits 16-23 of lParam (bit 24:
// the extended key of that code), as the keyboard driver gives it ("Page
// Up", "Num 7", "A"): in the program's language where the toolkit's
// translation names the key ("Strg" for Ctrl in German), else the US
// layout's name; at most Size - 1 characters. Returns the length, 0 for
// a key without a name.
int GetKeyNameTextW(LONG lParam, WideChar* Buffer, int Size);
// The state of all 256 virtual keys: bit 7 set while the key is down, bit 0
// toggled (Caps Lock and the like).
BOOL GetKeyboardState(BYTE* KeyState);
// Lets the program pretend keys are down (Shift held while it selects with
// the arrow keys, and tests); GetKeyState and GetKeyboardState report it.
BOOL SetKeyboardState(const BYTE* KeyState);
// Down while the key is pressed now (bit 15), as far as Qt knows.
short GetAsyncKeyState(int VirtualKey);

// MessageBeep types.
constexpr UINT MB_BEEP = 0xFFFFFFFF;
// Sounds the system's beep. Every beep is counted, so that tests can tell.
BOOL MessageBeep(UINT Type);
int MessageBeepCount();

// True while SetKeyboardState says the key is down.
bool KeyPretendedDown(int VirtualKey);
