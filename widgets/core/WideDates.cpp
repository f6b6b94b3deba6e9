// Wide dates, times and currency in the program locale.
#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/SysConst.h"
#include "widgets/core/WideSysUtils.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace {

// These flag bits keep only the date part (2) or only the time part (1) of a parsed value.
constexpr int VarDateValueOnly = 2;
constexpr int VarTimeValueOnly = 1;
// The text of the system's type-mismatch error, which a failed conversion reports.
constexpr const char* TypeMismatch = "Type mismatch.";
// This is the largest Currency value, (2^63 - 1) / 10000; larger amounts are rejected.
constexpr double MaxCurrency = 922337203685477.5807;

TDateTime FromQt(const QDateTime& value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Joins Qt's date and time into a TDateTime. For a day below zero the time is subtracted, so
    // day -1 with a quarter day becomes -1.25, and the fraction's absolute value is still the time
    // of day.
    TDateTime day = EncodeDate(WORD(date.year()), WORD(date.month()), WORD(date.day()));
    TDateTime clock =
        EncodeTime(WORD(time.hour()), WORD(time.minute()), WORD(time.second()), WORD(time.msec()));
    return day >= 0 ? day + clock : day - clock;
}

// The forms a date or a time is read in besides the runtime's own: ISO, and
// English month names (as the program locale writes them).
bool DateFromText(const WideString& S, int Flags, TDateTime& Value)
{
    static const QStringList dates = {"yyyy-MM-dd",         "yyyy/M/d",        "MMMM d, yyyy", "MMM d, yyyy",
                                      "MMMM d yyyy",        "MMM d yyyy",      "d MMMM yyyy",  "d MMM yyyy",
                                      "dddd, MMMM d, yyyy", "ddd, MMM d, yyyy"};
    static const QStringList times = {"H:mm", "H:mm:ss", "H:mm:ss.zzz", "h:mm AP", "h:mm:ss AP", "h AP"};
    // simplified() trims the text and collapses inner white space, so extra blanks between parts
    // do not stop a match.
    const QString text = QString::fromStdU16String(S).simplified();
    if (text.isEmpty())
        return false;
    auto accept = [&](const QDateTime& value) {
        // Invalid parses and years below 1 are refused before any value is stored.
        if (!value.isValid() || value.date().year() < 1)
            return false;
        Value = FromQt(value);
        return true;
    };
    bool found = false;
    // Each date form is tried first on its own, at midnight, and then followed by a blank and each
    // time form. A date-only text is therefore caught at the first step and a text with a time at
    // the second.
    for (const QString& date : dates) {
        if (accept(QDateTime(QDate::fromString(text, date), QTime(0, 0)))) {
            found = true;
            break;
        }
        for (const QString& time : times)
            if (accept(QDateTime::fromString(text, date + " " + time))) {
                found = true;
                break;
            }
        if (found)
            break;
    }
    if (!found)
        found = accept(QDateTime::fromString(text, Qt::ISODateWithMs));
    if (!found) {
        // A text that holds only a time yields a fraction with day 0.
        for (const QString& time : times) {
            const QTime t = QTime::fromString(text, time);
            if (t.isValid()) {
                Value = EncodeTime(WORD(t.hour()), WORD(t.minute()), WORD(t.second()), WORD(t.msec()));
                found = true;
                break;
            }
        }
    }
    if (!found)
        return false;
    // The flags apply only to a value found here. For a day below zero, a time-only request takes
    // the absolute fraction, so -1.25 gives 0.25.
    const double day = std::trunc(Value);
    if (Flags & VarDateValueOnly)
        Value = day;
    else if (Flags & VarTimeValueOnly)
        Value = std::fabs(Value - day);
    return true;
}

template <class RuntimeTry> bool TryDate(const WideString& S, int Flags, TDateTime& Value, RuntimeTry runtime)
{
    // The runtime's own parsers see the text only when none of the forms above match, and they
    // receive it converted to the 8-bit form.
    return DateFromText(S, Flags, Value) || runtime(WideToAnsi(S), Value);
}

