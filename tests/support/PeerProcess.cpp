/*
 * Runs peer programs through QProcess. The constructor starts one and reads its output lines until
 * one begins "READY ", taking the port from the rest of that line. The destructor stops it.
 * RunPython instead runs the system Python on a script text to its end and returns what it
 * printed.
 */
#include "tests/support/PeerProcess.h"

#include "tests/support/WaitUntil.h"

#include <chrono>

namespace testsupport {

PeerProcess::PeerProcess(const std::string& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    Process.start(QString::fromStdString(program), list);
    // Bounds against a hang, not a measure of speed: a busy machine may take
    // its time to start a Python program; one that ends early is seen at once.
    if (!Process.waitForStarted(int(Stretched(PeerStartBound).count())))
        return;
    // Lines before READY are read and dropped. The wait ends early, with Port still 0, when the
    // program exits first. "READY 8025" gives Port 8025; a non-number gives 0, which Started
    // reports as not started.
    WaitUntil(
        [&] {
            while (Process.canReadLine()) {
                const QByteArray line = Process.readLine().trimmed();
                if (line.startsWith("READY ")) {
                    Port = line.mid(6).toInt();
                    return true;
                }
            }
            return Process.state() != QProcess::Running;
        },
        program + " to say it is ready", PeerStartBound,
        [this](std::chrono::milliseconds wait) { Process.waitForReadyRead(int(wait.count())); });
}

PeerProcess::~PeerProcess()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.terminate();
    // Terminate first, then kill; each wait is bounded at 5 s, so the destructor cannot block for
    // much longer than 10 s.
    if (!Process.waitForFinished(5000)) {
        Process.kill();
        Process.waitForFinished(5000);
    }
}

std::string PeerProcess::ErrorOutput()
{
    return Process.readAllStandardError().toStdString();
}

std::string RunPython(const std::string& script, const std::vector<std::string>& arguments, int* exitCode)
{
    QProcess process;
    QStringList list{"-c", QString::fromStdString(script)};
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    process.start(SystemPython, list);
    process.waitForFinished(60000);
    // A crash or kill gives -1 rather than an exit code.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput().toStdString();
}

} // namespace testsupport
