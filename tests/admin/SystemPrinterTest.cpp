// Printing the active label's picture on a system printer: the print dialog
// answered by the test, the printer writing a PDF file.
#include "tests/admin/PrinterWindowsTestSupport.h"

#include "label/FormLabel.h"
#include "label/LabelDrawing.h"
#include "label/ObjectPainter.h"
#include "platform/gui/dialogs/CommonDialog.h"
#include "platform/gui/forms/Form.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Picture.h"
#include "platform/gui/graphics/Printer.h"
#include "platform/gui/stdctrls/Image.h"

#include "label/LabelDrawing.h"
#include "label/ObjectImages.h"
#include "platform/barcode/BarcodeTypes.h"
#include "tests/label/LabelBarcodes.h"
#include "tests/platform/barcode/Decoders.h"
#include "tests/support/PrinterSim.h"

#include <QPointer>
#include <poppler-qt6.h>

#include <filesystem>
#include <iterator>

using namespace admintest;

namespace {

// Stands in for the main window when a label is printed: each scale the print code asks for is
// recorded in order, and the scale held before the call is handed back, starting at 6, so a test
// sees the label set to the print scale and then put back.
struct ScalingHost : TRecordingHost {
    bool HasActiveLabel() override { return ActiveLabel != nullptr; }
    int SetActiveLabelScale(int pixelsPerMm) override
    {
        // AtScale runs only at the first call; in these tests that is the one that sets the print
        // scale (12), before the second call restores 6.
        if (AtScale && Scales.empty())
            AtScale();
        Scales.push_back(pixelsPerMm);
        // Giving back the old scale is what lets the caller restore it: holding 6, a call with 12
        // returns 6, and the caller's next call with that 6 returns 12.
        int previous = Scale;
        Scale = pixelsPerMm;
        return previous;
    }
    std::vector<int> Scales;
    int Scale = 6;
    // Runs when the label is first set to the print scale.
    std::function<void()> AtScale;
};

// Each test gets the scaling host in place of the base fixture's host, and an MDI frame set as the
// main form for label windows to open in.
class SystemPrinterTest : public PrinterWindowsTest {
protected:
    void SetUp() override
    {
        PrinterWindowsTest::SetUp();
        // Replaces the recording host that the base SetUp installed; a test that needs another
        // host installs its own over this one.
        SetPrinterCommandHost(&Scaling);
        Frame = OpenLabelFrame();
    }
    void TearDown() override
    {
        // The answerers capture a test's locals by reference, so they are taken away before those
        // locals are gone.
        SetCommonDialogAnswerer({});
        // Label is a QPointer, which reads null once the window has been deleted, so only a window
        // that still exists is deleted here, before the frame goes and ActiveLabel is reset.
        if (Label)
            delete Label.data();
        CloseLabelFrame(Frame);
        PrinterWindowsTest::TearDown();
    }

