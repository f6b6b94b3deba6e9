// Label documents, the settings file and the main window's limits: nine
// labels, 100 objects, recent files, open files and Save as, "Printers.ini",
// "Varnimo.INI" written and read back, damaged, or missing.
#include "tests/app/AppTestSupport.h"

#include "admin/FontSlots.h"
#include "app/FileTypeRegistration.h"
#include "app/LabelDocuments.h"
#include "app/LabelTextCalls.h"
#include "app/SettingsFile.h"
#include "app/ToolbarPlacement.h"
#include "app/dialogs/FormPreferences.h"
#include "diagnostics/FormDiagnostics.h"
#include "label/LabelDrawing.h"
#include "label/LabelScriptReader.h"
#include "label/LzCodec.h"
#include "label/ObjectPainter.h"
#include "label/PrinterDotsPerMm.h"
#include "link/Favourites.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/graphics/Bitmap.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/stdctrls/ComboBox.h"
#include "platform/gui/stdctrls/Edit.h"
#include "platform/gui/stdctrls/Image.h"
#include "platform/gui/stdctrls/Label.h"
#include "platform/gui/stdctrls/Panel.h"
#include "platform/os/Folders.h"
#include "platform/rtl/AnsiStrings.h"
#include "platform/rtl/Conversions.h"
#include "platform/rtl/ShownText.h"
#include "tests/app/dialogs/DialogTestSupport.h"
#include "tests/support/FileReplaceWatch.h"
#include "tests/support/OwnFileText.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniStdCtrls.h"
#include "widgets/dialogs/UniOpenDialog.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

using apptest::AddRectangle;
using apptest::MainWindowTest;

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LabelDocuments, RecentFilesKeepTheirCountAndOrder)
{
    TLabelDocuments documents;
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(documents.UpdateRecentFiles(u"/labels/L" + AnsiToWide(std::to_string(i)) + u".VNL"));
    // Kept as written: a file named ".VNL" is not shown as ".vnl".
    EXPECT_EQ(documents.RecentFiles[0], u"/labels/L10.VNL");
    EXPECT_EQ(documents.RecentFiles[7], u"/labels/L3.VNL");
    // A name already there, in any case, leaves the list alone.
    EXPECT_FALSE(documents.UpdateRecentFiles(u"/LABELS/L5.vnl"));
    EXPECT_EQ(documents.RecentFiles[0], u"/labels/L10.VNL");
    EXPECT_EQ(documents.RecentCaption(0), u"&1. /labels/L10.VNL");
    TLabelDocuments empty;
    EXPECT_EQ(empty.RecentCaption(7), u"&8. ");
}

TEST(LabelDocuments, OpenFilesAreFoundWhateverTheirCase)
{
    TLabelDocuments documents;
    EXPECT_FALSE(documents.StoreOpenFile(u"/a/Shelf.VNL"));
    EXPECT_TRUE(documents.StoreOpenFile(u"/A/shelf.vnl"));
    documents.RemoveOpenFile(u"/a/SHELF.vnl");
    EXPECT_FALSE(documents.StoreOpenFile(u"/a/shelf.vnl"));
    EXPECT_EQ(documents.NextUntitledTitle().Shown, u"Untitled1");
    EXPECT_EQ(documents.NextUntitledTitle().Substitute, "Untitled2");
}

TEST(LabelDocuments, TitlesStopBeforeTheFirstDotUnlessItLeads)
{
    EXPECT_EQ(TitleFromFileName(u"/x/Shelf.2024.VNL"), u"Shelf");
    EXPECT_EQ(TitleFromFileName(u"/x/.hidden.VNL"), u".hidden.VNL");
    EXPECT_EQ(TitleFromFileName(u"/x/plain"), u"plain");
    EXPECT_EQ(TitleFromFileName(u"/x/Etykieta żółw.VNL"), u"Etykieta żółw");
}

TEST(LabelDocuments, PrinterGeometryFromPrintersIni)
{
    testsupport::TempHome home;
    WriteFile(home.Home() / "Printers.ini", "[Printer1]\nName=Zelt 53\nWidth=53.3\nHeight=90\nDPI=305\n"
                                            "[Printer2]\nName=Zelt 107\nWidth=106.7\nHeight=120.5\nDPI=300\n"
                                            "[Printer5]\nName=Lost\nWidth=10\nHeight=10\nDPI=300\n"
                                            "[Printer3]\nName=Broken\nWidth=wide\nHeight=10\nDPI=300\n");
    const TPrinterGeometry zelt53 = GetPrinterGeometry("Zelt 53");
    EXPECT_EQ(zelt53.Width, 533);
    EXPECT_EQ(zelt53.Height, 900);
    EXPECT_NEAR(zelt53.DotsPerMm, 12.007874f, 1e-5);
    const TPrinterGeometry zelt107 = GetPrinterGeometry("Zelt 107");
    EXPECT_EQ(zelt107.Width, 1067);
    EXPECT_EQ(zelt107.Height, 1205);
    EXPECT_NEAR(zelt107.DotsPerMm, 11.811024f, 1e-5);
    // Printer3 is damaged; Printer5 lies behind the missing Printer4.
    WideString problem;
    const TPrinterGeometry broken = GetPrinterGeometry("Broken", &problem);
    EXPECT_EQ(broken.Width, 533);
    EXPECT_EQ(problem,
              u"\"Printers.ini\": the printer \"Broken\" in [Printer3] has no valid Width, Height or "
              u"DPI; the label takes 53.3 x 90.0 mm at 12 dots/mm.");
    EXPECT_EQ(GetPrinterGeometry("Lost").Width, 533);
    EXPECT_EQ(GetPrinterGeometry("").Height, 900);
}

