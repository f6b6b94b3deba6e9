// Where the program looks for its modules, and what it says when one is not there.
#include "platform/os/ProgramModules.h"

#include "tests/platform/os/OsTestSupport.h"
#include "tests/support/ForeignModule.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProgramModules, AModuleIsLookedForBesideTheProgramThenWhereAnInstallationPutsIt)
{
    // An installed program never loads the module of a build that once lay
    // elsewhere; a program inside the build finds the build's own last.
    const std::string module = "libvarnimo_example.so";
    const std::string installed = "/opt/varnimo/bin/";
    EXPECT_EQ(
        ProgramModuleFiles(installed, module),
        (std::vector<std::string>{installed + module, installed + InstalledModuleFolder + "/" + module}));
    const std::string inside = std::string(BuiltModuleFolder) + "/tests/platform/os/";
    EXPECT_EQ(ProgramModuleFiles(inside, module),
              (std::vector<std::string>{inside + module, inside + InstalledModuleFolder + "/" + module,
                                        std::string(BuiltModuleFolder) + "/" + module}));
    EXPECT_TRUE(ProgramModuleFiles("", module).empty());
}

TEST(ProgramModules, AModuleThatIsNowhereSaysSoEveryTime)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string failure;
        EXPECT_EQ(ProgramModuleSymbol("libvarnimo_nowhere.so", "VarnimoNothing", failure), nullptr);
        EXPECT_NE(failure.find("libvarnimo_nowhere.so"), std::string::npos) << failure;
    }
}

// A module that is there and does not load says why, whatever place it was
// found at and whatever places before it have none: never the first place
// looked in when that one holds nothing.
TEST(ProgramModules, AModuleThatIsThereButDoesNotLoadSaysItsOwnReason)
{
    testsupport::TempHome home;
    const std::filesystem::path folder = home.Root / "modules";
    const std::string missing = (folder / "beside" / "libvarnimo_example.so").string();
    const std::string empty = (folder / "empty" / "libvarnimo_example.so").string();
    const std::string other = (folder / "other" / "libvarnimo_example.so").string();
    const std::string text = (folder / "text" / "libvarnimo_example.so").string();
    ostest::WriteFile(empty, "");
    ostest::WriteFile(other, testsupport::ForeignModuleBytes());
    ostest::WriteFile(text, "INPUT ( /nowhere/libvarnimo_example.so.1 )\n");
    struct Case {
        std::vector<std::string> files;
        std::string named; // the file the reason is about
    } cases[] = {
        {{missing, empty}, empty},
        {{missing, other}, other},
        {{missing, text, other}, text},
        {{missing, missing + ".2"}, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.files));
        TModuleFailure failure;
        EXPECT_EQ(OpenProgramModule(c.files, failure), nullptr);
        const std::string& reason = failure.Reason;
        EXPECT_NE(reason.find(c.named), std::string::npos) << reason;
        if (c.named != missing) {
            EXPECT_EQ(failure.File, c.named);
            EXPECT_EQ(reason.find(missing), std::string::npos) << reason;
            EXPECT_EQ(reason.find("No such file"), std::string::npos) << reason;
        } else {
            EXPECT_EQ(failure.File, "");
        }
        // Only the file made for another processor says so, with both processors.
        if (c.named == other) {
            EXPECT_EQ(failure.FileMachine.rfind(testsupport::ForeignModuleMachine(), 0), 0u)
                << failure.FileMachine;
            EXPECT_NE(failure.ProgramMachine, "");
            EXPECT_NE(failure.ProgramMachine, failure.FileMachine);
        } else {
            EXPECT_EQ(failure.FileMachine, "");
        }
    }
    // A file that loads after one that does not is taken.
    TModuleFailure failure;
    void* loaded = OpenProgramModule({empty, "libm.so.6"}, failure);
    EXPECT_NE(loaded, nullptr) << failure.Reason;
}

} // namespace
