#include "tests/support/NetworkNamespace.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

namespace {

// The "ip" tool of iproute2, wherever the system keeps it.
std::string IpTool()
{
    for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
        if (access(path, X_OK) == 0)
            return path;
    return {};
}

// Runs the tool with the arguments (no shell); its exit status, -1 when it
// could not run.
int Run(const std::string& tool, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), tool);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its complaints stay out of the test's output.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sets up the namespace the calling thread is in; the reason when it fails.
std::string Configure(const std::string& ip)
{
    const std::string address = std::string(NamespaceAddress) + "/24";
    const std::vector<std::vector<std::string>> steps = {
        {"link", "set", "lo", "up"},
        {"link", "add", "vn0", "type", "veth", "peer", "name", "vn1"},
        {"addr", "add", address, "broadcast", NamespaceBroadcast, "dev", "vn0"},
        {"link", "set", "vn0", "up"},
        {"link", "set", "vn1", "up"},
        {"route", "add", "default", "dev", "vn0"},
    };
    for (const auto& step : steps)
        if (Run(ip, step) != 0) {
            std::string command = "ip";
            for (const std::string& word : step)
                command += " " + word;
            return "cannot set up the test network namespace: \"" + command + "\" failed";
        }
    return {};
}

} // namespace

std::string RunInNetworkNamespace(const std::function<void()>& body)
{
    if (geteuid() != 0)
        return "making a network namespace needs root; this test runs as root on CI";
    const std::string ip = IpTool();
    if (ip.empty())
        return "the \"ip\" tool of iproute2 is not installed";
    std::string reason;
    // A network namespace belongs to a thread: only this one enters it, and
    // it ends with the thread.
    std::thread inside([&] {
        if (unshare(CLONE_NEWNET) != 0) {
            reason = std::string("cannot make a network namespace: ") + std::strerror(errno);
            return;
        }
        reason = Configure(ip);
        if (reason.empty())
            body();
    });
    inside.join();
    return reason;
}

namespace {

// This program again under `unshare <option>`, running the tests `filter` names.
TNamespaceRun RunUnshared(const std::string& option, const std::string& what, const std::string& filter,
                          const std::string& variable)
{
    TNamespaceRun run;
    if (geteuid() != 0) {
        run.NotRun = "making a " + what + " namespace needs root; this test runs as root on CI";
        return run;
    }
    static_cast<TChildRun&>(run) = RunThisProgram({"unshare", option}, filter, {{variable, "1"}});
    if (!run.NotStarted.empty())
        run.NotRun = run.NotStarted;
    else if (run.Output.find("unshare failed") != std::string::npos ||
             run.Output.find("Operation not permitted") != std::string::npos)
        run.NotRun = "this system allows no new " + what + " namespace: " + run.Output;
    return run;
}

} // namespace

TNamespaceRun RunThisProgramInNetworkNamespace(const std::string& filter, const std::string& variable)
{
    return RunUnshared("-n", "network", filter, variable);
}

TNamespaceRun RunThisProgramInMountNamespace(const std::string& filter, const std::string& variable)
{
    return RunUnshared("-m", "mount", filter, variable);
}

std::string ConfigureThisNetworkNamespace()
{
    const std::string ip = IpTool();
    if (ip.empty())
        return "the \"ip\" tool of iproute2 is not installed";
    return Configure(ip);
}

} // namespace testsupport
