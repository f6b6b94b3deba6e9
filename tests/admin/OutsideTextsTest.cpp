// Texts from outside on their way to the screen, against a hostile printer
// and a hostile favourites file: a login reply whose access level is no
// number (a box at once, cut, its password masked, and the program goes on),
// and a favourite whose name holds terminal escapes, line breaks, a bell and
// a megabyte, on every status line that names the current printer.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/FormParameters.h"
#include "link/KeywordCrc.h"
#include "link/Login.h"
#include "platform/gui/forms/Application.h"
#include "platform/rtl/ShownText.h"
#include "tests/support/HangGuard.h"
#include "tests/support/HostilePeer.h"
#include "widgets/controls/UniButtons.h"
#include "widgets/controls/UniComCtrls.h"
#include "widgets/controls/UniExtCtrls.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

using namespace admintest;
using testsupport::HostilePeer;
using testsupport::PeerScript;
using namespace std::chrono_literals;

namespace {

using OutsideTexts = PrinterToolsTest;

// A class 1 reply frame around `body`, with its length and check value.
std::string ReplyFrame(const std::string& body)
{
    char length[8];
    std::snprintf(length, sizeof length, "%07zu", body.size());
    const uint32_t check = KeywordCrc(body);
    return "^R.CS" + std::string(length) + body + char((check >> 8) & 0xFF) + char(check & 0xFF);
}

// What a text may show of the outside: no control character, no line break,
// no password; its length within a line's room.
void ExpectShownOnOneLine(const WideString& text, size_t room, const std::string& where)
{
    SCOPED_TRACE(where);
    EXPECT_LE(text.size(), room) << text.size();
    for (char16_t c : text)
        ASSERT_FALSE(c < 0x20 || c == 0x7F) << "a raw control character " << int(c);
    EXPECT_EQ(text.find(u"hunter2"), WideString::npos);
}

// The login window sends the login; the printer answers an access level
// that is no number. The box that says so comes up (a real one), and what
// it quotes is cut, escaped and masked, the rest of its sentence whole; the
// window stays for another try and the access level is unchanged.
TEST_F(OutsideTexts, ALoginReplyThatIsNoNumberIsAShortBoxAndTheProgramGoesOn)
{
    std::string huge = "ACCESS_LEVEL=1x\x1B]0;owned\x07\x1B[2J PASSWORD=hunter2 ";
    while (huge.size() < 9999000)
        huge += "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n";
    const struct {
        const char* Name;
        std::string Body;
    } cases[] = {{"PasswordInTheLevel", "LEVEL=1x PASSWORD=hunter2"}, {"TenMegabytes", huge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        HostilePeer peer(HostilePeer::Tcp,
                         PeerScript().ReceiveUntil("PASSWORD_CRC=").Send(ReplyFrame(c.Body)), 60s);
        AddFavourite("Hostile", "Zelt 64e", "127.0.0.1", std::to_string(peer.Port()), "30");
        CurrentFavourite = u"Hostile";
        SelectPrinter(u"Hostile");
        ASSERT_EQ(PrinterModelClass, 1);
        AccessLevel = 3;
        // A real box, as the program shows it: its text is taken and it is
        // closed once it is up.
        SetMessageBoxAnswerer({});
        QString said;
        int boxes = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++boxes;
            said = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        closer.start(10);
        bool stayed = false;
        {
            testsupport::HangGuard guard(std::string("The login box of ") + c.Name);
            Security->LabeledEditUsername->SetText(u"anna");
            Security->LabeledEditPassword->SetText(u"pw1");
            // As the message loop does with what a button's click raises.
            try {
                Security->ButtonLogin->Click();
            } catch (...) {
                Application->HandleException(Security);
            }
            stayed = Security->GetModalResult() == 0;
        }
        closer.stop();
        EXPECT_EQ(boxes, 1);
        EXPECT_TRUE(stayed) << "the window closed as if the login had gone through";
        EXPECT_EQ(AccessLevel, 3);
        const WideString text = said.toStdU16String();
        EXPECT_TRUE(text.starts_with(u"'1x")) << said.toStdString();
        EXPECT_NE(text.find(u"PASSWORD=*"), WideString::npos) << said.toStdString();
        // The stars end where the quote does: the box says what is wrong.
        EXPECT_TRUE(text.ends_with(u"*' is not a valid integer value.") ||
                    text.ends_with(u"*\u2026' is not a valid integer value."))
            << said.toStdString();
        ExpectShownOnOneLine(text, ShownTextLimit + 60, c.Name);
        if (c.Body == huge)
            EXPECT_NE(text.find(u"\\x1B]0;owned\\x07\\x1B[2J"), WideString::npos) << said.toStdString();
        EXPECT_EQ(peer.Connections(), 1);
    }
}

// A favourite whose name is a terminal's escapes, a line break, a bell and a
// megabyte: every status line that names the current printer shows it cut,
// on one line, with its control characters as escapes.
TEST_F(OutsideTexts, AHostileFavouriteNameIsShownByTheRuleOnEveryStatusLine)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1).WithUser("boss:pw2:2"));
    const AnsiString name = "Line\x1B]0;owned\x07\x1B[2J\r\nPASSWORD=hunter2 " + AnsiString(1 << 20, 'N');
    AddFavourite(name, "Zelt 64e", "127.0.0.1", std::to_string(sim.Port()), "5");
    CurrentFavourite = AnsiToWide(name);
    SelectPrinter(CurrentFavourite);
    ASSERT_EQ(PrinterModelClass, 1);
    const WideString shownName = CurrentFavouriteShownName();
    EXPECT_TRUE(shownName.starts_with(u"Line\\x1B]0;owned\\x07\\x1B[2J\\r\\nPASSWORD=****"))
        << WideToAnsi(shownName);
    EXPECT_EQ(shownName.back(), u'\u2026');
    // Each status line with its own words around the name: a line's room
    // for the name and the sentence's own length.
    const size_t room = ShownTextLimit + 120;
    auto check = [&](const WideString& line, const std::string& where) {
        ExpectShownOnOneLine(line, room, where);
        EXPECT_NE(line.find(shownName), WideString::npos) << where << ": " << WideToAnsi(line);
    };

    // Print, with a label whose title is hostile too.
    Host.LabelText = "LABEL_TITLE Shelf\x1B[2J\x07\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n";
    ASSERT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
    ASSERT_FALSE(Host.StatusMessages.empty());
    const WideString printed = AnsiToWide(Host.StatusMessages.back());
    check(printed, "printed");
    EXPECT_NE(printed.find(u"Shelf\\x1B[2J\\x07"), WideString::npos) << Host.StatusMessages.back();

    // Logged in.
    WhenShown(Security, [this] {
        Security->LabeledEditUsername->SetText(u"boss");
        Security->LabeledEditPassword->SetText(u"pw2");
        Security->ButtonLogin->Click();
    });
    SecurityLoginLogout();
    ASSERT_EQ(AccessLevel, 2);
    check(AnsiToWide(Host.StatusMessages.back()), "logged in");

    // The printer tool windows.
    FormUser->ToolButtonSecurityOn->Click();
    Boxes.clear(); // the question whether to go on without a manager in the list
    check(FormUser->_StatusBarUser->GetSimpleText(), "security on");
    FormUser->ToolButtonSecurityOff->Click();
    check(FormUser->_StatusBarUser->GetSimpleText(), "security off");
    FormPostview->ToolButtonForcePrint->Click();
    check(FormPostview->_StatusBarPostview->GetSimpleText(), "print asked");
    for (int slot = 0; slot < PrinterFontSlots; ++slot)
        FormFontManagement->_CheckBoxDownloadFont[size_t(slot)]->SetCheckedState(false);
    FormFontManagement->ButtonLoadClick(FormFontManagement);
    check(FormFontManagement->_StatusBarFonts->GetSimpleText(), "fonts sent");
    const std::string label = MakeFile("a.vnl", Host.LabelText);
    FormMultiLabel->AddLabelFiles({AnsiToWide(label), AnsiToWide(label)});
    FormMultiLabel->ToolButtonSendMultiLabel->Click();
    check(FormMultiLabel->_StatusBarMultiLabel->GetSimpleText(), "multi-label sent");
    FormSendFiles->RadioGroupDestination->SetItemIndex(TFormSendFiles::ToCurrentFavourite);
    FileAnswers.push_back({label});
    FormSendFiles->ButtonSendFiles->Click();
    check(FormSendFiles->_StatusBarSendFiles->GetSimpleText(), "files sent");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();

    // A printer of another kind: the parameters window says it has no
    // settings to show, naming it.
    AddFavourite(name + "2", "Brellam 28e", "127.0.0.1", std::to_string(sim.Port()), "5");
    CurrentFavourite = AnsiToWide(name + "2");
    SelectPrinter(CurrentFavourite);
    ASSERT_EQ(PrinterModelClass, 0);
    WideString note;
    WhenShown(FormParameters, [&] {
        note = FormParameters->HelpTextOf(FormParameters->_Panel29);
        FormParameters->ButtonClose->Click();
    });
    PrinterParametersDialog();
    check(note, "no settings of this printer");
}

} // namespace
