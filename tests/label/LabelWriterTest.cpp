// The label writer: the header and when its optional lines come, the lines
// of every kind of block in their order, pictures only where a printer needs
// them, copies of the selection, the print-time variable text, and files
// that are replaced whole or not at all.
#include "tests/label/LabelTextTestSupport.h"

#include "label/FormLabel.h"
#include "label/GraphicData.h"
#include "label/InternalFonts.h"
#include "label/LabelFormat.h"
#include "label/LabelWriter.h"
#include "label/StoredPicture.h"
#include "link/Favourites.h"
#include "localisation/MessageTexts.h"
#include "platform/os/Folders.h"
#include "platform/os/LastError.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NetworkNamespace.h"
#include "tests/support/NoFileAccessOverride.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace labeltest;
namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of a text up to its first picture, split at CR LF.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class LabelWriterTest : public LabelTextTest {
protected:
    // A new label of `count` rectangles side by side.
    TFormLabel* Rectangles(int count)
    {
        TFormLabel* label = NewLabel();
        for (int i = 0; i < count; ++i)
            Add(label, Shape(otRectangle, float(i), 1, 5, 5));
        return label;
    }

    fs::path Folder()
    {
        fs::path folder =
            fs::path(NativePath(".")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(folder);
        return folder;
    }
};

TEST_F(LabelWriterTest, HeaderLinesComeInOrderWithTheirConditions)
{
    TFormLabel* label = NewLabel();
    label->Title = "Shelf A";
    label->Author = "Ann";
    label->Description = "Front";
    label->LabelWidth = 1000;
    label->LabelHeight = 500;
    Add(label, Shape(otFilledRectangle, 1, 1, 5, 5));
    const std::string header = "LABEL_TITLE Shelf A\r\n"
                               "LABEL_FILENAME untitled.vnl\r\n"
                               "LABEL_AUTHOR Ann\r\n"
                               "LABEL_DESCRIPTION Front\r\n"
                               "LABEL_WIDTH 1000\r\n"
                               "LABEL_HEIGHT 500\r\n"
                               "LABEL_SOFTWARE_VERSION " +
                               std::string(LabelSoftwareVersion) + "\r\n";
    const std::string quantity = "SET_PRINT_QUANTITY 00000\r\n";
    const std::string objects = "FIELD 0\r\n";
    EXPECT_EQ(Written(label, wmSave).substr(0, header.size() + quantity.size() + objects.size()),
              header + quantity + objects);

    // A file name is written without its folder, in lower case.
    label->FileName = u"C:\\Labels\\Shelf A.VNL";
    EXPECT_TRUE(Has(Lines(Written(label, wmPrint)), "LABEL_FILENAME shelf a.vnl"));
    label->FileName = u"/home/ann/labels/Shelf B.VNL";
    EXPECT_TRUE(Has(Lines(Written(label, wmSave)), "LABEL_FILENAME shelf b.vnl"));

    // Density and speed only when the label keeps them.
    label->Density = 60;
    label->Speed = 300;
    EXPECT_FALSE(Has(Lines(Written(label, wmSave)), "SET_DENSITY 60"));
    label->HasLinkSettings = 1;
    std::vector<std::string> lines = Lines(Written(label, wmSave));
    auto at = std::find(lines.begin(), lines.end(), "SET_PRINT_QUANTITY 00000");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "SET_DENSITY 60");
    EXPECT_EQ(*(at + 2), "SET_SPEED 300");

    // The favourite's lines only when the label data dialog stores them.
    FavouriteList.Items.clear();
    FavouriteList.SetFavourite(TFavouriteList::None, u"Line 4", "Zelt 64e", "10.0.0.4", "9100", "10");
    label->Favourite = "Line 4";
    EXPECT_FALSE(Has(Lines(Written(label, wmSave)), "LABEL_FAVOURITE Line 4"));
    TextHost.StoreSettings = true;
    lines = Lines(Written(label, wmSave));
    at = std::find(lines.begin(), lines.end(), "LABEL_FAVOURITE Line 4");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 6),
              (std::vector<std::string>{"LABEL_FAVOURITE Line 4", "LABEL_PRINTER Zelt 64e",
                                        "LABEL_ADDRESS 10.0.0.4", "LABEL_SETTINGS 9100", "LABEL_TIMEOUT 10",
                                        "SET_PRINT_QUANTITY 00000"}));
    // A favourite missing from the list still gets its four lines, empty.
    label->Favourite = "Gone";
    lines = Lines(Written(label, wmSave));
    at = std::find(lines.begin(), lines.end(), "LABEL_FAVOURITE Gone");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(
        std::vector<std::string>(at + 1, at + 5),
        (std::vector<std::string>{"LABEL_PRINTER ", "LABEL_ADDRESS ", "LABEL_SETTINGS ", "LABEL_TIMEOUT "}));
    label->Favourite.clear();
    EXPECT_FALSE(Has(Lines(Written(label, wmSave)), "LABEL_FAVOURITE "));
    FavouriteList.Items.clear();

    // A copy holds no header.
    label->Objects[0].Selected = 1;
    EXPECT_EQ(Written(label, wmCopy).substr(0, 9), "FIELD 0\r\n");
}

