#pragma once
// Peers that tests start as programs of their own: a program that says
// "READY <port>" when it listens, and Python scripts run to their end.
#include <QProcess>

#include <string>
#include <vector>

namespace testsupport {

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

// Runs /usr/bin/python3 with the script text and arguments; its output.
std::string RunPython(const std::string& script, const std::vector<std::string>& arguments,
                      int* exitCode = nullptr);

} // namespace testsupport
