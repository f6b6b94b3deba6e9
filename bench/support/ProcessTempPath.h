#pragma once
// A file or folder in the temporary folder named for this process and
// removed, with all it holds, when the run ends: two benchmark runs side by
// side never write each other's files.
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace benchsupport {

class TProcessTempPath {
public:
    // `stem` names the benchmark's file; `extension` (with its dot) may follow.
    explicit TProcessTempPath(const std::string& stem, const std::string& extension = "")
        : Path_(std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + extension))
    {
    }
    ~TProcessTempPath()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path_, ignored);
    }
    TProcessTempPath(const TProcessTempPath&) = delete;
    TProcessTempPath& operator=(const TProcessTempPath&) = delete;

    const std::filesystem::path& Path() const { return Path_; }

private:
    const std::filesystem::path Path_;
};

} // namespace benchsupport
