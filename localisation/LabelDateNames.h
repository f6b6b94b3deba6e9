#pragma once
// The month and day names that labels print (the @MONTH_NAME@ and
// @NAME_OF_DAY@ placeholders): the interface language's while the ANSI code
// page holds all of them. The code page is chosen at start; a switch within
// a session to a language whose names that page cannot hold keeps the names
// labels had until the program starts again in the new language's page, so
// that no name reaches a label, its example or a printer as "?".
#include "platform/rtl/Types.h"

#include <array>

// January .. December, then Monday .. Sunday.
inline constexpr int LabelDateNameCount = 19;
using TLabelDateNames = std::array<WideString, LabelDateNameCount>;

// Month `month` (1 .. 12) and weekday `weekday` (1 Monday .. 7 Sunday) as
// labels show them; the English name where even the kept one is outside the
// code page.
WideString LabelMonthName(int month);
WideString LabelDayName(int weekday);

// The names labels show now.
TLabelDateNames LabelDateNamesNow();
// The language switch, once the new language's message table is read: its
// names are taken when the code page holds them all, else `before` (the
// names labels showed before the switch) are kept. True when they were kept.
bool KeepLabelDateNamesThePageHolds(const TLabelDateNames& before);
// Whether labels show kept names rather than the interface language's.
bool LabelDateNamesKept();
