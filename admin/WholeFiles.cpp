/*
 * Reads a regular file whole once its size is within WholeFileLimit. bytes is assigned only after
 * every byte was read, so a failure leaves the caller's buffer as it was.
 */
#include "admin/WholeFiles.h"

#include <filesystem>
#include <fstream>

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > WholeFileLimit)
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string content(size_t(size), '\0');
    if (!in || !in.read(content.data(), std::streamsize(size)) || in.gcount() != std::streamsize(size))
        return false;
    bytes = std::move(content);
    return true;
}
