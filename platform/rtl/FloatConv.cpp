/*
 * Formats doubles as text and reads text back into doubles in the class library's manner.
 * FloatToDecimal rounds a value to a decimal record (significant digits, decimal exponent, sign)
 * that the formatters work from. FloatToStrF writes that record in general, exponent, fixed,
 * number or currency form, and FormatFloat writes it through a picture string whose ';'-separated
 * sections give the positive, negative and zero layouts. Separators and currency placement come
 * from a TFormatSettings, or from the global FormatSettings when none is passed. TryStrToFloat
 * checks the text's shape itself, then converts a '.'-based copy with strtod_l under a "C" locale,
 * so the process locale cannot change the result; StrToFloat and StrToFloatDef are built on it.
 */
#include "platform/rtl/FloatConv.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysConst.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

// Precision is clamped to 1..18 everywhere, which keeps FloatToDecimal's rounding digit at index
// keep inside its 40-digit expansion.
constexpr int MaxPrecision = 18;
// "No limit" for the decimals of FloatToDecimal.
constexpr int AnyDecimals = 9999;

// NaN is written as "NAN" whatever its sign; infinities keep their sign.
AnsiString SpecialText(const TFloatRec& r)
{
    if (r.Exponent == FloatNaN)
        return "NAN";
    return r.Negative ? "-INF" : "INF";
}

bool IsSpecial(const TFloatRec& r)
{
    return r.Exponent == FloatInfinite || r.Exponent == FloatNaN;
}

// The digit at index i of r's digits, "0" outside them.
char DigitAt(const TFloatRec& r, long i)
{
    return (i >= 0 && size_t(i) < r.Digits.size()) ? r.Digits[size_t(i)] : '0';
}

// Writes the sign, then the magnitude padded with zeros to minDigits: (-5, 2, true) gives "-05"
// and (3, 0, false) gives "3".
AnsiString ExponentText(int exponent, int minDigits, bool signPositive)
{
    AnsiString result;
    if (exponent < 0)
        result += '-';
    else if (signPositive)
        result += '+';
    AnsiString digits = std::to_string(std::abs(exponent));
    if (int(digits.size()) < minDigits)
        result.append(size_t(minDigits) - digits.size(), '0');
    return result + digits;
}

// The integer part of r (without sign), with thousand separators when
// `thousands` is not NUL.
AnsiString IntegerText(const TFloatRec& r, char thousands)
{
    // Exponent counts the integer digits (the value is 0.Digits × 10^Exponent), so Exponent ≤ 0
    // means there is no integer part. place is the power of ten still to come, and a separator
    // follows each nonzero multiple of 3: Digits "1234567" with Exponent 7 gives "1,234,567".
    // Places past the stored digits read as '0', so Digits "12" with Exponent 5 gives "12000".
    if (r.Exponent <= 0)
        return "0";
    AnsiString result;
    for (int place = r.Exponent - 1; place >= 0; --place) {
        result += DigitAt(r, r.Exponent - 1 - place);
        if (thousands && place > 0 && place % 3 == 0)
            result += thousands;
    }
    return result;
}

// Decimals start at index Exponent, and a negative index reads '0': Digits "12", Exponent -2, 4
// decimals gives "0012", that is 0.0012.
AnsiString DecimalsText(const TFloatRec& r, int decimals)
{
    AnsiString result;
    for (int i = 0; i < decimals; ++i)
        result += DigitAt(r, long(r.Exponent) + i);
    return result;
}

AnsiString GeneralText(const TFloatRec& r, int precision, int expDigits, char decimal)
{
    // Zero reaches here with no digits, because FloatToDecimal leaves it that way.
    if (r.Digits.empty())
        return "0";
    AnsiString result = r.Negative ? "-" : "";
    const int len = int(r.Digits.size());
    const int e = r.Exponent;
    // Scientific form is used when there are more integer digits than precision allows, or more
    // than three zeros after the point; its exponent has no '+'. For example, Digits "12346",
    // Exponent 7, precision 5 gives "1.2346E6".
    if (e > precision || e < -3) {
        result += r.Digits[0];
        if (len > 1)
            result += decimal + r.Digits.substr(1);
        return result + "E" + ExponentText(e - 1, expDigits, false);
    }
    // Example: Digits "123" with Exponent -2 gives "0.00123".
    if (e <= 0)
        return result + "0" + decimal + AnsiString(size_t(-e), '0') + r.Digits;
    result += IntegerText(r, '\0');
    if (len > e)
        result += decimal + r.Digits.substr(size_t(e));
    return result;
}