TEST(SettingsFile, EveryValueComesBack)
{
    testsupport::TempHome home;
    TSettingsValues written;
    written.Favourite = u"Line 3";
    written.RecentFiles = {u"/l/a.vnl", u"/l/b.vnl", u"", u"", u"", u"", u"", u"/l/h.vnl"};
    written.Crosshairs = true;
    written.Grid = false;
    written.Properties = false;
    written.Preferences.DefaultLabelDirectory = u"/labels";
    written.Preferences.DefaultGraphicsDirectory = u"/pictures";
    written.Preferences.DefaultUsbDirectory = u"/media/usb";
    written.Preferences.DefaultFontDirectory = u"/fonts";
    written.Preferences.LoginOnStartup = true;
    written.Preferences.CreateBackupLabels = true;
    written.Preferences.AutomaticCursor = false;
    written.Preferences.RulerColour = 2;
    written.Preferences.RulerFontColour = 1;
    written.Preferences.BoxLabel = true;
    written.Preferences.FieldBorders = true;
    written.Preferences.ClearPostview = false;
    written.Preferences.GridSize = 2;
    written.Toolbars[2] = {"LEFT", true, 560, 66, 0, 3};
    written.Toolbars[4] = {"FLOATING", false, 34, 261, 443, 120};
    written.ScopeTraces[3] = false;
    ASSERT_TRUE(WriteSettingsFile(written));
    EXPECT_TRUE(std::filesystem::exists(home.Config() / "Varnimo.INI"));

    TSettingsValues read;
    const TSettingsReadResult result = ReadSettingsFile(read);
    EXPECT_TRUE(result.Found);
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(read.Favourite, u"Line 3");
    EXPECT_EQ(read.RecentFiles, written.RecentFiles);
    EXPECT_TRUE(read.Crosshairs);
    EXPECT_FALSE(read.Grid);
    EXPECT_FALSE(read.Properties);
    const TPreferences& p = read.Preferences;
    EXPECT_EQ(p.DefaultLabelDirectory, u"/labels");
    EXPECT_EQ(p.DefaultGraphicsDirectory, u"/pictures");
    EXPECT_EQ(p.DefaultUsbDirectory, u"/media/usb");
    EXPECT_EQ(p.DefaultFontDirectory, u"/fonts");
    EXPECT_TRUE(p.LoginOnStartup && p.CreateBackupLabels && p.BoxLabel && p.FieldBorders);
    EXPECT_FALSE(p.AutomaticCursor || p.ClearPostview);
    EXPECT_EQ(p.RulerColour, 2);
    EXPECT_EQ(p.RulerFontColour, 1);
    EXPECT_EQ(p.GridSize, 2);
    EXPECT_EQ(read.Toolbars[2].Parent, "LEFT");
    EXPECT_EQ(read.Toolbars[2].Width, 66);
    EXPECT_EQ(read.Toolbars[4].Parent, "FLOATING");
    EXPECT_EQ(read.Toolbars[4].Left, 443);
    EXPECT_FALSE(read.Toolbars[4].Visible);
    EXPECT_FALSE(read.ScopeTraces[3]);
    EXPECT_TRUE(read.ScopeTraces[4]);
    // A second write of what was read gives the same bytes.
    const std::string firstBytes = ReadFile(home.Config() / "Varnimo.INI");
    ASSERT_TRUE(WriteSettingsFile(read));
    EXPECT_EQ(ReadFile(home.Config() / "Varnimo.INI"), firstBytes);

    // A file grown to hundreds of thousands of sections (8-bit text, as an
    // older program wrote it) is replaced once for all the keys, and what it
    // held besides the settings stays, now in UTF-8.
    std::string grown = testsupport::OwnFileText(home.Config() / "Varnimo.INI");
    for (int i = 0; i < 300000; ++i)
        grown += "[Other " + std::to_string(i) + "]\r\n";
    WriteFile(home.Config() / "Varnimo.INI", grown);
    read.Favourite = u"Line 4";
    testsupport::FileReplaceWatch replaced(home.Config());
    ASSERT_TRUE(replaced.Watching());
    ASSERT_TRUE(WriteSettingsFile(read));
    EXPECT_EQ(replaced.Renamed(), (std::map<std::string, int>{{"Varnimo.INI", 1}}));
    const std::string rewritten = testsupport::OwnFileText(home.Config() / "Varnimo.INI");
    EXPECT_NE(rewritten.find("Favourite=Line 4\r\n"), std::string::npos);
    EXPECT_EQ(rewritten.size(), grown.size());
}

TEST(SettingsFile, MissingDamagedAndUnreadableFilesGiveDefaults)
{
    testsupport::TempHome home;
    TSettingsValues values;
    values.Grid = true;
    EXPECT_FALSE(ReadSettingsFile(values).Found);
    EXPECT_TRUE(values.Grid);

    // Missing keys after "Crosshairs": booleans take their reading rule.
    WriteFile(home.Config() / "Varnimo.INI",
              "[General]\nCrosshairs=FALSE\n[ToolBar]\nMain Parent=TOP\nMain Height=3a4\nMain Width=300\n"
              "Main Left=0\nMain Top=0\nArrange Parent=SIDEWAYS\n");
    TSettingsValues damaged;
    const TSettingsReadResult result = ReadSettingsFile(damaged);
    EXPECT_TRUE(result.Found);
    EXPECT_TRUE(damaged.Preferences.AutomaticCursor);
    EXPECT_FALSE(damaged.Preferences.BoxLabel);
    EXPECT_EQ(damaged.Language, "");
    EXPECT_FALSE(result.ToolbarPlaced[0]);
    EXPECT_FALSE(result.ToolbarPlaced[1]);
    // The two damaged bars are named; the three the file says nothing about keep their places silently.
    EXPECT_EQ(result.Problems.size(), 2u);
    EXPECT_EQ(damaged.Toolbars[0].Height, 34);
    EXPECT_TRUE(damaged.Toolbars[2].Visible);

    // A long value is cut to 498 characters.
    WriteFile(home.Config() / "Varnimo.INI",
              "[General]\nCrosshairs=TRUE\n[Communications]\nFavourite=" + std::string(600, 'f') + "\n");
    TSettingsValues longValue;
    ReadSettingsFile(longValue);
    EXPECT_EQ(longValue.Favourite.size(), 498u);

    // A folder in the file's place cannot be read: one problem, no values.
    std::filesystem::remove(home.Config() / "Varnimo.INI");
    std::filesystem::create_directories(home.Config() / "Varnimo.INI");
    TSettingsValues unreadable;
    const TSettingsReadResult refused = ReadSettingsFile(unreadable);
    EXPECT_FALSE(refused.Found);
    ASSERT_EQ(refused.Problems.size(), 1u);
}

// A settings file a script or a configuration tool wrote, without
// "Crosshairs": the values it holds are read, and those it lacks keep the
// caller's (where the program's own file reads a missing key by its rule),
// so that the write at the end puts no default over a value of the file.
TEST(SettingsFile, AFileWithoutCrosshairsHasItsValuesRead)
{
    testsupport::TempHome home;
    WriteFile(home.Config() / "Varnimo.INI",
              "[General]\nLanguage=POLISH\nProperties=FALSE\n[Communications]\n"
              "Favourite=Linia 2\n[Preferences]\nBox Label=TRUE\n");
    TSettingsValues values;
    values.Grid = true;
    values.Preferences.AutomaticCursor = false;
    values.Preferences.DefaultFontDirectory = u"/fonts";
    const TSettingsReadResult result = ReadSettingsFile(values);
    EXPECT_TRUE(result.Found);
    EXPECT_TRUE(result.Problems.empty());
    EXPECT_EQ(values.Language, "POLISH");
    EXPECT_EQ(values.Favourite, u"Linia 2");
    EXPECT_FALSE(values.Properties);
    EXPECT_TRUE(values.Preferences.BoxLabel);
    // Not in the file: as the caller had them.
    EXPECT_FALSE(values.Crosshairs);
    EXPECT_TRUE(values.Grid);
    EXPECT_FALSE(values.Preferences.AutomaticCursor);
    EXPECT_EQ(values.Preferences.DefaultFontDirectory, u"/fonts");
    EXPECT_FALSE(values.ScopeTraces[7]);

    ASSERT_TRUE(WriteSettingsFile(values));
    TSettingsValues again;
    ReadSettingsFile(again);
    EXPECT_EQ(again.Language, "POLISH");
    EXPECT_EQ(again.Favourite, u"Linia 2");
    EXPECT_TRUE(again.Preferences.BoxLabel);
    EXPECT_TRUE(again.Grid);

    // A file that holds none of the settings' keys is no settings file.
    WriteFile(home.Config() / "Varnimo.INI", "[Other]\nKey=1\n");
    TSettingsValues none;
    EXPECT_FALSE(ReadSettingsFile(none).Found);
}

