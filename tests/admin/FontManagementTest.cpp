// Font management: the family name read from font files (every offset
// checked), the download command, finding installed font files, and the
// window against the simulator: the font list, a large font warned and sent,
// deleting after a confirmation.
#include "tests/admin/PrinterToolsTestSupport.h"

#include "admin/FontFiles.h"
#include "admin/FontSlots.h"
#include "admin/TrueTypeName.h"
#include "label/Preferences.h"
#include "link/KeywordCrc.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/gui/forms/Screen.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <set>

using namespace admintest;

namespace {

void Put16(std::string& bytes, size_t at, uint32_t value)
{
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

void Put32(std::string& bytes, size_t at, uint32_t value)
{
    Put16(bytes, at, value >> 16);
    Put16(bytes, at + 2, value & 0xFFFF);
}

struct TNameRecord {
    uint16_t Platform;
    uint16_t NameId;
    std::string Text; // as stored
};

std::string Utf16Be(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text) {
        bytes += char(unit >> 8);
        bytes += char(unit & 0xFF);
    }
    return bytes;
}

// A font file of the smallest kind: the offset table, a "head" table record
// and a "name" table record, then the naming table.
std::string FontWithNames(const std::vector<TNameRecord>& records, uint32_t version = 0x00010000)
{
    const size_t tables = 2, nameOffset = 12 + 16 * tables;
    std::string file(nameOffset, '\0');
    Put32(file, 0, version);
    Put16(file, 4, tables);
    file.replace(12, 4, "head");
    file.replace(28, 4, "name");
    Put32(file, 28 + 8, uint32_t(nameOffset));
    std::string table(6 + 12 * records.size(), '\0');
    Put16(table, 2, uint16_t(records.size()));
    Put16(table, 4, uint16_t(table.size()));
    std::string strings;
    for (size_t i = 0; i < records.size(); ++i) {
        const size_t at = 6 + 12 * i;
        Put16(table, at, records[i].Platform);
        Put16(table, at + 2, records[i].Platform == 3 ? 1 : 0);
        Put16(table, at + 6, records[i].NameId);
        Put16(table, at + 8, uint16_t(records[i].Text.size()));
        Put16(table, at + 10, uint16_t(strings.size()));
        strings += records[i].Text;
    }
    table += strings;
    Put32(file, 28 + 12, uint32_t(table.size()));
    return file + table;
}

TEST(TrueTypeNames, TheFamilyNameComesFromTheNamingTableWithEveryOffsetChecked)
{
    const std::string windows =
        FontWithNames({{3, 4, Utf16Be(u"Zelt Sans Regular")}, {3, 1, Utf16Be(u"Zelt Sans")}});
    // The naming table follows the offset table and two table records; the
    // family name is its second record.
    const size_t nameTable = 12 + 2 * 16, familyRecord = nameTable + 6 + 12;
    std::string pointsOutside = windows;
    Put16(pointsOutside, familyRecord + 10, 0xFFF0); // the string's offset
    std::string tooLong = windows;
    Put16(tooLong, familyRecord + 8, 0xFFFF); // and its length
    std::string manyRecords = windows;
    Put16(manyRecords, nameTable + 2, 0xFFFF);
    std::string nameTableOutside = windows;
    Put32(nameTableOutside, 28 + 8, 0x7FFFFFF0);
    std::string manyTables = windows;
    Put16(manyTables, 4, 0xFFFF);
    manyTables.replace(28, 4, "glyf"); // no name table among those that fit
    const std::string longName(200, 'x');

    const struct {
        const char* Name;
        std::string File;
        AnsiString Family;
    } cases[] = {
        {"Windows", windows, "Zelt Sans"},
        {"MacFirst", FontWithNames({{1, 1, "Mac Zelt"}, {3, 1, Utf16Be(u"Zelt Sans")}}), "Mac Zelt"},
        {"UnicodePlatform", FontWithNames({{0, 1, Utf16Be(u"Zelt Uni")}}), "Zelt Uni"},
        {"Utf16BeyondAscii", FontWithNames({{3, 1, Utf16Be(u"Gr\u00FCnwald \u0141ad")}}), "Gr\xFCnwald ?ad"},
        {"MacZeroBytesLeftOut", FontWithNames({{1, 1, std::string("Ze\0lt", 5)}}), "Zelt"},
        {"NoFamilyRecord", FontWithNames({{3, 4, Utf16Be(u"Full Name")}}), ""},
        {"LongNameCut", FontWithNames({{1, 1, longName}}), AnsiString(TrueTypeNameLimit, 'x')},
        {"CollectionHeader", FontWithNames({{3, 1, Utf16Be(u"Zelt")}}, 0x74746366), ""},
        {"Version2", FontWithNames({{3, 1, Utf16Be(u"Zelt")}}, 0x00020000), ""},
        {"OpenTypeOutlines", FontWithNames({{3, 1, Utf16Be(u"Zelt")}}, 0x4F54544F), ""},
        {"StringOutsideTheFile", pointsOutside, ""},
        {"StringLongerThanTheFile", tooLong, ""},
        {"MoreRecordsThanTheFile", manyRecords, "Zelt Sans"},
        {"NameTableOutsideTheFile", nameTableOutside, ""},
        {"MoreTablesThanTheFile", manyTables, ""},
        {"CutInTheOffsetTable", windows.substr(0, 11), ""},
        {"CutInTheTableRecords", windows.substr(0, 30), ""},
        {"CutInTheNameHeader", windows.substr(0, 43), ""},
        {"CutInTheNameRecords", windows.substr(0, 50), ""},
        {"Empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrueTypeFamilyName(c.File), c.Family) << c.Name;

    // A real font file, and what is no font file at all.
    EXPECT_EQ(TrueTypeFamilyNameOfFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
              "Liberation Sans");
    EXPECT_EQ(TrueTypeFamilyNameOfFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), "DejaVu Sans");
    EXPECT_EQ(TrueTypeFamilyNameOfFile("/nonexistent/font.ttf"), "");
    EXPECT_EQ(TrueTypeFamilyNameOfFile("/etc/hostname"), "");
}

TEST(FontFiles, DownloadCommandsCarryTheFileWholeAndRefuseControlCharacters)
{
    const std::string font("\0\1\r\nTTF\0", 8);
    const struct {
        const char* Name;
        AnsiString FontName;
        std::string File;
        bool Built;
    } cases[] = {
        {"Plain", "Zelt Sans", font, true},
        {"Latin1", "Gr\xFCnwald", "x", true},
        {"CarriageReturn", "Zelt\rFONT_DELETE", font, false},
        {"LineFeed", "Zelt\nFONT_DELETE", font, false},
        {"Tab", "Zelt\tSans", font, false},
        {"Delete", "Zelt\x7F", font, false},
        {"EmptyName", "", font, false},
        {"EmptyFile", "Zelt", "", false},
    };
    for (const auto& c : cases) {
        AnsiString command = "untouched";
        EXPECT_EQ(BuildFontDownloadCommand(c.FontName, c.File, command), c.Built) << c.Name;
        EXPECT_EQ(command,
                  c.Built ? "FONT_DOWNLOAD\r\n  NAME=" + c.FontName + "\r\n  DATA=" + c.File : "untouched")
            << c.Name;
    }
}

TEST(FontFiles, InstalledFontsAreFoundByTheirExactFaceName)
{
    const struct {
        const char* Name;
        const char* FileEnd; // empty: not found
    } cases[] = {
        {"Liberation Sans", "LiberationSans-Regular.ttf"},
        {"liberation sans", "LiberationSans-Regular.ttf"},
        {"Liberation Sans Bold", "LiberationSans-Bold.ttf"},
        {"DejaVu Sans", "DejaVuSans.ttf"},
        {"Liberation", ""},
        {"Liberation San", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        AnsiString file = "untouched";
        const bool found = FindFontFile(c.Name, file);
        EXPECT_EQ(found, *c.FileEnd != 0) << c.Name;
        if (*c.FileEnd)
            EXPECT_TRUE(file.size() > strlen(c.FileEnd) &&
                        file.substr(file.size() - strlen(c.FileEnd)) == c.FileEnd)
                << c.Name << ": " << file;
        else
            EXPECT_EQ(file, "untouched") << c.Name;
    }
    EXPECT_EQ(FileSizeOrMissing("/nonexistent"), -1);
    EXPECT_EQ(FileSizeOrMissing("/usr/share/fonts"), -1);
    EXPECT_EQ(DefaultFontFile(0), "internal fonts\\LiberationSans-Regular.ttf");
    EXPECT_EQ(DefaultFontFile(DefaultFontSlots), "");
}

using FontManagementWindow = PrinterToolsTest;

// The eight slots' printer names and sizes as the window shows them.
std::vector<std::string> SlotTexts(TFormFontManagement* w)
{
    std::vector<std::string> texts;
    for (int slot = 0; slot < PrinterFontSlots; ++slot)
        texts.push_back(WideToAnsi(w->_LabelFontName[size_t(slot)]->GetCaption()) + "/" +
                        WideToAnsi(w->_LabelSize[size_t(slot)]->GetCaption()));
    return texts;
}

TEST_F(FontManagementWindow, GetListShowsTheSlotsAndTheFontMemory)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormFontManagement* w = FormFontManagement;
    EXPECT_EQ(w->GetCaption(), u"Font Management");
    EXPECT_EQ(SlotTexts(w)[0], "-----/------");
    // Each slot box lists the computer's fonts after "-".
    TComboBox* box = w->_ComboBoxInternalFont[3];
    ASSERT_GT(box->GetItems()->GetCount(), 1);
    EXPECT_EQ(box->GetItems()->Get(0), "-");
    EXPECT_EQ(box->GetItemIndex(), 0);

    const struct {
        const char* Name;
        const char* Rule; // a reply the simulator gives instead of its own
        std::vector<std::string> Slots;
    } cases[] = {
        {"SimulatorsOwn",
         nullptr,
         {"Liberation Sans/410328", "Liberation Serif/393092", "-/0", "-/0", "-/0", "-/0", "-/0", "-/0"}},
        {"ThreePairs",
         "times=1 READ_FONT_LIST reply READ_FONT_LIST=3\\r\\nFONT_NAME_0=A\\r\\nFONT_SIZE_0=1\\r\\n"
         "FONT_NAME_1=B\\r\\nFONT_SIZE_1=22\\r\\nFONT_NAME_2=C\\r\\nFONT_SIZE_2=333\\r\\n",
         {"A/1", "B/22", "C/333", "-/0", "-/0", "-/0", "-/0", "-/0"}},
        {"NoPairs",
         "times=1 READ_FONT_LIST reply READ_FONT_LIST=0\\r\\n",
         {"-/0", "-/0", "-/0", "-/0", "-/0", "-/0", "-/0", "-/0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Rule)
            sim.Misbehave(c.Rule);
        const size_t before = sim.Requests().size();
        w->ButtonGetList->Click();
        EXPECT_EQ(SlotTexts(w), c.Slots);
        ASSERT_EQ(sim.Requests().size(), before + 3);
        EXPECT_EQ(sim.Requests()[before].Body, "READ_FONT_LIST");
        EXPECT_EQ(sim.Requests()[before + 1].Body, "READ_FONT_USED");
        EXPECT_EQ(sim.Requests()[before + 2].Body, "READ_FONT_SIZE");
        EXPECT_EQ(w->_LabelUsed->GetCaption(), u"803420");
        EXPECT_EQ(w->_LabelFlashSize->GetCaption(), u"4194304");
    }
    EXPECT_TRUE(Boxes.empty());

    // A failed "READ_FONT_USED" skips "READ_FONT_SIZE".
    sim.Misbehave("times=1 READ_FONT_USED error BUSY");
    const size_t before = sim.Requests().size();
    w->ButtonGetList->Click();
    EXPECT_EQ(sim.Requests().size(), before + 2);
    EXPECT_TRUE(BoxSaid("BUSY"));
}

TEST_F(FontManagementWindow, ALargeFontIsWarnedAboutAndStillSent)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormFontManagement* w = FormFontManagement;
    std::string big = FontWithNames({{3, 1, Utf16Be(u"Big Zelt")}});
    big.resize(300000, '\xA5');
    const std::string path = MakeFile("fonts/big.ttf", big);

    // Choosing the file shows its size (with the warning) and takes its name.
    FileAnswers.push_back({path});
    w->_ButtonPick[3]->Click();
    EXPECT_EQ(w->_EditFontFile[3]->GetText(), AnsiToWide(path));
    EXPECT_EQ(w->_LabelFileSize[3]->GetCaption(), u"300000");
    EXPECT_EQ(w->_ComboBoxInternalFont[3]->GetText(), "Big Zelt");
    EXPECT_EQ(Boxes, std::vector<std::string>{"Warning - Font is over 256K and may not work in printer"});

    // Without detection the name stays as it was.
    w->CheckBoxDetectFontName->SetCheckedState(false);
    FileAnswers.push_back({path});
    w->_ComboBoxInternalFont[4]->SetText("Kept");
    w->_ButtonPick[4]->Click();
    EXPECT_EQ(w->_ComboBoxInternalFont[4]->GetText(), "Kept");

    // Only the ticked slots with a file go.
    for (int slot = 0; slot < PrinterFontSlots; ++slot)
        w->_CheckBoxDownloadFont[size_t(slot)]->SetCheckedState(slot == 3 || slot == 5);
    Boxes.clear();
    w->ButtonLoadClick(w);
    // The font goes, then the list is read again to show what the printer holds.
    ASSERT_TRUE(sim.WaitForRequests(4));
    ASSERT_EQ(sim.Requests().size(), 4u);
    EXPECT_EQ(sim.Requests()[0].Body, "FONT_DOWNLOAD\r\n  NAME=Big Zelt\r\n  DATA=" + big);
    EXPECT_EQ(sim.Requests()[1].Body, "READ_FONT_LIST");
    EXPECT_EQ(WideToAnsi(w->_LabelFontName[2]->GetCaption()), "Big Zelt");
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarFonts->GetSimpleText(), u"Fonts sent to the printer \"Sim\": 1.");
    EXPECT_EQ(sim.Requests()[0].Status, "ok");
    EXPECT_EQ(sim.StateValue("fonts"), "3");
    EXPECT_EQ(sim.StateValue("font.2.name"), "Big Zelt");
    EXPECT_EQ(sim.StateValue("font.2.size"), "300000");

    // A name that would add lines to the printer's stream is not sent.
    Boxes.clear();
    w->_ComboBoxInternalFont[3]->SetText("Zelt\r\nFONT_DELETE");
    w->ButtonLoadClick(w);
    EXPECT_EQ(sim.Requests().size(), 4u);
    EXPECT_EQ(sim.StateValue("fonts"), "3");
    EXPECT_TRUE(BoxSaid("control characters"));

    // A printer that refuses ends the load with its message.
    Boxes.clear();
    w->_ComboBoxInternalFont[3]->SetText("Big Zelt");
    w->_EditFontFile[5]->SetText(AnsiToWide(path));
    w->_ComboBoxInternalFont[5]->SetText("Second");
    sim.Misbehave("times=1 * error FONT MEMORY FULL");
    w->ButtonLoadClick(w);
    EXPECT_EQ(sim.Requests().size(), 5u);
    EXPECT_TRUE(BoxSaid("FONT MEMORY FULL"));
}

TEST_F(FontManagementWindow, DeleteAsksFirstThenClearsTheFontsAndReadsTheList)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormFontManagement* w = FormFontManagement;
    std::vector<int> waits;
    // While it waits for the printer to clear its fonts, the cursor says so.
    w->Wait = [&](int ms) {
        waits.push_back(ms);
        EXPECT_EQ(Screen->GetCursor(), crHourGlass);
    };

    Answers = {IDNO};
    w->ButtonDelete->Click();
    EXPECT_EQ(Questions, 1);
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_EQ(sim.StateValue("fonts"), "2");

    Answers = {IDYES};
    w->ButtonDelete->Click();
    EXPECT_EQ(Questions, 2);
    ASSERT_TRUE(sim.WaitForRequests(4));
    EXPECT_EQ(sim.Requests()[0].Body, "FONT_DELETE");
    EXPECT_EQ(sim.Requests()[1].Body, "READ_FONT_LIST");
    EXPECT_EQ(waits, std::vector<int>{TFormFontManagement::DeleteWaitMs});
    EXPECT_NE(Screen->GetCursor(), crHourGlass);
    EXPECT_EQ(sim.StateValue("fonts"), "0");
    EXPECT_EQ(SlotTexts(w)[0], "-/0");
    EXPECT_EQ(w->_LabelUsed->GetCaption(), u"0");
}

TEST_F(FontManagementWindow, OtherClassesSendNothing)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(0));
    Choose(sim, "Brellam 28e");
    TFormFontManagement* w = FormFontManagement;
    w->Wait = [](int) {};
    w->_EditFontFile[0]->SetText(AnsiToWide(MakeFile("f.ttf", FontWithNames({{1, 1, "F"}}))));
    w->_ComboBoxInternalFont[0]->SetText("F");
    w->ButtonGetList->Click();
    w->ButtonDelete->Click();
    w->ButtonLoadClick(w);
    EXPECT_EQ(Questions, 0);
    EXPECT_TRUE(sim.Requests().empty());
    EXPECT_EQ(SlotTexts(w)[0], "-----/------");
}

