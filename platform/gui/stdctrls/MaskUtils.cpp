/*
 * Turns an edit mask into a list of typed characters with one walk that stops at the first
 * unescaped ";". Every query, offset conversion and formatting routine is built on that list or on
 * the part of it that takes text positions. Nothing is cached: each call parses the mask again.
 * The date and time separators are read from FormatSettings only when a literal is produced, so a
 * locale change shows up in the next call. The formatting templates are instantiated here for
 * AnsiString and WideString only.
 */
#include "platform/gui/stdctrls/MaskUtils.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/FormatSettings.h"

#include <QChar>

#include <algorithm>

namespace {

// One character of the mask proper, as the walk from its start sees it.
struct TMaskPos {
    TMaskCharType Type = mcNone;
    // The raw mask byte, for example "/" for a date separator, not the character the text shows
    // there.
    char Char = 0;
};

// The mask proper, character by character (a "\" makes the next one a literal).
std::vector<TMaskPos> MaskPositions(const AnsiString& EditMask)
{
    // Every character before the separator gets one entry, so the vector's size equals the
    // separator's offset, which MaskGetFldSeparator relies on. Example: "99\;99;0;_" gives six
    // entries, with the escaped ";" as a literal, and the walk stops at offset 6.
    std::vector<TMaskPos> positions;
    positions.reserve(EditMask.size());
    bool escaped = false;
    for (const char c : EditMask) {
        TMaskCharType type = mcLiteral;
        // After a backslash the character stays mcLiteral whatever it is, so an escaped "/" or ":"
        // is a plain literal and not the locale's separator.
        if (escaped) {
            escaped = false;
        } else {
            switch (c) {
            case MaskFieldSeparator:
                return positions;
            case mDirLiteral:
                escaped = true;
                // The backslash itself is a directive and takes no text position.
                type = mcDirective;
                break;
            case mDirReverse:
            case mDirUpperCase:
            case mDirLowerCase:
                type = mcDirective;
                break;
            case mMskAlpha:
            case mMskAlphaNum:
            case mMskAscii:
            case mMskNumeric:
                type = mcMask;
                break;
            case mMskAlphaOpt:
            case mMskAlphaNumOpt:
            case mMskAsciiOpt:
            case mMskNumericOpt:
            case mMskNumSymOpt:
                type = mcMaskOpt;
                break;
            case mMskTimeSeparator:
            case mMskDateSeparator:
                type = mcIntlLiteral;
                break;
            default:
                break;
            }
        }
        positions.push_back({type, c});
    }
    return positions;
}

// Within a walk result, directives are the only entries that take no text position.
bool TakesPosition(TMaskCharType Type)
{
    return Type == mcLiteral || Type == mcIntlLiteral || Type == mcMask || Type == mcMaskOpt;
}

bool IsLiteralType(TMaskCharType Type)
{
    return Type == mcLiteral || Type == mcIntlLiteral;
}

// The mask position of each text position, in order.
std::vector<TMaskPos> TextPositions(const AnsiString& EditMask)
{
    std::vector<TMaskPos> text;
    for (const TMaskPos& p : MaskPositions(EditMask))
        if (TakesPosition(p.Type))
            text.push_back(p);
    return text;
}

// The character a literal position puts into the text, in the text's type.
template <class C> C LiteralOf(const TMaskPos& Pos)
{
    // The 8-bit text gets the byte unchanged. The UTF-16 text widens it through the ANSI code
    // page, and when the conversion gives nothing it falls back to the byte's zero-extended value.
    const char c = Pos.Type == mcIntlLiteral ? MaskIntlLiteralToChar(Pos.Char) : Pos.Char;
    if constexpr (sizeof(C) == 1) {
        return c;
    } else {
        const WideString w = AnsiToWide(AnsiString(1, c));
        return w.empty() ? C(static_cast<unsigned char>(c)) : C(w[0]);
    }
}

} // namespace

int MaskGetFldSeparator(const AnsiString& EditMask)
{
    const size_t n = MaskPositions(EditMask).size();
    // n is below the string's length only when the walk returned at a separator.
    return n < EditMask.size() ? int(n) : -1;
}

TMaskCharType MaskGetCharType(const AnsiString& EditMask, int MaskOffset)
{
    if (MaskOffset < 0 || MaskOffset >= int(EditMask.size()))
        return mcNone;
    const std::vector<TMaskPos> positions = MaskPositions(EditMask);
    // Offsets at or after the separator lie in the other fields, where the code only tells ";"
    // apart from the rest.
    if (MaskOffset < int(positions.size()))
        return positions[size_t(MaskOffset)].Type;
    return EditMask[size_t(MaskOffset)] == MaskFieldSeparator ? mcFieldSeparator : mcField;
}

