#pragma once
// Reading a file whole for sending or joining: label files, font files,
// print files. Paths are real paths on disk.
#include <string>

// Label files are read whole up to this size; fonts are far smaller.
inline constexpr size_t WholeFileLimit = size_t(256) << 20;

// The bytes of a regular file of at most WholeFileLimit bytes; false when it
// does not exist, cannot be read or is larger.
bool ReadWholeFile(const std::string& path, std::string& bytes);
