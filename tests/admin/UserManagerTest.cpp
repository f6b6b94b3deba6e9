// The user manager: the users file (check values only, mode 0600, a flag
// for stored values), the checks before storing or sending, the SET_USER
// message, and the window against the simulator: the list sent after
// CLEAR_USER_LIST, security on and off, and a manager with capitals who then
// logs in.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/FrameUser.h"
#include "admin/UserList.h"
#include "link/KeywordCrc.h"
#include "link/Login.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/os/CodePages.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComboBox.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include "platform/gui/windows/WindowObject.h"
#include "tests/support/EventPump.h"
#include "tests/support/OwnFileText.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <iterator>

#include <sys/stat.h>

using namespace admintest;

namespace {

std::string Crc(const char* text)
{
    return std::to_string(KeywordCrc(text));
}

TUserEntry Typed(const char* name, const char* password, bool manager)
{
    TUserEntry user;
    user.Name = AnsiToWide(name);
    user.Password = user.PasswordAgain = password;
    user.Manager = manager;
    return user;
}

TEST(UserList, MessagesCarryCheckValuesOfTheLowerCaseTexts)
{
    TUserEntry stored = Typed("Anna", "_CRC_4711", false);
    stored.Stored = true;
    stored.StoredCheckValue = 4711;
    const struct {
        const char* Name;
        TUserEntry User;
        std::string Block;
        std::string FilePassword;
    } cases[] = {
        {"Operator", Typed("abc", "abc", false),
         "SET_USER\r\nNAME_CRC=" + Crc("abc") + "\r\nPASSWORD_CRC=8767\r\nACCESS_LEVEL=1\r\n", "_CRC_8767"},
        {"ManagerWithCapitals", Typed("Boss", "SeCret", true),
         "SET_USER\r\nNAME_CRC=" + Crc("boss") + "\r\nPASSWORD_CRC=" + Crc("secret") +
             "\r\nACCESS_LEVEL=2\r\n",
         "_CRC_" + Crc("secret")},
        {"StoredValue", stored,
         "SET_USER\r\nNAME_CRC=" + Crc("anna") + "\r\nPASSWORD_CRC=4711\r\nACCESS_LEVEL=1\r\n", "_CRC_4711"},
        // A typed text that looks like a stored value is a password like any other.
        {"TypedLikeAStoredValue", Typed("x", "_CRC_4711", false),
         "SET_USER\r\nNAME_CRC=" + Crc("x") + "\r\nPASSWORD_CRC=" + Crc("_crc_4711") +
             "\r\nACCESS_LEVEL=1\r\n",
         "_CRC_" + Crc("_crc_4711")},
    };
    std::vector<TUserEntry> all;
    std::string joined;
    for (const auto& c : cases) {
        EXPECT_EQ(BuildSetUsersMessage({c.User}), c.Block) << c.Name;
        EXPECT_EQ(c.User.StoredPassword(), c.FilePassword) << c.Name;
        all.push_back(c.User);
        joined += c.Block;
    }
    EXPECT_EQ(BuildSetUsersMessage(all), joined);
    EXPECT_EQ(BuildSetUsersMessage({}), "");
    EXPECT_EQ(SecurityCommand(true), "SET_SECURITY_LEVEL 1");
    EXPECT_EQ(SecurityCommand(false), "SET_SECURITY_LEVEL 0");
}

TEST(UserList, ListsAreCheckedBeforeTheyAreStoredOrSent)
{
    TUserEntry differing = Typed("b", "one", false);
    differing.PasswordAgain = "two";
    TUserEntry storedEmpty = Typed("c", "", false);
    storedEmpty.Stored = true;
    const struct {
        const char* Name;
        std::vector<TUserEntry> Users;
        const char* Problem;
        int User;
        TUserField Field;
    } cases[] = {
        {"Fine", {Typed("a", "pw", true), Typed("b", "pw", false)}, "", -1, TUserField::None},
        {"Empty", {}, "At least one user MUST be a manager", -1, TUserField::None},
        {"NoManager", {Typed("a", "pw", false)}, "At least one user MUST be a manager", -1, TUserField::None},
        // The list's own words; the user at fault and what to correct come beside them.
        {"NoName",
         {Typed("a", "pw", true), Typed("", "pw", false)},
         "All users must have names",
         1,
         TUserField::Name},
        {"NoPassword",
         {Typed("a", "pw", true), Typed("b", "", false)},
         "All users must have passwords",
         1,
         TUserField::Password},
        {"PasswordsDiffer",
         {Typed("a", "pw", true), differing},
         "All passwords must be entered twice",
         1,
         TUserField::PasswordAgain},
        {"ControlInName",
         {Typed("a\r\nb", "pw", true)},
         "User 1: user names cannot hold control characters",
         0,
         TUserField::Name},
        {"StoredValueStandsForThePassword", {Typed("a", "pw", true), storedEmpty}, "", -1, TUserField::None},
    };
    for (const auto& c : cases) {
        const TUsersProblem problem = UsersProblem(c.Users);
        EXPECT_EQ(WideToAnsi(problem.Text), c.Problem) << c.Name;
        EXPECT_EQ(problem.User, c.User) << c.Name;
        EXPECT_EQ(problem.Field, c.Field) << c.Name;
        EXPECT_EQ(HasManager(c.Users), std::string(c.Problem) != "At least one user MUST be a manager")
            << c.Name;
    }
}

TEST(UserList, TheFileKeepsCheckValuesForItsOwnerOnly)
{
    testsupport::TempHome home;
    const AnsiString file = ".\\Users.INI";
    const std::string path = (home.Home() / "Users.INI").string();
    std::vector<TUserEntry> users = {Typed("abc", "abc", false), Typed("Boss", "SeCret", true)};
    ASSERT_TRUE(WriteUsersFile(file, users));
    const std::string text = FileBytes(path);
    // In UTF-8, each name with the code page its check value is taken in.
    EXPECT_EQ(testsupport::OwnFileText(path),
              "[1]\r\nName=abc\r\nPassword=_CRC_8767\r\nAccess=Operator\r\nCode Page=1252\r\n"
              "[2]\r\nName=Boss\r\nPassword=_CRC_" +
                  Crc("secret") + "\r\nAccess=Manager\r\nCode Page=1252\r\n");
    EXPECT_EQ(text.find("SeCret"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Read back, the passwords are stored values that send the same numbers.
    const std::vector<TUserEntry> read = ReadUsersFile(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].Stored);
    EXPECT_EQ(read[0].Password, "_CRC_8767");
    EXPECT_EQ(read[0].PasswordAgain, "_CRC_8767");
    EXPECT_FALSE(read[0].Manager);
    EXPECT_TRUE(read[1].Manager);
    EXPECT_EQ(BuildSetUsersMessage(read), BuildSetUsersMessage(users));
    EXPECT_TRUE(UsersProblem(read).Text.empty());

    // An old file readable by others becomes its owner's alone when rewritten.
    chmod(path.c_str(), 0644);
    ASSERT_TRUE(WriteUsersFile(file, read));
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FileBytes(path), text);

    // The first section without a name ends the list; hand-written
    // passwords and values out of range are passwords, not stored values.
    WriteBytes(path, "[1]\r\nName=Hand\r\nPassword=plain\r\nAccess=Manager\r\n"
                     "[2]\r\nPassword=_CRC_1\r\n"
                     "[3]\r\nName=Lost\r\nPassword=_CRC_2\r\n");
    std::vector<TUserEntry> hand = ReadUsersFile(file);
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_FALSE(hand[0].Stored);
    EXPECT_EQ(hand[0].PasswordCheckValue(), KeywordCrc("plain"));
    WriteBytes(
        path,
        "[1]\r\nName=Big\r\nPassword=_CRC_65536\r\nAccess=Oper\r\n[2]\r\nName=Odd\r\nPassword=_CRC_1x\r\n");
    hand = ReadUsersFile(file);
    ASSERT_EQ(hand.size(), 2u);
    EXPECT_FALSE(hand[0].Stored);
    EXPECT_TRUE(hand[0].Manager); // anything other than "Operator"
    EXPECT_FALSE(hand[1].Stored);

    // A folder that cannot take the file leaves nothing behind.
    EXPECT_FALSE(WriteUsersFile(".\\no-folder\\Users.INI", users));
    EXPECT_FALSE(std::filesystem::exists(home.Home() / "no-folder"));
}

// Each user keeps the code page it was made in: its name and a password
// written by hand give their check values in that page, whatever page this
// run has; a file without a page, or with none that can be the ANSI page,
// is in this run's page, as before.
TEST(UserList, EachUserKeepsTheCodePageItWasMadeIn)
{
    testsupport::TempHome home;
    const std::string path = (home.Home() / "Users.INI").string();
    struct TCase {
        const char* CodePage; // nullptr: no key
        UINT Taken;           // 0: this run's page
    };
    const TCase cases[] = {{"932", 932}, {"1250", 1250}, {nullptr, 0}, {"1200", 0}, {"abc", 0}, {"-1251", 0}};
    for (UINT run : {1251u, 1252u}) {
        ASSERT_TRUE(SetAnsiCodePageForTesting(run));
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(run) + " " + (c.CodePage ? c.CodePage : "none"));
            // "Hanako" made in Japanese; "Ala" with a Polish password in Polish.
            const bool japanese = c.Taken == 932, polish = c.Taken == 1250;
            const std::string name = japanese ? "\xE8\x8A\xB1\xE5\xAD\x90" : "Ala";
            const std::string password = polish ? "\xC5\x81za" : "pw";
            WriteBytes(path, "\xEF\xBB\xBF[1]\r\nName=" + name + "\r\nPassword=" + password +
                                 "\r\nAccess=Manager\r\n" +
                                 (c.CodePage ? "Code Page=" + std::string(c.CodePage) + "\r\n" : ""));
            const std::vector<TUserEntry> users = ReadUsersFile(".\\Users.INI");
            ASSERT_EQ(users.size(), 1u);
            const UINT page = c.Taken ? c.Taken : run;
            EXPECT_EQ(users[0].NameCodePage(), page);
            if (japanese)
                EXPECT_EQ(users[0].NameCheckValue(), KeywordCrc("\x89\xD4\x8E\x71"));
            else
                EXPECT_EQ(users[0].NameCheckValue(), KeywordCrc("ala"));
            EXPECT_EQ(users[0].PasswordCheckValue(),
                      polish ? KeywordCrc(std::string("\xB3") + "za") : KeywordCrc("pw"));
            EXPECT_EQ(UserCodePage(japanese ? u"\u82B1\u5B50" : u"ALA"), users[0].CodePage);
            // Written again, the page stays with the user.
            ASSERT_TRUE(WriteUsersFile(".\\Users.INI", users));
            EXPECT_NE(testsupport::OwnFileText(path).find("Code Page=" + std::to_string(page) + "\r\n"),
                      std::string::npos);
        }
    }
    SetAnsiCodePageForTesting(0);
}

