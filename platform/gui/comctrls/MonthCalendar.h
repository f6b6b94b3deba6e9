#pragma once
// TMonthCalendar: a month of days to pick a date from (the system's
// "SysMonthCal32" window, a Qt calendar). The user's pick sets Date and
// raises OnClick; setting Date from the program shows its month and raises
// nothing. Each time the calendar shows other months it asks, through
// MCN_GETDAYSTATE, which of their days are bold, and OnGetMonthInfo answers
// month by month (BoldDays builds the answer).
#include "platform/gui/controls/WinControl.h"
#include "platform/rtl/Types.h"

#include <vector>

class TMonthCalendar : public TWinControl {
    Q_OBJECT
public:
    enum TCalDayOfWeek {
        dowMonday,
        dowTuesday,
        dowWednesday,
        dowThursday,
        dowFriday,
        dowSaturday,
        dowSunday,
        dowLocaleDefault
    };
    Q_ENUM(TCalDayOfWeek)

private:
    Q_PROPERTY(double Date READ GetDate WRITE SetDate)
    Q_PROPERTY(double MinDate READ GetMinDate WRITE SetMinDate)
    Q_PROPERTY(double MaxDate READ GetMaxDate WRITE SetMaxDate)
    Q_PROPERTY(TCalDayOfWeek FirstDayOfWeek READ GetFirstDayOfWeek WRITE SetFirstDayOfWeek)
    Q_PROPERTY(bool WeekNumbers READ GetWeekNumbers WRITE SetWeekNumbers)
    Q_PROPERTY(bool ShowToday READ GetShowToday WRITE SetShowToday)
    Q_PROPERTY(bool ShowTodayCircle READ GetShowTodayCircle WRITE SetShowTodayCircle)

public:
    explicit TMonthCalendar(TComponent* AOwner);

    // The date as it was set (a time of day is kept); the user's pick is a
    // whole day.
    TDateTime GetDate() const { return FDate; }
    void SetDate(TDateTime Value);
    // 0 for no limit; a date outside the limits is kept at the nearer one.
    TDateTime GetMinDate() const { return MinDate; }
    void SetMinDate(TDateTime Value);
    TDateTime GetMaxDate() const { return MaxDate; }
    void SetMaxDate(TDateTime Value);
    TCalDayOfWeek GetFirstDayOfWeek() const { return FirstDayOfWeek; }
    void SetFirstDayOfWeek(TCalDayOfWeek Value);
    bool GetWeekNumbers() const { return WeekNumbers; }
    void SetWeekNumbers(bool Value);
    // "Today:" with today's date below the days.
    bool GetShowToday() const { return ShowToday; }
    void SetShowToday(bool Value);
    // Today marked among the days.
    bool GetShowTodayCircle() const { return ShowTodayCircle; }
    void SetShowTodayCircle(bool Value);

    // Sets the bits of the given days (1..31) in a month's bold days.
    void BoldDays(const std::vector<LongWord>& Days, LongWord& MonthBoldInfo);

    // Month is 1..12; MonthBoldInfo has bit 0 for day 1.
    using TOnGetMonthInfoEvent =
        std::function<void(TObject* Sender, LongWord Month, LongWord& MonthBoldInfo)>;
    TOnGetMonthInfoEvent OnGetMonthInfo;

    // The user picked a day (called by the window).
    void UserSelected(TDateTime Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void WndProc(TMessage& Message) override;
    // Answers MCN_GETDAYSTATE month by month through OnGetMonthInfo.
    virtual void GetMonthInfo(LongWord Month, LongWord& MonthBoldInfo);

private:
    void UpdateWidget();
    TDateTime Clamped(TDateTime Value) const;
    TDateTime FDate;
    TDateTime MinDate = 0;
    TDateTime MaxDate = 0;
    TCalDayOfWeek FirstDayOfWeek = dowLocaleDefault;
    bool WeekNumbers = false;
    bool ShowToday = true;
    bool ShowTodayCircle = true;
};
