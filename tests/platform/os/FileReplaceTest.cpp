#include "platform/os/FileReplace.h"

#include "platform/os/LastError.h"
#include "platform/os/ProfileStrings.h"
#include "tests/platform/os/OsTestSupport.h"
#include "tests/support/NoFileAccessOverride.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;
using ostest::ReadFile;
using ostest::WriteFile;

namespace {

// The process's umask, for as long as it lives.
struct TUmask {
    explicit TUmask(mode_t mask) : Saved(umask(mask)) {}
    ~TUmask() { umask(Saved); }
    TUmask(const TUmask&) = delete;
    TUmask& operator=(const TUmask&) = delete;
    const mode_t Saved;
};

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

// A file the user made read-only keeps its bytes and its mode, whether the
// program runs as a user whom the permissions bind or as one they do not
// (root): every write that would put a new file in its place says access is
// denied, the profile calls' too. A file its owner may write, even one only
// they may, is replaced as before.
TEST(FileReplace, AFileTheUserMadeReadOnlyIsNeverReplaced)
{
    testsupport::TempHome temp;
    const struct {
        const char* Name;
        unsigned Mode;
        bool ReadOnly;
    } cases[] = {
        {"ReadOnlyToAll", 0444, true},  {"ReadOnlyToOwner", 0400, true}, {"Executable", 0555, true},
        {"OthersMayWrite", 0466, true}, {"Usual", 0644, false},          {"OwnerOnly", 0600, false},
    };
    for (const bool bound : {false, true}) {
        for (const auto& c : cases) {
            const std::string name = std::string(c.Name) + (bound ? "Bound" : "");
            SCOPED_TRACE(name);
            const fs::path path = temp.Root / (name + ".ini");
            WriteFile(path, "[Slot1]\r\nName=Line 1\r\n");
            ASSERT_EQ(chmod(path.c_str(), mode_t(c.Mode)), 0);
            std::optional<testsupport::NoFileAccessOverride> asAUser;
            if (bound)
                asAUser.emplace();
            EXPECT_EQ(FileReadOnly(path.string()), c.ReadOnly);
            SetLastError(ERROR_SUCCESS);
            EXPECT_EQ(ReplaceFileContents(path.string(), "new") != FALSE, !c.ReadOnly);
            const bool profileWritten =
                WritePrivateProfileStringA("Slot1", "Name", "Line 2", path.string().c_str()) != FALSE;
            EXPECT_EQ(profileWritten, !c.ReadOnly);
            if (c.ReadOnly) {
                EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
                EXPECT_EQ(ReadFile(path), "[Slot1]\r\nName=Line 1\r\n");
            } else {
                EXPECT_EQ(ReadFile(path), "new\r\n[Slot1]\r\nName=Line 2\r\n");
            }
            EXPECT_EQ(ModeOf(path), c.Mode);
            asAUser.reset();
            fs::remove(path);
        }
    }
    // A missing file, or a folder, is no read-only file.
    EXPECT_FALSE(FileReadOnly((temp.Root / "missing").string()));
    EXPECT_FALSE(FileReadOnly(temp.Root.string()));
    // A link to a read-only file leads to it.
    const fs::path target = temp.Root / "target.ini", link = temp.Root / "link.ini";
    WriteFile(target, "kept");
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    fs::create_symlink(target, link);
    EXPECT_TRUE(FileReadOnly(link.string()));
    EXPECT_FALSE(ReplaceFileContents(link.string(), "new"));
    EXPECT_EQ(ReadFile(target), "kept");
}

// A name in a folder others can write to: whatever mode a file planted there
// had, the new one has the user's usual mode (0666 less the umask), never a
// set-id bit, and no permission the old one did not give.
TEST(FileReplace, ANameOthersCouldPlantGetsTheUsualMode)
{
    testsupport::TempHome temp;
    TUmask usual(022);
    const struct {
        const char* Name;
        int OldMode; // -1: no old file
        unsigned Mode;
    } cases[] = {
        {"NewFile", -1, 0644},
        {"SetIdAndOpenToAll", 06777, 0644},
        {"OpenToAll", 0666, 0644},
        {"Usual", 0644, 0644},
        {"Private", 0600, 0600},
        {"ReadOnlyToOthers", 0604, 0604},
        {"StickyAndExecutable", 01755, 0644},
    };
    for (const auto& c : cases) {
        const fs::path path = temp.Root / c.Name;
        if (c.OldMode >= 0) {
            WriteFile(path, "planted");
            ASSERT_EQ(chmod(path.c_str(), mode_t(c.OldMode)), 0) << c.Name;
            ASSERT_EQ(ModeOf(path), unsigned(c.OldMode)) << c.Name;
        }
        const std::string bytes = std::string("copy of ") + c.Name;
        EXPECT_TRUE(ReplaceFileName(path.string(), bytes.data(), bytes.size())) << c.Name;
        EXPECT_EQ(ReadFile(path), bytes) << c.Name;
        EXPECT_EQ(ModeOf(path), c.Mode) << c.Name << std::oct << " is " << ModeOf(path);
    }
    // Under another umask the usual mode follows it.
    TUmask stricter(077);
    const fs::path path = temp.Root / "OpenToAll";
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    EXPECT_TRUE(ReplaceFileName(path.string(), "x", 1));
    EXPECT_EQ(ModeOf(path), 0600u);
}

} // namespace
