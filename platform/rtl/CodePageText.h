#pragma once
// Whether a wide text survives the ANSI code page. A user name, password or
// file name with a character the page lacks would be stored or sent with "?"
// in its place (and "пароль" would match "??????"): callers refuse it, with a
// message naming the character, before anything is stored or sent.
#include "platform/rtl/Types.h"

// True when WideToAnsi gives S back whole.
bool AnsiCodePageHolds(const WideString& S);
// The first character of S the ANSI code page cannot hold (a surrogate pair
// whole), or an empty text when it holds them all.
WideString FirstCharacterOutsideAnsiCodePage(const WideString& S);