// Always writes precision mantissa digits, padded with zeros, and a signed exponent: Digits "123",
// Exponent 4, precision 3, expDigits 2 gives "1.23E+03", and zero gives "0.00E+00".
AnsiString ExponentFormText(const TFloatRec& r, int precision, int expDigits, char decimal)
{
    AnsiString result = r.Negative ? "-" : "";
    result += DigitAt(r, 0);
    if (precision > 1)
        result += decimal;
    for (int i = 1; i < precision; ++i)
        result += DigitAt(r, i);
    int exponent = r.Digits.empty() ? 0 : r.Exponent - 1;
    return result + "E" + ExponentText(exponent, expDigits, true);
}

// The result has no sign; callers add it.
AnsiString NumberText(const TFloatRec& r, int decimals, char thousands, char decimal)
{
    AnsiString result = IntegerText(r, thousands);
    if (decimals > 0)
        result += decimal + DecimalsText(r, decimals);
    return result;
}

// number arrives without a sign. CurrencyFormat places the symbol for non-negative values and
// NegCurrFormat for negative ones; any value without its own case takes the default branch.
AnsiString CurrencyText(const AnsiString& number, bool negative, const TFormatSettings& s)
{
    const AnsiString& c = s.CurrencyString;
    if (!negative) {
        switch (s.CurrencyFormat) {
        case 1:
            return number + c;
        case 2:
            return c + " " + number;
        case 3:
            return number + " " + c;
        default:
            return c + number;
        }
    }
    switch (s.NegCurrFormat) {
    case 1:
        return "-" + c + number;
    case 2:
        return c + "-" + number;
    case 3:
        return c + number + "-";
    case 4:
        return "(" + number + c + ")";
    case 5:
        return "-" + number + c;
    case 6:
        return number + "-" + c;
    case 7:
        return number + c + "-";
    case 8:
        return "-" + number + " " + c;
    case 9:
        return "-" + c + " " + number;
    case 10:
        return number + " " + c + "-";
    case 11:
        return c + " " + number + "-";
    case 12:
        return c + " -" + number;
    case 13:
        return number + "- " + c;
    case 14:
        return "(" + c + " " + number + ")";
    case 15:
        return "(" + number + " " + c + ")";
    default:
        return "(" + c + number + ")";
    }
}

// One section of a number picture, as far as rounding needs it.
struct TPicture {
    int Before = 0; // digit placeholders before the decimal point
    int After = 0;  // and after it
    bool Thousands = false;
    bool Scientific = false;
};

// Quoted text is skipped, so its characters are not counted. Scanning stops at the first "E+" or
// "E-", so exponent zeros are not placeholders. For example, "#,##0.00" gives Before 4, After 2
// and Thousands.
TPicture ScanPicture(const AnsiString& section)
{
    TPicture p;
    bool afterPoint = false;
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\'' || c == '"') {
            size_t close = section.find(c, i + 1);
            i = close == AnsiString::npos ? section.size() : close;
        } else if (c == '0' || c == '#') {
            (afterPoint ? p.After : p.Before)++;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            p.Thousands = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            p.Scientific = true;
            break;
        }
    }
    return p;
}

std::vector<AnsiString> SplitSections(const AnsiString& format)
{
    // Starting with one section means an empty format yields one empty section, which FormatFloat
    // hands to FloatToStr. Quoted runs are copied whole, quotes included, so a ';' inside quotes
    // does not split; an unclosed quote runs to the end.
    std::vector<AnsiString> sections(1);
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
        if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            size_t end = close == AnsiString::npos ? format.size() : close + 1;
            sections.back() += format.substr(i + 1, end - i - 1);
            i = end - 1;
        }
    }
    return sections;
}

