// Multi-labels and label lists: the ".VNS" list written and read back, the
// "MULTIPLE_LABELS" stream sent to the simulator (which takes its labels in
// turn) or saved as ".VNM", and the list's limit and order.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/LabelLists.h"
#include "label/Preferences.h"
#include "widgets/controls/UniListBox.h"
#include "widgets/controls/UniToolBar.h"
#include "widgets/dialogs/UniOpenDialog.h"

using namespace admintest;

namespace {

const std::string LabelA = "LABEL_TITLE Apples\r\nLABEL_WIDTH 100\r\nLABEL_HEIGHT 50\r\nFIELD 0\r\n"
                           "DRAW_FILL_RECTANGLE\r\n  X=0\r\n  Y=0\r\n  WIDTH=5\r\n  HEIGHT=5\r\n";
const std::string LabelB = "LABEL_TITLE Pears\r\nLABEL_WIDTH 200\r\nLABEL_HEIGHT 50\r\n";

TEST(LabelLists, ListsRoundTripAndStopAtTheFirstGap)
{
    testsupport::TempHome home;
    const std::filesystem::path folder = home.Root;
    const std::vector<WideString> three = {u"/labels/one.vnl", u"/labels/Gr\u00FCn two.vnl",
                                           u"/labels/three.vnl"};
    const WideString list = AnsiToWide((folder / "list.vns").string());
    ASSERT_TRUE(WriteLabelList(list, three));
    EXPECT_EQ(
        FileBytes(folder / "list.vns"),
        "[List]\r\nFile 0=/labels/one.vnl\r\nFile 1=/labels/Gr\xFCn two.vnl\r\nFile 2=/labels/three.vnl\r\n");
    EXPECT_EQ(ReadLabelList(list), three);

    const struct {
        const char* Name;
        std::string Text;
        std::vector<WideString> Files;
    } cases[] = {
        {"Gap", "[List]\r\nFile 0=/a.vnl\r\nFile 2=/c.vnl\r\n", {u"/a.vnl"}},
        {"EmptyValue", "[List]\r\nFile 0=/a.vnl\r\nFile 1=\r\nFile 2=/c.vnl\r\n", {u"/a.vnl"}},
        {"NoSection", "[Other]\r\nFile 0=/a.vnl\r\n", {}},
        {"Binary", std::string("\0\1\2\xFF", 4), {}},
    };
    for (const auto& c : cases) {
        WriteBytes(folder / "case.vns", c.Text);
        EXPECT_EQ(ReadLabelList(AnsiToWide((folder / "case.vns").string())), c.Files) << c.Name;
    }
    // Twenty at most are read.
    std::string many = "[List]\r\n";
    for (int i = 0; i < 25; ++i)
        many += "File " + std::to_string(i) + "=/l" + std::to_string(i) + ".vnl\r\n";
    WriteBytes(folder / "many.vns", many);
    EXPECT_EQ(ReadLabelList(AnsiToWide((folder / "many.vns").string())).size(), size_t(MultiLabelLimit));

    // A name with a line break, or a folder that is not there, writes nothing.
    EXPECT_FALSE(WriteLabelList(list, {u"/a\nFile 1=/evil.vnl"}));
    EXPECT_FALSE(WriteLabelList(AnsiToWide((folder / "none" / "l.vns").string()), three));
    EXPECT_EQ(ReadLabelList(list), three);
}

TEST(LabelLists, TheStreamIsTheHeadAndTheFilesByteForByte)
{
    testsupport::TempHome home;
    const std::filesystem::path a = home.Root / "a.vnl", b = home.Root / "B.VNL";
    WriteBytes(a, LabelA);
    WriteBytes(b, LabelB);
    std::string stream;
    WideString file;
    uint64_t total = 0;
    const std::vector<WideString> both = {AnsiToWide(a.string()), AnsiToWide(b.string())};
    ASSERT_EQ(BuildMultiLabel(both, 100000, stream, file, total), TMultiLabelProblem::None);
    EXPECT_EQ(stream, "MULTIPLE_LABELS\r\n" + LabelA + LabelB);
    EXPECT_EQ(total, stream.size());
    const WideString gone = AnsiToWide((home.Root / "gone.vnl").string());
    EXPECT_EQ(BuildMultiLabel({both[0], gone}, 100000, stream, file, total), TMultiLabelProblem::Missing);
    EXPECT_EQ(file, gone);
    EXPECT_TRUE(stream.empty());
    // A stream of exactly the limit is built; one byte more is not.
    const size_t exact = 17 + LabelA.size() + LabelB.size();
    EXPECT_EQ(BuildMultiLabel(both, exact, stream, file, total), TMultiLabelProblem::None);
    EXPECT_EQ(BuildMultiLabel(both, exact - 1, stream, file, total), TMultiLabelProblem::TooLarge);
    EXPECT_EQ(total, exact);
    EXPECT_TRUE(stream.empty());
}

// A list names labels: anything else it names is refused whatever its path,
// before a byte of it is read or sent.
TEST(LabelLists, OnlyLabelsAreJoined)
{
    testsupport::TempHome home;
    const std::filesystem::path label = home.Root / "a.vnl";
    WriteBytes(label, LabelA);
    WriteBytes(home.Root / "key", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n");
    WriteBytes(home.Root / "key.vnl", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n");
    std::filesystem::create_directories(home.Root / "labels");
    const struct {
        const char* Name;
        std::string Path;
        TMultiLabelProblem Problem;
    } cases[] = {
        {"SystemFile", "/etc/passwd", TMultiLabelProblem::NotALabel},
        {"UpAndAround", (home.Root / "labels" / ".." / "key").string(), TMultiLabelProblem::NotALabel},
        {"KeyNamedAsALabel", (home.Root / "labels" / ".." / "key.vnl").string(),
         TMultiLabelProblem::NotALabel},
        {"AFolder", (home.Root / "labels").string(), TMultiLabelProblem::Missing},
        {"ADevice", "/dev/zero", TMultiLabelProblem::Missing},
    };
    for (const auto& c : cases) {
        std::string stream;
        WideString file;
        uint64_t total = 0;
        EXPECT_EQ(
            BuildMultiLabel({AnsiToWide(label.string()), AnsiToWide(c.Path)}, 1 << 20, stream, file, total),
            c.Problem)
            << c.Name;
        EXPECT_EQ(file, AnsiToWide(c.Path)) << c.Name;
        EXPECT_TRUE(stream.empty()) << c.Name;
    }
}

// Names are taken whole or the list is refused: a cut name would send
// another label ("cut" for "deep").
TEST(LabelLists, LongNamesAreTakenWholeOrRefused)
{
    testsupport::TempHome home;
    std::filesystem::path deep = home.Root;
    while (deep.string().size() < 600)
        deep /= std::string(60, 'd');
    std::filesystem::create_directories(deep);
    const std::string name = (deep / "deep.vnl").string();
    ASSERT_GT(name.size(), 600u);
    WriteBytes(name, LabelA);
    const WideString list = AnsiToWide((home.Root / "long.vns").string());
    ASSERT_TRUE(WriteLabelList(list, {AnsiToWide(name)}));
    bool tooLong = true;
    EXPECT_EQ(ReadLabelList(list, &tooLong), std::vector<WideString>{AnsiToWide(name)});
    EXPECT_FALSE(tooLong);

    WriteBytes(home.Root / "longer.vns",
               "[List]\r\nFile 0=/a.vnl\r\nFile 1=/" + std::string(LongestLabelListName, 'x') + ".vnl\r\n");
    EXPECT_TRUE(ReadLabelList(AnsiToWide((home.Root / "longer.vns").string()), &tooLong).empty());
    EXPECT_TRUE(tooLong);
}

using MultiLabelWindow = PrinterToolsTest;

TEST_F(MultiLabelWindow, TwoLabelsReachTheSimulatorAsOneMultiLabel)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormMultiLabel* w = FormMultiLabel;
    EXPECT_EQ(w->GetCaption(), u"Multi Label Selection");
    const std::string a = MakeFile("a.vnl", LabelA), b = MakeFile("b.vnl", LabelB);
    FileAnswers.push_back({a, b});
    // The dialog starts in the label folder, as Send files does.
    const WideString savedFolder = Preferences.DefaultLabelDirectory;
    Preferences.DefaultLabelDirectory = UTF8Decode(Home->Root.string());
    w->ToolButtonAddFilesToMultiLabel->Click();
    Preferences.DefaultLabelDirectory = savedFolder;
    EXPECT_EQ(w->_OpenDialog1->GetInitialDir(), AnsiToWide(Home->Root.string()));
    ASSERT_EQ(w->LabelFiles(), (std::vector<WideString>{AnsiToWide(a), AnsiToWide(b)}));

    w->ToolButtonSendMultiLabel->Click();
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests()[0].Body, "MULTIPLE_LABELS\r\n" + LabelA + LabelB);
    EXPECT_EQ(sim.Requests()[0].Status, "ok"); // framed as labels
    EXPECT_EQ(sim.StateValue("multilabel"), "Apples|Pears");
    EXPECT_EQ(sim.StateValue("labels"), "2");
    EXPECT_EQ(sim.StateValue("current_label"), "Apples");
    EXPECT_EQ(sim.StateValue("label.0.objects"), "1");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarMultiLabel->GetSimpleText(),
              u"Labels sent to the printer \"Sim\" as one multi-label: 2.");

