// The mail client against a real SMTP server on the loopback (aiosmtpd):
// what the server received is read back with Python's email package and
// compared field by field. Then against a scripted peer that misbehaves.
#include "net/HtmlSmtpClient.h"
#include "net/SyncSmtpClient.h"
#include "platform/os/WinsockErrorTexts.h"
#include "platform/rtl/SystemTexts.h"
#include "tests/net/LoopbackPeer.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/ScriptedSmtpPeer.h"
#include "tests/support/HangGuard.h"
#include "tests/support/MailServer.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace nettest;
namespace fs = std::filesystem;

namespace {

std::string Str(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// UTF-8 of a Latin-1 text, as Python hands it back.
std::string Utf8(const std::string& latin1)
{
    return QString::fromLatin1(QByteArray::fromStdString(latin1)).toUtf8().toStdString();
}

std::string FromHex(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1()).toStdString();
}

// Records what the client says and when its requests end.
struct ClientLog {
    template <class Client> explicit ClientLog(Client& client)
    {
        client.OnRequestDone = [this](TObject*, TSmtpRequest Rq, WORD Code) { Done.push_back({Rq, Code}); };
        client.OnCommand = [this](TObject*, const AnsiString& Msg) { Commands.push_back(Msg); };
        client.OnDisplay = [this](TObject*, const AnsiString& Msg) { Display += Msg + "\n"; };
    }
    std::vector<std::pair<TSmtpRequest, WORD>> Done;
    std::vector<std::string> Commands;
    std::string Display;
};

// Longer than any time-out the tests set, many times over: a request that has
// not ended by then never gives up, however busy the machine.
constexpr std::chrono::seconds HangLimit{30};

// Starts a request and waits for its end; the code it reported (-1 when it
// did not end within the limit).
template <class Client, class Method>
int Request(Client& client, ClientLog& log, Method request, std::chrono::seconds limit = HangLimit)
{
    size_t before = log.Done.size();
    (client.*request)();
    if (!PumpUntil([&] { return log.Done.size() > before; }, limit))
        return -1;
    return log.Done.back().second;
}

// Open, Mail and Quit; a failure says which step and why.
template <class Client>::testing::AssertionResult OpenMailQuit(Client& client, ClientLog& log)
{
    int code = Request(client, log, &Client::Open);
    if (code != 0)
        return ::testing::AssertionFailure() << "Open: " << code << " " << client.GetErrorMessage();
    code = Request(client, log, &Client::Mail);
    if (code != 0)
        return ::testing::AssertionFailure() << "Mail: " << code << " " << client.GetErrorMessage();
    Request(client, log, &Client::Quit);
    return ::testing::AssertionSuccess();
}

template <class Client> void Aim(Client& client, int port)
{
    client.SetHost("127.0.0.1");
    client.SetPort(std::to_string(port));
    client.SetSignOn("test client");
    client.SetReplyTimeout(20);
}

// Aimed at the server, in clear text, from the monitor to the operator.
template <class Client> void Address(Client& client, int port)
{
    Aim(client, port);
    client.SetTlsMode(smtpTlsNone);
    client.SetFromName("monitor@plant.example");
    client.GetRcptName()->Add("operator@plant.example");
}

using Rule = ScriptedSmtpPeer::TRule;

// A scripted peer and a client aimed at it, with the client's log; taken
// apart where it is used: auto& [peer, client, log] = session.
struct TPeerAndClient {
    enum TSetup {
        Aimed,           // the client's own TLS mode
        InClear,         // no TLS
        InClearFromAToC, // no TLS, from "a@b" to "c@d"
    };
    TPeerAndClient(std::vector<Rule> rules, TSetup setup) : Peer(std::move(rules)) { Set(setup); }
    TPeerAndClient(std::vector<Rule> rules, std::string banner, TSetup setup)
        : Peer(std::move(rules), std::move(banner))
    {
        Set(setup);
    }

    ScriptedSmtpPeer Peer;
    TSmtpClient Client{nullptr};
    ClientLog Log{Client};

private:
    void Set(TSetup setup)
    {
        Aim(Client, Peer.Port);
        if (setup != Aimed)
            Client.SetTlsMode(smtpTlsNone);
        if (setup == InClearFromAToC) {
            Client.SetFromName("a@b");
            Client.GetRcptName()->Add("c@d");
        }
    }
};

class SmtpClientTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    testsupport::TempHome Home;
};

// Against the real server: started by each test with the options it needs,
// stopped after it.
class SmtpServerTest : public SmtpClientTest {
protected:
    // `extra` as the server's script takes them; the messages go to `folder`
    // in the test's home. A server started before is stopped first.
    ::testing::AssertionResult StartServer(std::vector<std::string> extra = {}, const char* folder = "mail")
    {
        Server.reset();
        Server.emplace(Home.Root / folder, std::move(extra));
        if (!Server->Started())
            return ::testing::AssertionFailure() << "the mail server did not start: " << Server->Errors();
        return ::testing::AssertionSuccess();
    }

    std::optional<testsupport::MailServer> Server;
};

TEST_F(SmtpServerTest, PlainTextMailArrivesAsWritten)
{
    ASSERT_TRUE(StartServer());
    TSmtpClient client(nullptr);
    ClientLog log(client);
    Aim(client, Server->Port());
    client.SetTlsMode(smtpTlsNone);
    client.SetFromName("Printer Monitor <monitor@plant.example>");
    client.GetRcptName()->Add("operator@plant.example");
    client.GetRcptName()->Add("Shift Lead <lead@plant.example>");
    client.SetHdrFrom("Printer Monitor <monitor@plant.example>");
    client.SetHdrTo("operator@plant.example, Shift Lead <lead@plant.example>");
    client.SetHdrSubject("Printer 3: ink low");
    client.SetHdrPriority(smtpPriorityHigh);
    const std::vector<std::string> body = {
        "Printer 3 reports ink low.", ".", ".starts with a dot", "", "..two dots", "last line"};
    for (const std::string& line : body)
        client.GetMailMessage()->Add(line);

    EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0) << client.GetErrorMessage();
    EXPECT_EQ(client.GetState(), smtpReady);
    EXPECT_EQ(log.Done.back().first, smtpOpen);
    EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 0) << client.GetErrorMessage();
    EXPECT_EQ(log.Done.back().first, smtpMail);
    EXPECT_EQ(Request(client, log, &TSmtpClient::Quit), 0);
    EXPECT_FALSE(client.GetConnected());

    ASSERT_EQ(Server->Count(), 1);
    QJsonObject envelope = Server->Envelope(1);
    EXPECT_EQ(Str(envelope["mail_from"]), "monitor@plant.example");
    EXPECT_EQ(envelope["rcpt_tos"].toArray().size(), 2);
    EXPECT_EQ(Str(envelope["rcpt_tos"].toArray()[1]), "lead@plant.example");
    QJsonObject message = Server->Message(1);
    QJsonObject headers = message["headers"].toObject();
    EXPECT_EQ(Str(headers["Subject"]), "Printer 3: ink low");
    EXPECT_EQ(Str(message["from"].toArray()[0].toArray()[1]), "monitor@plant.example");
    EXPECT_EQ(Str(message["to"].toArray()[1].toArray()[0]), "Shift Lead");
    EXPECT_EQ(Str(headers["Sender"]), "Printer Monitor <monitor@plant.example>");
    EXPECT_EQ(Str(headers["X-Priority"]), "2");
    EXPECT_EQ(Str(headers["Mime-Version"]), "1.0");
    EXPECT_FALSE(Str(headers["Date"]).empty());
    EXPECT_EQ(Str(message["content_type"]), "text/plain");
    EXPECT_TRUE(message["defects"].toArray().isEmpty());
    QJsonObject part = message["parts"].toArray()[0].toObject();
    EXPECT_EQ(Str(part["charset"]), "iso-8859-1");
    std::string expected;
    for (const std::string& line : body)
        expected += line + "\r\n";
    // The server gives the text back unstuffed, exactly as written.
    EXPECT_EQ(FromHex(part["hex"].toString()), expected);
}