TEST(ToolbarPlacement, BarsStayOnTheScreenAndTakeTheirDockSizes)
{
    const TToolbarPlacement pulled = PlaceToolbar("FLOATING", 34, 300, 2000, 900, 1280, 1024);
    EXPECT_TRUE(pulled.Floating);
    EXPECT_EQ(pulled.Left, 980);
    EXPECT_EQ(pulled.Width, 300);
    EXPECT_EQ(PlaceToolbar("LEFT", 500, 66, 0, 0, 1280, 1024).Width, 66);
    EXPECT_EQ(PlaceToolbar("LEFT", 500, 372, 0, 0, 1280, 1024).Width, 35);
    EXPECT_EQ(PlaceToolbar("TOP", 560, 35, 0, 0, 1280, 1024).Height, 34);
    const TToolbarPlacement negative = PlaceToolbar("RIGHT", 2000, 35, -40, 10, 1280, 1024);
    EXPECT_EQ(negative.Left, 0);
    EXPECT_EQ(negative.Top, 0);
}

TEST(FileType, DesktopEntryQuotesThePathAndIsWrittenOnce)
{
    testsupport::TempHome home;
    TFileTypePaths paths{(home.Root / "data").string()};
    WideString error;
    ASSERT_TRUE(RegisterFileType("/opt/my labels/var$nimo", paths, error)) << WideToAnsi(error);
    const std::string entry = ReadFile(paths.DesktopFile());
    EXPECT_NE(entry.find("Exec=\"/opt/my labels/var\\\\$nimo\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(ReadFile(paths.MimeFile()).find("*.vnl"), std::string::npos);
    // An entry that is there stays, whatever it names.
    WriteFile(paths.DesktopFile(), "[Desktop Entry]\nExec=other %f\n");
    ASSERT_TRUE(RegisterFileType("/usr/bin/varnimo", paths, error));
    EXPECT_EQ(ReadFile(paths.DesktopFile()), "[Desktop Entry]\nExec=other %f\n");
}

// A per-user entry left by a start from a build: replaced when its program
// is gone, and an installed program takes it away (its own entry serves)
// and writes nothing for its user; an entry that names another program that
// is there stays.
TEST(FileType, AStaleEntryIsReplacedAndAnInstalledProgramWritesNone)
{
    namespace fs = std::filesystem;
    testsupport::TempHome home;
    const fs::path build = home.Root / "build", prefix = home.Root / "prefix";
    WriteFile(build / "CMakeCache.txt", "");
    WriteFile(build / "varnimo", "");
    WriteFile(prefix / "bin" / "varnimo", "");
    WriteFile(prefix / "share" / "applications" / "varnimo.desktop",
              "[Desktop Entry]\nExec=\"varnimo\" %f\n");
    const std::string installed = (prefix / "bin" / "varnimo").string();
    EXPECT_EQ(InstalledDesktopEntry(installed), (prefix / "share/applications/varnimo.desktop").string());
    EXPECT_EQ(InstalledDesktopEntry((build / "varnimo").string()), "");

    struct Case {
        const char* Name;
        std::string Program; // the one that starts
        std::string Named;   // the one the entry there names; empty: no entry
        std::string After;   // the program the entry names after the start; empty: no entry
    } cases[] = {
        {"built, gone", (build / "varnimo").string(), (home.Root / "gone" / "varnimo").string(),
         (build / "varnimo").string()},
        {"built, another there", (build / "varnimo").string(), "/bin/sh", "/bin/sh"},
        {"installed, none", installed, "", ""},
        {"installed, a build's", installed, (build / "varnimo").string(), ""},
        {"installed, gone", installed, (home.Root / "gone" / "varnimo").string(), ""},
        {"installed, itself", installed, installed, ""},
        {"installed, another there", installed, "/bin/sh", "/bin/sh"},
    };
    for (const Case& c : cases) {
        TFileTypePaths paths{(home.Root / "data" / c.Name).string()};
        if (!c.Named.empty())
            WriteFile(paths.DesktopFile(), "[Desktop Entry]\nExec=\"" + c.Named + "\" %f\n");
        WideString error;
        EXPECT_TRUE(RegisterFileType(c.Program, paths, error)) << c.Name << ": " << WideToAnsi(error);
        if (c.After.empty()) {
            EXPECT_FALSE(fs::exists(paths.DesktopFile())) << c.Name;
        } else {
            EXPECT_NE(ReadFile(paths.DesktopFile()).find("Exec=\"" + c.After + "\" %f\n"), std::string::npos)
                << c.Name << ": " << ReadFile(paths.DesktopFile());
        }
        // An installed program writes nothing of the desktop's for its user.
        EXPECT_EQ(fs::exists(paths.IconFile()), c.Program != installed) << c.Name;
    }
}

// A per-user entry, file type or picture that is a symbolic link (to a
// dotfiles folder, to another program's entry) is replaced by the program's
// own file when it is written; what the link pointed to stays as it was.
TEST(FileType, ALinkInTheUsersFoldersIsReplacedNeverWrittenThrough)
{
    namespace fs = std::filesystem;
    testsupport::TempHome home;
    TFileTypePaths paths{(home.Root / "data").string()};
    const fs::path elsewhere = home.Root / "dotfiles";
    const std::string stale =
        "[Desktop Entry]\nExec=\"" + (home.Root / "gone" / "varnimo").string() + "\" %f\n";
    WriteFile(elsewhere / "varnimo.desktop", stale);
    WriteFile(elsewhere / "varnimo-vnl.xml", "<mime-info/>\n");
    for (const std::string& file : {paths.DesktopFile(), paths.MimeFile(), paths.IconFile()})
        fs::create_directories(fs::path(file).parent_path());
    fs::create_symlink(elsewhere / "varnimo.desktop", paths.DesktopFile());
    fs::create_symlink(elsewhere / "varnimo-vnl.xml", paths.MimeFile());
    fs::create_symlink(elsewhere / "no-such-picture.svg", paths.IconFile()); // dangling

    WideString error;
    ASSERT_TRUE(RegisterFileType("/opt/varnimo/bin/varnimo", paths, error)) << WideToAnsi(error);
    for (const std::string& file : {paths.DesktopFile(), paths.MimeFile(), paths.IconFile()}) {
        EXPECT_FALSE(fs::is_symlink(file)) << file;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    }
    EXPECT_NE(ReadFile(paths.DesktopFile()).find("Exec=\"/opt/varnimo/bin/varnimo\" %f\n"),
              std::string::npos);
    EXPECT_EQ(ReadFile(elsewhere / "varnimo.desktop"), stale);
    EXPECT_EQ(ReadFile(elsewhere / "varnimo-vnl.xml"), "<mime-info/>\n");
    EXPECT_FALSE(fs::exists(elsewhere / "no-such-picture.svg"));
}

// The desktop says what the program and its label files are in the
// desktop's own language, from the message tables.
TEST(FileType, TheDesktopNamesTheProgramAndItsLabelsInEveryLanguage)
{
    testsupport::TempHome home;
    TFileTypePaths paths{(home.Root / "data").string()};
    WideString error;
    ASSERT_TRUE(RegisterFileType("/usr/bin/varnimo", paths, error)) << WideToAnsi(error);
    const std::string entry = ReadFile(paths.DesktopFile());
    for (const char* line :
         {"Comment=Design labels for Zelt coding printers and run the printers\n",
          "Comment[de]=Etiketten für Zelt-Codierdrucker gestalten und die Drucker steuern\n",
          "Comment[ja]=Zelt コーディングプリンター用のラベルをデザインし、プリンターを操作します\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line << entry;
    const std::string mime = ReadFile(paths.MimeFile());
    for (const char* line :
         {"<comment>Varnimo label</comment>", "<comment xml:lang=\"ru\">Этикетка Varnimo</comment>",
          "<comment xml:lang=\"sv\">Varnimo-etikett</comment>"})
        EXPECT_NE(mime.find(line), std::string::npos) << line << mime;
}

// A folder that cannot be made is named in one sentence of the chosen
// language, with the system's reason.
TEST(FileType, AFolderThatCannotBeMadeIsNamedInTheChosenLanguage)
{
    testsupport::TempHome home;
    TFileTypePaths paths{(home.Root / "data").string()};
    WriteFile(home.Root / "data" / "applications", "a file where the folder would be");
    ChangeLanguage("RUSSIAN");
    WideString error;
    const bool registered = RegisterFileType("/usr/bin/varnimo", paths, error);
    ChangeLanguage("ENGLISH");
    EXPECT_FALSE(registered);
    const QString shown = QString::fromStdU16String(error);
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("Не удалось зарегистрировать тип файлов этикеток: не удалось создать папку ") +
        QString::fromStdString((home.Root / "data" / "applications").string()) + " ("))
        << shown.toStdString();
    EXPECT_FALSE(std::filesystem::exists(paths.MimeFile()));
}

TEST_F(MainWindowTest, NewTakesTheSelectedPrintersSizeAndNeedsOne)
{
    testsupport::TempHome home;
    WriteFile(home.Home() / "Printers.ini",
              "[Printer1]\nName=Zelt 128e\nWidth=106.7\nHeight=90.0\nDPI=300\n");
    CurrentFavourite.clear();
    FormMain->ToolButtonNewClick(FormMain);
    EXPECT_EQ(OpenLabelCount, 0);
    FavouriteList.Items.push_back({u"Line 2", "Zelt 128e", "10.0.0.5", "9100", "10"});
    CurrentFavourite = u"Line 2";
    FormMain->ToolButtonNewClick(FormMain);
    FavouriteList.Items.clear();
    ASSERT_EQ(OpenLabelCount, 1);
    EXPECT_EQ(ActiveLabel->LabelWidth, 1067);
    EXPECT_EQ(ActiveLabel->LabelHeight, 900);
    EXPECT_NEAR(GetPrinterDotsPerMm(), 11.811024f, 1e-5);
    EXPECT_EQ(ActiveLabel->Title, "Untitled1");
}

// A file opened before any New (from the command line, say) is laid out in
// the selected printer's dots as a new label is, so a barcode comes back as
// wide as it was made.
TEST_F(MainWindowTest, OpenTakesTheSelectedPrintersResolution)
{
    testsupport::TempHome home;
    WriteFile(home.Home() / "Printers.ini",
              "[Printer1]\nName=Zelt 128e\nWidth=106.7\nHeight=90.0\nDPI=300\n");
    const auto file = home.Home() / "Shelf.VNL";
    WriteFile(file, "LABEL_WIDTH 1067\r\nLABEL_HEIGHT 900\r\n");
    SetPrinterDotsPerMm(DefaultPrinterDotsPerMm);
    FavouriteList.Items.push_back({u"Line 2", "Zelt 128e", "10.0.0.5", "9100", "10"});
    CurrentFavourite = u"Line 2";
    EXPECT_TRUE(FormMain->OpenLabelFile(UTF8Decode(file.string()), FormMain));
    FavouriteList.Items.clear();
    EXPECT_NEAR(GetPrinterDotsPerMm(), 11.811024f, 1e-5);
}

TEST_F(MainWindowTest, NoMoreThanNineLabelsOpenAtOnce)
{
    for (int i = 0; i < MaxOpenLabels; ++i)
        ASSERT_TRUE(FormMain->CreateBlankLabel());
    EXPECT_EQ(OpenLabelCount, 9);
    Boxes.clear();
    EXPECT_FALSE(FormMain->CreateBlankLabel());
    EXPECT_EQ(OpenLabelCount, 9);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, MessageTexts[37]);
    // A plain message box, without a sign.
    EXPECT_EQ(Boxes[0].Flags & MB_ICONMASK, 0u);
    EXPECT_EQ(ActiveLabel->Title, "Untitled9");
}

TEST_F(MainWindowTest, OpeningARefusedTenthFileLeavesItClosed)
{
    testsupport::TempHome home;
    const auto file = home.Home() / "Tenth.VNL";
    WriteFile(file, "LABEL_WIDTH=533\r\n");
    for (int i = 0; i < MaxOpenLabels; ++i)
        ASSERT_TRUE(FormMain->CreateBlankLabel());
    EXPECT_FALSE(FormMain->OpenLabelFile(UTF8Decode(file.string()), FormMain));
    // The refused file is not marked as open: after a label closes it opens.
    for (const WideString& open : FormMain->Documents.OpenFiles)
        EXPECT_TRUE(open.empty());
}

// A label whose pictures would take more memory than a label may is not
// opened, and the message names the limit.
TEST_F(MainWindowTest, ALabelOfTooManyLargePicturesIsNotOpened)
{
    constexpr size_t rowBytes = (9999 + 7) / 8;
    const std::vector<unsigned char> packed = LZ_PackFast(std::vector<unsigned char>(rowBytes * 9999, 0));
    std::string text = "LABEL_WIDTH 20000\r\n";
    for (int i = 0; i < 12; ++i)
        text += "DRAW_GRAPHIC\r\n  X=" + std::to_string(i) +
                "\r\n  Y=1\r\n  BITMAP_WIDTH=9999\r\n  BITMAP_HEIGHT=9999\r\n  WIDTH=499\r\n  HEIGHT=499\r\n"
                "  ANGLE=0\r\n  DATA_SIZE=" +
                std::to_string(packed.size()) + "\r\n  DATA=" + std::string(packed.begin(), packed.end()) +
                "\r\n";
    testsupport::TempHome home;
    const auto file = home.Home() / "Big.VNL";
    WriteFile(file, text);
    Boxes.clear();
    EXPECT_FALSE(FormMain->OpenLabelFile(UTF8Decode(file.string()), FormMain));
    guitest::Settle();
    EXPECT_EQ(OpenLabelCount, 0);
    EXPECT_EQ(ActiveLabel, nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, PicturesTooLargeText(UTF8Decode(file.string())));
    EXPECT_NE(WideToAnsi(Boxes[0].Text).find("128 MB"), std::string::npos);
    // It is not left marked as open: a second try says the same.
    Boxes.clear();
    EXPECT_FALSE(FormMain->OpenLabelFile(UTF8Decode(file.string()), FormMain));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, PicturesTooLargeText(UTF8Decode(file.string())));
}