struct BlockCase {
    const char* name;
    ObjectProperties record;
    std::string block;
};

TEST_F(LabelWriterTest, EveryBlockHasItsLinesInOrder)
{
    ObjectProperties locked = Shape(otRectangle, 2, 3, 10, 5, 0.5f);
    locked.Locked = 1;
    ObjectProperties internalText = Text("Lot 7", "INTERNAL3", 2.5f, -1.25f, 12);
    internalText.SetAngle(90);
    internalText.SetFontStyle(ofsBold | ofsUnderline);
    internalText.SetInverse(1);
    ObjectProperties ean = Barcode("4006381333931", 13, "INTERNAL1", 3, 20);
    ean.SetAlignment(2);
    ean.SetTextPosition(1);
    ObjectProperties noType = Barcode("12", 0, "INTERNAL0");
    noType.SetReadable(0);
    noType.SetAlignment(0);
    const std::string internal3 = "INTERNAL3\x1b" + InternalFontSlotName(3);
    const std::vector<BlockCase> cases = {
        {"circle", Shape(otCircle, 1, 2, 10, 10, 0.3f),
         "DRAW_CIRCLE\r\n  LINE_WIDTH=0.300\r\n  X=1.000\r\n  Y=2.000\r\n  RADIUS=5.000\r\n"},
        {"ellipse", Shape(otCircle, 1, 2, 10, 8),
         "DRAW_ELLIPSE\r\n  LINE_WIDTH=0.500\r\n  X=1.000\r\n  Y=2.000\r\n  X_RADIUS=5.000\r\n  "
         "Y_RADIUS=4.000\r\n"},
        // Sizes that differ by any amount make an ellipse.
        {"nearly a circle", Shape(otFilledCircle, 0, 0, 10, 10.0001f),
         "DRAW_FILL_ELLIPSE\r\n  X=0.000\r\n  Y=0.000\r\n  X_RADIUS=5.000\r\n  Y_RADIUS=5.000\r\n"},
        {"filled circle", Shape(otFilledCircle, -5, 0.125f, 4, 4),
         "DRAW_FILL_CIRCLE\r\n  X=-5.000\r\n  Y=0.125\r\n  RADIUS=2.000\r\n"},
        {"locked rectangle", locked,
         "DRAW_RECTANGLE\r\n  LINE_WIDTH=0.500\r\n  LOCKED\r\n  X=2.000\r\n  Y=3.000\r\n  WIDTH=10.000\r\n"
         "  HEIGHT=5.000\r\n"},
        {"filled rectangle", Shape(otFilledRectangle, 2, 3, 10, 5),
         "DRAW_FILL_RECTANGLE\r\n  X=2.000\r\n  Y=3.000\r\n  WIDTH=10.000\r\n  HEIGHT=5.000\r\n"},
        {"rounded", Shape(otRounded, 2, 3, 10, 5, 1),
         "DRAW_ROUNDED\r\n  LINE_WIDTH=1.000\r\n  X=2.000\r\n  Y=3.000\r\n  WIDTH=10.000\r\n  "
         "HEIGHT=5.000\r\n"},
        {"filled rounded", Shape(otFilledRounded, 2, 3, 10, 5),
         "DRAW_FILL_ROUNDED\r\n  X=2.000\r\n  Y=3.000\r\n  WIDTH=10.000\r\n  HEIGHT=5.000\r\n"},
        {"horizontal line", Line(4, 5, 30, false, 0.3f),
         "DRAW_LINE\r\n  X=4.000\r\n  Y=5.000\r\n  LINE_WIDTH=0.300\r\n  WIDTH=30.000\r\n"},
        {"vertical line", Line(4, 5, 20, true, 0.5f),
         "DRAW_LINE\r\n  X=4.000\r\n  Y=5.000\r\n  LINE_WIDTH=0.500\r\n  HEIGHT=20.000\r\n"},
        {"text in an internal font", internalText,
         "DRAW_TEXT\r\n  TEXT=Lot 7\r\n  X=2.500\r\n  Y=-1.250\r\n  ANGLE=90\r\n  FONT=" + internal3 +
             "\r\n  BOLD=TRUE\r\n  ITALIC=FALSE\r\n  UNDERLINE=TRUE\r\n  INVERSE=TRUE\r\n  SIZE=12\r\n"},
        {"Unicode text", UnicodeText(u"\u0D15\u4E0A", "INTERNAL0"),
         std::string("DRAW_TEXT\r\n  UNICODE_TEXT=\x15\x0D\x0A\x4E\r\n  X=2.000\r\n  Y=3.000\r\n  ANGLE=0\r\n"
                     "  FONT=INTERNAL0\x1b") +
             InternalFontSlotName(0) +
             "\r\n  BOLD=FALSE\r\n  ITALIC=FALSE\r\n  UNDERLINE=FALSE\r\n  INVERSE=FALSE\r\n  SIZE=10\r\n"},
        {"barcode", ean,
         "DRAW_BARCODE\r\n  X=3.000\r\n  Y=20.000\r\n  HEIGHT=15.000\r\n  WIDTH=40.000\r\n  ANGLE=0\r\n"
         "  FONT=INTERNAL1\x1b" +
             InternalFontSlotName(1) +
             "\r\n  SIZE=8\r\n  BAR_WIDTH=2\r\n  READABLE=TRUE\r\n  TEXT_POSITION=ABOVE\r\n  "
             "ALIGNMENT=RIGHT\r\n"
             "  BARTYPE=EAN13\r\n  TEXT=4006381333931\r\n"},
        {"barcode of no type", noType,
         "DRAW_BARCODE\r\n  X=3.000\r\n  Y=20.000\r\n  HEIGHT=15.000\r\n  WIDTH=40.000\r\n  ANGLE=0\r\n"
         "  FONT=INTERNAL0\x1b" +
             InternalFontSlotName(0) +
             "\r\n  SIZE=8\r\n  BAR_WIDTH=2\r\n  READABLE=FALSE\r\n  TEXT_POSITION=BELOW\r\n  "
             "ALIGNMENT=LEFT\r\n"
             "  BARTYPE=\r\n  TEXT=12\r\n"},
    };
    for (const BlockCase& c : cases) {
        TFormLabel* label = NewLabel();
        ObjectProperties record = c.record;
        record.Selected = 1;
        Add(label, record);
        // Save, print and copy write the same block for objects without pictures.
        for (int32_t mode : {wmSave, wmPrint, wmCopy}) {
            const std::string text = Written(label, mode);
            const size_t field = text.find("FIELD 0\r\n");
            ASSERT_NE(field, std::string::npos) << c.name;
            EXPECT_EQ(text.substr(field + 9), c.block) << c.name << " in mode " << mode;
        }
        label->LabelModified = 0;
        CloseLabel(label);
    }
}