TMaskDirectives MaskGetCurrentDirectives(const AnsiString& EditMask, int MaskOffset)
{
    const std::vector<TMaskPos> positions = MaskPositions(EditMask);
    TMaskDirectives result = 0;
    TMaskDirectives caseDirective = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const TMaskPos& p = positions[i];
        if (p.Type != mcDirective)
            continue;
        // A "!" anywhere in the mask proper, even after MaskOffset, sets the reverse direction for
        // the whole mask.
        if (p.Char == mDirReverse) {
            result |= mdReverseDir;
        } else if (int(i) <= MaskOffset && p.Char == mDirUpperCase) {
            caseDirective = mdUpperCase;
        } else if (int(i) <= MaskOffset && p.Char == mDirLowerCase) {
            // "<>" switches case conversion off.
            const bool off = i + 1 < positions.size() && positions[i + 1].Type == mcDirective &&
                             positions[i + 1].Char == mDirUpperCase;
            caseDirective = off ? TMaskDirectives(0) : TMaskDirectives(mdLowerCase);
            // Skipping the ">" stops it from switching upper case back on after "<>" has turned
            // conversion off.
            if (off)
                ++i;
        }
    }
    result |= caseDirective;
    // mdLiteralChar marks the position right after a "\" directive.
    if (MaskOffset > 0 && MaskOffset < int(positions.size()) &&
        positions[size_t(MaskOffset - 1)].Type == mcDirective &&
        positions[size_t(MaskOffset - 1)].Char == mDirLiteral)
        result |= mdLiteralChar;
    return result;
}

namespace {

// The fields after the mask proper: the save flag and the blank.
std::pair<AnsiString, AnsiString> MaskFields(const AnsiString& EditMask)
{
    // With no separator both fields are empty. "000;0;*" gives {"0", "*"} and "000;1" gives {"1",
    // ""}.
    const int separator = MaskGetFldSeparator(EditMask);
    if (separator < 0)
        return {};
    const AnsiString rest = EditMask.substr(size_t(separator) + 1);
    const size_t next = rest.find(MaskFieldSeparator);
    if (next == AnsiString::npos)
        return {rest, {}};
    return {rest.substr(0, next), rest.substr(next + 1)};
}

} // namespace

char MaskGetMaskBlank(const AnsiString& EditMask)
{
    const AnsiString blank = MaskFields(EditMask).second;
    // An empty third field, or no third field, gives DefaultBlank.
    return blank.empty() ? DefaultBlank : blank[0];
}

bool MaskGetMaskSave(const AnsiString& EditMask)
{
    const AnsiString save = MaskFields(EditMask).first;
    // Only a save field that starts with "0" turns saving off. "000;;_" saves, since its save
    // field is empty.
    return save.empty() || save[0] != MaskNoSave;
}

int MaskOffsetToOffset(const AnsiString& EditMask, int MaskOffset)
{
    const std::vector<TMaskPos> positions = MaskPositions(EditMask);
    // The clamp makes a negative offset give 0, and an offset at or past the separator give the
    // full count, which is the formatted text's length. Example: "!(999)" at mask offset 2 counts
    // only the "(", giving 1.
    const int end = std::clamp(MaskOffset, 0, int(positions.size()));
    return int(std::count_if(positions.begin(), positions.begin() + end,
                             [](const TMaskPos& p) { return TakesPosition(p.Type); }));
}

int OffsetToMaskOffset(const AnsiString& EditMask, int Offset)
{
    if (Offset < 0)
        return -1;
    const std::vector<TMaskPos> positions = MaskPositions(EditMask);
    // Counts position-taking characters up to the Offset-th one. "\(999" maps text offset 0 to
    // mask offset 1, the "(" after the backslash directive.
    int text = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!TakesPosition(positions[i].Type))
            continue;
        if (text == Offset)
            return int(i);
        ++text;
    }
    return -1;
}

bool IsLiteralChar(const AnsiString& EditMask, int Offset)
{
    const std::vector<TMaskPos> text = TextPositions(EditMask);
    // An offset outside the formatted text is never a literal.
    return Offset >= 0 && Offset < int(text.size()) && IsLiteralType(text[size_t(Offset)].Type);
}

char MaskIntlLiteralToChar(char IChar)
{
    if (IChar == mMskDateSeparator)
        return FormatSettings.DateSeparator;
    if (IChar == mMskTimeSeparator)
        return FormatSettings.TimeSeparator;
    return IChar;
}

std::vector<int> MaskLiteralOffsets(const AnsiString& EditMask)
{
    std::vector<int> offsets;
    const std::vector<TMaskPos> text = TextPositions(EditMask);
    for (size_t i = 0; i < text.size(); ++i)
        if (IsLiteralType(text[i].Type))
            offsets.push_back(int(i));
    return offsets;
}

