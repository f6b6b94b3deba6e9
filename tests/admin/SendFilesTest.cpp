// Sending files: label files copied into the USB / SD folder (asking before
// an old file is replaced, never into the root when no folder is set) or
// sent to the simulator one message each, ticked as they go.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/SendFiles.h"
#include "label/Preferences.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/stdctrls/CheckLst.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <sys/stat.h>

using namespace admintest;

namespace {

const char* const LabelA = "LABEL_TITLE A\r\nLABEL_WIDTH 100\r\nLABEL_HEIGHT 50\r\n";
const char* const LabelC = "LABEL_TITLE C\r\nLABEL_WIDTH 200\r\nLABEL_HEIGHT 50\r\n";

std::vector<bool> Ticks(TFormSendFiles* w)
{
    std::vector<bool> ticks;
    for (int i = 0; i < w->_CheckListBox1->GetItems()->GetCount(); ++i)
        ticks.push_back(w->_CheckListBox1->Checked(i));
    return ticks;
}

using SendFilesWindow = PrinterToolsTest;

struct PreferencesRestore {
    TPreferences Saved = Preferences;
    ~PreferencesRestore() { Preferences = Saved; }
};

// Makes the folder and names it the USB / SD folder in the preferences.
std::filesystem::path UsbFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    Preferences.DefaultUsbDirectory = UTF8Decode(folder.string());
    return folder;
}

TEST_F(SendFilesWindow, ThreeFilesToTheUsbFolderWithOneKeptWhenTheUserSaysNo)
{
    PreferencesRestore restore;
    TFormSendFiles* w = FormSendFiles;
    EXPECT_EQ(w->GetCaption(), u"Download files");
    EXPECT_EQ(w->RadioGroupDestination->GetItemIndex(), TFormSendFiles::ToUsbFolder);
    const std::filesystem::path usb = UsbFolder(Home->Root / "usb");
    Preferences.DefaultLabelDirectory = UTF8Decode((Home->Root / "labels").string());
    const std::vector<std::string> files = {MakeFile("labels/a.vnl", LabelA),
                                            MakeFile("labels/b.vnl", "new B"),
                                            MakeFile("labels/c.vnl", LabelC)};
    WriteBytes(usb / "b.vnl", "old B");

    const struct {
        const char* Name;
        int Answer;
        std::vector<bool> Ticks;
        const char* B;
    } cases[] = {
        {"No", IDNO, {true, false, true}, "old B"},
        {"Yes", IDYES, {true, true, true}, "new B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove(usb / "a.vnl");
        std::filesystem::remove(usb / "c.vnl");
        FileAnswers.push_back(files);
        Answers = {c.Answer};
        const int questions = Questions;
        w->ButtonSendFiles->Click();
        // The dialog started in the label folder.
        EXPECT_EQ(w->_OpenDialog1->GetInitialDir(), Preferences.DefaultLabelDirectory);
        EXPECT_EQ(Questions, questions + 1) << "only the file that is there is asked about";
        EXPECT_EQ(Ticks(w), c.Ticks);
        EXPECT_EQ(w->_ProgressBarSending->GetPosition(), 100);
        EXPECT_EQ(FileBytes(usb / "a.vnl"), LabelA);
        EXPECT_EQ(FileBytes(usb / "b.vnl"), c.B);
        EXPECT_EQ(FileBytes(usb / "c.vnl"), LabelC);
        // The question Save asks too.
        EXPECT_EQ(Boxes.back(), "File exists overwrite?");
    }
    // Nothing is left beside the copies.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(usb), std::filesystem::directory_iterator()),
              3);

    // A cancelled dialog changes nothing.
    FileAnswers.push_back({});
    w->ButtonSendFiles->Click();
    EXPECT_EQ(Ticks(w).size(), 3u);
}