TEST_F(LabelWriterTest, PcFontsCarryPicturesInFilesButNotInCopies)
{
    TFormLabel* label = NewLabel();
    ObjectProperties text = Text("Hello", "Liberation Sans");
    text.Selected = 1;
    ObjectProperties code = Barcode("CODE-128", 19, "Liberation Sans");
    code.Selected = 1;
    auto picture = PictureOf(12, 5, 1);
    ObjectProperties graphic = Graphic(picture.get());
    graphic.Selected = 1;
    Add(label, text);
    Add(label, code);
    Add(label, graphic);

    const std::vector<std::string> saved = Lines(Written(label, wmSave));
    // Text and barcode pictures are whole bytes wide; the graphic's is its own width.
    int pictures = 0;
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i].rfind("  BITMAP_WIDTH=", 0) != 0)
            continue;
        const int width = std::stoi(saved[i].substr(15));
        ++pictures;
        if (pictures < 3) {
            EXPECT_GT(width, 0);
            EXPECT_EQ(width % 8, 0) << saved[i];
        } else {
            EXPECT_EQ(width, 12);
        }
        EXPECT_EQ(saved[i + 1].rfind("  BITMAP_HEIGHT=", 0), 0u);
    }
    EXPECT_EQ(pictures, 3);
    const std::string file = Written(label, wmSave);
    size_t packed = 0;
    for (size_t at = file.find("  DATA_SIZE="); at != std::string::npos;
         at = file.find("  DATA_SIZE=", at + 1))
        ++packed;
    EXPECT_EQ(packed, 3u);

    // The copy keeps only the graphic's picture, raw: 5 rows of 2 bytes.
    const std::string copy = Written(label, wmCopy);
    EXPECT_EQ(copy.find("DATA_SIZE"), std::string::npos);
    size_t bitmaps = 0;
    for (size_t at = copy.find("BITMAP_WIDTH"); at != std::string::npos;
         at = copy.find("BITMAP_WIDTH", at + 1))
        ++bitmaps;
    EXPECT_EQ(bitmaps, 1u);
    const size_t data = copy.find("  DATA=");
    ASSERT_NE(data, std::string::npos);
    EXPECT_EQ(copy.substr(data + 7 + 10, 2), "\r\n");
    EXPECT_EQ(copy.size(), data + 7 + 10 + 2);
}

