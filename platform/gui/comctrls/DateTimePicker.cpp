/*
 * Keeps a TDateTime value in the control and mirrors it into a Qt date-time edit. UpdateWidget
 * pushes the value, format and limits into the edit while its signals are blocked, so a change the
 * program makes never comes back as a user change. The edit's dateTimeChanged signal reaches
 * UserChanged through the window handle. UserChanged clamps the new value and runs Change only
 * when the value really differs. Setters store their field first and then refresh the edit; before
 * the window exists, only the fields change, and CreateWnd applies them later.
 */
#include "platform/gui/comctrls/DateTimePicker.h"

#include "platform/gui/controls/CommonControls.h"
#include "platform/gui/graphics/AnsiText.h"
#include "platform/rtl/DateTime.h"

#include <QDateTimeEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <cmath>

namespace {

// Day 0 of TDateTime.
const QDateTime Epoch(QDate(1899, 12, 30), QTime(0, 0));
constexpr double MSecsPerDay = 86400000.0;

QDateTime ToQDateTime(TDateTime Value)
{
    // Negative values count the days back but the time forward.
    const double days = std::trunc(Value);
    // For a negative value, Value - days is negative (-1.25 - (-1) = -0.25), so fabs turns it into
    // the forward time of day.
    const double fraction = std::fabs(Value - days);
    // Rounding to the nearest millisecond keeps a fraction such as 0.4999999 from losing a
    // millisecond to truncation.
    return Epoch.addDays(qint64(days)).addMSecs(qint64(std::llround(fraction * MSecsPerDay)));
}

// The inverse of ToQDateTime: before the epoch, the time is subtracted, so 29 Dec 1899 06:00 gives
// -1 - 0.25 = -1.25.
TDateTime FromQDateTime(const QDateTime& Value)
{
    const qint64 days = Epoch.date().daysTo(Value.date());
    const double fraction = Value.time().msecsSinceStartOfDay() / MSecsPerDay;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QWidget* CreateDateTimeWidget(TWindowObject* w, QWidget* parent)
{
    const HWND h = w->Handle();
    auto* edit = new QDateTimeEdit(parent);
    // The lambda captures only the handle, and WithControl looks the picker up from it when the
    // signal arrives.
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [h](const QDateTime& Value) {
        WithControl<TDateTimePicker>(
            h, [&](TDateTimePicker* picker) { picker->UserChanged(FromQDateTime(Value)); });
    });
    return edit;
}

} // namespace

TDateTimePicker::TDateTimePicker(TComponent* AOwner) : TWinControl(AOwner), Value(Now())
{
    Width = 186;
    Height = 21;
    TabStop = true;
    Color = clWindow;
    ParentColor = false;
}

void TDateTimePicker::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // The class is registered before CreateSubClass, so the class name maps to
    // CreateDateTimeWidget when the window is made.
    RegisterCommonControlClass("SysDateTimePick32", CreateDateTimeWidget);
    CreateSubClass(Params, "SysDateTimePick32");
}

void TDateTimePicker::CreateWnd()
{
    TWinControl::CreateWnd();
    // The edit exists only after the base call, so properties set earlier are applied here.
    UpdateWidget();
}

void TDateTimePicker::UpdateWidget()
{
    auto* edit = qobject_cast<QDateTimeEdit*>(WidgetOf(WindowHandle()));
    if (!edit)
        return;
    // Without the blocker, setDateTime below would emit dateTimeChanged and run OnChange for a
    // value the program set.
    const QSignalBlocker block(edit);
    QString format = AnsiToQString(Format);
    if (format.isEmpty())
        format = Kind == dtkTime ? QLocale().timeFormat(QLocale::ShortFormat)
                                 : QLocale().dateFormat(DateFormat == dfLong ? QLocale::LongFormat
                                                                             : QLocale::ShortFormat);
    edit->setDisplayFormat(format);
    // The calendar popup is used only for a date in combo-box mode; a time, or up-down mode, steps
    // its fields instead.
    edit->setCalendarPopup(Kind == dtkDate && DateMode == dmComboBox);
    // A limit of 0 means none, and the edit then gets the widest range, 100-01-01 to 9999-12-31
    // 23:59:59.999.
    edit->setMinimumDateTime(MinDate != 0 ? ToQDateTime(MinDate) : QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    edit->setMaximumDateTime(MaxDate != 0 ? ToQDateTime(MaxDate)
                                          : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
    edit->setDateTime(ToQDateTime(Value));
}

// Each limit applies only when it is non-zero, so MinDate 0 leaves the lower end open.
TDateTime TDateTimePicker::Clamped(TDateTime V) const
{
    if (MinDate != 0 && V < MinDate)
        V = MinDate;
    if (MaxDate != 0 && V > MaxDate)
        V = MaxDate;
    return V;
}

void TDateTimePicker::SetDateTime(TDateTime V)
{
    Value = Clamped(V);
    UpdateWidget();
}

TDateTime TDateTimePicker::GetDate() const
{
    return std::trunc(Value);
}

void TDateTimePicker::SetDate(TDateTime V)
{
    // Keeps the current time of day: Value 45000.75 and V 45010.2 give 45010.75.
    SetDateTime(std::trunc(V) + (Value - std::trunc(Value)));
}

TDateTime TDateTimePicker::GetTime() const
{
    return Value - std::trunc(Value);
}

void TDateTimePicker::SetTime(TDateTime V)
{
    // Keeps the current day and takes only V's time: a V of -0.25 gives a fraction of 0.25.
    SetDateTime(std::trunc(Value) + std::fabs(V - std::trunc(V)));
}

void TDateTimePicker::SetMinDate(TDateTime V)
{
    MinDate = V;
    // A narrowed range moves the current value inside it, without OnChange.
    Value = Clamped(Value);
    UpdateWidget();
}

void TDateTimePicker::SetMaxDate(TDateTime V)
{
    MaxDate = V;
    Value = Clamped(Value);
    UpdateWidget();
}

void TDateTimePicker::SetKind(TDateTimeKind V)
{
    Kind = V;
    UpdateWidget();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat V)
{
    DateFormat = V;
    UpdateWidget();
}

void TDateTimePicker::SetDateMode(TDTDateMode V)
{
    DateMode = V;
    UpdateWidget();
}

void TDateTimePicker::SetFormat(const AnsiString& V)
{
    Format = V;
    UpdateWidget();
}

void TDateTimePicker::UserChanged(TDateTime NewValue)
{
    NewValue = Clamped(NewValue);
    // The same value after clamping does not run OnChange.
    if (NewValue == Value)
        return;
    Value = NewValue;
    Change();
}

void TDateTimePicker::Change()
{
    if (OnChange)
        OnChange(this);
}
