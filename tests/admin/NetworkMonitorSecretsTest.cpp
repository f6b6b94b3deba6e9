// The network monitor's mail password in the desktop's secret store. The
// outer tests run this program again as a child: once inside a private D-Bus
// session (dbus-run-session) with a real Secret Service (gnome-keyring-daemon,
// its keyring in the test's own folder), once with a session bus that does not
// exist, so that no secret store answers. The password must be stored and read
// back there, and be nowhere in "Network.ini" or the log; without a store it is
// asked for once and kept in memory.
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "admin/FormNetwork.h"
#include "admin/FrameNetworkPrinter.h"
#include "admin/MailPasswordStore.h"
#include "net/SmtpMailClient.h"
#include "platform/os/ProfileStrings.h"
#include "tests/support/HostilePeer.h"
#include "tests/support/MailServer.h"
#include "tests/support/OwnFileText.h"
#include "tests/support/ThisProgram.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <filesystem>
#include <fstream>

using namespace admintest;
namespace fs = std::filesystem;

namespace {

constexpr const char* InsideSession = "VARNIMO_TEST_IN_SECRET_SESSION";
constexpr const char* WithoutStore = "VARNIMO_TEST_WITHOUT_SECRET_STORE";
constexpr const char* Password = "Pa55-w0rd for the relay";

std::string Text(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file below `folder` that holds `text`.
// Files holding the text as 8-bit or UTF-8 text, or in UTF-16 (as the
// language files are).
std::vector<std::string> FilesHolding(const fs::path& folder, const std::string& text)
{
    std::string wide;
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && (Text(entry.path()).find(text) != std::string::npos ||
                                        Text(entry.path()).find(wide) != std::string::npos))
            found.push_back(entry.path().string());
    return found;
}

void ExpectChildPassed(const testsupport::TChildRun& run, std::initializer_list<const char*> tests)
{
    ASSERT_EQ(run.NotStarted, "");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    for (const char* test : tests)
        EXPECT_TRUE(run.Passed(test)) << test << " did not pass in the child:\n" << run.Output;
}

TEST(MailPasswordSecrets, KeptInARealSecretService)
{
    if (std::getenv(InsideSession) || std::getenv(WithoutStore))
        GTEST_SKIP() << "already inside";
    const testsupport::TChildRun run = testsupport::RunThisProgram(
        {"dbus-run-session", "--"}, "SecretStoreInside.*", {{InsideSession, "1"}}, 600000);
    ASSERT_EQ(run.NotStarted, "")
        << "dbus-run-session (package dbus-bin, installed by scripts/install-deps) is "
           "needed for this test";
    ExpectChildPassed(run, {"SecretStoreInside.StoredReadBackAndInNoFile",
                            "SecretStoreInside.AnOldPasswordMovesIntoTheStore"});
}

TEST(MailPasswordSecrets, WithoutAStoreThePasswordIsAskedOnce)
{
    if (std::getenv(InsideSession) || std::getenv(WithoutStore))
        GTEST_SKIP() << "already inside";
    testsupport::TempHome home;
    // A session bus that is not there, and one that takes the connection and
    // never answers (silent for as long as the child may run): no secret
    // store can answer.
    constexpr int ChildLimitMs = 600000;
    testsupport::HostilePeer silent(testsupport::HostilePeer::Unix, testsupport::PeerScript(),
                                    std::chrono::milliseconds(2 * ChildLimitMs));
    for (const std::string& bus :
         {"unix:path=" + (home.Root / "no-bus").string(), "unix:path=" + silent.SocketPath()}) {
        SCOPED_TRACE(bus);
        const testsupport::TChildRun run = testsupport::RunThisProgram(
            {}, "SecretStoreAbsent.*", {{WithoutStore, "1"}, {"DBUS_SESSION_BUS_ADDRESS", bus}},
            ChildLimitMs);
        ExpectChildPassed(run, {"SecretStoreAbsent.AskedOnceKeptInMemoryOnly",
                                "SecretStoreAbsent.ADeclinedAnswerIsNotAskedAgain"});
    }
}

// The monitor window against a mail server that wants the password, over STARTTLS.
class SecretStoreTest : public PrinterWindowsTest {
protected:
    void SetUp() override
    {
        PrinterWindowsTest::SetUp();
        ASSERT_TRUE(testsupport::MakeTestCertificate(Home->Root / "tls", Cert, CertKey));
        Mail = std::make_unique<testsupport::MailServer>(
            Home->Root / "mail", std::vector<std::string>{"--starttls", Cert, CertKey, "--user", "monitor",
                                                          "--password", Password, "--auth-required"});
        ASSERT_TRUE(Mail->Started()) << Mail->Errors();
        AddFavourite("Dark", "Zelt 64e", "127.0.0.1", std::to_string(ClosedLoopbackPort()));
        PrinterLink.NetworkTimeout = PrinterLink.SerialTimeout = 3000;
        Open();
    }
    void TearDown() override
    {
        Close();
        Mail.reset();
        PrinterWindowsTest::TearDown();
    }

