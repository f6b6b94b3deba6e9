// The developer tools of the language files: the writer keeps translations
// and writes a file once, the copier never erases with an empty source, the
// comparer lists what a language lacks, the translation editor stores wide
// text, and the screen pictures are the program's own windows.
#include "tests/localisation/LanguageTestSupport.h"

#include "localisation/FormChangeLanguage.h"
#include "localisation/FormDeveloper.h"
#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "localisation/LanguageTools.h"
#include "platform/gui/forms/Frame.h"
#include "platform/gui/windows/WindowObject.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Conversions.h"
#include "widgets/controls/UniEdit.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

using namespace langtest;
using guitest::Find;
namespace fs = std::filesystem;

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

WideString Value(const AnsiString& section, const char* key, const AnsiString& folder = "")
{
    return LanguageValue(*LoadLanguageDocument(LanguageFilePath("FormFixture", folder)), section, key);
}

class LanguageTools : public LanguageTest {
protected:
    void SetUp() override
    {
        LanguageTest::SetUp();
        Form.reset(new TFixtureForm(nullptr, FixtureLayout("FormFixture")));
        RemoveLanguageFile("FormFixture");
    }
    void TearDown() override
    {
        Form.reset();
        RemoveLanguageFile("FormFixture");
        std::error_code error;
        for (const char* folder : {"source", "destination", "screens"})
            fs::remove_all(NativePathFromAnsi(folder), error);
        LanguageTest::TearDown();
    }
    void Write(bool fillWithEnglish = false)
    {
        WriteLanguageFile(Form.get(), MessageTexts.data(), 2, fillWithEnglish,
                          [this](const WideString& line) { Report.push_back(line); });
    }
    std::unique_ptr<TFixtureForm> Form;
    std::vector<WideString> Report;
};

TEST_F(LanguageTools, WritingTwiceKeepsTranslationsAndAddsOnlyMissingKeys)
{
    Write();
    const std::string path = LanguageFilePath("FormFixture");
    EXPECT_EQ(Bytes(path).substr(0, 2), "\xFF\xFE") << "UTF-16 with its byte-order mark";
    EXPECT_EQ(Value("LabelName Caption", "ENGLISH"), u"Name");
    EXPECT_EQ(Value("LabeledEditTitle Text", "ENGLISH"), u"typed");
    EXPECT_EQ(Value(" Extra Text1", "ENGLISH"), MessageTexts[1]);
    // Every language has its key, empty, for the translator to fill.
    const std::string text = QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes(path).data() + 2),
                                                qsizetype((Bytes(path).size() - 2) / 2))
                                 .toStdString();
    EXPECT_NE(text.find("[LabelName Caption]\r\nENGLISH=Name\r\nFRENCH=\r\nGERMAN=\r\n"), std::string::npos);
    EXPECT_NE(text.find("JAPANESE="), std::string::npos);
    ASSERT_EQ(Report.size(), 1u);
    EXPECT_EQ(Report[0], u"Prefix name with '_' to prevent language inclusion. FormFixture - PanelInfo");

    // A translation, then new English texts: the writer keeps the one and
    // takes the others.
    ASSERT_TRUE(WriteIniWide("LabelName Caption", "GERMAN", u"Bezeichnung", LanguageFileName("FormFixture")));
    Find<TUniLabel>(Form.get(), "LabelName")->SetCaption(u"Max size ");
    Report.clear();
    Write();
    EXPECT_EQ(Value("LabelName Caption", "GERMAN"), u"Bezeichnung");
    EXPECT_EQ(Value("LabelName Caption", "ENGLISH"), u"Max size ") << "the trailing blank stays";
    EXPECT_EQ(Value("LabelName Caption", "FRENCH"), u"");
    EXPECT_EQ(Report.size(), 1u) << "one line per run for the panel";

    // Filling with English reaches only the empty keys.
    Write(true);
    EXPECT_EQ(Value("LabelName Caption", "FRENCH"), u"Max size ");
    EXPECT_EQ(Value("LabelName Caption", "GERMAN"), u"Bezeichnung");
}

