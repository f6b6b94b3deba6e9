/*
 * Converts the readable layout text to the binary layout stream and back, and reads layouts into
 * components. TextToBinary is a recursive-descent parser over its own scanner: Next() always
 * leaves the upcoming token in T, and each parse step writes to the TWriter as it consumes tokens,
 * optionally marking the stream offset and text line of every component header and property.
 * BinaryToText walks a TReader in the same order and emits two-space-indented text.
 * ReadParsedLayout reads binary into a component and, on any Exception, appends the text line
 * found by matching the reader's ErrorPosition against those marks. ReadComponentLayout caches
 * each named layout under a mutex and works out lines only when an error needs them.
 */
#include "platform/rtl/LayoutText.h"

#include "platform/os/CodePages.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Streams.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <strings.h>

namespace {

// Bounds the recursion of both converters: deeper nesting of objects or values raises an error.
constexpr int MaxNesting = 200;

// Case-insensitive, so keywords such as Object, END or Inherited match too.
bool SameText(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    // A '.' counts as part of an identifier, so a dotted property name such as Font.Name is read
    // as one token.
    return IsIdentStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

// ---------------------------------------------------------------- text -> binary

enum class Tok { End, Ident, String, Integer, Float, Char, Binary };

// One scanned token; Kind tells which of Text, Wide and Suffix holds its value.
struct Token {
    Tok Kind = Tok::End;
    std::string Text; // identifier, number text, hex digits, or the character
    WideString Wide;  // string value
    char Suffix = 0;  // float suffix: s, c, d
    int Line = 1;
};

// Src is held by reference, so the text must outlive the converter; Lines may be null, in which
// case no marks are kept.
class TextToBinary {
public:
    TextToBinary(const std::string& text, TWriter& writer, std::vector<TLayoutLine>* lines)
        : Src(text), W(writer), Lines(lines)
    {
        // A UTF-8 byte order mark is skipped; the constructor then reads the first token so T is
        // ready before Convert.
        if (Src.compare(0, 3, "\xEF\xBB\xBF") == 0)
            Pos = 3;
        Next();
    }

    void Convert()
    {
        W.WriteSignature();
        // Exactly one root object is parsed; any token left after its closing end is an error.
        ParseObject(0);
        if (T.Kind != Tok::End)
            Error("End of layout expected");
    }

private:
    [[noreturn]] void Error(const std::string& what) const
    {
        // Uses the line where the current token began, not the scanner's Line, which may already
        // be further on.
        throw EParserError(what + " on line " + std::to_string(T.Line));
    }

    // Every byte up to space counts as blank and a // comment runs to the end of its line; the
    // newline itself is left for the next pass so Line is counted once.
    void SkipBlanks()
    {
        while (Pos < Src.size()) {
            char c = Src[Pos];
            if (c == '\n') {
                ++Line;
                ++Pos;
            } else if (static_cast<unsigned char>(c) <= ' ') {
                ++Pos;
            } else if (c == '/' && Pos + 1 < Src.size() && Src[Pos + 1] == '/') {
                while (Pos < Src.size() && Src[Pos] != '\n')
                    ++Pos;
            } else {
                break;
            }
        }
    }

    // T is reset first, so at the end of input it stays Tok::End. A sign only starts a number when
    // a digit or '$' follows it; otherwise it becomes a Char token.
    void Next()
    {
        SkipBlanks();
        T = Token();
        T.Line = Line;
        if (Pos >= Src.size())
            return;
        char c = Src[Pos];
        if (IsIdentStart(c)) {
            size_t start = Pos;
            while (Pos < Src.size() && IsIdentChar(Src[Pos]))
                ++Pos;
            T.Kind = Tok::Ident;
            T.Text = Src.substr(start, Pos - start);
        } else if (c == '\'' || c == '#') {
            ReadString();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
                   ((c == '-' || c == '+') && Pos + 1 < Src.size() &&
                    (std::isdigit(static_cast<unsigned char>(Src[Pos + 1])) || Src[Pos + 1] == '$'))) {
            ReadNumber();
        } else if (c == '{') {
            ReadBinary();
        } else {
            T.Kind = Tok::Char;
            T.Text = std::string(1, c);
            ++Pos;
        }
    }

    // A string value is a run of quoted pieces and #n codes with nothing between them, optionally
    // joined by '+': 'a'''#13#10'b' gives a, quote, CR, LF, b. Quoted pieces cannot cross a line;
    // their bytes are taken as UTF-8 and turned into UTF-16.
    void ReadString()
    {
        T.Kind = Tok::String;
        for (;;) {
            if (Pos < Src.size() && Src[Pos] == '\'') {
                ++Pos;
                std::string utf8;
                for (;;) {
                    if (Pos >= Src.size() || Src[Pos] == '\n' || Src[Pos] == '\r')
                        Error("Unterminated string");
                    if (Src[Pos] == '\'') {
                        if (Pos + 1 < Src.size() && Src[Pos + 1] == '\'') {
                            utf8 += '\'';
                            Pos += 2;
                            continue;
                        }
                        ++Pos;
                        break;
                    }
                    utf8 += Src[Pos++];
                }
                T.Wide += QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU16String();
            } else if (Pos < Src.size() && Src[Pos] == '#') {
                ++Pos;
                bool hex = Pos < Src.size() && Src[Pos] == '$';
                if (hex)
                    ++Pos;
                size_t start = Pos;
                while (Pos < Src.size() && (hex ? std::isxdigit(static_cast<unsigned char>(Src[Pos]))
                                                : std::isdigit(static_cast<unsigned char>(Src[Pos]))))
                    ++Pos;
                // At most six digits and one UTF-16 code unit: #$FFFF is the largest accepted,
                // #65536 is rejected.
                if (Pos == start || Pos - start > 6)
                    Error("Invalid string constant");
                unsigned long code = std::stoul(Src.substr(start, Pos - start), nullptr, hex ? 16 : 10);
                if (code > 0xFFFF)
                    Error("Invalid string constant");
                T.Wide += char16_t(code);
            } else {
                // A '+' joins the next piece, also from the next line.
                size_t save = Pos;
                // If no '+' follows, position and line are put back so Next scans those blanks
                // again for the next token without counting their newlines twice.
                int saveLine = Line;
                SkipBlanks();
                if (Pos < Src.size() && Src[Pos] == '+') {
                    ++Pos;
                    SkipBlanks();
                    if (Pos < Src.size() && (Src[Pos] == '\'' || Src[Pos] == '#'))
                        continue;
                    // A '+' must be followed by another quoted piece or #n code.
                    Error("String expected");
                }
                Pos = save;
                Line = saveLine;
                return;
            }
        }
    }

    // Text keeps any sign and '$' for ParseInteger. A number becomes Float only with a '.'
    // followed by a digit or an exponent that has digits: "2.5e3" is Float; "1." fails below
    // because '.' is an identifier character.
    void ReadNumber()
    {
        size_t start = Pos;
        if (Src[Pos] == '-' || Src[Pos] == '+')
            ++Pos;
        if (Pos < Src.size() && Src[Pos] == '$') {
            ++Pos;
            while (Pos < Src.size() && std::isxdigit(static_cast<unsigned char>(Src[Pos])))
                ++Pos;
            T.Kind = Tok::Integer;
        } else {
            T.Kind = Tok::Integer;
            while (Pos < Src.size() && std::isdigit(static_cast<unsigned char>(Src[Pos])))
                ++Pos;
            if (Pos + 1 < Src.size() && Src[Pos] == '.' &&
                std::isdigit(static_cast<unsigned char>(Src[Pos + 1]))) {
                T.Kind = Tok::Float;
                ++Pos;
                while (Pos < Src.size() && std::isdigit(static_cast<unsigned char>(Src[Pos])))
                    ++Pos;
            }
            if (Pos < Src.size() && (Src[Pos] == 'e' || Src[Pos] == 'E')) {
                size_t p = Pos + 1;
                if (p < Src.size() && (Src[p] == '+' || Src[p] == '-'))
                    ++p;
                if (p < Src.size() && std::isdigit(static_cast<unsigned char>(Src[p]))) {
                    T.Kind = Tok::Float;
                    Pos = p;
                    while (Pos < Src.size() && std::isdigit(static_cast<unsigned char>(Src[Pos])))
                        ++Pos;
                }
            }
        }
        T.Text = Src.substr(start, Pos - start);
        // A trailing s, c or d marks the float kind unless more identifier characters follow:
        // "1.5s" is a single, "100c" currency, "2d" a date. The '\0' test is needed because strchr
        // also finds the terminator.
        if (Pos < Src.size() && std::strchr("sScCdD", Src[Pos]) && Src[Pos] != '\0' &&
            !(Pos + 1 < Src.size() && IsIdentChar(Src[Pos + 1]))) {
            T.Suffix = char(std::tolower(static_cast<unsigned char>(Src[Pos++])));
            T.Kind = Tok::Float;
        }
        // A number run straight into letters, as in "10px", is rejected rather than split into two
        // tokens.
        if (Pos < Src.size() && IsIdentChar(Src[Pos]))
            Error("Invalid number");
    }

    // Keeps only the hex digits between braces, skipping blanks and counting newlines; any other
    // character, a missing '}' or an odd digit count is an error.
    void ReadBinary()
    {
        ++Pos;
        T.Kind = Tok::Binary;
        for (;;) {
            if (Pos >= Src.size())
                Error("Invalid binary value");
            char c = Src[Pos++];
            if (c == '}')
                break;
            if (c == '\n')
                ++Line;
            else if (std::isxdigit(static_cast<unsigned char>(c)))
                T.Text += c;
            else if (static_cast<unsigned char>(c) > ' ')
                Error("Invalid binary value");
        }
        if (T.Text.size() % 2)
            Error("Invalid binary value");
    }

    bool IsChar(char c) const { return T.Kind == Tok::Char && T.Text[0] == c; }
    bool IsKeyword(const char* word) const { return T.Kind == Tok::Ident && SameText(T.Text, word); }

    void Expect(char c)
    {
        if (!IsChar(c))
            Error(std::string("'") + c + "' expected");
        Next();
    }

    std::string ExpectIdent()
    {
        if (T.Kind != Tok::Ident)
            Error("Identifier expected");
        std::string s = T.Text;
        Next();
        return s;
    }

    // Records the writer's stream offset before anything of this header or property is written,
    // paired with its text line, so LineAt can map a read error back to it.
    void Mark()
    {
        if (Lines)
            Lines->push_back({W.Stream()->GetPosition(), T.Line});
    }

    void Enter(int depth) const
    {
        if (depth > MaxNesting)
            Error("Layout nested too deeply");
    }

    // The three keywords that open a component; inherited and inline also set their prefix flags.
    bool AtObject() const { return IsKeyword("object") || IsKeyword("inherited") || IsKeyword("inline"); }

    // Header forms are "object TClass", "object Name: TClass" and either with " [n]" for a child
    // position. The binary gets prefix, class name, name, the properties, a list end, the child
    // objects, and a second list end, the order BinaryToText reads back.
    void ParseObject(int depth)
    {
        Enter(depth);
        if (!AtObject())
            Error("'object' expected");
        unsigned flags = IsKeyword("inherited") ? ffInherited : IsKeyword("inline") ? ffInline : 0;
        Mark();
        Next();
        // The first identifier is taken as the class; if a ':' follows, it was the name and the
        // class comes next: "object ButtonOK: TButton" gives name ButtonOK, class TButton.
        std::string name, className = ExpectIdent();
        if (IsChar(':')) {
            Next();
            name = className;
            className = ExpectIdent();
        }
        int position = 0;
        if (IsChar('[')) {
            Next();
            if (T.Kind != Tok::Integer)
                Error("Number expected");
            position = int(ParseInteger());
            Next();
            Expect(']');
            flags |= ffChildPos;
        }
        // Names longer than 255 characters are rejected before the prefix is written.
        if (name.size() > 255 || className.size() > 255)
            Error("Name too long");
        W.WritePrefix(flags, position);
        W.WriteStr(className);
        W.WriteStr(name);
        // Properties run until the first child object or end; a non-identifier token stops the
        // loop and then fails the end check.
        while (T.Kind == Tok::Ident && !AtObject() && !IsKeyword("end"))
            ParseProperty(depth);
        W.WriteListEnd();
        while (AtObject())
            ParseObject(depth + 1);
        W.WriteListEnd();
        if (!IsKeyword("end"))
            Error("'end' expected");
        Next();
    }

    // Only called on an identifier token. Marking before the name is written lets a failure on
    // this property report its line.
    void ParseProperty(int depth)
    {
        Mark();
        std::string name = T.Text;
        if (name.size() > 255)
            Error("Name too long");
        Next();
        W.WriteStr(name);
        Expect('=');
        ParseValue(depth + 1);
    }

    // Decimal accepts the whole int64 range, down to -9223372036854775808. Hex of up to 8 digits
    // above $7FFFFFFF is sign-extended from 32 bits: $FFFFFFFF gives -1, $80000000 gives
    // -2147483648; longer hex stays 64-bit, so $FFFFFFFFFFFFFFFF is -1 too. A sign applies after
    // that: -$10 is -16.
    int64_t ParseInteger() const
    {
        std::string text = T.Text;
        bool negative = !text.empty() && text[0] == '-';
        if (!text.empty() && (text[0] == '-' || text[0] == '+'))
            text.erase(0, 1);
        bool hex = !text.empty() && text[0] == '$';
        if (hex)
            text.erase(0, 1);
        if (text.empty())
            Error("Number expected");
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(text.c_str(), &end, hex ? 16 : 10);
        if (errno == ERANGE || *end != '\0' ||
            (!hex && v > (negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull)))
            Error("Number out of range");
        // Hex is two's complement: $FFFFFFFF is -1 in a 32-bit integer.
        if (hex && text.size() <= 8 && v > 0x7FFFFFFF)
            v = uint64_t(int64_t(int32_t(uint32_t(v))));
        return negative ? int64_t(0 - v) : int64_t(v);
    }

    // Scalar tokens are written directly; a Char token leaves the switch and must open a set, list
    // or collection. Enter bounds how deeply lists and collections may nest.
    void ParseValue(int depth)
    {
        Enter(depth);
        switch (T.Kind) {
        case Tok::Integer:
            W.WriteInteger(ParseInteger());
            Next();
            return;
        case Tok::Float: {
            std::string text = T.Text;
            errno = 0;
            // The suffix is not part of Text, so strtod reads the whole number. Only overflow to
            // infinity is an error; an underflowing value is kept as the tiny result.
            double v = std::strtod(text.c_str(), nullptr);
            if (errno == ERANGE && std::isinf(v))
                Error("Number out of range");
            switch (T.Suffix) {
            case 's':
                W.WriteSingle(float(v));
                break;
            case 'c':
                W.WriteCurrency(v);
                break;
            case 'd':
                W.WriteDate(v);
                break;
            default:
                W.WriteFloat(v);
            }
            Next();
            return;
        }
        case Tok::String: {
            const WideString& s = T.Wide;
            // A string whose code units are all below 0x80 is written as an 8-bit string, anything
            // else as a wide string: 'abc' versus 'é'.
            if (std::all_of(s.begin(), s.end(), [](char16_t c) { return c < 0x80; }))
                W.WriteString(AnsiString(s.begin(), s.end()));
            else
                W.WriteWideString(s);
            Next();
            return;
        }
        case Tok::Ident:
            // Keywords cannot be values; True, False, nil and event handler names are written as
            // identifiers.
            if (AtObject() || IsKeyword("end") || IsKeyword("item"))
                Error("Invalid property value");
            W.WriteIdent(T.Text);
            Next();
            return;
        case Tok::Binary: {
            std::string bytes;
            // Each pair of hex digits becomes one byte: "0A0BFF" gives 0x0A, 0x0B, 0xFF.
            for (size_t i = 0; i < T.Text.size(); i += 2)
                bytes += char(std::stoi(T.Text.substr(i, 2), nullptr, 16));
            W.WriteBinary(bytes);
            Next();
            return;
        }
        case Tok::Char:
            break;
        case Tok::End:
            Error("Property value expected");
        }
        // A set is written as its element names followed by an empty name as terminator; "[]"
        // writes only the terminator.
        if (IsChar('[')) {
            Next();
            W.WriteValue(vaSet);
            if (!IsChar(']')) {
                for (;;) {
                    std::string element = ExpectIdent();
                    if (element.size() > 255)
                        Error("Name too long");
                    W.WriteStr(element);
                    if (IsChar(']'))
                        break;
                    Expect(',');
                }
            }
            Next();
            W.WriteStr("");
        } else if (IsChar('(')) {
            Next();
            W.WriteListBegin();
            while (!IsChar(')')) {
                // Checked so a missing ')' reports that, instead of failing inside ParseValue on
                // the end of input.
                if (T.Kind == Tok::End)
                    Error("')' expected");
                ParseValue(depth + 1);
            }
            Next();
            W.WriteListEnd();
        } else if (IsChar('<')) {
            Next();
            W.WriteValue(vaCollection);
            while (!IsChar('>')) {
                if (!IsKeyword("item"))
                    Error("'item' expected");
                Next();
                W.WriteListBegin();
                while (T.Kind == Tok::Ident && !IsKeyword("end"))
                    ParseProperty(depth + 1);
                if (!IsKeyword("end"))
                    Error("'end' expected");
                Next();
                W.WriteListEnd();
            }
            Next();
            W.WriteListEnd();
        } else {
            Error("Invalid property value");
        }
    }

    const std::string& Src;
    TWriter& W;
    std::vector<TLayoutLine>* Lines;
    size_t Pos = 0;
    int Line = 1;
    Token T;
};

// ---------------------------------------------------------------- binary -> text

std::string QuotedText(const WideString& s)
{
    if (s.empty())
        return "''";
    std::string out;
    bool inQuote = false;
    QString piece;
    auto flush = [&] {
        if (inQuote) {
            out += piece.toUtf8().toStdString();
            out += '\'';
            piece.clear();
            inQuote = false;
        }
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t c = s[i];
        // A valid surrogate pair stays inside the quotes as one character; its low half is
        // consumed with it.
        bool pairStart = QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1]);
        bool printable = (c >= 32 && c != 127 && !QChar::isSurrogate(c)) || pairStart;
        if (!printable) {
            flush();
            out += "#" + std::to_string(unsigned(c));
            continue;
        }
        if (!inQuote) {
            out += '\'';
            inQuote = true;
        }
        if (c == u'\'')
            piece += "''";
        else
            piece += QChar(c);
        if (pairStart)
            piece += QChar(s[++i]);
    }
    flush();
    return out;
}

