#pragma once
// Addresses and header values of outgoing mail: parsing "Name <address>",
// splitting address lists, folding address headers, the Date header, and
// the encodings that let non-ASCII text into headers (RFC 2047 encoded words,
// RFC 2231 parameters).
#include "platform/rtl/StringList.h"
#include "platform/rtl/Types.h"

// Splits "Friendly Name <address>" (or "'Name' address", "address", ...)
// into its two parts.
void ParseEmail(const AnsiString& Text, AnsiString& FriendlyName, AnsiString& Address);
// The items of a list separated by "," or ";" outside double quotes,
// trimmed, empty ones left out.
void SplitAddressList(const AnsiString& Text, TStrings& Items);
// Appends "Name item1," / "\titem2," / ... "\titemN" for the items of Value
// (each item through EncodeAddress with CharSet).
void AddAddressHeader(TStrings& List, const AnsiString& Name, const AnsiString& Value,
                      const AnsiString& CharSet);

// True when S holds a line break of any kind: CR, LF, a vertical tab or a
// form feed, and in a CharSet that can write them NEL (U+0085) and the line
// and paragraph separators (U+2028, U+2029): UTF-8, and NEL in the ISO 8859
// charsets. Such a value would end the header or command it goes into, or
// show as a break of its line in the reader's mail program.
bool HasLineBreak(const AnsiString& S, const AnsiString& CharSet = {});

// A header line keeps within this many characters wherever a blank allows
// (RFC 5322); a line holding encoded words within EncodedLineLength.
constexpr size_t MaxHeaderLine = 78;
constexpr size_t EncodedLineLength = 76;
// The longest address a mail carries (RFC 5321: a path of 256 characters
// with its angle brackets), and the longest charset name (RFC 2978).
constexpr size_t MaxAddressLength = 254;
constexpr size_t MaxCharSetName = 40;

// The value as it may stand in a header after FirstLineTaken characters of
// its line ("Subject: " takes 9): unchanged when it is printable ASCII whose
// words fit lines of MaxHeaderLine characters, else RFC 2047 encoded words in
// CharSet (Base64), folded so that no line is longer than EncodedLineLength.
AnsiString EncodeHeaderText(const AnsiString& Value, const AnsiString& CharSet, size_t FirstLineTaken = 0);
// A header line ("Name: value", which may hold folds already) folded before
// blanks, so that each of its lines keeps within MaxHeaderLine characters
// where a blank allows. Unfolding it (taking out each CR LF before a blank)
// gives the line back.
AnsiString FoldHeaderLine(const AnsiString& Line);
// An address item as it may stand in a header after FirstLineTaken
// characters of its line: a friendly name that is not ASCII, or that holds a
// word too long for a line, becomes encoded words in CharSet, folded as
// EncodeHeaderText folds them; the address itself is never changed.
AnsiString EncodeAddress(const AnsiString& Item, const AnsiString& CharSet, size_t FirstLineTaken = 0);
// Decodes the encoded words of a header value (B and Q); the bytes are in
// the words' charset, the last of which goes to CharSet.
AnsiString DecodeHeaderText(const AnsiString& Value, AnsiString* CharSet = nullptr);
// name="value" with quotes and backslashes escaped, or name*=charset''%XX
// for a value that is not printable ASCII. CR and LF are dropped. Meant for a
// line of its own after a tab: one too long for such a line becomes pieces
// (RFC 2231 continuations name*0=..., name*1=...), one a line, joined by
// ";" CR LF tab, each line within MaxHeaderLine characters with its ";".
AnsiString MimeParameter(const AnsiString& Name, const AnsiString& Value, const AnsiString& CharSet);

// "Tue, 5 Mar 2024 09:00:00 GMT": the local DateTime turned into UTC with
// the zone's offset at that time (BiasMinutes given: UTC = local + bias).
AnsiString Rfc822DateTime(TDateTime DateTime);
AnsiString Rfc822DateTime(TDateTime DateTime, int BiasMinutes);
