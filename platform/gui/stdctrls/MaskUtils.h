#pragma once
// Edit masks: the syntax a masked edit (and a grid's in-place editor) takes.
//
// A mask has up to three fields separated by ";": the mask itself, whether
// the literals are saved with the text ("0": not saved; anything else or no
// field: saved), and the blank character that stands for an empty position
// ("_" when there is no third field). In the mask:
//   L l   a letter (required / optional)        A a   a letter or digit
//   C c   any character                          0 9   a digit
//   #     a digit, a space, "+" or "-" (optional)
//   >     upper case from here on                <     lower case from here on
//   <>    no case conversion                     !     optional positions are
//   \     the next character is a literal              blank at the front
//   /  :  the date and time separators of the locale
// Every other character is a literal, taken into the text as it stands.
//
// Offsets are 0-based. A mask offset counts characters of the mask string;
// a text offset counts positions of the formatted text, where directives
// ("!", ">", "<", "\") take none.
#include "platform/rtl/Types.h"

#include <vector>

enum TMaskCharType {
    mcNone,
    mcLiteral,
    mcIntlLiteral,
    mcDirective,
    mcMask,
    mcMaskOpt,
    mcFieldSeparator,
    mcField
};

enum TMaskDirective : unsigned { mdReverseDir = 1, mdUpperCase = 2, mdLowerCase = 4, mdLiteralChar = 8 };
using TMaskDirectives = unsigned;

inline constexpr char DefaultBlank = '_';
inline constexpr char MaskFieldSeparator = ';';
inline constexpr char MaskNoSave = '0';

inline constexpr char mDirReverse = '!';
inline constexpr char mDirUpperCase = '>';
inline constexpr char mDirLowerCase = '<';
inline constexpr char mDirLiteral = '\\';
inline constexpr char mMskAlpha = 'L';
inline constexpr char mMskAlphaOpt = 'l';
inline constexpr char mMskAlphaNum = 'A';
inline constexpr char mMskAlphaNumOpt = 'a';
inline constexpr char mMskAscii = 'C';
inline constexpr char mMskAsciiOpt = 'c';
inline constexpr char mMskNumeric = '0';
inline constexpr char mMskNumericOpt = '9';
inline constexpr char mMskNumSymOpt = '#';
inline constexpr char mMskTimeSeparator = ':';
inline constexpr char mMskDateSeparator = '/';

// Where the mask proper ends: the offset of the first ";" that is not a
// literal, or -1 when the mask has no other fields.
int MaskGetFldSeparator(const AnsiString& EditMask);
// What the mask character at MaskOffset is (mcNone past the string).
TMaskCharType MaskGetCharType(const AnsiString& EditMask, int MaskOffset);
// The directives in force at MaskOffset.
TMaskDirectives MaskGetCurrentDirectives(const AnsiString& EditMask, int MaskOffset);
char MaskGetMaskBlank(const AnsiString& EditMask);
bool MaskGetMaskSave(const AnsiString& EditMask);
// The text offset of a mask offset; the end of the mask gives the length of
// the formatted text.
int MaskOffsetToOffset(const AnsiString& EditMask, int MaskOffset);
// The mask offset of a text offset; -1 past the formatted text.
int OffsetToMaskOffset(const AnsiString& EditMask, int Offset);
// Whether the text offset holds a literal.
bool IsLiteralChar(const AnsiString& EditMask, int Offset);
// The character an international literal stands for ("/" the date
// separator, ":" the time separator); any other stays.
char MaskIntlLiteralToChar(char IChar);
// The text offsets (ascending) of the mask's literals.
std::vector<int> MaskLiteralOffsets(const AnsiString& EditMask);

// Formatting, for 8-bit (AnsiString) and UTF-16 (WideString) text alike; the
// literal characters of the mask are the same in both (the ANSI code page
// widens them).
//
// MaskDoFormatText: Value holds the positions to fill, without literals; the
// literals are put in and missing positions become Blank (at the front for a
// reverse-direction mask, at the end otherwise).
template <class S>
S MaskDoFormatTextT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank);
// PadInputLiterals: Value holds the literals too; each field between two
// literals is padded with Blank or cut to the length the mask gives it, a
// missing literal is added, and a space at a non-literal position becomes
// Blank.
template <class S>
S PadInputLiteralsT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank);
// The text without the mask's literals, without the blanks at its open end
// (the front for a reverse-direction mask, the end otherwise).
template <class S>
S MaskRemoveFormatT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank);
// Where Value breaks the mask: the offset of the first required position
// that holds Blank (or a space, except under "C"), or -1 when it keeps it.
// An empty value keeps any mask.
template <class S>
int MaskValidateT(const AnsiString& EditMask, const S& Value, typename S::value_type Blank);

extern template AnsiString MaskDoFormatTextT(const AnsiString&, const AnsiString&, char);
extern template WideString MaskDoFormatTextT(const AnsiString&, const WideString&, char16_t);
extern template AnsiString PadInputLiteralsT(const AnsiString&, const AnsiString&, char);
extern template WideString PadInputLiteralsT(const AnsiString&, const WideString&, char16_t);
extern template AnsiString MaskRemoveFormatT(const AnsiString&, const AnsiString&, char);
extern template WideString MaskRemoveFormatT(const AnsiString&, const WideString&, char16_t);
extern template int MaskValidateT(const AnsiString&, const AnsiString&, char);
extern template int MaskValidateT(const AnsiString&, const WideString&, char16_t);

inline AnsiString MaskDoFormatText(const AnsiString& EditMask, const AnsiString& Value, char Blank)
{
    return MaskDoFormatTextT(EditMask, Value, Blank);
}
inline AnsiString PadInputLiterals(const AnsiString& EditMask, const AnsiString& Value, char Blank)
{
    return PadInputLiteralsT(EditMask, Value, Blank);
}

// Value formatted for display: with the literals put in (or padded, when the
// mask saves them) and spaces for missing positions.
AnsiString FormatMaskText(const AnsiString& EditMask, const AnsiString& Value);

// Whether a UTF-16 character may stand at the mask position; a literal
// position takes its literal (Ch becomes it) and a letter takes the case
// the directives ask for. The 8-bit form judges the character through the
// ANSI code page.
bool MaskInputChar(const AnsiString& EditMask, int MaskOffset, char16_t& Ch);
bool MaskInputChar(const AnsiString& EditMask, int MaskOffset, char& Ch);
