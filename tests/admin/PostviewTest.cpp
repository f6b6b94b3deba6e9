// Post-view: the read-back reply decoded into a picture (the worked example,
// each depth, hostile headers), and the window reading back the simulator's
// rendered label, saving, opening and forcing a print.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/PostviewPicture.h"
#include "label/Preferences.h"
#include "label/PrinterDotsPerMm.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/graphics/Color.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/windows/Input.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/controls/UniToolBar.h"

using namespace admintest;

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += char(value);
    return bytes;
}

// A pixel (x, y) expected to hold a palette index.
struct TPixel {
    int X, Y;
    int Index;
};

struct DecodeCase {
    const char* Name;
    int Tag;
    std::string Reply;
    int Width, Height; // of the picture, before the cut
    int InkedWidth;
    bool InvertedGrey;
    std::vector<TPixel> Pixels;
};

TEST(PostviewDecoding, RepliesBecomePicturesWithAMarginCutToTheirInk)
{
    const DecodeCase cases[] = {
        // The worked example: 16 by 2 at 1:1.
        {"WorkedExample11",
         1,
         "00160002" + Bytes({0xFF, 0x00, 0x00, 0x81}),
         20,
         8,
         18,
         false,
         {{0, 0, 255},
          {1, 1, 0},
          {8, 1, 0},
          {9, 1, 255},
          {16, 1, 255},
          {8, 2, 255},
          {9, 2, 0},
          {10, 2, 255},
          {16, 2, 0},
          {17, 2, 255},
          {1, 3, 255},
          {19, 7, 255}}},
        // 1:16: |4n - 1|, in a palette where larger is darker.
        {"EightBits",
         8,
         "00160002" + Bytes({0x00, 0x40}),
         20,
         8,
         4,
         true,
         {{1, 1, 1}, {2, 1, 255}, {3, 1, 0}, {0, 0, 0}}},
        {"EightBitsWrap",
         8,
         "00020002" + Bytes({0xFF, 0x01, 0x02, 0x80}),
         6,
         8,
         4,
         true,
         {{1, 1, 251}, {2, 1, 3}, {1, 2, 7}, {2, 2, 255}}},
        {"TwoBits",
         2,
         "00040001" + Bytes({0x1B}),
         8,
         7,
         5,
         true,
         {{1, 1, 0}, {2, 1, 85}, {3, 1, 170}, {4, 1, 255}}},
        {"FourBits",
         4,
         "00020002" + Bytes({0x0F, 0xA0}),
         6,
         8,
         4,
         true,
         {{1, 1, 0}, {2, 1, 240}, {1, 2, 160}, {2, 2, 0}}},
        // Data past the last row is left out; missing data leaves white.
        {"DataPastTheLastRow",
         8,
         "00020001" + Bytes({0x40, 0x40, 0x40, 0x40}),
         6,
         7,
         4,
         true,
         {{1, 1, 255}, {2, 1, 255}, {1, 2, 0}, {3, 1, 0}}},
        {"DataCutShort",
         1,
         "00160002" + Bytes({0x80}),
         20,
         8,
         10,
         false,
         {{1, 1, 0}, {2, 1, 255}, {1, 2, 255}}},
        {"NoInkAtAll", 1, "00080001" + Bytes({0x00}), 12, 7, 10, false, {{1, 1, 255}}},
        {"WidestAndSmallest", 8, "00010001" + Bytes({0x10}), 5, 7, 3, true, {{1, 1, 63}}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPostviewPicture picture;
        WideString problem;
        ASSERT_TRUE(DecodePostview(c.Reply, c.Tag, picture, problem, DefaultPrinterDotsPerMm))
            << WideToAnsi(problem);
        EXPECT_EQ(picture.Width, c.Width);
        EXPECT_EQ(picture.Height, c.Height);
        EXPECT_EQ(picture.Pixels.size(), size_t(c.Width) * size_t(c.Height));
        EXPECT_EQ(picture.InkedWidth, c.InkedWidth);
        EXPECT_EQ(picture.InvertedGrey, c.InvertedGrey);
        for (const TPixel& p : c.Pixels)
            EXPECT_EQ(picture.At(p.X, p.Y), p.Index) << "at " << p.X << "," << p.Y;
        // Index 0 is black at 1:1 and white at the other depths.
        EXPECT_EQ(picture.Palette().at(0), c.InvertedGrey ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        EXPECT_EQ(picture.Palette().at(255), c.InvertedGrey ? qRgb(0, 0, 0) : qRgb(255, 255, 255));

        TBitmap bitmap;
        PostviewToBitmap(picture, &bitmap, true);
        EXPECT_EQ(bitmap.GetPixelFormat(), pf8bit);
        EXPECT_EQ(bitmap.GetWidth(), std::min(c.Width, c.InkedWidth));
        EXPECT_EQ(bitmap.GetHeight(), c.Height);
        for (const TPixel& p : c.Pixels) {
            if (p.X >= bitmap.GetWidth())
                continue;
            EXPECT_EQ(bitmap.ScanLine(p.Y)[p.X], p.Index) << "bitmap at " << p.X << "," << p.Y;
        }
    }
}

TEST(PostviewDecoding, HostileHeadersAreRefusedWithAMessage)
{
    const struct {
        const char* Name;
        int Tag;
        std::string Reply;
    } cases[] = {
        {"Empty", 1, ""},
        {"HeaderCutShort", 8, "0016000"},
        {"LetterInWidth", 8, "00a60002" + Bytes({1, 2})},
        {"SignInHeight", 8, "0016-002" + Bytes({1})},
        {"BlankInHeader", 8, " 0160002" + Bytes({1})},
        {"ZeroWidth", 8, "00000002" + Bytes({1})},
        {"ZeroHeight", 8, "00160000" + Bytes({1})},
        {"NarrowerThanAByteAt11", 1, "00070002" + Bytes({0xFF})},
        {"UnknownDepth", 3, "00160002" + Bytes({0xFF})},
        {"ErrorText", 1, "ERROR:NO LABEL LOADED\r\n"},
        // Larger than a label the printer's head prints: 100 MB of picture
        // from eight bytes, or a full-scale picture at 1:16.
        {"EightBytesOfNines", 1, "99999999"},
        {"TallerThanTheHead", 1, "00086001" + Bytes({0xFF})},
        {"LongerAt116ThanAt11", 8, "30010001" + Bytes({1})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPostviewPicture picture;
        picture.Width = 7;
        WideString problem;
        EXPECT_FALSE(DecodePostview(c.Reply, c.Tag, picture, problem, DefaultPrinterDotsPerMm));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(picture.Width, 7) << "the picture was touched";
    }
    EXPECT_EQ(PostviewCommand(1), "READ_POSTVIEW_1TO1");
    EXPECT_EQ(PostviewCommand(2), "READ_POSTVIEW_2TO1");
    EXPECT_EQ(PostviewCommand(4), "READ_POSTVIEW_4TO1");
    EXPECT_EQ(PostviewCommand(8), "READ_POSTVIEW_8TO1");
    EXPECT_EQ(PostviewCommand(16), "");
}

using PostviewWindow = PrinterToolsTest;

// A label 10 by 5 mm, its left half inked: at 12 dots per mm 120 by 60
// dots, columns 0 to 59 black.
const char* const HalfInkedLabel = "LABEL_TITLE Half\r\nLABEL_WIDTH 100\r\nLABEL_HEIGHT 50\r\nFIELD 0\r\n"
                                   "DRAW_FILL_RECTANGLE\r\n  X=0\r\n  Y=0\r\n  WIDTH=5\r\n  HEIGHT=5\r\n";

uint8_t PictureIndex(TFormPostview* w, int x, int y)
{
    return w->_ImagePicture->GetPicture()->GetBitmap()->ScanLine(y)[x];
}

TEST_F(PostviewWindow, ReadsBackTheSimulatorsLabelAtEachDepth)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    AnsiString reply;
    ASSERT_TRUE(PrinterLink.SendAndLookForReply(HalfInkedLabel, reply));
    TFormPostview* w = FormPostview;
    EXPECT_EQ(w->GetCaption(), u"Postview");
    EXPECT_FALSE(w->ToolButtonRatio12->GetVisible());
    w->FormShow(w);
    EXPECT_TRUE(w->ToolButtonRatio12->GetVisible());

    const struct {
        TUniToolButton* Button;
        const char* Command;
        int Width, Height; // of the picture shown, after the cut
        std::vector<TPixel> Pixels;
    } depths[] = {
        // 120 by 60: black (0) to column 60, the last inked byte at column 56.
        {w->ToolButtonRatio11,
         "READ_POSTVIEW_1TO1",
         66,
         66,
         {{0, 0, 255}, {1, 1, 0}, {60, 60, 0}, {61, 1, 255}, {60, 61, 255}, {65, 30, 255}}},
        // 60 by 30 at 2 bits: full blocks read 3 (255).
        {w->ToolButtonRatio12, "READ_POSTVIEW_2TO1", 33, 36, {{1, 1, 255}, {30, 30, 255}, {31, 1, 0}}},
        // 30 by 15 (the width padded to 32) at 4 bits: full blocks read 15 (240).
        {w->ToolButtonRatio14, "READ_POSTVIEW_4TO1", 18, 21, {{1, 1, 240}, {15, 15, 240}, {16, 1, 0}}},
        // 15 by 8 (padded to 16): 64 dots of 64 read black, block 7 half inked.
        {w->ToolButtonRatio116,
         "READ_POSTVIEW_8TO1",
         10,
         14,
         {{1, 1, 255}, {7, 7, 255}, {7, 8, 127}, {8, 1, 127}, {9, 1, 1}}},
    };
    for (const auto& d : depths) {
        SCOPED_TRACE(d.Command);
        const size_t before = sim.Requests().size();
        d.Button->Click();
        ASSERT_TRUE(sim.WaitForRequests(before + 1));
        EXPECT_EQ(sim.Requests().back().Body, d.Command);
        EXPECT_TRUE(Boxes.empty()) << Boxes.front();
        TBitmap* shown = w->_ImagePicture->GetPicture()->GetBitmap();
        EXPECT_EQ(shown->GetWidth(), d.Width);
        EXPECT_EQ(shown->GetHeight(), d.Height);
        for (const TPixel& p : d.Pixels)
            EXPECT_EQ(PictureIndex(w, p.X, p.Y), p.Index) << "at " << p.X << "," << p.Y;
        // The control takes the picture's size and one more.
        EXPECT_EQ(w->_ImagePicture->GetWidth(), d.Width + 1);
        EXPECT_EQ(w->_ImagePicture->GetHeight(), d.Height + 1);
        // The whole picture is kept as a bitmap in the data folder.
        const std::string temp = FileBytes(PostviewTempPath());
        ASSERT_GT(temp.size(), 54u);
        EXPECT_EQ(temp.substr(0, 2), "BM");
        EXPECT_EQ(PostviewTempPath(), (Home->Home() / "PostTemp.bmp").string());
    }
}

TEST_F(PostviewWindow, DamagedRepliesAreRefusedAndTheOtherClassesReadNothing)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    AnsiString reply;
    ASSERT_TRUE(PrinterLink.SendAndLookForReply(HalfInkedLabel, reply));
    TFormPostview* w = FormPostview;
    w->ToolButtonRatio11->Click();
    ASSERT_EQ(w->_ImagePicture->GetPicture()->GetWidth(), 66);
    const std::string kept = FileBytes(PostviewTempPath());

    for (const char* rule : {"times=1 READ_* reply 0016", "times=1 READ_* reply 00000002\\xff\\xff",
                             "times=1 READ_* reply 00070002\\xff", "times=1 READ_* reply 0x160002\\xff\\xff",
                             "times=1 READ_* reply 99990000", "times=1 READ_* reply 99999999"}) {
        SCOPED_TRACE(rule);
        Boxes.clear();
        sim.Misbehave(rule);
        w->ToolButtonRatio11->Click();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_NE(Boxes[0].find("post-view"), std::string::npos) << Boxes[0];
        EXPECT_EQ(w->_ImagePicture->GetPicture()->GetWidth(), 66);
        EXPECT_EQ(FileBytes(PostviewTempPath()), kept);
    }
    // A printer with no label says so; the picture stays.
    Boxes.clear();
    sim.Misbehave("times=1 READ_* error NO LABEL LOADED");
    w->ToolButtonRatio116->Click();
    EXPECT_TRUE(BoxSaid("NO LABEL LOADED"));
    EXPECT_EQ(w->_ImagePicture->GetPicture()->GetWidth(), 66);

    // Printers of the other classes are not asked.
    testsupport::PrinterSim other(testsupport::PrinterSimOptions::ForClass(0));
    Choose(other, "Brellam 28e");
    ASSERT_EQ(PrinterModelClass, 0);
    Boxes.clear();
    for (TUniToolButton* button : {w->ToolButtonRatio11, w->ToolButtonRatio14, w->ToolButtonRatio116})
        button->Click();
    EXPECT_TRUE(other.Requests().empty());
    // Each click says why nothing comes.
    EXPECT_EQ(Boxes,
              std::vector<std::string>(3, "Post-view reads back what a printer of the Zelt family printed; "
                                          "the selected printer has none."));
}

TEST_F(PostviewWindow, ControlFForcesAPrint)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    AnsiString reply;
    ASSERT_TRUE(PrinterLink.SendAndLookForReply(HalfInkedLabel, reply));
    TFormPostview* w = FormPostview;
    const struct {
        WORD Key;
        TShiftState Shift;
        bool Prints;
    } keys[] = {{'F', ssCtrl, true},
                {'F', TShiftState(ssCtrl | ssShift), true},
                {'F', 0, false},
                {'F', ssShift, false},
                {'G', ssCtrl, false}};
    int prints = 0;
    for (const auto& k : keys) {
        WORD key = k.Key;
        w->FormKeyDown(w, key, k.Shift);
        prints += k.Prints;
        EXPECT_EQ(sim.StateValue("value.PRINT_COUNT"), std::to_string(prints))
            << char(k.Key) << " " << k.Shift;
    }
    EXPECT_EQ(sim.Requests().back().Body, "REQUEST_PRINT");
    w->ToolButtonForcePrint->Click();
    EXPECT_EQ(sim.StateValue("value.PRINT_COUNT"), std::to_string(prints + 1));
    // Each print asked for is confirmed on the window's status line, never in a box.
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarPostview->GetSimpleText(), u"The printer \"Sim\" was asked to print.");
}

