#pragma once
// The hooks through which the folders below forms/ reach the application,
// its screen and its forms.

// ApplicationHooks (controls/ApplicationHooks.h): the application installs
// them when it is made, even while the program's globals are being made.
void InstallApplicationHooks();
// Those and the hooks of the tool bar's floating window and of an MDI frame's
// window menu; every form makes sure they are in place.
void InstallFormHooks();