using UserManagerWindow = PrinterToolsTest;

TFrameUser* AddRow(TFormUser* w, const char* name, const char* password, bool manager)
{
    EXPECT_GE(w->AddUserRow(), 0);
    TFrameUser* row = nullptr;
    for (TFrameUser* r : w->UserRows)
        if (r && r->EditName->GetText().empty())
            row = r;
    row->EditName->SetText(AnsiToWide(name));
    row->EditPassword->SetText(AnsiToWide(password));
    row->EditPasswordNext->SetText(AnsiToWide(password));
    row->SetManager(manager);
    return row;
}

TEST_F(UserManagerWindow, SendsTheListAfterClearingAndAManagerWithCapitalsLogsIn)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormUser* w = FormUser;
    EXPECT_EQ(w->GetCaption(), u"User Manager");
    w->FormShow(w);
    EXPECT_EQ(w->UserRowCount, 0);
    AddRow(w, "abc", "abc", false);
    AddRow(w, "Boss", "SeCret", true);

    // Written to the file: check values only, for the owner only. The
    // window's status line says where, with no box to click away.
    Boxes.clear();
    w->ToolButtonWriteSettings->Click();
    const std::string path = (Home->Home() / "Users.INI").string();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarUser->GetSimpleText(),
              u"The user list (2 users) is saved in \"" + UTF8Decode(path) + u"\".");
    EXPECT_NE(testsupport::OwnFileText(path).find("Password=_CRC_8767\r\n"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Sent: CLEAR_USER_LIST, then one message of SET_USER blocks.
    Boxes.clear();
    w->ToolButtonSendToPrinter->Click();
    // Said on the window's status line, not in a box.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarUser->GetSimpleText(), u"Users sent to the printer \"Sim\": 2.");
    ASSERT_TRUE(sim.WaitForRequests(2));
    EXPECT_EQ(sim.Requests()[0].Body, "CLEAR_USER_LIST");
    EXPECT_EQ(sim.Requests()[1].Body,
              BuildSetUsersMessage({Typed("abc", "abc", false), Typed("boss", "secret", true)}));
    EXPECT_EQ(sim.StateValue("users"), "2");
    EXPECT_EQ(sim.StateValue("user.0"), Crc("abc") + ",8767,1");
    EXPECT_EQ(sim.StateValue("user.1"), Crc("boss") + "," + Crc("secret") + ",2");

    // With security on, the manager logs in typing capitals differently.
    Boxes.clear();
    w->ToolButtonSecurityOn->Click();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarUser->GetSimpleText(),
              u"Security switched on in the printer \"Sim\": its users must log in.");
    EXPECT_EQ(sim.StateValue("value.SECURITY_LEVEL"), "1");
    EXPECT_EQ(Questions, 0);
    WhenShown(Security, [this] {
        Security->LabeledEditUsername->SetText(u"BOSS");
        Security->LabeledEditPassword->SetText(u"Secret");
        Security->ButtonLogin->Click();
    });
    SecurityLoginLogout();
    EXPECT_EQ(AccessLevel, 2);
    EXPECT_EQ(sim.StateValue("access_level"), "2");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    // The main window's status bar says who logged in where, once the
    // printer it waited for has answered and the waiting has gone.
    ASSERT_EQ(Host.StatusMessages.size(), 3u);
    EXPECT_EQ(Host.StatusMessages[0].rfind("Waiting for the printer \"Sim\" (IP 127.0.0.1 :", 0), 0u)
        << Host.StatusMessages[0];
    EXPECT_EQ(Host.StatusMessages[1], "");
    EXPECT_EQ(Host.StatusMessages[2], "Logged in to the printer \"Sim\" as \"BOSS\" (access level 2).");

    // Read back from the file, the list sends the same values.
    const std::string sent = sim.Requests()[1].Body;
    w->ToolButtonReadSettings->Click();
    ASSERT_EQ(w->UserRowCount, 2);
    EXPECT_EQ(w->UserRows[0]->EditPassword->GetText(), u"_CRC_8767");
    EXPECT_EQ(w->UserRows[0]->EditPasswordNext->GetText(), u"_CRC_8767");
    EXPECT_TRUE(w->UserRows[1]->IsManager());
    w->ToolButtonSendToPrinter->Click();
    EXPECT_EQ(sim.Requests().back().Body, sent);
    // Typing over a stored password makes the typed text the password.
    w->UserRows[0]->EditPassword->SetText(u"new");
    w->UserRows[0]->EditPasswordNext->SetText(u"new");
    w->ToolButtonSendToPrinter->Click();
    EXPECT_NE(sim.Requests().back().Body.find("PASSWORD_CRC=" + Crc("new") + "\r\n"), std::string::npos);

    Boxes.clear();
    w->ToolButtonSecurityOff->Click();
    EXPECT_EQ(sim.Requests().back().Body, "SET_SECURITY_LEVEL 0");
    EXPECT_EQ(sim.StateValue("value.SECURITY_LEVEL"), "0");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarUser->GetSimpleText(), u"Security switched off in the printer \"Sim\".");
    // A printer that refuses says only that it refused: the window says why.
    Boxes.clear();
    sim.Misbehave("times=1 SET_SECURITY_LEVEL error ACCESS DENIED: SET_SECURITY_LEVEL");
    w->ToolButtonSecurityOff->Click();
    EXPECT_EQ(Boxes,
              std::vector<std::string>{"The printer refused: only a manager who is logged in can switch "
                                       "security off. Log in as a manager first."});
}