TEST_F(MainWindowTest, TheHundredthObjectIsTheLast)
{
    TFormLabel* label = NewLabel();
    for (int i = 0; i < MaxLabelObjects; ++i)
        ASSERT_EQ(AddRectangle(label, float(i % 40), 2), i);
    CurrentTool = otRectangle;
    Boxes.clear();
    const int left = label->LabelAreaLeft(), top = label->LabelAreaTop();
    label->FormMouseDown(label, mbLeft, 0, left + 60, top + 60);
    label->FormMouseMove(label, 0, left + 160, top + 140);
    label->FormMouseUp(label, mbLeft, 0, left + 160, top + 140);
    EXPECT_EQ(label->ObjectCount, 100);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, MessageTexts[40]);
    label->LabelModified = 0;
}

TEST_F(MainWindowTest, SaveAsRefusesANameAnotherLabelShows)
{
    testsupport::TempHome home;
    const std::string shown = (home.Home() / "Shown.VNL").string();
    FormMain->Documents.StoreOpenFile(UTF8Decode(shown));
    TFormLabel* label = NewLabel();
    AddRectangle(label, 1, 1);
    FileAnswers = {shown};
    Boxes.clear();
    FormMain->ToolButtonSaveAsClick(FormMain);
    ASSERT_EQ(Boxes.size(), 1u);
    // The message names the file.
    EXPECT_EQ(Boxes[0].Text, u"File already open: " + UTF8Decode(shown));
    EXPECT_TRUE(label->FileName.empty());
    EXPECT_EQ(label->HasFile, 0);
    EXPECT_EQ(label->LabelModified, 1);
    label->LabelModified = 0;
}

