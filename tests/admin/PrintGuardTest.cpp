// Every way a label goes to a printer (Print, a system printer, a
// multi-label, Send files) first names the objects that would not print as
// they show and sends nothing unless the user says Yes; the printer
// simulator tells what arrived.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "label/FormLabel.h"
#include "label/LabelScriptReader.h"
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/Printer.h"
#include "widgets/controls/UniRadioGroup.h"

#include <QPointer>

#include <algorithm>

using namespace admintest;

namespace {

// A barcode in a PC font that Code 39 cannot hold (a letter beyond ASCII)
// and a text of this page that prints as it shows.
const std::string Refused = "FIELD 1\r\nDRAW_BARCODE\r\n  X=3.000\r\n  Y=20.000\r\n  HEIGHT=15.000\r\n"
                            "  WIDTH=40.000\r\n  ANGLE=0\r\n  FONT=Liberation Sans\r\n  SIZE=8\r\n"
                            "  BAR_WIDTH=2\r\n  READABLE=TRUE\r\n  TEXT_POSITION=BELOW\r\n"
                            "  ALIGNMENT=CENTRE\r\n  BARTYPE=CODE39\r\n  TEXT=SHELF\xC4\r\n";
const std::string Plain = "FIELD 2\r\nDRAW_TEXT\r\n  TEXT=Apples\r\n  X=2.000\r\n  Y=3.000\r\n  ANGLE=0\r\n"
                          "  FONT=INTERNAL2\r\n  BOLD=FALSE\r\n  ITALIC=FALSE\r\n  UNDERLINE=FALSE\r\n"
                          "  INVERSE=FALSE\r\n  SIZE=10\r\n";
// A text in a PC font whose bytes are a Japanese label's (0x81 is no letter here).
const std::string OtherPageText =
    "FIELD 3\r\nDRAW_TEXT\r\n  TEXT=\x81\x40\x93\xfa\r\n  X=2.000\r\n  Y=30.000\r\n"
    "  ANGLE=0\r\n  FONT=Liberation Sans\r\n  BOLD=FALSE\r\n  ITALIC=FALSE\r\n"
    "  UNDERLINE=FALSE\r\n  INVERSE=FALSE\r\n  SIZE=10\r\n";
const std::string Head = "LABEL_TITLE Shelf\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n";

// The main window's label writer, not the recording host's fixed text.
struct WritingHost : TRecordingHost {
    bool WriteActiveLabelForPrint(const WideString& fileName) override
    {
        ++Writes;
        return TPrinterCommandHost::WriteActiveLabelForPrint(fileName);
    }
    int SetActiveLabelScale(int) override { return 0; }
};

class PrintGuardTest : public PrinterToolsTest {
protected:
    void SetUp() override
    {
        PrinterToolsTest::SetUp();
        SetPrinterCommandHost(&Writing);
        Frame = OpenLabelFrame();
    }
    void TearDown() override
    {
        SetCommonDialogAnswerer({});
        if (Label) {
            Label->LabelModified = 0;
            delete Label.data();
        }
        CloseLabelFrame(Frame);
        PrinterToolsTest::TearDown();
    }
    // The active label, read from `text` as Open reads a file.
    void OpenLabel(const std::string& text)
    {
        Label = NewForm<TFormLabel>(Application);
        Label->Show();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return ActiveLabel == Label.data(); }));
        ReadLabelScript(*Label, text, smOpen);
        Label->LabelModified = 0;
    }
    // The one question about the objects, naming the refused barcode.
    ::testing::AssertionResult AskedAboutTheBarcode(size_t boxesBefore) const
    {
        const auto asked =
            std::count_if(Boxes.begin() + long(boxesBefore), Boxes.end(), [](const std::string& box) {
                return box.find("Barcode \"SHELF") != std::string::npos &&
                       box.find("Wrong character") != std::string::npos;
            });
        if (asked != 1)
            return ::testing::AssertionFailure() << asked << " questions naming the barcode";
        return ::testing::AssertionSuccess();
    }

    WritingHost Writing;
    TForm* Frame = nullptr;
    QPointer<TFormLabel> Label;
};

