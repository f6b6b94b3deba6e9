#pragma once
// Holding the user's input while the program waits inside an event for
// something outside it (a printer's answer): the windows paint and run their
// timers, but what the user does reaches only the windows and controls marked
// to take it, whose handlers expect it. Anywhere else a key or a click could
// open a modal window inside the wait, which could then not end before that
// window closed, or start again what the wait is in the middle of.
#include "platform/rtl/WaitHold.h"

#include <functional>
#include <memory>

class TCustomForm;
class TWinControl;

// The window library installs it as the hold of every wait below the windows
// (platform/rtl/WaitHold.h).
class TInputHold : public TWaitHold {
public:
    // Holds from now until destroyed. Escape pressed in a window that is held
    // calls `Escape` (the user giving the wait up) and goes no further.
    // Without windows (a core application) there is nothing to hold.
    explicit TInputHold(std::function<void()> Escape = {});
    ~TInputHold() override;
    TInputHold(const TInputHold&) = delete;
    TInputHold& operator=(const TInputHold&) = delete;

    // From now on the form's window takes the user's keys and clicks during
    // a hold (its handlers expect them in the middle of a wait).
    static void LetInputThrough(TCustomForm* Form);
    // From now on the control (a Stop button) takes the clicks on it during
    // a hold, whatever its window.
    static void LetClicksThrough(TWinControl* Control);

private:
    class TFilter;
    std::unique_ptr<TFilter> Filter;
};
