#pragma once
// Writing a whole file so that it is either the old one or the new one,
// never a mixture: the one way the program replaces a file's contents.
#include "platform/os/WinTypes.h"

#include <cstddef>
#include <string>

// Writes `size` bytes as the new content of the file at `path` (a real path on
// disk, see NativePath): into a new file beside it, flushed to disk, then
// renamed over the old one. A failure at any point leaves the old file as it
// was and no stray file behind. The old file's permissions are kept; new files
// get 0666 less the umask; a symbolic link is followed and its target replaced.
// Temporary files of the same file that a writer killed before it could
// rename them left behind (".name.<pid>.<n>.tmp" of a process that is gone)
// are removed on the way. A file the user made read-only (FileReadOnly) is
// never replaced: FALSE with ERROR_ACCESS_DENIED, as writing to it would
// give. FALSE with the last error set on failure.
BOOL ReplaceFileContents(const std::string& path, const void* data, size_t size);
// The same, the new file with exactly `permissions` (0600 for a file of
// secrets), set before a byte is written.
BOOL ReplaceFileContents(const std::string& path, const void* data, size_t size, unsigned permissions);

// The same for a name in a folder others can write to (a USB stick): the
// name itself gets the new file, a symbolic link there included, and what a
// link points to is never touched. The new file has the user's usual mode
// (0666 less the umask, as a new file), and over an old file no set-id bit
// and no permission the old one did not give. A name that is neither a file nor a link
// (a folder, a device, a pipe) is left as it is: FALSE with
// ERROR_ACCESS_DENIED.
BOOL ReplaceFileName(const std::string& path, const void* data, size_t size);

// Whether the file at `path` (a link followed) is one the user made
// read-only: it exists, and its permissions give this user no right to write
// it (none of its write bits set, for a user whom permissions do not bind).
// Such a file keeps its contents: ReplaceFileContents leaves it, and so must
// anything else that would write a new file in its place.
bool FileReadOnly(const std::string& path);

inline BOOL ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    return ReplaceFileContents(path, bytes.data(), bytes.size());
}
