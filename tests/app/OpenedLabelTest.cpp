// A label opened and only looked at is no changed label: the frames its
// barcodes need (a symbol wider than the frame a file gives it widens it)
// are taken as the label is read, and zooming in and out changes nothing,
// so that closing it asks nothing and the file stays as it was.
#include "tests/app/AppTestSupport.h"

#include "app/ArrangeCommands.h"
#include "app/LabelTextCalls.h"
#include "label/PrinterDotsPerMm.h"
#include "tests/platform/barcode/ListTypes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace apptest;

namespace {

// The frame every barcode of the file gives it, narrower than many symbols.
constexpr float FileFrameWidth = 40.0f;
constexpr float FrameHeight = 10.0f;

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class OpenedLabelTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        SetPrinterDotsPerMm(DefaultPrinterDotsPerMm);
        MainWindowTest::TearDown();
    }
    // A label file holding a barcode of every type of the list at a bar
    // width, each in a frame 40 mm wide, as a file made for another printer
    // (or by hand) may hold them.
    void WriteLabelOfEveryType(const std::filesystem::path& file, int barWidth)
    {
        TFormLabel* label = NewLabel();
        ASSERT_NE(label, nullptr);
        float y = 2;
        for (const barcodetest::TListType& t : barcodetest::ListTypes) {
            ASSERT_GE(label->CreateImageObject(0, 0, 2, y, FileFrameWidth, FrameHeight, otBarcode,
                                               "INTERNAL5", 8, t.Sample, 0, nullptr, 0.5f, 0,
                                               uint16_t(t.ListIndex), 1, 0, barWidth, 0, 0, 1, WideString()),
                      0)
                << t.ListName;
            y += FrameHeight + 2;
        }
        ASSERT_TRUE(WriteActiveLabel(FormMain, UTF8Decode(file.string())));
        label->LabelModified = 0;
        label->Close();
        guitest::Settle();
        ASSERT_EQ(ActiveLabel, nullptr);
        CurrentFavourite.clear();
    }
    // The barcodes whose frame the label widened.
    static int Widened(const TFormLabel* label)
    {
        int widened = 0;
        for (const ObjectProperties& object : label->Objects)
            widened += object.Image && object.GetWidth() > FileFrameWidth + 0.01f;
        return widened;
    }
};

// On printers of 8 and 11.81 dots a millimetre, at bar widths 1 to 4: the
// label opens unchanged with its wide symbols' frames widened, stays
// unchanged through every zoom, closes without a question and leaves its
// file as it was. Saved without an edit, it writes the same bytes before
// and after zooming.
TEST_F(OpenedLabelTest, ALabelOpenedAndZoomedIsNotChanged)
{
    testsupport::TempHome home;
    const std::filesystem::path file = home.Home() / "every type.vnl";
    int widenedInAll = 0;
    for (const float dotsPerMm : {8.0f, 11.811f})
        for (int barWidth = 1; barWidth <= 4; ++barWidth) {
            SCOPED_TRACE(std::to_string(dotsPerMm) + " dots/mm, bar width " + std::to_string(barWidth));
            SetPrinterDotsPerMm(dotsPerMm);
            WriteLabelOfEveryType(file, barWidth);
            const std::string written = ReadFile(file);
            ASSERT_FALSE(written.empty());

            // Opened: the wide symbols have their frames, and the label is as the file holds it.
            SetPrinterDotsPerMm(dotsPerMm);
            ASSERT_TRUE(FormMain->OpenLabelFile(UTF8Decode(file.string()), nullptr));
            TFormLabel* label = ActiveLabel;
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->LabelModified) << "opening changed the label";
            widenedInAll += Widened(label);
            const int widened = Widened(label);
            std::vector<float> frames;
            for (const ObjectProperties& object : label->Objects)
                frames.push_back(object.GetWidth());

            // Zoomed to the largest and back to the smallest, step by step.
            while (ZoomLabel(label, SweptZoomStep))
                EXPECT_FALSE(label->LabelModified) << "zooming in to " << label->Zoom << " changed the label";
            while (ZoomLabel(label, -SweptZoomStep))
                EXPECT_FALSE(label->LabelModified)
                    << "zooming out to " << label->Zoom << " changed the label";
            EXPECT_EQ(Widened(label), widened);
            for (size_t slot = 0; slot < frames.size(); ++slot)
                EXPECT_EQ(label->Objects[slot].GetWidth(), frames[slot]) << "slot " << slot;

            // Saved as it is, before and after more zooming: the same bytes.
            Boxes.clear();
            FormMain->ToolButtonSaveClick(FormMain);
            const std::string saved = ReadFile(file);
            ZoomLabel(label, 1);
            ZoomLabel(label, 1);
            FormMain->ToolButtonSaveClick(FormMain);
            EXPECT_EQ(ReadFile(file), saved) << "zooming changed what the label saves";
            EXPECT_TRUE(Boxes.empty()) << "saving asked something";

            // Zoomed once more and closed: nothing is asked, the file stays.
            ZoomLabel(label, -1);
            label->Close();
            guitest::Settle();
            EXPECT_EQ(ActiveLabel, nullptr) << "the label did not close";
            EXPECT_TRUE(Boxes.empty())
                << "closing asked: " << (Boxes.empty() ? "" : WideToAnsi(Boxes[0].Text));
            EXPECT_EQ(ReadFile(file), saved);
            while (ActiveLabel) {
                ActiveLabel->LabelModified = 0;
                ActiveLabel->Close();
                guitest::Settle();
            }
        }
    // The table holds symbols wider than their frame (Code 39 full ASCII,
    // PDF417 and others): the test is about them.
    EXPECT_GT(widenedInAll, 20);
}

} // namespace