TEST_F(UserManagerWindow, NothingIsStoredOrSentWithoutAManagerOrWithGaps)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormUser* w = FormUser;
    const std::string path = (Home->Home() / "Users.INI").string();
    WriteBytes(path, "[1]\r\nName=old\r\nPassword=_CRC_1\r\nAccess=Manager\r\n");
    // The row at fault takes the focus, on the entry to correct.
    w->Show();
    const struct {
        const char* Name;
        std::function<TUniEdit*()> Fill;
        const char* Message;
    } cases[] = {
        {"NoUsers", [] { return nullptr; }, "At least one user MUST be a manager"},
        {"NoManager",
         [w] {
             AddRow(w, "a", "pw", false);
             return nullptr;
         },
         "At least one user MUST be a manager"},
        {"NoName",
         [w] {
             AddRow(w, "a", "pw", true);
             AddRow(w, "b", "pw", false);
             return AddRow(w, "", "pw", false)->EditName;
         },
         "All users must have names"},
        {"NoPassword",
         [w] {
             AddRow(w, "a", "pw", true);
             return AddRow(w, "b", "", false)->EditPassword;
         },
         "All users must have passwords"},
        {"Unconfirmed",
         [w] {
             TFrameUser* row = AddRow(w, "a", "pw", true);
             row->EditPasswordNext->SetText(u"PW");
             return row->EditPasswordNext;
         },
         "All passwords must be entered twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        w->ClearUserRows();
        TUniEdit* atFault = c.Fill();
        w->SetActiveControl(nullptr);
        Boxes.clear();
        w->_StatusBarUser->SetSimpleText(u"");
        w->ToolButtonWriteSettings->Click();
        w->ToolButtonSendToPrinter->Click();
        EXPECT_EQ(Boxes, (std::vector<std::string>{c.Message, c.Message}));
        // A list that was not written is not said to be.
        EXPECT_EQ(w->_StatusBarUser->GetSimpleText(), u"");
        if (atFault)
            EXPECT_EQ(w->GetActiveControl(), atFault);
        EXPECT_TRUE(sim.Requests().empty());
        EXPECT_EQ(FileBytes(path), "[1]\r\nName=old\r\nPassword=_CRC_1\r\nAccess=Manager\r\n");
    }
    w->Hide();

    // A printer that refuses the clear gets no users.
    w->ClearUserRows();
    AddRow(w, "a", "pw", true);
    sim.Misbehave("times=1 CLEAR_USER_LIST error DENIED");
    w->ToolButtonSendToPrinter->Click();
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.StateValue("users"), "0");
}

