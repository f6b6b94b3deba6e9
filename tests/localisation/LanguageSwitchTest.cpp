// The language switch over every window of the application, the language
// menus that "Language.ini" offers, and the manual of the current language.
#include "tests/localisation/LanguageTestSupport.h"

#include "localisation/LanguageNames.h"
#include "localisation/LanguageSwitch.h"
#include "platform/gui/forms/LayoutFit.h"
#include "platform/os/Folders.h"
#include "platform/os/ProfileStrings.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatConv.h"
#include "widgets/controls/UniLabeledEdit.h"
#include "widgets/controls/UniMenus.h"
#include "widgets/controls/UniRadioGroup.h"
#include "widgets/controls/UniStdCtrls.h"

#include <QLocale>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace langtest;
using guitest::Find;
namespace fs = std::filesystem;

// Fixture for the switch tests: its TearDown deletes every file the tests write, then the base
// TearDown puts back English, its locale and its tables.
class LanguageSwitch : public LanguageTest {
protected:
    void TearDown() override
    {
        // These are the window names the tests pass to FixtureLayout and WriteLanguageFileText.
        for (const char* name : {"FormFixture", "FormParameters", "FormDiagnostics"})
            RemoveLanguageFile(name);
        std::error_code error;
        // The error_code overload keeps a missing file from throwing, since not every test writes
        // this file.
        fs::remove(NativePathFromAnsi(OfferedLanguagesFile), error);
        LanguageTest::TearDown();
    }
};

// Windows the application owns, the printer settings and diagnostics
// windows among them, each read with its own message table.
TEST_F(LanguageSwitch, EveryWindowOfTheApplicationTakesTheLanguage)
{
    // Application owns each window, so ChangeLanguage reaches it, and unique_ptr deletes it when
    // the test ends.
    std::unique_ptr<TFixtureForm> fixture(new TFixtureForm(Application, FixtureLayout("FormFixture")));
    std::unique_ptr<TFixtureForm> parameters(new TFixtureForm(Application, FixtureLayout("FormParameters")));
    std::unique_ptr<TFixtureForm> diagnostics(
        new TFixtureForm(Application, FixtureLayout("FormDiagnostics")));
    WriteLanguageFileText("FormFixture", {{"LabelName Caption", {{"RUSSIAN", u"\u0418\u043C\u044F"}}}});
    // The section " Extra Text37", with its leading blank, names entry 37 of a table; the checks
    // below show this window's file filling MessageTexts.
    WriteLanguageFileText(
        "FormParameters",
        {{" Extra Text37", {{"RUSSIAN", u"\u041D\u0435 \u0431\u043E\u043B\u0435\u0435 9"}}}});
    // By the checks below, this window's " Extra Text1" entry fills ParameterNames[1].
    WriteLanguageFileText("FormDiagnostics",
                          {{" Extra Text1", {{"RUSSIAN", u"\u041F\u0440\u0438\u043D\u0442\u0435\u0440"}}}});

    // The switch reads each window's own file again under the new key.
    ChangeLanguage("RUSSIAN");
    EXPECT_EQ(CurrentLanguage, "RUSSIAN");
    EXPECT_EQ(Find<TUniLabel>(fixture.get(), "LabelName")->GetCaption(), u"\u0418\u043C\u044F");
    EXPECT_EQ(MessageTexts[37], u"\u041D\u0435 \u0431\u043E\u043B\u0435\u0435 9");
    EXPECT_EQ(ParameterNames[1], u"\u041F\u0440\u0438\u043D\u0442\u0435\u0440");
    // Each table comes only from its own window's file.
    EXPECT_EQ(MessageTexts[1], u"");
    // Each table leaves empty the entry whose section only the other window's file holds.
    EXPECT_EQ(ParameterNames[37], u"");

    // A name that is not one of the sixteen means English.
    ChangeLanguage("..\\..\\etc\\passwd");
    // A path-like name falls back to English, so it can never be used to build a file name.
    EXPECT_EQ(CurrentLanguage, "ENGLISH");
}

