#pragma once
// The Stop of a status line: a button at its right end, shown while a
// printer exchange is under way, that ends the exchange's wait when clicked
// (as Escape does). It takes its click while the link holds back the
// window's other input.
class TUniButton;
class TWinControl;

class TLinkStopButton {
public:
    // Made on `bar` (a status line), which owns it (so that a window's own
    // components stay those of its layout), hidden.
    explicit TLinkStopButton(TWinControl* bar);
    TLinkStopButton(const TLinkStopButton&) = delete;
    TLinkStopButton& operator=(const TLinkStopButton&) = delete;

    // Shown with its caption and tip in the current language, or hidden.
    void Show(bool shown);
    bool Shown() const;
    TUniButton* Button() const { return Stop; }

private:
    TUniButton* Stop;
};