TEST_F(UserManagerWindow, ClearingAndSecurityWithoutAManagerAskFirst)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1).WithUser("keep:pw:2"));
    Choose(sim);
    TFormUser* w = FormUser;
    AddRow(w, "op", "pw", false);

    const struct {
        const char* Name;
        TUniToolButton* Button;
        int Answer;
        const char* Sent; // nullptr: nothing
    } cases[] = {
        {"ClearRefused", w->ToolButtonClearUsers, IDNO, nullptr},
        {"ClearConfirmed", w->ToolButtonClearUsers, IDYES, "CLEAR_USER_LIST"},
        {"SecurityOnRefused", w->ToolButtonSecurityOn, IDNO, nullptr},
        {"SecurityOnConfirmed", w->ToolButtonSecurityOn, IDYES, "SET_SECURITY_LEVEL 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t before = sim.Requests().size();
        const int questions = Questions;
        Answers = {c.Answer};
        c.Button->Click();
        EXPECT_EQ(Questions, questions + 1);
        if (!c.Sent) {
            EXPECT_EQ(sim.Requests().size(), before);
            continue;
        }
        ASSERT_EQ(sim.Requests().size(), before + 1);
        EXPECT_EQ(sim.Requests().back().Body, c.Sent);
    }
    // Clearing empties the window and the printer's list, not the file.
    EXPECT_EQ(w->UserRowCount, 0);
    EXPECT_EQ(sim.StateValue("users"), "0");
    EXPECT_FALSE(std::filesystem::exists(Home->Home() / "Users.INI"));
    // With a manager in the list security goes on without a question.
    AddRow(w, "boss", "pw", true);
    const int questions = Questions;
    w->ToolButtonSecurityOn->Click();
    EXPECT_EQ(Questions, questions);
}