// A file shown in a label window is not opened a second time, under any
// letter case of its name, and the message names it.
TEST_F(MainWindowTest, OpeningAnOpenFileAgainNamesIt)
{
    testsupport::TempHome home;
    const auto file = home.Home() / "Line 4.VNL";
    WriteFile(file, "LABEL_TITLE Line 4\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n");
    ASSERT_TRUE(FormMain->OpenLabelFile(UTF8Decode(file.string()), FormMain));
    const int open = OpenLabelCount;
    const WideString again = UTF8Decode((home.Home() / "line 4.vnl").string());
    Boxes.clear();
    EXPECT_FALSE(FormMain->OpenLabelFile(again, FormMain));
    EXPECT_EQ(OpenLabelCount, open);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, u"File already open: " + again);
}

// The save dialog offers the label's own name: a second new label's first
// Save never the file the first was saved to. A name another label window
// shows is refused; an existing file is replaced only on a Yes to a question
// that names it and has No as its default.
TEST_F(MainWindowTest, SavingProposesTheLabelsOwnNameAndReplacesOnlyOnYes)
{
    testsupport::TempHome home;
    const std::string first = (home.Home() / "essai.VNL").string(),
                      kept = (home.Home() / "kept.VNL").string();
    std::ofstream(kept, std::ios::binary) << "LABEL_TITLE kept\r\n";
    TFormLabel* one = NewLabel();
    AddRectangle(one, 1, 1);
    FileAnswers = {first};
    FormMain->ToolButtonSaveClick(FormMain);
    ASSERT_EQ(one->HasFile, 1);
    TFormLabel* two = NewLabel();
    AddRectangle(two, 1, 1);
    std::vector<WideString> proposed;
    SetCommonDialogAnswerer([&](TCommonDialog* dialog) {
        auto* save = dynamic_cast<TUniOpenDialog*>(dialog);
        proposed.push_back(save->GetFileName());
        save->UserChose({FileAnswers.front()}, 1);
        FileAnswers.erase(FileAnswers.begin());
        return true;
    });
    // The first label's file: refused, as another window shows it.
    FileAnswers = {first};
    Boxes.clear();
    FormMain->ToolButtonSaveClick(FormMain);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, u"File already open: " + UTF8Decode(first));
    EXPECT_EQ(two->HasFile, 0);
    // A file that exists: the question names it, No is its default and keeps it.
    FileAnswers = {kept};
    Boxes.clear();
    Answer = IDNO;
    FormMain->ToolButtonSaveClick(FormMain);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(UTF8Decode(kept)), WideString::npos);
    EXPECT_EQ(Boxes[0].Flags & (MB_DEFBUTTON2 | MB_DEFBUTTON3), UINT(MB_DEFBUTTON2));
    EXPECT_EQ(ReadFile(kept), "LABEL_TITLE kept\r\n");
    EXPECT_EQ(two->HasFile, 0);
    ASSERT_EQ(proposed.size(), 2u);
    for (const WideString& name : proposed)
        EXPECT_EQ(name, two->TitleShown()) << "the dialog proposed another file";
    two->LabelModified = 0;
}

TEST_F(MainWindowTest, OnlyAWrittenLabelCountsAsSaved)
{
    testsupport::TempHome home;
    TFormLabel* label = NewLabel();
    AddRectangle(label, 1, 1);
    const AnsiString title = label->Title;
    const WideString caption = label->GetCaption();
    // The caption while the box about the failure is open: still the old one.
    std::vector<WideString> captionsAtBoxes;
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        Boxes.push_back(request);
        captionsAtBoxes.push_back(label->GetCaption());
        return IDOK;
    });
    // A folder that does not exist: nothing is written, the label stays
    // modified and keeps its name, its title and its window caption.
    FileAnswers = {(home.Home() / "missing" / "New.VNL").string()};
    FormMain->ToolButtonSaveClick(FormMain);
    EXPECT_EQ(label->LabelModified, 1);
    ASSERT_FALSE(Boxes.empty());
    EXPECT_EQ(captionsAtBoxes, std::vector<WideString>(Boxes.size(), caption));
    EXPECT_EQ(Boxes.back().Flags & MB_ICONMASK, UINT(MB_ICONERROR)) << "the failure has no error sign";
    EXPECT_TRUE(label->FileName.empty());
    EXPECT_EQ(label->Title, title);
    EXPECT_EQ(label->HasFile, 0);
    EXPECT_EQ(label->GetCaption(), caption);
    // Saved for real: the file is there and the label is clean.
    FileAnswers = {(home.Home() / "New.VNL").string()};
    FormMain->ToolButtonSaveClick(FormMain);
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_TRUE(std::filesystem::exists(home.Home() / "New.VNL"));
    EXPECT_EQ(label->Title, "New");

    // Save as into a read-only folder (or, for a user who may write
    // anywhere, one that does not exist): the label stays "New", modified,
    // and the open files do not list the file never written.
    const std::filesystem::path locked = home.Home() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const bool writable = std::ofstream(locked / "probe").good();
    AddRectangle(label, 5, 5);
    const WideString saved = label->FileName;
    const WideString savedCaption = label->GetCaption();
    Boxes.clear();
    captionsAtBoxes.clear();
    FileAnswers = {(writable ? home.Home() / "missing" / "Other.VNL" : locked / "Other.VNL").string()};
    FormMain->ToolButtonSaveAsClick(FormMain);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_FALSE(Boxes.empty());
    EXPECT_EQ(captionsAtBoxes, std::vector<WideString>(Boxes.size(), savedCaption));
    EXPECT_EQ(label->LabelModified, 1);
    EXPECT_EQ(label->FileName, saved);
    EXPECT_EQ(label->Title, "New");
    EXPECT_NE(WideToAnsi(label->GetCaption()).find("New.VNL"), std::string::npos);
    for (const WideString& open : FormMain->Documents.OpenFiles)
        EXPECT_EQ(open.find(u"other.vnl"), WideString::npos) << UTF8Encode(open);
    label->LabelModified = 0;
}

