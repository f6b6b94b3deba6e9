/*
 * Implements TMonthCalendar on a "SysMonthCal32" window whose widget is a QCalendarWidget with a
 * "Today" label below it. MonthCalendarWndProc answers the calendar messages (selection, month
 * range, day states) from the Qt widget. Each property setter stores its value and calls
 * UpdateWidget, which pushes every setting into the widget. When the page shown changes,
 * RequestDayStates sends MCN_GETDAYSTATE to the parent; WndProc answers it when it arrives as
 * CN_NOTIFY by asking GetMonthInfo for each month, and the masks come back through
 * MCM_SETDAYSTATE. A user's pick reaches UserSelected, but a pick made under SettingProperty does
 * not.
 */
#include "platform/gui/comctrls/MonthCalendar.h"

#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/gui/windows/CommonControlMessages.h"
#include "platform/rtl/DateTime.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QLabel>
#include <QLocale>
#include <QTextCharFormat>

#include <cmath>

namespace {

constexpr const char* WindowClass = "SysMonthCal32";
// Set on the Qt calendar while the program (not the user) selects a date.
constexpr const char* SettingProperty = "varnimoSetting";
constexpr const char* TodayCircleProperty = "varnimoTodayCircle";

// The calendar inside the window's box widget, or nullptr while the window has no widget; every
// caller checks for nullptr first.
QCalendarWidget* CalendarOf(HWND Wnd)
{
    QWidget* w = WidgetOf(Wnd);
    return w ? w->findChild<QCalendarWidget*>() : nullptr;
}

QDate ToQDate(const SYSTEMTIME& Time)
{
    return QDate(Time.wYear, Time.wMonth, Time.wDay);
}

SYSTEMTIME ToSystemTime(const QDate& Date)
{
    SYSTEMTIME time;
    // Built from whole days through EncodeDate, so the time of day in the result is midnight.
    DateTimeToSystemTime(EncodeDate(WORD(Date.year()), WORD(Date.month()), WORD(Date.day())), time);
    return time;
}

QDate ToQDate(TDateTime Value)
{
    WORD y, m, d;
    // DecodeDate drops the time of day.
    DecodeDate(Value, y, m, d);
    return QDate(y, m, d);
}

TDateTime FromQDate(const QDate& Date)
{
    return EncodeDate(WORD(Date.year()), WORD(Date.month()), WORD(Date.day()));
}

// The first day of the month Offset months after the one shown.
QDate ShownMonth(QCalendarWidget* Calendar, int Offset)
{
    // addMonths carries over the year, so with month 12 shown an Offset of 1 gives month 1 of the
    // next year.
    return QDate(Calendar->yearShown(), Calendar->monthShown(), 1).addMonths(Offset);
}

// Bold days from a day-state array whose first month is the one before the
// month shown; today underlined when the calendar marks it.
void ApplyDayStates(QCalendarWidget* Calendar, const MONTHDAYSTATE* States, int Count)
{
    // A null QDate clears every date's format, so bold days from an earlier page or answer do not
    // stay; with Count 0 only this and the underline are done.
    Calendar->setDateTextFormat(QDate(), QTextCharFormat());
    for (int i = 0; i < Count; ++i) {
        const QDate month = ShownMonth(Calendar, i - 1);
        // Bit day-1 marks a day, and index 1 is the month shown because index 0 is the month
        // before it; for example States[1] == 0x5 bolds days 1 and 3 of the shown month.
        for (int day = 1; day <= month.daysInMonth() && day <= 32; ++day)
            if (States[i] & (MONTHDAYSTATE(1) << (day - 1))) {
                QTextCharFormat bold;
                bold.setFontWeight(QFont::Bold);
                Calendar->setDateTextFormat(QDate(month.year(), month.month(), day), bold);
            }
    }
    if (Calendar->property(TodayCircleProperty).toBool()) {
        const QDate today = ToQDate(Date());
        // Today's existing format is kept and only underlined, so a bold today stays bold.
        QTextCharFormat format = Calendar->dateTextFormat(today);
        format.setFontUnderline(true);
        Calendar->setDateTextFormat(today, format);
    }
}

// Asks the parent which days of the months shown are bold (MCN_GETDAYSTATE)
// and shows its answer.
void RequestDayStates(HWND Wnd)
{
    QCalendarWidget* calendar = CalendarOf(Wnd);
    if (!calendar)
        return;
    // Without MCS_DAYSTATE nothing is asked and earlier formats are just cleared.
    if (!(GetWindowLongPtr(Wnd, GWL_STYLE) & MCS_DAYSTATE)) {
        ApplyDayStates(calendar, nullptr, 0);
        return;
    }
    SYSTEMTIME range[2];
    // With GMR_DAYSTATE this answers 3, with range[0] on the first day of the month before the one
    // shown.
    const int count = int(::SendMessage(Wnd, MCM_GETMONTHRANGE, GMR_DAYSTATE, LPARAM(range)));
    std::vector<MONTHDAYSTATE> states(size_t(count), 0);
    NMDAYSTATE notify;
    notify.nmhdr.hwndFrom = Wnd;
    notify.nmhdr.idFrom = uintptr_t(GetWindowLongPtr(Wnd, GWL_ID));
    notify.nmhdr.code = MCN_GETDAYSTATE;
    notify.stStart = range[0];
    notify.cDayState = count;
    notify.prgDayState = states.data();
    // Without a parent the states stay zero, so no day is bold. MCM_SETDAYSTATE then goes through
    // this window's procedure to ApplyDayStates.
    if (const HWND parent = GetParent(Wnd))
        ::SendMessage(parent, WM_NOTIFY, WPARAM(notify.nmhdr.idFrom), LPARAM(&notify));
    ::SendMessage(Wnd, MCM_SETDAYSTATE, WPARAM(count), LPARAM(states.data()));
}

LRESULT MonthCalendarWndProc(HWND Wnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    QCalendarWidget* calendar = CalendarOf(Wnd);
    if (!calendar)
        return CommonControlWndProc(Wnd, Msg, wParam, lParam);
    switch (Msg) {
    case MCM_GETCURSEL:
        // Answers 0 with no buffer or no valid selection, else fills the buffer and answers 1.
        if (!lParam || !calendar->selectedDate().isValid())
            return 0;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = ToSystemTime(calendar->selectedDate());
        return 1;
    case MCM_SETCURSEL: {
        if (!lParam)
            return 0;
        const QDate date = ToQDate(*reinterpret_cast<const SYSTEMTIME*>(lParam));
        // A date outside the widget's range is refused with 0, and the selection stays as it was.
        if (!date.isValid() || date < calendar->minimumDate() || date > calendar->maximumDate())
            return 0;
        // The flag keeps the selectionChanged handler from reporting this as the user's pick.
        // setCurrentPage shows the date's month, which asks for day states again if the page
        // moves.
        calendar->setProperty(SettingProperty, true);
        calendar->setSelectedDate(date);
        calendar->setCurrentPage(date.year(), date.month());
        calendar->setProperty(SettingProperty, false);
        return 1;
    }
    case MCM_GETMONTHRANGE: {
        const bool dayState = wParam == GMR_DAYSTATE;
        // With month M shown, GMR_DAYSTATE gives the first day of M-1 to the last day of M+1 (the
        // first of M+2 minus a day) and a count of 3; otherwise it gives the span of M only and a
        // count of 1.
        const QDate first = ShownMonth(calendar, dayState ? -1 : 0);
        const QDate last = ShownMonth(calendar, dayState ? 2 : 1).addDays(-1);
        if (lParam) {
            auto* range = reinterpret_cast<SYSTEMTIME*>(lParam);
            range[0] = ToSystemTime(first);
            range[1] = ToSystemTime(last);
        }
        return dayState ? 3 : 1;
    }
    case MCM_SETDAYSTATE:
        if (!lParam)
            return 0;
        // wParam is the number of masks in the array.
        ApplyDayStates(calendar, reinterpret_cast<const MONTHDAYSTATE*>(lParam), int(wParam));
        return 1;
    default:
        return CommonControlWndProc(Wnd, Msg, wParam, lParam);
    }
}

QWidget* CreateMonthCalendarWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* calendar = new QCalendarWidget(box);
    calendar->setObjectName("Days");
    calendar->setGridVisible(false);
    layout->addWidget(calendar, 1);
    auto* today = new QLabel(box);
    today->setObjectName("Today");
    layout->addWidget(today);
    auto select = [h, calendar] {
        if (calendar->property(SettingProperty).toBool())
            return;
        const QDate date = calendar->selectedDate();
        // Only the handle is captured, and the control is looked up through it at the time of the
        // signal.
        WithControl<TMonthCalendar>(h, [&](TMonthCalendar* c) { c->UserSelected(FromQDate(date)); });
    };
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, calendar, select);
    // Every page change, whether the user's or from setCurrentPage, asks for the day states again.
    QObject::connect(calendar, &QCalendarWidget::currentPageChanged, calendar,
                     [h](int, int) { RequestDayStates(h); });
    return box;
}

} // namespace

