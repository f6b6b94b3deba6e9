#include "link/PrinterSelection.h"

AnsiString CurrentFavourite;
int PrinterModelClass = 0;