// A text field's or barcode's picture lines as a file holds them: 16 x 2
// dots whose rows are the four bytes given, packed.
std::string PictureLines(const std::string& rows)
{
    TLabelTextString out;
    out.WriteLabelText("  BITMAP_WIDTH=16\r\n  BITMAP_HEIGHT=2\r\n");
    WriteGraphicDataPacked(out, reinterpret_cast<const unsigned char*>(rows.data()), uint32_t(rows.size()));
    out.WriteLabelText("\r\n");
    return out.Text;
}

std::string BarcodeBlock(int slot, const std::string& picture, const std::string& text)
{
    return "FIELD " + std::to_string(slot) +
           "\r\nDRAW_BARCODE\r\n  X=3.000\r\n  Y=20.000\r\n  HEIGHT=15.000\r\n  WIDTH=40.000\r\n"
           "  ANGLE=0\r\n  FONT=Liberation Sans\r\n  SIZE=8\r\n" +
           picture +
           "  BAR_WIDTH=2\r\n  READABLE=TRUE\r\n  TEXT_POSITION=BELOW\r\n  ALIGNMENT=CENTRE\r\n"
           "  BARTYPE=CODE128\r\n  TEXT=" +
           text + "\r\n";
}

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// A save writes a text field's or barcode's picture again as its file held
// it where this program would write another: a barcode the library refuses
// here keeps its symbol rather than a crossed-out picture, and a label of
// another language's page keeps the picture of every object that shows what
// it showed. What changes a picture's content is drawn anew, and so is every
// print.
TEST_F(LabelWriterTest, ASaveKeepsThePicturesItCannotDrawAsTheyWere)
{
    const std::string text = PictureLines(std::string("\x0F\xF0\xAA\x55", 4));
    // A barcode the library refuses ("\q" is no escape), and one it draws.
    const std::string refused = PictureLines(std::string("\x33\xCC\x0F\x0F", 4));
    const std::string drawable = PictureLines(std::string("\x81\x18\xF0\x0F", 4));
    const std::string file =
        "LABEL_TITLE Shelf\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n"
        "FIELD 0\r\nDRAW_TEXT\r\n  TEXT=Hello\r\n  X=2.000\r\n  Y=3.000\r\n  ANGLE=0\r\n"
        "  FONT=Liberation Sans\r\n  BOLD=FALSE\r\n  ITALIC=FALSE\r\n  UNDERLINE=FALSE\r\n" +
        text + "  INVERSE=FALSE\r\n  SIZE=10\r\n" + BarcodeBlock(1, refused, "\\q") +
        BarcodeBlock(2, drawable, "SHELF-7");
    TFormLabel* label = NewLabel();
    EXPECT_TRUE(Replies(label, file).empty());
    ASSERT_EQ(label->ObjectCount, 3);
    ObjectProperties& field = label->Objects[0];
    ObjectProperties& symbol = label->Objects[1];
    ObjectProperties& shelf = label->Objects[2];

    // A label of this page: the text and the drawable barcode drawn anew,
    // the refused one's symbol kept.
    std::string saved = Written(label, wmSave);
    EXPECT_FALSE(Holds(saved, text));
    EXPECT_TRUE(Holds(saved, refused));
    EXPECT_FALSE(Holds(saved, drawable));
    // A print draws every picture: the refused barcode crossed out.
    const std::string printed = Written(label, wmPrint);
    for (const std::string& picture : {text, refused, drawable})
        EXPECT_FALSE(Holds(printed, picture));

    // A label of another page keeps every picture, of objects moved or in
    // another frame too.
    label->OtherCodePage = 1;
    field.SetX(5);
    symbol.SetY(40);
    shelf.SetWidth(60);
    saved = Written(label, wmSave);
    for (const std::string& picture : {text, refused, drawable})
        EXPECT_TRUE(Holds(saved, picture));

    // Another text or kind is another picture: drawn anew, crossed out if
    // need be.
    field.SetText("Hallo");
    symbol.SetText("\\r\\q");
    shelf.SetBarType(53); // Code 128 subset B
    saved = Written(label, wmSave);
    for (const std::string& picture : {text, refused, drawable})
        EXPECT_FALSE(Holds(saved, picture));

    // A copy carries no pictures, so what it pastes has none to keep.
    for (ObjectProperties& object : label->Objects)
        object.Selected = object.Image ? 1 : 0;
    TFormLabel* pasted = NewLabel();
    Read(pasted, Written(label, wmCopy), smPaste);
    ASSERT_EQ(pasted->ObjectCount, 3);
    for (const ObjectProperties& object : pasted->Objects)
        EXPECT_EQ(object.StoredPicture, nullptr);
}

