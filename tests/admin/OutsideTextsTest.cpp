// Texts from outside on their way to the screen, against a hostile printer:
// a login reply whose access level is no number (a box at once, cut, its
// password masked, and the program goes on).
#include "tests/admin/PrinterToolsTestSupport.h"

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
// it quotes is cut, escaped and masked; the window stays for another try
// and the access level is unchanged.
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
        CurrentFavourite = "Hostile";
        SelectPrinter("Hostile");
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
        ExpectShownOnOneLine(text, ShownTextLimit + 60, c.Name);
        if (c.Body == huge)
            EXPECT_NE(text.find(u"\\x1B]0;owned\\x07\\x1B[2J"), WideString::npos) << said.toStdString();
        EXPECT_EQ(peer.Connections(), 1);
    }
}

} // namespace
