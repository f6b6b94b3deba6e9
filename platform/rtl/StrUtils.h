#pragma once
// The runtime's plain string routines: positions are 1-based as in the class
// library, counts are clamped to the string, and nothing reads outside it.
// These work on code units and know nothing of the code page; the code-page
// aware ones (AnsiUpperCase, AnsiCompareText, ...) are in AnsiStrings.h.
#include "platform/rtl/Types.h"

// Removes every character with a code of 32 or below (blanks and control
// characters) from both ends / the start / the end.
AnsiString Trim(const AnsiString& S);
AnsiString TrimLeft(const AnsiString& S);
AnsiString TrimRight(const AnsiString& S);
WideString Trim(const WideString& S);
WideString TrimLeft(const WideString& S);
WideString TrimRight(const WideString& S);

// Only "a".."z" and "A".."Z" change; every other byte stays.
AnsiString UpperCase(const AnsiString& S);
AnsiString LowerCase(const AnsiString& S);

// By byte value: negative, 0 or positive (the difference of the first bytes
// that differ, else of the lengths).
int CompareStr(const AnsiString& S1, const AnsiString& S2);
// The same with "a".."z" taken as "A".."Z".
int CompareText(const AnsiString& S1, const AnsiString& S2);
bool SameText(const AnsiString& S1, const AnsiString& S2);

// Position of the first SubStr in S (1-based), 0 when absent or SubStr is empty.
int Pos(const AnsiString& SubStr, const AnsiString& S);
int Pos(const WideString& SubStr, const WideString& S);
// The same, searching from Offset (1-based); 0 when Offset is outside S.
int PosEx(const AnsiString& SubStr, const AnsiString& S, int Offset = 1);
int PosEx(const WideString& SubStr, const WideString& S, int Offset = 1);
// Count characters from Index (1-based); an Index below 1 counts from 1, and
// the result never runs past the end.
AnsiString Copy(const AnsiString& S, int Index, int Count);
WideString Copy(const WideString& S, int Index, int Count);
// Removes Count characters from Index; nothing when Index is outside S.
void Delete(AnsiString& S, int Index, int Count);
void Delete(WideString& S, int Index, int Count);
// Puts Source before character Index of S; an Index below 1 inserts at the
// start, one past the end appends.
void Insert(const AnsiString& Source, AnsiString& S, int Index);
void Insert(const WideString& Source, WideString& S, int Index);
AnsiString StringOfChar(char Ch, int Count);
WideString StringOfChar(WideChar Ch, int Count);

// Position (1-based) of the last character of S that is one of Delimiters; 0 when none.
int LastDelimiter(const AnsiString& Delimiters, const AnsiString& S);
// True when character Index (1-based) of S exists and is one of Delimiters.
bool IsDelimiter(const AnsiString& Delimiters, const AnsiString& S, int Index);

// "'" + S + "'" with every "'" inside doubled.
AnsiString QuotedStr(const AnsiString& S);
// Quote + S + Quote with every Quote inside doubled.
AnsiString AnsiQuotedStr(const AnsiString& S, char Quote);
// Reads a quoted text at Src (a NUL-terminated string): empty, with Src
// unchanged, unless Src points at Quote. Doubled quotes give one; Src is left
// after the closing quote. As in the class library, a text without a closing
// quote loses its last character and leaves Src at the terminator.
AnsiString AnsiExtractQuotedStr(const char*& Src, char Quote);
// AnsiExtractQuotedStr from the start of S; S itself when that gives nothing.
AnsiString AnsiDequotedStr(const AnsiString& S, char Quote);

// Overwrites a secret (a password, a credential) with zeros before it is
// emptied, so that its memory does not keep it once it is given back.
void WipeSecret(AnsiString& secret);
void WipeSecret(WideString& secret);
