/*
 * File helpers shared by these tests: a whole-file binary read, a binary write that creates
 * missing parent folders and truncates what was there, and builders of UTF-16 file bytes that
 * begin with their byte-order mark.
 */
#pragma once
// Small helpers shared by the tests of this folder.
#include "tests/support/ScopedEnv.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ostest {

using testsupport::ScopedEnv;

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes of a UTF-16 file: byte-order mark and text.
inline std::string Utf16LE(const std::u16string& text)
{
    // Each UTF-16 unit goes low byte first, so u"A" gives FF FE 41 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes;
}

inline std::string Utf16BE(const std::u16string& text)
{
    // High byte first, so u"A" gives FE FF 00 41.
    std::string bytes = "\xFE\xFF";
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u >> 8));
        bytes.push_back(static_cast<char>(u & 0xFF));
    }
    return bytes;
}

} // namespace ostest