TEST_F(SmtpServerTest, NonAsciiSubjectNamesAndText)
{
    ASSERT_TRUE(StartServer());
    TSmtpClient client(nullptr);
    ClientLog log(client);
    Aim(client, Server->Port());
    client.SetTlsMode(smtpTlsNone);
    client.SetFromName("monitor@plant.example");
    client.GetRcptName()->Add("jose@plant.example");
    client.SetHdrFrom("Surveillance d\xe9p\xf4t <monitor@plant.example>");
    client.SetHdrTo("Jos\xe9 M\xfcller <jose@plant.example>");
    client.SetHdrSubject("Temp\xe9rature \xe9lev\xe9"
                         "e \xe0 l'imprimante 3 \x96 " +
                         std::string(60, 'x'));
    client.GetMailMessage()->Add("R\xe9servoir d'encre presque vide.");
    ASSERT_TRUE(OpenMailQuit(client, log));

    ASSERT_EQ(Server->Count(), 1);
    QJsonObject message = Server->Message(1);
    EXPECT_EQ(Str(message["headers"].toObject()["Subject"]), Utf8("Temp\xe9rature \xe9lev\xe9"
                                                                  "e \xe0 l'imprimante 3 ") +
                                                                 "\xc2\x96" + " " + std::string(60, 'x'));
    EXPECT_EQ(Str(message["from"].toArray()[0].toArray()[0]), Utf8("Surveillance d\xe9p\xf4t"));
    EXPECT_EQ(Str(message["to"].toArray()[0].toArray()[0]), Utf8("Jos\xe9 M\xfcller"));
    EXPECT_EQ(Str(message["to"].toArray()[0].toArray()[1]), "jose@plant.example");
    QJsonObject part = message["parts"].toArray()[0].toObject();
    EXPECT_EQ(Str(part["text"]), Utf8("R\xe9servoir d'encre presque vide.\r\n"));
    // Raw header lines stay ASCII.
    std::string raw = Server->Raw(1);
    std::string head = raw.substr(0, raw.find("\r\n\r\n"));
    EXPECT_TRUE(std::all_of(head.begin(), head.end(), [](char c) { return uint8_t(c) < 128; }));
}

TEST_F(SmtpServerTest, AttachmentsKeepTheirBytesAndNames)
{
    ASSERT_TRUE(StartServer());
    fs::path folder = Home.Root / "files";
    fs::create_directories(folder);
    std::string text = "log line 1\nlog line 2\n";
    std::string binary;
    for (int i = 0; i < 5000; ++i)
        binary.push_back(char(i * 7 % 256));
    std::ofstream(folder / "printer.txt", std::ios::binary) << text;
    // The file system holds the name in UTF-8; the program names it in its
    // code page.
    std::ofstream(folder / fs::path(u8"snap \"3\" r\u00e9sum\u00e9.bmp"), std::ios::binary) << binary;

    TSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, Server->Port());
    client.SetHdrSubject("with attachments");
    client.GetMailMessage()->Add("See the files.");
    TStringList files;
    files.Add((folder / "printer.txt").string());
    files.Add("  " + (folder / "snap \"3\" r\xe9sum\xe9.bmp").string() + "  ");
    files.Add("");
    client.SetEmailFiles(&files);
    EXPECT_EQ(client.GetEmailFiles()->Count(), 2);
    TStringList missing;
    missing.Add((folder / "printer.txt").string());
    missing.Add((folder / "nothere.txt").string());
    try {
        client.SetEmailFiles(&missing);
        FAIL();
    } catch (SmtpException& E) {
        EXPECT_EQ(E.Message, "File not found '" + (folder / "nothere.txt").string() + "'");
    }
    client.SetEmailFiles(&files);

    ASSERT_TRUE(OpenMailQuit(client, log));

    ASSERT_EQ(Server->Count(), 1);
    QJsonObject message = Server->Message(1);
    EXPECT_EQ(Str(message["content_type"]), "multipart/mixed");
    QJsonArray parts = message["parts"].toArray();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_TRUE(parts[0].toObject()["defects"].toArray().isEmpty());
    EXPECT_EQ(Str(parts[1].toObject()["text"]), "See the files.\r\n");
    QJsonObject first = parts[2].toObject();
    EXPECT_EQ(Str(first["type"]), "text/plain");
    EXPECT_EQ(Str(first["filename"]), "printer.txt");
    EXPECT_EQ(Str(first["disposition"]), "attachment");
    EXPECT_EQ(FromHex(first["hex"].toString()), text);
    QJsonObject second = parts[3].toObject();
    EXPECT_EQ(Str(second["type"]), "image/bmp");
    EXPECT_EQ(Str(second["filename"]), Utf8("snap \"3\" r\xe9sum\xe9.bmp"));
    EXPECT_EQ(FromHex(second["hex"].toString()), binary);
}

