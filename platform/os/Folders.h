#pragma once
// The program's folders and the translation of program paths to real paths.
//
// Paths here are in the file system's encoding (UTF-8). A path in the ANSI
// code page goes through NativePathFromAnsi.
#include <string>

// "Next to the program": the data folder that holds the program's data files
// (print.out, Port.ini, language\, knowledge\ ...). $VARNIMO_HOME when set,
// else $XDG_DATA_HOME/varnimo, else ~/.local/share/varnimo. It is created when
// first asked for, and the first time in a run it is filled from the installed
// defaults (see InstallDefaultFiles). No trailing "/".
std::string ProgramDataDir();

// "The Windows directory", where Varnimo.INI and the other profile files given
// by bare name live: $XDG_CONFIG_HOME/varnimo, else ~/.config/varnimo. Created
// when first asked for. No trailing "/".
std::string WindowsDir();

// Turns a program path into the real path on disk.
//  - "\" and "/" both separate folders; repeated separators count as one, and a
//    trailing one is kept.
//  - A relative path is relative to ProgramDataDir(), not to the current
//    folder: the program writes "language\FormMain.ini" meaning the folder
//    beside the program.
//  - Each component that exists is matched case-insensitively (an exact match
//    wins, then the first in name order); from the first component that does
//    not exist on, the given case is kept, so new files get the case the
//    program gives them.
std::string NativePath(const std::string& path);

// The same for a path in the ANSI code page.
std::string NativePathFromAnsi(const std::string& ansiPath);

// The same for a UTF-16 path.
std::string NativePathFromWide(const std::u16string& widePath);

// Copies every file below the resource folder (":/defaults" holds the
// installed defaults) into the target folder, keeping the folder structure,
// file by file. A file that exists (matched case-insensitively) is
// overwritten only when it is still the copy an earlier install wrote and the
// resource has changed since, so a newer program's files (its language files)
// reach the data folder while a file the user changed stays as it is; the
// target folder's ".installed-defaults" records what was written. Each file
// is written whole or not at all. Returns the number of files copied, or -1
// when one could not be written (the others are still copied; the last error
// tells why). A missing or empty resource folder copies nothing.
int InstallDefaultFiles(const std::string& resourceFolder, const std::string& targetFolder);
