#pragma once
// Encoders and helpers for mail bodies: quoted-printable, Base64 of strings
// and of files line by line, dot-stuffing, content type by file extension.
#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

// Quoted-printable encoding of one line: bytes 33 to 126 other than "=" and
// inner blanks stay, every other byte becomes "=" and two upper-case hex
// digits. A blank or tab at the very end is encoded too, since receivers
// strip trailing white space. No line breaks are added.
AnsiString EncodeQuotedPrintable(const AnsiString& S);
// The reverse: "=" CR LF (or "=" LF) is a soft line break and goes; an "="
// that does not start a valid escape is kept as it stands; a lone "=" at the
// very end is dropped.
AnsiString DecodeQuotedPrintable(const AnsiString& S);
// Inserts soft line breaks ("=" CR LF) so that no physical line is longer
// than 76 characters; an escape is never split.
AnsiString SplitQuotedPrintableString(const AnsiString& S);
// The value of a hexadecimal digit (either case), -1 for another character.
int HexDigitValue(char c);
// SMTP dot-stuffing of a text whose lines end in CR LF: every line that
// begins with "." gets another "." in front.
void DotEscape(AnsiString& S);
// "text/html", "image/gif", "image/bmp", "image/jpeg", "text/plain" by the
// extension (without regard to case); "application/octet-stream" otherwise.
AnsiString FilenameToContentType(const AnsiString& FileName);

// RFC 2045 Base64 without line breaks.
AnsiString Base64Encode(const AnsiString& S);
AnsiString Base64Encode(const void* Data, size_t Len);
// Decodes groups of four characters; blanks, tabs, CR and LF are skipped; a
// short last group of two or three characters gives one or two bytes; the
// first character outside the alphabet (or after the padding) ends the
// decoding.
AnsiString Base64Decode(const AnsiString& S);
// Strict decoding: false for any character outside the alphabet (white space
// aside), misplaced padding or a length that is not a whole group. Decoded
// keeps its storage: decoding into the same string again allocates nothing.
bool TryBase64Decode(const AnsiString& S, AnsiString& Decoded);

// Base64 of a file, one line at a time. The stream is owned by the caller
// through these three calls.
TStream* InitFileEncBase64(const AnsiString& FileName, WORD ShareMode);
// The next line: up to 18 groups of three bytes (72 characters). More is
// true exactly when the last read took three bytes, so a file whose length is
// a multiple of 54 ends with an empty line.
AnsiString DoFileEncBase64(TStream*& Stream, bool& More);
void EndFileEncBase64(TStream*& Stream);