TEST_F(SmtpServerTest, HtmlMailWithImageAndAttachment)
{
    ASSERT_TRUE(StartServer());
    fs::path folder = Home.Root / "files";
    fs::create_directories(folder);
    std::string gif =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    std::ofstream(folder / "logo.gif", std::ios::binary) << gif;
    std::string csv = "time;level\n10:00;80\n";
    std::ofstream(folder / "levels.csv", std::ios::binary) << csv;

    THtmlSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, Server->Port());
    client.SetHdrSubject("HTML report");
    std::string longLine(200, 'w');
    TStringList plain;
    plain.Add("Plain text version.");
    plain.Add(".x");
    plain.Add(longLine + "=" + longLine);
    plain.Add("trailing blank ");
    client.SetPlainText(&plain);
    TStringList html;
    html.Add("<html><body><p>Level: <b>80%</b></p>");
    html.Add(".x <img src=\"cid:IMAGE1\">");
    html.Add("</body></html>");
    client.SetHtmlText(&html);
    TStringList images;
    images.Add((folder / "logo.gif").string());
    client.SetEmailImages(&images);
    TStringList files;
    files.Add((folder / "levels.csv").string());
    client.SetEmailFiles(&files);

    ASSERT_TRUE(OpenMailQuit(client, log));

    ASSERT_EQ(Server->Count(), 1);
    QJsonObject message = Server->Message(1);
    EXPECT_EQ(Str(message["content_type"]), "multipart/related");
    QJsonArray parts = message["parts"].toArray();
    std::vector<std::string> types;
    for (const QJsonValue& part : parts)
        types.push_back(Str(part.toObject()["type"]));
    EXPECT_EQ(types, (std::vector<std::string>{"multipart/related", "multipart/alternative", "text/plain",
                                               "text/html", "image/gif", "application/octet-stream"}));
    EXPECT_EQ(Str(parts[2].toObject()["text"]),
              "Plain text version.\r\n.x\r\n" + longLine + "=" + longLine + "\r\ntrailing blank \r\n");
    EXPECT_EQ(Str(parts[3].toObject()["text"]),
              "<html><body><p>Level: <b>80%</b></p>\r\n.x <img src=\"cid:IMAGE1\">\r\n</body></html>\r\n");
    QJsonObject image = parts[4].toObject();
    EXPECT_EQ(Str(image["content_id"]), "<IMAGE1>");
    EXPECT_EQ(Str(image["disposition"]), "inline");
    EXPECT_EQ(FromHex(image["hex"].toString()), gif);
    QJsonObject attachment = parts[5].toObject();
    EXPECT_EQ(Str(attachment["filename"]), "levels.csv");
    EXPECT_EQ(FromHex(attachment["hex"].toString()), csv);
    // The long text lines went out folded: no physical line of them is
    // longer than 76 characters.
    std::string raw = Server->Raw(1);
    size_t at = raw.find("\r\n\r\n"), folded = 0;
    while (at < raw.size()) {
        size_t end = raw.find("\r\n", at);
        end = end == std::string::npos ? raw.size() : end;
        std::string line = raw.substr(at, end - at);
        if (line.find("www") != std::string::npos) {
            EXPECT_LE(line.size(), 76u) << line;
            ++folded;
        }
        at = end + 2;
    }
    EXPECT_GE(folded, 6u);
}

// Files that go missing after they were chosen: skipped when the handlers
// say so (a retry that keeps failing ends in a skip), else the request fails
// and the server never delivers a cut-off message.
TEST_F(SmtpServerTest, AttachmentsThatCannotBeOpened)
{
    ASSERT_TRUE(StartServer());
    fs::path folder = Home.Root / "files";
    fs::create_directories(folder);
    std::ofstream(folder / "kept.txt") << "kept\n";
    std::ofstream(folder / "gone.txt") << "gone\n";
    std::ofstream(folder / "skipped.txt") << "skipped\n";
    TStringList files;
    files.Add((folder / "skipped.txt").string());
    files.Add((folder / "gone.txt").string());
    files.Add((folder / "kept.txt").string());

    TSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, Server->Port());
    client.SetEmailFiles(&files);
    fs::remove(folder / "gone.txt");
    int retries = 0;
    client.OnBeforeFileOpen = [](TObject*, int, const AnsiString& Name, TSmtpBeforeOpenFileAction& Action) {
        if (Name.find("skipped") != std::string::npos)
            Action = smtpBeforeOpenFileNext;
    };
    client.OnAfterFileOpen = [&](TObject*, int, const AnsiString&, std::exception* E,
                                 TSmtpAfterOpenFileAction& Action) {
        if (E) {
            ++retries;
            Action = smtpAfterOpenFileRetry;
        }
    };
    ASSERT_TRUE(OpenMailQuit(client, log));
    EXPECT_EQ(retries, MaxOpenRetries + 1);
    ASSERT_EQ(Server->Count(), 1);
    QJsonArray parts = Server->Message(1)["parts"].toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(Str(parts[2].toObject()["filename"]), "kept.txt");

    // Without a handler that decides, the mail is not sent at all.
    TSmtpClient strict(nullptr);
    ClientLog strictLog(strict);
    Address(strict, Server->Port());
    files.Delete(1);
    files.Add((folder / "late.txt").string());
    std::ofstream(folder / "late.txt") << "late\n";
    strict.SetEmailFiles(&files);
    fs::remove(folder / "late.txt");
    ASSERT_EQ(Request(strict, strictLog, &TSmtpClient::Open), 0);
    EXPECT_EQ(Request(strict, strictLog, &TSmtpClient::Mail), 500);
    EXPECT_EQ(strict.GetErrorMessage().rfind(
                  "500 Cannot open the attachment '" + (folder / "late.txt").string(), 0),
              0u)
        << strict.GetErrorMessage();
    EXPECT_FALSE(strict.GetConnected());
    // A message the client had sent would have been answered, and kept by
    // the server, before the client went on.
    EXPECT_EQ(Server->Count(), 1);
}

