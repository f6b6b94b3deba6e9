#pragma once
// TGaugeClock: hours and minutes (and optionally seconds and AM/PM) on
// liquid-crystal digits, for the time of day, the time elapsed since it was
// started, or values the program sets. An owned timer ticks once a second;
// elapsed time is measured on the monotonic clock, so a change of the wall
// clock (daylight saving, an adjustment) moves neither the display nor the
// minute events.
#include "gauges/GaugeNum.h"
#include "gauges/GaugeTimer.h"

#include <memory>

class TGaugeClock : public TGaugeCustomNum {
    Q_OBJECT
public:
    enum TGaugeClockType { ctRealTime, ctElapsed, ctCustom };
    Q_ENUM(TGaugeClockType)

private:
    Q_PROPERTY(int Hours READ GetHours WRITE SetHours)
    Q_PROPERTY(int Minutes READ GetMinutes WRITE SetMinutes)
    Q_PROPERTY(int Seconds READ GetSeconds WRITE SetSeconds)
    Q_PROPERTY(TGaugeClockType ClockType READ GetClockType WRITE SetClockType)
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
    Q_PROPERTY(bool ShowSeconds READ GetShowSeconds WRITE SetShowSeconds)
    Q_PROPERTY(bool Blink READ GetBlink WRITE SetBlink)
    Q_PROPERTY(bool Hours24 READ GetHours24 WRITE SetHours24)
    Q_PROPERTY(bool ShowTimeZone READ GetShowTimeZone WRITE SetShowTimeZone)
    Q_PROPERTY(bool Threaded READ GetThreaded WRITE SetThreaded)

public:
    explicit TGaugeClock(TComponent* AOwner);
    ~TGaugeClock() override;

    int GetHours() const { return Hours; }
    int GetMinutes() const { return Minutes; }
    int GetSeconds() const { return Seconds; }
    // Each redraws and raises its event (hours are kept to 0..23, minutes
    // and seconds to 0..59).
    void SetHours(int Value);
    void SetMinutes(int Value);
    void SetSeconds(int Value);
    TGaugeClockType GetClockType() const { return ClockType; }
    void SetClockType(TGaugeClockType Value);
    bool GetActive() const { return Active; }
    // Starting records the start and runs the timer (its first tick comes a
    // second later); a custom clock cannot be started. Callable from inside
    // a tick.
    void SetActive(bool Value);
    bool GetShowSeconds() const { return ShowSeconds; }
    void SetShowSeconds(bool Value);
    bool GetBlink() const { return Blink; }
    void SetBlink(bool Value);
    bool GetHours24() const { return Hours24; }
    void SetHours24(bool Value) { Hours24 = Value; }
    bool GetShowTimeZone() const { return ShowTimeZone; }
    void SetShowTimeZone(bool Value);
    bool GetThreaded() const;
    void SetThreaded(bool Value);
    // The 0..23 hour of the last tick (what the AM/PM mark follows).
    int GetClockHour() const { return ClockHour; }
    // Whole minutes since the clock was last started (not wrapped within the
    // hour or the day); 0 for a clock never started.
    int64_t GetElapsedMinutes() const;
    TGaugeTimer* GetTimer() const { return Timer.get(); }

    int DisplayWidth() override;
    void Loaded() override;
    // One tick: reads the time, redraws as needed and raises the events.
    void OnTimerEvent(TObject* Sender);

    TGaugeHoursChangeEvent OnHoursChanged;
    TGaugeMinutesChangeEvent OnMinutesChanged;
    TGaugeSecondsChangeEvent OnSecondsChanged;

protected:
    void Paint() override;
    void LoadBitmaps() override;
    virtual void HoursChanged();
    virtual void MinutesChanged();
    virtual void SecondsChanged();

private:
    void DrawTimeZone(int Hour, int X, int Y);
    // Milliseconds of the time the clock shows.
    uint64_t ClockMilliseconds() const;

    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    TGaugeClockType ClockType = ctRealTime;
    bool Active = false;
    bool ShowSeconds = false;
    bool Blink = false;
    bool SeparatorOn = true;
    bool Hours24 = true;
    bool ShowTimeZone = false;
    int ClockHour = 0;
    // The monotonic time of the last start, in milliseconds.
    uint64_t StartTick = 0;
    bool Started = false;
    std::unique_ptr<TGaugeTimer> Timer;
    std::unique_ptr<TBitmap> SeparatorBitmap;
    std::unique_ptr<TBitmap> AmPmBitmap;
};
