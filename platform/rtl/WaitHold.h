#pragma once
// Holding the user's input while the program waits inside an event for
// something outside it (a printer's answer). The window library holds it
// (platform/gui/forms/InputHold.h) and installs itself here with its
// application object; code below the windows asks for a hold through this,
// and where no window library is linked there is nothing to hold.
#include <functional>
#include <memory>

class TWaitHold {
public:
    virtual ~TWaitHold() = default;
};

using TWaitHoldMaker = std::function<std::unique_ptr<TWaitHold>(std::function<void()> Escape)>;

// How a hold is made from now on (the window library, at its start).
void SetWaitHoldMaker(TWaitHoldMaker Maker);

// A hold from now until the result is destroyed; Escape pressed in a window
// that is held calls `Escape` (the user giving the wait up). Empty when no
// maker is installed.
std::unique_ptr<TWaitHold> HoldInputDuringWait(std::function<void()> Escape = {});