TEST_F(SmtpServerTest, EveryAuthenticationTypeAndNoPasswordInTheLogs)
{
    ASSERT_TRUE(StartServer({"--user", "monitor", "--password", "p4ss w0rd", "--cram", "--auth-required"}));
    struct Case {
        TSmtpAuthType type;
        const char* name;
    } cases[] = {{smtpAuthPlain, "AUTH PLAIN"},
                 {smtpAuthLogin, "AUTH LOGIN"},
                 {smtpAuthCramMD5, "AUTH CRAM-MD5"},
                 {smtpAuthAutoSelect, "AUTH CRAM-MD5"}};
    int sent = 0;
    for (const Case& c : cases) {
        TSmtpClient client(nullptr);
        ClientLog log(client);
        Aim(client, Server->Port());
        client.SetTlsMode(smtpTlsNone);
        client.SetAllowCleartextAuth(true);
        client.SetAuthType(c.type);
        client.SetUsername("monitor");
        client.SetPassword("p4ss w0rd");
        // A FromName must not become the identity (it did with PLAIN).
        client.SetFromName("Printer Monitor <monitor@plant.example>");
        client.GetRcptName()->Add("operator@plant.example");
        client.SetHdrSubject(c.name);
        client.GetMailMessage()->Add("authenticated");
        ASSERT_EQ(Request(client, log, &TSmtpClient::Open), 0) << c.name << ": " << client.GetErrorMessage();
        ASSERT_EQ(Request(client, log, &TSmtpClient::Mail), 0) << c.name << ": " << client.GetErrorMessage();
        Request(client, log, &TSmtpClient::Quit);
        ++sent;
        bool used = false;
        for (const std::string& command : log.Commands) {
            used = used || command.rfind(c.name, 0) == 0;
            EXPECT_EQ(command.find("p4ss"), std::string::npos);
            EXPECT_EQ(command.find("cDRzcyB3MHJk"), std::string::npos); // Base64 of the password
        }
        EXPECT_TRUE(used) << c.name;
        EXPECT_EQ(log.Display.find("p4ss"), std::string::npos);
        EXPECT_EQ(log.Display.find("AHAncmV"), std::string::npos);
    }
    ASSERT_EQ(Server->Count(), sent);
    EXPECT_TRUE(Server->Envelope(1)["authenticated"].toBool());

    // A wrong password: the server's refusal, in the code and the message.
    TSmtpClient client(nullptr);
    ClientLog log(client);
    Aim(client, Server->Port());
    client.SetTlsMode(smtpTlsNone);
    client.SetAllowCleartextAuth(true);
    client.SetAuthType(smtpAuthLogin);
    client.SetUsername("monitor");
    client.SetPassword("wrong");
    EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 535);
    EXPECT_EQ(client.GetErrorMessage().substr(0, 3), "535");
    EXPECT_EQ(client.GetState(), smtpReady);

    // Credentials are refused on a connection in clear text unless allowed.
    TSmtpClient careful(nullptr);
    ClientLog carefulLog(careful);
    Aim(careful, Server->Port());
    careful.SetAuthType(smtpAuthLogin);
    careful.SetUsername("monitor");
    careful.SetPassword("p4ss w0rd");
    EXPECT_EQ(Request(careful, carefulLog, &TSmtpClient::Open), 500);
    EXPECT_EQ(
        careful.GetErrorMessage(),
        "500 Authentication refused: the connection is not encrypted (allow authentication in clear text to "
        "go on).");
    for (const std::string& command : carefulLog.Commands)
        EXPECT_EQ(command.find("AUTH"), std::string::npos);
}

TEST_F(SmtpServerTest, HeaderInjectionIsRefusedBeforeAnythingIsSent)
{
    ASSERT_TRUE(StartServer());
    TSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, Server->Port());
    client.GetMailMessage()->Add("body");
    ASSERT_EQ(Request(client, log, &TSmtpClient::Open), 0);

    struct Case {
        std::function<void()> set;
        std::function<void()> undo;
    };
    // A subject holds no line break of any kind in its charset: NEL and the
    // line and paragraph separators in UTF-8 (NEL too in ISO 8859-1), a
    // vertical tab, a form feed.
    auto subject = [&](const char* charset, const std::string& text) {
        return Case{[&client, charset, text] {
                        client.SetCharSet(charset);
                        client.SetHdrSubject(text);
                    },
                    [&client] {
                        client.SetCharSet("iso-8859-1");
                        client.SetHdrSubject("ok");
                    }};
    };
    const Case cases[] = {
        {[&] { client.SetHdrSubject("Alarm\r\nBcc: everyone@example.com"); },
         [&] { client.SetHdrSubject("ok"); }},
        subject("utf-8", "Alarm\xC2\x85"
                         "Bcc: everyone@example.com"),
        subject("utf-8", "Printer 3\xE2\x80\xA8"
                         "ink low"),
        subject("utf-8", "Printer 3\xE2\x80\xA9"
                         "ink low"),
        subject("iso-8859-1", "Printer 3\x85"
                              "ink low"),
        subject("utf-8", "Printer 3\vink low"),
        subject("utf-8", "Printer 3\fink low"),
        {[&] { client.SetHdrTo("a@x\nBcc: b@x"); }, [&] { client.SetHdrTo(""); }},
        {[&] { client.GetRcptName()->Add("x@y>\r\nRCPT TO:<z@w"); },
         [&] { client.GetRcptName()->Delete(client.GetRcptName()->Count() - 1); }},
        {[&] { client.SetFromName("a@x\r\nRSET"); }, [&] { client.SetFromName("monitor@plant.example"); }},
        {[&] { client.SetHdrFrom("Name\r <a@x>"); }, [&] { client.SetHdrFrom(""); }},
    };
    for (const Case& c : cases) {
        c.set();
        size_t commands = log.Commands.size();
        EXPECT_THROW(client.Mail(), SmtpException);
        EXPECT_EQ(log.Commands.size(), commands);
        EXPECT_EQ(client.GetState(), smtpReady);
        c.undo();
    }
    // Still usable afterwards.
    EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 0) << client.GetErrorMessage();
    // The byte of NEL is a letter where the charset makes it one: "…" in
    // Windows-1252, in "Ņ" (U+0145) in UTF-8.
    for (const auto& [charset, text] :
         {std::pair{"windows-1252", "Printer 3\x85"}, std::pair{"utf-8", "Printer 3 \xC5\x85"}}) {
        client.SetCharSet(charset);
        client.SetHdrSubject(text);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 0) << charset << " " << client.GetErrorMessage();
    }
    Request(client, log, &TSmtpClient::Quit);
    EXPECT_EQ(Server->Count(), 3);
}

// A long subject goes out folded: as the server received it, no line of the
// header is longer than 78 characters, and a mail program unfolds and
// decodes it to the subject as it was given: words of ASCII, a run without
// a blank, and letters beyond ASCII.
TEST_F(SmtpServerTest, ALongSubjectIsFoldedAndReadsBackWhole)
{
    ASSERT_TRUE(StartServer());
    TSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, Server->Port());
    client.SetCharSet("utf-8");
    client.GetMailMessage()->Add("body");
    std::string words;
    while (words.size() < 5000)
        words += "Printer " + std::to_string(words.size()) + " is out of foil; ";
    words.resize(5000);
    std::string letters;
    while (letters.size() < 5000)
        letters += "Drucker St\xC3\xB6rung \xE6\x9C\xAA\xE6\x8E\xA5\xE7\xB6\x9A ";
    const std::vector<std::string> subjects = {words, std::string(5000, 'x'), letters,
                                               "Printer 3:" + std::string(75, ' ') + "ink low"};
    for (const std::string& subject : subjects) {
        client.SetHdrSubject(subject);
        ASSERT_TRUE(OpenMailQuit(client, log));
    }
    ASSERT_EQ(Server->Count(), int(subjects.size()));
    for (int n = 1; n <= int(subjects.size()); ++n) {
        SCOPED_TRACE(n);
        const std::string raw = Server->Raw(n);
        const std::string head = raw.substr(0, raw.find("\r\n\r\n") + 2);
        size_t subjectLines = 0;
        bool inSubject = false;
        for (size_t at = 0; at < head.size();) {
            const size_t end = head.find("\r\n", at);
            ASSERT_NE(end, std::string::npos);
            const std::string line = head.substr(at, end - at);
            EXPECT_LE(line.size(), 78u) << line;
            inSubject = line.rfind("Subject:", 0) == 0 || (inSubject && (line[0] == ' ' || line[0] == '\t'));
            subjectLines += inSubject;
            at = end + 2;
        }
        EXPECT_GT(subjectLines, 1u) << "the subject is folded";
        const QJsonObject message = Server->Message(n);
        EXPECT_EQ(Str(message["unfolded"].toObject()["Subject"]), subjects[size_t(n - 1)]);
        EXPECT_TRUE(message["defects"].toArray().isEmpty());
    }
}