TEST_F(FontManagementWindow, DefaultFontsFindingFontsAndTheFontFolder)
{
    TFormFontManagement* w = FormFontManagement;
    // Without the shipped files a slot shows -1 and no name.
    w->ShippedFonts = ":/no-fonts/";
    w->ButtonDefaultFonts->Click();
    EXPECT_EQ(w->_LabelFileSize[0]->GetCaption(), u"-1");
    EXPECT_EQ(w->_ComboBoxInternalFont[0]->GetText(), "");
    const std::filesystem::path folder = Home->Home() / "internal fonts";
    EXPECT_EQ(w->_EditFontFile[0]->GetText(), AnsiToWide((folder / "LiberationSans-Regular.ttf").string()));
    EXPECT_EQ(w->_EditFontFile[5]->GetText(), u"");
    EXPECT_TRUE(Boxes.empty());

    // The program carries five freely licensed fonts; each slot takes its
    // file's size and name. A file the user put there is kept.
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                               folder / "DejaVuSans.ttf");
    w->ShippedFonts = ShippedFontFolder;
    Boxes.clear();
    w->ButtonDefaultFonts->Click();
    const char* names[DefaultFontSlots] = {"Liberation Sans", "Liberation Serif", "DejaVu Sans Mono",
                                           "Liberation Mono", "DejaVu Serif"};
    for (int slot = 0; slot < DefaultFontSlots; ++slot) {
        const std::string path = Utf8ToAnsi(NativePath(DefaultFontFile(slot)));
        EXPECT_EQ(w->_EditFontFile[size_t(slot)]->GetText(), AnsiToWide(path)) << slot;
        EXPECT_EQ(WideToAnsi(w->_LabelFileSize[size_t(slot)]->GetCaption()),
                  std::to_string(FileSizeOrMissing(path)))
            << slot;
        EXPECT_GT(FileSizeOrMissing(path), 0) << slot;
        EXPECT_EQ(w->_ComboBoxInternalFont[size_t(slot)]->GetText(), names[slot]) << slot;
    }
    // One warning for each file that is too large (all five are).
    EXPECT_EQ(Boxes, std::vector<std::string>(DefaultFontSlots,
                                              "Warning - Font is over 256K and may not work in printer"));

    // Choosing an installed font by name fills in its file.
    TComboBox* box = w->_ComboBoxInternalFont[6];
    box->SetText("DejaVu Sans");
    w->_ComboBoxInternalFont0Change(box);
    EXPECT_NE(WideToAnsi(w->_EditFontFile[6]->GetText()).find("DejaVuSans.ttf"), std::string::npos);
    w->CheckBoxSearchForFont->SetCheckedState(false);
    box->SetText("Liberation Serif");
    w->_ComboBoxInternalFont0Change(box);
    EXPECT_NE(WideToAnsi(w->_EditFontFile[6]->GetText()).find("DejaVuSans.ttf"), std::string::npos);

    // The user font folder is the preference and where the file dialog starts.
    Preferences.DefaultFontDirectory = u"/fonts/zelt";
    w->FormShow(w);
    EXPECT_EQ(w->LabeledEditUserFontDirectory->GetText(), u"/fonts/zelt");
    w->LabeledEditUserFontDirectory->SetText(u"/fonts/other");
    EXPECT_EQ(Preferences.DefaultFontDirectory, u"/fonts/other");
    EXPECT_EQ(w->_OpenDialog1->GetInitialDir(), u"/fonts/other");
    Preferences.DefaultFontDirectory.clear();
}

