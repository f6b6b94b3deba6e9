#include "platform/os/FileReplace.h"

#include "tests/platform/os/OsTestSupport.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using ostest::ReadFile;
using ostest::WriteFile;

namespace {

unsigned ModeOf(const fs::path& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0xFFFFu;
}

TEST(FileReplace, NewContentWithKeptOrFixedPermissions)
{
    testsupport::TempHome temp;
    const mode_t mask = umask(022);
    const struct {
        const char* Name;
        int OldMode;     // -1: no old file
        int Permissions; // -1: the call without permissions
        unsigned Mode;
    } cases[] = {
        {"NewFile", -1, -1, 0644},
        {"KeepsTheOldMode", 0640, -1, 0640},
        {"NewPrivateFile", -1, 0600, 0600},
        {"OldFileMadePrivate", 0644, 0600, 0600},
    };
    for (const auto& c : cases) {
        const fs::path path = temp.Root / c.Name;
        if (c.OldMode >= 0) {
            WriteFile(path, "old");
            fs::permissions(path, fs::perms(c.OldMode));
        }
        const std::string bytes = std::string("new ") + c.Name;
        const BOOL written = c.Permissions < 0 ? ReplaceFileContents(path.string(), bytes)
                                               : ReplaceFileContents(path.string(), bytes.data(),
                                                                     bytes.size(), unsigned(c.Permissions));
        EXPECT_TRUE(written) << c.Name;
        EXPECT_EQ(ReadFile(path), bytes) << c.Name;
        EXPECT_EQ(ModeOf(path), c.Mode) << c.Name;
    }
    umask(mask);
    // A folder that is not there: nothing is written, nothing is left.
    EXPECT_FALSE(ReplaceFileContents((temp.Root / "none" / "f").string(), "x", 1, 0600));
    EXPECT_FALSE(fs::exists(temp.Root / "none"));
}

} // namespace
