/*
 * Drives the clock face. SetActive records a monotonic start and enables the owned timer. Each
 * tick, OnTimerEvent turns ClockMilliseconds into hours, minutes and seconds, redraws when the
 * visible text or blinking needs it, and raises the per-field events. Paint lays digits,
 * separators and the AM/PM mark out centred on the width DisplayWidth computes. SetActive refuses
 * to start a custom clock, so a custom clock shows only what the setters store.
 */
#include "gauges/GaugeClock.h"

#include "gauges/GaugeResources.h"
#include "platform/os/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const SeparatorNames[] = {"CLOCKSEP1", "CLOCKSEP2", "CLOCKSEP3", "CLOCKSEP4", "CLOCKSEP5"};
const char* const AmPmNames[] = {"AMPM13x24", "AMPM11x20", "AMPM7x13", "AMPM12x17", "AMPM5x7"};
constexpr uint64_t MSecsPerHour = 3600000;

} // namespace

// The timer stays off until SetActive turns it on, and the bitmaps are loaded last, once every
// member they go into exists.
TGaugeClock::TGaugeClock(TComponent* AOwner)
    : TGaugeCustomNum(AOwner), Timer(std::make_unique<TGaugeTimer>(nullptr)),
      SeparatorBitmap(std::make_unique<TBitmap>()), AmPmBitmap(std::make_unique<TBitmap>())
{
    SeparatorBitmap->SetTransparent(true);
    Timer->SetEnabled(false);
    Timer->OnTimer = [this](TObject* Sender) { OnTimerEvent(Sender); };
    SetWidth(140);
    LoadBitmaps();
}

// Resetting the timer first stops ticks while the bitmaps still exist; they are declared after it,
// so by default they would be destroyed before it.
TGaugeClock::~TGaugeClock()
{
    // No tick may reach a clock that is going.
    Timer.reset();
}

void TGaugeClock::SetHours(int Value)
{
    Value = std::clamp(Value, 0, GaugeHoursMax);
    if (Value == Hours)
        return;
    Hours = Value;
    UpdateControlCanvas();
    HoursChanged();
}

void TGaugeClock::SetMinutes(int Value)
{
    Value = std::clamp(Value, 0, GaugeMinutesMax);
    if (Value == Minutes)
        return;
    Minutes = Value;
    UpdateControlCanvas();
    MinutesChanged();
}

void TGaugeClock::SetSeconds(int Value)
{
    Value = std::clamp(Value, 0, GaugeMinutesMax);
    if (Value == Seconds)
        return;
    Seconds = Value;
    UpdateControlCanvas();
    SecondsChanged();
}

void TGaugeClock::SetClockType(TGaugeClockType Value)
{
    if (Value == ClockType)
        return;
    ClockType = Value;
    // Leaving custom mode zeroes the fields without raising events, and the next tick fills them
    // in; entering it stops a running clock, since a custom clock cannot be active.
    if (Value != ctCustom) {
        Hours = 0;
        Minutes = 0;
        Seconds = 0;
    } else if (Active) {
        SetActive(false);
    }
    UpdateControlCanvas();
}

void TGaugeClock::SetActive(bool Value)
{
    if (Value && ClockType == ctCustom)
        Value = false;
    if (Value == Active)
        return;
    Active = Value;
    // Separators start visible on both start and stop. At design time only the flag and the face
    // change, and the timer is left alone.
    SeparatorOn = true;
    UpdateControlCanvas();
    if (Designing())
        return;
    if (Active) {
        // Each start resets the origin, so elapsed time begins at zero again; stopping leaves
        // Started set, so GetElapsedMinutes keeps counting from the last start.
        StartTick = GetTickCount64();
        Started = true;
    }
    Timer->SetEnabled(Active);
}

void TGaugeClock::SetShowSeconds(bool Value)
{
    if (Value == ShowSeconds)
        return;
    ShowSeconds = Value;
    UpdateControlBounds();
}

void TGaugeClock::SetBlink(bool Value)
{
    if (Value == Blink)
        return;
    Blink = Value;
    SeparatorOn = true;
    UpdateControlCanvas();
}

void TGaugeClock::SetShowTimeZone(bool Value)
{
    if (Value == ShowTimeZone)
        return;
    ShowTimeZone = Value;
    UpdateControlBounds();
}

bool TGaugeClock::GetThreaded() const
{
    return Timer->GetTimerType() == TGaugeTimer::ttThread;
}

void TGaugeClock::SetThreaded(bool Value)
{
    Timer->SetTimerType(Value ? TGaugeTimer::ttThread : TGaugeTimer::ttSystem);
}

int64_t TGaugeClock::GetElapsedMinutes() const
{
    if (!Started)
        return 0;
    // Example: 3,725,000 ms since the start gives 62.
    return int64_t((GetTickCount64() - StartTick) / 60000);
}

void TGaugeClock::HoursChanged()
{
    if (OnHoursChanged)
        OnHoursChanged(this, WORD(Hours));
}

