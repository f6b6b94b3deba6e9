#pragma once
// Short-cuts: a key with Shift, Ctrl and Alt, the virtual key in the low
// byte. Their texts ("Ctrl+N") are the menus' (menus/Menus.h).
#include "platform/gui/windows/Input.h"
#include "platform/gui/windows/Messages.h"

using TShortCut = WORD;
inline constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

TShortCut ShortCut(WORD Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift);
// The short-cut of a key message: its key and the shift keys down with it.
TShortCut ShortCutFromMessage(const TMessage& Message);
