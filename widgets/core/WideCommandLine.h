#pragma once
// The program's command line as UTF-16, and its parameters read the way the
// runtime reads a Windows command line.
#include "platform/rtl/Types.h"

// The command line: the process's arguments (from the system), each written
// in double quotes when it holds a blank or is empty. A double quote inside
// an argument cannot be written on such a line and is left out.
WideString GetCommandLineW();
// For tests: the command line from now on (an empty text goes back to the
// process's own).
void SetCommandLineForTesting(const WideString& CommandLine);

// The number of parameters after the program name (up to the first empty one).
int WideParamCount();
// Parameter Index: 0 is the program's full file name, beyond the last one
// (or below 0) the empty text. A parameter ends at a blank or control
// character; double quotes take blanks in and are dropped.
WideString WideParamStr(int Index);
// The same for a given command line (Index 0 is then its first token).
WideString WideParamStrOf(const WideString& CommandLine, int Index);
int WideParamCountOf(const WideString& CommandLine);
