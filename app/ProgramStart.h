#pragma once
// What the program does before its message loop runs, in one place for the
// program's entry and whatever measures or drives its start.
#include <future>

// Registers the classes the layouts name beyond the controls: the gauges,
// the Unicode dialogs and standard actions.
void RegisterLayoutClasses();

// Gives the system the program's own version data (name, version), which
// the version calls read back for the program's file.
void DescribeProgram();

// Creates the windows the start needs, the main window first; the others
// are made when first used (see CreateEveryWindow).
void CreateLongLivedWindows();

// Makes every long-lived window of the program not made yet (the start's
// first), in one fixed order: for the tools that visit every window.
void CreateEveryWindow();

// The program's picture on every window, label windows included, and the
// name of its desktop entry ("varnimo.desktop"), by which the desktop shows
// the same picture for it.
void SetProgramIcon();

// Chooses the 8-bit code page of labels, printer commands and INI files,
// before any window is made: the page of the interface language the settings
// file keeps (Polish 1250, Russian 1251, Japanese 932 ...), unless
// VARNIMO_CODEPAGE names one (a value that names none is left aside, with a
// warning that names the page used). Then brings the program's own files
// an earlier version wrote to UTF-8, in the page that version ran in (that
// of the settings' language, VARNIMO_CODEPAGE's, or else the desktop's
// language's). Returns the page in use.
unsigned ChooseCodePageOfSettings();

// The program's locale (numbers, dates, key names, the toolkit's windows)
// from the first window on: English's until the settings name another
// language, whatever the environment's locale is.
void SetStartLocale();

// Characters the code page cannot hold are refused where they are typed.
void InstallCodePageChecks();

// Connects to the desktop's session bus on a thread of its own, beside the
// rest of the start: the toolkit's accessibility bridge asks for the bus
// while the main window is built, and the secret store talks over it. Where
// the connection takes a while (no bus runs, and the bus library first looks
// for a helper that would start one), it no longer holds up the window. A
// bus that would never answer was left aside before
// (LeaveSilentSessionBusAside), so the connection ends either way. Wait for
// the result before the application object goes.
std::future<void> ConnectSessionBusAhead();