template <class Try> TDateTime StrToDateOrRaise(const WideString& S, Try attempt, const char* Message)
{
    TDateTime value;
    if (!attempt(S, value))
        throw EConvertError(AnsiString(TypeMismatch) + "\r\n" + Format(Message, {WideToAnsi(S)}));
    return value;
}

// The program locale's currency text: symbol, thousand separators, the
// decimal separator, and "-" before or after, or parentheses, for negative.
bool CurrencyFromText(const WideString& S, Currency& Value)
{
    // The symbol and separators come from the runtime's locale settings converted to UTF-16; only
    // the first unit of each separator is used.
    const WideString symbol = AnsiToWide(CurrencyString);
    const WideChar decimal = AnsiToWide(AnsiString(1, DecimalSeparator))[0];
    const WideChar thousand = AnsiToWide(AnsiString(1, ThousandSeparator))[0];
    WideString text = Trim(S);
    bool negative = false;
    // Outer parentheses mark a negative amount; a minus inside them flips the sign back.
    if (text.size() >= 2 && text.front() == u'(' && text.back() == u')') {
        negative = true;
        text = Trim(text.substr(1, text.size() - 2));
    }
    auto stripSymbol = [&] {
        if (symbol.empty())
            return;
        if (text.compare(0, symbol.size(), symbol) == 0)
            text = Trim(text.substr(symbol.size()));
        else if (text.size() >= symbol.size() &&
                 text.compare(text.size() - symbol.size(), symbol.size(), symbol) == 0)
            text = Trim(text.substr(0, text.size() - symbol.size()));
    };
    // The symbol is stripped both before and after the sign, so either order is read. With symbol
    // "$", the text "(-$1,234.50)" turns negative at the parentheses, positive again at the "-",
    // and then reads "1,234.50" as 1234.5.
    stripSymbol();
    auto stripSign = [&] {
        if (!text.empty() && text.front() == u'-') {
            negative = !negative;
            text = Trim(text.substr(1));
        } else if (!text.empty() && text.back() == u'-') {
            negative = !negative;
            text = Trim(text.substr(0, text.size() - 1));
        } else if (!text.empty() && text.front() == u'+') {
            text = Trim(text.substr(1));
        }
    };
    stripSign();
    stripSymbol();
    std::string digits;
    bool seenDecimal = false, seenDigit = false;
    for (WideChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += char(c);
            seenDigit = true;
        } else if (c == decimal && !seenDecimal) {
            digits += '.';
            seenDecimal = true;
        } else if (c == thousand && !seenDecimal && seenDigit) {
            continue;
        } else {
            return false;
        }
    }
    if (!seenDigit)
        return false;
    double value = std::stod(digits);
    // The value is rounded to four decimals, the precision of Currency. The limit is checked on
    // the magnitude before the sign is applied.
    value = std::round(value * 10000) / 10000;
    if (value > MaxCurrency)
        return false;
    Value = negative ? -value : value;
    return true;
}

int NumberOr(const WideString& text, int Default)
{
    return StrToIntDef(WideToAnsi(text), Default);
}

} // namespace

bool UniTryStrToDateTime(const WideString& S, TDateTime& Value)
{
    // Each try function passes its flag and the matching runtime parser to TryDate; the Valid and
    // Def forms below only call these.
    return TryDate(S, 0, Value, [](const AnsiString& a, TDateTime& v) { return TryStrToDateTime(a, v); });
}

bool UniTryStrToDate(const WideString& S, TDateTime& Value)
{
    return TryDate(S, VarDateValueOnly, Value,
                   [](const AnsiString& a, TDateTime& v) { return TryStrToDate(a, v); });
}

bool UniTryStrToTime(const WideString& S, TDateTime& Value)
{
    return TryDate(S, VarTimeValueOnly, Value,
                   [](const AnsiString& a, TDateTime& v) { return TryStrToTime(a, v); });
}

bool ValidDateTimeStr(const WideString& S)
{
    TDateTime value;
    return UniTryStrToDateTime(S, value);
}

bool ValidDateStr(const WideString& S)
{
    TDateTime value;
    return UniTryStrToDate(S, value);
}

bool ValidTimeStr(const WideString& S)
{
    TDateTime value;
    return UniTryStrToTime(S, value);
}

TDateTime UniStrToDateTimeDef(const WideString& S, TDateTime Default)
{
    TDateTime value;
    return UniTryStrToDateTime(S, value) ? value : Default;
}

