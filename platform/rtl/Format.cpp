/*
 * Expands the format language over a typed argument list for both 8-bit and UTF-16 text. Each
 * public entry point hands its format, arguments and settings to FormatText, which builds a
 * TFormatter for the format's character type and runs it once. Run copies literal text and passes
 * each specifier to Specifier, which reads the index, alignment, width and precision, converts one
 * argument through Convert and pads the result. The formatter's only changing state is ArgIndex,
 * shared by NextArg and indexed specifiers, so arguments are taken left to right. Every problem is
 * thrown as TBadFormat and turned into EConvertError by FormatText.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatConv.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/SysConst.h"

#include <algorithm>

namespace {

// Width and precision above this are refused rather than padded out.
constexpr int MaxFieldSize = 999999;
// The error messages quote this much of the format.
constexpr size_t QuotedFormatLength = 31;

// Thrown inside the formatter and caught only in FormatText, which picks the message from Missing.
struct TBadFormat {
    bool Missing; // no argument, rather than a malformed or mismatched one
};

// Text in the output's character type.
AnsiString ToOutput(const AnsiString& s, const char*)
{
    return s;
}

// The second parameter is a null pointer whose type only selects the overload for the output
// character type; Convert and StringText pass a typed null as their tag.
AnsiString ToOutput(const WideString& s, const char*)
{
    return WideToAnsi(s);
}

WideString ToOutput(const AnsiString& s, const char16_t*)
{
    return AnsiToWide(s);
}

WideString ToOutput(const WideString& s, const char16_t*)
{
    return s;
}

// Keeps a reference to the settings and views of the format and arguments, so it must not outlive
// the call that made it; FormatText builds and runs it in one expression.
template <class C> class TFormatter {
public:
    using Str = std::basic_string<C>;

    TFormatter(const C* fmt, size_t len, TVarRecs args, const TFormatSettings& settings)
        : Fmt(fmt), Len(len), Args(args), Settings(settings)
    {
    }

    Str Run()
    {
        Str out;
        size_t i = 0;
        while (i < Len) {
            size_t percent = i;
            while (percent < Len && Fmt[percent] != C('%'))
                ++percent;
            // Literal text up to the next "%" is appended in one piece, so a format with no "%" is
            // copied whole and the loop ends at the break.
            out.append(Fmt + i, percent - i);
            if (percent == Len)
                break;
            i = percent + 1;
            // A "%" at the very end is not "%%": Specifier then has nothing to read and throws, so
            // "50%" is a malformed format.
            if (i < Len && Fmt[i] == C('%')) {
                out += C('%');
                ++i;
                continue;
            }
            Specifier(i, out);
        }
        return out;
    }

private:
    const TVarRec& NextArg()
    {
        // ArgIndex goes negative only after an index taken from a "*" argument such as -1; that
        // and running past the end both count as a missing argument.
        if (ArgIndex < 0 || size_t(ArgIndex) >= Args.size())
            throw TBadFormat{true};
        return Args[size_t(ArgIndex++)];
    }

    // Reads digits or "*"; false when there is neither.
    bool Number(size_t& i, int& value)
    {
        if (i < Len && Fmt[i] == C('*')) {
            const TVarRec& arg = NextArg();
            // Only integer kinds are accepted for "*", so Format("%*d", {5.0, 1}) is invalid;
            // negative values pass here, and a negative width becomes 0 in Specifier.
            if (arg.VType != TVarRec::vtInteger && arg.VType != TVarRec::vtInt64)
                throw TBadFormat{false};
            int64_t v = arg.AsInteger();
            if (v > MaxFieldSize)
                throw TBadFormat{false};
            value = int(v);
            ++i;
            return true;
        }
        if (i >= Len || Fmt[i] < C('0') || Fmt[i] > C('9'))
            return false;
        int64_t v = 0;
        while (i < Len && Fmt[i] >= C('0') && Fmt[i] <= C('9')) {
            v = v * 10 + (Fmt[i++] - C('0'));
            // Checked after each digit so the value never grows past the limit: "1000000" throws
            // at its seventh digit.
            if (v > MaxFieldSize)
                throw TBadFormat{false};
        }
        value = int(v);
        return true;
    }

    void Specifier(size_t& i, Str& out)
    {
        int first = 0, width = 0, precision = -1;
        bool left = false;
        bool haveFirst = Number(i, first);
        // A leading number followed by ":" is an index, not a width: "%1:5d" sets ArgIndex to 1
        // and reads 5 as the width. In "%5d" the number is the width, and a "-" after it is read
        // as the type and rejected.
        if (haveFirst && i < Len && Fmt[i] == C(':')) {
            ArgIndex = first;
            haveFirst = false;
            ++i;
        }
        if (haveFirst) {
            width = first;
        } else {
            if (i < Len && Fmt[i] == C('-')) {
                left = true;
                ++i;
            }
            Number(i, width);
        }
        if (i < Len && Fmt[i] == C('.')) {
            ++i;
            // A "." with no number means precision 0, so "%.s" gives empty text; -1 stays as "not
            // given" so the conversions use their defaults.
            if (!Number(i, precision))
                precision = 0;
        }
        if (width < 0)
            width = 0;
        if (i >= Len)
            throw TBadFormat{false};
        C type = Fmt[i++];
        if (type >= C('A') && type <= C('Z'))
            type = C(type - C('A') + C('a'));
        // Characters above 0x7F become 0, which Convert rejects; truncating a UTF-16 type such as
        // 0x164 to char would otherwise read as "d".
        Str text = Convert(char(type <= 0x7F ? type : 0), precision);
        // Padding uses spaces and never truncates: text longer than the width is kept whole.
        if (text.size() < size_t(width)) {
            Str pad(size_t(width) - text.size(), C(' '));
            text = left ? text + pad : pad + text;
        }
        out += text;
    }

    Str Convert(char type, int precision)
    {
        static constexpr const C* tag = nullptr;
        switch (type) {
        case 'd':
        case 'u':
        case 'x':
            return ToOutput(IntegerText(type, NextArg(), precision), tag);
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm':
            return ToOutput(FloatText(type, NextArg(), precision), tag);
        case 'p': {
            const TVarRec& arg = NextArg();
            if (arg.VType != TVarRec::vtPointer)
                throw TBadFormat{false};
            // The pointer is padded to two hex digits per byte of a pointer, so on a 64-bit build
            // nullptr prints as sixteen zeros.
            return ToOutput(IntToHex(uintptr_t(arg.AsPointer()), int(sizeof(void*) * 2)), tag);
        }
        case 's':
            return StringText(NextArg(), precision);
        default:
            throw TBadFormat{false};
        }
    }

    AnsiString IntegerText(char type, const TVarRec& arg, int precision)
    {
        if (arg.VType != TVarRec::vtInteger && arg.VType != TVarRec::vtInt64)
            throw TBadFormat{false};
        const bool wide = arg.VType == TVarRec::vtInt64;
        const int64_t v = arg.AsInteger();
        AnsiString digits;
        bool negative = false;
        if (type == 'd') {
            negative = v < 0;
            // The magnitude is negated as unsigned, so INT64_MIN gives 9223372036854775808 without
            // signed overflow.
            digits = UIntToStr(negative ? uint64_t(0) - uint64_t(v) : uint64_t(v));
        } else {
            // A 32-bit argument is read as its unsigned 32 bits, so -1 prints 4294967295 or
            // FFFFFFFF, while a vtInt64 -1 prints all 64 bits.
            uint64_t u = wide ? uint64_t(v) : uint64_t(uint32_t(v));
            digits = type == 'u' ? UIntToStr(u) : IntToHex(u, 0);
        }
        if (precision > int(digits.size()))
            digits.insert(0, size_t(precision) - digits.size(), '0');
        // Zeros go between the sign and the digits: with precision 3, -5 pads "5" to "005" before
        // "-" is added.
        return negative ? "-" + digits : digits;
    }

    AnsiString FloatText(char type, const TVarRec& arg, int precision)
    {
        if (arg.VType != TVarRec::vtExtended)
            throw TBadFormat{false};
        const double v = arg.AsExtended();
        switch (type) {
        case 'e':
            // Scientific and general read precision as significant digits (15 by default) with
            // three exponent digits; fixed, number and currency read it as decimals with 18
            // significant digits.
            return FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3, Settings);
        case 'g':
            return FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 3, Settings);
        case 'f':
            return FloatToStrF(v, ffFixed, 18, precision < 0 ? 2 : precision, Settings);
        case 'n':
            return FloatToStrF(v, ffNumber, 18, precision < 0 ? 2 : precision, Settings);
        default:
            // The currency default comes from the settings given to the formatter, not the global
            // ones.
            return FloatToStrF(v, ffCurrency, 18, precision < 0 ? Settings.CurrencyDecimals : precision,
                               Settings);
        }
    }

    Str StringText(const TVarRec& arg, int precision)
    {
        static constexpr const C* tag = nullptr;
        Str text;
        switch (arg.VType) {
        case TVarRec::vtChar:
            text = ToOutput(AnsiString(1, char(arg.AsInteger())), tag);
            break;
        case TVarRec::vtWideChar:
            text = ToOutput(WideString(1, char16_t(arg.AsInteger())), tag);
            break;
        case TVarRec::vtAnsiString:
            text = ToOutput(arg.AsAnsiString(), tag);
            break;
        case TVarRec::vtWideString:
            text = ToOutput(arg.AsWideString(), tag);
            break;
        default:
            throw TBadFormat{false};
        }
        // Precision cuts the text after conversion, counting characters of the output type.
        if (precision >= 0 && size_t(precision) < text.size())
            text.resize(size_t(precision));
        return text;
    }

    const C* Fmt;
    size_t Len;
    TVarRecs Args;
    const TFormatSettings& Settings;
    // Index of the next argument; an indexed specifier resets it, so "%1:s %s" takes arguments 1
    // and 2.
    int ArgIndex = 0;
};

[[noreturn]] void RaiseFormatError(const TBadFormat& bad, const AnsiString& format)
{
    AnsiString message = bad.Missing ? SArgumentMissing : SInvalidFormat;
    // The first "%s" of the message text is replaced by at most 31 characters of the format.
    message.replace(message.find("%s"), 2, format.substr(0, QuotedFormatLength));
    throw EConvertError(message);
}

template <class C>
std::basic_string<C> FormatText(const C* fmt, size_t len, TVarRecs args, const TFormatSettings& settings)
{
    try {
        return TFormatter<C>(fmt, len, args, settings).Run();
    } catch (const TBadFormat& bad) {
        // A UTF-16 format is converted to 8-bit text before it is quoted, since the message is
        // 8-bit text.
        RaiseFormatError(bad, ToOutput(std::basic_string<C>(fmt, len), static_cast<const char*>(nullptr)));
    }
}

template <class C>
unsigned FormatIntoBuffer(C* buffer, unsigned bufLen, const C* fmt, unsigned fmtLen, TVarRecs args)
{
    std::basic_string<C> text = FormatText(fmt, fmtLen, args, FormatSettings);
    // The full text is built first, so errors throw before anything is copied; output longer than
    // BufLen is cut to BufLen characters.
    unsigned n = unsigned(std::min<size_t>(text.size(), bufLen));
    std::copy_n(text.data(), n, buffer);
    return n;
}

} // namespace

AnsiString Format(const AnsiString& Fmt, std::initializer_list<TVarRec> Args)
{
    // The initializer list is viewed in place as a span; its elements live until the call returns.
    return FormatText(Fmt.data(), Fmt.size(), TVarRecs(Args.begin(), Args.size()), FormatSettings);
}

AnsiString Format(const AnsiString& Fmt, TVarRecs Args)
{
    return FormatText(Fmt.data(), Fmt.size(), Args, FormatSettings);
}

AnsiString Format(const AnsiString& Fmt, TVarRecs Args, const TFormatSettings& Settings)
{
    return FormatText(Fmt.data(), Fmt.size(), Args, Settings);
}

unsigned FormatBuf(char* Buffer, unsigned BufLen, const char* Fmt, unsigned FmtLen, TVarRecs Args)
{
    return FormatIntoBuffer(Buffer, BufLen, Fmt, FmtLen, Args);
}

WideString WideFormat(const WideString& Fmt, std::initializer_list<TVarRec> Args)
{
    return FormatText(Fmt.data(), Fmt.size(), TVarRecs(Args.begin(), Args.size()), FormatSettings);
}

WideString WideFormat(const WideString& Fmt, TVarRecs Args)
{
    return FormatText(Fmt.data(), Fmt.size(), Args, FormatSettings);
}

WideString WideFormat(const WideString& Fmt, TVarRecs Args, const TFormatSettings& Settings)
{
    return FormatText(Fmt.data(), Fmt.size(), Args, Settings);
}

unsigned WideFormatBuf(WideChar* Buffer, unsigned BufLen, const WideChar* Fmt, unsigned FmtLen, TVarRecs Args)
{
    return FormatIntoBuffer(Buffer, BufLen, Fmt, FmtLen, Args);
}