TEST_F(LanguageTools, ImportCopiesOneLanguageAndNeverErasesWithAnEmptySource)
{
    fs::create_directories(NativePathFromAnsi("source"));
    fs::create_directories(NativePathFromAnsi("destination"));
    WriteLanguageFileText("FormFixture",
                          {{"LabelName Caption", {{"ENGLISH", u"Name"}, {"GERMAN", u"Name DE"}}},
                           {"ButtonOk Caption", {{"ENGLISH", u"&Ok"}, {"GERMAN", u""}}},
                           {"CheckBoxKeep Caption", {{"ENGLISH", u"Keep"}}}},
                          "source");
    WriteLanguageFileText("FormFixture",
                          {{"LabelName Caption", {{"ENGLISH", u"Name"}, {"SWEDISH", u"old"}}},
                           {"ButtonOk Caption", {{"ENGLISH", u"&Ok"}, {"SWEDISH", u"&Ok SV"}}},
                           {"CheckBoxKeep Caption", {{"SWEDISH", u"Beh\u00E5ll"}}}},
                          "destination");
    CopyLanguageFile(Form.get(), nullptr, "SWEDISH", "destination", "GERMAN", "source", 0,
                     [this](const WideString& line) { Report.push_back(line); });
    EXPECT_EQ(Value("LabelName Caption", "SWEDISH", "destination"), u"Name DE");
    EXPECT_EQ(Value("ButtonOk Caption", "SWEDISH", "destination"), u"&Ok SV") << "empty source";
    EXPECT_EQ(Value("CheckBoxKeep Caption", "SWEDISH", "destination"), u"Beh\u00E5ll") << "no source key";
    EXPECT_EQ(Value("LabelName Caption", "ENGLISH", "destination"), u"Name");
    EXPECT_EQ(Report.size(), 1u);

    // A source folder without the window's file leaves the destination alone.
    RemoveLanguageFile("FormFixture", "source");
    const std::string before = Bytes(LanguageFilePath("FormFixture", "destination"));
    CopyLanguageFile(Form.get(), nullptr, "SWEDISH", "destination", "GERMAN", "source", 0,
                     [](const WideString&) {});
    EXPECT_EQ(Bytes(LanguageFilePath("FormFixture", "destination")), before);
}

TEST_F(LanguageTools, TheComparerListsTextsThatHaveEnglishButNoTranslation)
{
    std::vector<WideString> lines;
    const auto report = [&](const WideString& line) { lines.push_back(line); };
    CompareLanguageFile(Form.get(), nullptr, "POLISH", 0, report);
    EXPECT_TRUE(lines.empty()) << "a window without a file is passed over";

    WriteLanguageFileText("FormFixture",
                          {{"FormFixture Caption", {{"ENGLISH", u"Fixture"}, {"POLISH", u"Wz\u00F3r"}}},
                           {"LabelName Caption", {{"ENGLISH", u"Name"}, {"POLISH", u""}}},
                           {"LabelName Hint", {{"ENGLISH", u""}}},
                           {"LabeledEditTitle Text", {{"ENGLISH", u"typed"}, {"POLISH", u"wpisany"}}}});
    CompareLanguageFile(Form.get(), nullptr, "POLISH", 0, report);
    // Only "LabelName Caption" lacks Polish; a text without English is no gap.
    EXPECT_EQ(lines,
              (std::vector<WideString>{u"FormFixture  ,  LabelName Caption  =  Name", u" ? PanelInfo"}));

    // An edit's text is compared as the writer writes it: a changed English
    // text whose translation is gone is listed like any other.
    lines.clear();
    WriteLanguageFileText("FormFixture", {{"LabeledEditTitle Text", {{"ENGLISH", u"160"}, {"POLISH", u""}}}});
    CompareLanguageFile(Form.get(), nullptr, "POLISH", 0, report);
    EXPECT_EQ(lines,
              (std::vector<WideString>{u"FormFixture  ,  LabeledEditTitle Text  =  160", u" ? PanelInfo"}));
    EXPECT_NE(std::find(ComparedLanguages.begin(), ComparedLanguages.end(), std::string("POLISH")),
              ComparedLanguages.end());
    EXPECT_EQ(ComparedLanguages.size(), 15u);

    // Rows and tiles the window made as it ran (user rows, printer tiles,
    // named "Frames" and a number) take their texts from the message table:
    // neither the comparer nor the writer reports them.
    for (const char* name : {"Frames0", "Frames3", "Frames4"}) {
        auto* frame = new TFrame(Form.get());
        frame->SetName(name);
        frame->SetParent(Form.get());
    }
    lines.clear();
    CompareLanguageFile(Form.get(), nullptr, "POLISH", 0, report);
    EXPECT_EQ(lines,
              (std::vector<WideString>{u"FormFixture  ,  LabeledEditTitle Text  =  160", u" ? PanelInfo"}));
    Write();
    EXPECT_EQ(Report, std::vector<WideString>{
                          u"Prefix name with '_' to prevent language inclusion. FormFixture - PanelInfo"});
}