// Every header the client writes, the message's and its parts', keeps within
// 78 characters a line, and a mail program reads each back as it was given:
// a From name of 5,000 characters (one run without a blank, words, letters
// beyond ASCII), Reply-To and Sender with it, a long subject, To and Cc lists
// of many recipients with names long and short, and an attachment with a
// long name.
TEST_F(SmtpServerTest, LongHeadersOfEveryKindAreFoldedAndReadBackWhole)
{
    ASSERT_TRUE(StartServer());
    std::string words;
    while (words.size() < 5000)
        words += "Printer monitor " + std::to_string(words.size()) + " of hall 3 ";
    words.resize(5000);
    words.back() = 'x';
    std::string letters;
    while (letters.size() < 5000)
        letters += "\xC3\x9C"
                   "berwachung \xE6\x9C\xAA\xE6\x8E\xA5\xE7\xB6\x9A ";
    letters.resize(letters.rfind(' ', 5000));
    const std::vector<std::string> fromNames = {std::string(5000, 'x'), words, letters};

    using Recipients = std::vector<std::pair<std::string, std::string>>;
    Recipients to, cc;
    for (int i = 0; i < 150; ++i) {
        std::string name = i % 10 == 0  ? "Shift " + std::string(size_t(100 + i * 3), 'y')
                           : i % 7 == 0 ? "Schicht F\xC3\xBChrung " + std::to_string(i)
                           : i % 3 == 0
                               ? std::string()
                               : "Operator " + std::to_string(i) + " of line " + std::to_string(i % 9);
        to.push_back({name, "op" + std::to_string(i) + "@plant.example"});
    }
    for (int i = 0; i < 80; ++i)
        cc.push_back({i % 2 ? std::string(90, char('a' + i % 26)) : std::string(),
                      "cc" + std::to_string(i) + "@plant.example"});
    auto list = [](const Recipients& recipients) {
        std::string text;
        for (const auto& [name, address] : recipients)
            text += (text.empty() ? "" : ", ") + (name.empty() ? address : name + " <" + address + ">");
        return text;
    };

    fs::path folder = Home.Root / "files";
    fs::create_directories(folder);
    // Names in the program's code page: ASCII here, one run without a blank
    // and one with quotes (the unit tests take letters beyond ASCII).
    const std::string fileName = std::string(200, 'p') + ".log";
    std::ofstream(folder / fileName, std::ios::binary) << "report\n";
    const std::string asciiFileName = std::string(180, 'r') + " \"final\" report.txt";
    std::ofstream(folder / asciiFileName, std::ios::binary) << "ascii\n";

    TSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, Server->Port());
    client.SetCharSet("utf-8");
    client.GetMailMessage()->Add("See the file.");
    TStringList files;
    files.Add((folder / fileName).string());
    files.Add((folder / asciiFileName).string());
    client.SetEmailFiles(&files);
    client.SetHdrTo(list(to));
    client.SetHdrCc(list(cc));
    client.SetHdrSubject(words);
    for (const std::string& name : fromNames) {
        client.SetHdrFrom(name + " <monitor@plant.example>");
        client.SetHdrReplyTo(name + " <desk@plant.example>, lead@plant.example");
        ASSERT_TRUE(OpenMailQuit(client, log));
    }

    ASSERT_EQ(Server->Count(), int(fromNames.size()));
    auto pairs = [](const QJsonValue& parsed) {
        Recipients result;
        for (const QJsonValue& item : parsed.toArray())
            result.push_back({Str(item.toArray()[0]), Str(item.toArray()[1])});
        return result;
    };
    for (int n = 1; n <= int(fromNames.size()); ++n) {
        SCOPED_TRACE(n);
        const std::string raw = Server->Raw(n);
        size_t longest = 0;
        for (size_t at = 0; at < raw.size();) {
            size_t end = raw.find("\r\n", at);
            if (end == std::string::npos)
                end = raw.size();
            EXPECT_LE(end - at, 78u) << raw.substr(at, end - at);
            longest = std::max(longest, end - at);
            at = end + 2;
        }
        const QJsonObject message = Server->Message(n);
        EXPECT_TRUE(message["defects"].toArray().isEmpty());
        EXPECT_EQ(pairs(message["from"]), (Recipients{{fromNames[size_t(n - 1)], "monitor@plant.example"}}));
        EXPECT_EQ(pairs(message["to"]), to);
        EXPECT_EQ(pairs(message["cc"]), cc);
        EXPECT_EQ(Str(message["unfolded"].toObject()["Subject"]), words);
        const QJsonObject headers = message["unfolded"].toObject();
        EXPECT_NE(Str(headers["Reply-To"]).find("desk@plant.example"), std::string::npos);
        EXPECT_NE(Str(headers["Sender"]).find("monitor@plant.example"), std::string::npos);
        const QJsonArray parts = message["parts"].toArray();
        ASSERT_EQ(parts.size(), 4);
        EXPECT_EQ(Str(parts[2].toObject()["filename"]), fileName);
        EXPECT_EQ(Str(parts[3].toObject()["filename"]), asciiFileName);
        for (const QJsonValue& part : parts)
            EXPECT_TRUE(part.toObject()["defects"].toArray().isEmpty());
    }
}