// A printer keeps one font of a name: the default set loads whole, side by
// side, within the printer's font memory, and two slots of one name are
// refused before anything is sent.
TEST_F(FontManagementWindow, TheDefaultFontsAllStayInThePrinter)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormFontManagement* w = FormFontManagement;
    w->Wait = [](int) {};
    Answers = {IDYES};
    w->ButtonDelete->Click();
    w->ButtonDefaultFonts->Click();
    std::set<std::string> families;
    for (int slot = 0; slot < DefaultFontSlots; ++slot)
        families.insert(w->_ComboBoxInternalFont[size_t(slot)]->GetText());
    EXPECT_EQ(families.size(), size_t(DefaultFontSlots));
    for (int slot = DefaultFontSlots; slot < PrinterFontSlots; ++slot)
        w->_CheckBoxDownloadFont[size_t(slot)]->SetCheckedState(false);
    Boxes.clear();
    w->ButtonLoadClick(w);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front();
    EXPECT_EQ(w->_StatusBarFonts->GetSimpleText(), u"Fonts sent to the printer \"Sim\": 5.");
    EXPECT_EQ(sim.StateValue("fonts"), std::to_string(DefaultFontSlots));
    for (int slot = 0; slot < DefaultFontSlots; ++slot)
        EXPECT_EQ(sim.StateValue("font." + std::to_string(slot) + ".name"),
                  w->_ComboBoxInternalFont[size_t(slot)]->GetText());

    // Two ticked slots of one name: nothing goes, and the message says which.
    Boxes.clear();
    const size_t before = sim.Requests().size();
    w->_EditFontFile[5]->SetText(w->_EditFontFile[0]->GetText());
    w->_ComboBoxInternalFont[5]->SetText(w->_ComboBoxInternalFont[0]->GetText());
    w->_CheckBoxDownloadFont[5]->SetCheckedState(true);
    w->ButtonLoadClick(w);
    EXPECT_EQ(sim.Requests().size(), before);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0],
              "Slots 1 and 6 would both send the font \"Liberation Sans\", and the printer keeps only "
              "one font of a name. Nothing is sent: choose another font for one of them.");
}

