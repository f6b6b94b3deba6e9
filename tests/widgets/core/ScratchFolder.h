#pragma once
// A folder of its own below the program's data folder for one test: empty
// at the start, gone at the end.
#include "platform/os/Folders.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& Name) : Path(std::filesystem::path(ProgramDataDir()) / Name)
    {
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    void Write(const std::filesystem::path& Name, const std::string& Bytes) const
    {
        std::ofstream(Path / Name, std::ios::binary) << Bytes;
    }
    std::string Read(const std::filesystem::path& Name) const
    {
        std::ifstream in(Path / Name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    const std::filesystem::path Path;
};