// Values no fold can shorten are refused before anything is sent: an address
// beyond the 254 characters a mail carries, a charset name beyond 40.
TEST_F(SmtpServerTest, UnfoldableHeaderValuesAreRefusedBeforeAnythingIsSent)
{
    ASSERT_TRUE(StartServer());
    const std::string longAddress = std::string(250, 'a') + "@plant.example";
    struct Case {
        void (TSmtpClient::*set)(const AnsiString&);
        std::string value;
        std::string named;
    } cases[] = {
        {&TSmtpClient::SetHdrFrom, "Monitor <" + longAddress + ">", "HdrFrom"},
        {&TSmtpClient::SetHdrTo, "a@plant.example, " + longAddress, "HdrTo"},
        {&TSmtpClient::SetHdrCc, std::string(300, 'z'), "HdrCc"},
        {&TSmtpClient::SetHdrReplyTo, "<" + longAddress + ">", "HdrReplyTo"},
        {&TSmtpClient::SetHdrReturnPath, longAddress, "HdrReturnPath"},
        {&TSmtpClient::SetCharSet, "x-" + std::string(60, 'c'), "CharSet"},
    };
    TSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, Server->Port());
    client.SetCharSet("utf-8");
    client.GetMailMessage()->Add("body");
    ASSERT_EQ(Request(client, log, &TSmtpClient::Open), 0) << client.GetErrorMessage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        (client.*c.set)(c.value);
        const size_t commands = log.Commands.size();
        try {
            client.Mail();
            ADD_FAILURE() << "sent";
        } catch (SmtpException& E) {
            EXPECT_NE(E.Message.find(c.named), std::string::npos) << E.Message;
            EXPECT_NE(E.Message.find("nothing was sent"), std::string::npos) << E.Message;
        }
        EXPECT_EQ(log.Commands.size(), commands);
        (client.*c.set)(c.named == "CharSet" ? "utf-8" : "");
    }
    // Still usable afterwards, with an address of the longest length.
    client.SetHdrTo(std::string(240, 'a') + "@plant.example");
    EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 0) << client.GetErrorMessage();
    EXPECT_EQ(Request(client, log, &TSmtpClient::Quit), 0);
    EXPECT_EQ(Server->Count(), 1);

    // The charset of an HTML mail's own part likewise.
    THtmlSmtpClient html(nullptr);
    ClientLog htmlLog(html);
    Address(html, Server->Port());
    TStringList text;
    text.Add("<p>body</p>");
    html.SetHtmlText(&text);
    ASSERT_EQ(Request(html, htmlLog, &THtmlSmtpClient::Open), 0) << html.GetErrorMessage();
    for (const std::string& charset : {"x-" + std::string(60, 'c'), std::string("utf-8\r\nBcc: x@y")}) {
        html.SetHtmlCharSet(charset);
        const size_t commands = htmlLog.Commands.size();
        EXPECT_THROW(html.Mail(), SmtpException) << charset;
        EXPECT_EQ(htmlLog.Commands.size(), commands);
    }
    html.SetHtmlCharSet("utf-8");
    EXPECT_EQ(Request(html, htmlLog, &THtmlSmtpClient::Mail), 0) << html.GetErrorMessage();
    EXPECT_EQ(Request(html, htmlLog, &THtmlSmtpClient::Quit), 0);
    EXPECT_EQ(Server->Count(), 2);
}

TEST_F(SmtpServerTest, ARefusedRecipientIsReportedButTheOthersGetTheMail)
{
    ASSERT_TRUE(StartServer({"--refuse", "nobody"}));
    TSmtpClient client(nullptr);
    ClientLog log(client);
    Aim(client, Server->Port());
    client.SetTlsMode(smtpTlsNone);
    client.SetFromName("monitor@plant.example");
    client.GetRcptName()->Add("first@plant.example");
    client.GetRcptName()->Add("nobody@plant.example");
    client.GetRcptName()->Add("third@plant.example");
    client.GetMailMessage()->Add("body");
    ASSERT_EQ(Request(client, log, &TSmtpClient::Open), 0);
    EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 550);
    EXPECT_EQ(client.GetErrorMessage(), "550 5.1.1 No such user here");
    int rcpts = 0;
    for (const std::string& command : log.Commands)
        rcpts += command.rfind("RCPT TO:", 0) == 0;
    EXPECT_EQ(rcpts, 3);
    ASSERT_EQ(Server->Count(), 1);
    QJsonArray to = Server->Envelope(1)["rcpt_tos"].toArray();
    ASSERT_EQ(to.size(), 2);
    EXPECT_EQ(Str(to[0]), "first@plant.example");
    EXPECT_EQ(Str(to[1]), "third@plant.example");
    Request(client, log, &TSmtpClient::Quit);
}

TEST_F(SmtpServerTest, StartTlsAndImplicitTlsProtectTheLogin)
{
    std::string cert, key;
    ASSERT_TRUE(testsupport::MakeTestCertificate(Home.Root, cert, key));
    {
        ASSERT_TRUE(StartServer(
            {"--starttls", cert, key, "--user", "monitor", "--password", "secret", "--cram"}, "starttls"));
        TSmtpClient client(nullptr);
        ClientLog log(client);
        Aim(client, Server->Port());
        client.SetTlsCAFile(cert);
        client.SetAuthType(smtpAuthLogin);
        client.SetUsername("monitor");
        client.SetPassword("secret");
        client.SetFromName("monitor@plant.example");
        client.GetRcptName()->Add("operator@plant.example");
        client.GetMailMessage()->Add("over TLS");
        ASSERT_EQ(Request(client, log, &TSmtpClient::Open), 0) << client.GetErrorMessage();
        EXPECT_TRUE(client.GetTlsActive());
        ASSERT_EQ(Request(client, log, &TSmtpClient::Mail), 0) << client.GetErrorMessage();
        Request(client, log, &TSmtpClient::Quit);
        EXPECT_NE(std::find(log.Commands.begin(), log.Commands.end(), "STARTTLS"), log.Commands.end());
        ASSERT_EQ(Server->Count(), 1);

        // A certificate nobody vouches for ends the session.
        TSmtpClient doubtful(nullptr);
        ClientLog doubtfulLog(doubtful);
        Aim(doubtful, Server->Port());
        EXPECT_EQ(Request(doubtful, doubtfulLog, &TSmtpClient::Open), 500);
        EXPECT_NE(doubtful.GetErrorMessage().find("certificate"), std::string::npos)
            << doubtful.GetErrorMessage();
        EXPECT_FALSE(doubtful.GetConnected());
    }
    {
        ASSERT_TRUE(StartServer({"--implicit", cert, key}, "implicit"));
        TSmtpClient client(nullptr);
        ClientLog log(client);
        Aim(client, Server->Port());
        client.SetTlsMode(smtpTlsImplicit);
        client.SetTlsCAFile(cert);
        client.SetFromName("monitor@plant.example");
        client.GetRcptName()->Add("operator@plant.example");
        client.GetMailMessage()->Add("implicit TLS");
        ASSERT_EQ(Request(client, log, &TSmtpClient::Open), 0) << client.GetErrorMessage();
        EXPECT_TRUE(client.GetTlsActive());
        ASSERT_EQ(Request(client, log, &TSmtpClient::Mail), 0) << client.GetErrorMessage();
        Request(client, log, &TSmtpClient::Quit);
        ASSERT_EQ(Server->Count(), 1);
        EXPECT_EQ(Str(Server->Message(1)["parts"].toArray()[0].toObject()["text"]), "implicit TLS\r\n");
    }
}

TEST_F(SmtpServerTest, SyncClientRunsTheSameDialogue)
{
    ASSERT_TRUE(StartServer());
    TSyncSmtpClient client(nullptr);
    Address(client, Server->Port());
    client.GetMailMessage()->Add("sync");
    EXPECT_TRUE(client.OpenSync()) << client.GetErrorMessage();
    EXPECT_TRUE(client.MailSync()) << client.GetErrorMessage();
    EXPECT_TRUE(client.QuitSync());
    EXPECT_EQ(Server->Count(), 1);
}