TEST_F(LabelWriterTest, ACopyHoldsTheSelectionAndTheCurrentObjectInSlotOrder)
{
    TFormLabel* label = NewLabel();
    for (int i = 0; i < 8; ++i)
        Add(label, Shape(otFilledRectangle, float(i), 0, 5, 5));
    label->Objects[7].Selected = 1;
    label->Objects[3].Selected = 1;
    const std::string copy = Written(label, wmCopy);
    const std::string block3 = "FIELD 3\r\nDRAW_FILL_RECTANGLE\r\n  X=3.000\r\n";
    ASSERT_EQ(copy.rfind(block3, 0), 0u);
    const size_t seven = copy.find("FIELD 7\r\n");
    ASSERT_NE(seven, std::string::npos);
    EXPECT_EQ(copy.find("FIELD", block3.size()), seven);

    // The current object alone, when nothing else is selected.
    label->Objects[7].Selected = 0;
    label->Objects[3].Selected = 0;
    label->CurrentImage = label->Objects[5].Image;
    EXPECT_EQ(Written(label, wmCopy).rfind("FIELD 5\r\n", 0), 0u);
    EXPECT_EQ(Written(label, wmCopy).find("FIELD", 1), std::string::npos);

    // Neither: an empty copy that still succeeds.
    label->CurrentImage = nullptr;
    LabelTextBuffer = "old";
    EXPECT_TRUE(WriteLabel(nullptr, u"", wmCopy));
    EXPECT_EQ(LabelTextBuffer, "");
    label->Objects[2].Selected = 1;
    EXPECT_TRUE(WriteLabel(nullptr, u"", wmCopy));
    EXPECT_EQ(LabelTextBuffer, Written(label, wmCopy));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LabelWriterTest, AnEmptyLabelWritesNothing)
{
    NewLabel();
    const fs::path path = Folder() / "Empty.VNL";
    for (int32_t mode : {wmSave, wmPrint}) {
        Boxes.clear();
        EXPECT_FALSE(WriteLabel(nullptr, UTF8Decode(path.string()), mode));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, MessageTexts[56]);
        EXPECT_FALSE(fs::exists(path));
    }
    Boxes.clear();
    EXPECT_FALSE(WriteLabel(nullptr, u"", wmCopy));
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LabelWriterTest, SavingReplacesTheFileAndKeepsTheOldOneAsBackup)
{
    TFormLabel* label = NewLabel();
    Add(label, Text("Hello", "Liberation Sans"));
    const fs::path folder = Folder();
    const fs::path path = folder / "Shelf.VNL";
    WriteFile(path, "previous label");
    WriteFile(folder / "Shelf.BAK", "older backup");

    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode(path.string()), wmSave));
    EXPECT_EQ(FileBytes(path), Written(label, wmSave));
    EXPECT_EQ(FileBytes(folder / "Shelf.BAK"), "older backup");
    EXPECT_EQ(TextHost.Recent, std::vector<AnsiString>{path.string()});

    TextHost.Backups = true;
    const std::string first = FileBytes(path);
    label->Title = "Second";
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode(path.string()), wmSave));
    EXPECT_EQ(FileBytes(folder / "Shelf.BAK"), first);
    EXPECT_EQ(FileBytes(path), Written(label, wmSave));

    // Printing keeps no backup and touches no recent files.
    WriteFile(folder / "print.out", "last print");
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode((folder / "print.out").string()), wmPrint));
    EXPECT_FALSE(fs::exists(folder / "print.BAK"));
    EXPECT_EQ(TextHost.Recent.size(), 2u);

    // Only these files: nothing half-written is left beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Shelf.BAK", "Shelf.VNL", "print.out"}));

    // An old label that cannot be read makes no backup: the last backup
    // stays instead of being replaced by an empty file, the label is saved,
    // and the user is told, with the file's name, that no backup was made.
    EXPECT_TRUE(Boxes.empty());
    const std::string backup = FileBytes(folder / "Shelf.BAK");
    fs::permissions(path, fs::perms::owner_write);
    label->Title = "Third";
    {
        testsupport::NoFileAccessOverride asAUser;
        ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode(path.string()), wmSave));
    }
    EXPECT_EQ(FileBytes(folder / "Shelf.BAK"), backup);
    EXPECT_EQ(FileBytes(path), Written(label, wmSave));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, WideFormat(MessageTexts[410], {AnsiToWide(path.string())}));
    EXPECT_NE(Boxes[0].Text.find(u"No backup was made"), WideString::npos);
    EXPECT_EQ(Boxes[0].Flags & MB_ICONMASK, UINT(MB_ICONWARNING));

    // A backup that cannot be written (a folder has its name): the label is
    // saved all the same, and the user is told.
    Boxes.clear();
    const fs::path rack = folder / "Rack.VNL";
    WriteFile(rack, "previous rack");
    fs::create_directory(folder / "Rack.BAK");
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode(rack.string()), wmSave));
    EXPECT_EQ(FileBytes(rack), Written(label, wmSave));
    EXPECT_TRUE(fs::is_directory(folder / "Rack.BAK"));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, WideFormat(MessageTexts[411], {AnsiToWide((folder / "Rack.BAK").string())}));
}