    // Saved as a multi-label file: the same bytes.
    const std::string vnm = (Home->Root / "both.vnm").string();
    FileAnswers.push_back({vnm});
    ASSERT_TRUE(w->SendOrSave(TFormMultiLabel::SaveAsFile));
    EXPECT_EQ(FileBytes(vnm), sim.Requests()[0].Body);
    FileAnswers.push_back({(Home->Root / "no-folder" / "x.vnm").string()});
    EXPECT_FALSE(w->SendOrSave(TFormMultiLabel::SaveAsFile));
    EXPECT_TRUE(BoxSaid("cannot be written"));
    EXPECT_EQ(FileBytes(vnm), sim.Requests()[0].Body);

    // A missing label stops everything, naming it.
    std::filesystem::remove(b);
    Boxes.clear();
    w->ToolButtonSendMultiLabel->Click();
    EXPECT_EQ(Boxes, std::vector<std::string>{"File not found " + b});
    EXPECT_EQ(sim.Requests().size(), 1u);

    // A list whose stream has 20 bytes or fewer sends nothing, silently.
    w->ToolButtonClearMultiList->Click();
    w->AddLabelFiles({AnsiToWide(MakeFile("tiny.vnl", "abc"))});
    Boxes.clear();
    EXPECT_FALSE(w->SendOrSave(TFormMultiLabel::SendToPrinter));
    w->ToolButtonClearMultiList->Click();
    EXPECT_FALSE(w->SendOrSave(TFormMultiLabel::SendToPrinter));
    EXPECT_TRUE(Boxes.empty());
    EXPECT_EQ(sim.Requests().size(), 1u);
}