// %.17g gives enough digits for a double to read back unchanged. A finite value without '.' or
// exponent gets ".0" so the parser sees a float again: 3 gives "3.0", and with the currency suffix
// "3.0c".
std::string FloatText(double v, char suffix)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    std::string text = buffer;
    if (std::isfinite(v) && text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    if (suffix)
        text += suffix;
    return text;
}

// Mirrors TextToBinary: prefix, class and name, properties, a list end, child objects, a list end.
class BinaryToText {
public:
    BinaryToText(TReader& reader, std::string& out) : R(reader), Out(out) {}

    void Convert()
    {
        R.ReadSignature();
        ConvertObject(0);
    }

private:
    void Enter(int depth) const
    {
        if (depth > MaxNesting)
            throw EReadError("Layout nested too deeply");
    }

    void ConvertObject(int depth)
    {
        Enter(depth);
        std::string indent(size_t(depth) * 2, ' ');
        unsigned flags;
        int position;
        R.ReadPrefix(flags, position);
        std::string className = R.ReadStr(), name = R.ReadStr();
        Out += indent;
        Out += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
        // An empty name prints only the class, the "object TClass" form the parser accepts.
        Out += name.empty() ? className : name + ": " + className;
        if (flags & ffChildPos)
            Out += " [" + std::to_string(position) + "]";
        Out += "\n";
        while (!R.EndOfList())
            ConvertProperty(depth + 1);
        R.ReadListEnd();
        while (!R.EndOfList())
            ConvertObject(depth + 1);
        R.ReadListEnd();
        Out += indent + "end\n";
    }