TEST_F(LabelWriterTest, BackupNamesTakeTheExtensionsPlace)
{
    EXPECT_EQ(BackupLabelName(u"C:\\Labels\\Shelf.VNL"), u"C:\\Labels\\Shelf.BAK");
    EXPECT_EQ(BackupLabelName(u"/labels/Shelf A.vnl"), u"/labels/Shelf A.BAK");
    EXPECT_EQ(BackupLabelName(u"/labels/Shelf"), u"/labels/Shelf.BAK");
    EXPECT_EQ(BackupLabelName(u"/labels/a.b/Shelf.label"), u"/labels/a.b/Shelf.BAK");
}

TEST_F(LabelWriterTest, AFailedSaveLeavesTheOldFileWhole)
{
    Rectangles(20);
    const fs::path folder = Folder();
    const fs::path path = folder / "Full.VNL";
    const std::string old = "LABEL_TITLE Old\r\nFIELD 0\r\n";
    WriteFile(path, old);
    TextHost.Backups = true;
    {
        // The disk is full after 200 bytes of any file.
        testsupport::FileSizeLimit full(200);
        EXPECT_FALSE(WriteLabel(nullptr, UTF8Decode(path.string()), wmSave));
    }
    EXPECT_EQ(FileBytes(path), old);
    ASSERT_EQ(Boxes.size(), 1u);
    const std::string message = WideToAnsi(Boxes[0].Text);
    EXPECT_EQ(message.rfind("Problem writing file.\n" + path.string() + ": ", 0), 0u) << message;
    EXPECT_TRUE(TextHost.Recent.empty());
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_TRUE(entry.path().filename() == "Full.VNL" || entry.path().filename() == "Full.BAK")
            << entry.path();

    // A folder that is not there: the same message, nothing written.
    Boxes.clear();
    EXPECT_FALSE(WriteLabel(nullptr, UTF8Decode((folder / "missing" / "A.VNL").string()), wmSave));
    EXPECT_EQ(Boxes.size(), 1u);
}

// Each cause of a failed save has its own first line; the file and the
// system's words follow, except for no access, which the first line says in
// words true here (not another platform's "Access is denied.").
TEST(LabelWriteFailure, EachCauseHasItsOwnFirstLine)
{
    const struct {
        uint32_t error;
        std::string first;
    } cases[] = {
        {ERROR_ACCESS_DENIED, WideToAnsi(MessageTexts[154])},
        {ERROR_DISK_FULL, "Problem writing file. The disk is full."},
        {ERROR_WRITE_PROTECT, "Problem writing file. The disk is read-only."},
        {ERROR_PATH_NOT_FOUND, "Problem writing file."},
    };
    for (const auto& c : cases) {
        const std::string text = WideToAnsi(LabelWriteFailureText(u"/labels/A.VNL", c.error));
        if (c.error == ERROR_ACCESS_DENIED) {
            EXPECT_EQ(text, c.first + "\n/labels/A.VNL");
            EXPECT_EQ(text.find("administrator."), std::string::npos) << text;
            continue;
        }
        EXPECT_EQ(text, c.first + "\n/labels/A.VNL: " + SysErrorMessage(c.error));
    }
}

TEST_F(LabelWriterTest, AFolderWithoutWriteAccessIsSaidSo)
{
    TFormLabel* label = NewLabel();
    Add(label, Shape(otRectangle, 1, 1, 5, 5));
    const fs::path folder = Folder();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        testsupport::NoFileAccessOverride asAUser;
        EXPECT_FALSE(WriteLabel(nullptr, UTF8Decode((folder / "A.VNL").string()), wmSave));
    }
    fs::permissions(folder, fs::perms::owner_all);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(WideToAnsi(Boxes[0].Text), WideToAnsi(LabelWriteFailureText(
                                             UTF8Decode((folder / "A.VNL").string()), ERROR_ACCESS_DENIED)));
}

// A save killed half-way leaves its temporary file; the next save of that
// file removes it, and leaves those of a writer still at work.
TEST_F(LabelWriterTest, TemporariesOfAKilledSaveAreRemovedByTheNext)
{
    TFormLabel* label = Rectangles(20);
    const fs::path folder = Folder();
    const fs::path path = folder / "Shelf.VNL";
    WriteFile(path, "previous label");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child dies in the middle of writing (SIGXFSZ), as a program
        // killed during a save.
        rlimit small{200, 200};
        setrlimit(RLIMIT_FSIZE, &small);
        WriteLabel(nullptr, UTF8Decode(path.string()), wmSave);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    auto hidden = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(".Shelf.VNL.", 0) == 0)
                names.push_back(entry.path().filename().string());
        return names;
    };
    const std::vector<std::string> left = hidden();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].rfind(".Shelf.VNL." + std::to_string(child) + ".", 0), 0u) << left[0];
    EXPECT_EQ(FileBytes(path), "previous label");
    // One of a writer that still runs (this process's parent) stays.
    const std::string running = ".Shelf.VNL." + std::to_string(getppid()) + ".0.tmp";
    WriteFile(folder / running, "still being written");

    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode(path.string()), wmSave));
    EXPECT_EQ(hidden(), std::vector<std::string>{running});
    EXPECT_EQ(FileBytes(path), Written(label, wmSave));
}

