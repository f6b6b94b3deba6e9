// The reader script under tools/barcode-reader, started as a process: it
// reads MicroPDF417, which no reader linked here reads. scripts/install-deps
// installs its runtime and module; without them every read fails with the
// reason, never skipped.
#include "tests/platform/barcode/DecoderBackends.h"

#include "tests/support/BuildPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace barcodetest {

namespace {

// The script is run where it lies in the source tree; RunScript checks that it exists before each
// run.
QString ScriptPath()
{
    return QString::fromStdString(testsupport::SourcePath("tools/barcode-reader/read-barcode.mjs"));
}

// Looks on the search path for node first, then nodejs; an empty string when neither is found,
// which RunScript turns into a reason naming scripts/install-deps.
QString Runtime()
{
    for (const char* name : {"node", "nodejs"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Runs the script; its standard output, or the reason it failed.
bool RunScript(const QStringList& arguments, QByteArray& output, std::string& problem)
{
    const QString runtime = Runtime();
    if (runtime.isEmpty()) {
        problem = "the reader script's runtime (node) is not installed: run scripts/install-deps";
        return false;
    }
    if (!QFileInfo::exists(ScriptPath())) {
        problem = "the reader script " + ScriptPath().toStdString() + " is missing";
        return false;
    }
    QProcess process;
    process.start(runtime, QStringList{ScriptPath()} + arguments);
    // A reader that never answers fails the test instead of hanging it.
    if (!process.waitForFinished(120000)) {
        // After the two-minute wait runs out, the process is killed and waited on again, so it has
        // ended before the QProcess goes out of scope.
        process.kill();
        process.waitForFinished();
        problem = "the reader script did not finish";
        return false;
    }
    // Standard output is taken before the exit is judged, so it is filled even when the run then
    // fails; both callers ignore it in that case.
    output = process.readAllStandardOutput();
    // A crash fails as well as a nonzero exit, and the script's trimmed standard error becomes the
    // reason.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        problem = "the reader script failed (exit " + std::to_string(process.exitCode()) +
                  "): " + process.readAllStandardError().trimmed().toStdString();
        return false;
    }
    return true;
}

} // namespace

std::string ScriptReaderProblem()
{
    // The check runs once per test process and its answer is kept; an empty string means the
    // script ran, exited with 0 and printed something.
    static const std::string problem = [] {
        QByteArray output;
        std::string why;
        if (!RunScript({QStringLiteral("--check")}, output, why))
            return why;
        return output.trimmed().isEmpty() ? std::string("the reader script gave no version") : std::string();
    }();
    return problem;
}

std::vector<std::vector<TDecoded>> DecodeWithScript(const std::vector<QImage>& pictures)
{
    // One list per picture from the start, so every failure below still returns a result of the
    // right size, only with empty lists, and the reason goes to standard error.
    std::vector<std::vector<TDecoded>> found(pictures.size());
    if (pictures.empty())
        return found;
    // The folder and the pictures written into it are removed when this returns, after the script
    // has read them.
    QTemporaryDir folder;
    QStringList arguments;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("picture-%1.png").arg(i));
        if (!pictures[i].convertToFormat(QImage::Format_Grayscale8).save(path, "PNG")) {
            std::fprintf(stderr, "could not write %s for the reader script\n", qPrintable(path));
            return found;
        }
        arguments << path;
    }
    QByteArray output;
    std::string problem;
    if (!RunScript(arguments, output, problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return found;
    }
    // A usable line has three fields: the picture index, the format name and the data in hex.
    // Lines of another shape, or with an index outside the pictures, are skipped. Example: "1
    // MicroPDF417 41c3" adds to picture 1 a reading of format MicroPDF417 with the bytes 0x41
    // 0xC3.
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        if (fields.size() != 3)
            continue;
        bool number = false;
        const int index = fields[0].toInt(&number);
        if (!number || index < 0 || size_t(index) >= pictures.size())
            continue;
        const QByteArray bytes = QByteArray::fromHex(fields[2]);
        found[size_t(index)].push_back({fields[1].toStdString(), bytes.toStdString()});
    }
    return found;
}

std::vector<TDecoded> DecodeScript(const QImage& grey)
{
    return DecodeWithScript({grey}).front();
}

} // namespace barcodetest
