#pragma once
// An SMTP server on the loopback for tests (aiosmtpd, tests/net/smtp_server.py):
// started for one test, it keeps every message it accepts as a file, which a
// test reads back raw, as its envelope, or as Python's email package reads it.
#include "tests/support/PeerProcess.h"

#include <QJsonObject>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class MailServer {
public:
    // `folder` receives the messages; `extra` are further options of the
    // script (--starttls CERT KEY, --user, --password, --refuse ...).
    MailServer(const std::filesystem::path& folder, std::vector<std::string> extra = {});

    int Port() const { return Server.Port; }
    bool Started() const { return Server.Started(); }
    std::string Errors() { return Server.ErrorOutput(); }

    // The number of messages accepted so far.
    int Count() const;
    // Message n (from 1) as Python's email package reads it.
    QJsonObject Message(int n) const;
    // Its envelope: mail_from, rcpt_tos, authenticated.
    QJsonObject Envelope(int n) const;
    std::string Raw(int n) const;

private:
    static std::vector<std::string> Arguments(const std::filesystem::path& folder, std::vector<std::string> extra);

    std::filesystem::path Folder;
    PeerProcess Server;
};

// A certificate for 127.0.0.1 made by openssl, valid for two days, as
// cert.pem and key.pem in `folder`; false when openssl failed.
bool MakeTestCertificate(const std::filesystem::path& folder, std::string& cert, std::string& key);

} // namespace testsupport
