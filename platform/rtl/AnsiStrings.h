#pragma once
// The runtime's language-aware string routines. The Ansi* ones work on text
// in the ANSI code page, the Wide* ones on UTF-16. Case follows the Unicode
// simple case mapping (so "é" and "É" pair up in Windows-1252); a character
// whose other case the code page cannot hold stays as it is. Comparisons
// follow the English (United States) collation the way the Windows one
// orders words: letters before their capitals ("a" < "A" < "b"), accents
// after the plain letter; texts that collate equal are then told apart by
// their code values, so only equal texts compare 0 (ignoring case for the
// *Text forms).
#include "platform/rtl/Types.h"

AnsiString AnsiUpperCase(const AnsiString& S);
AnsiString AnsiLowerCase(const AnsiString& S);
// AnsiLowerCase of text in the given code page (CP_ACP: the ANSI one).
AnsiString CodePageLowerCase(const AnsiString& S, UINT CodePage);
// Negative, 0 or positive.
int AnsiCompareStr(const AnsiString& S1, const AnsiString& S2);
int AnsiCompareText(const AnsiString& S1, const AnsiString& S2);
bool AnsiSameStr(const AnsiString& S1, const AnsiString& S2);
bool AnsiSameText(const AnsiString& S1, const AnsiString& S2);

WideString WideUpperCase(const WideString& S);
WideString WideLowerCase(const WideString& S);
int WideCompareStr(const WideString& S1, const WideString& S2);
int WideCompareText(const WideString& S1, const WideString& S2);
bool WideSameStr(const WideString& S1, const WideString& S2);
bool WideSameText(const WideString& S1, const WideString& S2);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
// Replaces the first OldPattern (every one with rfReplaceAll) by NewPattern,
// left to right, never inside text it has put in; rfIgnoreCase compares with
// AnsiUpperCase. An empty OldPattern changes nothing.
AnsiString StringReplace(const AnsiString& S, const AnsiString& OldPattern, const AnsiString& NewPattern,
                         TReplaceFlags Flags);
