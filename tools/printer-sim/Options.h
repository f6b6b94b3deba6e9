#pragma once
// The simulator's command line.
#include "tools/printer-sim/Discovery.h"
#include "tools/printer-sim/Misbehaviour.h"
#include "tools/printer-sim/Printer.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace printersim {

struct TOptions {
    TPrinterConfig Printer;
    std::string BindAddress = "127.0.0.1";
    std::optional<int> TcpPort; // 0: a free port
    bool Pty = false;
    std::string PtyLink;              // a symbolic link to the pseudo-terminal's slave
    std::optional<int> DiscoveryPort; // 0: a free port
    std::string DiscoveryAddress = "127.0.0.1";
    TDiscoveryIdentity Identity;
    bool IdentityAddressGiven = false;
    std::string ControlFile, LogFile, StateFile;
    // Where the password and the user list are read from (else the environment).
    std::string PasswordFile, UsersFile;
    std::vector<TRule> Rules;
    std::vector<std::pair<std::string, std::string>> Values; // --set NAME=VALUE
    bool CtsOff = false;
    long SlowMs = 0;
    long IdleMs = 100;          // classes 2 and 3: a request ends after this long without a byte
    long FrameTimeoutMs = 5000; // classes 0 and 1: an unfinished frame is dropped after this long
    bool Help = false;
};

// The options of an argument list, or nothing and the reason in `error`.
std::optional<TOptions> ParseOptions(const std::vector<std::string>& arguments, std::string& error);

// The text --help prints.
std::string Usage();

} // namespace printersim