TDateTime UniStrToDateDef(const WideString& S, TDateTime Default)
{
    TDateTime value;
    return UniTryStrToDate(S, value) ? value : Default;
}

TDateTime UniStrToTimeDef(const WideString& S, TDateTime Default)
{
    TDateTime value;
    return UniTryStrToTime(S, value) ? value : Default;
}

TDateTime UniStrToDateTime(const WideString& S)
{
    return StrToDateOrRaise(S, UniTryStrToDateTime, SInvalidDateTime);
}

TDateTime UniStrToDate(const WideString& S)
{
    return StrToDateOrRaise(S, UniTryStrToDate, SInvalidDate);
}

TDateTime UniStrToTime(const WideString& S)
{
    return StrToDateOrRaise(S, UniTryStrToTime, SInvalidTime);
}

WideString UniCurrToStr(Currency Value, const CURRENCYFMTW* Format)
{
    // The value reaches the system formatter as plain text with a "." decimal point, rounded to
    // four decimals, and the call applies the locale's format.
    const WideString number = ENG_US_FloatToStr(std::round(Value * 10000) / 10000);
    WideChar buffer[64];
    const int length = Uni_GetCurrencyFormatW(GetThreadLocale(), 0, number.c_str(), Format, buffer, 64);
    if (length == 0)
        RaiseLastOSError();
    // The returned length counts the terminator, which is dropped here. A length of 0 means
    // failure and raises the last system error.
    return WideString(buffer, size_t(length - 1));
}

Currency UniStrToCurr(const WideString& S)
{
    Currency value;
    if (!CurrencyFromText(S, value))
        throw EConvertError(AnsiString(TypeMismatch) + "\r\n" + Format(SInvalidCurrency, {WideToAnsi(S)}));
    return value;
}

bool ValidCurrencyStr(const WideString& S)
{
    Currency value;
    return CurrencyFromText(S, value);
}

Currency UniStrToCurrDef(const WideString& S, Currency Default)
{
    Currency value;
    return CurrencyFromText(S, value) ? value : Default;
}

CURRENCYFMTW GetDefaultCurrencyFmt()
{
    // The format's texts must outlive the call.
    static WideString decimal, thousand, symbol;
    // Each call reads the thread locale again and rewrites the shared texts that the format points
    // to.
    const LCID locale = GetThreadLocale();
    CURRENCYFMTW format;
    format.NumDigits = UINT(NumberOr(WideGetLocaleStr(locale, LOCALE_ICURRDIGITS, u"2"), 2));
    format.LeadingZero = UINT(NumberOr(WideGetLocaleStr(locale, LOCALE_ILZERO, u"1"), 1));
    // Only the first character of the grouping is used: "3;0" gives 3, and a non-digit also gives
    // 3.
    format.Grouping = UINT(NumberOr(WideGetLocaleStr(locale, LOCALE_SMONGROUPING, u"3;0").substr(0, 1), 3));
    decimal = WideGetLocaleStr(locale, LOCALE_SMONDECIMALSEP, u".");
    thousand = WideGetLocaleStr(locale, LOCALE_SMONTHOUSANDSEP, u",");
    format.NegativeOrder = UINT(NumberOr(WideGetLocaleStr(locale, LOCALE_INEGCURR, u"0"), 0));
    format.PositiveOrder = UINT(NumberOr(WideGetLocaleStr(locale, LOCALE_ICURRENCY, u"0"), 0));
    symbol = WideGetLocaleStr(locale, LOCALE_SCURRENCY, u"");
    format.lpDecimalSep = decimal.c_str();
    format.lpThousandSep = thousand.c_str();
    format.lpCurrencySymbol = symbol.c_str();
    return format;
}

WideString WideGetLocaleStr(LCID LocaleID, LCTYPE LocaleType, const WideString& Default)
{
    WideChar buffer[255];
    const int length = GetLocaleInfoW(LocaleID, LocaleType, buffer, 255);
    // The length counts the terminator. A failed call (0) returns Default, and a length of 1 gives
    // the empty text.
    return length > 0 ? WideString(buffer, size_t(length - 1)) : Default;
}
