#pragma once
// The runtime's Format: the class library's format language over a typed
// argument list, with no undefined behaviour. A specifier is
//   "%" [index ":"] ["-"] [width] ["." precision] type
// where index, width and precision are decimal numbers or "*" (taken from the
// next argument, which must be an integer), "-" aligns left, and type is one
// of (either case):
//   d  decimal integer; precision = minimum digits ("%.3d" of -5 is "-005")
//   u  the same, unsigned
//   x  upper-case hexadecimal; precision = minimum digits
//   e  scientific, precision = significant digits (15): "1.23450000000000E+003"
//   f  fixed, precision = decimals (2)
//   g  general, precision = significant digits (15)
//   n  fixed with thousand separators, precision = decimals (2)
//   m  currency, precision = decimals (CurrencyDecimals)
//   p  pointer as hexadecimal
//   s  string or character; precision = maximum characters
// "%%" is one "%". After an indexed specifier the next plain one takes the
// argument after it. A malformed specifier, an argument of the wrong kind
// (e.g. an integer for "%f", a string for "%d") or a width or precision above
// 999999 raise EConvertError "Format '<format>' invalid or incompatible with
// argument"; a missing argument raises "No argument for format '<format>'"
// (the message quotes the first 31 characters of the format).
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <variant>

// One argument of Format. It keeps its own copy of strings, so an argument
// list may outlive the variables it was made from.
class TVarRec {
public:
    // The class library's argument kinds (same numbers).
    enum TVType : uint8_t {
        vtInteger = 0,
        vtBoolean = 1,
        vtChar = 2,
        vtExtended = 3,
        vtPointer = 5,
        vtWideChar = 9,
        vtAnsiString = 11,
        vtWideString = 15,
        vtInt64 = 16,
    };

    TVarRec(bool v) : VType(vtBoolean), Value(int64_t(v)) {}
    TVarRec(char v) : VType(vtChar), Value(int64_t(static_cast<unsigned char>(v))) {}
    TVarRec(char16_t v) : VType(vtWideChar), Value(int64_t(v)) {}
    TVarRec(signed char v) : VType(vtInteger), Value(int64_t(v)) {}
    TVarRec(unsigned char v) : VType(vtInteger), Value(int64_t(v)) {}
    TVarRec(short v) : VType(vtInteger), Value(int64_t(v)) {}
    TVarRec(unsigned short v) : VType(vtInteger), Value(int64_t(v)) {}
    TVarRec(int v) : VType(vtInteger), Value(int64_t(v)) {}
    // Unsigned values that do not fit an int keep their value as a 64-bit one.
    TVarRec(unsigned v) : VType(v > 0x7FFFFFFFu ? vtInt64 : vtInteger), Value(int64_t(v)) {}
    TVarRec(long v) : VType(vtInt64), Value(int64_t(v)) {}
    TVarRec(unsigned long v) : VType(vtInt64), Value(int64_t(v)) {}
    TVarRec(long long v) : VType(vtInt64), Value(int64_t(v)) {}
    TVarRec(unsigned long long v) : VType(vtInt64), Value(int64_t(v)) {}
    TVarRec(float v) : VType(vtExtended), Value(double(v)) {}
    TVarRec(double v) : VType(vtExtended), Value(v) {}
    TVarRec(long double v) : VType(vtExtended), Value(double(v)) {}
    TVarRec(const char* v) : VType(vtAnsiString), Value(AnsiString(v ? v : "")) {}
    TVarRec(const AnsiString& v) : VType(vtAnsiString), Value(v) {}
    TVarRec(const char16_t* v) : VType(vtWideString), Value(WideString(v ? v : u"")) {}
    TVarRec(const WideString& v) : VType(vtWideString), Value(v) {}
    TVarRec(std::nullptr_t) : VType(vtPointer), Value(static_cast<const void*>(nullptr)) {}
    template <class T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char> && !std::is_same_v<std::remove_cv_t<T>, char16_t>)
        TVarRec(T* v)
        : VType(vtPointer), Value(static_cast<const void*>(v))
    {
    }

    TVType VType;
    int64_t AsInteger() const { return std::get<int64_t>(Value); }
    double AsExtended() const { return std::get<double>(Value); }
    const void* AsPointer() const { return std::get<const void*>(Value); }
    const AnsiString& AsAnsiString() const { return std::get<AnsiString>(Value); }
    const WideString& AsWideString() const { return std::get<WideString>(Value); }

private:
    std::variant<int64_t, double, const void*, AnsiString, WideString> Value;
};

using TVarRecs = std::span<const TVarRec>;

AnsiString Format(const AnsiString& Fmt, std::initializer_list<TVarRec> Args);
AnsiString Format(const AnsiString& Fmt, TVarRecs Args);
AnsiString Format(const AnsiString& Fmt, TVarRecs Args, const TFormatSettings& Settings);
// Formats into Buffer, at most BufLen characters, and returns how many were
// written (no terminator is added).
unsigned FormatBuf(char* Buffer, unsigned BufLen, const char* Fmt, unsigned FmtLen, TVarRecs Args);

// The same over UTF-16 text. 8-bit string arguments are converted through
// the ANSI code page; the numbers are the same as Format's.
WideString WideFormat(const WideString& Fmt, std::initializer_list<TVarRec> Args);
WideString WideFormat(const WideString& Fmt, TVarRecs Args);
WideString WideFormat(const WideString& Fmt, TVarRecs Args, const TFormatSettings& Settings);
unsigned WideFormatBuf(WideChar* Buffer, unsigned BufLen, const WideChar* Fmt, unsigned FmtLen,
                       TVarRecs Args);