template <class S>
S MaskDoFormatTextT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank)
{
    using C = typename S::value_type;
    const std::vector<TMaskPos> text = TextPositions(EditMask);
    S result = Value;
    // Offset 0 is enough for the test, because "!" sets the reverse direction wherever it stands.
    if (MaskGetCurrentDirectives(EditMask, 0) & mdReverseDir) {
        // From the end: each literal goes after the positions that follow it.
        size_t counter = result.size();
        // Reverse trace with mask "!99-99", Value "123" and Blank "_". From the last position, the
        // two trailing digits consume "3" and "2". The "-" goes in at offset 1, giving "1-23". The
        // next digit consumes "1", and the first digit, with nothing left, puts a blank in front:
        // "_1-23". Characters beyond the mask's positions stay at the front.
        for (size_t i = text.size(); i-- > 0;) {
            if (IsLiteralType(text[i].Type)) {
                result.insert(counter, 1, LiteralOf<C>(text[i]));
            } else if (counter == 0) {
                result.insert(size_t(0), 1, Blank);
            } else {
                --counter;
            }
        }
        return result;
    }
    // Forward trace: mask "99-99" with Value "123" gives "12-3_". The "-" is inserted at offset 2,
    // and the last position, past the text, gets a blank. Extra characters stay at the end. The
    // result always holds at least counter characters, so each insert stays in range.
    size_t counter = 0;
    for (const TMaskPos& p : text) {
        if (IsLiteralType(p.Type)) {
            result.insert(counter, 1, LiteralOf<C>(p));
        } else if (result.size() <= counter) {
            result.push_back(Blank);
        }
        ++counter;
    }
    return result;
}

template <class S>
S PadInputLiteralsT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank)
{
    using C = typename S::value_type;
    const std::vector<TMaskPos> text = TextPositions(EditMask);
    const bool reverse = MaskGetCurrentDirectives(EditMask, 0) & mdReverseDir;
    S result = Value;
    // Brings the field [First, End) of result to Length positions.
    auto fit = [&](size_t First, size_t End, size_t Length) {
        // A short field is padded with blanks at its front for a reverse mask and at its end
        // otherwise. A long field loses characters from that same side.
        const size_t have = End - First;
        if (have < Length)
            result.insert(reverse ? First : End, Length - have, Blank);
        else if (have > Length)
            result.erase(reverse ? First : First + Length, have - Length);
    };
    size_t fieldStart = 0; // in result
    size_t maskStart = 0;  // the same place in the mask's text positions
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsLiteralType(text[i].Type))
            continue;
        const C literal = LiteralOf<C>(text[i]);
        // The search from fieldStart finds the literal's first occurrence in the rest of the text.
        // A missing literal is appended, so the field before it is still fitted.
        size_t found = result.find(literal, fieldStart);
        if (found == S::npos) {
            result.push_back(literal);
            found = result.size() - 1;
        }
        // Trace with mask "99-999", Value "1-2345" and Blank "_". The "-" is found at 1, and the
        // field "1" is padded to "1_", giving "1_-2345". Later the trailing field "2345" is cut to
        // three characters: "1_-234".
        fit(fieldStart, found, i - maskStart);
        // After fitting, the literal sits at fieldStart plus the field's length, so the next field
        // begins one past it.
        fieldStart += i - maskStart + 1;
        maskStart = i + 1;
    }
    fit(std::min(fieldStart, result.size()), result.size(), text.size() - maskStart);
    // Only non-literal positions turn a space into Blank. FormatMaskText passes a space as Blank,
    // so this step changes nothing there.
    for (size_t i = 0; i < result.size() && i < text.size(); ++i)
        if (result[i] == C(' ') && !IsLiteralType(text[i].Type))
            result[i] = Blank;
    return result;
}

template <class S>
S MaskRemoveFormatT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank)
{
    const std::vector<TMaskPos> text = TextPositions(EditMask);
    S result;
    result.reserve(Value.size());
    // Characters are dropped by position, whatever they are, so Value must already line up with
    // the mask's text positions. Characters past the formatted text are kept.
    for (size_t i = 0; i < Value.size(); ++i)
        if (i >= text.size() || !IsLiteralType(text[i].Type))
            result.push_back(Value[i]);
    if (MaskGetCurrentDirectives(EditMask, 0) & mdReverseDir) {
        // An all-blank text becomes empty. Example: "99-99" with "12-3_" gives "123_" and then
        // "123".
        const size_t first = result.find_first_not_of(Blank);
        result.erase(0, first == S::npos ? result.size() : first);
    } else {
        const size_t last = result.find_last_not_of(Blank);
        result.erase(last == S::npos ? 0 : last + 1);
    }
    return result;
}

