/*
 * Starts the SMTP script as a PeerProcess with the message folder as its --dir, and reads back
 * what it leaves there: message n is msg-n.eml, with its envelope beside it as msg-n.json. Count
 * finds how many there are by probing names from 1 upward. Message hands the .eml to parse_mail.py
 * through the system Python and parses the JSON it prints. MakeTestCertificate stands apart: it
 * runs openssl to make a self-signed pair for the script's TLS options.
 */
#include "tests/support/MailServer.h"

#include "tests/support/BuildPaths.h"

#include <QJsonDocument>
#include <QProcess>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

std::string FileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

fs::path MessageFile(const fs::path& folder, int n, const char* extension)
{
    return folder / ("msg-" + std::to_string(n) + extension);
}

} // namespace

// Folder is declared before Server, so it is set before the process starts, and Arguments creates
// the folder while building the command line.
MailServer::MailServer(const fs::path& folder, std::vector<std::string> extra)
    : Folder(folder), Server(SystemPython, Arguments(folder, std::move(extra)))
{
}

std::vector<std::string> MailServer::Arguments(const fs::path& folder,
                                               std::vector<std::string> extra)
{
    fs::create_directories(folder);
    // The script's path and --dir come first; the caller's options follow them unchanged.
    std::vector<std::string> arguments{SourcePath("tests/net/smtp_server.py"), "--dir",
                                       folder.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

int MailServer::Count() const
{
    int count = 0;
    // Stops at the first number with no .eml file: with msg-1 and msg-2 present and msg-3 absent
    // the count is 2, and a gap hides any later messages.
    while (fs::exists(MessageFile(Folder, count + 1, ".eml")))
        ++count;
    return count;
}

QJsonObject MailServer::Message(int n) const
{
    // The one-line program drops its own argv[0] and runs parse_mail.py as __main__ with the .eml
    // path as its argument; output that is not a JSON object gives an empty QJsonObject.
    std::string output = RunPython(
        "import runpy, sys; sys.argv = sys.argv[1:]; runpy.run_path(sys.argv[0], run_name='__main__')",
        {SourcePath("tests/net/parse_mail.py"), MessageFile(Folder, n, ".eml").string()});
    return QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
}

QJsonObject MailServer::Envelope(int n) const
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(FileText(MessageFile(Folder, n, ".json"))))
        .object();
}

std::string MailServer::Raw(int n) const
{
    return FileText(MessageFile(Folder, n, ".eml"));
}

bool MakeTestCertificate(const fs::path& folder, std::string& cert, std::string& key)
{
    fs::create_directories(folder);
    cert = (folder / "cert.pem").string();
    key = (folder / "key.pem").string();
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                              QString::fromStdString(key), "-out", QString::fromStdString(cert)});
    // False also when openssl cannot start or has not finished within 60 s.
    return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
}

} // namespace testsupport
