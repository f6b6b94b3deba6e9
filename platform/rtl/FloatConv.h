#pragma once
// The runtime's floating-point conversions. Digits are rounded from the
// value's exact binary expansion with halves away from zero, as the class
// library does ("0.125" with two decimals is "0.13"), to at most 18
// significant digits. The decimal and thousand separators come from the
// settings (FormatSettings unless others are given): numbers written to files
// and printers use the program's own "." helpers instead.
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

#include <string>

// A value as decimal digits: 0.Digits x 10^Exponent. Digits holds no trailing
// zeros and is empty for zero; Exponent is FloatInfinite or FloatNaN for those.
struct TFloatRec {
    int Exponent = 0;
    bool Negative = false;
    std::string Digits;
};
inline constexpr int FloatInfinite = 0x7FFF;
inline constexpr int FloatNaN = -0x8000;

// Rounds Value to Precision significant digits (1..18) and at most Decimals
// digits after the decimal point.
void FloatToDecimal(TFloatRec& Result, double Value, int Precision, int Decimals);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// ffGeneral: the shortest of fixed and scientific notation with Precision
// significant digits, trailing zeros dropped; scientific when the value needs
// more than Precision digits before the point or is below 0.0001; Digits is the
// minimum number of exponent digits (0..4), the exponent signed only when
// negative ("1E20", "1.5E-7").
// ffExponent: "d.ddd...E+ddd" with Precision digits and at least Digits
// exponent digits, the exponent always signed.
// ffFixed: Digits decimals (0..18); general notation when the value has more
// than Precision digits before the point. ffNumber: the same with thousand
// separators. ffCurrency: ffNumber with Digits decimals laid out by
// CurrencyString, CurrencyFormat and NegCurrFormat.
// Infinity and not-a-number give "INF", "-INF" and "NAN".
AnsiString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
AnsiString FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                       const TFormatSettings& Settings);
// FloatToStrF(Value, ffGeneral, 15, 0): "0.1", "1234.5", "1E20".
AnsiString FloatToStr(double Value);
AnsiString FloatToStr(double Value, const TFormatSettings& Settings);

// The class library's number pictures:
//   "0"  a digit, or 0        "#"  a digit, or nothing
//   "."  the decimal separator (shown only when a digit follows it)
//   ","  thousand separators in the integer part (anywhere in the section)
//   "E+" "E-" "e+" "e-"  scientific notation; the "0"s after it give the
//        minimum exponent digits; "+" signs positive exponents as well
//   'text' "text"  literal text; any other character is copied
//   ";"  separates the sections for positive, negative and zero values; an
//        empty or missing negative or zero section uses the first one (with a
//        leading "-" for negative values)
// FormatFloat("#,##0.00", 1234.5) is "1,234.50"; an empty picture gives FloatToStr.
AnsiString FormatFloat(const AnsiString& Format, double Value);
AnsiString FormatFloat(const AnsiString& Format, double Value, const TFormatSettings& Settings);

// Reads "[blanks][sign]digits[separator digits][E[sign]digits][blanks]" with
// the settings' DecimalSeparator (no thousand separators). StrToFloat raises
// EConvertError "'<S>' is not a valid floating point value" on other text and
// on values beyond the range of a double.
double StrToFloat(const AnsiString& S);
double StrToFloat(const AnsiString& S, const TFormatSettings& Settings);
double StrToFloatDef(const AnsiString& S, double Default);
bool TryStrToFloat(const AnsiString& S, double& Value);
bool TryStrToFloat(const AnsiString& S, double& Value, const TFormatSettings& Settings);
