/*
 * Parses format strings and uses what it finds to number the specifiers, to pre-render the
 * floating ones, and to check that two format strings take arguments of the same types. One
 * TFormatStrParser object reads the string from left to right through Walk, which hands the caller
 * each stretch of plain text and each parsed specifier. The parser's counters and LastIndex carry
 * over from one specifier to the next, so a specifier without a number gets the index after the
 * highest one seen so far. Each specifier's Text is rebuilt with its index always written out.
 * FormatArgumentTable turns the specifiers into one entry per argument index, and the two
 * comparison functions compare two such tables.
 */
#include "widgets/core/FormatStrings.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/IntConv.h"
#include "widgets/core/UniErrors.h"

namespace {

// The longest digit run accepted for an index, width or precision; "%1234567d" is rejected at its
// seventh digit.
constexpr size_t MaxDigits = 6;

bool IsDigit(WideChar c)
{
    return c >= u'0' && c <= u'9';
}

[[noreturn]] void InvalidSpecifier(const WideString& text)
{
    throw EFormatSpecError(Format(LoadResString(&SUniInvalidFormatSpecifier), {WideToAnsi(text)}));
}

TFormatArgType TypeOf(WideChar c)
{
    // Setting bit 0x20 folds ASCII capitals onto lower case, so 'D' and 'd' both give fatInteger.
    switch (c | 0x20) {
    case u'd':
    case u'u':
    case u'x':
        return fatInteger;
    case u'e':
    case u'f':
    case u'g':
    case u'm':
    case u'n':
        return fatFloating;
    case u'p':
        return fatPointer;
    case u's':
        return fatString;
    default:
        throw EUniInternalError(Format(SUniUnexpectedFormatType, {WideToAnsi(WideString(1, c))}));
    }
}

bool IsTypeLetter(WideChar c)
{
    switch (c | 0x20) {
    case u'd':
    case u'u':
    case u'x':
    case u'e':
    case u'f':
    case u'g':
    case u'm':
    case u'n':
    case u'p':
    case u's':
        return true;
    default:
        return false;
    }
}

class TFormatStrParser {
public:
    explicit TFormatStrParser(const WideString& format) : Fmt(format) {}

    // Reads the specifier starting with the "%" at Pos; false (Pos past what
    // was read) when it is none.
    bool ParseSpecifier(TFormatSpecifier& spec)
    {
        spec = TFormatSpecifier();
        spec.Start = Pos;
        Text.clear();
        Accept(); // "%"
        // A "%" at the end or followed by a blank is not a specifier. Pos is already past it, so
        // Walk goes on after it and leaves it in the plain text.
        if (AtEnd() || Peek() == u' ')
            return false;
        if (Peek() == u'%') {
            ++Pos;
            return false;
        }
        // The index: digits and ":" are an explicit one, else one is made.
        const size_t saved = Pos;
        const WideString digits = ReadDigits();
        // Digits only count as an index when a ':' follows them; "%5d" has a width, not an index.
        if (!digits.empty() && !AtEnd() && Peek() == u':') {
            spec.Index = int(StrToInt(WideToAnsi(digits)));
            spec.Explicit = true;
            ++ExplicitCount;
            LastIndex = std::max(LastIndex, spec.Index);
            Text += digits;
            Accept();
        } else {
            // Rewinds so that the digits just read are read again below as a width.
            Pos = saved;
            ++ImplicitCount;
            // For "%s and %d", LastIndex goes from -1 to 0 and then to 1, so the texts become
            // "%0:s" and "%1:d".
            spec.Index = ++LastIndex;
            Text += AnsiToWide(IntToStr(spec.Index)) + u":";
        }
        // A '*' here uses up one argument: it counts as implicit and moves LastIndex on, but no
        // index is written for it in Text.
        if (!AtEnd() && Peek() == u'*') {
            TakeArgument();
            Accept();
            if (!AtEnd() && Peek() == u':')
                Accept();
        } else if (!AtEnd() && IsDigit(Peek())) {
            Text += ReadDigits();
            if (!AtEnd() && Peek() == u':')
                Accept();
        }
        if (!AtEnd() && Peek() == u'-')
            Accept();
        if (!AtEnd() && Peek() == u'*') {
            TakeArgument();
            Accept();
        } else {
            Text += ReadDigits();
        }
        if (!AtEnd() && Peek() == u'.') {
            Accept();
            if (!AtEnd() && Peek() == u'*') {
                TakeArgument(); // the runtime takes the precision from an argument
                Accept();
            } else {
                Text += ReadDigits();
            }
        }
        // The error text is what has been read so far plus the rest of the format string.
        if (AtEnd() || !IsTypeLetter(Peek()))
            InvalidSpecifier(Text + Fmt.substr(Pos));
        // TypeOf cannot reach its throwing default here, because IsTypeLetter has just accepted
        // this letter.
        spec.Type = TypeOf(Peek());
        Accept();
        spec.Text = Text;
        spec.End = Pos;
        return true;
    }

    bool AtEnd() const { return Pos >= Fmt.size(); }
    WideChar Peek() const { return Fmt[Pos]; }

