#pragma once
// Helpers of the socket and mail tests: the Qt application the sockets'
// windows need, a bounded wait that runs the events, and peers started as
// Python programs.
#include "tests/support/EventPump.h"

#include <QProcess>
#include <QString>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

inline void EnsureApplication()
{
    testsupport::EnsureCoreApplication();
}
using testsupport::PumpFor;
using testsupport::PumpUntil;

// The Python of the system (a pyenv one may shadow it on PATH).
inline const char* SystemPython = "/usr/bin/python3";

// A program started with arguments that prints "READY <port>" on its first
// line; stopped (terminated, then killed) when the object goes.
class PeerProcess {
public:
    PeerProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Started() const { return Port != 0; }
    int Port = 0;
    // What the program wrote to its error output (for failure messages).
    std::string ErrorOutput();

private:
    QProcess Process;
};

// A path in the source tree.
std::string SourcePath(const std::string& relative);

// Runs /usr/bin/python3 with the script text and arguments; its output.
std::string RunPython(const std::string& script, const std::vector<std::string>& arguments,
                      int* exitCode = nullptr);

} // namespace nettest