TEST_F(MainWindowTest, ASavedLabelReopensAsItWasAndSavesTheSameBytes)
{
    testsupport::TempHome home;
    const std::filesystem::path first = home.Home() / "Shelf.VNL", second = home.Home() / "Again.VNL";
    TFormLabel* label = NewLabel();
    AddRectangle(label, 1, 2, 10, 5);
    label->CreateImageObject(1, 0, 20, 3, 0.5f, 30, otLine, "", 3, "", 0, nullptr, 0.5f, 0, 0, 0, 0, 1, 0, 0,
                             1, WideString());
    AddRectangle(label, 12.5f, 40, 20, 20);
    FileAnswers = {first.string()};
    FormMain->ToolButtonSaveClick(FormMain);
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(FormMain->Documents.RecentFiles[0], UTF8Decode(first.string()));
    label->Close();
    guitest::Settle();
    EXPECT_EQ(OpenLabelCount, 0);

    ASSERT_TRUE(FormMain->OpenLabelFile(UTF8Decode(first.string()), FormMain));
    TFormLabel* reopened = ActiveLabel;
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->ObjectCount, 3);
    EXPECT_EQ(reopened->LabelModified, 0);
    EXPECT_FLOAT_EQ(reopened->Objects[2].GetX(), 12.5f);
    EXPECT_EQ(reopened->Objects[1].GetOrientation(), 1);
    // The same file again is refused, whatever its case.
    Boxes.clear();
    EXPECT_FALSE(FormMain->OpenLabelFile(UTF8Decode(home.Home().string() + "/SHELF.vnl"), FormMain));
    // Saved again, the file has the same bytes.
    const std::string saved = ReadFile(first);
    FormMain->ToolButtonSaveClick(FormMain);
    EXPECT_EQ(ReadFile(first), saved);
    // Save as writes it under the new name and title; the rest is the same.
    FileAnswers = {second.string()};
    FormMain->ToolButtonSaveAsClick(FormMain);
    EXPECT_EQ(reopened->Title, "Again");
    const std::string again = ReadFile(second);
    EXPECT_EQ(again.substr(again.find("LABEL_AUTHOR")), saved.substr(saved.find("LABEL_AUTHOR")));
}

