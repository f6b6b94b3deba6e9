#pragma once
// Copying label files into the folder of a USB stick or SD card for a
// printer to take them from there.
#include "platform/rtl/Types.h"

#include <string>

// Why files cannot be copied into `folder` (the preference "Default USB / SD
// directory", in the ANSI code page): it is not set, or it is not an
// existing folder. Empty when they can: an empty folder must never make the
// file system's root the target.
WideString CopyFolderProblem(const AnsiString& folder);
// The target of a file in `folder`: the folder and the file's name without
// its own folder (real paths).
std::string CopyTargetPath(const AnsiString& folder, const std::string& file);
// Writes `bytes` as the target's new content: beside it first, then renamed
// over it, so that a failed copy leaves an old file whole. False when it
// cannot be written.
bool WriteCopy(const std::string& target, const std::string& bytes);
