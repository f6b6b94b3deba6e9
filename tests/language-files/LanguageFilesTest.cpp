// The language files the program ships: the repository's language folders
// hold what the writer makes of every window, every offered language has
// every text, no translation breaks a placeholder, keyword, blank or
// accelerator, and the files built into the program are made of the folders.
// The checks themselves are tried on small folders with their faults.
#include "tests/platform/gui/GuiTestSupport.h"

#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/TempHome.h"
#include "tools/language-files/WindowTexts.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string Sources = testsupport::SourcePath("resources/language");
const std::string OfferFile = testsupport::SourcePath("resources/defaults/language/Language.ini");
const char* const Mend = "\nRun \"build/varnimo-language-files write\" after changing a window, "
                         "and see resources/language/README.md.";

std::string Listed(const std::vector<TSourceProblem>& problems)
{
    std::ostringstream out;
    for (const TSourceProblem& p : problems)
        out << p.Language << " " << p.Window << " [" << p.Section << "]: " << p.What << "\n";
    return out.str();
}

class ShippedLanguageFiles : public guitest::GuiTest {};

// Every window of the program, with every text the writer finds in it,
// and every text of every offered language translated and whole.
TEST_F(ShippedLanguageFiles, EveryWindowAndEveryOfferedLanguageIsComplete)
{
    std::vector<std::string> unknown;
    const std::vector<TSourceWindow> windows = ProgramWindowTexts(unknown);
    EXPECT_TRUE(unknown.empty()) << unknown.front();
    EXPECT_GE(windows.size(), 15u);
    const TSourceCheck check = CheckSources(Sources, windows, ProgramMenus(), OfferedLanguages(OfferFile));
    EXPECT_TRUE(check.Problems.empty()) << Listed(check.Problems) << Mend;
    EXPECT_EQ(check.Progress.size(), 15u);
}