// The USB folder is anyone's: a name there that is a link gets a file of its
// own when the user says to overwrite it, and the file the link pointed to
// (any file of the user's) is left as it was; a name that is a folder is
// refused with a message and left too.
TEST_F(SendFilesWindow, ALinkInTheUsbFolderIsReplacedNotFollowed)
{
    PreferencesRestore restore;
    TFormSendFiles* w = FormSendFiles;
    namespace fs = std::filesystem;
    const fs::path usb = UsbFolder(Home->Root / "usb-links");
    const std::string file = MakeFile("sent/label.vnl", LabelA);
    const fs::path precious = Home->Root / "precious.ini";
    const fs::path target = usb / "label.vnl";

    const struct {
        const char* Name;
        bool Dangling;
    } cases[] = {{"LinkToAFile", false}, {"LinkToNothing", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(target);
        fs::remove(precious);
        if (!c.Dangling)
            WriteBytes(precious, "keep me");
        fs::create_symlink(precious, target);
        Answers = {IDYES};
        const int questions = Questions;
        w->SendFiles({AnsiToWide(file)});
        EXPECT_EQ(Questions, questions + 1) << "a name that is there is asked about";
        EXPECT_EQ(Ticks(w), std::vector<bool>{true});
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_EQ(FileBytes(target), LabelA);
        if (c.Dangling)
            EXPECT_FALSE(fs::exists(fs::symlink_status(precious)));
        else
            EXPECT_EQ(FileBytes(precious), "keep me");
    }

    // A folder of the name: refused, said, and left with what it holds.
    fs::remove_all(target);
    fs::create_directories(target / "inside");
    Boxes.clear();
    const int questions = Questions;
    w->SendFiles({AnsiToWide(file)});
    EXPECT_EQ(Questions, questions);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("is not a file"), std::string::npos) << Boxes[0];
    EXPECT_NE(Boxes[0].find(target.string()), std::string::npos) << Boxes[0];
    EXPECT_EQ(Ticks(w), std::vector<bool>{false});
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(usb), fs::directory_iterator()), 1);
}

// Files planted in the USB folder, one with every set-id bit and open to
// all, one open to all: the user's copies over them have the user's usual
// mode, as new files would.
TEST_F(SendFilesWindow, CopiesOverPlantedFilesHaveTheUsersUsualMode)
{
    PreferencesRestore restore;
    TFormSendFiles* w = FormSendFiles;
    namespace fs = std::filesystem;
    const fs::path usb = UsbFolder(Home->Root / "usb-planted");
    const struct {
        const char* Name;
        mode_t Planted;
    } planted[] = {{"setid.vnl", 06777}, {"open.vnl", 0666}};
    std::vector<WideString> files;
    for (const auto& p : planted) {
        WriteBytes(usb / p.Name, "planted");
        ASSERT_EQ(chmod((usb / p.Name).c_str(), p.Planted), 0);
        files.push_back(AnsiToWide(MakeFile(std::string("mine/") + p.Name, LabelA)));
    }
    // The usual mode: 0666 less this umask.
    struct TMaskBack {
        mode_t Mask;
        ~TMaskBack() { umask(Mask); }
    } maskBack{umask(022)};
    Answers = {IDYES, IDYES};
    w->SendFiles(files);
    EXPECT_EQ(Ticks(w), (std::vector<bool>{true, true}));
    for (const auto& p : planted) {
        SCOPED_TRACE(p.Name);
        struct stat copy {};
        ASSERT_EQ(stat((usb / p.Name).c_str(), &copy), 0);
        EXPECT_EQ(FileBytes(usb / p.Name), LabelA);
        EXPECT_EQ(copy.st_mode & 07777, 0644u) << std::oct << (copy.st_mode & 07777);
        EXPECT_EQ(copy.st_mode & (S_ISUID | S_ISGID), 0u);
    }
}

