// The main window's languages: the "&Language" menu and the tool bar's
// pop-up with the sixteen items, the languages "Language.ini" offers, the
// language the settings file names (applied at start only when it is one
// of the sixteen and offered), the switch from the menu, and the manual.
#include "tests/app/AppTestSupport.h"

#include "localisation/LanguageFiles.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniMenus.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

WideString Caption(const char* item)
{
    return static_cast<TUniMenuItem*>(FormMain->Item(item))->GetCaption();
}

class MainWindowLanguages : public guitest::GuiTest {
protected:
    // Starts the main window in a fresh data folder holding `language` as
    // the settings file's language, German offered and a German text for
    // the File menu.
    void Start(const std::string& language)
    {
        WriteFile(Home.Home() / "language" / "Language.ini", "[Language]\r\nGERMAN=TRUE\r\n");
        TIniDocument file(TIniEncoding::Utf16LE);
        SetLanguageValue(file, "File1 Caption", "ENGLISH", u"&File");
        SetLanguageValue(file, "File1 Caption", "GERMAN", u"&Datei");
        SetLanguageValue(file, "Language1 Caption", "ENGLISH", u"&Language");
        SetLanguageValue(file, "Language1 Caption", "GERMAN", u"&Sprache");
        SaveLanguageDocument(LanguageFilePath("FormMain"), file);
        WriteFile(Home.Config() / "Varnimo.INI",
                  "[General]\r\nCrosshairs=TRUE\r\nLanguage=" + language + "\r\n");
        RegisterGaugeClasses();
        Application->CreateForm(FormMain);
        FormMain->Show();
        guitest::Settle();
    }
    void TearDown() override
    {
        delete FormMain;
        Application->MainForm = nullptr;
        CurrentLanguage = "ENGLISH";
        GuiTest::TearDown();
    }
    bool Checked(const char* item) { return FormMain->Item(item)->GetChecked(); }
    testsupport::TempHome Home;
};

TEST_F(MainWindowLanguages, SixteenItemsInEachMenuOnlyTheOfferedShown)
{
    Start("ENGLISH");
    for (const TLanguageMenuEntry& entry : LanguageMenuEntries) {
        for (const char* name : {entry.MainItem, entry.PopupItem}) {
            auto* item = qobject_cast<TUniMenuItem*>(FormMain->Item(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->GetCaption(), entry.Caption);
            const bool offered = AnsiString(entry.Key) == "ENGLISH" || AnsiString(entry.Key) == "GERMAN";
            EXPECT_EQ(item->GetVisible(), offered) << name;
        }
    }
    EXPECT_EQ(Caption("French2"), u"Fran\u00E7ais");
    EXPECT_EQ(Caption("Language1"), u"&Language");
    EXPECT_EQ(Caption("Help2"), u"&Manual");
    EXPECT_TRUE(Checked("English2"));
    EXPECT_TRUE(Checked("English1"));
    // The progress bar made by the creation handler is the one component
    // the language files never see.
    EXPECT_EQ(MainComponentCount, FormMain->ComponentCount() - 1);
    EXPECT_EQ(FormMain->Components(MainComponentCount), FormMain->ProgressBar);
}

TEST_F(MainWindowLanguages, TheSettingsLanguageIsAppliedAtStart)
{
    Start("GERMAN");
    EXPECT_EQ(CurrentLanguage, "GERMAN");
    EXPECT_EQ(Caption("File1"), u"&Datei");
    EXPECT_EQ(Caption("Language1"), u"&Sprache");
    EXPECT_TRUE(Checked("German2"));
    EXPECT_TRUE(Checked("German1"));
    EXPECT_FALSE(Checked("English2"));
    EXPECT_EQ(FormMain->CurrentSettings().Language, "GERMAN");
}

// A name that is not one of the sixteen keys (it would name files), or a
// language the menus do not offer, starts in English.
TEST_F(MainWindowLanguages, AnUnknownOrHiddenLanguageInTheSettingsMeansEnglish)
{
    for (const std::string language : {"KLINGON", "..\\..\\GERMAN", "FRENCH"}) {
        SCOPED_TRACE(language);
        Start(language);
        EXPECT_EQ(CurrentLanguage, "ENGLISH");
        EXPECT_EQ(Caption("File1"), u"&File");
        EXPECT_TRUE(Checked("English2"));
        EXPECT_EQ(FormMain->CurrentSettings().Language, "ENGLISH");
        delete FormMain;
        Application->MainForm = nullptr;
    }
}

TEST_F(MainWindowLanguages, ChoosingALanguageInEitherMenuSwitchesAndBack)
{
    Start("ENGLISH");
    FormMain->Item("German1")->Click();
    EXPECT_EQ(CurrentLanguage, "GERMAN");
    EXPECT_EQ(Caption("File1"), u"&Datei");
    EXPECT_TRUE(Checked("German2"));
    FormMain->Item("English2")->Click();
    EXPECT_EQ(CurrentLanguage, "ENGLISH");
    EXPECT_EQ(Caption("File1"), u"&File");
    EXPECT_TRUE(Checked("English1"));
    EXPECT_FALSE(Checked("German1"));
}

TEST_F(MainWindowLanguages, TheManualCommandOpensTheLanguagesManual)
{
    Start("GERMAN");
    std::vector<std::string> opened;
    auto previous = OpenDocument;
    OpenDocument = [&](const std::string& path) {
        opened.push_back(fs::path(path).filename().string());
        return true;
    };
    WriteFile(Home.Home() / "GERMAN_Manual.chm", "Handbuch");
    FormMain->Item("Help2")->Click();
    OpenDocument = previous;
    EXPECT_EQ(opened, std::vector<std::string>{"GERMAN_Manual.chm"});
}

} // namespace
