#pragma once
// The current printer, as the main window's printer selection leaves it, and
// the texts of a favourite's connection.
#include "link/LinkInterfaces.h"
#include "platform/rtl/Types.h"

#include <vector>

// The name of the selected favourite; empty when none is selected. A
// favourite's name is the program's own and never goes to a printer, so it
// keeps any letters, whatever the code page.
extern WideString CurrentFavourite;
// That name as a status line, a caption or a box shows it (ShownText): a
// favourite's name is whatever its file holds.
WideString CurrentFavouriteShownName();
// The model class of the selected printer, 0..3: it decides the framing of
// the printer link and which printer functions the windows offer.
extern int PrinterModelClass;

// A favourite's address stands for a serial port when it begins "COM".
bool IsSerialAddress(const AnsiString& address);
// The port number a serial address gives: the number in its 4th and 5th
// characters ("COM3" gives 3); 0 when there is none.
int ComPortNumberOfAddress(const AnsiString& address);
// The fields of a serial favourite's settings, split at "," with blanks
// dropped: "57600, N, 8, 1" gives 57600 N 8 1.
std::vector<AnsiString> SplitLinkSettings(const AnsiString& settings);

// The connection as the main window's status bar shows it: "COM 1:9600,N,8,1"
// for a serial link, "IP 10.0.0.5 :1024" for a network link.
AnsiString ConnectionText(const TCommunicationsControls& controls);