    ScalingHost Scaling;
    TForm* Frame = nullptr;
    QPointer<TFormLabel> Label;
};

TEST_F(SystemPrinterTest, TheLabelGoesToThePrinterAndTheScaleComesBack)
{
    // Without a label nothing is printed and no dialog is shown.
    int dialogs = 0;
    SetCommonDialogAnswerer([&](TCommonDialog*) {
        ++dialogs;
        return true;
    });
    // With no active label, printing fails before any dialog is shown, so the counter stays at 0.
    EXPECT_FALSE(PrintActiveLabelToSystemPrinter());
    EXPECT_EQ(dialogs, 0);

    Label = NewForm<TFormLabel>(Application);
    Label->Show();
    // The new window becomes the active label only through the event loop, so the loop is pumped
    // for up to 10 seconds.
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return ActiveLabel == Label.data(); }, std::chrono::seconds(10)));
    // One object gives the label something to print; the index returned must not be negative.
    ASSERT_GE(Label->CreateImageObject(0, 0, 5, 5, 20, 10, 4, "", 3, "", 0, nullptr, 0.5f, 0, 0, 0, 0, 1, 0,
                                       0, 1, u""),
              0);

    // A cancelled dialog prints nothing.
    SetCommonDialogAnswerer([&](TCommonDialog*) {
        ++dialogs;
        return false;
    });
    EXPECT_FALSE(PrintActiveLabelToSystemPrinter());
    EXPECT_EQ(dialogs, 1);
    // A cancelled dialog leaves the scale untouched, so rescaling happens only after the dialog is
    // accepted.
    EXPECT_TRUE(Scaling.Scales.empty());

    const std::filesystem::path pdf = Home->Root / "label.pdf";
    Printer()->SetOutputFileName(pdf.string());
    SetCommonDialogAnswerer([&](TCommonDialog*) {
        ++dialogs;
        return true;
    });
    EXPECT_TRUE(PrintActiveLabelToSystemPrinter());
    // 12 is the print scale, and 6 is the scale ScalingHost held before printing, set back
    // afterwards.
    EXPECT_EQ(Scaling.Scales, (std::vector<int>{12, 6}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream file(pdf, std::ios::binary);
    // A PDF file begins with "%PDF"; the size bound shows that more than a header was written.
    std::string head(4, '\0');
    file.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_GT(std::filesystem::file_size(pdf), 500u);
    EXPECT_GE(Scaling.Repaints, 1);
}

// The number of pixels of the selection marks' colours in an object's
// picture as the label window shows it.
int MarkPixels(TImage* image)
{
    // Converting to RGB32 and masking with 0xFFFFFF compares colour only, whatever alpha the
    // picture holds.
    const QImage picture = ObjectPicture(ActiveLabel, image).convertToFormat(QImage::Format_RGB32);
    int marks = 0;
    // A pixel is counted once for each of the two colours it matches; the total adds both.
    for (TColor colour : {SelectedFrameColour, CurrentHandleColour}) {
        const QRgb rgb = ToQColor(colour).rgb();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                marks += (picture.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    }
    return marks;
}

// The paper shows the label, not its editing: a current object and a
// multiple selection are printed without their handles.
TEST_F(SystemPrinterTest, TheLabelIsPrintedWithoutSelectionHandles)
{
    Label = NewForm<TFormLabel>(Application);
    Label->Show();
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return ActiveLabel == Label.data(); }, std::chrono::seconds(10)));
    const int first = Label->CreateImageObject(0, 0, 5, 5, 20, 10, 4, "", 3, "", 0, nullptr, 0.5f, 0, 0, 0, 0,
                                               1, 0, 0, 1, u"");
    const int second = Label->CreateImageObject(0, 0, 5, 30, 20, 10, 1, "", 3, "", 0, nullptr, 0.5f, 0, 0, 0,
                                                0, 1, 0, 0, 1, u"");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    TImage* current = Label->Objects[size_t(first)].Image;
    TImage* selected = Label->Objects[size_t(second)].Image;
    // The first object becomes current and the second is flagged selected, and each is redrawn, so
    // both show marks; without marks here, the zeros checked after printing would prove nothing.
    Label->SelectObject(current);
    DrawObject(Label, current, 0);
    Label->Objects[size_t(second)].Selected = 1;
    DrawObject(Label, selected, 0);
    ASSERT_GT(MarkPixels(current), 0);
    ASSERT_GT(MarkPixels(selected), 0);

    // What the printer gets is what the images hold when the page is drawn.
    std::vector<int> marksWhenPrinted;
    // AtScale fires inside the print, at the first rescale, so the pictures are measured as the
    // printer receives them.
    Scaling.AtScale = [&] { marksWhenPrinted = {MarkPixels(current), MarkPixels(selected)}; };
    Printer()->SetOutputFileName((Home->Root / "handles.pdf").string());
    SetCommonDialogAnswerer([](TCommonDialog*) { return true; });
    EXPECT_TRUE(PrintActiveLabelToSystemPrinter());
    // Printing also leaves the label with no current object and no selection.
    EXPECT_EQ(marksWhenPrinted, (std::vector<int>{0, 0}));
    EXPECT_EQ(Label->CurrentImage, nullptr);
    EXPECT_EQ(Label->Objects[size_t(second)].Selected, 0);
}

} // namespace

