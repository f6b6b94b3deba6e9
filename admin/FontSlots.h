#pragma once
// The slot boxes of a printer's eight font slots, shared by font management
// and the text field editor's internal fonts: each lists the computer's
// fonts and the entry "-" (no font), and takes a font name the printer or a
// file gives.
#include "platform/rtl/Types.h"

class TComboBox;

// Fills a sorted slot box with the computer's fonts and "-", which sorts
// first, and selects the first entry.
void FillSlotFontBox(TComboBox* box);

// Selects the entry other than the first that equals `name` without regard
// to case, and returns true. Otherwise selects the first entry ("-"), says so
// for a name longer than two characters when `report` (the name, " : ",
// "Font not found on system. Position", " " and `slotNumber`), and returns
// false.
bool SelectSlotFont(const AnsiString& name, TComboBox* box, int slotNumber, bool report = true);
