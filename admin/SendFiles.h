#pragma once
// Copying label files into the folder of a USB stick or SD card for a
// printer to take them from there.
#include "platform/rtl/Types.h"

#include <string>

// Why files cannot be copied into `folder` (the preference "Default USB / SD
// directory", in the ANSI code page): it is not set, or it is not an
// existing folder. Empty when they can: an empty folder must never make the
// file system's root the target.
WideString CopyFolderProblem(const WideString& folder);
// The target of a file in `folder`: the folder and the file's name without
// its own folder (real paths).
std::string CopyTargetPath(const WideString& folder, const std::string& file);
// What stands at a target in the folder: nothing, a file or a link (asked
// about, then replaced by a file of its own: a link's target is never
// written), or something else, a folder or a device, that is never replaced.
enum class CopyTarget { Free, Replaceable, NotAFile };
CopyTarget CopyTargetKind(const std::string& target);
// Writes `bytes` as the target's new file: beside it first, then renamed
// over the name, so that a failed copy leaves an old file whole and a link
// at the name is replaced, not followed. False when it cannot be written.
bool WriteCopy(const std::string& target, const std::string& bytes);