    void ConvertProperty(int depth)
    {
        Out += std::string(size_t(depth) * 2, ' ') + R.ReadStr() + " = ";
        ConvertValue(depth);
        Out += "\n";
    }

    // NextValue only peeks at the tag; each branch's read call consumes it, and the list, binary,
    // set and collection branches consume it with ReadValue first. Nested list elements go on
    // their own lines one level deeper.
    void ConvertValue(int depth)
    {
        Enter(depth);
        const std::string inner(size_t(depth + 1) * 2, ' ');
        switch (R.NextValue()) {
        case vaList:
            R.ReadValue();
            Out += "(";
            while (!R.EndOfList()) {
                Out += "\n" + inner;
                ConvertValue(depth + 1);
            }
            R.ReadListEnd();
            Out += ")";
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64:
            // Every integer width is printed in decimal, so "$FF" in the text reads back as "255".
            Out += std::to_string(R.ReadInt64());
            break;
        case vaExtended:
        case vaDouble:
            Out += FloatText(R.ReadFloat(), 0);
            break;
        case vaSingle:
            Out += FloatText(R.ReadSingle(), 's');
            break;
        case vaCurrency:
            Out += FloatText(R.ReadCurrency(), 'c');
            break;
        case vaDate:
            Out += FloatText(R.ReadDate(), 'd');
            break;
        case vaString:
        case vaLString:
            Out += QuotedText(MultiByteToWide(R.ReadString()));
            break;
        case vaWString:
        case vaUTF8String:
            Out += QuotedText(R.ReadWideString());
            break;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil:
        case vaNull:
            Out += R.ReadIdent();
            break;
        // The 32-bit length follows the tag and is checked against the bytes left before any
        // buffer is made. Bytes print as upper-case hex, starting a new indented line every 32
        // bytes.
        case vaBinary: {
            R.ReadValue();
            int32_t n;
            R.Stream()->ReadBuffer(&n, 4);
            if (n < 0 || n > R.Stream()->GetSize() - R.Stream()->GetPosition())
                throw EReadError(SReadError);
            std::string bytes(size_t(n), '\0');
            R.Stream()->ReadBuffer(bytes.data(), n);
            static const char* digits = "0123456789ABCDEF";
            Out += "{";
            for (size_t i = 0; i < bytes.size(); ++i) {
                if (i % 32 == 0)
                    Out += "\n" + inner;
                Out += digits[uint8_t(bytes[i]) >> 4];
                Out += digits[uint8_t(bytes[i]) & 15];
            }
            Out += "}";
            break;
        }
        case vaSet: {
            R.ReadValue();
            Out += "[";
            bool first = true;
            // Elements are read until the empty name that terminates the set.
            for (std::string element = R.ReadStr(); !element.empty(); element = R.ReadStr()) {
                if (!first)
                    Out += ", ";
                Out += element;
                first = false;
            }
            Out += "]";
            break;
        }
        case vaCollection: {
            R.ReadValue();
            Out += "<";
            while (!R.EndOfList()) {
                TValueType v = R.NextValue();
                // An integer before an item is read and dropped, since the text form has no syntax
                // for it; the item's properties are indented two levels deeper.
                if (v == vaInt8 || v == vaInt16 || v == vaInt32)
                    R.ReadInteger();
                Out += "\n" + inner + "item\n";
                R.ReadListBegin();
                while (!R.EndOfList())
                    ConvertProperty(depth + 2);
                R.ReadListEnd();
                Out += inner + "end";
            }
            R.ReadListEnd();
            Out += ">";
            break;
        }
        }
    }

