/*
 * Registers the Unicode dialog classes before a window's layout is read, and collects the files an
 * open dialog returns.
 */
#include "admin/FileDialogs.h"

#include "widgets/dialogs/UniOpenDialog.h"
#include "widgets/dialogs/UniStdActns.h"

TComponent* WithDialogClasses(TComponent* owner)
{
    RegisterUniDialogs();
    return owner;
}

std::vector<WideString> ChosenFiles(TUniOpenDialog* dialog)
{
    std::vector<WideString> files;
    TUniStrings* chosen = dialog->GetFiles();
    for (int i = 0; i < chosen->GetCount(); ++i)
        files.push_back(chosen->Get(i));
    // A dialog that lists no files falls back to its single file name, if it has one.
    if (files.empty() && !dialog->GetFileName().empty())
        files.push_back(dialog->GetFileName());
    return files;
}