namespace {

// The active label written by the label writer's print mode reaches the
// printer whole.
TEST_F(SystemPrinterTest, TheLabelWriterFeedsThePrint)
{
    // No host: the text reaching the simulator cannot then be the recording hosts' fixed
    // LabelText, which also begins with "LABEL_TITLE Shelf".
    SetPrinterCommandHost(nullptr);
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    // The favourite points at the simulator's loopback port and is made the current printer.
    AddFavourite("Dock", "Zelt 64e", "127.0.0.1", std::to_string(sim.Port()), "5");
    CurrentFavourite = u"Dock";
    SelectPrinter(u"Dock");

    Label = NewForm<TFormLabel>(Application);
    Label->Show();
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return ActiveLabel == Label.data(); }, std::chrono::seconds(10)));
    // An empty label is not printed; the writer says why.
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::NothingWritten);
    EXPECT_TRUE(BoxSaid("Nothing to save"));
    EXPECT_TRUE(sim.Requests().empty());

    Label->Title = "Shelf";
    ASSERT_GE(Label->CreateImageObject(0, 0, 5, 5, 20, 10, 4, "", 3, "", 0, nullptr, 0.5f, 0, 0, 0, 0, 1, 0,
                                       0, 1, u""),
              0);
    ASSERT_GE(Label->CreateImageObject(0, 0, 5, 20, 30, 2, 8, "", 3, "", 0, nullptr, 0.5f, 0, 0, 0, 0, 1, 0,
                                       0, 1, u""),
              0);
    EXPECT_EQ(PrintActiveLabel(), TPrintOutcome::Sent) << (Boxes.empty() ? "" : Boxes.back());
    // The simulator's state is waited for; its object count must match the two objects created.
    ASSERT_TRUE(sim.WaitForState("current_label", "Shelf"));
    EXPECT_EQ(sim.StateValue("label.0.objects"), "2");
    EXPECT_EQ(sim.Requests().back().Status, "ok");
    // rfind with position 0 returns 0 only when the body starts with the title line.
    EXPECT_EQ(sim.Requests().back().Body.rfind("LABEL_TITLE Shelf", 0), 0u);
}

} // namespace

