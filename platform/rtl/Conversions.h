#pragma once
// Conversions between AnsiString (bytes in the ANSI code page, Windows-1252
// unless configured otherwise), WideString (UTF-16) and UTF-8.
#include "platform/os/CodePages.h"
#include "platform/rtl/Types.h"

// Through the ANSI code page; a character the page cannot hold becomes "?".
WideString AnsiToWide(const AnsiString& S);
AnsiString WideToAnsi(const WideString& S);
// Through the given code page (a Windows code-page number, or CP_ACP).
WideString CodePageToWide(const AnsiString& S, UINT CodePage);
AnsiString WideToCodePage(const WideString& S, UINT CodePage, bool* UsedDefaultChar = nullptr);
// The first character (a surrogate pair counts as one) that the ANSI code
// page (or the one given) cannot hold, as the text of that character; empty
// when the page holds the whole text. A text stored or sent in the code page
// must pass this first: "?" in place of a character would name another file
// or user.
WideString FirstCharacterOutsideCodePage(const WideString& S, UINT CodePage = CP_ACP);
// False when the bytes are no text of the ANSI code page: a byte or pair the
// page does not define (in a single-byte page such as 1252 the bytes 81, 8D,
// 8F, 90 and 9D), or in a double-byte page a lead byte without its trail.
bool IsCodePageText(const AnsiString& S);

// UTF-8 the runtime's way, lossless for any UTF-16 text: a surrogate pair
// becomes one four-byte sequence, a lone surrogate is kept as a three-byte
// sequence of its own. Decoding also takes surrogates written as two
// three-byte sequences; each byte that is not part of a valid sequence
// becomes U+FFFD, so nothing makes it fail.
AnsiString UTF8Encode(const WideString& S);
WideString UTF8Decode(const AnsiString& S);
// Between the ANSI code page and UTF-8.
AnsiString AnsiToUtf8(const AnsiString& S);
AnsiString Utf8ToAnsi(const AnsiString& S);