// ---------------------------------------------------------------------------
// Against the scripted peer

TEST_F(SmtpClientTest, MultiLineRepliesEndOnTheirLastLine)
{
    TPeerAndClient session({{"EHLO", "250-peer greets you\r\n250-AUTH LOGIN PLAIN\r\n250-AUTH=LOGIN\r\n"
                                     "250-STARTTLS\r\n250 SIZE 1000\r\n"},
                            {"MAIL", "550-Sender refused\r\n550-for a reason\r\n550 see above\r\n"}},
                           "220-first banner line\r\n220 second banner line\r\n", TPeerAndClient::InClear);
    auto& [peer, client, log] = session;
    std::vector<std::string> responses;
    client.OnResponse = [&](TObject*, const AnsiString& Msg) { responses.push_back(Msg); };
    client.SetAuthType(smtpAuthNone);
    EXPECT_EQ(Request(client, log, &TSmtpClient::Connect), 0);
    EXPECT_EQ(Request(client, log, &TSmtpClient::Ehlo), 0);
    EXPECT_EQ(client.GetAuthTypesSupported()->Text(), "LOGIN\r\nPLAIN\r\n");
    EXPECT_EQ(responses.size(), 7u);
    EXPECT_NE(log.Display.find("< 250-AUTH LOGIN PLAIN"), std::string::npos);
    client.SetFromName("a@b");
    EXPECT_EQ(Request(client, log, &TSmtpClient::MailFrom), 550);
    EXPECT_EQ(client.GetErrorMessage(), "550 see above");
    EXPECT_EQ(client.GetLastResponse(), "550 see above");
}

TEST_F(SmtpClientTest, SilentSlowAndClosingServersNeverHang)
{
    {
        // Says nothing after connecting.
        TPeerAndClient session({{"BANNER", "", ScriptedSmtpPeer::Silent}}, TPeerAndClient::Aimed);
        auto& [peer, client, log] = session;
        client.SetReplyTimeout(1);
        // A request that does not end within the limit gives -1.
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 426);
        EXPECT_EQ(client.GetErrorMessage(), "426 Timeout");
        EXPECT_EQ(client.GetState(), smtpReady);

        TSyncSmtpClient sync(nullptr);
        Aim(sync, peer.Port);
        sync.SetTimeout(1);
        {
            testsupport::HangGuard guard("the synchronous client's open", HangLimit);
            EXPECT_FALSE(sync.OpenSync());
        }
        EXPECT_EQ(sync.GetErrorMessage(), "426 Timeout");
    }
    {
        // Slow but within the time: it works.
        TPeerAndClient session({{"HELO", "250 slow\r\n", ScriptedSmtpPeer::SendReply, 500}},
                               TPeerAndClient::InClear);
        auto& [peer, client, log] = session;
        client.SetReplyTimeout(3);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0);
    }
    {
        // Hangs up in the middle of a request.
        TPeerAndClient session({{"MAIL", "", ScriptedSmtpPeer::HangUp}}, TPeerAndClient::InClearFromAToC);
        auto& [peer, client, log] = session;
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 10004);
        EXPECT_FALSE(client.GetConnected());
        EXPECT_EQ(client.GetState(), smtpReady);
    }
    {
        // Floods a line without end.
        TPeerAndClient session({{"HELO", "", ScriptedSmtpPeer::Flood}}, TPeerAndClient::InClear);
        auto& [peer, client, log] = session;
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 500);
        EXPECT_EQ(client.GetErrorMessage(), "500 Reply line longer than 4096 bytes");
        EXPECT_FALSE(client.GetConnected());
    }
    {
        // Answers with something that is not a reply.
        TPeerAndClient session({{"HELO", "hello there\r\n"}}, TPeerAndClient::InClear);
        auto& [peer, client, log] = session;
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 500);
        EXPECT_EQ(client.GetErrorMessage(), "hello there");
    }
}

TEST_F(SmtpClientTest, RefusedBannerEhloAndData)
{
    {
        TPeerAndClient session({}, "554 go away\r\n", TPeerAndClient::Aimed);
        auto& [peer, client, log] = session;
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 554);
        EXPECT_EQ(client.GetErrorMessage(), "554 go away");
    }
    {
        // EHLO refused, TLS only wanted and no login asked for: HELO, and
        // the open succeeds.
        TPeerAndClient session({{"EHLO", "502 not implemented\r\n"}}, TPeerAndClient::Aimed);
        auto& [peer, client, log] = session;
        client.SetTlsMode(smtpTlsWhenOffered);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0);
        EXPECT_EQ(peer.Lines(), (std::vector<std::string>{"EHLO test_client", "HELO test_client"}));
    }
    {
        // DATA refused: not one line of the message follows.
        TPeerAndClient session({{"DATA", "554 no mail today\r\n"}}, TPeerAndClient::InClearFromAToC);
        auto& [peer, client, log] = session;
        client.SetHdrSubject("never seen");
        client.GetMailMessage()->Add("MAIL FROM:<smuggled@x>");
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 554);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Quit), 0);
        std::vector<std::string> lines = peer.Lines();
        auto data = std::find(lines.begin(), lines.end(), "DATA");
        ASSERT_NE(data, lines.end());
        EXPECT_EQ(std::vector<std::string>(data + 1, lines.end()), (std::vector<std::string>{"QUIT"}));
    }
    {
        // Dot-stuffing and bare line breaks as the server sees them.
        TPeerAndClient session({}, TPeerAndClient::InClearFromAToC);
        auto& [peer, client, log] = session;
        client.SetOwnHeaders(true);
        client.GetMailMessage()->Add(".");
        client.GetMailMessage()->Add(".leading");
        client.GetMailMessage()->Add("smuggle\n.\nMAIL FROM:<x@y>");
        client.GetMailMessage()->Add(std::string(1500, 'L'));
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 0);
        EXPECT_EQ(peer.BodyLines(),
                  (std::vector<std::string>{"..", "..leading", "smuggle", "..", "MAIL FROM:<x@y>",
                                            std::string(998, 'L'), std::string(502, 'L')}));
    }
}