    const WideString& Fmt;
    size_t Pos = 0;
    WideString Text;
    // Starts at -1 so that the first unnumbered specifier gets index 0.
    int LastIndex = -1;
    int ExplicitCount = 0;
    int ImplicitCount = 0;

private:
    void Accept() { Text += Fmt[Pos++]; }
    void TakeArgument()
    {
        ++ImplicitCount;
        ++LastIndex;
    }
    // Up to six digits; a seventh makes the specifier invalid.
    WideString ReadDigits()
    {
        WideString digits;
        while (!AtEnd() && IsDigit(Peek())) {
            if (digits.size() == MaxDigits)
                InvalidSpecifier(Text + digits + Fmt.substr(Pos));
            digits += Fmt[Pos++];
        }
        return digits;
    }
};

// Walks Format: Text(from, to) for the text between specifiers (with "%%"
// and "% " in it), Spec(specifier) for each specifier.
template <class OnText, class OnSpec> void Walk(const WideString& Format, OnText Text, OnSpec Spec)
{
    TFormatStrParser parser(Format);
    size_t copied = 0;
    // Text from `copied` on has not been passed on yet, so a "%%" or "% " that was skipped stays
    // in the next Text call.
    while (parser.Pos < Format.size()) {
        const size_t percent = Format.find(u'%', parser.Pos);
        if (percent == WideString::npos)
            break;
        parser.Pos = percent;
        TFormatSpecifier spec;
        if (!parser.ParseSpecifier(spec))
            continue;
        Text(copied, spec.Start);
        Spec(spec, parser);
        copied = spec.End;
    }
    Text(copied, Format.size());
}

AnsiString TypeMismatchText(int index, const WideString& first, const WideString& second)
{
    return Format(LoadResString(&SUniArgumentTypeMismatch), {index, WideToAnsi(first), WideToAnsi(second)});
}

} // namespace

std::vector<TFormatSpecifier> ParseFormatSpecifiers(const WideString& Format)
{
    std::vector<TFormatSpecifier> specs;
    Walk(
        Format, [](size_t, size_t) {},
        [&](const TFormatSpecifier& spec, TFormatStrParser&) { specs.push_back(spec); });
    return specs;
}

WideString GetCanonicalFormatStr(const WideString& Format)
{
    WideString result;
    int explicitCount = 0, implicitCount = 0;
    Walk(
        Format, [&](size_t from, size_t to) { result.append(Format, from, to - from); },
        [&](const TFormatSpecifier& spec, TFormatStrParser& parser) {
            result += spec.Text;
            explicitCount = parser.ExplicitCount;
            implicitCount = parser.ImplicitCount;
        });
    // The counters hold the totals for the whole string. The input comes back unchanged when every
    // specifier is numbered (or there are none), or when a lone unnumbered specifier is the only
    // one; otherwise each specifier gets an explicit index.
    if ((explicitCount == 0 && implicitCount == 1) || implicitCount == 0)
        return Format;
    return result;
}

WideString ReplaceFloatingArgumentsInFormatString(const WideString& Format, TVarRecs Args)
{
    WideString result;
    Walk(
        Format, [&](size_t from, size_t to) { result.append(Format, from, to - from); },
        [&](const TFormatSpecifier& spec, TFormatStrParser&) {
            // Specifiers that are not floating stay as placeholders, in their numbered form.
            if (spec.Type != fatFloating) {
                result += spec.Text;
                return;
            }
            // The text stands in a format string from now on: its "%" doubled.
            for (WideChar c : AnsiToWide(::Format(WideToAnsi(spec.Text), Args))) {
                result += c;
                if (c == u'%')
                    result += c;
            }
        });
    return result;
}

std::vector<TFormatArgument> FormatArgumentTable(const WideString& Format)
{
    std::vector<TFormatArgument> table;
    std::vector<bool> used;
    int previous = -1;
    for (const TFormatSpecifier& spec : ParseFormatSpecifiers(Format)) {
        // An unnumbered specifier follows the one just before it, not the highest index so far.
        // For "%2:s %0:d %s", this table gives the last one index 1, while the parser gives it 3.
        const int index = spec.Explicit ? spec.Index : previous + 1;
        previous = index;
        // Indices that are skipped, such as 0 and 1 in "%2:s", are left as default entries that
        // are never marked used.
        if (size_t(index) >= table.size()) {
            table.resize(size_t(index) + 1);
            used.resize(size_t(index) + 1);
        }
        if (!used[size_t(index)]) {
            used[size_t(index)] = true;
            table[size_t(index)] = {spec.Text, spec.Type};
        } else if (table[size_t(index)].Type != spec.Type) {
            throw EFormatSpecError(TypeMismatchText(index, table[size_t(index)].Text, spec.Text));
        }
    }
    return table;
}

void CompareFormatStrings(const WideString& Format1, const WideString& Format2)
{
    const std::vector<TFormatArgument> a = FormatArgumentTable(Format1), b = FormatArgumentTable(Format2);
    // The message shows both format strings, each on its own line starting with "> ".
    if (a.size() != b.size())
        throw EFormatSpecError(LoadResString(&SUniSpecifierCountMismatch) + "\r\n\r\n> " +
                               WideToAnsi(Format1) + "\r\n> " + WideToAnsi(Format2));
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Type != b[i].Type)
            throw EFormatSpecError(TypeMismatchText(int(i), a[i].Text, b[i].Text));
}

bool FormatStringsAreCompatible(const WideString& Format1, const WideString& Format2)
{
    const std::vector<TFormatArgument> a = FormatArgumentTable(Format1), b = FormatArgumentTable(Format2);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Type != b[i].Type)
            return false;
    return true;
}
