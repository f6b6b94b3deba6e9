#pragma once
// The text of one of the program's own settings or list files, which it
// writes in UTF-8 with a byte-order mark, for a test to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

// The file's text without its byte-order mark; a file that does not begin
// with the UTF-8 byte-order mark fails the test.
inline std::string OwnFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF") << path << " is not UTF-8 with its byte-order mark";
    return bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
}

} // namespace testsupport