void TGaugeClock::MinutesChanged()
{
    if (OnMinutesChanged)
        OnMinutesChanged(this, WORD(Minutes));
}

void TGaugeClock::SecondsChanged()
{
    if (OnSecondsChanged)
        OnSecondsChanged(this, WORD(Seconds));
}

int TGaugeClock::DisplayWidth()
{
    const int cells = ShowSeconds ? 6 : 4, gaps = ShowSeconds ? 7 : 4;
    int width = cells * DigitWidth + (ShowSeconds ? 2 : 1) * SeparatorBitmap->GetWidth() + gaps * Spacing;
    if (ShowTimeZone && ClockType == ctRealTime)
        width += AmPmBitmap->GetWidth() / 2 + Spacing;
    return width;
}

void TGaugeClock::LoadBitmaps()
{
    TGaugeCustomNum::LoadBitmaps();
    LoadGaugeBitmap(SeparatorBitmap.get(), SeparatorNames[Style]);
    Palette->ToBMP(SeparatorBitmap.get(), GaugeUnlitSegment, GaugeLitSegment);
    LoadGaugeBitmap(AmPmBitmap.get(), AmPmNames[Style]);
    Palette->ToBMP(AmPmBitmap.get(), GaugeUnlitSegment, GaugeLitSegment);
}

void TGaugeClock::Loaded()
{
    TGaugeCustomNum::Loaded();
    // A real-time clock shows the current time right after loading, instead of waiting for its
    // first tick.
    if (ClockType == ctRealTime && !Designing())
        OnTimerEvent(this);
}

uint64_t TGaugeClock::ClockMilliseconds() const
{
    switch (ClockType) {
    case ctRealTime: {
        const TDateTime now = Now();
        const double fraction = now - std::floor(now);
        // The fraction of the day is rounded to whole milliseconds; the modulo turns a fraction
        // that rounds up to a full day back into 0.
        return uint64_t(std::llround(fraction * MSecsPerDay)) % uint64_t(MSecsPerDay);
    }
    case ctElapsed:
        return Started ? GetTickCount64() - StartTick : 0;
    default:
        return 0;
    }
}

void TGaugeClock::OnTimerEvent(TObject*)
{
    // The old values let the tick redraw and raise each event only for what changed; the fields
    // are written directly, so the setters' own redraw and events do not run here.
    const int oldHours = Hours, oldMinutes = Minutes, oldSeconds = Seconds;
    // Whole days drop out, as for the time of day: elapsed time wraps after 24 hours.
    const uint64_t ms = ClockMilliseconds() % uint64_t(MSecsPerDay);
    // Example: 49,530,000 ms gives hour 13, minute 45, second 30. In 12-hour mode the shown hour
    // is 1, and hour 0 shows as 12, while ClockHour keeps 13 for the AM/PM mark.
    const int hour = int(ms / MSecsPerHour);
    ClockHour = hour;
    Hours = hour;
    if (!Hours24) {
        Hours = hour % 12;
        if (Hours == 0)
            Hours = 12;
    }
    Minutes = int(ms / 60000 % 60);
    Seconds = int(ms / 1000 % 60);
    // Toggled on every tick, so at one tick a second the separators with Blink set are hidden in
    // alternate seconds.
    SeparatorOn = !SeparatorOn;
    if ((ShowSeconds && Seconds != oldSeconds) || Blink || Minutes != oldMinutes)
        UpdateControlCanvas();
    if (Hours != oldHours)
        HoursChanged();
    if (Minutes != oldMinutes)
        MinutesChanged();
    if (Seconds != oldSeconds)
        SecondsChanged();
}

void TGaugeClock::DrawTimeZone(int Hour, int X, int Y)
{
    const int w = AmPmBitmap->GetWidth() / 2;
    // The bitmap holds two marks side by side; hours before noon take the right half and the rest
    // take the left.
    DrawMasked(AmPmBitmap.get(), Bounds(Hour < 12 ? w : 0, 0, w, AmPmBitmap->GetHeight()), X, Y);
}

void TGaugeClock::Paint()
{
    ClearBitmapCanvas();
    int x = (Width - DisplayWidth()) / 2;
    const int y = (Height - DigitHeight) / 2;
    AnsiString s = Format("%.2d:%.2d", {Hours, Minutes});
    if (ShowSeconds)
        s += Format(":%.2d", {Seconds});
    // Hidden separators still advance x, so the digits do not shift while blinking.
    const bool hideSeparators = Active && ClockType != ctCustom && Blink && !SeparatorOn;
    for (char ch : s) {
        if (ch == ':') {
            if (!hideSeparators)
                GetBitmapCanvas()->Draw(x, y, SeparatorBitmap.get());
            x += SeparatorBitmap->GetWidth() + Spacing;
        } else {
            DrawNum(ch - '0', x, y);
            x += DigitWidth + Spacing;
        }
    }
    if (ShowTimeZone && ClockType == ctRealTime)
        DrawTimeZone(ClockHour, x, y);
    TGaugeGraphicImageControl::Paint();
}
