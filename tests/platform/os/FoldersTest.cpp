/*
 * Checks where the program keeps its data and configuration folders, how a case-blind,
 * backslash-separated name is matched to files that exist, and how shipped default files are
 * copied into a folder. Each test gets a fresh temporary home from the fixture. Environment
 * variables are set, or cleared with nullptr, through ScopedEnv inside the blocks that need them.
 * The install tests read InstallDefaultFiles' result as the number of files it copied: 0 when
 * nothing was needed, -1 when the target folder could not be written.
 */
#include "platform/os/Folders.h"

#include "tests/platform/os/OsTestSupport.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using ostest::ReadFile;
using ostest::ScopedEnv;
using ostest::WriteFile;

namespace {

// Fixture whose Data folder is the temporary home every relative NativePath is resolved against.
class Folders : public ::testing::Test {
protected:
    testsupport::TempHome Temp;
    // Initialised from Temp, so it must stay declared after Temp: members are built in declaration
    // order.
    fs::path Data = Temp.Home();
};

// Neither "fresh" nor "data" exists beforehand, so this also shows the whole missing chain being
// created.
TEST_F(Folders, DataFolderComesFromVarnimoHomeAndIsCreated)
{
    fs::path wanted = Temp.Root / "fresh" / "data";
    ScopedEnv home("VARNIMO_HOME", wanted.c_str());
    EXPECT_EQ(wanted.string(), ProgramDataDir());
    EXPECT_TRUE(fs::is_directory(wanted));
}

// With VARNIMO_HOME cleared, the order is an absolute XDG_DATA_HOME plus "varnimo", then
// HOME/.local/share/varnimo.
TEST_F(Folders, DataFolderFallsBackToXdgThenHome)
{
    ScopedEnv noHome("VARNIMO_HOME", nullptr);
    ScopedEnv home("HOME", (Temp.Root / "user").c_str());
    {
        ScopedEnv xdg("XDG_DATA_HOME", (Temp.Root / "xdg-data").c_str());
        EXPECT_EQ((Temp.Root / "xdg-data" / "varnimo").string(), ProgramDataDir());
    }
    {
        // A relative XDG folder does not count.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        // "relative/data" is ignored, so the HOME fallback applies as if the variable were unset.
        EXPECT_EQ((Temp.Root / "user/.local/share/varnimo").string(), ProgramDataDir());
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    // The fallback folder must also be created, not only named.
    EXPECT_EQ((Temp.Root / "user/.local/share/varnimo").string(), ProgramDataDir());
    EXPECT_TRUE(fs::is_directory(Temp.Root / "user/.local/share/varnimo"));
}

// The fixture's home already leads to Temp.Config(). After that, HOME alone with XDG_CONFIG_HOME
// cleared gives HOME/.config/varnimo.
TEST_F(Folders, WindowsFolderIsTheConfigurationFolder)
{
    EXPECT_EQ(Temp.Config().string(), WindowsDir());
    ScopedEnv home("HOME", (Temp.Root / "user").c_str());
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ((Temp.Root / "user/.config/varnimo").string(), WindowsDir());
    EXPECT_TRUE(fs::is_directory(Temp.Root / "user/.config/varnimo"));
}

// Each component that exists on disk takes its on-disk spelling. From the first missing one on,
// the given spelling is kept. For example, "NewFolder\\Language\\New.ini" keeps "Language" as
// given, because it is looked up under the missing NewFolder, not beside Data's own Language.
// Repeated separators collapse, "." stays, a trailing separator stays, and "" gives Data itself.
TEST_F(Folders, NativePathMatchesExistingComponentsIgnoringCase)
{
    WriteFile(Data / "Language" / "Language.ini", "x");
    WriteFile(Data / "language2" / "FormMain.INI", "x");
    WriteFile(Data / "Port.ini", "x");
    fs::create_directories(Data / "internal fonts");
    struct Row {
        const char* Given;
        fs::path Expected;
    } rows[] = {
        {"language\\language.ini", Data / "Language/Language.ini"},
        {"LANGUAGE/Language.INI", Data / "Language/Language.ini"},
        {"Language\\Missing.ini", Data / "Language/Missing.ini"},
        {"language2\\formmain.ini", Data / "language2/FormMain.INI"},
        {"port.INI", Data / "Port.ini"},
        {"NewFolder\\Language\\New.ini", Data / "NewFolder/Language/New.ini"},
        {"Internal Fonts\\", Data / "internal fonts/"},
        {"language\\\\\\language.ini", Data / "Language/Language.ini"},
        {"language/./language.ini", Data / "Language/./Language.ini"},
        {"", Data},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.Expected.string(), NativePath(row.Given)) << row.Given;
}

TEST_F(Folders, NativePathOfAnAbsolutePath)
{
    WriteFile(Temp.Root / "Abs" / "File.Txt", "x");
    // A folder that exists is matched ignoring case even when the path is absolute.
    EXPECT_EQ((Temp.Root / "Abs/File.Txt").string(), NativePath((Temp.Root / "abs" / "FILE.txt").string()));
    // A leading backslash becomes the root. With no such folder, every component keeps its case.
    EXPECT_EQ("/no-such-root-folder/Keep/Case", NativePath("\\no-such-root-folder\\Keep\\Case"));
}

// Two files that differ only in case: an exact match is taken first. "SAME.ini" matches neither
// exactly, so the one first in byte order wins; 'S' sorts before 's'.
TEST_F(Folders, ExactMatchWinsOverOtherCases)
{
    WriteFile(Data / "Same.ini", "upper");
    WriteFile(Data / "same.ini", "lower");
    EXPECT_EQ((Data / "same.ini").string(), NativePath("same.ini"));
    EXPECT_EQ((Data / "Same.ini").string(), NativePath("Same.ini"));
    // Neither matches exactly: the first in name order.
    EXPECT_EQ((Data / "Same.ini").string(), NativePath("SAME.ini"));
}

// The same folder and file names, given in the ANSI code page and in UTF-16, are converted first.
// They are then matched against the UTF-8 names on disk ignoring case, non-ASCII letters included.
TEST_F(Folders, NativePathFromOtherEncodings)
{
    WriteFile(Data / "Caf\xC3\xA9" / "Men\xC3\xBC.ini", "x");
    EXPECT_EQ((Data / "Caf\xC3\xA9/Men\xC3\xBC.ini").string(), NativePathFromAnsi("CAF\xC9\\MEN\xDC.INI"));
    EXPECT_EQ((Data / "Caf\xC3\xA9/Men\xC3\xBC.ini").string(),
              NativePathFromWide(u"caf\u00E9\\men\u00FC.ini"));
}

// The target already holds PRINTERS.INI, which counts as the shipped Printers.ini ignoring case.
// So only the two files under Language and knowledge are copied, and no second spelling of the
// printers file appears.
TEST_F(Folders, DefaultsAreCopiedWithoutOverwriting)
{
    fs::path target = Temp.Root / "install";
    WriteFile(target / "PRINTERS.INI", "mine");
    EXPECT_EQ(2, InstallDefaultFiles(":/test-defaults", target.string()));
    EXPECT_EQ("mine", ReadFile(target / "PRINTERS.INI"));
    EXPECT_FALSE(fs::exists(target / "Printers.ini"));
    EXPECT_EQ("[Language]\r\nENGLISH=TRUE\r\n", ReadFile(target / "Language/Language.ini"));
    EXPECT_EQ("[Item0001]\r\nTitle=Ribbon\r\n", ReadFile(target / "knowledge/knowledge.ini"));
    // Copies can be changed later, unlike the read-only resources.
    auto permissions = fs::status(target / "knowledge/knowledge.ini").permissions();
    EXPECT_NE(fs::perms::none, permissions & fs::perms::owner_write);

    fs::remove(target / "knowledge/knowledge.ini");
    // With one copy removed, exactly that file comes back. A trailing slash on the source gives
    // the same result.
    EXPECT_EQ(1, InstallDefaultFiles(":/test-defaults/", target.string()));
    // Everything is present and unchanged, so nothing is copied.
    EXPECT_EQ(0, InstallDefaultFiles(":/test-defaults", target.string()));
}

// A newer program's defaults reach the copies nobody changed; a copy the user
// changed, or one made before copies were recorded, stays as it is.
TEST_F(Folders, NewerDefaultsReplaceOnlyUnchangedCopies)
{
    fs::path shipped = Temp.Root / "shipped";
    fs::path target = Temp.Root / "data";
    WriteFile(shipped / "language/FormMain.ini", "old texts");
    WriteFile(shipped / "Printers.ini", "old printers");
    WriteFile(shipped / "Network.ini", "old network");
    WriteFile(target / "Network.ini", "made before the record");
    EXPECT_EQ(2, InstallDefaultFiles(shipped.string(), target.string()));

    WriteFile(target / "Printers.ini", "changed by the user");
    WriteFile(shipped / "language/FormMain.ini", "new texts");
    WriteFile(shipped / "Printers.ini", "new printers");
    WriteFile(shipped / "Network.ini", "new network");
    // Only FormMain.ini is replaced (1). Printers.ini differs from what was copied, and
    // Network.ini was never recorded as a copy.
    EXPECT_EQ(1, InstallDefaultFiles(shipped.string(), target.string()));
    EXPECT_EQ("new texts", ReadFile(target / "language/FormMain.ini"));
    EXPECT_EQ("changed by the user", ReadFile(target / "Printers.ini"));
    EXPECT_EQ("made before the record", ReadFile(target / "Network.ini"));

    // Once the user's copy equals what ships, it follows later programs again.
    WriteFile(target / "Printers.ini", "new printers");
    // The user's Printers.ini now equals the shipped one, so there is nothing to copy.
    EXPECT_EQ(0, InstallDefaultFiles(shipped.string(), target.string()));
    WriteFile(shipped / "Printers.ini", "newer printers");
    // With the copy back in step, the next shipped change replaces it again.
    EXPECT_EQ(1, InstallDefaultFiles(shipped.string(), target.string()));
    EXPECT_EQ("newer printers", ReadFile(target / "Printers.ini"));
}

// An install that found nothing to do notes so, and the next one reads no
// file again while nothing changed; a copy removed, a shipped file changed or
// a damaged note still lead to a full install.
TEST_F(Folders, AnInstallWithNothingToDoIsNotedAndChangesStillSeen)
{
    fs::path shipped = Temp.Root / "shipped";
    fs::path target = Temp.Root / "data";
    WriteFile(shipped / "Printers.ini", "printers");
    WriteFile(shipped / "language/FormMain.ini", "texts");
    EXPECT_EQ(2, InstallDefaultFiles(shipped.string(), target.string()));
    ASSERT_TRUE(fs::exists(target / ".installed-defaults-check"));
    EXPECT_EQ(0, InstallDefaultFiles(shipped.string(), target.string()));

    fs::remove(target / "Printers.ini");
    // A removed copy is noticed despite the note.
    EXPECT_EQ(1, InstallDefaultFiles(shipped.string(), target.string()));
    WriteFile(shipped / "language/FormMain.ini", "newer texts");
    // A changed shipped file is noticed too and replaces the untouched copy.
    EXPECT_EQ(1, InstallDefaultFiles(shipped.string(), target.string()));
    EXPECT_EQ("newer texts", ReadFile(target / "language/FormMain.ini"));
    WriteFile(target / ".installed-defaults-check", "damaged");
    fs::remove(target / "Printers.ini");
    // A note that cannot be read as valid still leads to a full install, which restores the
    // removed copy.
    EXPECT_EQ(1, InstallDefaultFiles(shipped.string(), target.string()));
    EXPECT_EQ("printers", ReadFile(target / "Printers.ini"));
}

TEST_F(Folders, NoDefaultsCopyNothing)
{
    // A source folder that does not exist copies nothing and leaves no file in the target.
    EXPECT_EQ(0, InstallDefaultFiles(":/no-such-defaults", (Temp.Root / "empty").string()));
    EXPECT_FALSE(fs::exists(Temp.Root / "empty" / "Printers.ini"));
}

TEST_F(Folders, DefaultsThatCannotBeWrittenAreReported)
{
    WriteFile(Temp.Root / "blocked", "a file where the folder should be");
    // A plain file stands where the target folder must go, so the install reports -1 instead of a
    // count.
    EXPECT_EQ(-1, InstallDefaultFiles(":/test-defaults", (Temp.Root / "blocked").string()));
}

} // namespace