// What the row's level picture shows: the colour of the coat, which is
// darker for a manager.
QRgb CoatColour(TFrameUser* row)
{
    const QPixmap picture = WidgetOf(row->Handle())->grab();
    const QImage image = picture.toImage();
    const TRect bounds = row->SpeedButtonUser->BoundsRect();
    return image.pixel(bounds.Left + bounds.Width() / 2, bounds.Top + bounds.Height() * 3 / 4);
}

// The list as it is found again: opened from the file in the window shown,
// every row keeps its level in its box, and the list can be written and sent
// again as it stands. The picture follows the level at once while typing.
TEST_F(UserManagerWindow, AListReadAgainKeepsItsLevelsAndThePictureFollowsTheBox)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormUser* w = FormUser;
    const std::string path = (Home->Home() / "Users.INI").string();
    WriteBytes(path, "[1]\r\nName=Boss\r\nPassword=_CRC_1\r\nAccess=Manager\r\n"
                     "[2]\r\nName=anna\r\nPassword=_CRC_2\r\nAccess=Operator\r\n");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 0)
            w->Show();
        else
            w->ToolButtonReadSettings->Click();
        ASSERT_TRUE(testsupport::PumpUntil([w] { return w->GetShowing() && w->UserRowCount == 2; }));
        testsupport::PumpReady();
        ASSERT_NE(w->UserRows[0], nullptr);
        EXPECT_EQ(w->UserRows[0]->ComboBoxUserType->GetItemIndex(), 1);
        EXPECT_EQ(w->UserRows[0]->ComboBoxUserType->GetText(), u"Manager");
        EXPECT_EQ(w->UserRows[1]->ComboBoxUserType->GetText(), u"Operator");
        Boxes.clear();
        w->ToolButtonWriteSettings->Click();
        w->ToolButtonSendToPrinter->Click();
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        EXPECT_EQ(w->_StatusBarUser->GetSimpleText(), u"Users sent to the printer \"Sim\": 2.");
    }
    ASSERT_TRUE(sim.WaitForRequests(4));
    EXPECT_EQ(sim.StateValue("user.0"), Crc("boss") + ",1,2");

    // A row added in the window shown: the picture changes with the box and
    // with a click on it.
    const int slot = w->AddUserRow();
    ASSERT_GE(slot, 0);
    TFrameUser* row = w->UserRows[size_t(slot)];
    testsupport::PumpReady();
    const QRgb operatorCoat = CoatColour(row);
    row->ComboBoxUserType->SetItemIndex(1);
    row->ComboBoxUserTypeChange(row->ComboBoxUserType);
    testsupport::PumpReady();
    const QRgb managerCoat = CoatColour(row);
    EXPECT_NE(managerCoat, operatorCoat);
    EXPECT_EQ(managerCoat, CoatColour(w->UserRows[0]));
    row->SpeedButtonUser->Click();
    testsupport::PumpReady();
    EXPECT_EQ(CoatColour(row), operatorCoat);
    w->Hide();
}

