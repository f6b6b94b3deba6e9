/*
 * Maps "COMn" port names to device paths, lists the ttys that sysfs shows, and tells whether a
 * device is held open without opening it. A path lookup tries the per-run table first, then the
 * user's profile file, then /dev/ttyS(n-1). The per-run table is filled by SetCommPortDevicePath
 * and guarded by a mutex. ListCommPorts joins the sysfs listing with that lookup for each of the
 * 50 names. The in-use check reads /proc/locks first and only then scans every process's open
 * files.
 */
#include "platform/os/SerialPorts.h"

#include "platform/os/ProfileStrings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Slot n-1 holds the per-run path of port n; an empty slot means none is set for this run, and
// TableLock guards every access.
std::mutex TableLock;
std::array<std::string, MaxCommPort> TablePaths;

// 1..MaxCommPort for "COMn" (no leading zero), else 0.
int PortNumber(const std::string& name)
{
    // "COM" plus one or two digits, so 4 or 5 characters: "com7" gives 7, while "COM07", "COM0"
    // and "COM51" (over MaxCommPort) give 0.
    if (name.size() < 4 || name.size() > 5)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[size_t(i)])) != "COM"[i])
            return 0;
    if (name[3] == '0')
        return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number <= MaxCommPort ? number : 0;
}

// Orders "ttyS2" before "ttyS10": by the letters, then by the number after them.
bool NaturalLess(const std::string& a, const std::string& b)
{
    // Trailing digits become the number and the rest the key: "ttyS10" splits to ("ttyS",10) and
    // "ttyS2" to ("ttyS",2), so the pair comparison puts 2 first. A name without digits gets 0.
    auto split = [](const std::string& s) {
        size_t digits = s.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1])))
            --digits;
        unsigned long number = digits < s.size() ? std::stoul(s.substr(digits)) : 0;
        return std::make_pair(s.substr(0, digits), number);
    };
    return split(a) < split(b);
}

// Gives an empty text when the file cannot be opened or is empty.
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

// The path set for port n (1..MaxCommPort) in this run or in the user's file; empty
// when neither has one.
std::string MappedPath(int number)
{
    {
        // The lock covers only the table; the profile file is read after it is released.
        std::lock_guard lock(TableLock);
        if (!TablePaths[size_t(number - 1)].empty())
            return TablePaths[size_t(number - 1)];
    }
    char path[4096];
    std::string key = "COM" + std::to_string(number);
    // The empty default makes a missing key give length 0, and so an empty path.
    DWORD length = GetPrivateProfileStringA("Ports", key.c_str(), "", path, sizeof path, SerialPortsFile);
    return std::string(path, length);
}

} // namespace

std::string CommPortDevicePath(const std::string& name)
{
    // An absolute path is used as given, with no table or file lookup.
    if (!name.empty() && name[0] == '/')
        return name;
    int number = PortNumber(name);
    if (number == 0)
        return {};
    std::string mapped = MappedPath(number);
    // For example, an unmapped "COM1" gives /dev/ttyS0.
    return mapped.empty() ? "/dev/ttyS" + std::to_string(number - 1) : mapped;
}

void SetCommPortDevicePath(const std::string& name, const std::string& path)
{
    int number = PortNumber(name);
    if (number == 0)
        return;
    std::lock_guard lock(TableLock);
    // An empty path clears the slot, so MappedPath goes back to the file.
    TablePaths[size_t(number - 1)] = path;
}

std::vector<std::string> ListSerialDevices(const std::string& sysClassTty)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code form means a missing folder gives an empty list instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(sysClassTty, error)) {
        std::string name = entry.path().filename().string();
        if (!fs::exists(entry.path() / "device", error))
            continue;
        // Legacy 8250 ports are always listed; type 0 means no UART answers.
        if (name.rfind("ttyS", 0) == 0 && ReadFirstLine(entry.path() / "type") == "0")
            continue;
        names.push_back(name);
    }
    // Sorting before adding "/dev/" lets NaturalLess compare the bare names.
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
        // Resolving links lets a mapped link such as a by-id path match the /dev name that the
        // listing holds.
        std::string resolved = fs::weakly_canonical(path, error).string();
        // The /dev/ttyS fallback counts only when listed; an explicit mapping also counts when it
        // names an existing character device.
        bool explicitlySet = !MappedPath(n).empty();
        if (devices.count(path) || devices.count(resolved) || (explicitlySet && IsCharacterDevice(path)))
            ports.push_back(name);
    }
    return ports;
}

namespace {

// True when /proc/locks holds a lock on the file with this inode on the
// device `fileSystem` ("MAJOR:MINOR:INODE", the numbers of the device in hex).
bool LockedInProcLocks(dev_t fileSystem, ino_t inode)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            unsigned major = 0, minor = 0;
            unsigned long long number = 0;
            char rest = 0;
            // Only a field that is exactly "hex:hex:decimal" gives 3, because a trailing character
            // makes %c match and the count 4. After the first such field on a line, the loop moves
            // to the next line.
            if (std::sscanf(field.c_str(), "%x:%x:%llu%c", &major, &minor, &number, &rest) == 3) {
                if (major == ::major(fileSystem) && minor == ::minor(fileSystem) && number == inode)
                    return true;
                break;
            }
        }
    }
    return false;
}

// True when a process whose open files this user may see has the device open.
// Pseudo-terminals of different devpts instances (a container's, a chroot's)
// share their device numbers; one is the same only on the same instance.
bool SameDevice(const struct stat& a, const struct stat& b)
{
    if (a.st_rdev != b.st_rdev)
        return false;
    // For majors 136 to 143, equal st_rdev is not enough; st_dev must match too.
    const unsigned int kind = major(a.st_rdev);
    const bool pseudoTerminal = kind >= 136 && kind <= 143;
    return !pseudoTerminal || a.st_dev == b.st_dev;
}

bool OpenByAProcess(const struct stat& device)
{
    std::error_code error;
    // Non-numeric entries such as "self" are skipped, and fd folders this user cannot read fail
    // quietly through fdError.
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::error_code fdError;
        for (const fs::directory_entry& fd : fs::directory_iterator(process.path() / "fd", fdError)) {
            struct stat info {};
            if (::stat(fd.path().c_str(), &info) == 0 && S_ISCHR(info.st_mode) && SameDevice(info, device))
                return true;
        }
    }
    return false;
}

} // namespace

bool SerialDeviceInUse(const std::string& path)
{
    struct stat info {};
    // A path that does not exist or is not a character device is reported as not in use.
    if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        return false;
    // The lock check runs first; the slower scan of /proc runs only when no lock is found.
    return LockedInProcLocks(info.st_dev, info.st_ino) || OpenByAProcess(info);
}
