// The messages the windows show for what a user did, in the printers' own
// English words: each case does what a user does in one window and compares
// every box it brings, in order, with those words.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/FontFiles.h"
#include "admin/FormNetwork.h"
#include "admin/FrameUser.h"
#include "admin/LabelLists.h"
#include "app/FormMain.h"
#include "diagnostics/FormDiagnostics.h"
#include "gauges/RegisterGauges.h"
#include "label/FormLabel.h"
#include "label/LabelHost.h"
#include "label/Preferences.h"
#include "link/TcpClient.h"
#include "localisation/MessageTexts.h"
#include "platform/os/Folders.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace admintest;
namespace fs = std::filesystem;

// One box the answerer saw: its text and caption as narrow strings, and Sign as only the icon bits
// of its flags, so 0 means a box without an icon.
struct TShownBox {
    std::string Text, Caption;
    UINT Sign = 0;
};

// SavedPreferences is copied from the global Preferences when the fixture is built, before SetUp,
// and TearDown puts it back; it also closes whatever descriptors HeldPort opened.
class MessageWords : public PrinterToolsTest {
protected:
    void SetUp() override
    {
        PrinterToolsTest::SetUp();
        // English is loaded before any case, so every expected text in the table is the English
        // wording.
        CurrentLanguage = "ENGLISH";
        LoadEnglishMessageTexts();
        // Every box is kept with its caption and sign; a question is answered No.
        SetMessageBoxAnswerer([this](const TMessageBoxRequest& request) {
            Shown.push_back(
                {WideToAnsi(request.Text), WideToAnsi(request.Caption), request.Flags & MB_ICONMASK});
            // Only the button bits decide the answer: a MessageBoxKind request with Yes/No or
            // Yes/No/Cancel gets IDNO, and every other request gets IDOK. That No is why
            // CopyOverAFile finds the USB file still "older".
            const UINT buttons = request.Flags & MB_TYPEMASK;
            return request.Kind == TMessageBoxRequest::MessageBoxKind &&
                           (buttons == MB_YESNO || buttons == MB_YESNOCANCEL)
                       ? IDNO
                       : IDOK;
        });
    }
    void TearDown() override
    {
        // Needed because CopyOverAFile points DefaultUsbDirectory at a temporary folder.
        Preferences = SavedPreferences;
        // Both stay -1 unless HeldPort ran, which only the SerialPortInUse case does.
        if (LockedPort >= 0)
            ::close(LockedPort);
        if (Pty >= 0)
            ::close(Pty);
        PrinterToolsTest::TearDown();
    }

    // A user row of the user manager, its password typed twice as given.
    TFrameUser* UserRow(const char* name, const char* password, const char* again, bool manager)
    {
        // The index returned is only checked to be non-negative; the new row is found by the
        // search below.
        EXPECT_GE(FormUser->AddUserRow(), 0);
        // The new row is the one still empty.
        TFrameUser* row = nullptr;
        // Keeps the last row whose name and password are both still empty, which is the row just
        // added.
        for (TFrameUser* r : FormUser->UserRows)
            if (r && r->EditName->GetText().empty() && r->EditPassword->GetText().empty())
                row = r;
        row->EditName->SetText(AnsiToWide(name));
        row->EditPassword->SetText(AnsiToWide(password));
        row->EditPasswordNext->SetText(AnsiToWide(again));
        row->SetManager(manager);
        return row;
    }
    void StoreUsers()
    {
        // Writing the settings runs the checks that bring up the boxes. Clearing the rows
        // afterwards starts the next case with an empty list.
        FormUser->ToolButtonWriteSettings->Click();
        FormUser->ClearUserRows();
    }