// Servers (or anyone between) that try to have the mail sent in clear, to
// answer in the server's place, or to keep the client waiting for ever.
TEST_F(SmtpClientTest, HostileServersCannotDowngradeInjectOrHoldTheClient)
{
    {
        // EHLO refused: with TLS required, or a login asked for, there is no
        // HELO in clear; the open fails with the server's reply.
        for (bool login : {false, true}) {
            TPeerAndClient session({{"EHLO", "502 not implemented\r\n"}}, TPeerAndClient::Aimed);
            auto& [peer, client, log] = session;
            client.SetTlsMode(login ? smtpTlsWhenOffered : smtpTlsRequired);
            if (login) {
                client.SetAuthType(smtpAuthLogin);
                client.SetUsername("monitor");
                client.SetPassword("secret");
            }
            EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 502) << login;
            EXPECT_EQ(client.GetErrorMessage(), "502 not implemented");
            EXPECT_EQ(client.GetState(), smtpReady);
            EXPECT_EQ(peer.Lines(), std::vector<std::string>{"EHLO test_client"}) << login;
        }
    }
    {
        // Bytes that come in clear after the server agreed to STARTTLS are
        // not taken as the first protected reply: the session ends, and
        // nothing more is said in clear.
        TPeerAndClient session(
            {{"EHLO", "250-peer\r\n250 STARTTLS\r\n"}, {"STARTTLS", "220 go ahead\r\n250 AUTH PLAIN\r\n"}},
            TPeerAndClient::Aimed);
        auto& [peer, client, log] = session;
        client.SetTlsMode(smtpTlsRequired);
        client.SetAuthType(smtpAuthPlain);
        client.SetUsername("monitor");
        client.SetPassword("secret");
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 500);
        EXPECT_EQ(client.GetErrorMessage(),
                  "500 TLS: the server sent data in clear text after agreeing to STARTTLS");
        EXPECT_FALSE(client.GetConnected());
        EXPECT_FALSE(client.GetTlsActive());
        EXPECT_EQ(peer.Lines(), (std::vector<std::string>{"EHLO test_client", "STARTTLS"}));
    }
    {
        // Continuation lines without end are cut off after a few hundred
        // lines; a reply that comes a byte at a time, each line within the
        // time but the whole reply not, ends at the time-out for the whole
        // reply. Both forms of the client end within their time.
        std::string slowReply;
        for (int i = 0; i < 40; ++i)
            slowReply += "250-x\r\n";
        slowReply += "250 ok\r\n";
        struct Case {
            Rule rule;
            int code;
            std::string message;
        } cases[] = {
            {{"EHLO", "", ScriptedSmtpPeer::EndlessLines}, 500, "500 Reply of more than 256 lines"},
            {{"EHLO", slowReply, ScriptedSmtpPeer::Trickle, 100}, 426, "426 Timeout"},
        };
        for (const Case& c : cases) {
            TPeerAndClient session({c.rule}, TPeerAndClient::Aimed);
            auto& [peer, client, log] = session;
            client.SetTlsMode(smtpTlsWhenOffered);
            client.SetReplyTimeout(2);
            // A request that does not end within the limit gives -1.
            EXPECT_EQ(Request(client, log, &TSmtpClient::Open), c.code);
            EXPECT_EQ(client.GetErrorMessage(), c.message);
            EXPECT_EQ(client.GetState(), smtpReady);
            EXPECT_FALSE(client.GetConnected());
            EXPECT_LE(client.GetAuthTypesSupported()->Count(), 32);

            TSyncSmtpClient sync(nullptr);
            Aim(sync, peer.Port);
            sync.SetTlsMode(smtpTlsWhenOffered);
            sync.SetTimeout(2);
            {
                testsupport::HangGuard guard("the synchronous client's open", HangLimit);
                EXPECT_FALSE(sync.OpenSync());
            }
            EXPECT_EQ(sync.GetErrorMessage(), c.message);
        }
    }
    {
        // A connection closed in the middle of the message: the failure
        // has its text, as every failure does.
        ScriptedSmtpPeer peer(std::vector<Rule>{{"Subject:", "", ScriptedSmtpPeer::HangUp}});
        TSmtpClient client(nullptr);
        ClientLog log(client);
        Address(client, peer.Port);
        client.SetHdrSubject("cut short");
        for (int i = 0; i < 2000; ++i)
            client.GetMailMessage()->Add("line " + std::to_string(i));
        EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0);
        EXPECT_EQ(Request(client, log, &TSmtpClient::Mail), 10004);
        EXPECT_EQ(client.GetErrorMessage(),
                  "10004 The server closed the connection before the request ended");
        EXPECT_FALSE(client.GetConnected());
    }
}

TEST_F(SmtpClientTest, AbortEndsARunningRequest)
{
    TPeerAndClient session({{"HELO", "", ScriptedSmtpPeer::Silent}}, TPeerAndClient::InClear);
    auto& [peer, client, log] = session;
    QTimer::singleShot(200, [&] { session.Client.Abort(); });
    EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 426);
    EXPECT_EQ(client.GetErrorMessage(), "426 Operation aborted.");
    EXPECT_EQ(client.GetState(), smtpReady);
    EXPECT_FALSE(client.GetConnected());
    // And the client can start again.
    EXPECT_THROW(client.Mail(), SmtpException); // no recipients
}

TEST_F(SmtpClientTest, QuitEndsWhenTheServerHangsUp)
{
    TPeerAndClient session({}, TPeerAndClient::InClear);
    auto& [peer, client, log] = session;
    // Not connected: done at once, with 0.
    EXPECT_EQ(Request(client, log, &TSmtpClient::Quit), 0);
    EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 0);
    EXPECT_EQ(Request(client, log, &TSmtpClient::Quit), 0);
    EXPECT_EQ(log.Done.back().first, smtpQuit);
    EXPECT_FALSE(client.GetConnected());
}

// A mistyped mail host and a port where nobody listens: each failure says
// what happened, in the language's words where the message table has them
// and in the socket table's where it has none, never that it is unknown.
TEST_F(SmtpClientTest, AMistypedHostAndAClosedPortAreNamed)
{
    // The message table's socket error texts, as the program's language
    // gives them (the mail client's own in English).
    SetSystemTextSource(
        [](int number) {
            const bool socketError =
                number >= SocketErrorTextNumber(WSAEINTR) && number <= SocketErrorUnknownText;
            return socketError ? u"text " + QString::number(number).toStdU16String() : WideString();
        },
        [](const WideString& english) { return english; });
    struct TSourceBack {
        ~TSourceBack() { SetSystemTextSource({}, {}); }
    } back;

    TSmtpClient client(nullptr);
    ClientLog log(client);
    Address(client, ClosedPort());
    client.SetHost("no-such-host.invalid");
    const int notFound = Request(client, log, &TSmtpClient::Open);
    // Offline, the resolver may only say that it could not ask.
    ASSERT_TRUE(notFound == WSAHOST_NOT_FOUND || notFound == WSATRY_AGAIN) << notFound;
    EXPECT_EQ(client.GetErrorMessage(), "500 " + std::string(WinsockErrorText(notFound)) + " (socket error " +
                                            std::to_string(notFound) + ")");

    client.SetHost("127.0.0.1");
    EXPECT_EQ(Request(client, log, &TSmtpClient::Open), 500);
    EXPECT_EQ(client.GetErrorMessage(), "500 text " + std::to_string(SocketErrorTextNumber(WSAECONNREFUSED)) +
                                            " (socket error " + std::to_string(WSAECONNREFUSED) + ")");
}

} // namespace