template <class S> int MaskValidateT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank)
{
    using C = typename S::value_type;
    if (Value.empty())
        return -1;
    const std::vector<TMaskPos> text = TextPositions(EditMask);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only required positions are checked; optional ones may hold a blank.
        if (text[i].Type != mcMask)
            continue;
        // When Value is shorter than the mask, its missing positions count as blanks. Example:
        // "00-00" with "12-3" returns 4.
        const C c = i < Value.size() ? Value[i] : Blank;
        if (c == Blank || (c == C(' ') && text[i].Char != mMskAscii))
            return int(i);
    }
    return -1;
}

// The header declares these as extern, so callers link to these definitions instead of
// instantiating their own.
template AnsiString MaskDoFormatTextT(const AnsiString&, const AnsiString&, char);
template WideString MaskDoFormatTextT(const AnsiString&, const WideString&, char16_t);
template AnsiString PadInputLiteralsT(const AnsiString&, const AnsiString&, char);
template WideString PadInputLiteralsT(const AnsiString&, const WideString&, char16_t);
template AnsiString MaskRemoveFormatT(const AnsiString&, const AnsiString&, char);
template WideString MaskRemoveFormatT(const AnsiString&, const WideString&, char16_t);
template int MaskValidateT(const AnsiString&, const AnsiString&, char);
template int MaskValidateT(const AnsiString&, const WideString&, char16_t);

AnsiString FormatMaskText(const AnsiString& EditMask, const AnsiString& Value)
{
    if (EditMask.empty())
        return Value;
    // A saving mask means Value carries its literals, which are padded in place; otherwise the
    // literals are inserted. Both paths use a space, not the mask's blank, for missing positions.
    if (MaskGetMaskSave(EditMask))
        return PadInputLiterals(EditMask, Value, ' ');
    return MaskDoFormatText(EditMask, Value, ' ');
}

bool MaskInputChar(const AnsiString& EditMask, int MaskOffset, char16_t& Ch)
{
    const std::vector<TMaskPos> positions = MaskPositions(EditMask);
    // A negative offset, or one in the other fields, accepts nothing.
    if (MaskOffset < 0 || MaskOffset >= int(positions.size()))
        return false;
    const TMaskPos& p = positions[size_t(MaskOffset)];
    // A literal position accepts any character and replaces Ch with its literal.
    if (IsLiteralType(p.Type)) {
        Ch = LiteralOf<char16_t>(p);
        return true;
    }
    // Directive positions accept nothing.
    if (p.Type != mcMask && p.Type != mcMaskOpt)
        return false;
    const QChar c(Ch);
    // Only letters are converted, by the case directive in force at this offset.
    auto applyCase = [&] {
        const TMaskDirectives directives = MaskGetCurrentDirectives(EditMask, MaskOffset);
        if (directives & mdUpperCase)
            Ch = c.toUpper().unicode();
        else if (directives & mdLowerCase)
            Ch = c.toLower().unicode();
    };
    // Required and optional codes accept the same characters; only MaskValidateT checks that
    // required positions are filled.
    switch (p.Char) {
    case mMskNumeric:
    case mMskNumericOpt:
        // Digits of any script.
        return c.isNumber();
    case mMskNumSymOpt:
        // Unlike the digit codes, "#" accepts only ASCII digits, plus space, "+" and "-".
        return (Ch >= u'0' && Ch <= u'9') || Ch == u' ' || Ch == u'+' || Ch == u'-';
    case mMskAscii:
    case mMskAsciiOpt:
        if (c.isLetter())
            applyCase();
        return true;
    case mMskAlpha:
    case mMskAlphaOpt:
    case mMskAlphaNum:
    case mMskAlphaNumOpt:
        if (!c.isLetter())
            return (p.Char == mMskAlphaNum || p.Char == mMskAlphaNumOpt) && c.isLetterOrNumber();
        applyCase();
        return true;
    default:
        return true;
    }
}

bool MaskInputChar(const AnsiString& EditMask, int MaskOffset, char& Ch)
{
    const WideString wide = AnsiToWide(AnsiString(1, Ch));
    // A byte the code page cannot widen is judged by its zero-extended value.
    char16_t w = wide.empty() ? char16_t(static_cast<unsigned char>(Ch)) : wide[0];
    if (!MaskInputChar(EditMask, MaskOffset, w))
        return false;
    // A case the code page cannot hold keeps the character as typed.
    const AnsiString back = WideToAnsi(WideString(1, w));
    // A result that narrows to more than one byte also leaves Ch unchanged, and the character is
    // still accepted.
    if (back.size() == 1 && (back[0] != '?' || w == u'?'))
        Ch = back[0];
    return true;
}
