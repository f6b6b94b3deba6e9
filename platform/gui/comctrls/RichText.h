#pragma once
// Rich text as a rich edit holds it: paragraphs (with their alignment) of
// runs of UTF-16 text with one character format each (font name, size,
// bold, italic, underline, strike-out, colour), and the Rich Text Format
// (RTF) reader and writer for that subset. Rich text comes from outside (a
// file, the clipboard), so the reader takes any bytes: what it does not
// know it skips, nesting deeper than a limit is read flat, and it never
// fails on broken input. The writer writes what the reader reads back
// unchanged.
#include "platform/rtl/Types.h"

#include <vector>

enum TRichAlignment { raLeft, raRight, raCenter, raJustify };

struct TRichCharFormat {
    // Empty: the control's default font.
    AnsiString FontName;
    // In half points; 0: the default size.
    int HalfPoints = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // 0x00BBGGRR; -1: the default (automatic) colour.
    int Color = -1;
    bool operator==(const TRichCharFormat&) const = default;
};

struct TRichRun {
    WideString Text;
    TRichCharFormat Format;
    bool operator==(const TRichRun&) const = default;
};

struct TRichParagraph {
    std::vector<TRichRun> Runs;
    TRichAlignment Alignment = raLeft;
    bool operator==(const TRichParagraph&) const = default;
    WideString Text() const;
    // Appends Text in Format, joining the last run when its format is the same.
    void Append(const WideString& Text, const TRichCharFormat& Format);
};

// Always at least one paragraph; a text of N line breaks has N + 1.
struct TRichDocument {
    std::vector<TRichParagraph> Paragraphs{TRichParagraph()};
    bool operator==(const TRichDocument&) const = default;
    // The paragraphs' texts joined with Break.
    WideString Text(const WideString& Break = u"\r\n") const;
};

// Whether the bytes begin as RTF does ("{\rtf").
bool IsRichText(const AnsiString& Bytes);
// Reads RTF; false (and Document untouched) when Bytes is not RTF.
bool ReadRichText(const AnsiString& Bytes, TRichDocument& Document);
// Plain text, split into paragraphs at CR LF, CR or LF, in one format.
TRichDocument PlainRichDocument(const WideString& Text, const TRichCharFormat& Format = {});
// RTF of the document: 7-bit text, every character outside ASCII as a
// Unicode escape followed by its form in the ANSI code page (or "?").
AnsiString WriteRichText(const TRichDocument& Document);

// The deepest group nesting the reader follows; deeper groups are read as
// if their braces were not there.
inline constexpr int RichTextMaxDepth = 256;
