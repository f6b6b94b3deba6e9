#include "admin/SendFiles.h"

#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"

#include <filesystem>

WideString CopyFolderProblem(const AnsiString& folder)
{
    if (folder.empty())
        return u"No default USB / SD directory is set; choose one in the preferences before copying files to "
               u"it.";
    std::error_code error;
    if (!std::filesystem::is_directory(NativePathFromAnsi(folder), error))
        return u"The default USB / SD directory \"" + AnsiToWide(folder) +
               u"\" does not exist; insert the card or choose another folder in the preferences.";
    return {};
}

std::string CopyTargetPath(const AnsiString& folder, const std::string& file)
{
    return (std::filesystem::path(NativePathFromAnsi(folder)) / std::filesystem::path(file).filename())
        .string();
}

bool WriteCopy(const std::string& target, const std::string& bytes)
{
    return ReplaceFileContents(target, bytes) != FALSE;
}
