#include "platform/gui/controls/GuiTypes.h"

#include "moc_GuiTypes.cpp"
