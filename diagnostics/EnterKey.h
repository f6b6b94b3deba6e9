#pragma once
// Enter acts on its release, but only on the release of a press that went to
// the same control: the release of the Enter that closed a message box lands
// on the control below it and must not act again (it would bring the box
// straight back, and a keyboard user could never leave it).
#include "platform/gui/windows/Messages.h"

class TEnterKey {
public:
    void Down(WORD Key)
    {
        if (Key == VK_RETURN)
            Pressed = true;
    }
    // True for the release of an Enter pressed here.
    bool Released(WORD Key)
    {
        if (Key != VK_RETURN)
            return false;
        const bool pressedHere = Pressed;
        Pressed = false;
        return pressedHere;
    }

private:
    bool Pressed = false;
};
