#include "serial/SioBase.h"

const char* const SioLibraryVersion = "Varnimo serial library 1.0";