TEST_F(MultiLabelWindow, ListsAreLimitedOrderedSavedAndOpened)
{
    TFormMultiLabel* w = FormMultiLabel;
    std::vector<std::string> many;
    for (int i = 0; i < 22; ++i)
        many.push_back("/labels/l" + std::to_string(i) + ".vnl");
    FileAnswers.push_back(many);
    w->ToolButtonAddFilesToMultiLabel->Click();
    EXPECT_EQ(w->LabelFiles().size(), size_t(MultiLabelLimit));
    // Each file left out is refused with a message of its own.
    EXPECT_EQ(Boxes, (std::vector<std::string>(2, "Multi label limit reached")));

    // Moving: the first cannot go up nor the last down.
    w->ToolButtonClearMultiList->Click();
    w->AddLabelFiles({u"/1.vnl", u"/2.vnl", u"/3.vnl"});
    TUniListBox* list = w->_UniListBoxMultiLabels;
    constexpr int NotChecked = -2;
    const struct {
        const char* Name;
        int Selected;
        TUniToolButton* Button;
        std::vector<WideString> Order;
        int SelectedAfter;
    } moves[] = {
        {"FirstUp", 0, w->UniToolButtonMultiLabelUp, {u"/1.vnl", u"/2.vnl", u"/3.vnl"}, 0},
        {"LastDown", 2, w->UniToolButtonMultiLabelDown, {u"/1.vnl", u"/2.vnl", u"/3.vnl"}, 2},
        {"FirstDown", 0, w->UniToolButtonMultiLabelDown, {u"/2.vnl", u"/1.vnl", u"/3.vnl"}, 1},
        {"LastUp", 2, w->UniToolButtonMultiLabelUp, {u"/2.vnl", u"/3.vnl", u"/1.vnl"}, 1},
        {"NoneSelected", -1, w->UniToolButtonMultiLabelUp, {u"/2.vnl", u"/3.vnl", u"/1.vnl"}, NotChecked},
    };
    for (const auto& m : moves) {
        list->ClearSelection();
        list->SetItemIndex(m.Selected);
        if (m.Selected >= 0)
            list->SetSelected(m.Selected, true);
        m.Button->Click();
        EXPECT_EQ(w->LabelFiles(), m.Order) << m.Name;
        if (m.SelectedAfter != NotChecked) {
            EXPECT_EQ(list->GetItemIndex(), m.SelectedAfter) << m.Name;
        }
    }

    // Saved and opened again: the same paths in the same order.
    const std::string vns = (Home->Root / "three.vns").string();
    FileAnswers.push_back({vns});
    w->UniToolButtonSaveLabelList->Click();
    const std::vector<WideString> saved = w->LabelFiles();
    w->ToolButtonClearMultiList->Click();
    FileAnswers.push_back({vns});
    w->UniToolButtonOpenLabelList->Click();
    EXPECT_EQ(w->LabelFiles(), saved);
    // Cancelling the open keeps the list.
    FileAnswers.push_back({});
    w->UniToolButtonOpenLabelList->Click();
    EXPECT_EQ(w->LabelFiles(), saved);
    // An empty list is not saved.
    w->ToolButtonClearMultiList->Click();
    FileAnswers.push_back({(Home->Root / "empty.vns").string()});
    w->UniToolButtonSaveLabelList->Click();
    EXPECT_FALSE(std::filesystem::exists(Home->Root / "empty.vns"));

    // Deleting takes the selected entries.
    w->AddLabelFiles({u"/1.vnl", u"/2.vnl", u"/3.vnl"});
    list->SetSelected(1, true);
    w->ToolButtonDeleteSelectedLabel->Click();
    EXPECT_EQ(w->LabelFiles(), (std::vector<WideString>{u"/1.vnl", u"/3.vnl"}));
}