// FDate starts as today's date.
TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner), FDate(::Date())
{
    Width = 191;
    Height = 154;
    TabStop = true;
    Color = clWindow;
    ParentColor = false;
}

void TMonthCalendar::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    RegisterCommonControlClass(WindowClass, CreateMonthCalendarWidget, MonthCalendarWndProc);
    CreateSubClass(Params, WindowClass);
    // Always set, so bold days always come from OnGetMonthInfo.
    Params.Style |= MCS_DAYSTATE;
    if (WeekNumbers)
        Params.Style |= MCS_WEEKNUMBERS;
    if (!ShowToday)
        Params.Style |= MCS_NOTODAY;
    if (!ShowTodayCircle)
        Params.Style |= MCS_NOTODAYCIRCLE;
}

void TMonthCalendar::CreateWnd()
{
    TWinControl::CreateWnd();
    UpdateWidget();
}

void TMonthCalendar::UpdateWidget()
{
    const HWND h = WindowHandle();
    QCalendarWidget* calendar = CalendarOf(h);
    if (!calendar)
        return;
    calendar->setProperty(SettingProperty, true);
    // A bound of zero means no limit; the widget then gets its widest span, 100-01-01 to
    // 9999-12-31.
    calendar->setMinimumDate(MinDate != 0 ? ToQDate(MinDate) : QDate(100, 1, 1));
    calendar->setMaximumDate(MaxDate != 0 ? ToQDate(MaxDate) : QDate(9999, 12, 31));
    calendar->setFirstDayOfWeek(FirstDayOfWeek == dowLocaleDefault ? QLocale().firstDayOfWeek()
                                                                   : Qt::DayOfWeek(int(FirstDayOfWeek) + 1));
    calendar->setVerticalHeaderFormat(WeekNumbers ? QCalendarWidget::ISOWeekNumbers
                                                  : QCalendarWidget::NoVerticalHeader);
    calendar->setProperty(TodayCircleProperty, ShowTodayCircle);
    if (auto* today = WidgetOf(h)->findChild<QLabel*>("Today")) {
        today->setText(QStringLiteral("Today: ") +
                       QLocale().toString(ToQDate(::Date()), QLocale::ShortFormat));
        today->setVisible(ShowToday);
    }
    const QDate date = ToQDate(FDate);
    // A page that does not change asks for no day states: ask here.
    const bool samePage = calendar->yearShown() == date.year() && calendar->monthShown() == date.month();
    calendar->setSelectedDate(date);
    calendar->setCurrentPage(date.year(), date.month());
    calendar->setProperty(SettingProperty, false);
    if (samePage)
        RequestDayStates(h);
}