    // The printer on the serial port COM2, which is `device`.
    void SerialPrinterAt(const std::string& device)
    {
        // The favourite below names COM2, and that is the port given as 2 here.
        OnlyPortIs(2, device);
        AddFavourite("Line 4", "Zelt 64e", "COM2", "115200,N,8,1", "3");
        CurrentFavourite = u"Line 4";
        SelectPrinter(u"Line 4");
    }
    void AskThePrinter()
    {
        AnsiString reply;
        // Sending is expected to fail: the connect error box it brings is what these cases
        // compare.
        EXPECT_FALSE(PrinterLink.SendAndLookForReply("READ_PRINTER_VERSION", reply));
    }
    // A pseudo-terminal another program holds: its lock is taken.
    std::string HeldPort()
    {
        // The master side is granted and unlocked so the slave path can be opened. The slave is
        // then opened and locked exclusively, without blocking, and the case expects the link's
        // own open of that path to bring "Serial port already open".
        Pty = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(Pty, 0);
        ::grantpt(Pty);
        ::unlockpt(Pty);
        const std::string path = ::ptsname(Pty);
        LockedPort = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        EXPECT_GE(LockedPort, 0);
        EXPECT_EQ(::flock(LockedPort, LOCK_EX | LOCK_NB), 0);
        return path;
    }

    std::vector<TShownBox> Shown;
    TPreferences SavedPreferences = Preferences;
    // -1 means not opened.
    int Pty = -1, LockedPort = -1;
};