// The developer window over windows the application owns.
class DeveloperWindow : public LanguageTools {
protected:
    void SetUp() override
    {
        LanguageTools::SetUp();
        Owned.reset(new TFixtureForm(Application, FixtureLayout("FormFixture")));
        Application->CreateForm(FormDeveloper);
        Application->CreateForm(FormChangeLanguage);
    }
    void TearDown() override
    {
        delete FormChangeLanguage;
        delete FormDeveloper;
        Owned.reset();
        LanguageTools::TearDown();
    }
    std::vector<WideString> Memo()
    {
        std::vector<WideString> lines;
        for (int i = 0; i < FormDeveloper->_MemoDeveloper->GetLines()->GetCount(); ++i)
            lines.push_back(FormDeveloper->_MemoDeveloper->GetLines()->Get(i));
        return lines;
    }
    std::unique_ptr<TFixtureForm> Owned;
};

TEST_F(DeveloperWindow, WritingLanguageFilesLeavesTheToolsOut)
{
    FormDeveloper->_ButtonUpdateHelpFilesClick(nullptr);
    const std::vector<WideString> memo = Memo();
    auto has = [&](const WideString& line) {
        return std::find(memo.begin(), memo.end(), line) != memo.end();
    };
    EXPECT_TRUE(has(u"Writing language for ... FormFixture"));
    EXPECT_TRUE(has(u"Ignoring...FormDeveloper"));
    EXPECT_TRUE(has(u"Ignoring...FormChangeLanguage"));
    EXPECT_EQ(memo.back(), u"Finished.");
    EXPECT_TRUE(fs::exists(LanguageFilePath("FormFixture")));
    EXPECT_FALSE(fs::exists(LanguageFilePath("FormDeveloper")));
}

// Escape closes the developer window, as it closes the other tool windows,
// wherever its focus is. (Made apart: the fixture's is the application's
// main window, whose closing would end the program.)
TEST_F(LanguageTools, EscapeClosesTheDeveloperWindow)
{
    TFormDeveloper developer(nullptr);
    ASSERT_NE(Application->MainForm, &developer);
    for (QWidget* target : {WidgetOf(developer.Handle()), WidgetOf(developer._MemoDeveloper->Handle())}) {
        developer.Show();
        ASSERT_TRUE(developer.GetVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &escape);
        EXPECT_FALSE(developer.GetVisible()) << target->metaObject()->className();
    }
}

