#include "admin/SendFiles.h"

#include "localisation/MessageTexts.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"

#include <filesystem>

WideString CopyFolderProblem(const AnsiString& folder)
{
    if (folder.empty())
        return MessageText(TextNoUsbFolder);
    std::error_code error;
    if (!std::filesystem::is_directory(NativePathFromAnsi(folder), error))
        return MessageText(TextUsbFolderMissing, {AnsiToWide(folder)});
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
