/*
 * Holds the program's current language name, English until something changes it.
 */
#include "localisation/CurrentLanguage.h"

AnsiString CurrentLanguage = "ENGLISH";