    void Open()
    {
        Monitor = new TFormNetwork(nullptr);
        FormNetwork = Monitor;
        Monitor->_SmtpClient->SetTlsCAFile(Cert);
        Monitor->Show();
    }
    void Close()
    {
        if (Monitor && Monitor->GetVisible())
            Monitor->Hide();
        delete Monitor;
        Monitor = nullptr;
        FormNetwork = nullptr;
    }
    void Settings(const char16_t* password)
    {
        Monitor->LabeledEditEmail->SetText(u"ops@plant.example");
        Monitor->LabeledEditHost->SetText(AnsiToWide("127.0.0.1:" + std::to_string(Mail->Port())));
        Monitor->LabeledEditUsername->SetText(u"monitor");
        Monitor->LabeledEditPassword->SetText(password);
        Monitor->CheckBoxSendEmail->SetCheckedState(true);
        Monitor->CheckBoxOffline->SetCheckedState(true);
    }
    AnsiString Key() const
    {
        return TMailPasswordStore::AccountKey("monitor", "127.0.0.1:" + std::to_string(Mail->Port()));
    }
    // The log page as it shows once it is looked at.
    std::string Log() const
    {
        Monitor->ShowWaitingLogLines();
        return WideToAnsi(Monitor->_Memo1->GetLines()->Text());
    }
    // One cycle over the printer that does not answer: one warning e-mail.
    void OneCycle()
    {
        Monitor->ToolButtonConnect->Click();
        Monitor->ToolButtonDisconnect->Click();
    }

    std::string Cert, CertKey;
    std::unique_ptr<testsupport::MailServer> Mail;
    TFormNetwork* Monitor = nullptr;
};

// ---------------------------------------------------------------- a real store

class SecretStoreInside : public SecretStoreTest {
protected:
    void SetUp() override
    {
        if (!std::getenv(InsideSession))
            GTEST_SKIP()
                << "runs inside the private D-Bus session MailPasswordSecrets.KeptInARealSecretService makes";
        // One service for the whole run: the secret store's client keeps its
        // session with the service it first met.
        if (!Keyring)
            StartSecretService();
        if (HasFatalFailure())
            return;
        SecretStoreTest::SetUp();
    }
    void TearDown() override
    {
        if (std::getenv(InsideSession))
            SecretStoreTest::TearDown();
    }
    static void TearDownTestSuite()
    {
        if (!Keyring)
            return;
        Keyring->terminate();
        if (!Keyring->waitForFinished(3000))
            Keyring->kill();
        Keyring->waitForFinished(3000);
        Keyring.reset();
        KeyringFolder.reset();
    }