// The files inside the program are the folders' texts in the program's
// format: every section, every language's key, UTF-16 with its mark.
TEST_F(ShippedLanguageFiles, TheProgramsFilesAreMadeOfTheFolders)
{
    const std::vector<TSourceWindow> master = ReadMaster(Sources);
    ASSERT_FALSE(master.empty());
    for (const TSourceWindow& window : master) {
        SCOPED_TRACE(window.Name);
        QFile shipped(QString::fromStdString(":/defaults/language/" + window.Name + ".ini"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
        EXPECT_EQ(bytes.toStdString(), BuildLanguageFile(Sources, window).Bytes());
        TIniDocument file(bytes.toStdString());
        file.IndexSections();
        EXPECT_EQ(file.SectionNames<char16_t>().size(), window.Texts.size());
        for (const TSourceText& text : window.Texts) {
            EXPECT_EQ(LanguageValue(file, text.Section, EnglishLanguage), text.English.substr(0, 498));
            EXPECT_EQ(file.KeyNames<char>(text.Section).size(), 16u) << text.Section;
        }
    }
    // "Language.ini" says of each of the fifteen whether it is offered.
    QFile offer(":/defaults/language/Language.ini");
    ASSERT_TRUE(offer.open(QIODevice::ReadOnly));
    const TIniDocument offers(offer.readAll().toStdString());
    for (size_t l = 1; l < LanguageKeys.size(); ++l)
        EXPECT_TRUE(offers.Read<char>("Language", LanguageKeys[l]).has_value()) << LanguageKeys[l];
}

// ---------------------------------------------------------------- the checks on small folders

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const std::vector<TSourceWindow> Window = {
    {"FormX",
     {{"FormX Caption", u"Printers", true, u"the window's title"},
      {"Open1 Caption", u"&Open", true, u"a menu item"},
      {"Close1 Caption", u"&Close", true, u"a menu item"},
      {" Extra Text43", u"Max size ", true, u"a message"},
      {" Extra Text32", u"Label saved to Label.vnl", true, u"a message"},
      {" Extra Text170", u"%d of %s printers use SET_FAX_MODE", true, u""},
      {"RadioGroupBaudRate Item0", u"9600", true, u""},
      {"EditName Text", u"typed", false, u""}}}};
const std::vector<TMenuGroup> Menu = {{"FormX File1", {"Open1 Caption", "Close1 Caption"}, {u"E&xit"}}};

class LanguageFolders : public ::testing::Test {
protected:
    void SetUp() override { Folder = (Home.Root / "language").string(); }
    std::vector<std::string> What(const TSourceCheck& check, const AnsiString& language)
    {
        std::vector<std::string> found;
        for (const TSourceProblem& p : check.Problems)
            if (p.Language == language)
                found.push_back(p.Section + ": " + p.What);
        return found;
    }
    testsupport::TempHome Home;
    std::string Folder;
};

TEST_F(LanguageFolders, WritingKeepsTranslationsAndTheEnglishTheyWereMadeFrom)
{
    // A note written by hand goes after the window's own note of its text.
    WriteText(fs::path(Folder) / "notes" / "FormX.ini", "[Open1 Caption]\nNOTE=Opens a label file.\n");
    WriteSources(Folder, Window);
    const std::string master = Read(fs::path(Folder) / "ENGLISH" / "FormX.ini");
    EXPECT_NE(master.find("[Open1 Caption]\nENGLISH=&Open\nNOTE=a menu item Opens a label file.\n"),
              std::string::npos)
        << master;
    EXPECT_NE(master.find("[FormX Caption]\nENGLISH=Printers\nNOTE=the window's title\n"), std::string::npos);
    EXPECT_EQ(ReadMaster(Folder)[0].Texts[1].Note, u"a menu item Opens a label file.");
    const fs::path german = fs::path(Folder) / "GERMAN" / "FormX.ini";
    std::string text = Read(german);
    EXPECT_EQ(text.find("NOTE="), std::string::npos) << "the notes stand in the master only";
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("[ Extra Text43]\nENGLISH=\"Max size \"\nGERMAN=\n"), std::string::npos);
    EXPECT_EQ(text.find("EditName Text"), std::string::npos) << "only what the reader applies";
    // A translator's work, without the byte-order mark their editor dropped.
    text.replace(text.find("ENGLISH=Printers\nGERMAN="), 24, "ENGLISH=Printers\nGERMAN=Drucker");
    WriteText(german, text.substr(3));

    std::vector<TSourceWindow> changed = Window;
    changed[0].Texts[0].English = u"Printer list";
    changed[0].Texts.erase(changed[0].Texts.begin() + 1);
    changed.push_back({"FormNew", {{"FormNew Caption", u"New", true, u""}}});
    const std::vector<std::string> written = WriteSources(Folder, changed);
    text = Read(german);
    EXPECT_NE(text.find("[FormX Caption]\nENGLISH=Printers\nGERMAN=Drucker\n"), std::string::npos);
    EXPECT_EQ(text.find("Open1 Caption"), std::string::npos);
    EXPECT_TRUE(fs::exists(fs::path(Folder) / "JAPANESE" / "FormNew.ini"));
    EXPECT_NE(Read(fs::path(Folder) / "ENGLISH" / "FormX.ini").find("ENGLISH=Printer list"),
              std::string::npos);

    // Written again with nothing new, no file changes.
    EXPECT_TRUE(WriteSources(Folder, changed).empty());
    // A window gone takes its files with it.
    changed.pop_back();
    WriteSources(Folder, changed);
    EXPECT_FALSE(fs::exists(fs::path(Folder) / "JAPANESE" / "FormNew.ini"));
    EXPECT_FALSE(fs::exists(fs::path(Folder) / "ENGLISH" / "FormNew.ini"));

    // The program's file: English from the master, German from its folder,
    // every other key empty, the blank at the end kept.
    const TIniDocument file = BuildLanguageFile(Folder, ReadMaster(Folder)[0]);
    EXPECT_EQ(LanguageValue(file, "FormX Caption", "GERMAN"), u"Drucker");
    EXPECT_EQ(LanguageValue(file, "FormX Caption", "ENGLISH"), u"Printer list");
    EXPECT_EQ(LanguageValue(file, " Extra Text43", "ENGLISH"), u"Max size ");
    EXPECT_EQ(file.KeyNames<char>(" Extra Text43").size(), 16u);

    // Offered German now has a translation of an English text that changed,
    // and texts without translation.
    const TSourceCheck check = CheckSources(Folder, changed, {}, {"GERMAN"});
    const std::vector<std::string> german_ = What(check, "GERMAN");
    EXPECT_NE(std::find(german_.begin(), german_.end(),
                        "FormX Caption: translated from an English text that has changed since"),
              german_.end());
    EXPECT_NE(std::find(german_.begin(), german_.end(), " Extra Text43: not translated"), german_.end());
    EXPECT_TRUE(What(check, "FRENCH").empty()) << "a language not offered may be incomplete";
}

TEST_F(LanguageFolders, TheChecksFindWhatATranslationBreaks)
{
    WriteSources(Folder, Window);
    WriteText(fs::path(Folder) / "GERMAN" / "FormX.ini",
              "[FormX Caption]\nENGLISH=Printers\nGERMAN=Drucker\n"
              "[Open1 Caption]\nENGLISH=&Open\nGERMAN=\xC3\x96\x66\x66nen\n"
              "[Close1 Caption]\nENGLISH=&Close\nGERMAN=&Schlie\xC3\x9F\x65n\n"
              "[ Extra Text43]\nENGLISH=\"Max size \"\nGERMAN=Max. Gr\xC3\xB6\xC3\x9F\x65\n"
              "[ Extra Text32]\nENGLISH=Label saved to Label.vnl\nGERMAN=Etikett gespeichert\n"
              "[ Extra Text170]\nENGLISH=%d of %s printers use SET_FAX_MODE\nGERMAN=%d von %d Druckern\n"
              "[RadioGroupBaudRate Item0]\nENGLISH=9600\nGERMAN=9.600\n"
              "[EditName Text]\nENGLISH=typed\nGERMAN=getippt\n");
    WriteText(fs::path(Folder) / "JAPANESE" / "FormX.ini",
              "[Open1 Caption]\nENGLISH=&Open\nGERMAN=\nJAPANESE=\xE9\x96\x8B\xE3\x81\x8F(&X)\n");
    const TSourceCheck check = CheckSources(Folder, Window, Menu, {});
    EXPECT_EQ(
        What(check, "GERMAN"),
        (std::vector<std::string>{
            "EditName Text: the window has no such text",
            "Open1 Caption: the text needs exactly one \"&\" before its accelerator letter",
            " Extra Text43: the blanks at the start and end must stay as in English",
            " Extra Text32: placeholders, printer keywords and file names must stay as the English text has "
            "them",
            " Extra Text170: placeholders, printer keywords and file names must stay as the English text has "
            "them",
            "RadioGroupBaudRate Item0: a number stays as it is"}));
    // Japanese gives "Open" the accelerator of "Exit" in the same menu.
    EXPECT_EQ(What(check, "JAPANESE"),
              std::vector<std::string>{": the accelerator \"X\" stands 2 times in one menu"});
    // English itself is checked as the windows have it: the folders are up to date.
    EXPECT_TRUE(What(check, "ENGLISH").empty());
    std::vector<TSourceWindow> renamed = Window;
    renamed[0].Texts[1].English = u"&Open...";
    EXPECT_EQ(What(CheckSources(Folder, renamed, Menu, {}), "ENGLISH"),
              std::vector<std::string>{": the window's texts have changed since its files were written"});
}

// A text left as its English in a language of another script, and one
// translation given to two English texts of a window that mean different
// things; names, codes and one meaning said shorter pass.
TEST_F(LanguageFolders, TheChecksFindEnglishLeftAndOneWordForTwoMeanings)
{
    const std::vector<TSourceWindow> window = {
        {"FormY",
         {{"RadioGroupPort Item10", u"Other", true, u""},
          {"LabelChip Caption", u"FPGA", true, u""},
          {"LabelProduct Caption", u"Varnimo", true, u""},
          {"RadioButtonMirror Caption", u"Mirror", true, u""},
          {"SpeedButtonInverted Caption", u"Inverse", true, u""},
          {"ToolButtonLanguage Caption", u"Lang", true, u""},
          {"Language1 Caption", u"&Language", true, u""},
          {"TopofLabel1 Caption", u"Top of Label", true, u""},
          {"Aligntotop1 Caption", u"Align to top of label", true, u""}}}};
    WriteSources(Folder, window);
    WriteText(fs::path(Folder) / "JAPANESE" / "FormY.ini",
              "[RadioGroupPort Item10]\nENGLISH=Other\nJAPANESE=Other\n"
              "[LabelChip Caption]\nENGLISH=FPGA\nJAPANESE=FPGA\n"
              "[LabelProduct Caption]\nENGLISH=Varnimo\nJAPANESE=Varnimo\n"
              "[RadioButtonMirror Caption]\nENGLISH=Mirror\nJAPANESE=\xE5\x8F\x8D\xE8\xBB\xA2\n"
              "[SpeedButtonInverted Caption]\nENGLISH=Inverse\nJAPANESE=\xE5\x8F\x8D\xE8\xBB\xA2\n"
              "[ToolButtonLanguage Caption]\nENGLISH=Lang\nJAPANESE=\xE8\xA8\x80\xE8\xAA\x9E\n"
              "[Language1 Caption]\nENGLISH=&Language\nJAPANESE=\xE8\xA8\x80\xE8\xAA\x9E(&L)\n"
              "[TopofLabel1 Caption]\nENGLISH=Top of Label\nJAPANESE=\xE4\xB8\x8A\n"
              "[Aligntotop1 Caption]\nENGLISH=Align to top of label\nJAPANESE=\xE4\xB8\x8A\n");
    EXPECT_EQ(
        What(CheckSources(Folder, window, {}, {}), "JAPANESE"),
        (std::vector<std::string>{
            "RadioGroupPort Item10: left as its English text in a language of another script",
            "SpeedButtonInverted Caption: one translation \"\xE5\x8F\x8D\xE8\xBB\xA2\" for English texts "
            "that differ: SpeedButtonInverted Caption, RadioButtonMirror Caption"}));
}

TEST(KeptTokens, PlaceholdersKeywordsAndFileNames)
{
    EXPECT_EQ(KeptTokens(u"%d of %s at 100%% use SET_FAX_MODE, @YEAR@ and log.txt"),
              (std::vector<std::u16string>{u"%d", u"%s", u"%%", u"SET_FAX_MODE", u"@YEAR@", u"log.txt"}));
    EXPECT_TRUE(KeptTokens(u"Density is set as a percentage. Print Number").empty());
    int marks = 0;
    EXPECT_EQ(Accelerator(u"Save &as...", &marks), u'A');
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(Accelerator(u"Fish && Chips", &marks), 0);
    EXPECT_EQ(marks, 0);
}

} // namespace