// A character the code page cannot hold would be stored and sent as "?":
// "пароль" would become "??????", and any other such password, or "??????"
// itself, would then log in as the manager.
TEST_F(UserManagerWindow, CharactersTheCodePageCannotHoldAreRefusedBeforeAnythingIsStoredOrSent)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormUser* w = FormUser;
    const std::string path = (Home->Home() / "Users.INI").string();
    const struct {
        const char* Name;
        const char16_t* User;
        const char16_t* Password;
        const char16_t* Again;
        std::string Message;
    } cases[] = {
        {"CyrillicPassword", u"boss", u"\u043F\u0430\u0440\u043E\u043B\u044C",
         u"\u043F\u0430\u0440\u043E\u043B\u044C",
         "User \"boss\": the password holds a character that the program's code page cannot hold. Please use "
         "other characters."},
        {"OnlyTheSecondEdit", u"boss", u"secret", u"secret\u79D8",
         "User \"boss\": the password holds a character that the program's code page cannot hold. Please use "
         "other characters."},
        {"KoreanName", u"\uAD00\uB9AC\uC790", u"pw", u"pw",
         "User \"\xEA\xB4\x80\xEB\xA6\xAC\xEC\x9E\x90\": the name holds \"\xEA\xB4\x80\", a character that "
         "the "
         "program's code page cannot hold. Please use other characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        w->ClearUserRows();
        TFrameUser* row = AddRow(w, "x", "pw", true);
        row->EditName->SetText(c.User);
        row->EditPassword->SetText(c.Password);
        row->EditPasswordNext->SetText(c.Again);
        Boxes.clear();
        w->ToolButtonWriteSettings->Click();
        w->ToolButtonSendToPrinter->Click();
        ASSERT_EQ(Boxes.size(), 2u);
        // The boxes record texts in the code page; compare in UTF-8.
        EXPECT_EQ(AnsiToUtf8(Boxes[0]), AnsiToUtf8(WideToAnsi(row->CodePageProblem())));
        EXPECT_EQ(UTF8Encode(row->CodePageProblem()), c.Message);
        EXPECT_TRUE(sim.Requests().empty());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // A password of question marks typed as such is a password like any other.
    w->ClearUserRows();
    AddRow(w, "boss", "??????", true);
    Boxes.clear();
    ASSERT_TRUE(w->WriteUsersFile());
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(UserManagerWindow, TheLoginRefusesCharactersTheCodePageCannotHold)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1).WithUser("boss:??????:2"));
    Choose(sim);
    AccessLevel = 0;
    for (const char16_t* password : {u"\u0441\u0435\u043A\u0440\u0435\u0442", u"\u79D8\u5BC6"}) {
        Boxes.clear();
        WhenShown(Security, [this, password] {
            Security->LabeledEditUsername->SetText(u"boss");
            Security->LabeledEditPassword->SetText(password);
            Security->ButtonLogin->Click();
            // The window stays for another try, the password edit emptied.
            EXPECT_TRUE(Security->LabeledEditPassword->GetText().empty());
            Security->ButtonCancelLogin->Click();
        });
        SecurityLoginLogout();
        EXPECT_EQ(AccessLevel, 0);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0],
                  "User \"boss\": the password holds a character that the program's code page cannot "
                  "hold. Please use other characters.");
        EXPECT_TRUE(sim.Requests().empty());
    }
}

// A "Users.INI" written as UTF-16 holds names the code page may not: they
// show whole in the rows, and a name the code page cannot hold is refused
// with a box that names it whole before the file is rewritten (it stays as it
// was) or anything is sent; in a page that holds it, it is written in its bytes.
TEST_F(UserManagerWindow, NamesOfAUtf16UsersFileAreShownWholeAndNeverStoredAsQuestionMarks)
{
    struct TCase {
        UINT Page;
        const char16_t* Name;
        const char16_t* Refused; // "" when the page holds the name
    } cases[] = {
        {1252, u"J\u00FCrgen \u540D\u524D", u"\u540D"},
        {1252, u"\u0418\u0432\u0430\u043D", u"\u0418"},
        {1251, u"\u0418\u0432\u0430\u043D", u""},
        {932, u"J\u00FCrgen \u540D\u524D", u"\u00FC"},
    };
    TFormUser* w = FormUser;
    const std::string path = (Home->Home() / "Users.INI").string();
    std::vector<WideString> shown;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        shown.push_back(request.Text);
        return IDOK;
    });
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page);
        ASSERT_TRUE(SetAnsiCodePageForTesting(c.Page));
        const WideString name = c.Name;
        const std::u16string text =
            u"\uFEFF[1]\r\nName=" + name + u"\r\nPassword=_CRC_8767\r\nAccess=Manager\r\n";
        const std::string file(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        WriteBytes(path, file);
        shown.clear();
        w->FormShow(w);
        TFrameUser* row = nullptr;
        for (TFrameUser* r : w->UserRows)
            if (r)
                row = r;
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->EditName->GetText(), name);
        w->ToolButtonWriteSettings->Click();
        const WideString refused = c.Refused;
        if (refused.empty()) {
            EXPECT_TRUE(shown.empty());
            EXPECT_NE(testsupport::OwnFileText(path).find("Name=" + UTF8Encode(name) + "\r\n"),
                      std::string::npos);
            EXPECT_EQ(WideToAnsi(name).find('?'), std::string::npos);
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], WideFormat(MessageTexts[TextUserNameOutsideCodePage], {name, refused}));
        EXPECT_NE(shown[0].find(name), WideString::npos);
        EXPECT_EQ(FileBytes(path), file) << "the file was rewritten";
    }
    SetAnsiCodePageForTesting(0);
}