TEST_F(MessageWords, EveryBoxSaysThePrintersOwnWords)
{
    // When Reason is set, only the tail ": <word>" of each text is compared. When Caption is
    // non-null, every box's caption must equal it.
    const struct {
        const char* Name;
        std::function<void()> Act;
        // The boxes, in order: their texts, or with Reason the reason that
        // ends each text ("... could not be reached: <reason>").
        std::vector<std::string> Words;
        bool Reason = false;
        const char* Caption = nullptr;
    } cases[] = {
        {"UserWithoutName",
         [&] {
             UserRow("boss", "pw", "pw", true);
             UserRow("", "pw", "pw", false);
             StoreUsers();
         },
         {"All users must have names"}},
        {"UserWithoutPassword",
         [&] {
             UserRow("boss", "pw", "pw", true);
             UserRow("anna", "", "", false);
             StoreUsers();
         },
         {"All users must have passwords"}},
        {"PasswordOnce",
         [&] {
             UserRow("boss", "pw", "wp", true);
             StoreUsers();
         },
         {"All passwords must be entered twice"}},
        {"CopyOverAFile",
         [&] {
             const fs::path usb = Home->Root / "usb";
             fs::create_directories(usb);
             WriteBytes(usb / "shelf.vnl", "older");
             // The USB folder already holds shelf.vnl, so sending the label there asks whether to
             // overwrite it, and the No answer leaves the old bytes.
             Preferences.DefaultUsbDirectory = UTF8Decode(usb.string());
             FormSendFiles->RadioGroupDestination->SetItemIndex(TFormSendFiles::ToUsbFolder);
             FileAnswers.push_back({MakeFile("labels/shelf.vnl", "LABEL_TITLE Shelf\r\n")});
             FormSendFiles->ButtonSendFiles->Click();
             EXPECT_EQ(FileBytes(usb / "shelf.vnl"), "older");
         },
         {"File exists overwrite?"}},
        {"The33rdPrinter",
         [&] {
             auto monitor = std::make_unique<TFormNetwork>(nullptr);
             // MaxPrinterTiles tiles fill the monitor, so the next add returns nullptr and shows
             // one box.
             for (int i = 0; i < MaxPrinterTiles; ++i)
                 ASSERT_NE(monitor->AddPrinterTile(i, i, u""), nullptr);
             EXPECT_EQ(monitor->AddPrinterTile(0, 0, u"Extra"), nullptr);
         },
         {"Maximum printers = 32"}},
        {"DefaultFontsOver256K",
         [&] {
             // Each default font file is over 256K: one warning for each.
             for (int slot = 0; slot < DefaultFontSlots; ++slot) {
                 const fs::path file = NativePath(DefaultFontFile(slot));
                 fs::create_directories(file.parent_path());
                 // 300000 bytes is more than 256K (262144), so each of the DefaultFontSlots files
                 // brings its own warning.
                 WriteBytes(file, std::string(300000, 'f'));
             }
             FormFontManagement->ButtonDefaultFonts->Click();
         },
         std::vector<std::string>(DefaultFontSlots,
                                  "Warning - Font is over 256K and may not work in printer")},
        {"TwoLabelsPastTheList",
         [&] {
             std::vector<WideString> labels;
             // Two files past MultiLabelLimit: one box for each file refused.
             for (int i = 0; i < MultiLabelLimit + 2; ++i)
                 labels.push_back(AnsiToWide("/labels/l" + std::to_string(i) + ".vnl"));
             FormMultiLabel->AddLabelFiles(labels);
         },
         {"Multi label limit reached", "Multi label limit reached"}},
        {"TheTenthLabel",
         [&] {
             RegisterGaugeClasses();
             Application->CreateForm(FormMain);
             // MaxOpenLabels blank labels succeed and the next one fails with the box. The cleanup
             // after it deletes the children and the main form and resets ActiveLabel and
             // OpenLabelCount, so later cases see no open label.
             for (int i = 0; i < MaxOpenLabels; ++i)
                 ASSERT_TRUE(FormMain->CreateBlankLabel());
             EXPECT_FALSE(FormMain->CreateBlankLabel());
             while (FormMain->MDIChildCount() > 0)
                 delete FormMain->MDIChildren(0);
             delete FormMain;
             Application->MainForm = nullptr;
             ActiveLabel = nullptr;
             OpenLabelCount = 0;
         },
         {"Only 9 labels can be open at once"}},
        {"TheLabelInThePrinter",
         [&] {
             testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
             Choose(sim);
             AnsiString reply;
             // The label is loaded into the simulator first. Shown is cleared after that, so only
             // the diagnostics window's box is counted.
             ASSERT_TRUE(PrinterLink.SendAndLookForReply("LABEL_TITLE Crate\r\nLABEL_WIDTH 300\r\n", reply));
             Shown.clear();
             FormDiagnostics = new TFormDiagnostics(Application);
             FormDiagnostics->AfterConstruction();
             FormDiagnostics->ToolButtonGetLoadedLabel->Click();
             EXPECT_TRUE(fs::exists(Home->Home() / "label.vnl"));
             delete FormDiagnostics;
             FormDiagnostics = nullptr;
         },
         {"Label saved to Label.vnl"}},
        {"SerialPortInUse",
         [&] {
             SerialPrinterAt(HeldPort());
             AskThePrinter();
         },
         {"Serial port already open"},
         true,
         "Connect Error"},
        {"SerialPortMissing",
         [&] {
             // A path under the test root that is never created.
             SerialPrinterAt((Home->Root / "no-such-port").string());
             AskThePrinter();
         },
         {"Specified port does not exist"},
         true,
         "Connect Error"},
        {"SerialPortOfAnotherKind",
         [&] {
             // A folder where the port should be: no error the link knows.
             SerialPrinterAt(Home->Root.string());
             AskThePrinter();
         },
         {"Unknown serial comms message"},
         true,
         "Connect Error"},
        {"NetworkPrinterOff",
         [&] {
             // A loopback port with nothing listening, so the connect is refused.
             AddFavourite("Line 5", "Zelt 64e", "127.0.0.1", std::to_string(ClosedLoopbackPort()), "3");
             CurrentFavourite = u"Line 5";
             SelectPrinter(u"Line 5");
             AskThePrinter();
         },
         {WideToAnsi(TcpErrorText(10061))},
         true,
         "Connect Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts with no boxes recorded.
        Shown.clear();
        c.Act();
        // A count that differs stops the whole loop, since the index-by-index comparison below
        // would be meaningless.
        ASSERT_EQ(Shown.size(), c.Words.size());
        for (size_t i = 0; i < Shown.size(); ++i) {
            const TShownBox& box = Shown[i];
            if (c.Reason) {
                // Example: the word "Specified port does not exist" gives the end ": Specified
                // port does not exist". The text must be strictly longer than that end and finish
                // with it, so some text has to come before the colon.
                const std::string end = ": " + c.Words[i];
                EXPECT_TRUE(box.Text.size() > end.size() &&
                            box.Text.compare(box.Text.size() - end.size(), end.size(), end) == 0)
                    << box.Text;
            } else {
                EXPECT_EQ(box.Text, c.Words[i]);
            }
            // Checked for each box of the case, not only the first one.
            if (c.Caption)
                EXPECT_EQ(box.Caption, c.Caption);
        }
        // A message that is no question is a plain box, without a sign.
        if (!c.Reason && std::string(c.Name) != "CopyOverAFile")
            for (const TShownBox& box : Shown)
                EXPECT_EQ(box.Sign, 0u) << box.Text;
    }
}

} // namespace
