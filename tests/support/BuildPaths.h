#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// Where the sources and the programs the tests start lie. Only BuildPaths.cpp
// is compiled with these folders, so that no other unit's compile line names
// one and a clone in another folder reuses the compiler cache.

// The repository's root, for fixtures kept beside the tests.
std::filesystem::path SourceDir();

// The path of a file below the repository's root.
std::string SourcePath(const std::string& relative);

// The printer simulator built beside the tests.
std::string PrinterSimProgram();

} // namespace testsupport
