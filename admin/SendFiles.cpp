/*
 * Checks the USB or SD folder and builds each file's target path inside it. It also tells what
 * already stands at that path and writes the copy through a replacing write. A caller first checks
 * the folder, then each target's kind, and only then calls WriteCopy.
 */
#include "admin/SendFiles.h"

#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/os/FileReplace.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"

#include <filesystem>

WideString CopyFolderProblem(const WideString& folder)
{
    if (folder.empty())
        return MessageText(TextNoUsbFolder);
    std::error_code error;
    // A status error such as a denied permission leaves is_directory false, so the folder is
    // reported as missing.
    if (!std::filesystem::is_directory(NativePathFromWide(folder), error))
        return MessageText(TextUsbFolderMissing, {folder});
    return {};
}

std::string CopyTargetPath(const WideString& folder, const std::string& file)
{
    return (std::filesystem::path(NativePathFromWide(folder)) / std::filesystem::path(file).filename())
        .string();
}

CopyTarget CopyTargetKind(const std::string& target)
{
    std::error_code error;
    // symlink_status does not follow a link, so a link, even one to a folder, counts as
    // Replaceable. A status error other than not-found gives no type at all and so counts as
    // NotAFile.
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return CopyTarget::Free;
    if (status.type() == std::filesystem::file_type::regular ||
        status.type() == std::filesystem::file_type::symlink)
        return CopyTarget::Replaceable;
    return CopyTarget::NotAFile;
}

bool WriteCopy(const std::string& target, const std::string& bytes)
{
    return ReplaceFileName(target, bytes.data(), bytes.size()) != FALSE;
}
