#pragma once
// The name of the language the program's texts are in: the upper-case English
// name of one of the languages of the language files, "ENGLISH" at start.
// The settings file keeps it between runs.
#include "platform/rtl/Types.h"

extern AnsiString CurrentLanguage;
