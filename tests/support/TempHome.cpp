#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

void Restore(const char* name, bool had, const std::string& value)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

TempHome::TempHome()
{
    std::string pattern = (fs::temp_directory_path() / "varnimo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    Root = pattern;
    fs::create_directories(Home());
    fs::create_directories(Config());

    if (const char* h = getenv("VARNIMO_HOME")) {
        HadHome = true;
        OldHome = h;
    }
    if (const char* c = getenv("XDG_CONFIG_HOME")) {
        HadConfig = true;
        OldConfig = c;
    }
    if (const char* d = getenv("XDG_DATA_HOME")) {
        HadData = true;
        OldData = d;
    }
    if (const char* c = getenv("XDG_CACHE_HOME")) {
        HadCache = true;
        OldCache = c;
    }
    setenv("VARNIMO_HOME", Home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
    // What the program installs for the desktop (its file type) stays here too.
    setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
    // And the pictures and answers the program keeps between starts.
    setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
}

TempHome::~TempHome()
{
    Restore("VARNIMO_HOME", HadHome, OldHome);
    Restore("XDG_CONFIG_HOME", HadConfig, OldConfig);
    Restore("XDG_DATA_HOME", HadData, OldData);
    Restore("XDG_CACHE_HOME", HadCache, OldCache);
    std::error_code ignored;
    fs::remove_all(Root, ignored);
}

fs::path TestOutput()
{
    const char* dir = getenv("VARNIMO_TEST_OUTPUT");
    fs::path out = dir ? fs::path(dir) : fs::temp_directory_path() / "varnimo-test-output";
    fs::create_directories(out);
    return out;
}

namespace {

// Puts the whole test program inside one fresh data folder, so that no test
// ever reads or writes the user's real one.
class TempHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Home = std::make_unique<TempHome>(); }
    void TearDown() override { Home.reset(); }

private:
    std::unique_ptr<TempHome> Home;
};

[[maybe_unused]] ::testing::Environment* const Registered =
    ::testing::AddGlobalTestEnvironment(new TempHomeEnvironment);

} // namespace

} // namespace testsupport