    TReader& R;
    std::string& Out;
};

// Marks are pushed in rising offset order, so this returns the line of the last header or property
// that began at or before the offset. It returns 0 when no mark qualifies, which callers take as
// unknown.
int LineAt(const std::vector<TLayoutLine>& lines, int64_t offset)
{
    int line = 0;
    for (const TLayoutLine& l : lines)
        if (l.Offset <= offset)
            line = l.Line;
    return line;
}

} // namespace

namespace {

void ConvertLayoutText(const std::string& Text, TStream* Output, std::vector<TLayoutLine>* Lines)
{
    TWriter writer(Output);
    // The converter is a temporary, so the reference it keeps to Text never outlives the call.
    TextToBinary(Text, writer, Lines).Convert();
}

} // namespace

std::string LayoutTextToBinary(const std::string& Text, std::vector<TLayoutLine>* Lines)
{
    TMemoryStream output;
    ConvertLayoutText(Text, &output, Lines);
    return std::string(static_cast<const char*>(output.Memory()), size_t(output.GetSize()));
}

std::string LayoutBinaryToText(const std::string& Binary)
{
    TStringStream input(Binary);
    TReader reader(&input);
    std::string text;
    BinaryToText(reader, text).Convert();
    return text;
}

void ObjectTextToBinary(TStream* Input, TStream* Output)
{
    // Reads all remaining input, converts it, and writes the result to Output.
    std::string binary = LayoutTextToBinary(Input->ReadRest());
    Output->WriteBuffer(binary.data(), int64_t(binary.size()));
}