// A font list far longer than eight names and sizes is none a printer
// gives: it is refused at once, as it announces its length, instead of
// being read and laid out in the window.
TEST_F(FontManagementWindow, AHugeFontListIsNotShown)
{
    testsupport::PrinterSim sim(testsupport::PrinterSimOptions::ForClass(1));
    Choose(sim);
    TFormFontManagement* w = FormFontManagement;
    sim.Misbehave("times=1 READ_FONT_LIST reply FONT_LIST=1\\r\\nFONT_NAME_0=" + std::string(2000000, 'F') +
                  "\\r\\nFONT_SIZE_0=1\\r\\n");
    w->ButtonGetList->Click();
    EXPECT_EQ(SlotTexts(w)[0], "-----/------");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].find("The printer announced a reply of 2000"), std::string::npos)
        << Boxes[0].substr(0, 200);
    EXPECT_EQ(sim.Requests().size(), 1u);
    // A list of eight names of the longest length is shown, each name as the
    // rule for outside texts shows it (cut to a line's room).
    std::string list = "FONT_LIST=8";
    for (int i = 0; i < PrinterFontSlots; ++i)
        list += "\\r\\nFONT_NAME_" + std::to_string(i) + "=" +
                std::string(LongestPrinterFontName, char('A' + i)) + "\\r\\nFONT_SIZE_" + std::to_string(i) +
                "=4294967295";
    sim.Misbehave("times=1 READ_FONT_LIST reply " + list + "\\r\\n");
    Boxes.clear();
    w->ButtonGetList->Click();
    EXPECT_TRUE(Boxes.empty()) << Boxes.front().substr(0, 200);
    EXPECT_EQ(SlotTexts(w)[7],
              WideToAnsi(ShownText(std::string(LongestPrinterFontName, 'H'))) + "/4294967295");
}

