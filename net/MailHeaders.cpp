#include "net/MailHeaders.h"

#include "net/MimeUtils.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IntConv.h"
#include "platform/rtl/StrUtils.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// An encoded word may be 75 characters long.
constexpr size_t EncodedWordLength = 75;
constexpr int MinutesPerDay = 24 * 60;

bool IsPrintableAscii(const AnsiString& S)
{
    for (char c : S)
        if (uint8_t(c) < 32 || uint8_t(c) > 126)
            return false;
    return true;
}

bool IsUtf8(const AnsiString& CharSet)
{
    AnsiString name = LowerCase(CharSet);
    return name == "utf-8" || name == "utf8";
}

// The charsets whose byte 0x85 is NEL, a control that ends a line.
bool IsIso8859(const AnsiString& CharSet)
{
    const AnsiString name = LowerCase(CharSet);
    return name.rfind("iso-8859", 0) == 0 || name.rfind("iso8859", 0) == 0 || name.rfind("latin", 0) == 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether each word of Value (the blanks before it with it) fits a header
// line, the first one after FirstLineTaken characters: folding before blanks
// then keeps every line within MaxHeaderLine.
bool WordsFitLines(const AnsiString& Value, size_t FirstLineTaken)
{
    size_t taken = FirstLineTaken;
    size_t at = 0;
    while (at < Value.size()) {
        size_t word = at;
        while (word < Value.size() && IsBlank(Value[word]))
            ++word;
        size_t end = word;
        while (end < Value.size() && !IsBlank(Value[end]))
            ++end;
        if (taken + (end - at) > MaxHeaderLine)
            return false;
        taken = 0;
        at = end;
    }
    return true;
}

// One physical line folded before blanks. A fold comes before a blank that
// follows a word and is followed by another, so that no line is made of
// blanks alone; the first line keeps its header's name with some of the
// value.
AnsiString FoldPhysicalLine(const AnsiString& Line, bool First)
{
    const size_t colon = First ? Line.find(':') : AnsiString::npos;
    const size_t earliest = colon == AnsiString::npos ? 1 : colon + 2;
    AnsiString out;
    size_t start = 0;
    while (Line.size() - start > MaxHeaderLine) {
        // The last fold that keeps the line within its length, else the
        // first there is.
        size_t cut = AnsiString::npos;
        for (size_t i = std::max(start + 1, start == 0 ? earliest : 0); i < Line.size(); ++i) {
            if (!IsBlank(Line[i]) || IsBlank(Line[i - 1]))
                continue;
            size_t next = i;
            while (next < Line.size() && IsBlank(Line[next]))
                ++next;
            if (next == Line.size())
                break;
            if (i - start <= MaxHeaderLine) {
                cut = i;
                continue;
            }
            if (cut == AnsiString::npos)
                cut = i;
            break;
        }
        if (cut == AnsiString::npos)
            break;
        out += Line.substr(start, cut - start) + "\r\n";
        start = cut;
    }
    return out + Line.substr(start);
}

// Bytes of a multi-byte UTF-8 character are not split across words.
size_t Utf8Boundary(const AnsiString& S, size_t at)
{
    while (at > 0 && at < S.size() && (uint8_t(S[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

AnsiString DecodeQ(const AnsiString& S)
{
    AnsiString out;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '_') {
            out.push_back(' ');
        } else if (S[i] == '=' && i + 2 < S.size() && HexDigitValue(S[i + 1]) >= 0 &&
                   HexDigitValue(S[i + 2]) >= 0) {
            out.push_back(char(HexDigitValue(S[i + 1]) << 4 | HexDigitValue(S[i + 2])));
            i += 2;
        } else {
            out.push_back(S[i]);
        }
    }
    return out;
}

// One "=?charset?X?text?=" at `at`: its decoding and where it ends.
bool ReadEncodedWord(const AnsiString& S, size_t at, AnsiString& Decoded, AnsiString& CharSet, size_t& End)
{
    if (S.compare(at, 2, "=?") != 0)
        return false;
    size_t q1 = S.find('?', at + 2);
    if (q1 == AnsiString::npos || q1 + 2 >= S.size() || S[q1 + 2] != '?')
        return false;
    char encoding = char(std::toupper(uint8_t(S[q1 + 1])));
    if (encoding != 'B' && encoding != 'Q')
        return false;
    size_t close = S.find("?=", q1 + 3);
    if (close == AnsiString::npos)
        return false;
    AnsiString text = S.substr(q1 + 3, close - q1 - 3);
    if (text.find(' ') != AnsiString::npos)
        return false;
    CharSet = S.substr(at + 2, q1 - at - 2);
    Decoded = encoding == 'B' ? Base64Decode(text) : DecodeQ(text);
    End = close + 2;
    return true;
}

// Value as RFC 2047 encoded words in CharSet (Base64), one a line, the first
// after FirstLineTaken characters, none of the lines over EncodedLineLength.
AnsiString EncodedWords(const AnsiString& Value, const AnsiString& CharSet, size_t FirstLineTaken)
{
    AnsiString prefix = "=?" + CharSet + "?B?";
    // The bytes a word of `length` characters holds.
    auto bytesIn = [&](size_t length) {
        const size_t room = length > prefix.size() + 2 ? length - prefix.size() - 2 : 4;
        return std::max<size_t>(room / 4 * 3, 3);
    };
    // A word on a line of its own follows a blank; the first follows what
    // its line holds already.
    const size_t perWord = bytesIn(std::min(EncodedWordLength, EncodedLineLength - 1));
    const size_t firstWord =
        bytesIn(std::min(EncodedWordLength, EncodedLineLength - std::min(FirstLineTaken, EncodedLineLength)));
    bool utf8 = IsUtf8(CharSet);
    AnsiString out;
    size_t at = 0;
    while (at < Value.size()) {
        size_t end = std::min(Value.size(), at + (at == 0 ? firstWord : perWord));
        if (utf8) {
            size_t boundary = Utf8Boundary(Value, end);
            if (boundary > at)
                end = boundary;
        }
        if (!out.empty())
            out += "\r\n ";
        out += prefix + Base64Encode(Value.substr(at, end - at)) + "?=";
        at = end;
    }
    return out;
}

} // namespace

AnsiString FoldHeaderLine(const AnsiString& Line)
{
    AnsiString out;
    size_t at = 0;
    for (bool first = true;; first = false) {
        const size_t end = Line.find("\r\n", at);
        out +=
            FoldPhysicalLine(Line.substr(at, end == AnsiString::npos ? AnsiString::npos : end - at), first);
        if (end == AnsiString::npos)
            return out;
        out += "\r\n";
        at = end + 2;
    }
}

void ParseEmail(const AnsiString& Text, AnsiString& FriendlyName, AnsiString& Address)
{
    FriendlyName.clear();
    Address.clear();
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ')
        ++i;
    AnsiString rest = Text.substr(i);
    if (!rest.empty() && (rest[0] == '"' || rest[0] == '\'')) {
        size_t close = rest.find(rest[0], 1);
        if (close == AnsiString::npos)
            close = rest.size();
        FriendlyName = rest.substr(1, close - 1);
        AnsiString after = close < rest.size() ? rest.substr(close + 1) : AnsiString();
        size_t open = after.find('<');
        if (open != AnsiString::npos) {
            size_t end = after.find('>', open + 1);
            Address = after.substr(open + 1, end == AnsiString::npos ? AnsiString::npos : end - open - 1);
        } else {
            Address = Trim(after);
        }
    } else {
        size_t open = rest.find('<');
        if (open != AnsiString::npos) {
            FriendlyName = Trim(rest.substr(0, open));
            size_t end = rest.find('>', open + 1);
            Address = rest.substr(open + 1, end == AnsiString::npos ? AnsiString::npos : end - open - 1);
        } else {
            size_t blank = rest.find(' ');
            FriendlyName = Trim(rest.substr(0, blank));
            Address = blank == AnsiString::npos ? AnsiString() : Trim(rest.substr(blank));
        }
    }
    if (Address.empty() && FriendlyName.find('@') != AnsiString::npos) {
        Address = FriendlyName;
        FriendlyName.clear();
    }
}

void SplitAddressList(const AnsiString& Text, TStrings& Items)
{
    bool quoted = false;
    AnsiString item;
    auto flush = [&]() {
        AnsiString trimmed = Trim(item);
        if (!trimmed.empty())
            Items.Add(trimmed);
        item.clear();
    };
    for (char c : Text) {
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == ',' || c == ';')) {
            flush();
            continue;
        }
        item.push_back(c);
    }
    flush();
}

void AddAddressHeader(TStrings& List, const AnsiString& Name, const AnsiString& Value,
                      const AnsiString& CharSet)
{
    TStringList items;
    SplitAddressList(Value, items);
    for (int i = 0; i < items.Count(); ++i) {
        AnsiString line = i == 0 ? Trim(Name) + " " : AnsiString("\t");
        line += EncodeAddress(items.Strings(i), CharSet, line.size());
        if (i + 1 < items.Count())
            line += ",";
        List.Add(line);
    }
}

bool HasLineBreak(const AnsiString& S, const AnsiString& CharSet)
{
    if (S.find_first_of("\r\n\v\f") != AnsiString::npos)
        return true;
    if (IsUtf8(CharSet))
        return S.find("\xC2\x85") != AnsiString::npos || S.find("\xE2\x80\xA8") != AnsiString::npos ||
               S.find("\xE2\x80\xA9") != AnsiString::npos;
    return IsIso8859(CharSet) && S.find('\x85') != AnsiString::npos;
}

AnsiString EncodeHeaderText(const AnsiString& Value, const AnsiString& CharSet, size_t FirstLineTaken)
{
    if (IsPrintableAscii(Value) && Value.find("=?") == AnsiString::npos &&
        WordsFitLines(Value, FirstLineTaken))
        return Value;
    return EncodedWords(Value, CharSet, FirstLineTaken);
}

AnsiString EncodeAddress(const AnsiString& Item, const AnsiString& CharSet, size_t FirstLineTaken)
{
    AnsiString item = Trim(Item);
    if (IsPrintableAscii(item) && WordsFitLines(item, FirstLineTaken))
        return item;
    AnsiString name, address;
    ParseEmail(item, name, address);
    if (address.empty())
        return IsPrintableAscii(item) ? item : EncodeHeaderText(item, CharSet, FirstLineTaken);
    if (name.empty())
        return "<" + address + ">";
    // An ASCII name whose words fit stays as it was written (quotes and
    // all): only the address is long, and nothing can fold an address.
    if (IsPrintableAscii(item) && WordsFitLines(name, FirstLineTaken))
        return item;
    // A word too long for a line can only be folded as encoded words.
    return EncodedWords(name, CharSet, FirstLineTaken) + " <" + address + ">";
}

AnsiString DecodeHeaderText(const AnsiString& Value, AnsiString* CharSet)
{
    AnsiString out;
    AnsiString pendingSpace;
    bool lastWasEncoded = false;
    size_t i = 0;
    while (i < Value.size()) {
        AnsiString decoded, charset;
        size_t end = 0;
        if (ReadEncodedWord(Value, i, decoded, charset, end)) {
            // White space between two encoded words is not part of the text.
            if (!lastWasEncoded)
                out += pendingSpace;
            pendingSpace.clear();
            out += decoded;
            if (CharSet)
                *CharSet = charset;
            lastWasEncoded = true;
            i = end;
            continue;
        }
        char c = Value[i++];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (c == ' ' || c == '\t')
                pendingSpace.push_back(c);
            continue;
        }
        out += pendingSpace;
        pendingSpace.clear();
        out.push_back(c);
        lastWasEncoded = false;
    }
    if (!lastWasEncoded)
        out += pendingSpace;
    return out;
}