void ObjectBinaryToText(TStream* Input, TStream* Output)
{
    std::string text = LayoutBinaryToText(Input->ReadRest());
    Output->WriteBuffer(text.data(), int64_t(text.size()));
}

namespace {

// A layout in the reader's binary form, with where each text line went. A
// layout compiled while building has no lines: they come from its text when
// an error needs them.
struct TParsedLayout {
    std::string Binary;
    std::vector<TLayoutLine> Lines;
};

using TLinesOf = std::function<std::vector<TLayoutLine>()>;

// Lines are produced by a callback, so they are only worked out when reading fails. Appending to
// the caught reference and rethrowing with a bare throw keeps the original exception type and
// object.
TComponent* ReadParsedLayout(TStringStream& binary, const TLinesOf& lines, TComponent* Instance)
{
    TReader reader(&binary);
    try {
        return reader.ReadRootComponent(Instance);
    } catch (Exception& e) {
        // Whatever went wrong (a property setter may raise too), say where.
        if (int line = LineAt(lines(), reader.ErrorPosition))
            e.Message += " on line " + std::to_string(line);
        throw;
    }
}

std::string LayoutText(const AnsiString& LayoutName)
{
    TResourceStream resource(0, LayoutName + ".form", "forms");
    return resource.ReadRest();
}

// The layout as the build compiled it (":/layouts/<name>.form"), else
// parsed from its text.
std::shared_ptr<const TParsedLayout> ParseLayout(const AnsiString& LayoutName)
{
    // A compiled binary is kept without lines; the callback in ReadComponentLayout rebuilds them
    // from the text on error.
    auto parsed = std::make_shared<TParsedLayout>();
    const AnsiString compiled = TResourceStream::FindResourcePath(LayoutName + ".form", "layouts");
    if (!compiled.empty()) {
        const std::vector<char> bytes = TResourceStream::ReadResource(compiled, LayoutName);
        parsed->Binary.assign(bytes.begin(), bytes.end());
    } else {
        parsed->Binary = LayoutTextToBinary(LayoutText(LayoutName), &parsed->Lines);
    }
    return parsed;
}

} // namespace

