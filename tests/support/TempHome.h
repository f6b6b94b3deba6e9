#pragma once
#include <filesystem>

namespace testsupport {

// A fresh program data folder ($VARNIMO_HOME), configuration folder
// ($XDG_CONFIG_HOME), desktop data folder ($XDG_DATA_HOME) and cache folder
// ($XDG_CACHE_HOME) that live as long as the object; the previous
// values come back when it goes. Every test program starts inside one already.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    std::filesystem::path Home() const { return Root / "home"; }
    std::filesystem::path Config() const { return Root / "config" / "varnimo"; }
    std::filesystem::path Cache() const { return Root / "cache" / "varnimo"; }
    std::filesystem::path Root;

private:
    std::string OldHome, OldConfig, OldData, OldCache;
    bool HadHome = false, HadConfig = false, HadData = false, HadCache = false;
};

// The folder where a test may leave files for people to look at
// (screenshots, generated images); created on first use.
std::filesystem::path TestOutput();

} // namespace testsupport