AnsiString MimeParameter(const AnsiString& Name, const AnsiString& Value, const AnsiString& CharSet)
{
    AnsiString value;
    for (char c : Value)
        if (c != '\r' && c != '\n')
            value.push_back(c);
    // The value as tokens that stay whole: an escaped character, a byte in
    // percent form.
    const bool quoted = IsPrintableAscii(value);
    std::vector<AnsiString> tokens;
    tokens.reserve(value.size());
    static const char Digits[] = "0123456789ABCDEF";
    for (char c : value) {
        const auto b = uint8_t(c);
        if (quoted)
            tokens.push_back(c == '"' || c == '\\' ? AnsiString{'\\', c} : AnsiString(1, c));
        else if (std::isalnum(b) || std::strchr("!#$&+-.^_`|~", c))
            tokens.push_back(AnsiString(1, c));
        else
            tokens.push_back(AnsiString{'%', Digits[b >> 4], Digits[b & 15]});
    }
    // Piece n of the value (RFC 2231 continuations when n is given).
    auto head = [&](int n) {
        const AnsiString number = n < 0 ? AnsiString() : "*" + IntToStr(n);
        if (quoted)
            return Name + number + "=\"";
        return Name + number + "*=" + (n <= 0 ? CharSet + "''" : AnsiString());
    };
    const AnsiString tail = quoted ? "\"" : "";
    AnsiString whole = head(-1);
    for (const AnsiString& token : tokens)
        whole += token;
    whole += tail;
    // The parameter stands on a line of its own after a tab, with a ";" after
    // it when another follows.
    if (whole.size() + 2 <= MaxHeaderLine)
        return whole;
    const bool utf8 = IsUtf8(CharSet);
    auto continues = [&](size_t at) { return utf8 && (uint8_t(value[at]) & 0xC0) == 0x80; };
    AnsiString out;
    size_t at = 0;
    for (int n = 0; at < tokens.size() || n == 0; ++n) {
        AnsiString piece = head(n);
        const size_t room = MaxHeaderLine - 2;
        size_t end = at;
        size_t length = piece.size() + tail.size();
        while (end < tokens.size() && (end == at || length + tokens[end].size() <= room))
            length += tokens[end++].size();
        // A character of several bytes stays in one piece where it can.
        size_t boundary = end;
        while (boundary > at + 1 && boundary < tokens.size() && continues(boundary))
            --boundary;
        if (boundary > at && !(boundary < tokens.size() && continues(boundary)))
            end = boundary;
        for (size_t i = at; i < end; ++i)
            piece += tokens[i];
        if (!out.empty())
            out += ";\r\n\t";
        out += piece + tail;
        at = end;
    }
    return out;
}

AnsiString Rfc822DateTime(TDateTime DateTime, int BiasMinutes)
{
    static const char* const Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    TDateTime utc = DateTime + double(BiasMinutes) / MinutesPerDay;
    // Rounded to the second first, so 09:59:59.9996 does not print as
    // 09:59:60.
    utc = std::round(utc * 86400.0) / 86400.0;
    WORD year, month, day, hour, minute, second, ms;
    DecodeDate(utc, year, month, day);
    DecodeTime(utc, hour, minute, second, ms);
    return Format("%s, %d %s %4d %02.2d:%02.2d:%02.2d GMT",
                  {Days[DayOfWeek(utc) - 1], int(day), Months[month - 1], int(year), int(hour), int(minute),
                   int(second)});
}

AnsiString Rfc822DateTime(TDateTime DateTime)
{
    // The zone's offset for that local time, daylight saving included.
    WORD year, month, day, hour, minute, second, ms;
    DecodeDate(DateTime, year, month, day);
    DecodeTime(DateTime, hour, minute, second, ms);
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    int bias = 0;
    if (std::mktime(&local) != time_t(-1))
        bias = int(-local.tm_gmtoff / 60);
    return Rfc822DateTime(DateTime, bias);
}