    // gnome-keyring-daemon with its login keyring unlocked, its files in a
    // folder of the test's own, once it owns the Secret Service's name on the bus.
    static void StartSecretService()
    {
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no private session bus";
        KeyringFolder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(KeyringFolder->isValid());
        const fs::path root = KeyringFolder->path().toStdString();
        const fs::path runtime = root / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(root.string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        Keyring = std::make_unique<QProcess>();
        Keyring->setProcessEnvironment(environment);
        Keyring->start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
        ASSERT_TRUE(Keyring->waitForStarted(120000))
            << "gnome-keyring-daemon (installed by scripts/install-deps) could not be started: "
            << Keyring->errorString().toStdString();
        // The keyring's password on standard input, written out before anything waits.
        Keyring->write("keyring-of-the-test");
        Keyring->waitForBytesWritten(3000);
        Keyring->closeWriteChannel();
        // A bound against a hang, as for every peer a test starts: a busy
        // machine may take long to start a daemon and its bus.
        ASSERT_TRUE(testsupport::WaitUntil(
            [&] { return ServiceOwned() || Keyring->state() != QProcess::Running; },
            "gnome-keyring-daemon to offer the Secret Service", testsupport::PeerStartBound))
            << Keyring->readAllStandardError().toStdString();
        ASSERT_EQ(Keyring->state(), QProcess::Running)
            << "gnome-keyring-daemon ended: " << Keyring->readAllStandardError().toStdString();
    }
    static bool ServiceOwned()
    {
        QProcess ask;
        ask.start("dbus-send",
                  {"--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"});
        ask.waitForFinished(3000);
        return ask.readAllStandardOutput().contains("boolean true");
    }

    static inline std::unique_ptr<QTemporaryDir> KeyringFolder;
    static inline std::unique_ptr<QProcess> Keyring;
};

TEST_F(SecretStoreInside, StoredReadBackAndInNoFile)
{
    // The store itself: kept, and read back by a store that never saw it.
    {
        TMailPasswordStore store;
        EXPECT_TRUE(store.Keep("Test account", "first"));
        EXPECT_TRUE(store.StoreAnswers());
        TMailPasswordStore fresh;
        EXPECT_EQ(fresh.Find("Test account"), std::optional<AnsiString>("first"));
        EXPECT_EQ(fresh.Find("Nobody's account"), std::nullopt);
        EXPECT_TRUE(fresh.StoreAnswers());
    }

    // Typed and saved: into the store, and the file's key stays empty.
    Settings(AnsiToWide(Password).c_str());
    Monitor->ToolButtonSaveNetworkClick(Monitor);
    EXPECT_NE(Monitor->LabelPasswordStore->GetCaption().find(u"secret store, never"), WideString::npos)
        << WideToAnsi(Monitor->LabelPasswordStore->GetCaption());
    const std::string file = testsupport::OwnFileText(Home->Home() / "Network.ini");
    EXPECT_NE(file.find("Username=monitor\r\nPassword=\r\n"), std::string::npos) << file;
    TMailPasswordStore other;
    EXPECT_EQ(other.Find(Key()), std::optional<AnsiString>(Password));

    // A new window (a new run) finds it there and logs in with it.
    Close();
    Open();
    EXPECT_EQ(WideToAnsi(Monitor->LabeledEditPassword->GetText()), Password);
    Monitor->AddPrinterTile(10, 10, u"Dark");
    OneCycle();
    ASSERT_EQ(Mail->Count(), 1) << Log();
    EXPECT_TRUE(Mail->Envelope(1)["authenticated"].toBool());
    EXPECT_EQ(Log().find(Password), std::string::npos);
    Close();

    // Nowhere in the data folder: not in Network.ini, not in the saved logs.
    EXPECT_TRUE(fs::exists(Home->Home() / "log"));
    EXPECT_EQ(FilesHolding(Home->Home(), Password), std::vector<std::string>{});
    EXPECT_EQ(FilesHolding(Home->Root / "config", Password), std::vector<std::string>{});
}

TEST_F(SecretStoreInside, AnOldPasswordMovesIntoTheStore)
{
    std::ofstream(Home->Home() / "Network.ini", std::ios::binary)
        << "[Printer "
           "0]\r\nAllocated=TRUE\r\nX=10\r\nY=10\r\nFavourite=Dark\r\n[Warning]\r\nEmail=ops@plant."
           "example\r\n"
           "Host=mail.example\r\nUsername=legacy\r\nPassword=old Secret\r\nSend=TRUE\r\n";
    Monitor->ToolButtonOpenNetworkClick(Monitor);
    EXPECT_EQ(Monitor->PrinterTileCount, 1);
    EXPECT_EQ(Monitor->LabeledEditPassword->GetText(), u"old Secret");
    EXPECT_NE(Log().find("moved to the desktop's secret store and removed from the file"), std::string::npos)
        << Log();
    // The older program's 8-bit file is still 8-bit text: only the key was emptied.
    const std::string file = Text(Home->Home() / "Network.ini");
    EXPECT_EQ(file.find("old Secret"), std::string::npos) << file;
    EXPECT_NE(file.find("Password=\r\n"), std::string::npos) << file;
    TMailPasswordStore store;
    EXPECT_EQ(store.Find(TMailPasswordStore::AccountKey("legacy", "mail.example")),
              std::optional<AnsiString>("old Secret"));
}

// ---------------------------------------------------------------- no store

class SecretStoreAbsent : public SecretStoreTest {
protected:
    void SetUp() override
    {
        if (!std::getenv(WithoutStore))
            GTEST_SKIP()
                << "runs in the child MailPasswordSecrets.WithoutAStoreThePasswordIsAskedOnce starts";
        SecretStoreTest::SetUp();
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            if (request.Kind != TMessageBoxRequest::InputQueryKind) {
                Boxes.push_back(WideToAnsi(request.Text));
                return IDOK;
            }
            Prompts.push_back(WideToAnsi(request.Text));
            if (!Answer)
                return int(mrCancel);
            *request.Value = AnsiToWide(*Answer);
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        if (std::getenv(WithoutStore))
            SecretStoreTest::TearDown();
    }