// A window on the screen grows for the longer texts of the language chosen
// while it shows: each control holds its text, and a control its text grows
// into moves out of the way.
TEST_F(LanguageSwitch, AWindowOnTheScreenGrowsForTheLongerTextsOfTheNewLanguage)
{
    // The window is shown first, because growing for longer texts is about a window on the screen.
    std::unique_ptr<TFixtureForm> fixture(new TFixtureForm(Application, FixtureLayout("FormFixture")));
    fixture->Show();
    auto* button = Find<TUniButton>(fixture.get(), "ButtonOk");
    auto* label = Find<TUniLabel>(fixture.get(), "LabelName");
    auto* check = Find<TUniCheckBox>(fixture.get(), "CheckBoxKeep");
    auto* edit = Find<TUniLabeledEdit>(fixture.get(), "LabeledEditTitle");
    auto* group = Find<TUniRadioGroup>(fixture.get(), "RadioGroupSpeed");
    // The edit stands at Left 220 from the layout, to the right of the button; the test later
    // checks that this still holds after the texts grow.
    ASSERT_GE(edit->GetLeft(), button->BoundsRect().Right) << "the layout keeps them apart in English";
    // The width is recorded here to prove later that the window grew.
    const int windowWas = fixture->GetClientWidth();

    const std::u16string longer = u"Äußerst lange Beschriftung, die nicht in den Platz passt";
    // The "&" marks an accelerator, and the caption must keep it as written.
    WriteLanguageFileText("FormFixture", {{"ButtonOk Caption", {{"GERMAN", u"&" + longer}}},
                                          {"LabelName Caption", {{"GERMAN", longer}}},
                                          {"CheckBoxKeep Caption", {{"GERMAN", longer}}},
                                          {"RadioGroupSpeed Item1", {{"GERMAN", longer}}}});
    ChangeLanguage("GERMAN");
    ASSERT_EQ(button->GetCaption(), u"&" + longer);
    for (TControl* control : std::initializer_list<TControl*>{button, label, check}) {
        // More than 220 pixels means a control at Left 0 that holds its text must reach past x
        // 220, where the edit starts, so the edit has to move.
        EXPECT_GT(CaptionWidthNeeded(control), 220)
            << control->GetName() << ": the text is longer than its room";
        EXPECT_GE(control->GetWidth(), CaptionWidthNeeded(control)) << control->GetName();
        // Each control that grew must still fit inside the client area, which forces the window to
        // widen.
        EXPECT_LE(control->BoundsRect().Right, fixture->GetClientWidth()) << control->GetName();
    }
    // A radio group's buttons stand in its columns: the group grows.
    ASSERT_EQ(group->ButtonCount(), 3);
    // Item1 is the second button, "Medium" in English, at index 1.
    EXPECT_GE(group->GetButton(1)->GetWidth(), CaptionWidthNeeded(group->GetButton(1)));
    EXPECT_GE(group->GetWidth(), CaptionWidthNeeded(group->GetButton(1)));
    EXPECT_GE(edit->GetLeft(), button->BoundsRect().Right)
        << "the edit beside the button moved out of its way";
    EXPECT_GT(fixture->GetClientWidth(), windowWas);
}

// The language's locale is the program's: the numbers and dates it shows,
// the names of keys in its menus and the toolkit's default, switched with
// the language and back.
TEST_F(LanguageSwitch, TheLanguagesLocaleIsTheProgramsOwn)
{
    // A single fixed moment is formatted in each locale; the hour 9 shows which locales pad it to
    // "09".
    const TDateTime morning = EncodeDate(2026, 12, 15) + EncodeTime(9, 20, 8, 0);
    const struct {
        const char* Language;
        const char* Locale;
        std::string Number, Date;
        WideString New, Delete;
    } cases[] = {
        {"GERMAN", "de_DE", "42,8", "15.12.2026 09:20:08", u"Strg+N", u"Entf"},
        {"JAPANESE", "ja_JP", "42.8", "2026/12/15 9:20:08", u"Ctrl+N", u"Delete"},
        {"ENGLISH", "en_US", "42.8", "12/15/2026 9:20:08 AM", u"Ctrl+N", u"Delete"},
    };
    // ENGLISH comes last, so the loop ends with the program back in English.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Language);
        ChangeLanguage(c.Language);
        // The default QLocale follows the switch, and the checks that follow rely on it.
        EXPECT_EQ(QLocale().name(), c.Locale);
        EXPECT_EQ(FormatFloat("0.0", 42.8), c.Number);
        EXPECT_EQ(DateTimeToStr(morning), c.Date);
        // Key names are localised too: German gives "Strg" and "Entf", while Japanese keeps the
        // English names.
        EXPECT_EQ(WideShortCutToText(scCtrl | 'N'), c.New);
        EXPECT_EQ(WideShortCutToText(VK_DELETE), c.Delete);
    }
}

TEST(LanguageNames, OnlyTheSixteenKeysNameALanguage)
{
    EXPECT_EQ(LanguageOrEnglish("JAPANESE"), "JAPANESE");
    // Only an exact key matches; lower case, a trailing blank or path pieces all give English.
    for (const char* other : {"", "german", "GERMAN ", "KLINGON", "../GERMAN", "ENGLISH\\..\\x"})
        EXPECT_EQ(LanguageOrEnglish(other), "ENGLISH") << other;
    EXPECT_EQ(LanguageKeys.size(), 16u);
    // ENGLISH is at index 0, and that is the row any unknown name falls back to.
    EXPECT_EQ(std::string(LanguageKeys[0]), "ENGLISH");
}

