#pragma once
// Analysis of the runtime's format strings ("%" [index ":"] ["-"] [width]
// ["." precision] type): the canonical form with every argument index
// written out, formatting of the floating-point specifiers ahead of the
// wide Format, and whether two format strings (a text and its translation)
// expect the same arguments. Malformed specifiers raise EFormatSpecError.
#include "platform/rtl/Format.h"
#include "platform/rtl/Types.h"

#include <vector>

enum TFormatArgType { fatInteger = 0, fatFloating = 1, fatPointer = 2, fatString = 3 };

// One specifier as the parser reads it.
struct TFormatSpecifier {
    WideString Text; // with its argument index written out
    int Index = 0;
    bool Explicit = false; // the index was written in the format
    TFormatArgType Type = fatInteger;
    size_t Start = 0, End = 0; // where it stands in the format string
};

// Every specifier of Format, in order. "%%", "% " and a "%" at the end are
// not specifiers. A specifier without an index takes one more than the
// highest index used so far; "*" for a width or a precision takes an
// argument too.
std::vector<TFormatSpecifier> ParseFormatSpecifiers(const WideString& Format);

// Format with every specifier's index written out; unchanged when it has
// only explicit indexes, or no explicit one and a single specifier.
WideString GetCanonicalFormatStr(const WideString& Format);
// Format with each floating-point specifier replaced by its text (formatted
// by the runtime's Format over Args), the others in canonical form.
WideString ReplaceFloatingArgumentsInFormatString(const WideString& Format, TVarRecs Args);

// One entry per argument index up to the highest used: the text of the first
// specifier taking it and its type (an unused index: empty, integer). A
// specifier without an index takes the one after the previous specifier's.
// Two specifiers of different types for one index raise "Argument types for
// index %d do not match. (%s <> %s)".
struct TFormatArgument {
    WideString Text;
    TFormatArgType Type = fatInteger;
};
std::vector<TFormatArgument> FormatArgumentTable(const WideString& Format);

// Raise EFormatSpecError "Number of format specifiers do not match." (with
// both texts) or "Argument types for index %d do not match. (%s <> %s)".
void CompareFormatStrings(const WideString& Format1, const WideString& Format2);
bool FormatStringsAreCompatible(const WideString& Format1, const WideString& Format2);