TEST_F(PrintGuardTest, PrintSendsALabelWithARefusedBarcodeOnlyWhenTheUserSaysYes)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    OpenLabel(Head + Refused + Plain);

    Answers = {IDNO};
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Declined);
    EXPECT_TRUE(AskedAboutTheBarcode(0));
    EXPECT_EQ(Writing.Writes, 0);
    EXPECT_FALSE(std::filesystem::exists(PrintFilePath()));

    const size_t before = Boxes.size();
    Answers = {IDYES};
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
    EXPECT_TRUE(AskedAboutTheBarcode(before));
    ASSERT_TRUE(sim.WaitForRequests(1));
    // The simulator had nothing before the Yes: this is the one request.
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_NE(sim.Requests()[0].Body.find("TEXT=SHELF\xC4"), std::string::npos);
    EXPECT_EQ(sim.StateValue("current_label"), "Shelf");

    // A label that prints as it shows asks nothing.
    Label->DeleteObject(0);
    Label->LabelModified = 0;
    const int questions = Questions;
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Sent);
    EXPECT_EQ(Questions, questions);
    EXPECT_TRUE(sim.WaitForRequests(2));

    // A text written in a Japanese label's page prints in this page's
    // letters: asked about with that reason, and No sends nothing.
    ReadLabelScript(*Label, OtherPageText, smOpen);
    Label->LabelModified = 0;
    const size_t boxesBefore = Boxes.size();
    Answers = {IDNO};
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Declined);
    ASSERT_EQ(Boxes.size(), boxesBefore + 1);
    EXPECT_NE(Boxes.back().find("Text \""), std::string::npos) << Boxes.back();
    EXPECT_NE(Boxes.back().find("another language's code page"), std::string::npos) << Boxes.back();
    EXPECT_EQ(sim.Requests().size(), 2u);
}

TEST_F(PrintGuardTest, ASystemPrinterGetsSuchALabelOnlyWhenTheUserSaysYes)
{
    OpenLabel(Head + Refused);
    int dialogs = 0;
    SetCommonDialogAnswerer([&](TCommonDialog*) {
        ++dialogs;
        return true;
    });
    const std::filesystem::path pdf = Home->Root / "label.pdf";
    Printer()->SetOutputFileName(pdf.string());

    Answers = {IDNO};
    EXPECT_FALSE(PrintActiveLabelToSystemPrinter());
    EXPECT_TRUE(AskedAboutTheBarcode(0));
    // Asked before the print dialog: nothing was chosen, nothing printed.
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    Answers = {IDYES};
    EXPECT_TRUE(PrintActiveLabelToSystemPrinter());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(PrintGuardTest, AMultiLabelHoldingSuchALabelGoesOnlyWhenTheUserSaysYes)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormMultiLabel* w = FormMultiLabel;
    const std::string good = MakeFile("good.vnl", Head + Plain);
    const std::string bad = MakeFile("bad.vnl", Head + Refused);
    w->AddLabelFiles({AnsiToWide(good), AnsiToWide(bad)});

    Answers = {IDNO};
    EXPECT_FALSE(w->SendOrSave(TFormMultiLabel::SendToPrinter));
    EXPECT_TRUE(AskedAboutTheBarcode(0));
    // The question names the file the object is in.
    EXPECT_TRUE(BoxSaid("bad.vnl"));
    EXPECT_FALSE(BoxSaid("good.vnl"));
    // Saving a multi-label file sends nothing and asks nothing.
    FileAnswers.push_back({(Home->Root / "both.vnm").string()});
    const size_t before = Boxes.size();
    EXPECT_TRUE(w->SendOrSave(TFormMultiLabel::SaveAsFile));
    EXPECT_EQ(Boxes.size(), before);
    EXPECT_TRUE(sim.Requests().empty());

    Answers = {IDYES};
    EXPECT_TRUE(w->SendOrSave(TFormMultiLabel::SendToPrinter));
    ASSERT_TRUE(sim.WaitForRequests(1));
    EXPECT_EQ(sim.Requests()[0].Body, "MULTIPLE_LABELS\r\n" + FileBytes(good) + FileBytes(bad));

    // Without the refused label nothing is asked.
    w->ToolButtonClearMultiListClick(nullptr);
    w->AddLabelFiles({AnsiToWide(good), AnsiToWide(good)});
    const int questions = Questions;
    EXPECT_TRUE(w->SendOrSave(TFormMultiLabel::SendToPrinter));
    EXPECT_EQ(Questions, questions);
}

TEST_F(PrintGuardTest, SendFilesSendsSuchALabelOnlyWhenTheUserSaysYes)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormSendFiles* w = FormSendFiles;
    w->RadioGroupDestination->SetItemIndex(TFormSendFiles::ToCurrentFavourite);
    const std::vector<WideString> files = {AnsiToWide(MakeFile("good.vnl", Head + Plain)),
                                           AnsiToWide(MakeFile("bad.vnl", Head + Refused))};
    Answers = {IDNO};
    w->SendFiles(files);
    EXPECT_TRUE(AskedAboutTheBarcode(0));
    EXPECT_TRUE(sim.Requests().empty());

    Answers = {IDYES};
    w->SendFiles(files);
    ASSERT_TRUE(sim.WaitForRequests(2));
    EXPECT_EQ(sim.Requests().size(), 2u);
}

} // namespace