TDateTime TMonthCalendar::Clamped(TDateTime V) const
{
    // Bounds count whole days. Any time on MaxDate's day passes: with MaxDate 100.7, a V of 100.9
    // stays, while 101.0 becomes 100. A zero bound is skipped.
    if (MinDate != 0 && V < std::trunc(MinDate))
        V = std::trunc(MinDate);
    if (MaxDate != 0 && V >= std::trunc(MaxDate) + 1)
        V = std::trunc(MaxDate);
    return V;
}

void TMonthCalendar::SetDate(TDateTime Value)
{
    FDate = Clamped(Value);
    UpdateWidget();
}

void TMonthCalendar::SetMinDate(TDateTime Value)
{
    MinDate = Value;
    // Moving a bound pulls the current date inside it.
    FDate = Clamped(FDate);
    UpdateWidget();
}

void TMonthCalendar::SetMaxDate(TDateTime Value)
{
    MaxDate = Value;
    FDate = Clamped(FDate);
    UpdateWidget();
}

void TMonthCalendar::SetFirstDayOfWeek(TCalDayOfWeek Value)
{
    FirstDayOfWeek = Value;
    UpdateWidget();
}

void TMonthCalendar::SetWeekNumbers(bool Value)
{
    WeekNumbers = Value;
    UpdateWidget();
}

void TMonthCalendar::SetShowToday(bool Value)
{
    ShowToday = Value;
    UpdateWidget();
}

void TMonthCalendar::SetShowTodayCircle(bool Value)
{
    ShowTodayCircle = Value;
    UpdateWidget();
}

void TMonthCalendar::BoldDays(const std::vector<LongWord>& Days, LongWord& MonthBoldInfo)
{
    // Each day from 1 to 31 sets bit day-1, and other values are ignored. The bits are ORed into
    // the mask, so calls add up; for example {1, 3} gives 0x5.
    for (LongWord day : Days)
        if (day >= 1 && day <= 31)
            MonthBoldInfo |= LongWord(1) << (day - 1);
}

void TMonthCalendar::UserSelected(TDateTime Value)
{
    // Clamps the pick, then raises Click, even when the date did not change.
    FDate = Clamped(Value);
    Click();
}

void TMonthCalendar::GetMonthInfo(LongWord Month, LongWord& MonthBoldInfo)
{
    if (OnGetMonthInfo)
        OnGetMonthInfo(this, Month, MonthBoldInfo);
}

void TMonthCalendar::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
        if (header && header->code == MCN_GETDAYSTATE) {
            const auto* request = reinterpret_cast<const NMDAYSTATE*>(Message.LParam);
            for (int i = 0; i < request->cDayState; ++i) {
                // Only a month number is passed and it wraps past December: with wMonth 12 and i
                // 1, (11 + 1) % 12 + 1 gives 1.
                const int month = (request->stStart.wMonth - 1 + i) % 12 + 1;
                LongWord bold = 0;
                GetMonthInfo(LongWord(month), bold);
                request->prgDayState[i] = bold;
            }
            Message.Result = 0;
            return;
        }
    }
    // Every other message, and any other notification, goes to TWinControl.
    TWinControl::WndProc(Message);
}
