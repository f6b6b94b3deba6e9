#pragma once
// What the printer tool windows share about their file dialogs: the dialog
// classes their layouts name, and the files a dialog gave back.
#include "platform/rtl/Types.h"

#include <vector>

class TComponent;
class TUniOpenDialog;

// The owner of a window whose layout names the Unicode file dialogs, once
// those classes are known to the layout reader.
TComponent* WithDialogClasses(TComponent* owner);

// The files chosen in an open dialog, in the order it gives them.
std::vector<WideString> ChosenFiles(TUniOpenDialog* dialog);
