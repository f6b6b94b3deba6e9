#pragma once
// This test program run again as a child, for tests that need a world of
// their own (a network namespace, a private D-Bus session, another
// environment): only the tests a filter names run there, and the parent
// reads their verdicts from the output.
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct TChildRun {
    // Empty when the child ran; otherwise why it could not start.
    std::string NotStarted;
    std::string Output;
    int ExitCode = -1;
    // True when the output says that test ran and passed.
    bool Passed(const std::string& testName) const;
};

// Runs `prefix` (a program and its arguments, e.g. "unshare -n") followed by
// this program with --gtest_filter=`filter`, the environment changed by
// `environment` (an empty value removes the variable), waiting at most
// `timeoutMs`; a child still running then is killed.
TChildRun RunThisProgram(const std::vector<std::string>& prefix, const std::string& filter,
                         const std::map<std::string, std::string>& environment, int timeoutMs = 300000);

} // namespace testsupport