// A name in "Users.INI" with a direction override (U+202E) would turn the
// rest of the refusal box's sentence backwards: the real box shows the
// override as an escape, and its text runs left to right throughout.
TEST_F(UserManagerWindow, AUserNameThatTurnsTextAroundIsRefusedInABoxThatReadsLeftToRight)
{
    // A code page without the override, as Western sessions have.
    ASSERT_TRUE(SetAnsiCodePageForTesting(1252));
    TFormUser* w = FormUser;
    const WideString name = u"anna\u202Erotartsinimda";
    const std::u16string text =
        u"\uFEFF[1]\r\nName=" + name + u"\r\nPassword=_CRC_8767\r\nAccess=Manager\r\n";
    WriteBytes(Home->Home() / "Users.INI",
               std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    w->FormShow(w);
    // A real box, as the program shows it: read and closed once it is up.
    SetMessageBoxAnswerer({});
    QString said;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        said = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    w->ToolButtonWriteSettings->Click();
    closer.stop();
    ASSERT_FALSE(said.isEmpty()) << "no box was shown";
    EXPECT_FALSE(said.contains(QChar(0x202E))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("anna\\u202Erotartsinimda"))) << said.toStdString();
    // Laid out as the box lays it out, each character stands right of the
    // one before it.
    QTextLayout layout(said, QApplication::font());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    for (int i = 0; i + 1 < said.size(); ++i)
        ASSERT_LE(line.cursorToX(i), line.cursorToX(i + 1))
            << "turned around at " << i << ": " << said.toStdString();
    SetAnsiCodePageForTesting(0);
}

// Names are never cut: a user whose name or password is longer than a row
// takes is left out, said, and its file is not rewritten with a cut name.
TEST_F(UserManagerWindow, UsersWithNamesLongerThanARowTakesAreLeftOutNotCut)
{
    TFormUser* w = FormUser;
    const std::string path = (Home->Home() / "Users.INI").string();
    const std::string file = "[1]\r\nName=" + std::string(600, 'n') +
                             "\r\nPassword=_CRC_1\r\nAccess=Manager\r\n"
                             "[2]\r\nName=keep\r\nPassword=_CRC_2\r\nAccess=Manager\r\n"
                             "[3]\r\nName=pw\r\nPassword=" +
                             std::string(31, 'p') + "\r\nAccess=Operator\r\n";
    WriteBytes(path, file);
    std::vector<int> leftOut;
    const std::vector<TUserEntry> users = ReadUsersFile(".\\Users.INI", &leftOut);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].Name, u"keep");
    EXPECT_EQ(leftOut, (std::vector<int>{1, 3}));

    w->FormShow(w);
    EXPECT_EQ(w->UserRowCount, 1);
    EXPECT_EQ(Boxes,
              (std::vector<std::string>{
                  "User 1 of \"Users.INI\" has a name or password longer than 30 characters: that user is "
                  "left out.",
                  "User 3 of \"Users.INI\" has a name or password longer than 30 characters: that user is "
                  "left out."}));
    EXPECT_EQ(FileBytes(path), file);
}

TEST_F(UserManagerWindow, RowsFillSlotsInOrderAndStopAtTen)
{
    TFormUser* w = FormUser;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w->AddUserRow(), i);
    // Deleting rows 1, 2, 4, 5 and 6 leaves slots 0, 3 and 7.
    for (int slot : {1, 2, 4, 5, 6}) {
        w->UserRows[size_t(slot)]->SpeedButtonDelete->Click();
        EXPECT_NE(w->UserRows[size_t(slot)], nullptr) << "freed inside its own click";
        w->_TimerDeleteTimer(w);
        EXPECT_EQ(w->UserRows[size_t(slot)], nullptr);
    }
    EXPECT_EQ(w->UserRowCount, 3);
    const char* names[] = {"zero", "three", "seven"};
    int n = 0;
    for (TFrameUser* row : w->UserRows)
        if (row) {
            row->EditName->SetText(AnsiToWide(names[n++]));
            row->EditPassword->SetText(u"pw");
            row->EditPasswordNext->SetText(u"pw");
        }
    w->UserRows[3]->SpeedButtonUser->Click(); // the button toggles the level
    EXPECT_TRUE(w->UserRows[3]->IsManager());
    EXPECT_EQ(w->UserRows[3]->ComboBoxUserType->GetItemIndex(), 1);
    ASSERT_TRUE(w->WriteUsersFile());
    const std::string text = testsupport::OwnFileText(Home->Home() / "Users.INI");
    EXPECT_EQ(text, "[1]\r\nName=zero\r\nPassword=_CRC_" + Crc("pw") +
                        "\r\nAccess=Operator\r\nCode Page=1252\r\n[2]\r\nName=three\r\nPassword=_CRC_" +
                        Crc("pw") +
                        "\r\nAccess=Manager\r\nCode Page=1252\r\n[3]\r\nName=seven\r\nPassword=_CRC_" +
                        Crc("pw") + "\r\nAccess=Operator\r\nCode Page=1252\r\n");

    // New rows fill the gaps first; the eleventh is refused.
    EXPECT_EQ(w->AddUserRow(), 3);
    EXPECT_NE(w->UserRows[1], nullptr);
    while (w->UserRowCount < MaxUsers)
        EXPECT_GE(w->AddUserRow(), 0);
    EXPECT_FALSE(w->ToolButtonAddUser->GetEnabled());
    EXPECT_EQ(w->AddUserRow(), -1);
    w->UserRows[9]->SpeedButtonDelete->Click();
    w->_TimerDeleteTimer(w);
    EXPECT_TRUE(w->ToolButtonAddUser->GetEnabled());

    // Each row has its own name; the level choices come from the messages.
    EXPECT_EQ(w->UserRows[0]->ComboBoxUserType->GetItems()->Get(0), u"Operator");
    EXPECT_EQ(w->UserRows[0]->ComboBoxUserType->GetItems()->Get(1), u"Manager");
    EXPECT_NE(w->UserRows[0]->GetName(), w->UserRows[1]->GetName());
    EXPECT_EQ(w->UserRows[0]->GetName().rfind("Frames", 0), 0u);

    // A row's delete button says what its column heading says, translated.
    EXPECT_EQ(w->UserRows[0]->SpeedButtonDelete->GetCaption(), u"Delete");
    w->LabelDelete->SetCaption(u"Supprimer");
    w->ClearUserRows();
    w->AddUserRow();
    EXPECT_EQ(w->UserRows[0]->SpeedButtonDelete->GetCaption(), u"Supprimer");
}

} // namespace