namespace {

// A host that draws the label at the print scale, as the main window does.
struct RedrawingHost : TRecordingHost {
    // Unlike ScalingHost, this host really sets the label's zoom and resizes it, so the page is
    // drawn from a label redrawn at print scale; with no active label it returns 0.
    bool HasActiveLabel() override { return ActiveLabel != nullptr; }
    int SetActiveLabelScale(int pixelsPerMm) override
    {
        if (!ActiveLabel)
            return 0;
        const int previous = ActiveLabel->Zoom;
        ActiveLabel->Zoom = pixelsPerMm;
        ResizeLabel(ActiveLabel);
        return previous;
    }
};

TEST_F(SystemPrinterTest, BarcodesInThePdfReadBackAndItsPicturesAreNotJpeg)
{
    RedrawingHost host;
    SetPrinterCommandHost(&host);
    Label = NewForm<TFormLabel>(Application);
    Label->Show();
    ASSERT_TRUE(
        testsupport::PumpUntil([&] { return ActiveLabel == Label.data(); }, std::chrono::seconds(10)));
    // Code 39 as the report found it unreadable, a GS1-128, a QR Code filling
    // its frame and a Data Matrix turned a quarter.
    struct TPrinted {
        int Type;
        const char* Text;
        barcodetest::TDecoder Decoder;
        const char* Expected;
        float X, Y, Width, Height;
        int Angle;
    };
    const TPrinted printed[] = {
        {btCode39, "CODE-39 TEST", barcodetest::TDecoder::Zbar, "CODE-39 TEST", 2, 2, 45, 10, 0},
        {btEAN128, "[01]09501101530003[10]ABC123", barcodetest::TDecoder::Zbar, "010950110153000310ABC123", 2,
         16, 45, 10, 0},
        {btQRCode, "https://varnimo.example/label?id=42", barcodetest::TDecoder::Zbar,
         "https://varnimo.example/label?id=42", 2, 30, 20, 20, 0},
        {btDataMatrix, "Varnimo Data Matrix 0123456789", barcodetest::TDecoder::Dmtx,
         "Varnimo Data Matrix 0123456789", 26, 30, 20, 20, 90},
    };
    // Each barcode is an object placed and turned as in its row; the barcode type is passed as its
    // index in the label's list.
    for (const TPrinted& p : printed)
        ASSERT_GE(Label->CreateImageObject(0, p.Angle, p.X, p.Y, p.Width, p.Height, otBarcode, "INTERNAL5",
                                           10, p.Text, 0, nullptr, 0.5f, 0,
                                           uint16_t(labeltest::ListIndexOf(p.Type)), 1, 0, 2, 0, 0, 1, u""),
                  0);

    const std::filesystem::path pdf = Home->Root / "barcodes.pdf";
    Printer()->SetOutputFileName(pdf.string());
    SetCommonDialogAnswerer([](TCommonDialog*) { return true; });
    ASSERT_TRUE(PrintActiveLabelToSystemPrinter());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream file(pdf, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // /DCTDecode is the PDF filter for JPEG data; the pictures must be present (/Image) but not
    // stored that way.
    EXPECT_EQ(bytes.find("/DCTDecode"), std::string::npos) << "a picture went into the PDF as a JPEG";
    EXPECT_NE(bytes.find("/Image"), std::string::npos);

    // The label's part of the page, rendered at the printer's own resolution.
    std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 1);
    std::unique_ptr<Poppler::Page> page = document->page(0);
    // The page size comes in points (1/72 inch), and the label size in tenths of a millimetre
    // (divided by 10 to get mm). For example, at 300 dpi dotsPerMm is about 11.8, so a width of
    // 1000 gives 1181 dots.
    const double dpi = Printer()->GetCanvas()->PixelsPerInch();
    const QSizeF points = page->pageSizeF();
    const double dotsPerMm = dpi / 25.4;
    const int labelWidth = int(Label->LabelWidth / 10.0 * dotsPerMm),
              labelHeight = int(Label->LabelHeight / 10.0 * dotsPerMm);
    const int pageWidth = int(points.width() / 72 * dpi), pageHeight = int(points.height() / 72 * dpi);
    const int border = int(10 * dotsPerMm);
    // Renders only a box centred on the page: the label's size plus a 10 mm border on every side.
    const QImage shot = page->renderToImage(dpi, dpi, pageWidth / 2 - labelWidth / 2 - border,
                                            pageHeight / 2 - labelHeight / 2 - border,
                                            labelWidth + 2 * border, labelHeight + 2 * border);
    ASSERT_FALSE(shot.isNull());
    // Keeps the render in the test output for inspection when a decode fails.
    shot.save(QString::fromStdString((testsupport::TestOutput() / "system-print-barcodes.png").string()));
    for (const TPrinted& p : printed) {
        SCOPED_TRACE(p.Text);
        // Each barcode's place on the page, with room around it.
        const QRect place(int((p.X + 5 - 4) * dotsPerMm) + border - 5,
                          int((p.Y + 5 - 4) * dotsPerMm) + border - 5, int((p.Width + 8) * dotsPerMm),
                          int((p.Height + 8) * dotsPerMm));
        // The GS1-128 is expected back without its brackets, as the decoder reports the element
        // strings joined.
        const std::vector<barcodetest::TDecoded> found = barcodetest::Decode(p.Decoder, shot.copy(place));
        ASSERT_FALSE(found.empty()) << barcodetest::DecoderName(p.Decoder) << " read nothing";
        EXPECT_EQ(found.front().Text, p.Expected);
    }
}

} // namespace
