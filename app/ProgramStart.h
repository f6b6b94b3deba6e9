#pragma once
// What the program does before its message loop runs, in one place for the
// program's entry and whatever measures or drives its start.

// Registers the classes the layouts name beyond the controls: the gauges,
// the Unicode dialogs and standard actions.
void RegisterLayoutClasses();

// Gives the system the program's own version data (name, version), which
// the version calls read back for the program's file.
void DescribeProgram();

// Creates the long-lived windows in their order; the first is the main
// window.
void CreateLongLivedWindows();

// The program's picture on every window, label windows included, and the
// name of its desktop entry ("varnimo.desktop"), by which the desktop shows
// the same picture for it.
void SetProgramIcon();
