/*
 * Holds the installed dialogs; SetObjectDialogs replaces them, and null uninstalls them.
 */
#include "label/ObjectDialogs.h"

namespace {

TObjectDialogs* Installed = nullptr;

} // namespace

TObjectDialogs* ObjectDialogs()
{
    return Installed;
}

void SetObjectDialogs(TObjectDialogs* dialogs)
{
    Installed = dialogs;
}
