#include "platform/rtl/ProgramLocale.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Conversions.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace {

// The text in the ANSI code page, when the page holds all of it.
std::optional<AnsiString> Held(const QString& text)
{
    bool usedDefault = false;
    AnsiString ansi = WideToCodePage(text.toStdU16String(), CP_ACP, &usedDefault);
    if (usedDefault || ansi.empty())
        return std::nullopt;
    return ansi;
}

void TakeHeld(AnsiString& setting, const QString& text)
{
    if (std::optional<AnsiString> held = Held(text))
        setting = *held;
}

// A separator as the one byte the settings hold; nothing when the code page
// needs more for it, or cannot hold it.
std::optional<char> HeldByte(const QString& text)
{
    std::optional<AnsiString> held = Held(text);
    if (!held || held->size() != 1)
        return std::nullopt;
    return (*held)[0];
}

bool IsFormatLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The first character of a format that stands between its numbers (the "."
// of "dd.MM.yy", the ":" of "h:mm AP").
QChar SeparatorOf(const QString& format, QChar otherwise)
{
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !IsFormatLetter(c) && !c.isSpace())
            return c;
    }
    return otherwise;
}

// A date or time format of the toolkit's ("dd.MM.yy", "h:mm AP") in the
// runtime's letters ("dd.MM.yyyy", "h:mm AMPM"). The year gets four digits,
// the time zone goes; `withSeconds` adds the seconds after the minutes.
// Letters that are no field, every other script's character (whose second
// byte in a double-byte page could read as a field), and a "/" or ":" that
// is not the separator the runtime would put there, are quoted.
QString RuntimeFormat(const QString& format, QChar dateSeparator, QChar timeSeparator, bool withSeconds)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            // A quoted text; "''" stands for one quote.
            qsizetype close = format.indexOf(u'\'', i + 1);
            if (close < 0)
                close = format.size();
            const QString text = format.mid(i + 1, close - i - 1);
            out += text.isEmpty() ? QStringLiteral("\"'\"") : u'"' + text + u'"';
            i = close + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n] == c)
            ++n;
        switch (c.unicode()) {
        case u'd':
            out += QString(std::min<qsizetype>(n, 4), u'd');
            break;
        case u'M':
            out += QString(std::min<qsizetype>(n, 4), u'M');
            break;
        case u'y':
            out += QStringLiteral("yyyy");
            break;
        case u'H':
        case u'h':
            // The runtime counts hours from 0 to 23 unless the half of the day is shown.
            out += QString(std::min<qsizetype>(n, 2), u'h');
            break;
        case u'm':
            out += QString(std::min<qsizetype>(n, 2), u'm');
            if (withSeconds)
                out += QStringLiteral(":ss");
            break;
        case u's':
            out += QString(std::min<qsizetype>(n, 2), u's');
            break;
        case u'A':
        case u'a':
            // "AP", "ap", "A", "a": the half of the day, in the locale's words.
            n = i + 1 < format.size() && (format[i + 1] == u'P' || format[i + 1] == u'p') ? 2 : 1;
            out += QStringLiteral("AMPM");
            break;
        case u't':
        case u'z':
            break;
        default:
            if (IsFormatLetter(c) || c.unicode() > 0x7F || (c == u'/' && c != dateSeparator) ||
                (c == u':' && c != timeSeparator))
                out += u'"' + QString(n, c) + u'"';
            else
                out += QString(n, c);
        }
        i += n;
    }
    return out.simplified();
}

} // namespace

TFormatSettings LocaleFormatSettings(const QLocale& Locale)
{
    TFormatSettings s;
    if (std::optional<char> decimal = HeldByte(Locale.decimalPoint()))
        s.DecimalSeparator = *decimal;
    // A thousands separator the code page cannot hold (a narrow no-break
    // space) is written as the no-break space, else as a blank.
    s.ThousandSeparator =
        HeldByte(Locale.groupSeparator()).value_or(HeldByte(QString(QChar(0x00A0))).value_or(' '));
    const QString date = Locale.dateFormat(QLocale::ShortFormat);
    const QString time = Locale.timeFormat(QLocale::ShortFormat);
    const std::optional<char> dateSeparator = HeldByte(SeparatorOf(date, u'/'));
    const std::optional<char> timeSeparator = HeldByte(SeparatorOf(time, u':'));
    if (dateSeparator && timeSeparator) {
        const std::optional<AnsiString> shortDate =
            Held(RuntimeFormat(date, QChar(*dateSeparator), QChar(*timeSeparator), false));
        const std::optional<AnsiString> shortTime =
            Held(RuntimeFormat(time, QChar(*dateSeparator), QChar(*timeSeparator), false));
        const std::optional<AnsiString> longTime =
            Held(RuntimeFormat(time, QChar(*dateSeparator), QChar(*timeSeparator), true));
        const std::optional<AnsiString> longDate = Held(RuntimeFormat(
            Locale.dateFormat(QLocale::LongFormat), QChar(*dateSeparator), QChar(*timeSeparator), false));
        if (shortDate && shortTime && longTime) {
            s.DateSeparator = *dateSeparator;
            s.TimeSeparator = *timeSeparator;
            s.ShortDateFormat = *shortDate;
            if (longDate)
                s.LongDateFormat = *longDate;
            s.ShortTimeFormat = *shortTime;
            s.LongTimeFormat = *longTime;
        }
    }
    TakeHeld(s.TimeAMString, Locale.amText());
    TakeHeld(s.TimePMString, Locale.pmText());
    for (int month = 1; month <= 12; ++month) {
        TakeHeld(s.LongMonthNames[size_t(month)], Locale.standaloneMonthName(month, QLocale::LongFormat));
        TakeHeld(s.ShortMonthNames[size_t(month)], Locale.standaloneMonthName(month, QLocale::ShortFormat));
    }
    // The runtime counts days from Sunday (1), the toolkit from Monday (1).
    for (int day = 1; day <= 7; ++day) {
        const int weekday = day == 1 ? 7 : day - 1;
        TakeHeld(s.LongDayNames[size_t(day)], Locale.standaloneDayName(weekday, QLocale::LongFormat));
        TakeHeld(s.ShortDayNames[size_t(day)], Locale.standaloneDayName(weekday, QLocale::ShortFormat));
    }
    return s;
}

void SetProgramLocale(const QLocale& Locale)
{
    QLocale::setDefault(Locale);
    FormatSettings = LocaleFormatSettings(Locale);
}
