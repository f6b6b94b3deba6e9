/*
 * Packs a key code and its Shift, Ctrl and Alt state into one short-cut word, and unpacks it
 * again. It can also build a short-cut from a key message and the modifier keys held down at the
 * time.
 */
#include "platform/gui/controls/ShortCuts.h"

#include "platform/gui/windows/Input.h"

TShortCut ShortCut(WORD Key, TShiftState Shift)
{
    // A key with bits above the low byte would collide with the modifier bits, so it gives no
    // short-cut (0).
    if (Key & 0xFF00)
        return 0;
    TShortCut result = Key;
    if (Shift & ssShift)
        result |= scShift;
    if (Shift & ssCtrl)
        result |= scCtrl;
    if (Shift & ssAlt)
        result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut ShortCut, WORD& Key, TShiftState& Shift)
{
    Key = ShortCut & 0xFF;
    Shift = 0;
    if (ShortCut & scShift)
        Shift |= ssShift;
    if (ShortCut & scCtrl)
        Shift |= ssCtrl;
    if (ShortCut & scAlt)
        Shift |= ssAlt;
}

TShortCut ShortCutFromMessage(const TMessage& Message)
{
    TShortCut result = CharCodeOf(Message) & 0xFF;
    // GetKeyState is negative while the key is held down.
    if (GetKeyState(VK_SHIFT) < 0)
        result |= scShift;
    if (GetKeyState(VK_CONTROL) < 0)
        result |= scCtrl;
    // Alt counts if either the message's key data or the live key state says it is down.
    if ((Message.LParam & AltMask) || GetKeyState(VK_MENU) < 0)
        result |= scAlt;
    return result;
}