// A full disk and a read-only disk, for real: small file systems mounted in
// a mount namespace of the test's own (root only).
constexpr const char* InsideMountNamespace = "VARNIMO_TEST_IN_MOUNT_NAMESPACE";

TEST(LabelWriteFailure, FullAndReadOnlyDisksInAMountNamespace)
{
    if (std::getenv(InsideMountNamespace))
        GTEST_SKIP() << "already inside";
    testsupport::TNamespaceRun run =
        testsupport::RunThisProgramInMountNamespace("LabelWriterMounts.*", InsideMountNamespace);
    if (!run.NotRun.empty())
        GTEST_SKIP() << run.NotRun;
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_TRUE(run.Passed("LabelWriterMounts.FullAndReadOnlyDisksHaveTheirOwnFirstLines")) << run.Output;
}

class LabelWriterMounts : public LabelWriterTest {
protected:
    void SetUp() override
    {
        if (!std::getenv(InsideMountNamespace))
            GTEST_SKIP()
                << "runs inside the namespace LabelWriteFailure.FullAndReadOnlyDisksInAMountNamespace makes";
        LabelWriterTest::SetUp();
    }
};

TEST_F(LabelWriterMounts, FullAndReadOnlyDisksHaveTheirOwnFirstLines)
{
    Rectangles(60);
    const fs::path full = Folder() / "full", readOnly = Folder() / "read-only";
    fs::create_directories(full);
    fs::create_directories(readOnly);
    ASSERT_EQ(mount("tmpfs", full.c_str(), "tmpfs", 0, "size=8k"), 0) << std::strerror(errno);
    ASSERT_EQ(mount("tmpfs", readOnly.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
    const std::string old = "LABEL_TITLE Old\r\n";
    WriteFile(full / "A.VNL", old);
    WriteFile(readOnly / "A.VNL", old);
    ASSERT_EQ(mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
        << std::strerror(errno);
    // Room for the old file only.
    WriteFile(full / "filler", std::string(4096, 'f'));
    const struct {
        fs::path folder;
        uint32_t error;
    } cases[] = {{full, ERROR_DISK_FULL}, {readOnly, ERROR_WRITE_PROTECT}};
    for (const auto& c : cases) {
        Boxes.clear();
        const fs::path path = c.folder / "A.VNL";
        EXPECT_FALSE(WriteLabel(nullptr, UTF8Decode(path.string()), wmSave));
        ASSERT_EQ(Boxes.size(), 1u) << path;
        EXPECT_EQ(WideToAnsi(Boxes[0].Text),
                  WideToAnsi(LabelWriteFailureText(UTF8Decode(path.string()), c.error)));
        EXPECT_EQ(FileBytes(path), old);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(full))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.VNL", "filler"}));
    umount(full.c_str());
    umount(readOnly.c_str());
}

TEST_F(LabelWriterTest, PrintingAsksForVariableTextsAndSavingDoesNot)
{
    TFormLabel* label = NewLabel();
    const std::string head = "Best before @VARIABLE_TEXT@Date\x1b";
    Add(label, Text(head + "12/12", "INTERNAL2"));
    Add(label, Text("@VARIABLE_TEXT@Count\x1b\x0b\x0b\x0b", "INTERNAL2"));
    Add(label, Text("@VARIABLE_TEXT@\x1b"
                    "AB",
                    "INTERNAL2"));
    Add(label, Text("Plain", "INTERNAL2"));
    const fs::path folder = Folder();

    Prompt.Answers = {AnsiString("01/02"), AnsiString("7"), AnsiString("ABCDEF")};
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode((folder / "print.out").string()), wmPrint));
    const std::vector<std::string> printed = Lines(FileBytes(folder / "print.out"));
    EXPECT_TRUE(Has(printed, "  TEXT=" + head + "01/02"));
    // A short value is padded to the default's length; a long one is kept whole.
    EXPECT_TRUE(Has(printed, "  TEXT=@VARIABLE_TEXT@Count\x1b"
                             "7  "));
    EXPECT_TRUE(Has(printed, "  TEXT=@VARIABLE_TEXT@\x1b"
                             "ABCDEF"));
    EXPECT_TRUE(Has(printed, "  TEXT=Plain"));
    // The operator saw the prompt and the default without trailing blanks.
    ASSERT_EQ(Prompt.Questions.size(), 3u);
    EXPECT_EQ(Prompt.Questions[0].Prompt, "Date");
    EXPECT_EQ(Prompt.Questions[0].Content, "12/12");
    EXPECT_EQ(Prompt.Questions[0].MaxLength, 5);
    EXPECT_EQ(Prompt.Questions[1].Content, "");
    EXPECT_EQ(Prompt.Questions[1].MaxLength, 3);
    EXPECT_EQ(Prompt.Questions[2].Prompt, " ");

    // Saving writes the texts as they are and asks nobody.
    Prompt.Questions.clear();
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode((folder / "Dates.VNL").string()), wmSave));
    EXPECT_TRUE(Has(Lines(FileBytes(folder / "Dates.VNL")), "  TEXT=" + head + "12/12"));
    EXPECT_TRUE(Prompt.Questions.empty());
}