TEST_F(FontManagementWindow, SlotBoxesTakeTheNamesThePrinterGives)
{
    TComboBox* box = FormFontManagement->_ComboBoxInternalFont[0];
    const struct {
        const char* Name;
        bool Found;
        bool Said;
    } cases[] = {{"Liberation Sans", true, false},
                 {"LIBERATION SANS", true, false},
                 {"No Such Font", false, true},
                 {"-", false, false},
                 {"ab", false, false}};
    for (const auto& c : cases) {
        Boxes.clear();
        EXPECT_EQ(SelectSlotFont(c.Name, box, 4), c.Found) << c.Name;
        EXPECT_EQ(box->GetItemIndex() > 0, c.Found) << c.Name;
        EXPECT_EQ(Boxes.size(), c.Said ? 1u : 0u) << c.Name;
    }
    SelectSlotFont("No Such Font", box, 4);
    EXPECT_EQ(Boxes.back(), "No Such Font : Font not found on system. Position 4");
}

} // namespace

// The column headings speak every language and each word of them fits its
// column; the two check boxes and the font folder stand one under the other,
// whatever the longer texts beside them push aside.
TEST_F(FontManagementWindow, HeadingsFitAndTheSearchChoicesStandAlignedInEveryLanguage)
{
    InEveryLanguage<TFormFontManagement>("fonts", [](TFormFontManagement* w, const AnsiString& language) {
        const struct {
            const char* Name;
            const char16_t* English;
        } headings[] = {{"LabelHeadPrinterFont", u"Font in printer"},
                        {"LabelHeadPrinterSize", u"Size"},
                        {"LabelHeadLoad", u"Load"},
                        {"LabelHeadFontName", u"Font name to send"},
                        {"LabelHeadFontFile", u"Font file"},
                        {"LabelHeadFileSize", u"File size (bytes)"},
                        {"LabelFontFlash", u"Font Flash"},
                        {"LabelFontUsed", u"Font space used"}};
        for (const auto& [name, english] : headings) {
            auto* heading = qobject_cast<TUniLabel*>(w->FindComponent(name));
            ASSERT_NE(heading, nullptr) << name;
            const WideString text = heading->GetCaption();
            EXPECT_EQ(text == english, language == "ENGLISH") << language << " " << name;
            // A heading that wraps does so at its blanks, so each word must fit.
            size_t start = 0;
            while (start <= text.size()) {
                const size_t blank =
                    heading->GetWordWrap() ? std::min(text.find(u' ', start), text.size()) : text.size();
                const WideString word = text.substr(start, blank - start);
                EXPECT_LE(CanvasTextWidth(heading->GetFont(), word), heading->GetWidth())
                    << language << " " << name << ": " << WideToAnsi(word);
                start = blank + 1;
            }
        }
        EXPECT_EQ(w->_ButtonPick[7]->GetHint() == u"Choose a TrueType font file", language == "ENGLISH")
            << language;
        // Under the column of the names to send, where nothing pushes them aside.
        const int left = LeftInWindow(w->CheckBoxSearchForFont, w);
        EXPECT_EQ(left, qobject_cast<TControl*>(w->FindComponent("LabelHeadFontName"))->GetLeft())
            << language;
        EXPECT_EQ(LeftInWindow(w->CheckBoxDetectFontName, w), left) << language;
        EXPECT_EQ(LeftInWindow(w->LabeledEditUserFontDirectory, w), left) << language;
        for (TUniCheckBox* box : {w->CheckBoxSearchForFont, w->CheckBoxDetectFontName}) {
            EXPECT_LE(CaptionWidthNeeded(box), box->GetWidth()) << language << " " << box->GetName();
            EXPECT_LE(LeftInWindow(box, w) + box->GetWidth(), w->GetClientWidth()) << language;
        }
    });
}