TComponent* ReadComponentLayoutText(const std::string& Text, TComponent* Instance)
{
    // Converted into the stream it is read from, never copied.
    std::vector<TLayoutLine> lines;
    TStringStream binary;
    ConvertLayoutText(Text, &binary, &lines);
    // Conversion leaves the stream at its end; reading must start from the beginning.
    binary.SetPosition(0);
    // The lambda captures lines by reference; ReadParsedLayout calls it before returning, while
    // lines is still alive.
    return ReadParsedLayout(binary, [&] { return lines; }, Instance);
}

std::string WriteComponentLayoutText(TComponent* Instance)
{
    TMemoryStream binary;
    // The component is written to memory first, then that binary is turned into text.
    binary.WriteComponent(Instance);
    return LayoutBinaryToText(
        std::string(static_cast<const char*>(binary.Memory()), size_t(binary.GetSize())));
}

TComponent* ReadComponentLayout(const AnsiString& LayoutName, TComponent* Instance)
{
    // The program's layouts never change while it runs: each is read once.
    static std::mutex cacheLock;
    static std::map<std::string, std::shared_ptr<const TParsedLayout>> cache;
    std::shared_ptr<const TParsedLayout> layout;
    {
        std::lock_guard<std::mutex> lock(cacheLock);
        // The lock is held only for the lookup; parsing runs unlocked, so two threads may parse
        // the same name, emplace keeps the first result and the second thread reads its own copy.
        if (auto found = cache.find(LayoutName); found != cache.end())
            layout = found->second;
    }
    try {
        // A failed parse is not cached, so the next call for that name tries again.
        if (!layout) {
            layout = ParseLayout(LayoutName);
            std::lock_guard<std::mutex> lock(cacheLock);
            cache.emplace(LayoutName, layout);
        }
        TStringStream binary(layout->Binary);
        return ReadParsedLayout(
            binary,
            [&] {
                // A compiled layout has no lines, so its text is parsed again just to find them;
                // if that fails too the list is empty and the message gets no line.
                if (!layout->Lines.empty())
                    return layout->Lines;
                std::vector<TLayoutLine> lines;
                try {
                    LayoutTextToBinary(LayoutText(LayoutName), &lines);
                } catch (Exception&) {
                    // No text to tell the line by: the message goes without it.
                }
                return lines;
            },
            Instance);
    } catch (EResNotFound&) {
        throw; // names the layout already
    } catch (Exception& e) {
        e.Message = LayoutName + ".form: " + e.Message;
        throw;
    }
}
