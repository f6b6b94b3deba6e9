// Where the program looks for its modules, and what it says when one is not there.
#include "platform/os/ProgramModules.h"

#include <gtest/gtest.h>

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

} // namespace
