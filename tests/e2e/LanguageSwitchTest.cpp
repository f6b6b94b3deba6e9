// The whole user interface in other scripts: the real program, its language
// chosen from the "&Language" menu with the keys, German, Russian, Japanese
// and back to English, the main dialogs opened in each and photographed.
//
// The languages' texts here are test data, not translations: every English
// text of the program with a word of the language's script in front, so
// that each text shows whether it arrived, whole and in a font that has its
// characters.
#include "tests/e2e/LanguageFixture.h"
#include "tests/e2e/ScreenSteps.h"
#include "tests/e2e/X11Session.h"
#include "tests/support/TempHome.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using e2e::Save;
using e2e::WaitUntil;
namespace fs = std::filesystem;

constexpr uint32_t KeyLeft = 0xFF51, KeyDown = 0xFF54, KeyReturn = 0xFF0D;
constexpr int HelpMenu = 1, LanguageMenu = 2, ParametersMenu = 3;

struct TScript {
    const char* Key;
    const char* Mark; // UTF-8, put before every English text
    const char* FontLanguage;
};
const TScript Scripts[] = {{"GERMAN", "\xC3\x84\xC3\x9F ", "de"},
                           {"RUSSIAN", "\xD0\x96\xD1\x8F ", "ru"},
                           {"JAPANESE", "\xE6\x97\xA5\xE6\x9C\xAC ", "ja"}};

// The data folder's language files: every window's English texts from the
// repository's master, and for each script the marked texts.
void WriteLanguageFixture(const fs::path& home)
{
    std::vector<e2e::TFixtureLanguage> languages;
    for (const TScript& script : Scripts)
        languages.push_back({script.Key, [mark = std::string(script.Mark)](const std::string& english) {
                                 return e2e::WithMark(english, mark);
                             }});
    e2e::WriteLanguageFixture(home, languages);
}

// The menu bar and the tool bars, where the texts are.
QImage Bars(const QImage& shot)
{
    return shot.copy(0, 0, shot.width(), 100);
}

// Dark pixels in the menu bar left of its right end: its titles show
// there, not folded away behind the bar's "more" button.
int MenuBarInk(const QImage& shot)
{
    int ink = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < std::min(shot.width(), 1000); ++x)
            ink += qGray(shot.pixel(x, y)) < 100;
    return ink;
}

bool FontFor(const char* language)
{
    QProcess list;
    list.start("fc-list", {QString(":lang=") + language, "family"});
    return list.waitForFinished(10000) && !list.readAllStandardOutput().trimmed().isEmpty();
}

class LanguageSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteLanguageFixture(Home.Home());
        Window = e2e::StartMainWindow(Program, X);
        ASSERT_NE(Window, 0u);
    }
    // Chooses item `index` of a menu of the menu bar with the keys: the
    // File menu opened with a click on its title, then `lefts` menus to the
    // left of it, round to the last (Help, then Language, then Parameters:
    // the menus a window without a label has enabled).
    void ChooseItem(int lefts, int index)
    {
        std::vector<uint32_t> keys(size_t(lefts), KeyLeft);
        keys.insert(keys.end(), size_t(index), KeyDown);
        keys.push_back(KeyReturn);
        ASSERT_TRUE(e2e::ChooseFromMenu(X, Window, {14, 8}, keys));
    }
    // Opens a dialog from a menu, waits for its title, photographs it and
    // closes it.
    void Dialog(int lefts, int index, const std::string& title, const std::string& shot)
    {
        const QImage screen = X.GrabScreen();
        ChooseItem(lefts, index);
        const uint32_t dialog = X.WaitForWindow(title);
        ASSERT_NE(dialog, 0u) << "no window \"" << title
                              << "\"; on the screen: " << ::testing::PrintToString(X.VisibleTitles());
        Save(e2e::PaintedPicture(X, dialog, screen), shot);
        ASSERT_TRUE(X.CloseUntilGone(dialog)) << title;
    }
    testsupport::TempHome Home;
    QProcess Program;
    e2e::StopOnExit Stop{Program};
    e2e::X11Session X;
    uint32_t Window = 0;

    struct TStep {
        int Index;
        std::string Mark, Name;
        // A language of another code page than the start's: the switch says
        // in a box that labels keep the start's page until the next start.
        bool PageNote = false;
    };
    // Chooses the language of the menu's item, then checks the main window
    // and three dialogs in it.
    void Choose(const TStep& step, const QImage& english)
    {
        SCOPED_TRACE(step.Name);
        ChooseItem(LanguageMenu, step.Index);
        if (step.PageNote) {
            const uint32_t box = e2e::WaitForMessageBox(X, Window);
            ASSERT_NE(box, 0u) << "no word of the code page; on the screen: "
                               << ::testing::PrintToString(X.VisibleTitles());
            Save(X.Grab(box), "language-" + step.Name + "-code-page.png");
            X.PressKey(box, KeyReturn);
            ASSERT_TRUE(X.WaitUntilGone(box)) << "the box stayed";
        }
        // The window system gets the title whole: no "?" for a character.
        const uint32_t main = X.WaitForWindow(step.Mark + "Varnimo");
        ASSERT_EQ(main, Window) << ::testing::PrintToString(X.VisibleTitles());
        // The title comes before the menus and tool bars are painted again:
        // the window is looked at until they show the language.
        QImage shot;
        WaitUntil(
            [&] {
                shot = X.Grab(Window);
                return MenuBarInk(shot) > 200 && (Bars(shot) == Bars(english)) == step.Mark.empty();
            },
            "the menus and tool bars in the language");
        Save(shot, "language-" + step.Name + "-main.png");
        EXPECT_GT(MenuBarInk(shot), 200) << "the menu bar shows no titles";
        if (step.Mark.empty())
            EXPECT_EQ(Bars(shot), Bars(english)) << "English again looks as at the start";
        else
            EXPECT_NE(Bars(shot), Bars(english)) << "the menus and tool bars look as in English";
        Dialog(HelpMenu, 2, step.Mark + "About Varnimo Software", "language-" + step.Name + "-about.png");
        Dialog(ParametersMenu, 1, step.Mark + "Preferences", "language-" + step.Name + "-preferences.png");
        Dialog(ParametersMenu, 0, step.Mark + "Printers", "language-" + step.Name + "-printers.png");
    }
    // Starts in English, then chooses each of the steps in turn.
    void Switch(std::initializer_list<TStep> steps)
    {
        for (const TScript& script : Scripts)
            ASSERT_TRUE(FontFor(script.FontLanguage))
                << "no font for \"" << script.FontLanguage << "\": scripts/install-deps installs them";
        // The window as it stands once painted whole: its menu bar shows and
        // two looks in a row find the same picture.
        QImage english = X.Grab(Window);
        WaitUntil(
            [&] {
                const QImage before = english;
                english = X.Grab(Window);
                return MenuBarInk(english) > 200 && english == before;
            },
            "the main window painted in English");
        // Kept by the test that comes back to English, beside its picture.
        if ((steps.end() - 1)->Mark.empty())
            Save(english, "language-english-main.png");
        for (const TStep& step : steps) {
            Choose(step, english);
            if (HasFatalFailure())
                return;
        }
    }
};

// Each language is a test of its own, so that they run side by side; the
// last goes back to English, which must look as it did at the start.
TEST_F(LanguageSwitch, GermanThroughTheMenu)
{
    Switch({{1, Scripts[0].Mark, "german"}});
}

TEST_F(LanguageSwitch, RussianThroughTheMenu)
{
    Switch({{2, Scripts[1].Mark, "russian", true}});
}

TEST_F(LanguageSwitch, JapaneseAndBackToEnglishThroughTheMenu)
{
    Switch({{3, Scripts[2].Mark, "japanese", true}, {0, "", "english-again"}});
}

} // namespace