// A window standing in for the main window: the language items of both menus.
std::unique_ptr<TUniForm> LanguageMenus()
{
    // The form has no owner, so the unique_ptr owns it, and it in turn owns the items made below.
    std::unique_ptr<TUniForm> form(new TUniForm(nullptr));
    for (const TLanguage& entry : Languages)
        for (const char* name : {entry.MainItem, entry.PopupItem}) {
            auto* item = new TUniMenuItem(form.get());
            item->SetName(name);
            item->SetCaption(entry.Name);
            // Each row gets a main item and a popup item, and only English starts out visible.
            item->SetVisible(AnsiString(entry.Key) == "ENGLISH");
        }
    return form;
}

// Returns the keys of the visible rows in table order, checking that each row's two items agree.
std::vector<std::string> Offered(TComponent* form)
{
    std::vector<std::string> offered;
    for (const TLanguage& entry : Languages) {
        const bool main = Find<TMenuItem>(form, entry.MainItem)->GetVisible();
        const bool popup = Find<TMenuItem>(form, entry.PopupItem)->GetVisible();
        // EXPECT rather than ASSERT, so a mismatch is reported and the list is still built from
        // the main item.
        EXPECT_EQ(main, popup) << entry.Key;
        if (main)
            offered.push_back(entry.Key);
    }
    return offered;
}

TEST_F(LanguageSwitch, LanguageIniOffersOnlyWhatItSaysTrueExactly)
{
    std::unique_ptr<TUniForm> form = LanguageMenus();
    fs::remove(NativePathFromAnsi(OfferedLanguagesFile));
    LoadLanguageMenus(form.get());
    // Without the file, only English is offered.
    EXPECT_EQ(Offered(form.get()), std::vector<std::string>{"ENGLISH"}) << "no Language.ini";

    fs::create_directories(fs::path(NativePathFromAnsi(OfferedLanguagesFile)).parent_path());
    // Only an exact TRUE for a known key shows a language: lowercase "true", a quoted "TRUE " and
    // KLINGON are all ignored.
    std::ofstream(NativePathFromAnsi(OfferedLanguagesFile))
        << "[Language]\r\nGERMAN=TRUE\r\nFRENCH=true\r\nSPANISH=\"TRUE "
           "\"\r\nJAPANESE=TRUE\r\nKLINGON=TRUE\r\n";
    LoadLanguageMenus(form.get());
    EXPECT_EQ(Offered(form.get()), (std::vector<std::string>{"ENGLISH", "GERMAN", "JAPANESE"}));
    // LanguageOffered answers from the state of the form's menu items.
    EXPECT_TRUE(LanguageOffered(form.get(), "GERMAN"));
    EXPECT_FALSE(LanguageOffered(form.get(), "FRENCH"));
    EXPECT_TRUE(LanguageOffered(form.get(), "ENGLISH"));

    // Items are only ever shown: a later file hides nothing.
    std::ofstream(NativePathFromAnsi(OfferedLanguagesFile)) << "[Language]\r\nGERMAN=FALSE\r\n";
    // A second load only shows items, so GERMAN=FALSE leaves German visible.
    LoadLanguageMenus(form.get());
    EXPECT_EQ(Offered(form.get()), (std::vector<std::string>{"ENGLISH", "GERMAN", "JAPANESE"}));
}

TEST_F(LanguageSwitch, TheManualOfTheLanguageElseTheEnglishOneOpensAsADocument)
{
    std::vector<std::string> opened;
    // The document hook is swapped for one that records each file name it opens and reports
    // success; the old hook is put back at the end.
    auto previous = OpenDocument;
    OpenDocument = [&](const std::string& path) {
        opened.push_back(fs::path(path).filename().string());
        return true;
    };
    // The German manual is named by its key, while the English one is spelled "English".
    const std::string german = NativePathFromAnsi("GERMAN_Manual.chm");
    const std::string english = NativePathFromAnsi("English_Manual.chm");
    fs::remove(german);
    fs::remove(english);

    CurrentLanguage = "GERMAN";
    // With neither file present, OpenManual fails and records nothing.
    EXPECT_FALSE(OpenManual()) << "neither manual is there";
    std::ofstream(english) << "manual";
    // Only the English file exists, so the fallback opens it.
    EXPECT_TRUE(OpenManual());
    std::ofstream(german) << "Handbuch";
    // Once the German file exists, it is chosen over the English one.
    EXPECT_TRUE(OpenManual());
    // A language name from a file never names another file.
    CurrentLanguage = "../GERMAN";
    // The path-like name becomes English, so the English manual opens even though the German file
    // exists.
    EXPECT_TRUE(OpenManual());
    EXPECT_EQ(opened,
              (std::vector<std::string>{"English_Manual.chm", "GERMAN_Manual.chm", "English_Manual.chm"}));

    fs::remove(german);
    fs::remove(english);
    OpenDocument = previous;
}

} // namespace