TEST_F(LabelWriterTest, APcFontVariableTextIsAskedOncePerPrint)
{
    TFormLabel* label = NewLabel();
    Add(label, Text("@VARIABLE_TEXT@Batch\x1b"
                    "B\x0b\x0b\x0b",
                    "Liberation Sans"));
    Add(label, Barcode("@VARIABLE_TEXT@Lot\x1b\x0b\x0b\x0b\x0b", 19, "Liberation Sans"));
    const fs::path folder = Folder();
    Prompt.Answers = {AnsiString("B12"), AnsiString("4711")};
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode((folder / "print.out").string()), wmPrint));
    ASSERT_EQ(Prompt.Questions.size(), 2u);
    EXPECT_EQ(Prompt.Questions[0].Prompt, "Batch");
    // The barcode's positions show as "0".
    EXPECT_EQ(Prompt.Questions[1].Prompt, "Lot");
    EXPECT_EQ(Prompt.Questions[1].Content, "0000");
    const std::vector<std::string> printed = Lines(FileBytes(folder / "print.out"));
    EXPECT_TRUE(Has(printed, "  TEXT=@VARIABLE_TEXT@Batch\x1b"
                             "B12 "));
    // A barcode's text goes as it is: the printer fills it in.
    EXPECT_TRUE(Has(printed, "  TEXT=@VARIABLE_TEXT@Lot\x1b\x0b\x0b\x0b\x0b"));

    // Its picture shows the answer: another answer, another picture.
    const std::string first = FileBytes(folder / "print.out");
    Prompt.Questions.clear();
    Prompt.Answers = {AnsiString("B12"), AnsiString("0815")};
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode((folder / "print.out").string()), wmPrint));
    EXPECT_NE(FileBytes(folder / "print.out"), first);

    Prompt.Questions.clear();
    ASSERT_TRUE(WriteLabel(nullptr, UTF8Decode((folder / "Batch.VNL").string()), wmSave));
    EXPECT_TRUE(Prompt.Questions.empty());
}

TEST_F(LabelWriterTest, CancellingAVariableTextCancelsThePrint)
{
    TFormLabel* label = NewLabel();
    Add(label, Text("@VARIABLE_TEXT@Batch\x1b"
                    "B1",
                    "INTERNAL0"));
    Add(label, Text("@VARIABLE_TEXT@Lot\x1b"
                    "L1",
                    "INTERNAL0"));
    const fs::path path = Folder() / "print.out";
    Prompt.Answers = {std::nullopt};
    EXPECT_FALSE(WriteLabel(nullptr, UTF8Decode(path.string()), wmPrint));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Prompt.Questions.size(), 1u);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(LabelWriterTest, AGraphicNotYetDrawnIsWrittenTurned)
{
    TFormLabel* label = NewLabel();
    auto picture = PictureOf(40, 30, 7);
    ObjectProperties graphic = Graphic(picture.get(), 1, 1, 90);
    graphic.Selected = 1;
    const int slot = Add(label, graphic);
    label->LabelModified = 0;
    const std::vector<std::string> lines = Lines(Written(label, wmCopy));
    EXPECT_TRUE(Has(lines, "  BITMAP_WIDTH=30"));
    EXPECT_TRUE(Has(lines, "  BITMAP_HEIGHT=40"));
    EXPECT_TRUE(Has(lines, "  ANGLE=0"));
    const ObjectProperties& object = label->Objects[size_t(slot)];
    EXPECT_EQ(object.GetAngle(), 0);
    EXPECT_FLOAT_EQ(object.GetWidth(), 30 / 12.0f);
    EXPECT_FLOAT_EQ(object.GetHeight(), 40 / 12.0f);
    EXPECT_EQ(label->LabelModified, 0);
    // Written again, the same.
    EXPECT_EQ(Lines(Written(label, wmCopy)), lines);
}

} // namespace