// The file dialogs give names whole, and a label's file name keeps every
// letter: a name the code page cannot hold (Chinese, under Western Europe's
// page) is saved, opened again through the dialog and put among the recent
// files whole. Only a name with a control character (a line break, which
// would break the lines of the label text and the settings file) is refused.
TEST_F(MainWindowTest, LabelFileNamesFromTheDialogsKeepEveryLetter)
{
    testsupport::TempHome home;
    const QString folder = QString::fromStdString(home.Home().string());
    std::vector<WideString> answers;
    SetCommonDialogAnswerer([&](TCommonDialog* dialog) {
        auto* open = dynamic_cast<TOpenDialog*>(dialog);
        if (!open || answers.empty())
            return false;
        open->UserChoseWide({answers.front()}, 1);
        answers.erase(answers.begin());
        return true;
    });
    auto path = [&](const char16_t* name) {
        return (folder + "/" + QString::fromStdU16String(name)).toStdU16String();
    };
    const WideString chinese = path(u"\u6807\u7B7E.VNL");
    const WideString broken = path(u"Shelf\nA.VNL");

    TFormLabel* label = NewLabel();
    AddRectangle(label, 1, 1);
    // A name with a line break: refused, nothing written; the box shows the
    // line break as an escape.
    answers = {broken};
    Boxes.clear();
    FormMain->ToolButtonSaveAsClick(FormMain);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text,
              u"The file name \"" + path(u"Shelf\\nA.VNL") +
                  u"\" has characters that label file names cannot hold. Please choose another name.");
    EXPECT_EQ(label->HasFile, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.Home()), {}), 0);
    // Saved under the Chinese name: the file is there under its own name,
    // the caption shows it, and the title the code page cannot hold stays
    // the label's own, which the user is told.
    const AnsiString title = label->Title;
    answers = {chinese};
    Boxes.clear();
    FormMain->ToolButtonSaveClick(FormMain);
    ASSERT_TRUE(QFile::exists(QString::fromStdU16String(chinese)));
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_EQ(label->FileName, chinese);
    EXPECT_EQ(label->Title, title);
    EXPECT_NE(label->GetCaption().find(chinese), WideString::npos);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, u"The label is saved as \"\u6807\u7B7E.VNL\". Its title stays \"Untitled1\": "
                             u"\"\u6807\" cannot be written in the code page 1252 that labels are kept in.");
    const std::string text = ReadFile(UTF8Encode(chinese));
    // The file keeps its own name whole, in UTF-8 as the page cannot hold it.
    EXPECT_NE(
        text.find("LABEL_TITLE Untitled1\r\nLABEL_FILENAME " + UTF8Encode(u"\u6807\u7B7E.vnl") + "\r\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find('?'), std::string::npos);
    label->Close();
    guitest::Settle();
    ASSERT_EQ(OpenLabelCount, 0);
    // Opened again through the dialog, and kept among the recent files.
    answers = {chinese};
    Boxes.clear();
    ASSERT_TRUE(FormMain->OpenLabelFile(u"", FormMain));
    EXPECT_TRUE(Boxes.empty());
    ASSERT_NE(ActiveLabel, nullptr);
    EXPECT_EQ(ActiveLabel->FileName, chinese);
    EXPECT_EQ(ActiveLabel->ObjectCount, 1);
    EXPECT_EQ(FormMain->Documents.RecentFiles[0], chinese);
    EXPECT_TRUE(answers.empty());
}

TEST_F(MainWindowTest, CopyAndPasteUseTheProgramsOwnBuffer)
{
    TFormLabel* label = NewLabel();
    const int a = AddRectangle(label, 10, 10);
    AddRectangle(label, 30, 10);
    // Nothing current and nothing selected: nothing to paste.
    apptest::Select(label, -1, {}, {});
    FormMain->ToolButtonCopyClick(FormMain);
    EXPECT_TRUE(FormMain->ClipboardText.empty());
    FormMain->ToolButtonPasteClick(FormMain);
    EXPECT_EQ(label->ObjectCount, 2);

    apptest::Select(label, a, {}, {});
    FormMain->ToolButtonCopyClick(FormMain);
    ASSERT_FALSE(FormMain->ClipboardText.empty());
    FormMain->ToolButtonPasteClick(FormMain);
    FormMain->ToolButtonPasteClick(FormMain);
    ASSERT_EQ(label->ObjectCount, 4);
    // Pasting twice at the same mouse position stacks the copies exactly.
    EXPECT_FLOAT_EQ(label->Objects[2].GetX(), label->Objects[3].GetX());
    EXPECT_FLOAT_EQ(label->Objects[2].GetY(), label->Objects[3].GetY());
    EXPECT_FLOAT_EQ(label->Objects[2].GetWidth(), 10);
    // Cut takes the current object away after copying it.
    apptest::Select(label, 3, {}, {});
    FormMain->ToolButtonCutClick(FormMain);
    EXPECT_EQ(label->ObjectCount, 3);
    EXPECT_FALSE(FormMain->ClipboardText.empty());
    label->LabelModified = 0;
}

TEST_F(MainWindowTest, ExitWithACancelledSavePromptKeepsRunning)
{
    testsupport::TempHome home;
    TFormLabel* first = NewLabel();
    AddRectangle(first, 1, 1);
    TFormLabel* second = NewLabel();
    AddRectangle(second, 1, 1);
    QPointer<QObject> firstAlive(first), secondAlive(second);
    // The active (second) label is asked first: No; then the first: Cancel.
    // Each question names its label. Nothing closes before every question
    // is answered: Cancel keeps both, the one answered No with its changes.
    const std::vector<WideString> questions = {u"\"" + second->TitleShown() + u"\": Save label?",
                                               u"\"" + first->TitleShown() + u"\": Save label?"};
    std::vector<WideString> asked;
    std::vector<int> answers = {IDNO, IDCANCEL};
    SetMessageBoxAnswerer([&](const TMessageBoxRequest& request) {
        asked.push_back(request.Text);
        const int answer = answers.empty() ? IDCANCEL : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        return answer;
    });
    FormMain->Exit1Click(FormMain);
    guitest::Settle();
    EXPECT_EQ(asked, questions);
    EXPECT_EQ(ClosingFlag, 0);
    ASSERT_FALSE(secondAlive.isNull());
    ASSERT_FALSE(firstAlive.isNull());
    EXPECT_NE(second->LabelModified, 0) << "the label answered No lost its changes";
    EXPECT_NE(first->LabelModified, 0);
    EXPECT_FALSE(std::filesystem::exists(home.Config() / "Varnimo.INI"));
    first->LabelModified = 0;
    second->LabelModified = 0;
}

TEST_F(MainWindowTest, SettingsWrittenAtExitComeBackAtTheNextStart)
{
    testsupport::TempHome home;
    FormMain->Crosshairs1->SetChecked(true);
    FormMain->Grid1->SetChecked(false);
    FormMain->UpdateRecentFiles(u"/l/One.VNL");
    Preferences.GridSize = 0;
    FormMain->WriteSettings();
    FormMain->Crosshairs1->SetChecked(false);
    FormMain->Grid1->SetChecked(true);
    FormMain->Documents.RecentFiles = {};
    Preferences = TPreferences();
    FormMain->ReadSettings();
    EXPECT_TRUE(FormMain->Crosshairs1->GetChecked());
    EXPECT_FALSE(FormMain->Grid1->GetChecked());
    EXPECT_EQ(FormMain->Documents.RecentFiles[0], u"/l/One.VNL");
    EXPECT_EQ(Preferences.GridSize, 0);
    Preferences = TPreferences();
}

// The scope set-up of the diagnostics window is kept in section "Scope":
// "FALSE" unchecks a box, anything else (a missing key too) checks it.
TEST_F(MainWindowTest, TheScopeSetUpComesBackFromTheSettingsFile)
{
    testsupport::TempHome home;
    FormDiagnostics = new TFormDiagnostics(Application);
    FormDiagnostics->AfterConstruction();
    const auto boxes = FormDiagnostics->ScopeSetupBoxes();
    boxes[3]->SetCheckedState(false); // head down
    boxes[7]->SetCheckedState(true);  // speed direction
    FormMain->WriteSettings();
    EXPECT_EQ(ReadIniString("Scope", "Head Down", "Varnimo.INI"), "FALSE");
    EXPECT_EQ(ReadIniString("Scope", "Speed Direction", "Varnimo.INI"), "TRUE");
    EXPECT_EQ(ReadIniString("Scope", "Legend", "Varnimo.INI"), "TRUE");
    boxes[3]->SetCheckedState(true);
    boxes[7]->SetCheckedState(false);
    FormMain->ReadSettings();
    EXPECT_FALSE(FormDiagnostics->CheckBoxShowHeadDown->IsChecked());
    EXPECT_TRUE(FormDiagnostics->CheckBoxSpeedDirection->IsChecked());
    EXPECT_TRUE(FormDiagnostics->CheckBoxShowLegend->IsChecked());
    delete FormDiagnostics;
    FormDiagnostics = nullptr;
}

// Names and titles from outside (a label file's name, what a settings file
// or a printer names) on their way to a box, a caption or a menu: each is
// shown by the one rule for outside texts, a direction override and the
// like escaped, cut to the rule's room, so nothing turns a line around.
TEST_F(MainWindowTest, NamesFromOutsideAreShownByTheRuleInBoxesCaptionsAndMenus)
{
    testsupport::TempHome home;
    const WideString hostile = u"Shelf\u202Eevil\u2066" + WideString(150, u'N');
    const auto file = home.Home() / UTF8Encode(hostile + u".VNL");
    WriteFile(file, "LABEL_TITLE Shelf\r\nLABEL_WIDTH 533\r\nLABEL_HEIGHT 900\r\n");
    const WideString path = UTF8Decode(file.string());
    const auto other = home.Home() / UTF8Encode(hostile + u"2.VNL");
    WriteFile(other, "no label here\r\n");
    const WideString notALabel = UTF8Decode(other.string());
    CurrentFavourite = u"Test printer";
    ASSERT_TRUE(FormMain->OpenLabelFile(path, FormMain));
    TFormLabel* label = ActiveLabel;
    ASSERT_NE(label, nullptr);
    FormMain->RefreshRecentMenu();
    auto* recent = dynamic_cast<TUniMenuItem*>(FormMain->Item("_Recent1"));
    ASSERT_NE(recent, nullptr);
    Boxes.clear();
    EXPECT_FALSE(FormMain->OpenLabelFile(notALabel, FormMain));
    ASSERT_EQ(Boxes.size(), 1u);
    const WideString fileBox = Boxes[0].Text;
    // A font name the printer or a label names, in a slot box.
    TComboBox slot(FormMain);
    slot.SetParent(FormMain);
    FillSlotFontBox(&slot);
    Boxes.clear();
    const AnsiString font = "Font\x1B[2J\x07" + std::string(300, 'F');
    EXPECT_FALSE(SelectSlotFont(font, &slot, 3));
    ASSERT_EQ(Boxes.size(), 1u);
    const WideString fontBox = Boxes[0].Text;

    const struct {
        const char* Where;
        WideString Shown;
        WideString Expected; // the rule's picture of the outside text it holds
        const char16_t* Escape;
    } cases[] = {
        {"the label window's title", label->GetCaption(), ShownText(path), u"\\u202E"},
        {"the File menu's recent entry", recent->GetCaption(), ShownText(path), u"\\u2066"},
        {"the box of a file that is no label", fileBox, ShownText(notALabel), u"\\u202E"},
        {"the box of a font no slot has", fontBox, ShownText(font), u"\\x1B[2J\\x07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Where);
        EXPECT_NE(c.Shown.find(c.Expected), WideString::npos) << UTF8Encode(c.Shown);
        EXPECT_NE(c.Shown.find(c.Escape), WideString::npos) << UTF8Encode(c.Shown);
        for (const char16_t ch : c.Shown)
            ASSERT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || (ch >= 0x202A && ch <= 0x202E) ||
                         (ch >= 0x2066 && ch <= 0x2069))
                << "a raw character " << int(ch);
        // Cut to the rule's room, not the whole 300 characters.
        EXPECT_LT(c.Shown.size(), ShownTextLimit * 2 + 100);
    }
}

} // namespace

namespace {

class StartTest : public guitest::GuiTest {
protected:
    void TearDown() override
    {
        delete FormMain;
        Application->MainForm = nullptr;
        GuiTest::TearDown();
    }
};

TEST_F(StartTest, ADamagedSettingsFileStartsWithDefaultsAndSaysSo)
{
    testsupport::TempHome home;
    WriteFile(home.Config() / "Varnimo.INI",
              "[General]\nCrosshairs=TRUE\nGrid=FALSE\n[ToolBar]\nShapes Parent=LEFT\nShapes Height=many\n");
    RegisterGaugeClasses();
    Application->CreateForm(FormMain);
    FormMain->Show();
    guitest::Settle();
    // The values that could be read are taken, and one message lists the rest.
    EXPECT_TRUE(FormMain->Crosshairs1->GetChecked());
    EXPECT_FALSE(FormMain->Grid1->GetChecked());
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Boxes[0].Text.find(u"Shapes tool bar"), std::u16string::npos);
    // The label tools wait for a label; the desktop entry is installed.
    EXPECT_FALSE(FormMain->Item("Edit1")->GetEnabled());
    EXPECT_TRUE(std::filesystem::exists(home.Root / "data" / "applications" / "varnimo.desktop"));
}