// The translator's text goes into the file as wide text: Chinese stays
// Chinese. "Next Form" leaves the window's other texts alone.
TEST_F(DeveloperWindow, TheEditorStoresWideTextsAndNextFormEndsTheWindow)
{
    FormDeveloper->WriteLanguageFile(Owned.get(), nullptr, 0);
    CurrentLanguage = "CHINESE";
    std::vector<WideString> asked;
    FormDeveloper->ShowPrompt = [&] {
        asked.push_back(FormChangeLanguage->_LabelPropertyType->GetCaption() + u" " +
                        FormChangeLanguage->_LabelComponent->GetCaption());
        if (asked.size() == 3)
            return int(mrCancel);
        FormChangeLanguage->LabeledEditChangeLanguageProperty->SetText(u"\u6587\u4EF6" +
                                                                       WideString(1, u'0' + asked.size()));
        return int(mrOk);
    };
    FormDeveloper->EditLanguageForForm(Owned.get());
    // The menu item first: hint, then caption; then the label, where "Next Form" ends it.
    EXPECT_EQ(asked, (std::vector<WideString>{u"Hint File1", u"Caption File1", u"Hint LabelName"}));
    EXPECT_EQ(Value("File1 Hint", "CHINESE"), u"\u6587\u4EF61");
    EXPECT_EQ(Value("File1 Caption", "CHINESE"), u"\u6587\u4EF62");
    EXPECT_EQ(Value("LabelName Hint", "CHINESE"), u"");
    // The window's own texts change only at the next switch.
    EXPECT_EQ(Find<TUniLabel>(Owned.get(), "LabelName")->GetCaption(), u"Name");
    EXPECT_EQ(FormChangeLanguage->GetCaption(), u"Language : CHINESE");
}

TEST_F(DeveloperWindow, ScreenPicturesAreTheWindowsThemselvesNamedByLanguage)
{
    CurrentLanguage = "GERMAN";
    std::unique_ptr<TFixtureForm> dialog(new TFixtureForm(Application, FixtureLayout("FormFixtureDialog")));
    dialog->SetBorderStyle(bsDialog);
    ASSERT_FALSE(Owned->GetVisible());
    ASSERT_FALSE(dialog->GetVisible());
    FormDeveloper->Show();
    FormDeveloper->_ButtonDumpClick(nullptr);
    // A dialog is hidden again after its picture; other windows stay shown,
    // and so does the developer window the user works in.
    EXPECT_FALSE(dialog->GetVisible());
    EXPECT_TRUE(Owned->GetVisible());
    EXPECT_TRUE(FormDeveloper->GetVisible());
    EXPECT_TRUE(fs::exists(fs::path(NativePathFromAnsi("screens")) / "GERMAN - FormFixtureDialog.bmp"));
    Owned->Hide();
    const fs::path picture = fs::path(NativePathFromAnsi("screens")) / "GERMAN - FormFixture.bmp";
    ASSERT_TRUE(fs::exists(picture)) << picture;
    const QImage image(QString::fromStdString(picture.string()), "BMP");
    EXPECT_EQ(image.width(), Owned->Handle() ? WidgetOf(Owned->Handle())->width() : -1);
    EXPECT_GT(image.height(), 100);
    EXPECT_EQ(Memo().back(), u"Finished.");
}

TEST_F(DeveloperWindow, ImportAsksForFoldersAndLanguagesFirst)
{
    FormDeveloper->_LabeledEditSource->SetText(u"no such folder");
    FormDeveloper->_LabeledEditDestination->SetText(u"no such folder");
    FormDeveloper->_ButtonImportClick(nullptr);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, u"Directory not found");
    fs::create_directories(NativePathFromAnsi("source"));
    fs::create_directories(NativePathFromAnsi("destination"));
    FormDeveloper->_LabeledEditSource->SetText(AnsiToWide(NativePathFromAnsi("source")));
    FormDeveloper->_LabeledEditDestination->SetText(AnsiToWide(NativePathFromAnsi("destination")));
    FormDeveloper->_ButtonImportClick(nullptr);
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, u"Language not entered");
}

} // namespace