TEST_F(PostviewWindow, SavesBitmapsOpensPicturesStretchesAndClears)
{
    TFormPostview* w = FormPostview;
    PrinterModelClass = 1;
    ASSERT_TRUE(w->ShowReadBack("00160002" + Bytes({0xFF, 0x00, 0x00, 0x81}), 1));

    // Saved as a bitmap whatever the name says, under a ".bmp" name.
    const std::filesystem::path folder = Home->Root / "pictures";
    std::filesystem::create_directories(folder);
    const struct {
        const char* Chosen;
        const char* Written;
    } saves[] = {{"area.bmp", "area.bmp"},
                 {"AREA2.BMP", "AREA2.BMP"},
                 {"area.jpg", "area.jpg.bmp"},
                 {"area", "area.bmp"}};
    for (const auto& s : saves) {
        SCOPED_TRACE(s.Chosen);
        ASSERT_TRUE(w->SavePicture(AnsiToWide((folder / s.Chosen).string())));
        const std::string file = FileBytes(folder / s.Written);
        ASSERT_GT(file.size(), 2u);
        EXPECT_EQ(file.substr(0, 2), "BM");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "area.jpg"));
    // A PNG name keeps a PNG picture, which opens again as it was.
    ASSERT_TRUE(w->SavePicture(AnsiToWide((folder / "area.png").string())));
    EXPECT_EQ(FileBytes(folder / "area.png").substr(1, 3), "PNG");
    EXPECT_TRUE(Boxes.empty());
    // A save that fails names the file and the reason.
    const std::string nowhere = (Home->Root / "no-folder" / "x.bmp").string();
    EXPECT_FALSE(w->SavePicture(AnsiToWide(nowhere)));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].rfind("The picture cannot be saved as \"" + nowhere + "\": ", 0), 0u) << Boxes[0];
    EXPECT_GT(Boxes[0].size(), nowhere.size() + 36) << "no reason given";

    // A saved picture opens again; a broken one is refused and changes nothing.
    w->ShowReadBack("00080001" + Bytes({0x81}), 1);
    ASSERT_EQ(w->_ImagePicture->GetPicture()->GetWidth(), 10);
    ASSERT_TRUE(w->OpenPicture(AnsiToWide((folder / "area.png").string())));
    EXPECT_EQ(w->_ImagePicture->GetPicture()->GetWidth(), 18);
    ASSERT_TRUE(w->OpenPicture(AnsiToWide((folder / "area.bmp").string())));
    EXPECT_EQ(w->_ImagePicture->GetPicture()->GetWidth(), 18);
    EXPECT_EQ(w->_ImagePicture->GetWidth(), 19);
    WriteBytes(folder / "broken.bmp", "BM not a bitmap");
    Boxes.clear();
    EXPECT_FALSE(w->OpenPicture(AnsiToWide((folder / "broken.bmp").string())));
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(w->OpenPicture(AnsiToWide((folder / "missing.bmp").string())));
    EXPECT_EQ(w->_ImagePicture->GetPicture()->GetWidth(), 18);

    // Stretching fills the scroll box in the label's proportions; without it
    // the picture has its size.
    w->CheckBoxStretch->SetCheckedState(true);
    EXPECT_TRUE(w->_ImagePicture->GetStretch());
    EXPECT_TRUE(w->_ImagePicture->GetProportional());
    EXPECT_EQ(w->_ImagePicture->GetAlign(), alClient);
    w->CheckBoxStretch->SetCheckedState(false);
    EXPECT_FALSE(w->_ImagePicture->GetStretch());
    EXPECT_EQ(w->_ImagePicture->GetAlign(), alNone);
    EXPECT_EQ(w->_ImagePicture->GetWidth(), 19);

    // Showing the window again clears the picture when the preference says so.
    Preferences.ClearPostview = false;
    w->FormShow(w);
    EXPECT_EQ(PictureIndex(w, 1, 1), 0);
    Preferences.ClearPostview = true;
    w->FormShow(w);
    TBitmap* cleared = w->_ImagePicture->GetPicture()->GetBitmap();
    EXPECT_EQ(ColorToRGB(cleared->Canvas->GetPixels(1, 1)), ColorToRGB(w->GetColor()));
}

} // namespace
