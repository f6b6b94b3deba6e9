#include "platform/os/SerialPorts.h"

#include "platform/os/ProfileStrings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::mutex TableLock;
std::array<std::string, MaxCommPort> TablePaths;

// 1..9 for "COMn", else 0.
int PortNumber(const std::string& name)
{
    if (name.size() != 4)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[size_t(i)])) != "COM"[i])
            return 0;
    char digit = name[3];
    return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

// Orders "ttyS2" before "ttyS10": by the letters, then by the number after them.
bool NaturalLess(const std::string& a, const std::string& b)
{
    auto split = [](const std::string& s) {
        size_t digits = s.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1])))
            --digits;
        unsigned long number = digits < s.size() ? std::stoul(s.substr(digits)) : 0;
        return std::make_pair(s.substr(0, digits), number);
    };
    return split(a) < split(b);
}

std::string ReadFirstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool IsCharacterDevice(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// The path set for port n (1..9) in this run or in the user's file; empty
// when neither has one.
std::string MappedPath(int number)
{
    {
        std::lock_guard lock(TableLock);
        if (!TablePaths[size_t(number - 1)].empty())
            return TablePaths[size_t(number - 1)];
    }
    char path[4096];
    std::string key = "COM" + std::to_string(number);
    DWORD length = GetPrivateProfileStringA("Ports", key.c_str(), "", path, sizeof path, SerialPortsFile);
    return std::string(path, length);
}

} // namespace

std::string CommPortDevicePath(const std::string& name)
{
    if (!name.empty() && name[0] == '/')
        return name;
    int number = PortNumber(name);
    if (number == 0)
        return {};
    std::string mapped = MappedPath(number);
    return mapped.empty() ? "/dev/ttyS" + std::to_string(number - 1) : mapped;
}

void SetCommPortDevicePath(const std::string& name, const std::string& path)
{
    int number = PortNumber(name);
    if (number == 0)
        return;
    std::lock_guard lock(TableLock);
    TablePaths[size_t(number - 1)] = path;
}

std::vector<std::string> ListSerialDevices(const std::string& sysClassTty)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(sysClassTty, error)) {
        std::string name = entry.path().filename().string();
        if (!fs::exists(entry.path() / "device", error))
            continue;
        // Legacy 8250 ports are always listed; type 0 means no UART answers.
        if (name.rfind("ttyS", 0) == 0 && ReadFirstLine(entry.path() / "type") == "0")
            continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    for (std::string& name : names)
        name = "/dev/" + name;
    return names;
}

std::vector<std::string> ListCommPorts(const std::string& sysClassTty)
{
    std::vector<std::string> present = ListSerialDevices(sysClassTty);
    std::set<std::string> devices(present.begin(), present.end());
    std::vector<std::string> ports;
    for (int n = 1; n <= MaxCommPort; ++n) {
        std::string name = "COM" + std::to_string(n);
        std::string path = CommPortDevicePath(name);
        std::error_code error;
        std::string resolved = fs::weakly_canonical(path, error).string();
        bool explicitlySet = !MappedPath(n).empty();
        if (devices.count(path) || devices.count(resolved) || (explicitlySet && IsCharacterDevice(path)))
            ports.push_back(name);
    }
    return ports;
}
