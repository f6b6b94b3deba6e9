#pragma once
// The current printer, as the main window's printer selection leaves it.
#include "platform/rtl/Types.h"

// The name of the selected favourite; empty when none is selected.
extern AnsiString CurrentFavourite;
// The model class of the selected printer, 0..3: it decides the framing of
// the printer link and which printer functions the windows offer.
extern int PrinterModelClass;