TEST_F(MultiLabelWindow, AListNamingOtherFilesSendsAndSavesNothing)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormMultiLabel* w = FormMultiLabel;
    const std::string a = MakeFile("labels/a.vnl", LabelA);
    MakeFile("secret/id_ed25519", "-----BEGIN OPENSSH PRIVATE KEY-----\nAAAA\n");
    const std::string vns =
        MakeFile("labels/evil.vns", "[List]\r\nFile 0=" + a + "\r\nFile 1=/etc/passwd\r\n");
    const std::string up = (Home->Root / "labels" / ".." / "secret" / "id_ed25519").string();
    MakeFile("labels/up.vns", "[List]\r\nFile 0=" + a + "\r\nFile 1=" + up + "\r\n");
    for (const std::string& named : {std::string("/etc/passwd"), up}) {
        SCOPED_TRACE(named);
        FileAnswers.push_back({named == up ? (Home->Root / "labels" / "up.vns").string() : vns});
        w->UniToolButtonOpenLabelList->Click();
        ASSERT_EQ(w->LabelFiles().size(), 2u);
        for (int tag : {TFormMultiLabel::SendToPrinter, TFormMultiLabel::SaveAsFile}) {
            Boxes.clear();
            const std::string vnm = (Home->Root / "out.vnm").string();
            FileAnswers.push_back({vnm});
            EXPECT_FALSE(w->SendOrSave(tag));
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0],
                      "The file \"" + named +
                          "\" is not a label file (a label's name ends in \".vnl\" and it begins with a "
                          "word of the label language): nothing is sent or saved.");
            EXPECT_FALSE(std::filesystem::exists(vnm));
        }
        FileAnswers.clear();
    }
    EXPECT_TRUE(sim.Requests().empty());

    // A list with a name longer than any path is not opened; the list shown stays.
    MakeFile("labels/long.vns", "[List]\r\nFile 0=/" + std::string(5000, 'n') + ".vnl\r\n");
    const std::vector<WideString> shown = w->LabelFiles();
    FileAnswers.push_back({(Home->Root / "labels" / "long.vns").string()});
    Boxes.clear();
    w->UniToolButtonOpenLabelList->Click();
    EXPECT_EQ(w->LabelFiles(), shown);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("longer than 4095 characters"), std::string::npos) << Boxes[0];
}