TEST_F(StartTest, ExitWaitsForALabelBeingSaved)
{
    testsupport::TempHome home;
    RegisterGaugeClasses();
    Application->CreateForm(FormMain);
    FormMain->Show();
    guitest::Settle();
    CurrentFavourite = u"Test printer";
    FormMain->ToolButtonNewClick(FormMain);
    CurrentFavourite.clear();
    TFormLabel* label = ActiveLabel;
    ASSERT_NE(label, nullptr);
    AddRectangle(label, 1, 1);
    bool closed = true;
    // While the save dialog is up, the window is asked to close.
    SetCommonDialogAnswerer([&](TCommonDialog* dialog) {
        bool canClose = true;
        FormMain->FormCloseQuery(FormMain, canClose);
        closed = canClose;
        dynamic_cast<TOpenDialog*>(dialog)->UserChose({(home.Home() / "Kept.VNL").string()}, 1);
        return true;
    });
    FormMain->ToolButtonSaveClick(FormMain);
    SetCommonDialogAnswerer({});
    EXPECT_FALSE(closed);
    EXPECT_EQ(label->LabelModified, 0);
    EXPECT_TRUE(std::filesystem::exists(home.Home() / "Kept.VNL"));
    delete label;
}

// "Show label load debug window" in the preferences shows and hides the main
// window's debug panel at once; while it shows, the label script reader
// writes its command lines there.
TEST_F(MainWindowTest, PreferencesShowAndHideTheDebugPanel)
{
    FormPreferences = new TFormPreferences(Application);
    auto setDebugWindow = [](bool checked) {
        dialogtest::WhenShown(FormPreferences, [checked] {
            if (FormPreferences->CheckBoxDebugWindow->IsChecked() != checked)
                dialogtest::ClickControl(FormPreferences->CheckBoxDebugWindow);
            EXPECT_EQ(FormMain->_PanelDebug->GetVisible(), checked) << "not at once";
            dialogtest::ClickControl(FormPreferences->ButtonPreferencesOK);
        });
        FormMain->Item("Preferences1")->Click();
    };
    ASSERT_NE(NewLabel(), nullptr);
    const std::string script = "NOT_A_COMMAND\r\n";
    EXPECT_FALSE(FormMain->_PanelDebug->GetVisible());

    setDebugWindow(true);
    EXPECT_TRUE(FormMain->_PanelDebug->GetVisible());
    ParseLabelScript(script.data(), int32_t(script.size()), 0);
    ASSERT_EQ(FormMain->_MemoDebug->GetLines()->GetCount(), 1);
    EXPECT_EQ(FormMain->_MemoDebug->GetLines()->Get(0).rfind("Command 1 ", 0), 0u)
        << FormMain->_MemoDebug->GetLines()->Get(0);

    setDebugWindow(false);
    EXPECT_FALSE(FormMain->_PanelDebug->GetVisible());
    ParseLabelScript(script.data(), int32_t(script.size()), 0);
    EXPECT_EQ(FormMain->_MemoDebug->GetLines()->GetCount(), 1) << "the hidden panel was written to";

    // The preferences window outlives no main window's panel.
    while (FormMain->MDIChildCount() > 0)
        delete FormMain->MDIChildren(0);
    delete FormMain;
    Application->MainForm = nullptr;
    EXPECT_FALSE(FormPreferences->ShowDebugPanel);
    delete FormPreferences;
    FormPreferences = nullptr;
}

} // namespace

namespace {

// "Show field borders" shows or takes away the objects' borders at once, and
// nothing of them is left once it is switched off; the current object keeps
// its selection look.
TEST_F(MainWindowTest, FieldBordersComeAndGoWithThePreferenceAndLeaveNothingBehind)
{
    FormPreferences = new TFormPreferences(Application);
    TFormLabel* label = NewLabel();
    ASSERT_NE(label, nullptr);
    const int plain = AddRectangle(label, 2, 2, 20, 10);
    const int current = AddRectangle(label, 2, 20, 20, 10);
    ASSERT_GE(plain, 0);
    ASSERT_GE(current, 0);
    apptest::Select(label, current, {}, {});
    DrawObject(label, label->Objects[size_t(current)].Image, 0);
    // The border runs two pixels inside the image, where the rectangle (four
    // pixels in) leaves the picture white.
    auto border = [&](int slot) {
        const QImage picture = ObjectPicture(label, label->Objects[size_t(slot)].Image);
        return qGray(picture.pixel(2, picture.height() / 2)) < 128;
    };
    auto setBorders = [](bool checked) {
        dialogtest::WhenShown(FormPreferences, [checked] {
            // A click on the box itself.
            TWinControl* box = FormPreferences->CheckBoxShowFieldBorders;
            if (FormPreferences->CheckBoxShowFieldBorders->IsChecked() != checked)
                guitest::Click(dialogtest::WidgetOfControl(box), QPoint(8, box->GetHeight() / 2));
            ASSERT_EQ(FormPreferences->CheckBoxShowFieldBorders->IsChecked(), checked);
            dialogtest::ClickControl(FormPreferences->ButtonPreferencesOK);
        });
        FormMain->Item("Preferences1")->Click();
    };
    EXPECT_FALSE(border(plain));
    setBorders(true);
    EXPECT_TRUE(border(plain));
    EXPECT_FALSE(border(current)) << "the current object took a border";
    setBorders(false);
    EXPECT_FALSE(border(plain)) << "the border stayed behind";
    EXPECT_FALSE(border(current));
    label->LabelModified = 0;
    delete FormPreferences;
    FormPreferences = nullptr;
}

} // namespace

namespace {

// What the main window's object read-out says: type, X, width.
std::string ReadOut()
{
    std::string text;
    if (auto* type = qobject_cast<TUniLabel*>(FormMain->FindComponent("_LabelType")))
        text += UTF8Encode(type->GetCaption()) + "|";
    for (const char* name : {"_LabelX", "_LabelWidth"})
        if (auto* label = qobject_cast<TLabel*>(FormMain->FindComponent(name)))
            text += label->GetCaption() + "|";
    return text;
}

} // namespace

// The read-out tells of the active label's current object: a new label, the
// label that comes back when another closes, and no label at all each show
// their own.
TEST_F(MainWindowTest, TheObjectReadOutFollowsTheActiveLabel)
{
    const std::string empty = ReadOut();
    TFormLabel* first = NewLabel();
    ASSERT_NE(first, nullptr);
    const int slot = AddRectangle(first, 3, 4, 12, 5);
    first->CurrentImage = first->Objects[size_t(slot)].Image;
    DrawObject(first, first->CurrentImage, 1);
    const std::string rectangle = ReadOut();
    ASSERT_NE(rectangle, empty);

    TFormLabel* second = NewLabel();
    ASSERT_NE(second, first);
    EXPECT_EQ(ReadOut(), empty) << "a new label shows another label's object";
    second->Close();
    guitest::Settle();
    ASSERT_EQ(ActiveLabel, first);
    EXPECT_EQ(ReadOut(), rectangle);
    first->LabelModified = 0;
    first->Close();
    guitest::Settle();
    ASSERT_EQ(OpenLabelCount, 0);
    EXPECT_EQ(ReadOut(), empty) << "a closed label's object is still shown";
}
