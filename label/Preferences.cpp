/*
 * Defines the one shared preferences object that the program's code reads.
 */
#include "label/Preferences.h"

TPreferences Preferences;