class LargeMultiLabel : public MultiLabelWindow {
protected:
    // Two labels of 600,000 bytes: more than a class 0 frame carries. The
    // files are sparse: the test costs no disk and, unread, no memory.
    void AddTwoLargeLabels()
    {
        for (const char* name : {"big1.vnl", "big2.vnl"}) {
            const std::string path = MakeFile(name, LabelA);
            std::filesystem::resize_file(path, 600000);
            Large += FileBytes(path);
            FormMultiLabel->AddLabelFiles({AnsiToWide(path)});
        }
    }
    std::string Large;
};

TEST_F(LargeMultiLabel, ListsLargerThanAMessageAreRefusedBeforeTheyAreRead)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(0));
    Choose(sim, "Brellam 28e");
    AddTwoLargeLabels();
    FormMultiLabel->ToolButtonSendMultiLabel->Click();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0],
              "The labels of the list come to 1200017 bytes, more than a multi-label may hold (999999 "
              "bytes): nothing is sent or saved.");
    EXPECT_TRUE(sim.Requests().empty());
}

// A file is no frame: what no printer could take in one message is saved
// whole, with a printer of the smallest frames selected or with none.
TEST_F(LargeMultiLabel, AFileTakesTheWholeStreamWhateverPrinterIsSelected)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(0));
    AddTwoLargeLabels();
    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected ? "class 0 printer" : "no printer");
        if (selected)
            Choose(sim, "Brellam 28e");
        ASSERT_EQ(CurrentFavourite.empty(), !selected);
        const std::string vnm = (Home->Root / (selected ? "class0.vnm" : "none.vnm")).string();
        FileAnswers.push_back({vnm});
        Boxes.clear();
        FormMultiLabel->ToolButtonSaveVNM->Click();
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        const std::string saved = FileBytes(vnm);
        EXPECT_EQ(saved.size(), 1200017u);
        EXPECT_TRUE(saved == "MULTIPLE_LABELS\r\n" + Large);
    }
    EXPECT_TRUE(sim.Requests().empty());
}

// A multi-label goes to a printer of any kind, in its own frame: only Print,
// which makes label text, is kept to the Zelt family.
TEST_F(MultiLabelWindow, PrintersOfEveryKindTakeTheMultiLabel)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(0));
    Choose(sim, "Brellam 28e");
    TFormMultiLabel* w = FormMultiLabel;
    w->AddLabelFiles({AnsiToWide(MakeFile("a.vnl", LabelA)), AnsiToWide(MakeFile("b.vnl", LabelB))});
    w->ToolButtonSendMultiLabel->Click();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].Status, "ok");
    EXPECT_TRUE(sim.Requests()[0].Body.starts_with("MULTIPLE_LABELS"))
        << sim.Requests()[0].Body.substr(0, 40);
    EXPECT_EQ(w->_StatusBarMultiLabel->GetSimpleText(),
              u"Labels sent to the printer \"Sim\" as one multi-label: 2.");
}

} // namespace