namespace {

// One user is said in the singular, which French and others write with
// another noun than the plural: "(1 utilisateur)", never "(1 utilisateurs)".
TEST_F(UserManagerWindow, AListOfOneUserIsSaidInTheSingular)
{
    struct TBackToEnglish {
        ~TBackToEnglish() { ChangeLanguage(EnglishLanguage); }
    } back;
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormUser* w = FormUser;
    w->FormShow(w);
    AddRow(w, "Boss", "abc", true);
    const WideString path = UTF8Decode((Home->Home() / "Users.INI").string());
    const struct {
        const char* Language;
        const char16_t* One;
    } cases[] = {{"ENGLISH", u"(1 user)"}, {"FRENCH", u"(1 utilisateur)"}, {"GERMAN", u"(1 Benutzer)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        ChangeLanguage(c.Language);
        w->ToolButtonWriteSettings->Click();
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        const WideString said = w->_StatusBarUser->GetSimpleText();
        EXPECT_EQ(said, MessageText(TextUserWritten, {path}));
        EXPECT_NE(said.find(c.One), WideString::npos) << WideToAnsi(said);
    }
    // Two are said in the plural.
    ChangeLanguage("FRENCH");
    AddRow(w, "def", "def", false);
    w->ToolButtonWriteSettings->Click();
    EXPECT_EQ(w->_StatusBarUser->GetSimpleText(), MessageText(TextUsersWritten, {2, path}));
}

using UserManagerLanguages = PrinterToolsTest;

// Each heading stands over its column and fits it, and a row's button and
// tips speak the language, in every language.
TEST_F(UserManagerLanguages, HeadingsFitTheirColumnsAndRowsSpeakEveryLanguage)
{
    InEveryLanguage<TFormUser>("users", [](TFormUser* w, const AnsiString& language) {
        ASSERT_GE(w->AddUserRow(), 0);
        TFrameUser* row = w->UserRows[0];
        const struct {
            TUniLabel* Heading;
            TControl* Column;
        } columns[] = {{w->LabelUsername, row->EditName},
                       {w->LabelPassword, row->EditPassword},
                       {w->LabelConfirmPassword, row->EditPasswordNext},
                       {w->LabelAccess, row->ComboBoxUserType},
                       {w->LabelDelete, row->SpeedButtonDelete}};
        for (size_t i = 0; i < std::size(columns); ++i) {
            const int left = columns[i].Heading->GetLeft();
            const int end = i + 1 < std::size(columns) ? columns[i + 1].Column->GetLeft() : row->GetWidth();
            EXPECT_LE(std::abs(left - columns[i].Column->GetLeft()), 4)
                << language << " " << columns[i].Heading->GetName() << " is not over its column";
            EXPECT_LE(left + CaptionWidthNeeded(columns[i].Heading), end)
                << language << " " << columns[i].Heading->GetName() << " runs out of its column";
        }
        EXPECT_LE(CaptionWidthNeeded(row->SpeedButtonDelete), row->SpeedButtonDelete->GetWidth()) << language;
        EXPECT_EQ(row->SpeedButtonDelete->GetCaption(), w->LabelDelete->GetCaption()) << language;
        EXPECT_EQ(row->SpeedButtonDelete->GetHint(), w->LabelDelete->GetHint()) << language;
        EXPECT_EQ(row->SpeedButtonUser->GetHint(), w->LabelAccess->GetHint()) << language;
        if (language != "ENGLISH") {
            EXPECT_NE(row->SpeedButtonDelete->GetHint(), u"Delete this user") << language;
            EXPECT_NE(row->SpeedButtonUser->GetHint(), u"Operator or manager: click the picture to change")
                << language;
        }
    });
}

} // namespace
