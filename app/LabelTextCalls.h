#pragma once
// The label writer and the label script reader as the document commands use
// them: Save and Save as write the active label to its file, Copy writes the
// selected objects as label text, Open and Paste read label text into the
// active label. Every call of the documents goes through these four, so the
// writer and reader are joined to the editor in this one place.
#include "platform/rtl/Types.h"

#include <cstddef>
#include <string>

class TComponent;

// False while the label writer and reader are not part of the program.
bool LabelTextAvailable();
// Writes the active label to a label file; false (the user told why) when
// nothing was written.
bool WriteActiveLabel(TComponent* owner, const WideString& fileName);
// The current object and the multiple selection of the active label as
// label text; empty when there is nothing to copy.
std::string CopyActiveLabelObjects(TComponent* owner);
// Reads label text into the active label; mode 0 for a file, 1 for a paste
// (the objects added join the multiple selection). False when graphics were
// left out because the label's pictures would have taken more memory than
// they may (MaxLabelPictureBytes).
bool ReadLabelText(const char* text, size_t length, int mode);
