#include "platform/gui/GuiTypes.h"

#include "moc_GuiTypes.cpp"