TEST_F(SendFilesWindow, NoUsbFolderIsRefusedAndNothingIsCopied)
{
    PreferencesRestore restore;
    TFormSendFiles* w = FormSendFiles;
    const std::string file = MakeFile("a.vnl", LabelA);
    const struct {
        const char* Name;
        std::string Folder;
        const char* Said;
    } cases[] = {
        {"NotSet", "", "No default USB / SD directory is set"},
        {"Missing", (Home->Root / "no-card").string(), "does not exist"},
        {"AFile", file, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.clear();
        Preferences.DefaultUsbDirectory = UTF8Decode(c.Folder);
        w->SendFiles({AnsiToWide(file)});
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find(c.Said), std::string::npos) << Boxes[0];
        EXPECT_EQ(Ticks(w), std::vector<bool>{false});
        EXPECT_EQ(w->_ProgressBarSending->GetPosition(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists("/a.vnl"));

    // Said before the files are chosen: no dialog opens, so no choice is lost.
    Boxes.clear();
    Preferences.DefaultUsbDirectory.clear();
    FileAnswers.push_back({file});
    w->ButtonSendFiles->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("No default USB / SD directory is set"), std::string::npos) << Boxes[0];
    EXPECT_EQ(FileAnswers.size(), 1u) << "the file dialog was opened";
    FileAnswers.clear();
    EXPECT_EQ(CopyTargetPath(u"/media/card", "/home/u/labels/x.vnl"), "/media/card/x.vnl");
}

TEST_F(SendFilesWindow, FilesGoToThePrinterOneMessageEach)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormSendFiles* w = FormSendFiles;
    w->RadioGroupDestination->SetItemIndex(TFormSendFiles::ToCurrentFavourite);
    // An empty file and one that has gone are passed over.
    const std::vector<std::string> files = {MakeFile("a.vnl", LabelA), MakeFile("empty.vnl", ""),
                                            (Home->Root / "gone.vnl").string(), MakeFile("c.vnl", LabelC)};
    FileAnswers.push_back(files);
    w->ButtonSendFiles->Click();
    EXPECT_EQ(Ticks(w), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(w->_ProgressBarSending->GetPosition(), 100);
    ASSERT_EQ(sim.Requests().size(), 2u);
    EXPECT_EQ(sim.Requests()[0].Body, LabelA);
    EXPECT_EQ(sim.Requests()[1].Body, LabelC);
    EXPECT_EQ(sim.StateValue("labels"), "2");
    EXPECT_TRUE(Boxes.empty());
    // The status line says how many went where (the gone and the empty file did not).
    EXPECT_EQ(w->_StatusBarSendFiles->GetSimpleText(), u"Files sent to the printer \"Sim\": 2 of 4.");

    // A printer that does not answer ends the run at the first file.
    sim.Misbehave("* noreply");
    FileAnswers.push_back(files);
    w->ButtonSendFiles->Click();
    EXPECT_EQ(Ticks(w), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(w->_ProgressBarSending->GetPosition(), 0);
    EXPECT_EQ(sim.Requests().size(), 3u);
    EXPECT_TRUE(BoxSaid("Printer did not respond"));
    EXPECT_EQ(w->_StatusBarSendFiles->GetSimpleText(), u"Files sent to the printer \"Sim\": 0 of 4.");
}

// Files go to the current printer as they are, whatever its kind: a printer
// of the second line (model class 0) takes them in its own frame. Only Print,
// which makes label text, is kept to the Zelt family.
TEST_F(SendFilesWindow, PrintersOfEveryKindTakeTheFilesAsTheyAre)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(0));
    Choose(sim, "Brellam 28e");
    TFormSendFiles* w = FormSendFiles;
    w->RadioGroupDestination->SetItemIndex(TFormSendFiles::ToCurrentFavourite);
    FileAnswers.push_back({MakeFile("a.vnl", LabelA)});
    w->ButtonSendFiles->Click();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].Status, "ok");
    EXPECT_EQ(sim.Requests()[0].Body, LabelA);
    EXPECT_EQ(Ticks(w), std::vector<bool>{true});
    EXPECT_EQ(w->_StatusBarSendFiles->GetSimpleText(), u"Files sent to the printer \"Sim\": 1 of 1.");
}

// What was sent stays in the window while the printer stays; another printer
// finds an empty list, an empty bar and no status line.
TEST_F(SendFilesWindow, AnotherPrinterStartsWithAnEmptyList)
{
    testsupport::PrinterSim first(testsupport::PrinterSimOptions::ForClass(1));
    testsupport::PrinterSim second(testsupport::PrinterSimOptions::ForClass(1));
    Choose(first);
    AddFavourite("Other", "Zelt 64e", "127.0.0.1", std::to_string(second.Port()), "3");
    TFormSendFiles* w = FormSendFiles;
    w->RadioGroupDestination->SetItemIndex(TFormSendFiles::ToCurrentFavourite);
    auto showAndClose = [w] {
        WhenShown(w, [w] { w->ButtonClose->Click(); });
        ShowSendFiles();
    };
    showAndClose();
    FileAnswers.push_back({MakeFile("a.vnl", LabelA), MakeFile("c.vnl", LabelC)});
    w->ButtonSendFiles->Click();
    ASSERT_EQ(Ticks(w), (std::vector<bool>{true, true}));

    // Shown again for the same printer: the last run is still there.
    showAndClose();
    EXPECT_EQ(Ticks(w), (std::vector<bool>{true, true}));
    EXPECT_EQ(w->_ProgressBarSending->GetPosition(), 100);
    EXPECT_EQ(w->_StatusBarSendFiles->GetSimpleText(), u"Files sent to the printer \"Sim\": 2 of 2.");

    CurrentFavourite = u"Other";
    SelectPrinter(u"Other");
    showAndClose();
    EXPECT_TRUE(Ticks(w).empty());
    EXPECT_EQ(w->_ProgressBarSending->GetPosition(), 0);
    EXPECT_EQ(w->_StatusBarSendFiles->GetSimpleText(), u"");
    EXPECT_TRUE(second.Requests().empty());
}

} // namespace