// Writes r (already rounded for `pic`) through the picture `section`.
AnsiString ApplyPicture(const AnsiString& section, const TPicture& pic, const TFloatRec& r, bool minus,
                        const TFormatSettings& s)
{
    // minus is set only when a negative value is written through a section that is not its own,
    // since the negative section writes its own text.
    AnsiString out = minus ? "-" : "";
    const long len = long(r.Digits.size());
    // A scientific picture places exactly Before digits before the point and lets the exponent
    // take the rest; otherwise the value's own integer digits are shown.
    const long intDigits = pic.Scientific ? pic.Before : std::max(r.Exponent, 0);
    // The index into r's digits of the first digit after the point.
    const long firstDecimal = pic.Scientific ? pic.Before : r.Exponent;
    const char thousands = pic.Thousands && !pic.Scientific ? s.ThousandSeparator : '\0';
    int before = 0, after = 0;
    bool afterPoint = false, exponentDone = false;

    // place is the power of ten, counted leftwards from the point; a separator follows every third
    // place.
    auto emitIntegerPlace = [&](long place) {
        out += pic.Scientific ? DigitAt(r, pic.Before - 1 - place) : DigitAt(r, intDigits - 1 - place);
        if (thousands && place > 0 && place % 3 == 0)
            out += thousands;
    };
    auto leadingDigits = [&]() {
        // Integer digits beyond the placeholders go before the first one.
        for (long place = intDigits - 1; place >= pic.Before; --place)
            emitIntegerPlace(place);
    };
    auto decimalEmits = [&](size_t from) {
        // Whether any placeholder after the point, from `from` on, shows a digit.
        int j = after;
        for (size_t i = from; i < section.size(); ++i) {
            char c = section[i];
            if (c == '\'' || c == '"') {
                size_t close = section.find(c, i + 1);
                i = close == AnsiString::npos ? section.size() : close;
            } else if (c == '0') {
                return true;
            } else if (c == '#') {
                if (firstDecimal + j < len)
                    return true;
                ++j;
            } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                       (section[i + 1] == '+' || section[i + 1] == '-')) {
                return false;
            }
        }
        return false;
    };

    // Trace of 1234567.891 through "#,##0.00": it rounds to Digits "123456789" with Exponent 7.
    // The first placeholder writes places 6..4 as "1,23", then places 3..0 give "4,567", and
    // indices 7 and 8 give ".89", so the result is "1,234,567.89".
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        if (c == '\'' || c == '"') {
            size_t close = section.find(c, i + 1);
            size_t end = close == AnsiString::npos ? section.size() : close;
            out += section.substr(i + 1, end - i - 1);
            i = end;
        } else if ((c == '0' || c == '#') && !exponentDone) {
            if (!afterPoint) {
                if (before == 0)
                    leadingDigits();
                long place = pic.Before - 1 - before++;
                // An integer '#' shows only a digit the value has, while '0' always shows one: 5
                // through "000" gives "005", and through "##0" gives "5".
                bool real = pic.Scientific ? (pic.Before - 1 - place) < len : place < intDigits;
                // A scientific picture always shows its units digit ("0E0").
                if (real || c == '0' || (pic.Scientific && place == 0))
                    emitIntegerPlace(place);
            } else {
                // After the point, '0' always writes a digit and '#' writes only a stored one;
                // trailing zeros are trimmed from Digits, so 1.5 through "0.##" gives "1.5".
                long index = firstDecimal + after++;
                if (c == '0' || index < len)
                    out += DigitAt(r, index);
            }
        } else if (c == '.' && !afterPoint && !exponentDone) {
            // With no integer placeholders, the integer digits still go out here, so 12.5 through
            // ".00" gives "12.50".
            if (pic.Before == 0)
                leadingDigits();
            afterPoint = true;
            // The separator is left out when no later placeholder shows a digit, so 3 through
            // "0.##" gives "3".
            if (decimalEmits(i + 1))
                out += s.DecimalSeparator;
        } else if (c == ',' && !exponentDone) {
            // Only asks for thousand separators.
        } else if (pic.Scientific && !exponentDone && (c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section[i + 1] == '+' || section[i + 1] == '-')) {
            // The zeros after the sign set the minimum exponent width, capped at 4; they are
            // consumed here so that they are not read as placeholders.
            exponentDone = true;
            bool signPositive = section[i + 1] == '+';
            int zeros = 0;
            size_t j = i + 2;
            while (j < section.size() && section[j] == '0') {
                ++zeros;
                ++j;
            }
            // Example: 1234.5 through "0.00E+00" is rounded to Digits "123" with Exponent 4, and 4
            // - 1 gives "1.23E+03".
            int exponent = r.Digits.empty() ? 0 : r.Exponent - pic.Before;
            out += c;
            out += ExponentText(exponent, std::min(zeros, 4), signPositive);
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

locale_t CLocale()
{
    // Created once, on first use; with it, strtod_l reads '.' as the decimal point whatever locale
    // the process is in.
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

// Result stands for 0.Digits × 10^Exponent with no trailing zeros. Zero, and any value that rounds
// to zero, leave the default record with empty Digits and Negative false, so the formatters never
// write "-0".
void FloatToDecimal(TFloatRec& Result, double Value, int Precision, int Decimals)
{
    Result = TFloatRec();
    if (std::isnan(Value)) {
        Result.Exponent = FloatNaN;
        return;
    }
    if (std::isinf(Value)) {
        Result.Exponent = FloatInfinite;
        Result.Negative = Value < 0;
        return;
    }
    if (Value == 0)
        return;
    Precision = std::clamp(Precision, 1, MaxPrecision);
    // The exact expansion to 40 significant digits is plenty to round to 18
    // with halves going up.
    char buf[64];
    // The text is one digit, the point, 39 digits, then "e±NN".
    std::snprintf(buf, sizeof buf, "%.39e", std::fabs(Value));
    std::string digits(1, buf[0]);
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9')
        digits += *p++;
    // One is added to the exponent so that the point sits before the first digit: 123.456 prints
    // as "1.23456...e+02" and gets Exponent 3.
    int exponent = std::atoi(p + 1) + 1;
    // keep is the number of digits kept: at most Precision, and no more than reach Decimals places
    // after the point. A negative count means the value is below a tenth of the last decimal
    // place, so it rounds to zero.
    long keep = std::min<long>(Precision, long(exponent) + std::min(Decimals, AnyDecimals));
    if (keep < 0)
        return;
    // When keep is 0, the first digit alone decides: 0.6 with Decimals 0 has Exponent 0 and rounds
    // up, through the carry below, to Digits "1" with Exponent 1.
    bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (up) {
        // Carry example: 9.5 at Precision 1 keeps "9", which turns to "0" with the carry running
        // past the first digit, so "1" is put in front and Exponent goes from 1 to 2, giving 10.
        long i = keep - 1;
        while (i >= 0 && digits[size_t(i)] == '9')
            digits[size_t(i--)] = '0';
        if (i >= 0) {
            digits[size_t(i)]++;
        } else {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return;
    Result.Digits = digits;
    Result.Exponent = exponent;
    Result.Negative = Value < 0;
}

AnsiString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits)
{
    return FloatToStrF(Value, Format, Precision, Digits, FormatSettings);
}

AnsiString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                       const TFormatSettings& Settings)
{
    // For ffGeneral and ffExponent, Digits is the minimum exponent width (0..4); for ffFixed,
    // ffNumber and ffCurrency it is the number of decimals (0..18).
    Precision = std::clamp(Precision, 1, MaxPrecision);
    TFloatRec r;
    switch (Format) {
    case ffGeneral:
    case ffExponent: {
        FloatToDecimal(r, Value, Precision, AnyDecimals);
        if (IsSpecial(r))
            return SpecialText(r);
        int expDigits = std::clamp(Digits, 0, 4);
        return Format == ffGeneral ? GeneralText(r, Precision, expDigits, Settings.DecimalSeparator)
                                   : ExponentFormText(r, Precision, expDigits, Settings.DecimalSeparator);
    }
    case ffFixed:
    case ffNumber: {
        Digits = std::clamp(Digits, 0, MaxPrecision);
        FloatToDecimal(r, Value, Precision, Digits);
        if (IsSpecial(r))
            return SpecialText(r);
        // More integer digits than Precision can hold fall back to general form: 1e20 at Precision
        // 15 has Exponent 21 and gives "1E20".
        if (r.Exponent > Precision)
            return GeneralText(r, Precision, std::clamp(Digits, 0, 4), Settings.DecimalSeparator);
        char thousands = Format == ffNumber ? Settings.ThousandSeparator : '\0';
        return (r.Negative ? "-" : "") + NumberText(r, Digits, thousands, Settings.DecimalSeparator);
    }
    case ffCurrency: {
        Digits = std::clamp(Digits, 0, MaxPrecision);
        // Currency ignores Precision; it rounds to Digits decimals within 18 significant digits.
        FloatToDecimal(r, Value, MaxPrecision, Digits);
        if (IsSpecial(r))
            return SpecialText(r);
        AnsiString number = NumberText(r, Digits, Settings.ThousandSeparator, Settings.DecimalSeparator);
        return CurrencyText(number, r.Negative, Settings);
    }
    }
    // A format value without a case gives an empty string.
    return AnsiString();
}

AnsiString FloatToStr(double Value)
{
    return FloatToStrF(Value, ffGeneral, 15, 0, FormatSettings);
}

AnsiString FloatToStr(double Value, const TFormatSettings& Settings)
{
    return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
}

AnsiString FormatFloat(const AnsiString& Format, double Value)
{
    return FormatFloat(Format, Value, FormatSettings);
}

AnsiString FormatFloat(const AnsiString& Format, double Value, const TFormatSettings& Settings)
{
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";
    const std::vector<AnsiString> sections = SplitSections(Format);
    // A missing or empty section falls back to the first one, and own then reports false.
    auto sectionFor = [&](size_t index, bool& own) -> const AnsiString& {
        own = index < sections.size() && !sections[index].empty();
        return own ? sections[index] : sections[0];
    };
    bool own = false;
    // Section 0 is for positive values, 1 for negative and 2 for zero.
    size_t index = Value > 0 ? 0 : (Value < 0 ? 1 : 2);
    const AnsiString* section = &sectionFor(index, own);
    // Only an empty first section, that is an empty format, gets here.
    if (section->empty())
        return FloatToStr(Value, Settings);
    bool minus = Value < 0 && !own;
    TPicture pic = ScanPicture(*section);
    TFloatRec r;
    // A scientific picture rounds to its count of placeholders. A plain one rounds to its decimals
    // within 18 significant digits, and values with more than 18 integer digits go to general
    // form.
    if (pic.Scientific) {
        FloatToDecimal(r, Value, std::max(pic.Before + pic.After, 1), AnyDecimals);
    } else {
        FloatToDecimal(r, Value, MaxPrecision, pic.After);
        if (r.Exponent > MaxPrecision)
            return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
    }
    // Example: -0.001 through "0.00;(0.00);zero" rounds to no digits and is written through the
    // third section as "zero".
    if (r.Digits.empty() && index != 2) {
        // Rounded to zero: shown as zero, without a sign.
        section = &sectionFor(2, own);
        minus = false;
        pic = ScanPicture(*section);
    }
    return ApplyPicture(*section, pic, r, minus, Settings);
}

bool TryStrToFloat(const AnsiString& S, double& Value)
{
    return TryStrToFloat(S, Value, FormatSettings);
}

bool TryStrToFloat(const AnsiString& S, double& Value, const TFormatSettings& Settings)
{
    // Check the text the class library's way, then let the C library convert
    // a plain copy of it.
    size_t i = 0, n = S.size();
    // The accepted shape is: spaces around the text, an optional sign, digits with at most one
    // Settings.DecimalSeparator and at least one digit overall, then an optional 'E' with an
    // optional sign and at least one digit. Thousand separators are not accepted. With ',' as the
    // separator, " -1,5e3 " reads as -1500.
    while (i < n && S[i] == ' ')
        ++i;
    while (n > i && S[n - 1] == ' ')
        --n;
    std::string text;
    if (i < n && (S[i] == '+' || S[i] == '-'))
        text += S[i++];
    int mantissaDigits = 0;
    while (i < n && S[i] >= '0' && S[i] <= '9') {
        text += S[i++];
        ++mantissaDigits;
    }
    // The separator becomes '.' in the copy, which the "C" locale reads.
    if (i < n && S[i] == Settings.DecimalSeparator) {
        text += '.';
        ++i;
        while (i < n && S[i] >= '0' && S[i] <= '9') {
            text += S[i++];
            ++mantissaDigits;
        }
    }
    // ".5" and "5." pass; "", "." and "-" fail.
    if (mantissaDigits == 0)
        return false;
    if (i < n && (S[i] == 'E' || S[i] == 'e')) {
        text += 'e';
        ++i;
        if (i < n && (S[i] == '+' || S[i] == '-'))
            text += S[i++];
        int exponentDigits = 0;
        while (i < n && S[i] >= '0' && S[i] <= '9') {
            text += S[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    errno = 0;
    double v = strtod_l(text.c_str(), nullptr, CLocale());
    // Overflow to infinity fails, while an underflow, which can also set ERANGE, returns its tiny
    // or zero result.
    if (errno == ERANGE && std::isinf(v))
        return false;
    Value = v;
    return true;
}

double StrToFloat(const AnsiString& S)
{
    return StrToFloat(S, FormatSettings);
}

double StrToFloat(const AnsiString& S, const TFormatSettings& Settings)
{
    double v;
    if (!TryStrToFloat(S, v, Settings))
        RaiseConvertError(SInvalidFloat, S);
    return v;
}

double StrToFloatDef(const AnsiString& S, double Default)
{
    double v;
    // Uses the global FormatSettings.
    return TryStrToFloat(S, v) ? v : Default;
}
