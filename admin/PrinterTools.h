#pragma once
// The printer tool windows behind the main window's commands: post-view,
// font management, the user manager, sending files and multi-labels. Each is
// made when its command first shows it and is then kept; it shows modally,
// and the active label is repainted once the window has gone.
#include "widgets/controls/CloseOnEscape.h"

class TComponent;

// Creates the five windows (those not made yet) with `owner`.
void CreatePrinterToolWindows(TComponent* owner);

// "Postview" (button and menu, F6).
void ShowPostview();
// "Font Management" (menu).
void ShowFontManagement();
// "User Manager" (button and menu).
void ShowUserManager();
// "Send Files" (button).
void ShowSendFiles();
// "Multi Label" (File menu).
void ShowMultiLabel();