    std::vector<std::string> Prompts;
    std::optional<AnsiString> Answer;
};

TEST_F(SecretStoreAbsent, AskedOnceKeptInMemoryOnly)
{
    TMailPasswordStore store;
    EXPECT_FALSE(store.Keep("Test account", "first"));
    EXPECT_FALSE(store.StoreAnswers());
    EXPECT_EQ(store.Find("Test account"), std::optional<AnsiString>("first"));

    Answer = Password;
    Settings(u"");
    Monitor->AddPrinterTile(10, 10, u"Dark");
    OneCycle();
    ASSERT_EQ(Prompts.size(), 1u);
    EXPECT_NE(Prompts[0].find("No secret store answers"), std::string::npos) << Prompts[0];
    EXPECT_NE(WideToAnsi(Monitor->LabelPasswordStore->GetCaption()).find("this session only"),
              std::string::npos);
    ASSERT_EQ(Mail->Count(), 1) << Log();
    EXPECT_TRUE(Mail->Envelope(1)["authenticated"].toBool());

    // The next start asks nothing, the password is still known.
    OneCycle();
    EXPECT_EQ(Prompts.size(), 1u);
    ASSERT_EQ(Mail->Count(), 2) << Log();
    EXPECT_TRUE(Mail->Envelope(2)["authenticated"].toBool());

    // Saved: not in the file; the log says it is kept for this session only.
    Monitor->LabeledEditPassword->SetText(AnsiToWide(Password));
    Monitor->ToolButtonSaveNetworkClick(Monitor);
    EXPECT_NE(Log().find("kept for this session only"), std::string::npos) << Log();
    EXPECT_NE(testsupport::OwnFileText(Home->Home() / "Network.ini").find("Password=\r\n"),
              std::string::npos);
    EXPECT_EQ(Log().find(Password), std::string::npos);
    Close();
    EXPECT_EQ(FilesHolding(Home->Home(), Password), std::vector<std::string>{});
}

TEST_F(SecretStoreAbsent, ADeclinedAnswerIsNotAskedAgain)
{
    Settings(u"");
    Monitor->AddPrinterTile(10, 10, u"Dark");
    OneCycle();
    OneCycle();
    EXPECT_EQ(Prompts.size(), 1u);
    // Without the password the server refuses; the log says why, nothing else does.
    EXPECT_EQ(Mail->Count(), 0);
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(Log().find("Notification email sent"), std::string::npos) << Log();
}

} // namespace
