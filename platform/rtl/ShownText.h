#pragma once
// The one rule for a text from outside the program (what a printer or a
// server sent, a favourite's or a file's name, a label's title, an exception
// message that quotes one of these) on its way to a message box, a status
// line, a caption, a log page or a log file: secrets masked, control
// characters shown as escapes, cut to its room with "…", however large the
// text is.
#include "platform/rtl/Types.h"

// The text with every secret masked, one '*' per byte so that the text keeps
// its length: what follows SET_PASSWORD, and the values of PASSWORD=,
// NAME_CRC= and PASSWORD_CRC= (which also covers READ_PASSWORD replies and
// user lists), each up to the end of its line.
AnsiString MaskSecrets(const AnsiString& text);

// How much of such a text is shown.
enum class TShownLines {
    One,  // a caption, a status line, a log line: line breaks shown as "\r", "\n"
    Kept, // a message box or a log page: its lines kept, up to ShownLineLimit of them
};
constexpr size_t ShownTextLimit = 200;     // characters of one line
constexpr size_t ShownBoxTextLimit = 1000; // characters of a box
constexpr size_t ShownLineLimit = 12;

// The text as it may be shown: secrets masked (MaskSecrets), line breaks at
// its end dropped, every other control character shown as an escape
// ("\x1B", "\t"; direction marks that would turn the text around as
// "\u202E"), and cut to its room with "…" at the cut, never within an escape
// or a pair of surrogates. However large the text, the work done is bounded
// by the room.
WideString ShownText(const AnsiString& text, TShownLines lines = TShownLines::One);
WideString ShownText(const WideString& text, TShownLines lines = TShownLines::One);
// The same in the ANSI code page, for a message kept as 8-bit text (an
// exception's).
AnsiString ShownAnsiText(const AnsiString& text, TShownLines lines = TShownLines::One);
