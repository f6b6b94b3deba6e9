// The main window's languages: the "&Language" menu and the tool bar's
// pop-up with the sixteen items, the languages "Language.ini" offers, the
// language the settings file names (applied at start only when it is one
// of the sixteen and offered), the switch from the menu, and the manual.
#include "tests/app/AppTestSupport.h"

#include "gauges/GaugeNum.h"
#include "localisation/FormDeveloper.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTexts.h"
#include "localisation/MessageNumbers.h"
#include "localisation/MessageTexts.h"
#include "platform/gui/comctrls/ProgressBar.h"
#include "platform/gui/comctrls/ToolBar.h"
#include "platform/gui/graphics/ImageList.h"
#include "platform/gui/menus/Menus.h"
#include "platform/gui/windows/WindowObject.h"
#include "tests/support/TempHome.h"
#include "widgets/controls/UniControl.h"
#include "widgets/controls/UniMenus.h"

#include <QApplication>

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
        // The messages too: a test after this one reads them in English.
        LoadEnglishMessageTexts();
        GuiTest::TearDown();
    }
    bool Checked(const char* item) { return FormMain->Item(item)->GetChecked(); }
    testsupport::TempHome Home;
};

TEST_F(MainWindowLanguages, SixteenItemsInEachMenuOnlyTheOfferedShown)
{
    Start("ENGLISH");
    for (const TLanguage& entry : Languages) {
        for (const char* name : {entry.MainItem, entry.PopupItem}) {
            auto* item = qobject_cast<TUniMenuItem*>(FormMain->Item(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->GetCaption(), entry.Name);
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

// Each language's two items show the picture of its image index, from one
// list both menus use, and the pictures of two languages differ.
TEST_F(MainWindowLanguages, LanguageItemsCarryTheirPictures)
{
    Start("ENGLISH");
    auto* popup = qobject_cast<TPopupMenu*>(FormMain->FindComponent("_PopupMenu1"));
    ASSERT_NE(popup, nullptr);
    TImageList* images = popup->GetImages();
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(FormMain->Item("Language1")->GetSubMenuImages(), images);
    for (const TLanguage& entry : Languages) {
        for (const char* name : {entry.MainItem, entry.PopupItem})
            EXPECT_EQ(FormMain->Item(name)->GetImageIndex(), entry.ImageIndex) << name;
        ASSERT_LT(entry.ImageIndex, images->Count()) << entry.Key;
        const QImage picture = images->IconPixmap(entry.ImageIndex, 1.0, true).toImage();
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(ink, picture.width() * picture.height() / 4) << entry.Key << " has no picture";
    }
    EXPECT_EQ(Languages[2].ImageIndex, 36);   // German
    EXPECT_EQ(Languages[10].ImageIndex, 203); // Portuguese
    EXPECT_NE(images->IconPixmap(36, 1.0, true).toImage(), images->IconPixmap(37, 1.0, true).toImage());
}

// The language chosen on the tool bar's pop-up, opened with its button's
// arrow, German and then English again, as a user does: a click on the
// developer button then shows the developer window; the pop-up stays closed.
TEST_F(MainWindowLanguages, TheDeveloperButtonShowsItsWindowAfterASwitch)
{
    qputenv("VARNIMO_DEVELOPER", "1");
    Application->CreateForm(FormDeveloper);
    std::unique_ptr<TFormDeveloper> developer(FormDeveloper);
    Start("ENGLISH");
    qunsetenv("VARNIMO_DEVELOPER");
    TToolButton* language = FormMain->Button("ToolButtonLanguage");
    TToolButton* button = FormMain->Button("ToolButtonDeveloper");
    ASSERT_NE(language, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetVisible());
    QWidget* bar = ClientWidgetOf(button->GetParent()->WindowHandle());
    auto centre = [](TToolButton* b, int right) {
        return QPoint(b->GetLeft() + (right ? b->GetWidth() - right : b->GetWidth() / 2),
                      b->GetTop() + b->GetHeight() / 2);
    };
    for (const char* item : {"German1", "English1"}) {
        // The press on the arrow opens the pop-up, which takes the release;
        // the user chooses the language in it.
        guitest::MouseEvent(bar, QEvent::MouseButtonPress, centre(language, 3), Qt::LeftButton,
                            Qt::LeftButton);
        ASSERT_TRUE(guitest::PumpUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        QApplication::activePopupWidget()->close();
        FormMain->Item(item)->Click();
        guitest::Settle();
    }
    EXPECT_EQ(CurrentLanguage, "ENGLISH");
    guitest::Click(bar, centre(button, 0));
    guitest::Settle();
    const bool popup = QApplication::activePopupWidget() != nullptr;
    if (QWidget* open = QApplication::activePopupWidget())
        open->close();
    EXPECT_FALSE(popup) << "the language pop-up opened";
    EXPECT_TRUE(FormDeveloper->GetVisible());
    FormDeveloper->Hide();
    developer.reset();
    FormDeveloper = nullptr;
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

// The printer tool bar's count-down and the plug button say in their tips
// what they are, in the language shown: the plug names the window it opens,
// and the count-down (which the language files leave out) takes its tip from
// the message table.
TEST_F(MainWindowLanguages, TheCountdownAndThePlugSayWhatTheyAreInTheLanguageShown)
{
    const WideString english = u"Seconds left to wait for the printer's answer";
    const WideString german = u"Sekunden, die noch auf die Antwort des Druckers gewartet wird";
    TIniDocument messages(TIniEncoding::Utf16LE);
    SetLanguageValue(messages, ExtraTextSection(TextCountdownHint), "ENGLISH", english);
    SetLanguageValue(messages, ExtraTextSection(TextCountdownHint), "GERMAN", german);
    SaveLanguageDocument(LanguageFilePath(MessageTextsWindow), messages);
    Start("ENGLISH");
    TControl* countdown = FormMain->_GaugeNum1;
    EXPECT_TRUE(countdown->GetShowHint());
    EXPECT_EQ(WideGetHint(countdown), english);
    EXPECT_EQ(WideGetHint(FormMain->Button("ToolButtonCommunication")),
              u"Communication setup: the \"Printers\" window");
    FormMain->Item("German1")->Click();
    EXPECT_EQ(WideGetHint(countdown), german);
    FormMain->Item("English2")->Click();
    EXPECT_EQ(WideGetHint(countdown), english);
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
