#pragma once
// The texts of the program's own windows, made as the program makes them at
// start, for the language files the repository keeps.
#include "tools/language-files/LanguageSources.h"

#include <string>
#include <vector>

// Makes the program's long-lived windows (once), without showing them.
void CreateProgramWindows();

// Every window's texts as the language-file writer finds them, the language
// tools' own windows left out, in name order. The windows whose files carry
// the message tables are there even before the window itself is: with the
// tables' entries. A component of no class the writer knows, not named with
// "_", adds a line to `problems`.
std::vector<TSourceWindow> ProgramWindowTexts(std::vector<std::string>& problems);

// The program's menus: for each menu, the items that are translated and
// the captions of those that are not.
std::vector<TMenuGroup> ProgramMenus();
