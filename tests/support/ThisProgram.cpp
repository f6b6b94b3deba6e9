/*
 * Runs this test program again as a child process, optionally behind a prefix command, with a
 * changed environment and a gtest filter, and collects what it printed. RunThisProgram builds the
 * environment and the command line, starts the child, waits within a bound and kills it if it
 * overruns. TChildRun::Passed then searches the collected output for a test's success line.
 */
#include "tests/support/ThisProgram.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

namespace testsupport {

bool TChildRun::Passed(const std::string& testName) const
{
    // The trailing space makes the name match whole: a search for "A.B" does not match the line "[
    // OK ] A.BC (3 ms)".
    return Output.find("[       OK ] " + testName + " ") != std::string::npos;
}

TChildRun RunThisProgram(const std::vector<std::string>& prefix, const std::string& filter,
                         const std::map<std::string, std::string>& environment, int timeoutMs)
{
    TChildRun run;
    // The zeroed buffer, read into at most one byte short of its size, keeps a terminating zero,
    // which readlink does not write.
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        run.NotStarted = "this program cannot find itself";
        return run;
    }
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // The child runs every test its filter names, whichever share of the
    // program's tests this run has.
    variables.remove("GTEST_TOTAL_SHARDS");
    variables.remove("GTEST_SHARD_INDEX");
    // An empty value removes the variable rather than setting it to nothing, so a test can take a
    // variable away from the child.
    for (const auto& [name, value] : environment) {
        if (value.empty())
            variables.remove(QString::fromStdString(name));
        else
            variables.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    QStringList arguments;
    // With the prefix {"unshare", "-n"} the child is "unshare" with the arguments "-n", this
    // program's path and "--gtest_filter=…". With no prefix this program runs itself with only the
    // filter argument.
    for (size_t i = 1; i < prefix.size(); ++i)
        arguments << QString::fromStdString(prefix[i]);
    arguments << (prefix.empty() ? QStringList() : QStringList{self})
              << QString::fromStdString("--gtest_filter=" + filter);
    QProcess child;
    child.setProcessEnvironment(variables);
    // Standard output and standard error land together in Output, in the order the child wrote
    // them.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(prefix.empty() ? QString(self) : QString::fromStdString(prefix[0]), arguments);
    if (!child.waitForStarted(120000)) {
        run.NotStarted = (prefix.empty() ? std::string(self) : prefix[0]) +
                         " could not be started: " + child.errorString().toStdString();
        return run;
    }
    if (!child.waitForFinished(timeoutMs)) {
        // After a kill the output gathered so far is still read, and exitStatus reports a crash,
        // so ExitCode becomes -1.
        child.kill();
        child.waitForFinished(10000);
    }
    run.Output = child.readAll().toStdString();
    run.ExitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return run;
}

} // namespace testsupport
