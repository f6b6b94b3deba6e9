#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled, on the
// user-interface thread. A handler that raises is shown by the application
// and the timer goes on.
#include "platform/rtl/Component.h"

class QTimer;

class TTimer : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ GetEnabled WRITE SetEnabled)
    Q_PROPERTY(unsigned Interval READ GetInterval WRITE SetInterval)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool Value);
    unsigned GetInterval() const { return Interval; }
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer;

    void Loaded() override;
    // Runs OnTimer as if the interval had passed (also what the timer calls).
    void Timer();

private:
    void UpdateTimer();
    QTimer* FTimer;
    bool Enabled = true;
    unsigned Interval = 1000;
};
