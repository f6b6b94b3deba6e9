/*
 * Checks SioMisc's free helpers one case at a time: splitting paths and adding backslashes,
 * forcing and defaulting extensions, parsing and formatting numbers, copying substrings, setting
 * and clearing bit flags, inverting buffers, offsetting pointers and testing whether a file
 * exists. Table-driven cases call each function through a pointer and name the argument whenever a
 * result differs.
 */
#include "serial/SioMisc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempHome.h"

namespace {

TEST(SioMisc, PathRoutines)
{
    struct Case {
        // A function pointer lets one table mix all the path helpers, since each of them takes and
        // returns a string.
        std::string (*function)(const std::string&);
        std::string argument, result;
    } cases[] = {
        {JustPathnameZ, "C:\\dir\\file", "C:\\dir"},
        {JustPathnameZ, "C:\\file", "C:\\"},
        {JustPathnameZ, "C:file", "C:"},
        {JustPathnameZ, "file", ""},
        {JustPathnameZ, "\\file", "\\"},
        {JustPathnameZ, "/home/user/label.vnl", "/home/user"},
        {JustPathnameZ, "/label.vnl", "/"},
        {JustPathnameZ, std::string("C:\\a\\b\0\\c", 9), "C:\\a"},
        {JustFilenameZ, "C:\\dir\\file.txt", "file.txt"},
        {JustFilenameZ, "/home/user/label.vnl", "label.vnl"},
        {JustFilenameZ, "C:name", "name"},
        {JustFilenameZ, "name", "name"},
        {JustExtensionZ, "label.vnl", "vnl"},
        {JustExtensionZ, "page.html", "htm"},
        {JustExtensionZ, "dir.d/name", ""},
        {JustExtensionZ, "name", ""},
        {JustName, "C:\\dir\\archive.tar.gz", "archive"},
        {JustName, "/home/a.b/file", "file"},
        {AddBackSlashZ, "C:\\dir", "C:\\dir\\"},
        {AddBackSlashZ, "C:", "C:"},
        {AddBackSlashZ, "C:\\dir\\", "C:\\dir\\"},
        {AddBackSlashZ, "/home/", "/home/"},
        {AddBackSlashZ, "", ""},
        {AddBackSlash, "\"C:\\dir\"", "\"C:\\dir\\\""},
        {AddBackSlash, "\"C:\\dir\\\"", "\"C:\\dir\\\""},
        {AddBackSlash, "", ""},
        {AddBackSlash, "dir", "dir\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.function(c.argument), c.result) << c.argument;
}

TEST(SioMisc, ExtensionRoutines)
{
    // ForceExtensionZ replaces an existing extension or adds one; DefaultExtensionZ adds one only
    // when there is none, and a dot in a directory name does not count.
    EXPECT_EQ(ForceExtensionZ("C:\\dir\\file.txt", "log"), "C:\\dir\\file.log");
    EXPECT_EQ(ForceExtensionZ("file", "log"), "file.log");
    EXPECT_EQ(ForceExtensionZ("dir.d/file", "log"), "dir.d/file.log");
    EXPECT_EQ(DefaultExtensionZ("file", "trc"), "file.trc");
    EXPECT_EQ(DefaultExtensionZ("file.log", "trc"), "file.log");
    EXPECT_EQ(DefaultExtensionZ("dir.d\\file", "trc"), "dir.d\\file.trc");
}

TEST(SioMisc, NumberRoutines)
{
    EXPECT_EQ(Long2StrZ(-1234), "-1234");
    struct Case {
        std::string text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"42", true, 42},         {"  -17", true, -17},    {"$1F", true, 31},
        {"0x10", true, 16},       {"$FFFFFFFF", true, -1}, {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"12a", false, 0},       {"", false, 0},
        {"--5", false, 0},        {"42 ", false, 0},       {"-", false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = 0;
        EXPECT_EQ(Str2LongZ(c.text, value), c.ok) << c.text;
        // The value is compared only when parsing succeeds.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // StrStCopy counts from zero: start 2, count 3 on "abcdef" gives "cde"; a count past the end
    // is clipped ("ef"), and a start equal to the length gives "".
    EXPECT_EQ(StrStCopy("abcdef", 2, 3), "cde");
    EXPECT_EQ(StrStCopy("abcdef", 4, 30), "ef");
    EXPECT_EQ(StrStCopy("abcdef", 6, 1), "");
}

TEST(SioMisc, FlagsAndBuffers)
{
    uint32_t flags = 0;
    // SetFlag ORs in the whole mask, so 0x12 sets 0x10 and 0x02, and clearing 0x02 leaves 0x10.
    SetFlag(flags, 0x12);
    EXPECT_TRUE(FlagIsSet(flags, 0x02));
    ClearFlag(flags, 0x02);
    EXPECT_EQ(flags, 0x10u);
    uint8_t byteFlags = 0x80;
    SetByteFlag(byteFlags, 0x01);
    ClearByteFlag(byteFlags, 0x80);
    EXPECT_EQ(byteFlags, 0x01);
    EXPECT_FALSE(ByteFlagIsSet(byteFlags, 0x80));
    EXPECT_EQ(MinWord(65535, 3), 3);

    uint8_t bytes[] = {0x00, 0xF0, 0xAA};
    // Only the first two bytes are inverted (0x00 to 0xFF, 0xF0 to 0x0F); the third stays 0xAA.
    NotBuffer(bytes, 2);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x0F);
    EXPECT_EQ(bytes[2], 0xAA);
    // Both offsets count in bytes: +2 and -1 move the pointer by exactly that many bytes.
    EXPECT_EQ(AddWordToPtr(bytes, 2), bytes + 2);
    EXPECT_EQ(GetPtr(bytes + 2, -1), bytes + 1);
}

TEST(SioMisc, ExistFile)
{
    testsupport::TempHome home;
    std::string name = (home.Home() / "present.txt").string();
    EXPECT_FALSE(ExistFileZ(name));
    std::ofstream(name) << "x";
    EXPECT_TRUE(ExistFileZ(name));
    // A directory is not reported as an existing file.
    EXPECT_FALSE(ExistFileZ(home.Home().string()));
}

} // namespace
