#pragma once
// The notification record of common controls (WM_NOTIFY, reflected to the
// control as CN_NOTIFY), and the messages, styles and records of the month
// calendar ("SysMonthCal32").
#include "platform/gui/windows/Messages.h"
#include "platform/rtl/DateTime.h"

#include <cstdint>

// What every WM_NOTIFY carries first: the sending window, its identifier and
// the notification code.
struct NMHDR {
    HWND hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    UINT code = 0;
};

// Month calendar messages.
constexpr UINT MCM_FIRST = 0x1000;
// lParam: SYSTEMTIME*. The selected date; false when there is none.
constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
// lParam: const SYSTEMTIME*. Selects a date and shows its month, without a
// notification; false for a date out of range.
constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
// wParam: GMR_VISIBLE or GMR_DAYSTATE; lParam: SYSTEMTIME[2], first and
// last day. Returns the number of months in the range.
constexpr UINT MCM_GETMONTHRANGE = MCM_FIRST + 7;
// wParam: the number of months; lParam: const MONTHDAYSTATE*, one per month
// from the first month of the day-state range on.
constexpr UINT MCM_SETDAYSTATE = MCM_FIRST + 8;

// Ranges of MCM_GETMONTHRANGE: the month shown, or every month of which
// the calendar shows a day (the days before and after it too).
constexpr WPARAM GMR_VISIBLE = 0;
constexpr WPARAM GMR_DAYSTATE = 1;

// Month calendar notifications.
constexpr UINT MCN_FIRST = UINT(-750);
constexpr UINT MCN_SELCHANGE = MCN_FIRST + 1;
constexpr UINT MCN_GETDAYSTATE = MCN_FIRST + 3;
constexpr UINT MCN_SELECT = MCN_FIRST + 4;

// Month calendar styles.
constexpr DWORD MCS_DAYSTATE = 0x0001;
constexpr DWORD MCS_MULTISELECT = 0x0002;
constexpr DWORD MCS_WEEKNUMBERS = 0x0004;
constexpr DWORD MCS_NOTODAYCIRCLE = 0x0008;
constexpr DWORD MCS_NOTODAY = 0x0010;

// The days of a month shown in bold: bit 0 is day 1.
using MONTHDAYSTATE = DWORD;

// MCN_GETDAYSTATE: the calendar asks which days of cDayState months, from
// stStart's month on, are bold; the receiver fills prgDayState.
struct NMDAYSTATE {
    NMHDR nmhdr;
    SYSTEMTIME stStart;
    int cDayState = 0;
    MONTHDAYSTATE* prgDayState = nullptr;
};

// MCN_SELCHANGE and MCN_SELECT: the date (range) the user chose.
struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
